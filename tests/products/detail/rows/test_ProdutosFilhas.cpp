// The product's child tables and their child-row windows on the real
// server: the product saved first, each row in its own transaction.

#include <gtest/gtest.h>

#include "framework/U_TOREL.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/testing.h"
#include "products/list/U_Produtos.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/detail/rows/U_ProdutosDetalheComposicaoCertificado.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"
#include "products/detail/U_ProdutosDetalheHistorico.h"
#include "products/detail/rows/U_ProdutosDetalhe_Rotulo.h"
#include "tests/products/products_fixture.h"

using namespace ui;
using namespace products;
using namespace productstest;

namespace {

// Language 4 is written in Unicode; product 5 has certificate lines of 60
// and 40 and a label registration with company 1.
const char* const kFilhas = R"(
DELETE FROM torel_ven.composicao_certificado; DELETE FROM torel_ven.produto_registro_rotulo;
INSERT INTO torel_pcp.idioma (id_idioma, descricao, unicode) VALUES (4, 'RUSSO', 1);
INSERT INTO torel_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'EMPRESA UM'), (2, 'EMPRESA DOIS')
  ON CONFLICT DO NOTHING;
INSERT INTO torel_ven.composicao_certificado VALUES (1, 5, 'CARNE', 60, 60), (2, 5, 'GORDURA', 40, 40);
INSERT INTO torel_ven.produto_registro_rotulo VALUES (1, 5, 1, 'R-1');
SELECT setval('torel_ven.sq_composicao_certificado', 10); SELECT setval('torel_ven.sq_registro_rotulo', 10);
SELECT setval('torel_ven.sq_produto_pcp', 10);
)";

// Fixture for the child-table tests: it is built from the kFilhas script and product 5.
class Filhas : public TRegistroAberto {
protected:
    Filhas() : TRegistroAberto(kFilhas, 5) {}

};

TEST_F(Filhas, AUnicodeLanguageStoresTheHexOfItsTextsAndShowsThemAgainAsTyped) {
    TScript script;
    script.Window("TF_ProdutosDetalheDescricao")
        .Type("DBEdit2", "4")
        .Do("type the texts", [](TUser& u) {
            // The texts are set on the edits directly rather than typed.
            u.Find<TEdit>("edtDescricao").SetText("AЖ");
            u.Find<TEdit>("edtDescricaoMinisterio").SetText("Ж");
        })
        .Click("B_Grava");
    EditaLinhaFilha(*detalhe, kDescricao, opAdiciona);
    script.Verify();
    // Each UTF-16 unit is stored as the hex of its two bytes, low byte first. 'A' (U+0041) becomes
    // 4100 and 'Ж' (U+0416) becomes 1604, which gives "41001604/1604".
    EXPECT_EQ(Valor("SELECT descricao || '/' || descricao_ministerio FROM torel_ven.produto_pcp WHERE id_idioma = 4"),
              "41001604/1604");
    // The grid shows the marker, the window the texts.
    ASSERT_TRUE(detalhe->Q_Descricao->Locate("ID_IDIOMA", Variant(4)));
    // The grid row holds the marker "(UNICODE)" in place of the hex. The window turns the hex back
    // into the typed texts.
    EXPECT_EQ(detalhe->Q_Descricao->FieldByName("DESCRICAO")->AsString(), "(UNICODE)");
    EXPECT_EQ(detalhe->Q_Descricao->FieldByName("IDIOMA")->AsString(), "RUSSO");
    script.Window("TF_ProdutosDetalheDescricao").Do("read the texts", [](TUser& u) {
        EXPECT_EQ(u.Find<TEdit>("edtDescricao").Text(), "AЖ");
        EXPECT_EQ(u.Find<TEdit>("edtDescricaoMinisterio").Text(), "Ж");
    }).Click("B_Sair");
    // A double-click on the grid changes the row too.
    dynamic_cast<TDBGrid*>(detalhe->FindComponent("cxGridIdiomas"))->DblClick();
    script.Verify();
}

TEST_F(Filhas, AnOtherLanguageStoresItsTextsAsTypedInUpperCase) {
    Sql("INSERT INTO torel_pcp.idioma (id_idioma, descricao) VALUES (2, 'ESPANHOL')");
    TScript script;
    script.Window("TF_ProdutosDetalheDescricao")
        .Type("DBEdit2", "2")
        .Type("edtDescricao", "paleta")
        .Type("edtDescricaoMinisterio", "paleta bovina")
        .Click("B_Grava");
    EditaLinhaFilha(*detalhe, kDescricao, opAdiciona);
    script.Verify();
    // Language 2 has no Unicode flag, so the typed texts are stored as plain text, in upper case.
    EXPECT_EQ(Valor("SELECT descricao || '/' || descricao_ministerio FROM torel_ven.produto_pcp WHERE id_idioma = 2"),
              "PALETA/PALETA BOVINA");
    ASSERT_TRUE(detalhe->Q_Descricao->Locate("ID_IDIOMA", Variant(2)));
    EXPECT_EQ(detalhe->Q_Descricao->FieldByName("DESCRICAO")->AsString(), "PALETA");
}

TEST_F(Filhas, AFailureWritingTheTextsLeavesNeitherTheRowNorItsMarker) {
    // The row goes in with its marker; only its texts are refused.
    Sql("ALTER TABLE torel_ven.produto_pcp ADD CONSTRAINT recusa_teste CHECK (descricao <> 'FALHA')");
    const std::string antes = Valor("SELECT count(*) FROM torel_ven.produto_pcp");
    TScript script;
    script.Window("TF_ProdutosDetalheDescricao")
        .Type("DBEdit2", "1")
        .Type("edtDescricao", "falha")
        .Click("B_Grava")
        .Click("B_Sair");
    script.Window("TF_Erro").Click("SpeedButton1");
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    EditaLinhaFilha(*detalhe, kDescricao, opAdiciona);
    script.Verify();
    // The error window was closed and the row discarded, which leaves the table count and the
    // number of marker rows as they were.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.produto_pcp"), antes);
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.produto_pcp WHERE descricao = '(UNICODE)'"), "0");
    // The test's constraint is dropped at the end.
    Sql("ALTER TABLE torel_ven.produto_pcp DROP CONSTRAINT recusa_teste");
}

// A number typed in another form is refused in the user's words, naming the
// field and the form it takes; the refusal never keeps the user in the
// window: "Sair" and Esc close it, asking first about what was typed.
TEST_F(Filhas, ANumberTypedInAnotherFormIsRefusedInWordsAndNeverKeepsTheWindowOpen) {
    // The refusal text after the quoted input. In the compared text the field is named "%".
    const String forma =
        "não é um valor válido para o campo %. Informe um número só com algarismos e, para as casas "
        "decimais, a vírgula (,), sem separador de milhar, por exemplo 1000,5.";
    struct Caso {
        const char* digitado;
        bool esc;  // leaves with Esc instead of "Sair"
        int resposta;
    } casos[] = {
        {"10.5", false, mrNo}, {"1.000,5", false, mrNo}, {"10.5", true, mrNo}, {"1.000,5", true, mrYes},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.digitado) + (c.esc ? " Esc" : " Sair"));
        ASSERT_TRUE(detalhe->Q_Composicao_Certificado->Locate("ID_COMPOSICAO_CERTIFICADO", Variant(2)));
        String lido;
        bool aberta = false;
        TScript script;
        auto& janela = script.Window("TF_ProdutosDetalheComposicaoCertificado").Type("DBEdit3", c.digitado);
        // Tab leaves the field, and the field's check shows the error window scripted below.
        janela.Press(VK_TAB);
        if (c.esc)
            janela.Press(VK_ESCAPE);
        else
            janela.Click("B_Sair");
        script.Window("TF_Erro")
            .Do("the refusal", [&](TUser& u) { lido = u.Find<TMemo>("Memo1").Text(); })
            .Click("SpeedButton1");
        script.Message("Dados alterados. Deseja gravar o registro?").Answer(c.resposta);
        // With Yes, the save meets the same refusal. The window stays visible afterwards and is
        // left with Sair and No.
        if (c.resposta == mrYes) {
            // Saving what the field refuses is refused again, with its
            // reason; the window then stays until the user leaves it.
            script.Window("TF_Erro").Click("SpeedButton1");
            janela.Do("still open", [&](TUser& u) { aberta = u.Form().Visible(); }).Click("B_Sair");
            script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        }
        EditaLinhaFilha(*detalhe, kComposicaoCertificado, opModifica);
        script.Verify();
        EXPECT_EQ(lido, "'" + String(c.digitado) + "' " + forma);
        EXPECT_EQ(aberta, c.resposta == mrYes);
        EXPECT_FALSE(F_ProdutosDetalheComposicaoCertificado->Visible());
        EXPECT_EQ(Valor("SELECT percentual FROM torel_ven.composicao_certificado WHERE id_composicao_certificado = 2"),
                  "40.00");
    }
}

TEST_F(Filhas, CertificateLinesAddUpToAtMostAHundred) {
    TScript script;
    ASSERT_TRUE(detalhe->Q_Composicao_Certificado->Locate("ID_COMPOSICAO_CERTIFICADO", Variant(2)));
    script.Window("TF_ProdutosDetalheComposicaoCertificado").Type("DBEdit3", "40").Click("B_Grava");
    EditaLinhaFilha(*detalhe, kComposicaoCertificado, opModifica);
    script.Verify();
    script.Window("TF_ProdutosDetalheComposicaoCertificado")
        .Type("DBEdit1", "SAL")
        .Type("DBEdit3", "0,01")
        .Click("B_Grava")
        .Click("B_Sair");
    // Adding 0,01 would bring the total to 100.01, so the save is refused and leaving discards the
    // line.
    script.Message("Porcentagem não deve ultrapassar a 100% !").Answer(mrOk);
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    EditaLinhaFilha(*detalhe, kComposicaoCertificado, opAdiciona);
    script.Verify();
    EXPECT_EQ(Valor("SELECT count(*) || '/' || sum(percentual) FROM torel_ven.composicao_certificado"), "2/100.00");
}

TEST_F(Filhas, TheProductIsSavedFirstAndItsCancelKeepsTheSavedChildRows) {
    lista->Q_Produto->Edit();
    lista->Q_Produto->FieldByName("DESCRICAO_PRODUTO")->SetAsString("ACÉM BOVINO NOVO");
    // Lowering both lines to 10 leaves room for the new line of 5.
    Sql("UPDATE torel_ven.composicao_certificado SET percentual = 10");
    TScript script;
    script.Window("TF_ProdutosDetalheComposicaoCertificado")
        .Type("DBEdit1", "SAL")
        .Type("DBEdit3", "5")
        .Click("B_Grava");
    EditaLinhaFilha(*detalhe, kComposicaoCertificado, opAdiciona);
    script.Verify();
    EXPECT_EQ(Valor("SELECT descricao FROM torel_ven.produto WHERE sequencial_produto = 5"), "ACÉM BOVINO NOVO");
    EXPECT_EQ(lista->Q_Produto->State(), db::dsEdit);
    lista->Q_Produto->FieldByName("DESCRICAO_PRODUTO")->SetAsString("OUTRA");
    // Cancelling the product's edits does not take back the child row, which was saved on its own.
    // One "SAL" line remains.
    lista->Q_Produto->Cancel();
    lista->Q_Produto->CancelUpdates();
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.composicao_certificado WHERE descricao = 'SAL'"), "1");
}

TEST_F(Filhas, TheFirstLanguageSavesTheProductWithoutTheLanguageRefusal) {
    // Product 5 is left with no language rows, and the grid is read again so that it shows none.
    Sql("DELETE FROM torel_ven.produto_pcp WHERE sequencial_produto = 5");
    detalhe->Q_Descricao->Close();
    detalhe->Q_Descricao->Open();
    lista->Q_Produto->Edit();
    lista->Q_Produto->FieldByName("DESCRICAO_PRODUTO")->SetAsString("ACÉM BOVINO NOVO");
    TScript script;
    // A certificate line asks for the product's checks in full.
    script.MessageContaining("É obrigatório informar ao menos um Idioma").Answer(mrOk);
    EXPECT_THROW(EditaLinhaFilha(*detalhe, kComposicaoCertificado, opAdiciona), rtl::EAbort);
    script.Verify();
    script.Window("TF_ProdutosDetalheDescricao").Click("B_Sair");
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    // Adding a language saves the product without the language refusal, even though the window is
    // left unsaved.
    EditaLinhaFilha(*detalhe, kDescricao, opAdiciona);
    script.Verify();
    EXPECT_EQ(Valor("SELECT descricao FROM torel_ven.produto WHERE sequencial_produto = 5"), "ACÉM BOVINO NOVO");
    EXPECT_TRUE(lista->ValidarTabelasFilhasProduto);
}

TEST_F(Filhas, ALabelRegistrationIsOnePerCompanyAndItsWindowIsFreedAfterEachUse) {
    TScript script;
    // Four saves: with no company, with company 1 and no label, with company 1 and "R-2" (company
    // 1 is already registered), and then with company 2, which is saved.
    script.Window("TF_ProdutosDetalhe_Rotulo")
        .Click("B_Grava")
        .Type("edtEmpresa", "1")
        .Click("B_Grava")
        .Type("edtRotulo", "R-2")
        .Click("B_Grava")
        .Type("edtEmpresa", "2")
        .Click("B_Grava");
    script.Message("Código Empresa não encontrado. Por favor, verifique!").Answer(mrOk);
    script.Message("Registro Rótulo não encontrado. Por favor, verifique!").Answer(mrOk);
    script.Message("Já existe empresa cadastrada para esse produto. Por Favor, verifique!").Answer(mrOk);
    EditaLinhaFilha(*detalhe, kRegistroRotulo, opAdiciona);
    script.Verify();
    // After the window closes, its global pointer is null and it is no longer a component of the
    // detail window.
    EXPECT_EQ(F_ProdutosDetalhe_Rotulo, nullptr);
    EXPECT_EQ(detalhe->FindComponent("F_ProdutosDetalhe_Rotulo"), nullptr);
    EXPECT_EQ(Valor("SELECT string_agg(codigo_empresa || ':' || registro_rotulo, ',' ORDER BY codigo_empresa) "
                    "FROM torel_ven.produto_registro_rotulo"),
              "1:R-1,2:R-2");
    // Each use revises the technical sheet, one that changes nothing too.
    const std::string revisao = "SELECT numero_revisao FROM torel_ven.produto WHERE sequencial_produto = 5";
    // One use took the revision to 1, and the next, left with Sair and no change, takes it to 2.
    EXPECT_EQ(Valor(revisao), "1");
    TScript sair;
    sair.Window("TF_ProdutosDetalhe_Rotulo").Click("B_Sair");
    EditaLinhaFilha(*detalhe, kRegistroRotulo, opModifica);
    EXPECT_EQ(Valor(revisao), "2");
}

TEST_F(Filhas, AnExportTemplateTakesOnlyAProductsPictureAndAFinishedProductsSheet) {
    Sql("DELETE FROM torel_pcp.ficha_tecnica WHERE codigo_ficha_tecnica IN (701, 702);"
        "INSERT INTO torel_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao) VALUES "
        "(71, 701, 'P', 'ACÉM'), (72, 702, 'C', 'TEMPERO');"
        "INSERT INTO torel_ven.imagem_etiqueta VALUES (1, 'FOTO PRODUTO', 'PR'), (2, 'LOGO', 'LG');");
    struct {
        Variant imagem;
        const char* ficha;
        const char* mensagem;  // null: accepted
        const char* idFicha;
    } casos[] = {
        {Variant(2), "", "Imagem não cadastrada ou não é do tipo produtos!", nullptr},
        {Variant(9), "", "Imagem não cadastrada ou não é do tipo produtos!", nullptr},
        {Variant(1), "799", "Ficha técnica inexistente !", nullptr},
        {rtl::Null, "702", "A ficha técnica deve ser do tipo 'Produto Acabado' !", nullptr},
        {Variant(1), "701", nullptr, "71"},
        {rtl::Null, "", nullptr, ""},
    };
    db::TQuery* t = detalhe->qryTemplate;
    for (const auto& c : casos) {
        TScript script;
        t->Insert();
        // The sheet id starts as 72. An accepted row has it replaced from the typed code, 71 for
        // "701", or cleared to "" when no code is typed.
        t->FieldByName("ID_FICHA_TECNICA")->SetAsFloat(72);
        t->FieldByName("ID_IMAGEM_ETIQUETA")->SetValue(c.imagem);
        t->FieldByName("CODIGO_FICHA_TECNICA")->SetAsString(c.ficha);
        if (c.mensagem) {
            script.Message(c.mensagem).Answer(mrOk);
            EXPECT_THROW(t->Post(), rtl::EAbort) << c.mensagem;
            t->Cancel();
        } else {
            t->Post();
            EXPECT_EQ(t->FieldByName("ID_FICHA_TECNICA")->AsString(), c.idFicha) << c.ficha;
            EXPECT_EQ(t->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 5);
            EXPECT_FALSE(t->FieldByName("ID_PRODUTO_TEMPLATE_EXPORTACAO")->IsNull());
        }
        script.Verify();
    }
    // Drops the template rows posted above that are still held by the dataset.
    t->CancelUpdates();
}

TEST_F(Filhas, TheChangeLogListsTheDaysAskedForNewestFirst) {
    // On 10/03/2025 product 5 has DESCRICAO at 09:00 and DIAS_VALIDADE at 17:30. Row 3 is on the
    // 11th, row 4 is another product and row 5 is another table.
    Sql("INSERT INTO torel.parametro_log VALUES "
        "(1, 'TOREL_VEN.PRODUTO', 5, 'DESCRICAO', 'ACEM', 'ACÉM', 'ANA', '2025-03-10 09:00'),"
        "(2, 'TOREL_VEN.PRODUTO', 5, 'DIAS_VALIDADE', '20', '30', 'RUI', '2025-03-10 17:30'),"
        "(3, 'TOREL_VEN.PRODUTO', 5, 'PESO_BRUTO', '1', '2', 'ANA', '2025-03-11 08:00'),"
        "(4, 'TOREL_VEN.PRODUTO', 1, 'DESCRICAO', 'X', 'Y', 'ANA', '2025-03-10 12:00'),"
        "(5, 'TOREL_MAT.MATERIAL', 5, 'NOME', 'X', 'Y', 'ANA', '2025-03-10 12:00')");
    THistoricoAlteracao& h = *detalhe->Historico;
    struct {
        const char* inicial;
        const char* final_;
        const char* mensagem;
    } recusas[] = {
        {"  /  /    ", "10/03/2025", "Informe uma data inicial e final."},
        {"10/03/2025", "  /  /    ", "Informe uma data inicial e final."},
        {"10/03/20  ", "11/03/2025", "Informe uma data inicial e final."},
        {"10/03/2025", "31/02/2025", "Informe uma data inicial e final."},
        {"11/03/2025", "10/03/2025", "A data inicial não pode ser maior que a data final."},
    };
    for (const auto& r : recusas) {
        TScript script;
        h.dedtDataInicial->SetText(r.inicial);
        h.dedtDataFinal->SetText(r.final_);
        script.Message(r.mensagem).Answer(mrOk);
        EXPECT_THROW(h.b_executaClick(h.b_executa), rtl::EAbort);
        script.Verify();
        // A refused search never opens the query.
        EXPECT_FALSE(h.Q_Historico->Active());
    }
    h.dedtDataInicial->SetText("10/03/2025");
    h.dedtDataFinal->SetText("10/03/2025");
    h.b_executaClick(h.b_executa);
    std::vector<String> campos;
    for (h.Q_Historico->First(); !h.Q_Historico->Eof(); h.Q_Historico->Next())
        campos.push_back(h.Q_Historico->FieldByName("NOME_CAMPO")->AsString() + "/" +
                         h.Q_Historico->FieldByName("NOME_TABELA")->AsString());
    // Only product 5's PRODUTO changes of the 10th are listed, the 17:30 one first. The table is
    // named without its schema.
    EXPECT_EQ(campos, (std::vector<String>{"DIAS_VALIDADE/PRODUTO", "DESCRICAO/PRODUTO"}));
}

}  // namespace

namespace {

TEST_F(Filhas, TheLanguageAndCertificateMenusClickTheirTabsButtons) {
    const struct {
        const char* grade;
        const char* itens[3];
    } menus[] = {{"cxGridIdiomas", {"MenuItem1", "MenuItem2", "MenuItem3"}},
                 {"cxGridCertificado", {"MenuItem4", "MenuItem5", "MenuItem6"}}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.grade);
        // Each grid's popup menu has three items, with Ins on the first and Ctrl+Del on the third.
        TPopupMenu* menu = dynamic_cast<TControl*>(detalhe->FindComponent(m.grade))->PopupMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->Items()->Count(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(menu->Items()->Items(i)->Name(), m.itens[i]);
        EXPECT_EQ(ShortCutToText(menu->Items()->Items(0)->ShortCut), "Ins");
        EXPECT_EQ(ShortCutToText(menu->Items()->Items(2)->ShortCut), "Ctrl+Del");
    }
    TScript script;
    script.Window("TF_ProdutosDetalheComposicaoCertificado").Click("B_Sair");
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    // MenuItem4 opens the certificate window for a new line, the same window the add button opens.
    dynamic_cast<TMenuItem*>(detalhe->FindComponent("MenuItem4"))->Click();
    script.Verify();
    // A disabled button's item does nothing.
    dynamic_cast<TControl*>(detalhe->FindComponent("btnAddCertificado"))->SetEnabled(false);
    // With the add button disabled, the same click opens nothing, and Verify finds no new step.
    dynamic_cast<TMenuItem*>(detalhe->FindComponent("MenuItem4"))->Click();
    script.Verify();
}

}  // namespace

// A certificate line another station deleted, in a process of its own,
// while this one's grid still showed it: changing it or deleting it says in
// Portuguese that it no longer exists, and the grid is read again without
// it.
TEST_F(Filhas, AChildRowAnotherStationDeletedIsSaidToBeGoneAndTheGridIsReadAgain) {
    for (TOperacaoFilha operacao : {opModifica, opExclui}) {
        SCOPED_TRACE(operacao == opModifica ? "change" : "delete");
        Sql("DELETE FROM torel_ven.composicao_certificado;"
            "INSERT INTO torel_ven.composicao_certificado VALUES (1, 5, 'CARNE', 60, 60), (2, 5, 'GORDURA', 40, 40)");
        db::TQuery* linhas = detalhe->Q_Composicao_Certificado;
        linhas->Close();
        linhas->Open();
        ASSERT_TRUE(linhas->Locate("ID_COMPOSICAO_CERTIFICADO", Variant(2)));
        // The delete runs as a separate station, in its own process.
        OutraEstacao({"DELETE FROM TOREL_VEN.COMPOSICAO_CERTIFICADO WHERE ID_COMPOSICAO_CERTIFICADO = 2"});
        TScript script;
        if (operacao == opModifica)
            script.Window("TF_ProdutosDetalheComposicaoCertificado").Type("DBEdit3", "30").Click("B_Grava");
        else
            script.Message("Deseja excluir registro?").Answer(mrYes);
        script.Message("Este registro não existe mais: foi excluído por outro usuário. A lista foi lida novamente.")
            .Answer(mrOk);
        try {
            EditaLinhaFilha(*detalhe, kComposicaoCertificado, operacao);
        } catch (const rtl::EAbort&) {
            // The refusal of a delete ends the button's action.
        }
        script.Verify();
        // The grid was read again: one line, CARNE, with no pending updates, which matches what
        // the server holds.
        EXPECT_EQ(linhas->RecordCount(), 1);
        EXPECT_FALSE(linhas->UpdatesPending());
        EXPECT_EQ(linhas->FieldByName("DESCRICAO")->AsString(), "CARNE");
        EXPECT_EQ(Valor("SELECT string_agg(descricao, ',') FROM torel_ven.composicao_certificado"), "CARNE");
    }
}

// Every grid of the detail window titles its columns in the users' words:
// the captions given, else one made of the field's name, never the name
// itself.
TEST_F(Filhas, NoGridOfTheWindowShowsAColumnsRawNameAsItsTitle) {
    Sql("INSERT INTO torel_ven.produto_ean (id_produto_ean, sequencial_produto, codigo_empresa, codigo_ean, padrao) "
        "VALUES (90, 5, 1, '7890000000017', '13')");
    // The EAN row is added and its grid read again, so that the grid has an open dataset and rows
    // to show.
    detalhe->Q_EAN13->Close();
    detalhe->Q_EAN13->Open();
    int grades = 0;
    for (int i = 0; i < detalhe->ComponentCount(); ++i) {
        std::vector<String> titulos;
        db::TDataSet* dados = nullptr;
        // Titles are read from plain data grids and from the grid table views.
        if (auto* grade = dynamic_cast<TDBGrid*>(detalhe->Components(i))) {
            titulos = grade->Table(1).Titles;
            dados = grade->DataSet();
        } else if (auto* visao = dynamic_cast<TcxGridDBTableView*>(detalhe->Components(i))) {
            titulos = visao->Table(1).Titles;
            dados = visao->DataController.DataSet();
        }
        // Grids with no dataset, or with a closed one, are skipped.
        if (!dados || !dados->Active()) continue;
        ++grades;
        for (const String& titulo : titulos) {
            const db::TField* campo = dados->FindField(titulo);
            // A title that equals a field's name exactly fails the test.
            EXPECT_FALSE(campo && campo->FieldName == titulo)
                << detalhe->Components(i)->Name() << " shows the field's name " << titulo;
        }
    }
    // At least seven grids of the window had open data and were checked.
    EXPECT_GE(grades, 7);
}
