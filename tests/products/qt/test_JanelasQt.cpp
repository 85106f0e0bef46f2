// Every window of the library on the Qt renderer, on a screen of 1366x768:
// on each of its tabs no two visible controls are drawn over each other and
// every control is on the window or in an area that scrolls to it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <functional>
#include <set>

#include "framework/C_Consult_Form5.h"
#include "framework/C_DetailGrid2.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid2.h"
#include "framework/C_EntryGrid5.h"
#include "framework/C_Filter.h"
#include "framework/C_Filter5.h"
#include "framework/C_FiltroGlobal.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/C_Form5.h"
#include "framework/C_Global_Form5.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/C_Print_Form5.h"
#include "framework/U_Erro.h"
#include "framework/U_Preview.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/ui/comctrls.h"
#include "platform/ui_qt/renderer.h"
#include "platform/ui_qt/window.h"
#include "platform/ui_qt/windows.h"
#include "products/families/U_Familia.h"
#include "products/families/U_Familia_Detalhe.h"
#include "products/sheets/U_FichaTecnica.h"
#include "products/sheets/U_FichaTecnicaCopia.h"
#include "products/sheets/U_FichaTecnicaDetalhe.h"
#include "products/sheets/U_FichaTecnicaDetalheItem.h"
#include "products/sheets/U_FichaTecnicaDetalheProcesso.h"
#include "products/sheets/U_FichaTecnicaManutencao.h"
#include "products/list/U_Motivo_Bloqueio.h"
#include "products/list/U_Produtos.h"
#include "products/list/U_ProdutosCopiar.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/detail/rows/U_ProdutosDetalheComposicaoCertificado.h"
#include "products/detail/rows/U_ProdutosDetalheComposicaoProduto.h"
#include "products/detail/rows/U_ProdutosDetalheConversaoUnidade.h"
#include "products/detail/rows/U_ProdutosDetalheDescricao.h"
#include "products/detail/rows/U_ProdutosDetalheEnderecamento.h"
#include "products/detail/rows/U_ProdutosDetalheFornecimento.h"
#include "products/detail/rows/U_ProdutosDetalheGuiaEan13.h"
#include "products/detail/rows/U_ProdutosDetalheTabelaNutricional.h"
#include "products/detail/rows/U_ProdutosDetalhe_Rotulo.h"
#include "products/sheets/U_RFichaTecnica.h"
#include "tests/platform/ui_qt/qtdriver.h"
#include "tests/products/products_fixture.h"
#include "tests/support/testdb.h"

using namespace ui;
using namespace products;
using namespace productstest;
using namespace windowtest;

namespace {

// Each tab sheet of the form made the shown one, with the sheets holding it.
void ShowsEachSheet(TForm& form, const std::function<void(const String&)>& check) {
    // The empty name checks the window as it first opens, before any tab is changed.
    check("");
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* sheet = dynamic_cast<TTabSheet*>(form.Components(i));
        if (!sheet || !sheet->PageControl()) continue;
        // Every tab sheet that encloses this one, up through its parents, is made active, so a
        // sheet on a page control inside another tab becomes visible.
        for (TControl* c = sheet; c; c = c->Parent())
            if (auto* s = dynamic_cast<TTabSheet*>(c); s && s->PageControl()) s->PageControl()->SetActivePage(s);
        check(sheet->Name());
    }
}

void ExpectFits(ui::qt::TWindow& window, const String& where) {
    // Each fault is a separate non-fatal failure, so one run reports every fault of every window
    // and tab.
    for (const std::string& fault : windowtest::qt::LayoutFaults(window)) ADD_FAILURE() << where << ": " << fault;
}

// A window's expected class name paired with a maker that builds it under a given owner or hands
// back a window that already exists.
struct TJanela {
    const char* nome;
    std::function<TForm*(rtl::TComponent*)> cria;
};

template <class T>
TJanela Janela(const char* nome) {
    return {nome, [](rtl::TComponent* owner) -> TForm* { return CreateForm<T>(owner); }};
}

// Same as Janela, but passes the data source to the form's constructor as a second argument; every
// use here passes nullptr.
template <class T>
TJanela ComDados(const char* nome, db::TDataSource* dados) {
    return {nome, [dados](rtl::TComponent* owner) -> TForm* { return CreateForm<T>(owner, dados); }};
}

}  // namespace

TEST(JanelasNoQt, EveryWindowOnEachTabHasNoControlOverAnotherAndEachInView) {
    Sql(kRegistro);
    InstalaErro();
    testsupport::TestConnection conn;
    TJanelasPesquisa pesquisas;
    ui::qt::TQtRenderer renderer;
    rtl::TComponent owner;
    // The product windows as the registry makes them: the list, its detail
    // window and the child-row windows that one makes.
    TF_Produtos* lista = AbreProduto(owner, 5);
    // One sheet editor is shared: its entry hands it back as it is, and the item window is built
    // with it as its second argument.
    auto* editor = CreateForm<TF_FichaTecnicaDetalhe>(&owner);
    // Entries that ignore their owner return windows made earlier (the list, the editor, and the
    // detail and child-row windows AbreProduto left), so the loop's owner does not own them.
    const TJanela janelas[] = {
        Janela<framework::TF_Consult_Form5>("TF_Consult_Form5"),
        Janela<framework::TF_DetailGrid2>("TF_DetailGrid2"),
        Janela<framework::TF_DetailGrid5>("TF_DetailGrid5"),
        Janela<framework::TF_EntryGrid2>("TF_EntryGrid2"),
        Janela<framework::TF_EntryGrid5>("TF_EntryGrid5"),
        Janela<framework::TFilter>("TFilter"),
        Janela<framework::TFilter5>("TFilter5"),
        Janela<framework::TF_FiltroGlobal>("TF_FiltroGlobal"),
        Janela<framework::TF_FiltroGlobal2>("TF_FiltroGlobal2"),
        Janela<framework::TF_Global_Form5>("TF_Global_Form5"),
        Janela<framework::TF_Single_Form5>("TF_Single_Form5"),
        Janela<framework::TF_PesquisaGlobal>("TF_PesquisaGlobal"),
        Janela<framework::TF_PesquisaGlobal2>("TF_PesquisaGlobal2"),
        Janela<framework::TF_PesquisaGlobal5>("TF_PesquisaGlobal5"),
        Janela<framework::TF_PesquisaGlobal5Report>("TF_PesquisaGlobal5Report"),
        Janela<framework::TF_Print_Form5>("TF_Print_Form5"),
        Janela<framework::TF_Erro>("TF_Erro"),
        Janela<framework::TF_Preview>("TF_Preview"),
        Janela<framework::TF_ProcessarContabilizacaoInconsistencia>("TF_ProcessarContabilizacaoInconsistencia"),
        Janela<framework::TF_RelatorioExportar>("TF_RelatorioExportar"),
        Janela<TF_Familia>("TF_Familia"),
        ComDados<TF_Familia_Detalhe>("TF_Familia_Detalhe", nullptr),
        Janela<TF_FichaTecnica>("TF_FichaTecnica"),
        Janela<TF_FichaTecnicaCopiar>("TF_FichaTecnicaCopiar"),
        {"TF_FichaTecnicaDetalhe", [editor](rtl::TComponent*) -> TForm* { return editor; }},
        {"TF_FichaTecnicaDetalheItem",
         [editor](rtl::TComponent* owner) -> TForm* { return CreateForm<TF_FichaTecnicaDetalheItem>(owner, editor); }},
        ComDados<TF_FichaTecnicaDetalheProcesso>("TF_FichaTecnicaDetalheProcesso", nullptr),
        Janela<TF_FichaTecnicaManutencao>("TF_FichaTecnicaManutencao"),
        Janela<TF_Motivo_Bloqueio>("TF_Motivo_Bloqueio"),
        {"TF_ProdutosCopiar",
         [](rtl::TComponent* owner) -> TForm* { return CreateForm<TF_ProdutosCopiar>(owner, String("F_Produtos")); }},
        {"TF_Produtos", [lista](rtl::TComponent*) -> TForm* { return lista; }},
        {"TF_ProdutosDetalhe", [](rtl::TComponent*) -> TForm* { return F_ProdutosDetalhe; }},
        {"TF_ProdutosDetalheComposicaoProduto", [](rtl::TComponent*) -> TForm* { return F_ProdutosDetalheComposicaoProduto; }},
        {"TF_ProdutosDetalheDescricao", [](rtl::TComponent*) -> TForm* { return F_ProdutosDetalheDescricao; }},
        {"TF_ProdutosDetalheComposicaoCertificado",
         [](rtl::TComponent*) -> TForm* { return F_ProdutosDetalheComposicaoCertificado; }},
        {"TF_ProdutosDetalheTabelaNutricional", [](rtl::TComponent*) -> TForm* { return F_ProdutosDetalheTabelaNutricional; }},
        {"TF_ProdutosDetalheGuiaEan13", [](rtl::TComponent*) -> TForm* { return F_ProdutosDetalheGuiaEan13; }},
        {"TF_ProdutosDetalheEnderecamento", [](rtl::TComponent*) -> TForm* { return F_ProdutosDetalheEnderecamento; }},
        {"TF_ProdutosDetalheConversaoUnidade", [](rtl::TComponent*) -> TForm* { return F_ProdutosDetalheConversaoUnidade; }},
        {"TF_ProdutosDetalheFornecimento", [](rtl::TComponent*) -> TForm* { return F_ProdutosDetalheFornecimento; }},
        ComDados<TF_ProdutosDetalhe_Rotulo>("TF_ProdutosDetalhe_Rotulo", nullptr),
        Janela<TF_RFichaTecnica>("TF_RFichaTecnica"),
    };
    // The windows looked at as they show.
    const std::set<std::string> fotografadas = {"TF_ProdutosDetalhe", "TF_RFichaTecnica", "TF_PesquisaGlobal",
                                                "TF_PesquisaGlobal5Report", "TF_ProdutosDetalheEnderecamento",
                                                "TF_ProdutosDetalheComposicaoProduto"};
    for (const TJanela& j : janelas) {
        SCOPED_TRACE(j.nome);
        // Windows the maker builds belong to this owner and go when it is destroyed at the end of
        // each pass.
        rtl::TComponent dono;  // each window made its own, gone after it
        TForm* form = j.cria(&dono);
        ASSERT_NE(form, nullptr);
        // Catches an entry whose maker builds a class other than the one it is named for.
        EXPECT_STREQ(form->ClassName(), j.nome);
        ui::qt::TWindow window(*form);
        ShowsEachSheet(*form, [&](const String& sheet) {
            // Synced before each check, because showing a tab changes which controls are visible.
            window.Sync();
            ExpectFits(window, String(j.nome) + (sheet.empty() ? "" : " on " + sheet));
            // Only the windows in the set are saved as pictures, named after the window and, past
            // the first look, after the tab.
            if (fotografadas.count(j.nome)) windowtest::qt::Screenshot(&window, String(j.nome) + (sheet.empty() ? "" : "_" + sheet));
        });
    }
    editor->Free();
    RemoveErro();
}

namespace {

// The user's clicks on the tabs that lead to the sheet, the outermost first.
void MostraAba(TTabSheet* sheet) {
    // The tabs are gathered by walking up the parents and inserting each at the front, so the
    // outermost page control is clicked first and the inner tab is visible when it is clicked.
    std::vector<TTabSheet*> caminho;
    for (TControl* c = sheet; c; c = c->Parent())
        if (auto* s = dynamic_cast<TTabSheet*>(c); s && s->PageControl()) caminho.insert(caminho.begin(), s);
    for (TTabSheet* s : caminho) {
        auto* tabs = static_cast<QTabWidget*>(windowtest::qt::WidgetOf(*s->PageControl()));
        ASSERT_NE(tabs, nullptr);
        // A real click at the centre of the tab's rectangle; the check after it proves the click
        // reached the page control and changed its active page.
        windowtest::qt::ClickAt(tabs->tabBar(), tabs->tabBar()->tabRect(s->PageIndex()).center());
        // A fatal assertion here ends only MostraAba, not the test that called it.
        ASSERT_EQ(s->PageControl()->ActivePage(), s) << s->Name();
    }
}

// The window as it shows now, fitting the screen, and its picture.
void Fotografa(TForm& form, const String& nome) {
    // Pending Qt events are processed so the clicks and typing are laid out before the window is
    // checked and photographed.
    QApplication::processEvents();
    for (const std::string& fault : windowtest::qt::LayoutFaults(form)) ADD_FAILURE() << nome << ": " << fault;
    windowtest::qt::Screenshot(windowtest::qt::WindowOf(form), nome);
}

}  // namespace

// A new product filled in through the detail window's fields on their tabs
// (the family, group, warehouse and piece type among them), given its
// language and GTIN rows through their windows, and saved.
TEST(ProdutoNoQt, ANewProductIsFilledInOnItsTabsAndSaved) {
    Sql(kRegistro);
    // In place of the rows an earlier test of the program left under these codes.
    Sql("INSERT INTO torel_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) VALUES (1, 'CENTRAL', 1) "
        "ON CONFLICT (codigo_almoxarifado) DO UPDATE SET nome = excluded.nome, codigo_empresa = excluded.codigo_empresa;"
        "INSERT INTO torel_mat.unidade_medida VALUES ('KG', 'QUILO') "
        "ON CONFLICT (codigo_unidade_medida) DO UPDATE SET descricao = excluded.descricao;"
        "INSERT INTO torel_ven.tipo_conservacao VALUES (1, 'RESFRIADO') ON CONFLICT DO NOTHING;"
        "SELECT setval('torel_ven.sq_produto_pcp', 100); SELECT setval('torel_ven.sq_produto_ean', 100)");
    InstalaErro();
    testsupport::TestConnection conn;
    TJanelasPesquisa pesquisas;
    ui::qt::TQtRenderer renderer;
    rtl::TComponent owner;
    // The list is shown and synced before the driver starts; nothing else runs until Run clicks
    // its B_Novo, and the handlers set up in between answer the windows and messages that click
    // brings.
    auto* lista = CreateForm<TF_Produtos>(&owner);
    lista->Show();
    ui::qt::TWindows::Current()->SyncAll();
    auto driver = QtDriver();
    driver->Window("TF_ProdutosDetalhe", [&](TDriver& d) {
        TF_ProdutosDetalhe& f = *F_ProdutosDetalhe;
        // Every tab shown in turn, the window fitting the screen on each.
        for (int i = 0; i < f.ComponentCount(); ++i)
            if (auto* sheet = dynamic_cast<TTabSheet*>(f.Components(i)); sheet && sheet->PageControl() && sheet->TabVisible) {
                MostraAba(sheet);
                Fotografa(f, "produto_novo_" + sheet->Name());
            }
        MostraAba(f.TabInformacoesBasica);
        d.Type("DBEdit_Descricao", "Paleta bovina");
        // A carcass product (Tendal), whose piece type can be chosen.
        auto radios = windowtest::qt::WidgetOf(*f.DBRGTipoClassificacao)->findChildren<QRadioButton*>();
        ASSERT_FALSE(radios.empty());
        // The first radio button is clicked 8 pixels from its left edge at half its height, on its
        // indicator, and must select the classification CCO.
        windowtest::qt::ClickAt(radios[0], QPoint(8, radios[0]->height() / 2));
        ASSERT_EQ(f.DBRGTipoClassificacao->Value(), "CCO");
        for (const auto& [campo, valor] : {std::pair{"edtFamilia", "1"}, {"edtGrupoProduto", "1"}, {"edtAlmoxarifado", "1"},
                                           {"edtUnidadeVenda", "KG"}, {"edtIdentificacao", "1"}, {"edtMarca", "1"},
                                           {"edtLinha", "10"}})
            d.Type(campo, valor);
        // The piece-type field is found by name at run time and its Qt widget is used as a combo
        // box.
        auto* tipoPeca = static_cast<QComboBox*>(windowtest::qt::WidgetOf(*dynamic_cast<TControl*>(f.FindComponent("cmbTipoPeca"))));
        ASSERT_NE(tipoPeca, nullptr);
        // The activation is emitted as the user's choice would be; index 3 is what the stored
        // tipo_peca is later expected to equal.
        emit tipoPeca->activated(3);  // the user's choice in the open list: Dianteiro
        Fotografa(f, "produto_novo_preenchido");
        MostraAba(static_cast<TTabSheet*>(f.FindComponent("tabExpedicao")));
        d.Type("dbEspecie", "CAIXA");
        MostraAba(static_cast<TTabSheet*>(f.FindComponent("tabEstocagem")));
        d.Type("cxDBSpinEdit1", "20");
        auto* conservacao = static_cast<QComboBox*>(windowtest::qt::WidgetOf(*f.DBLookupComboBox1));
        ASSERT_GT(conservacao->count(), 0);
        // The first preservation kind is chosen; the row inserted with key 1 above means the list
        // is not empty.
        emit conservacao->activated(0);
        MostraAba(f.TabGeral);
        d.Type("DBEdit2", "7891234000097");
        Fotografa(f, "produto_novo_geral");
        // First save of the product; the language and GTIN rows are added after it, and a second
        // save at the end stores them.
        d.Click("B_Grava");
        // The language first: its window saves the product before its row.
        MostraAba(f.TabIdiomas);
        d.Click("B_AdicionaDescricao");
        MostraAba(f.tabGtin);
        d.Click("btnAddGtin");
        Fotografa(f, "produto_novo_com_linhas");
        // This button opens the technical sheet's print window, which its own handler below
        // answers.
        d.Click("B_ImprimirFichaTecnica");
        d.Click("B_Grava");
    });
    // The family lacks its defaults: leaving its field opens it for completion.
    driver->Window("TF_Familia_Detalhe", [&](TDriver& d) {
        Fotografa(d.Form(), "produto_novo_familia");
        d.Click("B_Sair");
    });
    // Each message is answered with OK, by its exact text, when it appears.
    driver->Message("Igualar \"Unidade Venda\" e \"Unidade Impressão Nota\" ?", mrOk);
    driver->Message("É obrigatório informar ao menos um Idioma para o Produto!", mrOk);
    driver->Window("TF_ProdutosDetalheDescricao", [&](TDriver& d) {
        d.Type("DBEdit2", "1");
        d.Type("edtDescricao", "Paleta bovina");
        d.Type("edtDescricaoMinisterio", "Paleta bovina resfriada");
        Fotografa(d.Form(), "produto_novo_idioma");
        d.Click("B_Grava");
    });
    driver->Window("TF_ProdutosDetalheGuiaEan13", [&](TDriver& d) {
        d.Type("DBEdit1", "1");
        d.Type("DBEdit3", "7891234000097");
        Fotografa(d.Form(), "produto_novo_gtin");
        d.Click("B_Grava");
    });
    // The technical sheet's print window: its layout boxes beside each other
    // under the bar, a click on a button reaching the button.
    driver->Window("TF_RFichaTecnica", [&](TDriver& d) {
        auto& ficha = static_cast<TF_RFichaTecnica&>(d.Form());
        Fotografa(ficha, "produto_novo_ficha_tecnica");
        d.Click("ckbLayoutComercial");
        d.Click("B_Visualiza");
        // After the preview, every one of the five layout boxes is expected to be unchecked.
        for (TCheckBox* c : {ficha.ckbLayoutComercial, ficha.ckbLayoutExportacao, ficha.ckbLayoutFabrica,
                             ficha.ckbLayoutPD, ficha.ckbLayoutFiscal})
            EXPECT_FALSE(c->Checked()) << c->Name();
        d.Click("B_Sair");
    });
    driver->Message("Atenção! É necessário selecionar ao menos uma opção de Relatório. Por favor verifique!", mrOk);
    // This click opens the detail window, where the first handler starts the whole sequence.
    driver->Run([&] { windowtest::qt::Click(windowtest::qt::WidgetOf(*lista->B_Novo)); });
    // The stored product 101's fields are joined with "|" to be checked in one comparison, in the
    // order the statement lists them.
    EXPECT_EQ(Valor("SELECT concat_ws('|', descricao, codigo_familia, codigo_grupo, codigo_almoxarifado, tipo_peca, "
                    "tipo_classificacao, codigo_unidade_medida, codigo_identificacao, codigo_marca, sequencial_linha) "
                    "FROM torel_ven.produto WHERE sequencial_produto = 101"),
              "PALETA BOVINA|1|1|1|3|CCO|KG|1|1|1");  // line 10 is the sequence 1
    // The save also stored exactly one production row for the product and one GTIN, the code typed
    // in the GTIN window.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_ven.produto_pcp WHERE sequencial_produto = 101"), "1");
    EXPECT_EQ(Valor("SELECT string_agg(codigo_ean, ',') FROM torel_ven.produto_ean WHERE sequencial_produto = 101"),
              "7891234000097");
    RemoveErro();
}

// A caption the list changes as the rows scroll ("Desbloquear" for a blocked
// product) shows whole: its button grows to hold it.
TEST(JanelasNoQt, TheBlockButtonShowsEachCaptionTheListGivesItWhole) {
    Sql(kRegistro);
    InstalaErro();
    testsupport::TestConnection conn;
    ui::qt::TQtRenderer renderer;
    rtl::TComponent owner;
    auto* lista = CreateForm<TF_Produtos>(&owner);
    // The list is wrapped before it is shown, so each Sync below draws its current captions.
    ui::qt::TWindow window(*lista);
    lista->Show();
    int vistos = 0;
    // Product 5 passes every check and so is not blocked; the count below needs exactly one of
    // these two rows to give the button the caption "&Desbloquear", so product 1 must be the
    // blocked one.
    for (int sequencial : {5, 1}) {
        ASSERT_TRUE(lista->Q_Produto->Locate("SEQUENCIAL_PRODUTO", rtl::Variant(sequencial)));
        // Synced after each move, so the caption the list just set is laid out before the faults
        // are looked for.
        window.Sync();
        // The comparison includes the accelerator mark "&", just as the list sets it.
        vistos += lista->b_bloquear->Caption == "&Desbloquear";
        for (const std::string& fault : windowtest::qt::LayoutFaults(window)) ADD_FAILURE() << fault;
    }
    EXPECT_EQ(vistos, 1) << "no blocked product among them";
    lista->Free();
    RemoveErro();
}
