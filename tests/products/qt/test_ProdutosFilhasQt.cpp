// The product detail window's child grids on the Qt renderer: their titles
// read what each column holds, not the names of the dataset's columns.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>

#include "platform/ui/comctrls.h"
#include "platform/ui_qt/binding.h"
#include "platform/ui_qt/renderer.h"
#include "platform/ui_qt/windows.h"
#include "products/list/U_Produtos.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "tests/platform/ui_qt/qtdriver.h"
#include "tests/products/products_fixture.h"
#include "tests/support/testdb.h"
#include "platform/ui/testing.h"

using namespace ui;
using namespace products;
using namespace productstest;
using namespace windowtest;

namespace {

// Product 5 made of product 1, in warehouse 1.
const char* const kComposicao = R"(
DELETE FROM torel_ven.item_pedido; DELETE FROM torel_ven.pedido;
DELETE FROM torel_ven.composicao; DELETE FROM torel_mat.almoxarifado;
INSERT INTO torel_mat.almoxarifado (codigo_almoxarifado, nome) VALUES (1, 'CÂMARA FRIA');
INSERT INTO torel_ven.composicao (sequencial_composicao, sequencial_produto, sequencial_produto_filho,
  codigo_almoxarifado, quantidade, percentual_financeiro, percentual_peso) VALUES (1, 5, 1, 1, 0.6, 100, 60);
)";

// Looks for a QTableWidget among the children of the widget that stands for GRADE and reads each
// column's header text in column order. If there is no table, the result is empty. A column whose
// header has no item is skipped, so the result can be shorter than columnCount().
std::vector<String> Titulos(const TControl& grade) {
    std::vector<String> titulos;
    auto* table = windowtest::qt::WidgetOf(grade)->findChild<QTableWidget*>();
    // An empty result here makes EmOrdem fail for any non-empty expectation, and it makes the
    // exact comparison fail too.
    if (!table) return titulos;
    for (int c = 0; c < table->columnCount(); ++c)
        if (QTableWidgetItem* item = table->horizontalHeaderItem(c)) titulos.push_back(ui::qt::FromQt(item->text()));
    return titulos;
}

// Whether EXPECTED appear among TITLES, in their order.
bool EmOrdem(const std::vector<String>& titulos, const std::vector<String>& esperados) {
    // Greedy subsequence match: i moves past an expected title only when the next title equals it.
    // For example, titles {A, X, B} against {A, B} move i to 1 at A, leave it at X, and move it to
    // 2 at B, so the match is true. An empty expectation is always true.
    size_t i = 0;
    for (const String& t : titulos)
        if (i < esperados.size() && t == esperados[i]) ++i;
    return i == esperados.size();
}

// Product 5 is given a composition row from kComposicao before the list opens, so the composition
// grid has at least one row to measure.
TEST(ProdutosFilhasNoQt, TheChildGridsTitlesReadWhatTheirColumnsHold) {
    Sql(kRegistro);
    Sql(kComposicao);
    InstalaErro();
    testsupport::TestConnection conn;
    rtl::TComponent owner;
    ui::qt::TQtRenderer renderer;
    TJanelasPesquisa pesquisas;
    // The list opens over product 5. The detail window is reached through the global
    // F_ProdutosDetalhe after the list is set up.
    TF_Produtos* lista = AbreProduto(owner, 5);
    TF_ProdutosDetalhe* detalhe = F_ProdutosDetalhe;

    auto driver = QtDriver();
    driver->Window("TF_ProdutosDetalhe", [&](TDriver& d) {
        const struct {
            const char* grade;
            std::vector<String> titulos;
            bool todos;  // the grid shows these columns and no others
        } casos[] = {
            {"cxGridComposicao", {"Almoxarifado", "Produto", "Descrição", "Quantidade", "%Financeiro", "% Peso"}, true},
            {"cxGridComposicaoRastreabilidade", {"Código", "Descrição"}, false},
            {"cxGridIdiomas", {"Código", "Descrição", "Descrição Ministério", "Idioma"}, false},
            {"cxGridTabelaNutricional", {"Código", "Descrição", "Quantidade", "Percentual Diário"}, false},
            {"cxGridCertificado", {"Descrição", "Quantidade", "%"}, false},
            {"cxGridGtin", {"Cód. Empresa", "Empresa", "Código", "Padrão"}, false},
            {"cxGridConversaoUnidades", {"Unidade Compra", "Fator Conversão", "Padrão"}, false},
            {"cxGridFornecimento", {"Fornecedor", "Descrição Material ", "Código do Fabricante"}, false},
        };
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.grade);
            auto* grade = dynamic_cast<TControl*>(detalhe->FindComponent(caso.grade));
            ASSERT_NE(grade, nullptr);
            const std::vector<String> titulos = Titulos(*grade);
            if (caso.todos)
                EXPECT_EQ(titulos, caso.titulos);
            else
                EXPECT_TRUE(EmOrdem(titulos, caso.titulos)) << ::testing::PrintToString(titulos);
        }
        // The composition as it shows, its description whole.
        detalhe->PageControl2->SetActivePage(detalhe->Folha("TabComercial"));
        detalhe->pgProdutosComercial->SetActivePage(detalhe->Folha("tabComposicao"));
        ui::qt::TWindows::Current()->SyncAll();
        auto* composicao = static_cast<TControl*>(detalhe->FindComponent("cxGridComposicao"));
        auto* table = windowtest::qt::WidgetOf(*composicao)->findChild<QTableWidget*>();
        ASSERT_NE(table, nullptr);
        windowtest::qt::Screenshot(windowtest::qt::WindowOf(*detalhe), "produto_composicao");
        ASSERT_GE(table->rowCount(), 1);
        // Column 2 of the composition table must be at least as wide as the text of its first row,
        // so the description is not cut short.
        EXPECT_GE(table->columnWidth(2), table->fontMetrics().horizontalAdvance(table->item(0, 2)->text()));
        d.CloseBox();
    });
    // The window callback above runs once the detail window opens, which happens from this click
    // on "B_Altera". The list is freed only after the run ends.
    driver->Run([&] { ui::test::TUser(*lista).Click("B_Altera"); });
    lista->Free();
    RemoveErro();
}

}  // namespace
