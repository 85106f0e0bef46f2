// The family list and detail windows: the defaults of a new family, the
// required fields, the code lookups, the completion mode the product window
// uses, and the publication of new and renamed families inside the save
// (a real web service on loopback).

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/C_PesquisaGlobal.h"
#include "framework/U_Erro.h"
#include "platform/ui/application.h"
#include "platform/ui/testing.h"
#include "products/families/U_Familia.h"
#include "products/families/U_Familia_Detalhe.h"
#include "tests/products/products_fixture.h"
#include "tests/products/webservice.h"
#include "tests/support/testdb.h"

using namespace ui;
using products::F_Familia_Detalhe;
using products::TF_Familia;
using namespace productstest;

namespace {

const char* const kSenhaPapel = "FAMILIAROLEPASSWORD0000000001";

// Family 1 complete, family 2 without its species of volume, the looked-up
// rows and the registry enabled; the API (resource "Familia") is set apart.
const char* const kFamilias = R"(
DELETE FROM torel.config_torel; DELETE FROM torel_mat.familia; DELETE FROM torel_mat.identificacao;
DELETE FROM torel_mat.marca; DELETE FROM torel_mat.conversao_unidade; DELETE FROM torel_mat.unidade_medida; DELETE FROM torel_mat.almoxarifado;
DELETE FROM torel_ven.linha; DELETE FROM torel_ven.grupo_icms; DELETE FROM torel_fis.tipo_item_efd;
INSERT INTO torel.config_torel (ativa_cad_produto_suprimento) VALUES (1);
INSERT INTO torel_mat.identificacao VALUES (1, 'PRODUTO ACABADO');
INSERT INTO torel_mat.marca VALUES (1, 'SERRA DO CEDRO');
INSERT INTO torel_mat.unidade_medida VALUES ('KG', 'QUILOGRAMA');
INSERT INTO torel_mat.almoxarifado VALUES (1, 'CÂMARA DE RESFRIADOS'), (2, 'EXPEDIÇÃO');
INSERT INTO torel_ven.linha VALUES (7, 10, 'LINHA BOVINA');
INSERT INTO torel_ven.grupo_icms VALUES (8, 1, 'ISENTO');
INSERT INTO torel_fis.tipo_item_efd VALUES (9, '04', 'PRODUTO ACABADO');
INSERT INTO torel_mat.familia (codigo_familia, nome, codigo_identificacao, codigo_marca, codigo_unidade_medida,
  codigo_almoxarifado, id_tipo_item_efd, sequencial_linha, sequencial_grupo_icms, especie_volume, classificacao_xyz,
  forma_compra, aplicacao_direta, lead_time, imprime_inventario, lote_validade_compra) VALUES
  (1, 'CORTES BOVINOS', 1, 1, 'KG', 1, 9, 7, 8, 'CAIXA', 'X', 'PC', 0, 2, 1, 1),
  (2, 'EMBUTIDOS', 1, 1, 'KG', 1, 9, 7, 8, NULL, 'Y', 'DI', 0, 0, 1, 0);
)";

// Each test starts from the kFamilias rows, InstalaErro, a global search form and a family list,
// and TearDown undoes these in reverse order. The members conn and publicacao are built before
// SetUp and destroyed after TearDown, so they span every window and save of the test.
class Familia : public ::testing::Test {
protected:
    void SetUp() override {
        Sql(kFamilias);
        InstalaErro();
        // The search form is owned by Application rather than owner, so TearDown frees it itself;
        // the F3 test shows it is the window the detail window's searches open.
        framework::F_PesquisaGlobal = CreateForm<framework::TF_PesquisaGlobal>(Application);
        lista = CreateForm<TF_Familia>(&owner);
    }
    void TearDown() override {
        lista->Free();
        // std::exchange clears the global before Free runs, so framework::F_PesquisaGlobal never
        // points at a freed form.
        std::exchange(framework::F_PesquisaGlobal, nullptr)->Free();
        RemoveErro();
    }
    static std::string Nome(int codigo = 1) {
        // Reads the table, not the list's query, so after a refused save it still shows the stored
        // name. With no argument it reads family 1, stored as CORTES BOVINOS.
        return Valor("SELECT nome FROM torel_mat.familia WHERE codigo_familia = " + std::to_string(codigo));
    }
    static std::string Log() {
        // Gives one "key situation" pair per integration log row, comma-joined in log order. With
        // no rows the tests expect an empty string; one rename of family 1 reads "1 Integração
        // Concluida".
        return Valor("SELECT string_agg(chave || ' ' || situacao, ',' ORDER BY id_integracao_log) FROM "
                     "torel_mat.integracao_log");
    }
    // The list shown, on family CODIGO.
    void Mostra(int codigo = 1) {
        lista->Show();
        // An ASSERT in this helper returns only from the helper, so a calling test goes on even
        // when the family is not found.
        ASSERT_TRUE(lista->Q_Familia->Locate("CODIGO_FAMILIA", Variant(codigo)));
    }
    // The detail window's scripted steps run during this click, so every test builds its TScript
    // before calling it.
    void Clica(const char* botao) { TUser(*lista).Click(botao); }
    // The user empties the field's edit.
    void Apaga(const char* campo) { lista->Q_Familia->FieldByName(campo)->Clear(); }

    TestConnection conn;
    // Built from the role password, the resource "Familia" and the path each request is then
    // checked against, "/api/familias".
    TPublicacao publicacao{kSenhaPapel, 11, "Familia", "api/familias"};
    // Declared after conn and publicacao, so it is destroyed before them.
    rtl::TComponent owner;
    TF_Familia* lista = nullptr;
};

const char* const kInformacoes = "Informações Iniciais";

// The user fills a new family MIÚDOS, every code of it looked up.
ui::test::TWindowScript& PreencheMiudos(ui::test::TWindowScript& janela) {
    return janela.Type("DBEdit2", "MIÚDOS")
        .Select("PageControl1", kInformacoes)
        .Type("DBEdit4", "1")
        .Type("DBEdit5", "2")
        .Type("DBEdit6", "KG")
        .Type("DBEdit1", "1")
        .Type("edtTipoEFD", "04")
        .Type("edtLinha", "10")
        .Type("edtGrupoICMS", "1")
        .Type("edtEspecieVolume", "FARDO");
}

}  // namespace

TEST_F(Familia, ARenameIsPublishedAsTheFamilyDocumentInsideTheSave) {
    TApiLocal ws;
    Mostra();
    TScript script;
    script.Window("TF_Familia_Detalhe")
        .Do("the window",
            [](TUser&) {
                EXPECT_EQ(F_Familia_Detalhe->Caption, "Detalhes Família");
                EXPECT_EQ(F_Familia_Detalhe->PageControl1->ActivePage(), F_Familia_Detalhe->TabGeral);
                EXPECT_EQ(F_Familia_Detalhe->Tipo_Operacao, "U");
            })
        .Type("DBEdit2", "CORTES BOVINOS NOBRES")
        .Click("B_Grava");
    Clica("B_Altera");
    // The rename is posted once, and its id_integracao equals the family code, here 1, as it does
    // for the insert below.
    auto r = ws.Recebidos();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].path, "/api/familias");
    EXPECT_EQ(r[0].body, R"({"documento":"Familia","operacao":"update","id_integracao":1,)"
                         R"("dados":{"codigo_familia":1,"descricao":"CORTES BOVINOS NOBRES"}})");
    EXPECT_EQ(Nome(), "CORTES BOVINOS NOBRES");
    EXPECT_EQ(Log(), "1 Integração Concluida");
    // After the publishing save, both flags are back to "N".
    EXPECT_EQ(F_Familia_Detalhe->Tipo_Operacao, "N");
    EXPECT_EQ(F_Familia_Detalhe->EnviaWebHooks, "N");
}

TEST_F(Familia, ANewFamilyTakesItsDefaultsAndLookupsAndIsPublishedAsAnInsert) {
    TApiLocal ws;
    Mostra();
    // Predicts the value the next nextval will give without consuming it. While is_called is
    // false, last_value has not been handed out yet; otherwise the next value is last_value + 1,
    // given a step of one. For example, last_value 3 with is_called true predicts 4.
    const std::string proxima = Valor("SELECT CASE WHEN is_called THEN last_value + 1 ELSE last_value END FROM torel_mat.sq_familia");
    TScript script;
    PreencheMiudos(script.Window("TF_Familia_Detalhe"))
        .Do("the looked-up descriptions",
            [&](TUser&) {
                db::TQuery& q = *lista->Q_Familia;
                EXPECT_EQ(q.FieldByName("DESCRICAO_IDENTIFICACAO")->AsString(), "PRODUTO ACABADO");
                EXPECT_EQ(q.FieldByName("NOME_ALMOXARIFADO")->AsString(), "EXPEDIÇÃO");
                EXPECT_EQ(q.FieldByName("DESCRICAO_UNIDADE_MEDIDA")->AsString(), "QUILOGRAMA");
                EXPECT_EQ(q.FieldByName("DESCRICAO_MARCA")->AsString(), "SERRA DO CEDRO");
                EXPECT_EQ(q.FieldByName("DESCRICAO_TIPO_ITEM_EFD")->AsString(), "PRODUTO ACABADO");
                EXPECT_EQ(q.FieldByName("DESCRICAO_LINHA")->AsString(), "LINHA BOVINA");
                EXPECT_EQ(q.FieldByName("DESCRICAO_GRUPO_ICMS")->AsString(), "ISENTO");
            })
        .Click("B_Grava");
    Clica("B_Novo");
    // In PostgreSQL any NULL operand makes the whole || result NULL, so a match also proves none
    // of these columns is NULL. The defaults read X,0,PC,0,E,0,0,1,0 in column order, followed by
    // 1,2,KG,1,9,7,8 and FARDO from the typed codes.
    EXPECT_EQ(Valor("SELECT codigo_familia || '|' || nome || '|' || classificacao_xyz || aplicacao_direta || forma_compra ||"
                    " lead_time || metodo_conversao_unidade || utiliza_produto || obrigatorio_controle_cota ||"
                    " imprime_inventario || lote_validade_compra || '|' || codigo_identificacao || codigo_almoxarifado ||"
                    " codigo_unidade_medida || codigo_marca || id_tipo_item_efd || sequencial_linha ||"
                    " sequencial_grupo_icms || especie_volume FROM torel_mat.familia WHERE nome = 'MIÚDOS'"),
              proxima + "|MIÚDOS|X0PC0E0010|12KG1978FARDO");
    auto r = ws.Recebidos();
    ASSERT_EQ(r.size(), 1u);
    // Both the insert's id_integracao and its codigo_familia are the predicted sequence value.
    EXPECT_EQ(r[0].body, R"({"documento":"Familia","operacao":"insert","id_integracao":)" + proxima +
                             R"(,"dados":{"codigo_familia":)" + proxima + R"(,"descricao":"MIÚDOS"}})");
}

TEST_F(Familia, AWarehouseChangeAloneOrADeleteIsNotPublished) {
    TApiLocal ws;
    Mostra();
    {
        TScript script;
        // Only the warehouse changes, from 1 to 2; the name is untouched, so this is a save
        // without a rename.
        script.Window("TF_Familia_Detalhe").Select("PageControl1", kInformacoes).Type("DBEdit5", "2").Click("B_Grava");
        Clica("B_Altera");
    }
    EXPECT_EQ(Valor("SELECT codigo_almoxarifado FROM torel_mat.familia WHERE codigo_familia = 1"), "2");
    {
        TScript script;
        // Queued before the click, since the confirmation appears during B_Exclui.
        script.Message("Deseja excluir registro?").Answer(mrYes);
        Clica("B_Exclui");
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_mat.familia WHERE codigo_familia = 1"), "0");
    EXPECT_TRUE(ws.Recebidos().empty());
    EXPECT_EQ(Log(), "");
}

TEST_F(Familia, ARefusedPublicationUndoesTheSaveAndKeepsTheLog) {
    TApiLocal ws;
    // The HTTP status is 200; the refusal comes from the body's "status" field, and its "message"
    // ends the technical text shown.
    ws.Responde(200, R"({"status":"ERRO","message":"Família recusada"})");
    Mostra();
    String mostrada;
    TScript script;
    script.Window("TF_Familia_Detalhe")
        .Type("DBEdit2", "RECUSADA")
        .Click("B_Grava")
        .Do("still open, in edit, with the typed name",
            [&](TUser&) {
                // The table keeps the old name, but the query keeps the typed one and
                // EnviaWebHooks stays "S", so the publication is still due.
                EXPECT_TRUE(F_Familia_Detalhe->Visible());
                EXPECT_EQ(lista->Q_Familia->FieldByName("NOME")->AsString(), "RECUSADA");
                EXPECT_EQ(Nome(), "CORTES BOVINOS");
                EXPECT_EQ(F_Familia_Detalhe->EnviaWebHooks, "S");
            })
        .Click("B_Sair");
    // The error window is handled in the same script; its text is copied while the window is open
    // and checked after the click returns.
    script.Window("TF_Erro")
        .Do("the message", [&](TUser&) { mostrada = framework::F_Erro->sMensagemTecnica; })
        .Click("SpeedButton1");
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    Clica("B_Altera");
    // The technical text is a fixed prefix and the service's message joined by a carriage return.
    EXPECT_EQ(mostrada, "Erro ao comunicar com o WebHooks \rFamília recusada");
    EXPECT_EQ(Nome(), "CORTES BOVINOS");
    // A refusal's answer leaves the call's row and its pending row.
    EXPECT_EQ(Log(), "1 Integração Concluida,1 Integração Pendente (Cliente)");
}

TEST_F(Familia, ARenameSavedFromTheCloseQuestionIsPublished) {
    TApiLocal ws;
    Mostra();
    {
        TScript script;
        script.Window("TF_Familia_Detalhe").Type("DBEdit2", "GRAVADA NO FECHAR").Click("B_Sair");
        // Answering Yes to the close question saves and publishes just as B_Grava does.
        script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrYes);
        Clica("B_Altera");
    }
    EXPECT_EQ(Nome(), "GRAVADA NO FECHAR");
    ASSERT_EQ(ws.Recebidos().size(), 1u);
    EXPECT_NE(ws.Recebidos()[0].body.find("GRAVADA NO FECHAR"), std::string::npos);
    // Staying in the window keeps the rename due: the later save publishes it.
    {
        TScript script;
        script.Window("TF_Familia_Detalhe")
            .Type("DBEdit2", "DEPOIS DE FICAR")
            .Click("B_Sair")
            .Do("still open", [](TUser&) { EXPECT_EQ(F_Familia_Detalhe->Tipo_Operacao, "U"); })
            .Click("B_Grava");
        // Cancel keeps the window open with Tipo_Operacao "U", so it is the window script's later
        // B_Grava that saves and publishes.
        script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrCancel);
        Clica("B_Altera");
    }
    EXPECT_EQ(Nome(), "DEPOIS DE FICAR");
    ASSERT_EQ(ws.Recebidos().size(), 2u);
    EXPECT_NE(ws.Recebidos()[1].body.find(R"("operacao":"update")"), std::string::npos);
    EXPECT_EQ(F_Familia_Detalhe->Tipo_Operacao, "N");
}

// With the setting the eight fields are asked for one by one, in their
// order, each focusing its control; without it a bare family saves.
TEST_F(Familia, TheRequiredFieldsComeInTheirOrderOnlyWithTheSetting) {
    Mostra();
    struct Passo {
        const char* controle;
        const char* valor;
        const char* mensagem;
    } passos[] = {
        {"DBEdit4", "1", "Atenção! É Obrigatório informar a Identificação. Por favor verifique!"},
        {"DBEdit1", "1", "Atenção! É Obrigatório informar a Marca. Por favor verifique!"},
        {"DBEdit6", "KG", "Atenção! É Obrigatório informar a Unidade Medida. Por favor verifique!"},
        {"DBEdit5", "1", "Atenção! É Obrigatório informar o Almoxarifado. Por favor verifique!"},
        {"edtTipoEFD", "04", "Atenção! É Obrigatório informar o Tipo EFD. Por favor verifique!"},
        {"edtLinha", "10", "Atenção! É Obrigatório informar a Linha Por favor verifique!"},
        {"edtGrupoICMS", "1", "Atenção! É Obrigatório informar o Grupo ICMS. Por favor verifique!"},
        {"edtEspecieVolume", "CAIXA", "Atenção! É Obrigatório informar a Espécie Volume. Por favor verifique!"},
    };
    {
        TScript script;
        // kFamilias turns ativa_cad_produto_suprimento on, so each B_Grava here stops at the first
        // empty required field.
        auto& janela = script.Window("TF_Familia_Detalhe").Type("DBEdit2", "NOVA");
        for (const Passo& p : passos) {
            // In each round, B_Grava shows the field's message (answered by the queued Message)
            // and focuses its control on TabInformacoesIniciais. The value typed there lets the
            // next B_Grava reach the next field. After eight rounds, the ninth B_Grava saves.
            janela.Click("B_Grava")
                .Do(std::string("focus on ") + p.controle,
                    [p](TUser&) {
                        EXPECT_EQ(F_Familia_Detalhe->ActiveControl()->Name(), p.controle);
                        EXPECT_EQ(F_Familia_Detalhe->PageControl1->ActivePage(), F_Familia_Detalhe->TabInformacoesIniciais);
                    })
                .Type(p.controle, p.valor);
            // The messages are queued in the order of passos; if the window changes the order in
            // which it asks, passos must change with it.
            script.Message(p.mensagem).Answer(mrOk);
        }
        janela.Click("B_Grava");
        Clica("B_Novo");
        // Fails the test if any scripted step or message was left unused.
        script.Verify();
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_mat.familia WHERE nome = 'NOVA' AND especie_volume = 'CAIXA'"), "1");

    // With the setting off nothing is required: a family with only a name saves, and its line key
    // stays NULL.
    Sql("UPDATE torel.config_torel SET ativa_cad_produto_suprimento = 0");
    TScript script;
    script.Window("TF_Familia_Detalhe").Type("DBEdit2", "SEM LINHA").Click("B_Grava");
    Clica("B_Novo");
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_mat.familia WHERE nome = 'SEM LINHA' AND sequencial_linha IS NULL"), "1");
}

TEST_F(Familia, UnknownCodesAreToldOrClearedAndAnEmptyCodeClearsItsKey) {
    // Turned off so that the final B_Grava is not stopped by the required fields that the unknown
    // codes leave empty.
    Sql("UPDATE torel.config_torel SET ativa_cad_produto_suprimento = 0");
    Mostra();
    TScript script;
    script.Window("TF_Familia_Detalhe")
        .Select("PageControl1", kInformacoes)
        .Type("DBEdit5", "99")
        .Focus("DBEdit6")
        .Type("edtTipoEFD", "99")
        .Focus("DBEdit6")
        .Do("the EFD code keeps the focus until it is mended",
            [&](TUser&) {
                EXPECT_EQ(F_Familia_Detalhe->ActiveControl()->Name(), "edtTipoEFD");
                Apaga("CODIGO_TIPO_EFD");
            })
        .Type("edtGrupoICMS", "99")
        .Focus("DBEdit6")
        .Do("the ICMS group too",
            [&](TUser&) {
                EXPECT_EQ(F_Familia_Detalhe->ActiveControl()->Name(), "edtGrupoICMS");
                Apaga("CODIGO_GRUPO_ICMS");
            })
        .Type("DBEdit4", "99")
        .Type("edtLinha", "99")
        .Focus("DBEdit6")
        .Do("cleared or stand-ins",
            [&](TUser&) {
                db::TQuery& q = *lista->Q_Familia;
                for (const char* c : {"CODIGO_ALMOXARIFADO", "NOME_ALMOXARIFADO", "ID_TIPO_ITEM_EFD",
                                      "DESCRICAO_TIPO_ITEM_EFD", "SEQUENCIAL_GRUPO_ICMS", "DESCRICAO_GRUPO_ICMS",
                                      "DESCRICAO_IDENTIFICACAO", "DESCRICAO_LINHA"})
                    EXPECT_TRUE(q.FieldByName(c)->IsNull()) << c;
                // An unknown line code sets SEQUENCIAL_LINHA to 0 rather than NULL; only emptying
                // the line code, next, makes it NULL.
                EXPECT_EQ(q.FieldByName("SEQUENCIAL_LINHA")->AsString(), "0");
            })
        .Focus("edtLinha")
        .Do("the line emptied", [&](TUser&) { Apaga("CODIGO_LINHA"); })
        .Focus("DBEdit6")
        .Click("B_Grava");
    // The three messages come in the order the codes were left: warehouse, EFD type, ICMS group.
    script.Message("Almoxarifado não cadastrado ou inativo no Sistema!").Answer(mrOk);
    script.Message("Tipo EFD não localizado!").Answer(mrOk);
    script.Message("Grupo ICMS não localizado!").Answer(mrOk);
    Clica("B_Altera");
    script.Verify();
    // coalesce turns each NULL key into "-", because one NULL would make the whole result NULL.
    // The identification code 99 is stored even though its description was cleared, which gives
    // "----99".
    EXPECT_EQ(Valor("SELECT coalesce(codigo_almoxarifado::text, '-') || coalesce(id_tipo_item_efd::text, '-') ||"
                    " coalesce(sequencial_grupo_icms::text, '-') || coalesce(sequencial_linha::text, '-') ||"
                    " codigo_identificacao FROM torel_mat.familia WHERE codigo_familia = 1"),
              "----99");
}

TEST_F(Familia, AnIncompleteFamilyOpensForCompletionWithoutPublishing) {
    TApiLocal ws;
    // Hidden, as the product window creates it: complete and unknown
    // families open nothing.
    lista->ValidarAbrirModoEdicao(1);
    lista->ValidarAbrirModoEdicao(404);
    TScript script;
    script.Window("TF_Familia_Detalhe")
        .Do("the completion mode",
            [](TUser&) {
                auto* d = F_Familia_Detalhe;
                EXPECT_FALSE(d->B_Novo->Enabled());
                EXPECT_FALSE(d->B_Novo->Visible());
                for (TDBEdit* e : {d->DBEdit12, d->DBEdit2}) {
                    EXPECT_TRUE(e->ReadOnly);
                    EXPECT_EQ(e->Color, clBtnFace);
                }
                EXPECT_FALSE(d->TabGeral->TabVisible);
                EXPECT_EQ(d->PageControl1->ActivePage(), d->TabInformacoesIniciais);
                EXPECT_EQ(d->DBEdit2->Text(), "EMBUTIDOS");
            })
        .Type("edtEspecieVolume", "PEÇA")
        .Click("B_Grava");
    // Family 2 has especie_volume NULL, its only gap in kFamilias, so this call opens the window;
    // typing PEÇA and clicking B_Grava complete the family.
    lista->ValidarAbrirModoEdicao(2);
    script.Verify();
    EXPECT_EQ(Valor("SELECT especie_volume FROM torel_mat.familia WHERE codigo_familia = 2"), "PEÇA");
    // The save in completion mode stores the value but posts nothing.
    EXPECT_TRUE(ws.Recebidos().empty());
    // A failure inside (the family table gone) stays inside.
    Sql("ALTER TABLE torel_mat.familia RENAME TO familia_fora");
    // The call is not wrapped in EXPECT_THROW, so any exception escaping it would fail the test.
    lista->ValidarAbrirModoEdicao(2);
    Sql("ALTER TABLE torel_mat.familia_fora RENAME TO familia");
}

TEST_F(Familia, ASearchWritesTheChosenCodeAndLooksItUp) {
    Mostra();
    TScript script;
    // F3 on the warehouse edit opens the global search, which the F_PesquisaGlobal script below
    // answers. After B_OK, the chosen code is written and looked up before the next step.
    script.Window("TF_Familia_Detalhe")
        .Select("PageControl1", kInformacoes)
        .Focus("DBEdit5")
        .Press(VK_F3)
        .Do("the warehouse looked up",
            [&](TUser&) { EXPECT_EQ(lista->Q_Familia->FieldByName("NOME_ALMOXARIFADO")->AsString(), "EXPEDIÇÃO"); })
        .Click("B_Grava");
    script.Window("F_PesquisaGlobal")
        .Type("Word_Search", "EXP")
        .Press(VK_RETURN)
        .Do("one warehouse", [](TUser&) { EXPECT_EQ(framework::F_PesquisaGlobal->Query->RecordCount(), 1); })
        .Click("B_OK");
    Clica("B_Altera");
    script.Verify();
    EXPECT_EQ(Valor("SELECT codigo_almoxarifado FROM torel_mat.familia WHERE codigo_familia = 1"), "2");
}

// Two stations renaming one family, the other in a process of its own
// while this one's window is open: this save is refused in Portuguese, the
// typed name stays on screen, nothing is published, and the other's name
// stays stored.
TEST_F(Familia, TwoStationsRenamingOneFamilyKeepTheOthersNameAndSaySo) {
    TApiLocal ws;
    Mostra();
    TScript script;
    // OutraEstacao runs the update in a process of its own before B_Grava, so the save meets a row
    // that changed since this window read it.
    script.Window("TF_Familia_Detalhe")
        .Type("DBEdit2", "CORTES DESTA")
        .Do("the other station renames it meanwhile",
            [](TUser&) { OutraEstacao({"UPDATE TOREL_MAT.FAMILIA SET NOME = 'CORTES DA OUTRA' WHERE CODIGO_FAMILIA = 1"}); })
        .Click("B_Grava")
        .Do("still open with the typed name",
            [&](TUser&) {
                EXPECT_TRUE(F_Familia_Detalhe->Visible());
                EXPECT_EQ(lista->Q_Familia->FieldByName("NOME")->AsString(), "CORTES DESTA");
            })
        .Click("B_Sair");
    script.Message("Esta família foi alterada por outro usuário. Feche a janela e abra-a novamente.").Answer(mrOk);
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    Clica("B_Altera");
    script.Verify();
    EXPECT_EQ(Nome(), "CORTES DA OUTRA");
    // The refused save posts nothing, and the list, read again, shows the other station's name.
    EXPECT_TRUE(ws.Recebidos().empty());
    EXPECT_EQ(lista->Q_Familia->FieldByName("NOME")->AsString(), "CORTES DA OUTRA");
}

// "Novo" in the window opened for a change saves the change and goes on
// with a new family: each is published as what it is, the renamed one as
// an update and the new one as an insert.
TEST_F(Familia, ANewFamilyMadeWithNewInTheChangeWindowIsPublishedAsAnInsert) {
    TApiLocal ws;
    Mostra();
    const std::string proxima = Valor("SELECT CASE WHEN is_called THEN last_value + 1 ELSE last_value END FROM torel_mat.sq_familia");
    TScript script;
    // B_Novo first saves the rename; PreencheMiudos then types into the new record, and the last
    // B_Grava saves it.
    PreencheMiudos(script.Window("TF_Familia_Detalhe").Type("DBEdit2", "CORTES BOVINOS NOBRES").Click("B_Novo"))
        .Click("B_Grava");
    Clica("B_Altera");
    script.Verify();
    auto r = ws.Recebidos();
    // There are two posts, in save order: the update first, then the insert.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].body, R"({"documento":"Familia","operacao":"update","id_integracao":1,)"
                         R"("dados":{"codigo_familia":1,"descricao":"CORTES BOVINOS NOBRES"}})");
    EXPECT_EQ(r[1].body, R"({"documento":"Familia","operacao":"insert","id_integracao":)" + proxima +
                             R"(,"dados":{"codigo_familia":)" + proxima + R"(,"descricao":"MIÚDOS"}})");
    // The new family was stored under the predicted code.
    EXPECT_EQ(Nome(std::stoi(proxima)), "MIÚDOS");
}
