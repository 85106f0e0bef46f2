// The product detail window on the Qt renderer: a description retyped as a
// user retypes it, with real key and mouse events, is stored as typed.

#include <gtest/gtest.h>

#include <QLineEdit>

#include <optional>

#include "platform/ui/testing.h"
#include "platform/ui_qt/renderer.h"
#include "platform/ui_qt/windows.h"
#include "products/list/U_Produtos.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "tests/platform/ui_qt/qtdriver.h"
#include "tests/products/products_fixture.h"
#include "tests/support/testdb.h"

using namespace ui;
using namespace productstest;
using namespace windowtest;

namespace {

// The list window of the registry on Qt, over the products of the fixture.
class ProdutosDetalheNoQt : public ::testing::Test {
protected:
    ProdutosDetalheNoQt() {
        DefinePapel("DETALHEQTROLEPASSWORD00000001");
        Sql(kRegistro);
        InstalaErro();
        conn.emplace();
        lista = CreateForm<products::TF_Produtos>(&owner);
    }
    ~ProdutosDetalheNoQt() override {
        lista->Free();
        RemoveErro();
        EsquecePapel();
    }
    std::optional<testsupport::TestConnection> conn;
    rtl::TComponent owner;
    ui::qt::TQtRenderer renderer;
    products::TF_Produtos* lista = nullptr;
    // The list shown, and "Altera" on product 5 (ACÉM BOVINO).
    void AlteraOAcem() {
        lista->Show();
        ASSERT_TRUE(lista->Q_Produto->Locate("SEQUENCIAL_PRODUTO", rtl::Variant(5)));
        ui::test::TUser(*lista).Click("B_Altera");
    }
};

}  // namespace

// Into the description, a click after its text, Ctrl+A, the new name,
// "Grava": the new name alone is stored, not after the old one.
TEST_F(ProdutosDetalheNoQt, ADescriptionRetypedAfterSelectingAllIsStoredAsTyped) {
    auto driver = QtDriver();
    driver->Window("TF_ProdutosDetalhe", [&](TDriver& d) {
        QLineEdit* line = static_cast<QLineEdit*>(windowtest::qt::WidgetOf(*products::F_ProdutosDetalhe->DBEdit_Descricao));
        ASSERT_EQ(line->text(), "ACÉM BOVINO");
        // Into the field, then once more: the caret after the text.
        for (int i = 0; i < 2; ++i) windowtest::qt::ClickAt(line, windowtest::qt::CharPoint(line, line->text().size()));
        EXPECT_FALSE(line->hasSelectedText());
        d.Press('A', {ssCtrl});
        EXPECT_EQ(line->selectedText(), "ACÉM BOVINO");
        d.Type("DBEdit_Descricao", "acém bovino peça");
        EXPECT_EQ(line->text(), "ACÉM BOVINO PEÇA");
        d.Click("B_Grava");
    });
    driver->Run([&] { AlteraOAcem(); });
    EXPECT_EQ(Valor("SELECT descricao FROM torel_ven.produto WHERE sequencial_produto = 5"), "ACÉM BOVINO PEÇA");
    EXPECT_TRUE(driver->Messages().empty());
}

// A stored product's fields that cannot change are disabled: a click on one
// does nothing (no error window), the focus stays where it was, and what was
// typed there is checked when the focus leaves it for a field that takes it.
TEST_F(ProdutosDetalheNoQt, AClickOnADisabledFieldDoesNothingAndTheTypedCodeIsCheckedOnLeaving) {
    auto driver = QtDriver();
    std::vector<std::string> clicados;
    driver->Window("TF_ProdutosDetalhe", [&](TDriver& d) {
        auto& janela = d.Form();
        auto* almoxarifado = dynamic_cast<TWinControl*>(janela.FindComponent("edtAlmoxarifado"));
        ASSERT_NE(almoxarifado, nullptr);
        d.Type("edtAlmoxarifado", "777");
        for (int i = 0; i < janela.ComponentCount(); ++i) {
            auto* campo = dynamic_cast<TWinControl*>(janela.Components(i));
            if (!campo || !campo->Showing() || campo->EnabledChain()) continue;
            QWidget* widget = windowtest::qt::WidgetOf(*campo);
            if (!widget || !widget->isVisible()) continue;
            clicados.push_back(campo->Name());
            windowtest::qt::ClickAt(widget, widget->rect().center());
            EXPECT_TRUE(almoxarifado->Focused()) << "the focus left for " << campo->Name();
        }
        EXPECT_TRUE(driver->Messages().empty());
        // Away to the description: the code is checked and refused.
        d.Click("DBEdit_Descricao");
        d.Press(VK_ESCAPE);  // and the window closes without saving
    });
    driver->Message("Almoxarifado não cadastrado ou inativo no Sistema!", mrOk);
    driver->Message("Dados alterados. Deseja gravar o registro?", mrNo);
    driver->Run([&] { AlteraOAcem(); });
    for (const char* desabilitado : {"DBEdit3", "DBRGTipoClassificacao"})
        EXPECT_NE(std::find(clicados.begin(), clicados.end(), desabilitado), clicados.end()) << desabilitado;
}

// A name looked up after the window showed, longer than any it had, shows
// whole: the window widens for it at 1366x768.
TEST_F(ProdutosDetalheNoQt, ANameLookedUpAfterTheWindowShowedShowsWhole) {
    Sql("INSERT INTO torel_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) "
        "VALUES (7, 'CÂMARA FRIA DE RESFRIADOS E CONGELADOS DA SERRA INDUSTRIAL', 1)");
    auto driver = QtDriver();
    driver->Window("TF_ProdutosDetalhe", [&](TDriver& d) {
        d.Type("edtAlmoxarifado", "7");
        d.Press(VK_TAB);
        ui::qt::TWindows::Current()->SyncAll();
        std::vector<std::string> cortes;
        for (const std::string& fault : windowtest::qt::LayoutFaults(d.Form()))
            if (fault.find("SERRA") != std::string::npos) cortes.push_back(fault);
        EXPECT_EQ(cortes, std::vector<std::string>{});
        d.Press(VK_ESCAPE);
    });
    driver->Message("Dados alterados. Deseja gravar o registro?", mrNo);
    driver->Run([&] { AlteraOAcem(); });
}

// A code typed and then saved with "Grava" at once is checked before the
// save: what was never checked is never stored.
TEST_F(ProdutosDetalheNoQt, ACodeTypedAndSavedAtOnceIsCheckedFirst) {
    auto driver = QtDriver();
    driver->Window("TF_ProdutosDetalhe", [&](TDriver& d) {
        d.Type("edtAlmoxarifado", "777");
        d.Click("B_Grava");
        d.Press(VK_ESCAPE);
    });
    driver->Message("Almoxarifado não cadastrado ou inativo no Sistema!", mrOk);
    driver->Message("Dados alterados. Deseja gravar o registro?", mrNo);
    driver->Run([&] { AlteraOAcem(); });
    EXPECT_EQ(Valor("SELECT codigo_almoxarifado FROM torel_ven.produto WHERE sequencial_produto = 5"), "1");
}
