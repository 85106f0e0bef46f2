// Blocking and unblocking from the product list on the real server: the
// reason dialog, the history row with its approval state and sector, the
// technical sheets attached as PDF files, the revision, all or nothing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/U_TOREL.h"
#include "platform/ui/testing.h"
#include "products/list/U_Motivo_Bloqueio.h"
#include "products/list/U_Produtos.h"
#include "tests/products/products_fixture.h"
#include "tests/support/readback.h"
#include "tests/support/testdb.h"

using namespace ui;
using products::TF_Motivo_Bloqueio;
using products::TF_Produtos;
using namespace productstest;

namespace {

// Reasons of both kinds; "VENCIDO" is in an active and an inactive block
// reason and in an unblock reason.
const char* const kMotivos = R"(
DELETE FROM torel_mat.motivo_bloqueio_material;
INSERT INTO torel_mat.motivo_bloqueio_material VALUES
  (1, 'PRODUTO VENCIDO', 1, 'B'), (2, 'FORA DE LINHA', 1, 'B'), (3, 'VENCIDO ANTIGO', 0, 'B'),
  (4, 'VENCIDO REVISADO', 1, 'D'), (5, 'RETORNO À PRODUÇÃO', 1, 'D');
UPDATE torel_ven.produto SET numero_revisao = 3 WHERE sequencial_produto = 5;
SELECT setval('torel_mat.sq_historico_bloqueio_material', 40);
)";

// The PDF files go to a temporary folder of the test's own.
class PastaTemporaria {
public:
    PastaTemporaria() {
        pasta_ = std::filesystem::path(::testing::TempDir()) / ("bloqueio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(pasta_);
        const char* anterior = std::getenv("TMPDIR");
        if (anterior) anterior_ = anterior;
        Usa(pasta_.string());
    }
    ~PastaTemporaria() {
        if (anterior_)
            ::setenv("TMPDIR", anterior_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::filesystem::remove_all(pasta_);
    }
    static void Usa(const std::string& pasta) { ::setenv("TMPDIR", pasta.c_str(), 1); }
    std::string Arquivo(const char* nome) const { return (pasta_ / nome).string(); }

private:
    std::filesystem::path pasta_;
    std::optional<std::string> anterior_;
};

class Bloqueio : public ::testing::Test {
protected:
    void SetUp() override {
        Sql(kRegistro);
        Sql(kMotivos);
        InstalaErro();
    }
    void TearDown() override {
        if (janela) janela->Free();
        RemoveErro();
        // Rows that would hold the next fixture's deletes back.
        Sql("DELETE FROM torel_mat.hist_bloqueio_material_anexos; DELETE FROM torel_ven.log_produto_fiscal;"
            "DELETE FROM torel_pcp.revisao_ficha_tecnica WHERE id_revisao_ficha_tecnica = 1");
    }

    TF_Produtos& Abre() {
        janela = CreateForm<TF_Produtos>(&owner);
        janela->Show();
        return *janela;
    }
    db::TQuery& Q() { return *janela->Q_Produto; }
    void VaiPara(int sequencial) { ASSERT_TRUE(Q().Locate("SEQUENCIAL_PRODUTO", Variant(sequencial))); }
    // The reason dialog answered with the reason's number and OK.
    static void ComMotivo(TScript& script, const char* motivo) {
        script.Window("TF_Motivo_Bloqueio").Type("edtMotivo", motivo).Click("B_OK");
    }
    // The history rows written by the tests (keys above 40), one a line:
    // material, type, reason, approval, sector, company, user.
    static std::string Historico() {
        return Valor(
            "SELECT string_agg(codigo_material || ' ' || tipo || ' ' || id_motivo_bloqueio_material || ' ' || motivo ||"
            " ' ' || situacao_aprovacao || ' ' || setor_aprovacao || ' ' || codigo_empresa || ' ' ||"
            " (usuario = upper(session_user)) || ' ' || (data > now() - interval '1 hour'), E'\\n'"
            " ORDER BY id_historico_bloqueio_material) FROM torel_mat.historico_bloqueio_material"
            " WHERE id_historico_bloqueio_material > 40");
    }
    // The attachments of the history row, in the order written: sector and
    // whether the bytes are a PDF.
    static std::string Anexos(int historico) {
        return Valor("SELECT string_agg(setor_aprovacao || ' ' || (substring(arquivo FROM 1 FOR 5) = '%PDF-'), ','"
                     " ORDER BY id_hist_bloqueio_mat_anexos) FROM torel_mat.hist_bloqueio_material_anexos"
                     " WHERE id_historico_bloqueio_material = " +
                     std::to_string(historico));
    }
    static std::string Revisao() {
        return Valor("SELECT numero_revisao FROM torel_ven.produto WHERE sequencial_produto = 5");
    }

    PastaTemporaria temporaria;
    TestConnection conn;
    rtl::TComponent owner;
    TPesquisa5 pesquisa;
    TF_Produtos* janela = nullptr;
};

}  // namespace

TEST_F(Bloqueio, WithoutTheWorkflowABlockAndAnUnblockAreApprovedWithBothSheetsAttached) {
    TScript script;
    TF_Produtos& f = Abre();
    VaiPara(5);
    EXPECT_EQ(f.b_bloquear->Caption, "&Bloquear");
    EXPECT_EQ(f.b_bloquear->Hint, "Bloquear Produto Selecionado.");
    script.Window("TF_Motivo_Bloqueio")
        .Do("a block's reasons",
            [](TUser& u) {
                EXPECT_EQ(u.Form().Caption, "Informe o motivo...");
                EXPECT_EQ(static_cast<TF_Motivo_Bloqueio&>(u.Form()).tipoMotivo, "B");
            })
        .Type("edtMotivo", "2")
        .Click("B_OK");
    TUser(f).Click("b_bloquear");
    script.Verify();
    EXPECT_EQ(Historico(), "106 B 2 FORA DE LINHA A A 1 true true");
    EXPECT_EQ(Anexos(41), "P true,F true");
    // The sheets written for the attachments are not left in the folder.
    for (const auto& e : std::filesystem::recursive_directory_iterator(temporaria.Arquivo("")))
        EXPECT_NE(e.path().extension(), ".pdf") << e.path();
    EXPECT_EQ(Revisao(), "4");
    // The list is read again and stays on the product, now blocked.
    EXPECT_EQ(Q().FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 5);
    EXPECT_EQ(Q().FieldByName("ATIVO")->AsString(), "B");
    EXPECT_EQ(Q().FieldByName("NUMERO_REVISAO")->AsInteger(), 4);
    EXPECT_EQ(f.b_bloquear->Caption, "&Desbloquear");
    EXPECT_EQ(f.b_bloquear->Hint, "Desbloquear Produto Selecionado.");

    // A user with the fiscal permission alone may unblock it again.
    Sql(Permissao(0, 1));
    script.Window("TF_Motivo_Bloqueio")
        .Do("an unblock's reasons",
            [](TUser& u) { EXPECT_EQ(static_cast<TF_Motivo_Bloqueio&>(u.Form()).tipoMotivo, "D"); })
        .Type("edtMotivo", "5")
        .Click("B_OK");
    TUser(f).Click("b_bloquear");
    script.Verify();
    EXPECT_EQ(Historico(), "106 B 2 FORA DE LINHA A A 1 true true\n106 D 5 RETORNO À PRODUÇÃO A A 1 true true");
    EXPECT_EQ(Anexos(42), "P true,F true");
    EXPECT_EQ(Revisao(), "5");
    EXPECT_EQ(Q().FieldByName("ATIVO")->AsString(), "D");
    EXPECT_EQ(f.b_bloquear->Caption, "&Bloquear");

    // The research and development sheet and the fiscal one.
    const std::string pdf = temporaria.Arquivo("anexo.pdf");
    auto texto = [&](const char* setor) {
        auto q = conn.Query("SELECT ARQUIVO FROM TOREL_MAT.HIST_BLOQUEIO_MATERIAL_ANEXOS"
                            " WHERE ID_HISTORICO_BLOQUEIO_MATERIAL = 42 AND SETOR_APROVACAO = '" +
                            std::string(setor) + "'");
        q->Open();
        std::ofstream(pdf, std::ios::binary) << q->Fields(0)->AsString();
        return testsupport::Output("pdftotext -layout '" + pdf + "' - 2>&1");
    };
    EXPECT_NE(texto("P").find("REVISÃO"), std::string::npos);
    EXPECT_EQ(texto("F").find("REVISÃO"), std::string::npos);
}

TEST_F(Bloqueio, CancellingTheReasonWritesNothing) {
    TScript script;
    TF_Produtos& f = Abre();
    VaiPara(5);
    script.Window("TF_Motivo_Bloqueio").Type("edtMotivo", "2").Click("B_Cancela");
    TUser(f).Click("b_bloquear");
    script.Verify();
    EXPECT_EQ(Historico(), "");
    EXPECT_EQ(Revisao(), "3");
    EXPECT_EQ(f.b_bloquear->Caption, "&Bloquear");
}

// The sheet that cannot be written comes after the history row and the
// revision: they go back with it, and the user is told why.
TEST_F(Bloqueio, ASheetThatCannotBeWrittenLeavesNoHistoryRowAndNoRevision) {
    TScript script;
    TF_Produtos& f = Abre();
    VaiPara(5);
    PastaTemporaria::Usa("/nonexistent/folder");
    ComMotivo(script, "1");
    script.Message("Não foi possível gerar o PDF da ficha técnica: a pasta temporária do usuário não está disponível.")
        .Answer(mrOk);
    TUser(f).Click("b_bloquear");
    script.Verify();
    EXPECT_EQ(script.Shown().back().Request.Type, mtError);
    EXPECT_EQ(Historico(), "");
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_mat.hist_bloqueio_material_anexos"), "0");
    EXPECT_EQ(Revisao(), "3");
    EXPECT_EQ(Q().FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 5);
    EXPECT_EQ(Q().FieldByName("NUMERO_REVISAO")->AsInteger(), 3);
    EXPECT_EQ(Q().FieldByName("ATIVO")->AsString(), "D");
    EXPECT_FALSE(Q().UpdatesPending());
}

// A block is one unit of work: a stored one commits, also a transaction
// that the caller had opened, with the caller's earlier work; a failed one
// undoes only its own work and leaves that transaction open with it.
TEST_F(Bloqueio, ABlockCommitsAlsoTheCallersTransactionAndAFailedOneLeavesItOpen) {
    TScript script;
    TF_Produtos& f = Abre();
    db::TDatabase& banco = conn.Database();
    for (bool falha : {true, false}) {
        SCOPED_TRACE(falha ? "failed" : "stored");
        Sql("DELETE FROM torel_pcp.cor WHERE id_cor = 93");
        VaiPara(5);
        banco.StartTransaction();
        conn.Query("INSERT INTO torel_pcp.cor VALUES (93, 'DO CHAMADOR')")->ExecSQL();
        PastaTemporaria::Usa(falha ? "/nonexistent/folder" : temporaria.Arquivo(""));
        ComMotivo(script, "2");
        if (falha)
            script.MessageContaining("Não foi possível gerar o PDF da ficha técnica").Answer(mrOk);
        TUser(f).Click("b_bloquear");
        script.Verify();
        EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.cor WHERE id_cor = 93"), falha ? "0" : "1");
        EXPECT_EQ(Historico(), falha ? "" : "106 B 2 FORA DE LINHA A A 1 true true");
        EXPECT_EQ(Revisao(), falha ? "3" : "4");
        ASSERT_EQ(banco.InTransaction(), falha);
        if (falha) {
            EXPECT_EQ(conn.Count("torel_pcp.cor where id_cor = 93"), 1);
            banco.Commit();
            EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.cor WHERE id_cor = 93"), "1");
        }
    }
}

// An abort inside the work, after the list row took the new revision: the
// row shows again what is stored.
TEST_F(Bloqueio, AnAbortInsideTheWorkLeavesTheListRowAsStored) {
    TScript script;
    TF_Produtos& f = Abre();
    VaiPara(5);
    db::TDataSource vigia;
    vigia.SetDataSet(&Q());
    bool armado = true;
    vigia.OnDataChange = [&](db::TDataSource*, db::TField*) {
        if (armado && Q().FieldByName("NUMERO_REVISAO")->AsInteger() == 4) {
            armado = false;
            rtl::Abort();
        }
    };
    ComMotivo(script, "1");
    TUser(f).Click("b_bloquear");
    script.Verify();
    EXPECT_FALSE(armado);
    EXPECT_EQ(Historico(), "");
    EXPECT_EQ(Revisao(), "3");
    EXPECT_EQ(Q().FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 5);
    EXPECT_EQ(Q().FieldByName("NUMERO_REVISAO")->AsInteger(), 3);
    vigia.SetDataSet(nullptr);
}

// With the workflow a block is approved at once; an unblock is a request of
// the sector that has changes waiting, with that sector's sheet only, and
// it is refused while a request waits or after a rejection with nothing new.
TEST_F(Bloqueio, WithTheWorkflowAnUnblockIsARequestOfTheSectorWithChangesWaiting) {
    Sql("INSERT INTO torel_mat.parametro_materiais VALUES (1, 1);"
        "INSERT INTO torel_ven.log_produto_fiscal (id_log_produto_fiscal, sequencial_produto, data, campo,"
        " situacao_aprovacao) VALUES (1, 5, '2025-04-01', 'NBM', 'P')");
    TScript script;
    TF_Produtos& f = Abre();
    VaiPara(5);
    ComMotivo(script, "1");
    TUser(f).Click("b_bloquear");
    script.Verify();
    EXPECT_EQ(Historico(), "106 B 1 PRODUTO VENCIDO A A 1 true true");
    EXPECT_EQ(Anexos(41), "P true,F true");
    EXPECT_EQ(Q().FieldByName("ATIVO")->AsString(), "B");
    EXPECT_EQ(f.b_bloquear->Caption, "S&olicitar Aprovação");
    EXPECT_EQ(f.b_bloquear->Hint, "Solicita Aprovação Produto Selecionado.");

    ComMotivo(script, "4");
    TUser(f).Click("b_bloquear");
    script.Verify();
    EXPECT_EQ(Historico(), "106 B 1 PRODUTO VENCIDO A A 1 true true\n106 D 4 VENCIDO REVISADO P F 1 true true");
    EXPECT_EQ(Anexos(42), "F true");
    EXPECT_EQ(Revisao(), "5");
    // The request waits on its own tab; the product is still blocked.
    f.TabControl->SelectTab(1);
    VaiPara(5);
    EXPECT_EQ(Q().FieldByName("ATIVO")->AsString(), "B");

    // Each refusal: its message, no reason asked, nothing written.
    struct Caso {
        const char* antes;
        const char* mensagem;
    } recusas[] = {
        {"", "OPERAÇÃO NÃO PERMITIDA! Já existe uma Solicitação de Desbloqueio aguardando Aprovação."},
        {"UPDATE torel_mat.historico_bloqueio_material SET situacao_aprovacao = 'R' WHERE id_historico_bloqueio_material = 42;"
         "UPDATE torel_ven.log_produto_fiscal SET situacao_aprovacao = 'A'",
         "OPERAÇÃO NÃO PERMITIDA! A Solicitação de Desbloqueio foi reprovada e não existem novas alterações a serem "
         "aprovadas."},
    };
    for (const Caso& c : recusas) {
        SCOPED_TRACE(c.mensagem);
        if (*c.antes) {
            Sql(c.antes);
            f.TabControl->SelectTab(2);
            VaiPara(5);
        }
        script.Message(c.mensagem).Answer(mrOk);
        TUser(f).Click("b_bloquear");
        script.Verify();
        EXPECT_EQ(script.Shown().back().Request.Type, mtError);
        EXPECT_EQ(Valor("SELECT count(*) FROM torel_mat.historico_bloqueio_material WHERE id_historico_bloqueio_material > 42"),
                  "0");
        EXPECT_EQ(Revisao(), "5");
        EXPECT_EQ(f.b_bloquear->Caption, "S&olicitar Aprovação");
    }

    // After the rejection, a technical-sheet change waiting for approval
    // makes a new request of research and development.
    Sql("INSERT INTO torel_pcp.revisao_ficha_tecnica (id_revisao_ficha_tecnica, sequencial_produto, numero_revisao,"
        " data_revisao, descricao, situacao_aprovacao) VALUES (1, 5, 5, '2025-05-01', 'NOVA FOTO', 'P')");
    ComMotivo(script, "4");
    TUser(f).Click("b_bloquear");
    script.Verify();
    EXPECT_EQ(Valor("SELECT tipo || situacao_aprovacao || setor_aprovacao FROM torel_mat.historico_bloqueio_material"
                    " WHERE id_historico_bloqueio_material = 43"),
              "DPP");
    EXPECT_EQ(Anexos(43), "P true");
}

// The reason dialog on its own: an empty or unknown reason is refused and
// the dialog stays; the search lists only the active reasons of its kind.
TEST_F(Bloqueio, TheReasonDialogTakesOnlyAnActiveReasonOfItsKind) {
    auto* motivo = CreateForm<TF_Motivo_Bloqueio>(&owner);
    motivo->tipoMotivo = "B";
    auto aberto = [&](TUser&) {
        EXPECT_TRUE(motivo->Visible());
        EXPECT_EQ(motivo->txtMotivo->Caption, "");
    };
    TScript script;
    script.Window("TF_Motivo_Bloqueio")
        .Click("B_OK")
        .Do("still open", aberto)
        // An unblock reason and an inactive one are not a block's; Enter is OK.
        .Type("edtMotivo", "4")
        .Press(VK_RETURN)
        .Do("still open", aberto)
        .Do("an inactive reason", [&](TUser&) { motivo->edtMotivo->SetValue(3); })
        .Click("B_OK")
        .Do("still open", aberto)
        .Press(VK_F3)
        .Do("the reason found",
            [&](TUser&) {
                EXPECT_EQ(motivo->edtMotivo->Value(), 1);
                EXPECT_EQ(motivo->txtMotivo->Caption, "PRODUTO VENCIDO");
            })
        .Click("B_OK");
    script.Message("Atenção! É obrigatório informar o motivo. Por favor verifique!").Answer(mrOk);
    script.Message("Atenção! Motivo não localizado. Por favor verifique!").Answer(mrOk);
    script.Message("Atenção! Motivo não localizado. Por favor verifique!").Answer(mrOk);
    // Of the three reasons with the word, only the active block reason is
    // listed, and as the only one it is taken at once.
    script.Window("F_PesquisaGlobal5").Type("Word_Search", "VENCIDO").Press(VK_RETURN);
    EXPECT_EQ(motivo->ShowModal(), mrOk);
    script.Verify();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(script.Shown()[i].Request.Type, mtWarning);

    // Shown again it starts empty; Esc leaves it without a reason.
    script.Window("TF_Motivo_Bloqueio")
        .Do("empty",
            [&](TUser&) {
                EXPECT_EQ(motivo->edtMotivo->Value(), 0);
                EXPECT_EQ(motivo->txtMotivo->Caption, "");
            })
        .Press(VK_ESCAPE);
    EXPECT_EQ(motivo->ShowModal(), mrCancel);
    script.Verify();
    motivo->Free();
}

// As the product window calls it after a save: the revision is stored at
// once, and the list row shows it without a change of its own to save, also
// while the row is being edited.
TEST_F(Bloqueio, ARevisionOutsideABlockIsStoredAtOnceAndShownOnTheListRow) {
    TScript script;
    TF_Produtos& f = Abre();
    VaiPara(5);
    f.atualizaNumeroRevisaoFichaTecnica(5);
    EXPECT_EQ(Revisao(), "4");
    EXPECT_EQ(Q().FieldByName("NUMERO_REVISAO")->AsInteger(), 4);
    EXPECT_FALSE(Q().FieldByName("DATA_REVISAO")->IsNull());
    EXPECT_FALSE(Q().UpdatesPending());

    Q().Edit();
    Q().FieldByName("DESCRICAO")->SetAsString("ACÉM BOVINO EM PEÇAS");
    f.atualizaNumeroRevisaoFichaTecnica(5);
    EXPECT_EQ(Q().State(), db::dsEdit);
    EXPECT_EQ(Q().FieldByName("NUMERO_REVISAO")->AsInteger(), 5);
    EXPECT_EQ(Q().FieldByName("DESCRICAO")->AsString(), "ACÉM BOVINO EM PEÇAS");
    Q().Cancel();
    // Another product's row is left as it was.
    VaiPara(2);
    const Variant antes = Q().FieldByName("NUMERO_REVISAO")->Value();
    f.atualizaNumeroRevisaoFichaTecnica(5);
    EXPECT_EQ(Revisao(), "6");
    EXPECT_EQ(rtl::VarToStr(Q().FieldByName("NUMERO_REVISAO")->Value()), rtl::VarToStr(antes));
}

// Two stations at once, the other in a process of its own: while this one's
// reason dialog is open the other blocks the product, or asks for its
// unblock, and holds its work until this one's confirmation waits for it.
// This station then finds what the other did: one block row, one pending
// request, its refusal in Portuguese, no revision and no attachment of its
// own.
TEST_F(Bloqueio, TwoStationsBlockingOrAskingForTheUnblockAtOnceStoreItOnce) {
    struct Caso {
        const char* nome;
        const char* antes;
        const char* motivo;
        const char* tipo;
        const char* situacao;
        const char* mensagem;
    } casos[] = {
        {"two blocks", "", "1", "B", "A", "OPERAÇÃO NÃO PERMITIDA! O produto já está bloqueado."},
        {"two unblock requests",
         "INSERT INTO torel_mat.parametro_materiais VALUES (1, 1);"
         "INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, tipo,"
         " situacao_aprovacao) VALUES (30, 106, '2025-01-01', 'B', 'A')",
         "4", "D", "P", "OPERAÇÃO NÃO PERMITIDA! Já existe uma Solicitação de Desbloqueio aguardando Aprovação."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql(kRegistro);
        Sql(kMotivos);
        if (*c.antes) Sql(c.antes);
        TScriptQueVeTransacoes script;
        TF_Produtos& f = Abre();
        VaiPara(5);
        TOutraEstacao outra;
        script.Window("TF_Motivo_Bloqueio")
            .Type("edtMotivo", c.motivo)
            .Do("the other station does the same and holds its work",
                [&](TUser&) {
                    outra.Comeca(
                        {"SELECT SEQUENCIAL_PRODUTO FROM TOREL_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 5 FOR UPDATE",
                         std::string("INSERT INTO TOREL_MAT.HISTORICO_BLOQUEIO_MATERIAL SELECT 90, 106, SYSDATE, "
                                     "M.DESCRICAO, '") +
                             c.tipo + "', USER, M.ID_MOTIVO_BLOQUEIO_MATERIAL, '" + c.situacao +
                             "', NULL, NULL, 'A', 1 FROM TOREL_MAT.MOTIVO_BLOQUEIO_MATERIAL M"
                             " WHERE M.ID_MOTIVO_BLOQUEIO_MATERIAL = " + c.motivo},
                        true);
                })
            .Click("B_OK");
        script.Message(c.mensagem).Answer(mrOk);
        TUser(f).Click("b_bloquear");
        EXPECT_TRUE(outra.Termina());
        script.Verify();
        // The refusal is told once the block's unit has let go of the product.
        ASSERT_FALSE(script.abertas.empty());
        EXPECT_EQ(script.abertas[0], "0");
        EXPECT_EQ(Valor("SELECT string_agg(id_historico_bloqueio_material || ' ' || tipo || ' ' || situacao_aprovacao, ',')"
                        " FROM torel_mat.historico_bloqueio_material WHERE id_historico_bloqueio_material > 40"),
                  std::string("90 ") + c.tipo + " " + c.situacao);
        EXPECT_EQ(Valor("SELECT count(*) FROM torel_mat.hist_bloqueio_material_anexos"), "0");
        EXPECT_EQ(Revisao(), "3");
        janela->Free();
        janela = nullptr;
    }
}
