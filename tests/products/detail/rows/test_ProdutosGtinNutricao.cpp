// The product's GTIN rows, nutrition lines and quality standards on the
// real server: the checks of a bar code by its standard, the proposal of
// the product's own bar code, the line numbers, the copies from another
// product, and the product saved first.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "framework/C_PesquisaGlobal2.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/testing.h"
#include "products/list/U_Produtos.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"
#include "products/detail/rows/U_ProdutosDetalheGuiaEan13.h"
#include "products/detail/U_ProdutosDetalheNutricaoPadrao.h"
#include "tests/products/products_fixture.h"

using namespace ui;
using namespace products;
using namespace productstest;

namespace {

// Product 5 (bar code 7891234000066) has that code as a GTIN-13 of company
// 1. Product 1 has nutrition lines 1 and 2, a microbiological and a quality
// line; product 2 only a microbiological line.
const char* const kGtinNutricao = R"(
DELETE FROM torel_ven.tabela_nutricional; DELETE FROM torel_pcp.padrao_produto;
INSERT INTO torel_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'EMPRESA UM'), (2, 'EMPRESA DOIS')
  ON CONFLICT (codigo_empresa) DO UPDATE SET razao_social = excluded.razao_social;
UPDATE torel_ven.produto_ean SET codigo_empresa = 1 WHERE id_produto_ean = 3;
INSERT INTO torel_ven.tabela_nutricional (id_tabela_nutricional, sequencial_produto, codigo, descricao, quantidade)
  VALUES (1, 1, 1, 'VALOR ENERGÉTICO', '215 kcal'), (2, 1, 2, 'PROTEÍNAS', '20 g');
INSERT INTO torel_pcp.padrao_produto VALUES (1, 1, 'M', 'Salmonella', 'Ausente'), (2, 1, 'Q', 'pH', '5,4 a 5,8'),
  (3, 2, 'M', 'E. coli', 'até 10');
SELECT setval('torel_ven.sq_tabela_nutricional', 10); SELECT setval('torel_pcp.sq_padrao_produto', 10);
SELECT setval('torel_ven.sq_produto_ean', 10);
)";

// Fixture for these tests. The constructor hands the seed script to TRegistroAberto, and SetUp
// opens the detail window on product 5. The static helpers read product 5's stored rows straight
// from the database through Valor, so a test compares what was written rather than what the
// queries hold in memory.
class GtinNutricao : public TRegistroAberto {
protected:
    GtinNutricao() : TRegistroAberto(kGtinNutricao) {}
    void SetUp() override {
        // The base set-up runs before Produto(5), which relies on the lista and detalhe it leaves
        // behind.
        TRegistroAberto::SetUp();
        Produto(5);
    }
    // The detail window on product SEQUENCIAL, as its opening leaves it.
    void Produto(int sequencial) {
        // ASSERT_TRUE inside a void helper returns only from Produto; the calling test goes on,
        // with gtest's fatal failure already recorded.
        ASSERT_TRUE(lista->Q_Produto->Locate("SEQUENCIAL_PRODUTO", Variant(sequencial)));
        // The child queries are reopened only after the Locate and this assignment, so each reads
        // again with the product row now current.
        detalhe->MainTable = lista->Q_Produto;
        for (db::TQuery* q : {detalhe->Q_Descricao, detalhe->Q_EAN13, detalhe->Q_Tabela_Nutricional, detalhe->Q_RegistroRotulo}) {
            q->Close();
            q->Open();
        }
    }
    // The standards tab of TIPO made visible, as the user's click does.
    void AbaPadrao(const char* tipo) {
        // Any type other than "Q" picks the microbiological tab, so AbaPadrao("M") shows
        // tabPadraoMicrobiologico.
        detalhe->pgFichaTecnica->SetActivePage(
            detalhe->Folha(String(tipo) == "Q" ? "tabCaracteristicasQualidade" : "tabPadraoMicrobiologico"));
        // The change handler is called by hand after the page is set, so whatever the window does
        // on a tab change also runs here.
        detalhe->pgFichaTecnicaChange(detalhe->pgFichaTecnica);
    }
    // "codigo:descricao" of the nutrition lines of product 5, by code.
    static std::string Nutricao() {
        // Ties on codigo fall back to the row id, so repeated codes keep a stable order. After a
        // copy, the seeded "1:SÓDIO" (id 5) comes before a copied "1:VALOR ENERGÉTICO", whose id
        // comes from the sequence set past 10.
        return Valor("SELECT string_agg(codigo || ':' || descricao, ',' ORDER BY codigo, id_tabela_nutricional) "
                     "FROM torel_ven.tabela_nutricional WHERE sequencial_produto = 5");
    }
    static std::string Padroes() {
        // The order is by row id, so it is the order of insertion. A Q line added before an M line
        // reads "Q:Odor,M:Listeria", and the tests compare with "" when product 5 has no lines.
        return Valor("SELECT string_agg(tipo_padrao || ':' || descricao, ',' ORDER BY id_padrao_produto) "
                     "FROM torel_pcp.padrao_produto WHERE sequencial_produto = 5");
    }
    // The user edits the product's description without saving it.
    void EditaProduto() {
        // Leaves the list's row in edit with a changed description. Until something saves the
        // product, Descricao() still reads the stored "ACÉM BOVINO", so comparing the two shows
        // whether a button saved the product first.
        lista->Q_Produto->Edit();
        lista->Q_Produto->FieldByName("DESCRICAO_PRODUTO")->SetAsString("ACÉM BOVINO NOVO");
    }
    // Reads the stored row, not lista's query, so an unsaved edit does not show here.
    static std::string Descricao() { return Valor("SELECT descricao FROM torel_ven.produto WHERE sequencial_produto = 5"); }

    TJanelasPesquisa pesquisas;
};

TEST_F(GtinNutricao, ACodeIsCheckedForTheLengthAndDigitsOfItsStandard) {
    const struct {
        const char* padrao;
        const char* codigo;
        const char* mensagem;  // null: stored
        // The DESCRICAO_PADRAO expected once the row posts; it is null for a refused case.
        const char* descricao;
    } casos[] = {
        {"8", "96385074", nullptr, "GTIN-08"},
        {"8", " 96385074 ", nullptr, "GTIN-08"},
        {"8", "9638507", "É necessario que o código de Barras tenha 8 caracteres para o padrão GTIN-08!", nullptr},
        {"8", "9638507A", "Para padrão GTIN-08 é permitido somente números!", nullptr},
        {"12", "036000291452", nullptr, "GTIN-12"},
        {"12", "0360002914520", "É necessario que o código de Barras tenha 12 caracteres para o padrão GTIN-12!", nullptr},
        {"12", "03600029145X", "Para padrão GTIN-12 é permitido somente números!", nullptr},
        {"13", "7891234000097", nullptr, "GTIN-13"},
        {"13", " 7891234000097", nullptr, "GTIN-13"},
        // Twelve digits and a blank: measured after the trim.
        {"13", "789123400009 ", "É necessario que o código de Barras tenha 13 caracteres para o padrão GTIN-13!", nullptr},
        {"13", "", "É necessario que o código de Barras tenha 13 caracteres para o padrão GTIN-13!", nullptr},
        {"13", "789123400009-", "Para padrão GTIN-13 é permitido somente números!", nullptr},
        {"13", "789123400009É", "Para padrão GTIN-13 é permitido somente números!", nullptr},
        // A key code is no digit: a tab, a backspace, an escape, a return.
        {"13", "789123\t400009", "Para padrão GTIN-13 é permitido somente números!", nullptr},
        {"13", "789123\b400009", "Para padrão GTIN-13 é permitido somente números!", nullptr},
        {"13", "789123\x1b" "400009", "Para padrão GTIN-13 é permitido somente números!", nullptr},
        {"13", "789123\r400009", "Para padrão GTIN-13 é permitido somente números!", nullptr},
        {"14", "17891234000094", nullptr, "GTIN-14"},
        {"14", "7891234000097", "É necessario que o código de Barras tenha 14 caracteres para o padrão GTIN-14!", nullptr},
        {"14", "1789123400009,", "Para padrão GTIN-14 é permitido somente números!", nullptr},
        // An internal code takes letters, any length, and nothing at all.
        {"UI", "CX-ACÉM/2025 lote A", nullptr, "Uso Interno"},
        {"UI", "", nullptr, "Uso Interno"},
        {"UI", "1", nullptr, "Uso Interno"},
    };
    // Each case inserts a new row into product 5's GTIN query; posted rows stay in its cache until
    // the ApplyUpdates after the loop.
    db::TQuery* gtin = detalhe->Q_EAN13;
    for (const auto& c : casos) {
        // A fresh script per case, so the one message each refused case expects is checked by that
        // case's own Verify.
        TScript script;
        gtin->Insert();
        // Before any standard is chosen, a new row starts as internal use, "UI".
        EXPECT_EQ(gtin->FieldByName("PADRAO")->AsString(), "UI");
        gtin->FieldByName("PADRAO")->SetAsString(c.padrao);
        gtin->FieldByName("CODIGO_EAN")->SetAsString(c.codigo);
        if (c.mensagem) {
            // The message is queued before Post because the check shows it during Post. Answering
            // OK ends Post with EAbort.
            script.Message(c.mensagem).Answer(mrOk);
            EXPECT_THROW(gtin->Post(), rtl::EAbort) << c.padrao << " [" << c.codigo << "]";
            // A refused row stays in insert with its typed values, so it has to be cancelled
            // before the next case's Insert.
            EXPECT_EQ(gtin->State(), db::dsInsert);
            gtin->Cancel();
        } else {
            // A stored case must pass the checks without any message; an unexpected one would fail
            // this case's Verify.
            gtin->Post();
            // The description is set when the row posts, as the standard's name with its two-digit
            // form, such as "GTIN-08".
            EXPECT_EQ(gtin->FieldByName("DESCRICAO_PADRAO")->AsString(), c.descricao) << c.padrao << " [" << c.codigo << "]";
        }
        script.Verify();
    }
    // A GTIN code is stored as the checks saw it, trimmed; an internal code
    // as typed. After a reopen the query names the standards itself.
    gtin->ApplyUpdates();
    // Clears the cache once the rows are written, so the reopen below reads only what is stored.
    gtin->CommitUpdates();
    // Nine of the cases are stored. The two padded codes appear trimmed, as "96385074" and
    // "7891234000097". The empty internal code is NULL and shows as "(nenhum)" through the
    // coalesce.
    EXPECT_EQ(Valor("SELECT string_agg(padrao || '=' || coalesce(codigo_ean, '(nenhum)'), ',' ORDER BY id_produto_ean) "
                    "FROM torel_ven.produto_ean WHERE id_produto_ean > 10"),
              "8=96385074,8=96385074,12=036000291452,13=7891234000097,13=7891234000097,14=17891234000094,"
              "UI=CX-ACÉM/2025 lote A,UI=(nenhum),UI=1");
    gtin->Close();
    gtin->Open();
    std::string descricoes;
    // Ten rows are read back: product 5's seeded GTIN-13 first, then the nine new ones. After the
    // reopen the query's own naming gives "GTIN-8", while the post above gave "GTIN-08".
    for (gtin->First(); !gtin->Eof(); gtin->Next()) descricoes += gtin->FieldByName("DESCRICAO_PADRAO")->AsString() + ",";
    EXPECT_EQ(descricoes, "GTIN-13,GTIN-8,GTIN-8,GTIN-12,GTIN-13,GTIN-13,GTIN-14,Uso Interno,Uso Interno,Uso Interno,");
}

// The company search of a row that is not being edited (the window in
// view-only mode) neither opens nor writes.
TEST_F(GtinNutricao, TheCompanySearchOfARowNotBeingEditedChangesNothing) {
    auto* janela = products::F_ProdutosDetalheGuiaEan13;
    // The global GTIN window is pointed at product 5's rows without being opened, which is the
    // view-only case the test describes.
    janela->MainTable = detalhe->Q_EAN13;
    // Preconditions: the query is in browse and has a row, so there is a company value that a
    // wrong write could change.
    ASSERT_EQ(detalhe->Q_EAN13->State(), db::dsBrowse);
    ASSERT_FALSE(detalhe->Q_EAN13->IsEmpty());
    const String empresa = detalhe->Q_EAN13->FieldByName("CODIGO_EMPRESA")->AsString();
    // An empty script: Verify fails if the handler opens any window or shows any message.
    TScript script;
    // b_idiomaClick is the handler the test calls as the company search.
    EXPECT_NO_THROW(janela->b_idiomaClick(janela->b_idioma));
    script.Verify();
    // The query must still be in browse, so the handler put nothing into edit.
    EXPECT_EQ(detalhe->Q_EAN13->State(), db::dsBrowse);
    EXPECT_EQ(detalhe->Q_EAN13->FieldByName("CODIGO_EMPRESA")->AsString(), empresa);
}

TEST_F(GtinNutricao, ARowIsWrittenInItsOwnTransactionAndReadBackWithTheQuerysDescription) {
    TScript script;
    script.Window("TF_ProdutosDetalheGuiaEan13")
        .Do("the product's bar code proposed, no company yet",
            [](TUser& u) {
                // A new row proposes product 5's own bar code. Label4 reads "-" while no company
                // is typed, and the standard starts as internal use.
                EXPECT_EQ(u.Find<TDBEdit>("DBEdit3").Text(), "7891234000066");
                EXPECT_EQ(u.Find<TLabel>("Label4").Caption, "-");
                EXPECT_EQ(u.Find<TDBLookupComboBox>("DBLookupComboBox1").Text(), "Uso Interno");
            })
        .Type("DBEdit1", "2")
        .Type("DBEdit2", "Distribuidora Sul")
        .Do("the company's name, the code still proposed",
            [](TUser& u) {
                // Label4 shows the company's razao_social from company 2, while DBEdit2 keeps the
                // free text typed into the row's empresa column.
                EXPECT_EQ(u.Find<TLabel>("Label4").Caption, "EMPRESA DOIS");
                EXPECT_EQ(u.Find<TDBEdit>("DBEdit3").Text(), "7891234000066");
            })
        .Select("DBLookupComboBox1", "GTIN-08")
        // The save stops at the refusal and the window stays open on the row.
        .Click("B_Grava")
        .Select("DBLookupComboBox1", "GTIN-13")
        .Click("B_Grava");
    // This message belongs to the first click on B_Grava, where GTIN-08 refuses the proposed
    // 13-digit code. Answering OK leaves the window open for the GTIN-13 retry.
    script.Message("É necessario que o código de Barras tenha 8 caracteres para o padrão GTIN-08!").Answer(mrOk);
    EditaLinhaFilha(*detalhe, kEan13, opAdiciona);
    script.Verify();
    // The row's id is 11, the first value after the seed set the sequence to 10. It stores the
    // typed company code and text, the proposed code and "13".
    EXPECT_EQ(Valor("SELECT codigo_empresa || '/' || empresa || '/' || codigo_ean || '/' || padrao "
                    "FROM torel_ven.produto_ean WHERE id_produto_ean = 11"),
              "2/Distribuidora Sul/7891234000066/13");
    // The grid names the row's company at once and after a reopen.
    auto linha = [&] {
        // The ASSERT inside this void lambda returns only from the lambda, not from the test.
        auto* grade = dynamic_cast<TDBGrid*>(detalhe->FindComponent("cxGridGtin"));
        ASSERT_NE(grade, nullptr);
        // The "Razão Social" column must exist in the grid's first table view, alongside the
        // query's RAZAO_SOCIAL value.
        const std::vector<String> titulos = grade->Table(1).Titles;
        const auto coluna = std::find(titulos.begin(), titulos.end(), "Razão Social");
        EXPECT_NE(coluna, titulos.end());
        EXPECT_EQ(detalhe->Q_EAN13->FieldByName("RAZAO_SOCIAL")->AsString(), "EMPRESA DOIS");
        EXPECT_EQ(detalhe->Q_EAN13->FieldByName("DESCRICAO_PADRAO")->AsString(), "GTIN-13");
    };
    // Checked on the cached row right after the save, and again at 207–210 after a reopen, so both
    // the fresh row and a stored one carry the company name and standard description.
    ASSERT_TRUE(detalhe->Q_EAN13->Locate("ID_PRODUTO_EAN", Variant(11)));
    linha();
    detalhe->Q_EAN13->Close();
    detalhe->Q_EAN13->Open();
    ASSERT_TRUE(detalhe->Q_EAN13->Locate("ID_PRODUTO_EAN", Variant(11)));
    linha();
    // A row stored without a standard reads as internal use.
    Sql("UPDATE torel_ven.produto_ean SET padrao = NULL WHERE id_produto_ean = 11");
    detalhe->Q_EAN13->Close();
    detalhe->Q_EAN13->Open();
    ASSERT_TRUE(detalhe->Q_EAN13->Locate("ID_PRODUTO_EAN", Variant(11)));
    EXPECT_EQ(detalhe->Q_EAN13->FieldByName("PADRAO")->AsString() + "/" +
                  detalhe->Q_EAN13->FieldByName("DESCRICAO_PADRAO")->AsString(),
              "UI/Uso Interno");
}

// A row stored without a standard, which the list shows as internal use,
// takes a standard as any other; a code another station stored meanwhile
// is still not overwritten.
TEST_F(GtinNutricao, ARowStoredWithoutAStandardIsChangedAndAnotherStationsCodeIsKept) {
    const struct {
        const char* caso;
        const char* outra;    // what the other station stores meanwhile; null: nothing
        const char* padrao;   // the standard chosen; null: the code is typed instead
        const char* recusa;   // the refusal; null: stored
        const char* linha;    // "padrao/codigo_ean" afterwards
    } casos[] = {
        {"a standard chosen", nullptr, "GTIN-13", nullptr, "13/7891234000066"},
        {"another station's standard meanwhile", "UPDATE TOREL_VEN.PRODUTO_EAN SET PADRAO = '14' WHERE ID_PRODUTO_EAN = 3",
         "GTIN-13", nullptr, "13/7891234000066"},
        {"another station's code meanwhile",
         "UPDATE TOREL_VEN.PRODUTO_EAN SET CODIGO_EAN = 'CX-DELE' WHERE ID_PRODUTO_EAN = 3", nullptr,
         "Este registro foi alterado por outro usuário. Feche a janela e abra-o novamente.", "<null>/CX-DELE"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts from the same stored row 3: no standard, product 5's code. It is
        // reopened and located so the window edits that row.
        Sql("UPDATE torel_ven.produto_ean SET padrao = NULL, codigo_ean = '7891234000066' WHERE id_produto_ean = 3");
        detalhe->Q_EAN13->Close();
        detalhe->Q_EAN13->Open();
        ASSERT_TRUE(detalhe->Q_EAN13->Locate("ID_PRODUTO_EAN", Variant(3)));
        TScript script;
        auto& janela = script.Window("TF_ProdutosDetalheGuiaEan13");
        janela.Do("the list's standard", [](TUser& u) {
            EXPECT_EQ(u.Find<TDBLookupComboBox>("DBLookupComboBox1").Text(), "Uso Interno");
        });
        // OutraEstacao runs its statement from another connection while the window is open, after
        // the row was read and before it is saved.
        if (c.outra) janela.Do("the other station saves meanwhile", [&c](TUser&) { OutraEstacao({c.outra}); });
        if (c.padrao)
            janela.Select("DBLookupComboBox1", c.padrao);
        else
            janela.Do("the code typed", [](TUser& u) { u.Find<TDBEdit>("DBEdit3").Field()->SetAsString("CX-MEU"); });
        janela.Click("B_Grava");
        // On the refusal the window stays open, so the test leaves it and declines the save
        // prompt.
        if (c.recusa) {
            script.Message(c.recusa).Answer(mrOk);
            janela.Click("B_Sair");
            script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        }
        // The refusal ends the button's action with EAbort through EditaLinhaFilha, which the test
        // absorbs so the database check still runs.
        try {
            EditaLinhaFilha(*detalhe, kEan13, opModifica);
        } catch (const rtl::EAbort&) {
            // The refusal ends the button's action.
        }
        script.Verify();
        // Case two: another station's standard 14 gives way to the chosen 13, giving
        // "13/7891234000066". Case three: its code "CX-DELE" is kept, the row's standard stays
        // NULL, and "CX-MEU" is not written.
        EXPECT_EQ(Valor("SELECT coalesce(padrao, '<null>') || '/' || codigo_ean FROM torel_ven.produto_ean "
                        "WHERE id_produto_ean = 3"),
                  c.linha);
        // After a save or a refusal, nothing is left in the query's cache.
        EXPECT_FALSE(detalhe->Q_EAN13->UpdatesPending());
    }
}

TEST_F(GtinNutricao, TheProductsBarCodeIsProposedUnlessTheCompanyHasItAlready) {
    // Each case: what the user types into the code field after the window
    // shows, then the company typed; the code the row ends with.
    const struct {
        const char* caso;
        bool altera;  // an existing row rather than a new one
        const char* codigo;
        const char* empresa;
        const char* esperado;
    } casos[] = {
        {"a new row, no company yet", false, nullptr, nullptr, "7891234000066"},
        {"a company that has the code leaves the typed code", false, "ABC", "1", "ABC"},
        {"a company without the code gets the proposal again", false, "ABC", "2", "7891234000066"},
        {"a changed row is never proposed to", true, "ABC", "2", "ABC"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TScript script;
        auto& janela = script.Window("TF_ProdutosDetalheGuiaEan13");
        // A changed row shows row 3's stored code, 7891234000066.
        if (c.altera) janela.Do("the stored code", [](TUser& u) { EXPECT_EQ(u.Find<TDBEdit>("DBEdit3").Text(), "7891234000066"); });
        if (c.codigo)
            janela.Do("the code typed", [&c](TUser& u) { u.Find<TDBEdit>("DBEdit3").Field()->SetAsString(c.codigo); });
        // Moving the focus to DBEdit2 makes DBEdit1 lose focus after the company is typed, which
        // is when the proposal is reconsidered.
        if (c.empresa) janela.Type("DBEdit1", c.empresa).Focus("DBEdit2");
        // Company 1 already has 7891234000066 (the seed moved row 3 to it), so "ABC" stays.
        // Company 2 lacks it, so the proposal replaces "ABC". On a changed row "ABC" always stays.
        janela.Do("the code", [&c](TUser& u) { EXPECT_EQ(u.Find<TDBEdit>("DBEdit3").Text(), c.esperado); })
            .Click("B_Sair");
        // Every case leaves without saving, so each one starts again from the seeded rows.
        script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        // The modify operation works on the current row, so row 3 must be located first.
        if (c.altera) {
            ASSERT_TRUE(detalhe->Q_EAN13->Locate("ID_PRODUTO_EAN", Variant(3)));
        }
        EditaLinhaFilha(*detalhe, kEan13, c.altera ? opModifica : opAdiciona);
        script.Verify();
    }
}

TEST_F(GtinNutricao, TheCodeTakesOnlyDigitsUnlessTheStandardIsInternalAndTheCompanyIsSearchedWithF3) {
    TScript script;
    script.Window("TF_ProdutosDetalheGuiaEan13")
        .Do("an empty code", [](TUser& u) { u.Find<TDBEdit>("DBEdit3").Field()->Clear(); })
        .Select("DBLookupComboBox1", "GTIN-13")
        .Type("DBEdit3", "78a9-1 2")
        .Do("digits only", [](TUser& u) { EXPECT_EQ(u.Find<TDBEdit>("DBEdit3").Text(), "78912"); })
        .Press(VK_BACK)
        .Do("backspace", [](TUser& u) { EXPECT_EQ(u.Find<TDBEdit>("DBEdit3").Text(), "7891"); })
        .Select("DBLookupComboBox1", "Uso Interno")
        .Type("DBEdit3", "CX-1a")
        .Do("anything", [](TUser& u) { EXPECT_EQ(u.Find<TDBEdit>("DBEdit3").Text(), "CX-1a"); })
        .Focus("DBEdit1")
        .Press(VK_F3)
        .Do("the company chosen", [](TUser& u) {
            EXPECT_EQ(u.Find<TDBEdit>("DBEdit1").Text(), "2");
            EXPECT_EQ(u.Find<TLabel>("Label4").Caption, "EMPRESA DOIS");
        })
        .Click("B_Sair");
    script.Window("F_PesquisaGlobal").Type("Word_Search", "DOIS").Press(VK_RETURN).Click("B_OK");
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    EditaLinhaFilha(*detalhe, kEan13, opAdiciona);
    script.Verify();
}

TEST_F(GtinNutricao, ANewProductIsSavedBeforeItsFirstGtinWithoutTheLanguageRefusal) {
    // Each button on a new product with unsaved edits, without languages
    // and GTIN rows.
    const struct {
        const TTabelaFilha* tabela;
        TOperacaoFilha operacao;
        const char* janela;    // the window that opens; null: none
        const char* recusa;    // the product's refusal; null: none
        bool gravaProduto;
    } casos[] = {
        {&kEan13, opAdiciona, "TF_ProdutosDetalheGuiaEan13", nullptr, true},
        // The nutrition button saves with the product's checks in full.
        {&kTabelaNutricional, opAdiciona, nullptr, "É obrigatório informar ao menos um Idioma para o Produto!", false},
        // The label registration does not save the product first.
        {&kRegistroRotulo, opAdiciona, "TF_ProdutosDetalhe_Rotulo", nullptr, false},
    };
    for (const auto& c : casos) {
        // Each case is named by its child table's dataset.
        SCOPED_TRACE(c.tabela->dataset);
        TScript script;
        // A new product row in the list; its SEQUENCIAL_PRODUTO is read right after Insert so the
        // stored row can be found later.
        lista->Q_Produto->Insert();
        const double sequencial = lista->Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat();
        const std::pair<const char*, Variant> valores[] = {
            {"DESCRICAO_PRODUTO", "PALETA BOVINA"}, {"CODIGO_FAMILIA", 1}, {"CODIGO_GRUPO", 1},
            {"CODIGO_IDENTIFICACAO", 1}, {"CODIGO_MARCA", 1}, {"CODIGO_UNIDADE_MEDIDA", "KG"}, {"CODIGO_LINHA", 10},
            {"ESPECIE_VOLUME", "CAIXA"}, {"ID_TIPO_CONSERVACAO", 1}, {"DIAS_VALIDADE", 20},
            {"CODIGO_BARRA", "7891234000097"}};
        // Fills the product's other fields but adds no language, so only a save that runs the full
        // checks meets the language refusal.
        for (const auto& [campo, valor] : valores) lista->Q_Produto->FieldByName(campo)->SetValue(valor);
        detalhe->MainTable = lista->Q_Produto;
        if (c.janela)
            script.Window(c.janela)
                .Do("the product's bar code",
                    [&c](TUser& u) {
                        if (c.tabela == &kEan13) {
                            // The GTIN window proposes the new product's own bar code, so the
                            // product's unsaved values reach that window.
                            EXPECT_EQ(u.Find<TDBEdit>("DBEdit3").Text(), "7891234000097");
                        }
                    })
                .Click("B_Sair");
        // A new row left without saving.
        if (c.janela) script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        if (c.recusa) {
            script.Message(c.recusa).Answer(mrOk);
            // The nutrition button runs the product's full checks, so the missing language refuses
            // the save with EAbort and no window opens.
            EXPECT_THROW(EditaLinhaFilha(*detalhe, *c.tabela, c.operacao), rtl::EAbort);
        } else {
            EditaLinhaFilha(*detalhe, *c.tabela, c.operacao);
        }
        script.Verify();
        const std::string produto = " FROM torel_ven.produto WHERE sequencial_produto = " + std::to_string(int(sequencial));
        // Only the GTIN case stores the product. The row is deleted right away so the next case
        // starts without it.
        EXPECT_EQ(Valor("SELECT count(*)" + produto), c.gravaProduto ? "1" : "0");
        Sql("DELETE" + produto);
        // After a save the list's row returns to edit; otherwise it is still the unsaved insert.
        EXPECT_EQ(lista->Q_Produto->State(), c.gravaProduto ? db::dsEdit : db::dsInsert);
        if (c.gravaProduto) {
            // The GTIN save leaves ValidarTabelasFilhasProduto set on the list.
            EXPECT_TRUE(lista->ValidarTabelasFilhasProduto);
        }
        // Cancel, then CancelUpdates, so neither the edit nor a cached insert carries into the
        // next case.
        lista->Q_Produto->Cancel();
        lista->Q_Produto->CancelUpdates();
    }
}

TEST_F(GtinNutricao, ANutritionLineIsNumberedAfterTheProductsHighest) {
    const struct {
        const char* existentes;  // codes of product 5's stored lines
        const char* esperado;
    } casos[] = {{"", "1"}, {"1,3", "4"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.existentes);
        // The case's codes become an int array literal. An empty string gives '{}', so unnest
        // yields no rows and product 5 is left without lines.
        Sql(std::string("DELETE FROM torel_ven.tabela_nutricional WHERE sequencial_produto = 5;"
                        "INSERT INTO torel_ven.tabela_nutricional (id_tabela_nutricional, sequencial_produto, codigo, descricao) "
                        "SELECT 100 + c, 5, c, 'LINHA ' || c FROM unnest('{") +
            c.existentes + "}'::int[]) c");
        TScript script;
        script.Window("TF_ProdutosDetalheTabelaNutricional")
            .Do("the number", [&c](TUser& u) { EXPECT_EQ(u.Find<TDBText>("DBText_Codigo").Field()->AsString(), c.esperado); })
            .Type("DBEdit1", "Sódio")
            .Type("DBEdit2", "55 mg")
            .Type("DBEdit3", "2%")
            .Click("B_Grava");
        EditaLinhaFilha(*detalhe, kTabelaNutricional, opAdiciona);
        script.Verify();
        // The new line is found by its description and must carry the proposed number with the
        // typed quantity and daily percentage.
        EXPECT_EQ(Valor("SELECT codigo || '/' || quantidade || '/' || percentual_diario FROM torel_ven.tabela_nutricional "
                        "WHERE sequencial_produto = 5 AND descricao = 'Sódio'"),
                  std::string(c.esperado) + "/55 mg/2%");
    }
}

// Two stations adding a nutrition line to one product at once: the window
// proposed 1, and the other station's line 1 reaches the database first,
// committed before this save or still under way when it starts. This line
// then takes the number after it.
TEST_F(GtinNutricao, TwoStationsAddingNutritionLinesAtOnceTakeTwoNumbers) {
    // With segura false the other station commits before this save; with segura true its
    // transaction is still open, holding product 5's row locked by FOR UPDATE, when the save
    // starts.
    for (const bool segura : {false, true}) {
        SCOPED_TRACE(segura ? "under way" : "committed before");
        Sql("DELETE FROM torel_ven.tabela_nutricional WHERE sequencial_produto = 5");
        TOutraEstacao outra;
        TScript script;
        script.Window("TF_ProdutosDetalheTabelaNutricional")
            .Do("the number proposed", [](TUser& u) { EXPECT_EQ(u.Find<TDBText>("DBText_Codigo").Field()->AsString(), "1"); })
            .Type("DBEdit1", "Sódio")
            .Do("the other station adds its line 1",
                [&](TUser&) {
                    outra.Comeca({"SELECT SEQUENCIAL_PRODUTO FROM TOREL_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 5 FOR UPDATE",
                                  "INSERT INTO TOREL_VEN.TABELA_NUTRICIONAL (ID_TABELA_NUTRICIONAL, SEQUENCIAL_PRODUTO,"
                                  " CODIGO, DESCRICAO) VALUES (900, 5, 1, 'DA OUTRA')"},
                                 segura);
                    if (!segura) {
                        EXPECT_TRUE(outra.Termina());
                    }
                })
            .Click("B_Grava");
        EditaLinhaFilha(*detalhe, kTabelaNutricional, opAdiciona);
        if (segura) {
            // In the open case, the other station is ended only after this save has run, and its
            // ending must still report success.
            EXPECT_TRUE(outra.Termina());
        }
        script.Verify();
        // The window's line moves to 2 in both orders, so two lines never share the number 1.
        EXPECT_EQ(Valor("SELECT string_agg(codigo || ' ' || descricao, ',' ORDER BY codigo) FROM torel_ven.tabela_nutricional"
                        " WHERE sequencial_produto = 5"),
                  "1 DA OUTRA,2 Sódio");
    }
}

// Two lines typed at the grid's end, the first posted when the second is
// begun, are saved together when the grid is left, while another station adds
// its line 1, committed before or still under way: each typed line takes
// its own number, after the other station's.
TEST_F(GtinNutricao, LinesTypedInTheGridTakeOneNumberEachAfterAnotherStationsLine) {
    for (const bool segura : {false, true}) {
        SCOPED_TRACE(segura ? "under way" : "committed before");
        Sql("DELETE FROM torel_ven.tabela_nutricional WHERE sequencial_produto = 5");
        auto* grade = detalhe->Componente<TDBGrid>("cxGridTabelaNutricional");
        ASSERT_TRUE(grade);
        // The grid is made editable, so lines can be typed straight into its query.
        grade->ReadOnly = false;
        db::TQuery* q = detalhe->Q_Tabela_Nutricional;
        // The second Append posts line A, so both A and B sit in the query's cache until the grid
        // is left.
        q->Append();
        q->FieldByName("DESCRICAO")->SetAsString("A");
        q->Append();
        q->FieldByName("DESCRICAO")->SetAsString("B");
        // Built with its statements, the other station starts at once: committed at 473, or still
        // under way during the save at 475.
        TOutraEstacao outra({"SELECT SEQUENCIAL_PRODUTO FROM TOREL_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 5 FOR UPDATE",
                             "INSERT INTO TOREL_VEN.TABELA_NUTRICIONAL (ID_TABELA_NUTRICIONAL, SEQUENCIAL_PRODUTO,"
                             " CODIGO, DESCRICAO) VALUES (900, 5, 1, 'DA OUTRA')"},
                            segura);
        if (!segura) {
            EXPECT_TRUE(outra.Termina());
        }
        grade->OnExit(grade);
        // In the committed case Termina was already called, so only the open case needs this
        // second call to succeed.
        EXPECT_TRUE(outra.Termina() || !segura);
        // Each cached line takes its own number after the other station's 1, giving 2 and 3, and
        // the cache is emptied.
        EXPECT_EQ(Nutricao(), "1:DA OUTRA,2:A,3:B");
        EXPECT_FALSE(q->UpdatesPending());
    }
}

TEST_F(GtinNutricao, TheNutritionTableOfAnotherProductIsAddedWithItsNumbersAfterTheProductIsSaved) {
    // Product 5 gets one line, code 1 with id 5, and Produto(5) reloads the detail queries so the
    // grid shows it.
    Sql("INSERT INTO torel_ven.tabela_nutricional (id_tabela_nutricional, sequencial_produto, codigo, descricao) "
        "VALUES (5, 5, 1, 'SÓDIO')");
    Produto(5);
    // Each case: the product searched for (null: the search cancelled).
    const struct {
        const char* caso;
        const char* busca;
        const char* linhas;
    } casos[] = {
        {"cancelled", nullptr, "1:SÓDIO"},
        {"a product without lines", "LINGUIÇA", "1:SÓDIO"},
        // The copied lines keep their numbers, so a number can repeat.
        {"a product with lines", "PICANHA", "1:SÓDIO,1:VALOR ENERGÉTICO,2:PROTEÍNAS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts from an unsaved description change, so the test can see whether the
        // copy saves the product.
        EditaProduto();
        TScript script;
        auto& pesquisa = script.Window("F_PesquisaGlobal2").Do("other products only", [](TUser&) {
            // The search must not offer product 5 itself.
            EXPECT_FALSE(framework::F_PesquisaGlobal2->Query->Locate("Sequencial", Variant(5)));
        });
        if (c.busca)
            pesquisa.Type("Word_Search", c.busca).Click("B_Pesquisa").Click("B_OK");
        else
            pesquisa.Click("B_Cancela");
        detalhe->NutricaoPadrao->b_copiar->Click();
        script.Verify();
        // The product is saved first, also when nothing is copied.
        EXPECT_EQ(Descricao(), "ACÉM BOVINO NOVO");
        EXPECT_EQ(lista->Q_Produto->State(), db::dsEdit);
        lista->Q_Produto->Cancel();
        // Copying "PICANHA" adds product 1's lines with their own codes 1 and 2 next to SÓDIO's 1.
        // "LINGUIÇA" has no lines and adds nothing.
        EXPECT_EQ(Nutricao(), c.linhas);
        // The grid's row count must match the stored lines, so the grid was reloaded after the
        // copy.
        EXPECT_EQ(std::to_string(detalhe->Q_Tabela_Nutricional->RecordCount()),
                  Valor("SELECT count(*) FROM torel_ven.tabela_nutricional WHERE sequencial_produto = 5"));
        // Put back, and read back into the list's row, so that the next
        // case's description is a change again.
        Sql("UPDATE torel_ven.produto SET descricao = 'ACÉM BOVINO' WHERE sequencial_produto = 5");
        // The database is reset first, then the list's field is refreshed to the same value, so
        // the next EditaProduto is a change again.
        lista->Q_Produto->RefreshField(*lista->Q_Produto->FieldByName("DESCRICAO_PRODUTO"), Variant("ACÉM BOVINO"));
    }
}

TEST_F(GtinNutricao, TheStandardsOfTheVisibleTypeAreCopiedFromAProductThatHasSomeOnceConfirmed) {
    const struct {
        const char* tipo;
        const char* ofertas;  // the codes the search lists
        TModalResult resposta;
        const char* pergunta;
        const char* padroes;
    } casos[] = {
        {"M", "101,102", mrNo, "Confirma a cópia do Padrão Microbiológico do 101 - PICANHA BOVINA RESFRIADA ?", ""},
        {"M", "101,102", mrYes, "Confirma a cópia do Padrão Microbiológico do 101 - PICANHA BOVINA RESFRIADA ?",
         "M:Salmonella"},
        // Product 102 has only microbiological lines: not offered here.
        {"Q", "101", mrYes, "Confirma a cópia das Características de Qualidade do 101 - PICANHA BOVINA RESFRIADA ?",
         "M:Salmonella,Q:pH"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        AbaPadrao(c.tipo);
        // A line already in the grid and then gone from the table: every
        // answer reloads the grid.
        Sql("INSERT INTO torel_pcp.padrao_produto VALUES (9, 5, '" + std::string(c.tipo) + "', 'REMOVIDA', NULL)");
        detalhe->Q_PadraoProduto->Close();
        detalhe->Q_PadraoProduto->Open();
        Sql("DELETE FROM torel_pcp.padrao_produto WHERE id_padrao_produto = 9");
        TScript script;
        script.Window("F_PesquisaGlobal2")
            .Do("the products offered",
                [&c](TUser&) {
                    db::TQuery* q = framework::F_PesquisaGlobal2->Query;
                    std::set<std::string> codigos;
                    // The offered codes go into a std::set, so the list comes out sorted and
                    // without repeats.
                    for (q->First(); !q->Eof(); q->Next()) codigos.insert(q->FieldByName("Código")->AsString());
                    std::string lista;
                    for (const std::string& codigo : codigos) lista += (lista.empty() ? "" : ",") + codigo;
                    EXPECT_EQ(lista, c.ofertas);
                })
            .Type("Word_Search", "PICANHA")
            .Click("B_Pesquisa")
            .Click("B_OK");
        script.Message(c.pergunta).Answer(c.resposta);
        TSpeedButton* copia = String(c.tipo) == "Q" ? detalhe->NutricaoPadrao->btnCopiaCaracteristicasQualidade
                                                    : detalhe->NutricaoPadrao->btnCopiaMicrobiologico;
        copia->Click();
        script.Verify();
        // The cases build on each other. "No" copies nothing (""), "yes" adds "M:Salmonella", and
        // the Q case then adds only "Q:pH". Only the visible type is copied.
        EXPECT_EQ(Padroes(), c.padroes);
        EXPECT_FALSE(detalhe->Q_PadraoProduto->Locate("ID_PADRAO_PRODUTO", Variant(9)));
        // The grid's query is filtered to the visible tab's type.
        EXPECT_EQ(detalhe->Q_PadraoProduto->ParamByName("TIPO_PADRAO")->AsString(), c.tipo);
    }
}

TEST_F(GtinNutricao, ACopyDoesNothingWhileItsButtonIsDisabledAndSavesTheProductEvenWhenItsSearchIsCancelled) {
    AbaPadrao("M");
    EditaProduto();
    TScript script;
    // Nothing at all while the button is disabled.
    TNutricaoPadrao& p = *detalhe->NutricaoPadrao;
    // Both handlers are called directly while their buttons are disabled; neither saves the
    // product nor opens a search, since no script was queued for one.
    p.btnCopiaMicrobiologico->SetEnabled(false);
    p.btnCopiaMicrobiologicoClick(p.btnCopiaMicrobiologico);
    p.b_copiar->SetEnabled(false);
    p.b_copiar_Click(p.b_copiar);
    EXPECT_EQ(Descricao(), "ACÉM BOVINO");
    p.btnCopiaMicrobiologico->SetEnabled(true);
    // Once enabled, a cancelled search still leaves the product saved, with nothing copied.
    script.Window("F_PesquisaGlobal2").Click("B_Cancela");
    p.btnCopiaMicrobiologico->Click();
    script.Verify();
    EXPECT_EQ(Descricao(), "ACÉM BOVINO NOVO");
    EXPECT_EQ(Padroes(), "");
}

TEST_F(GtinNutricao, AStandardLineIsWrittenAtOnceWhenPostedOrDeleted) {
    TNutricaoPadrao& p = *detalhe->NutricaoPadrao;
    db::TQuery* linhas = detalhe->Q_PadraoProduto;
    AbaPadrao("Q");
    EditaProduto();
    // Adding saves the product first, then opens a new line of the visible type Q. Its id is 11,
    // the first value after the sequence the seed set to 10.
    p.btnAddCaracteristicasQualidade->Click();
    // The product first, then a new line of the visible type.
    EXPECT_EQ(Descricao(), "ACÉM BOVINO NOVO");
    EXPECT_EQ(linhas->State(), db::dsInsert);
    EXPECT_EQ(linhas->FieldByName("TIPO_PADRAO")->AsString(), "Q");
    EXPECT_EQ(linhas->FieldByName("ID_PADRAO_PRODUTO")->AsString(), "11");
    linhas->FieldByName("DESCRICAO")->SetAsString("Cor");
    // Posting writes the line at once: Padroes reads the database, not the query.
    linhas->Post();
    EXPECT_EQ(Padroes(), "Q:Cor");
    p.btnAlteraCaracteristicasQualidade->Click();
    EXPECT_EQ(linhas->State(), db::dsEdit);
    linhas->FieldByName("DESCRICAO")->SetAsString("Cor vermelha");
    linhas->Post();
    EXPECT_EQ(Padroes(), "Q:Cor vermelha");

    // A line the table refuses stays in the grid in edit, unwritten.
    {
        TScript script;
        p.btnAddCaracteristicasQualidade->Click();
        // Posting a new line with no description is refused. The line then sits in edit rather
        // than insert, and giving it a description lets the same line post.
        EXPECT_THROW(linhas->Post(), rtl::Exception);
        EXPECT_EQ(linhas->State(), db::dsEdit);
        linhas->FieldByName("DESCRICAO")->SetAsString("Odor");
        linhas->Post();
        EXPECT_EQ(Padroes(), "Q:Cor vermelha,Q:Odor");
    }

    // The delete asks first.
    for (TModalResult resposta : {mrNo, mrYes}) {
        TScript script;
        ASSERT_TRUE(linhas->Locate("DESCRICAO", Variant("Cor vermelha")));
        script.Message("Deseja excluir registro?").Answer(resposta);
        p.btnExcluiCaracteristicasQualidade->Click();
        script.Verify();
    }
    EXPECT_EQ(Padroes(), "Q:Odor");
    EXPECT_EQ(linhas->RecordCount(), 1);

    // A microbiological line goes in from its own tab.
    AbaPadrao("M");
    p.btnAddMicrobiologico->Click();
    linhas->FieldByName("DESCRICAO")->SetAsString("Listeria");
    linhas->Post();
    // The M line's higher id puts it after the Q line in Padroes' order.
    EXPECT_EQ(Padroes(), "Q:Odor,M:Listeria");
}

}  // namespace

TEST_F(GtinNutricao, TheGridMenusClickTheirButtonsWhileTheButtonsAreEnabled) {
    std::string clicado;
    // Every button named here gets a recorder in place of its click handler, so a menu item that
    // clicks its button leaves that button's name in clicado.
    for (const char* nome :
         {"btnAddGtin", "btnAlteraGtin", "btnExcluiGtin", "b_adiciona_tabela", "b_Modifica_tabela", "b_Exclui_tabela",
          "b_copiar", "btnAddMicrobiologico", "btnExcluiMicrobiologico", "btnAddCaracteristicasQualidade",
          "btnExcluiCaracteristicasQualidade", "btnCopiaMicrobiologico"})
        dynamic_cast<TControl*>(detalhe->FindComponent(nome))->OnClick = [&clicado, nome](rtl::TComponent*) {
            clicado = nome;
        };
    // Insert adds and Enter alters in every grid. The GTIN grid deletes on Ctrl+D, and no item
    // there takes Ctrl+Del.
    const TShortCut ins = ShortCut(VK_INSERT, {}), enter = ShortCut(VK_RETURN, {});
    const TShortCut ctrlDel = ShortCut(VK_DELETE, {ssCtrl}), ctrlD = ShortCut('D', {ssCtrl});
    const struct {
        const char* grade;
        const char* aba;  // the standards tab visible, if any
        TShortCut atalho;
        const char* botao;  // null: no item has the shortcut
    } casos[] = {
        {"cxGridGtin", nullptr, ins, "btnAddGtin"},
        {"cxGridGtin", nullptr, enter, "btnAlteraGtin"},
        {"cxGridGtin", nullptr, ctrlD, "btnExcluiGtin"},
        {"cxGridGtin", nullptr, ctrlDel, nullptr},
        {"cxGridTabelaNutricional", nullptr, ins, "b_adiciona_tabela"},
        {"cxGridTabelaNutricional", nullptr, enter, "b_Modifica_tabela"},
        {"cxGridTabelaNutricional", nullptr, ctrlDel, "b_Exclui_tabela"},
        {"cxGridTabelaNutricional", nullptr, ShortCut('C', {ssCtrl}), "b_copiar"},
        {"cxGridPadraoMicrobiologico", "M", ins, "btnAddMicrobiologico"},
        {"cxGridPadraoMicrobiologico", "M", ctrlDel, "btnExcluiMicrobiologico"},
        {"cxGridCaracteristicasQualidade", "Q", ins, "btnAddCaracteristicasQualidade"},
        {"cxGridCaracteristicasQualidade", "Q", ctrlDel, "btnExcluiCaracteristicasQualidade"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.grade) + " " + (c.botao ? c.botao : "-"));
        // The standards grids belong to their tabs, so the tab is shown before its grid's menu is
        // used.
        if (c.aba) AbaPadrao(c.aba);
        TPopupMenu* menu = dynamic_cast<TControl*>(detalhe->FindComponent(c.grade))->PopupMenu();
        ASSERT_NE(menu, nullptr);
        clicado.clear();
        // IsShortCut reports whether an item took the key, and that item clicks its button; a case
        // with no button expects neither.
        EXPECT_EQ(menu->IsShortCut(c.atalho), c.botao != nullptr);
        EXPECT_EQ(clicado, c.botao ? c.botao : "");
        if (!c.botao) continue;
        auto* botao = dynamic_cast<TControl*>(detalhe->FindComponent(c.botao));
        // With its button disabled, the same shortcut must click nothing. The button is enabled
        // again afterwards for the later cases.
        botao->SetEnabled(false);
        clicado.clear();
        menu->IsShortCut(c.atalho);
        EXPECT_EQ(clicado, "");
        botao->SetEnabled(true);
    }
}
