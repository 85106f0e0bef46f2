// The technical-sheet editor on the Qt renderer: the item tree draws the
// picture of each item's kind before its description.

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "platform/ui_qt/renderer.h"
#include "platform/ui_qt/windows.h"
#include "products/sheets/U_FichaTecnicaArvore.h"
#include "products/sheets/U_FichaTecnicaDetalhe.h"
#include "tests/platform/ui_qt/qtdriver.h"
#include "tests/products/products_fixture.h"
#include "tests/support/testdb.h"

using namespace ui;
using namespace products;
using namespace productstest;
using namespace windowtest;

namespace {

// Sheet 10: the component 20 (holding salt), the group EMBALAGEM with film,
// and pork.
const char* const kFicha = R"(
INSERT INTO torel_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao, codigo_unidade_medida, fator)
VALUES (10, 10, 'P', 'LINGUIÇA', 'KG', 100), (20, 20, 'C', 'TEMPERO', 'KG', 1);
INSERT INTO torel_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, id_ficha_tecnica_item_pai, tipo,
       id_ficha_tecnica_componente, codigo_material, codigo_unidade_medida, descricao, quantidade, consumo_real,
       tipo_consumo_previsto, tipo_consumo_real, sequencia) VALUES
  (101, 10, NULL, 'M', NULL, 2001, 'KG', NULL, 92, 93.5, 'F', 'F', 1),
  (102, 10, NULL, 'C', 20, NULL, 'KG', NULL, 3, 3, 'F', 'U', 2),
  (103, 10, NULL, 'G', NULL, NULL, NULL, 'EMBALAGEM', 0, 0, 'F', 'F', 3),
  (104, 10, 103, 'M', NULL, 2003, 'MT', NULL, 120, 0, 'U', 'P', 4),
  (201, 20, NULL, 'M', NULL, 2002, 'KG', NULL, 0.8, 0.75, 'F', 'F', 1);
)";

// The three scripts run in this order because kSemFichas clears every sheet and stores the units
// and materials 2001 to 2004 that kFicha's sheets and items point at.
TEST(FichaTecnicaNoQt, TheTreeDrawsThePictureOfEachItemsKindBeforeItsDescription) {
    Sql(kRegistro);
    Sql(kSemFichas);
    Sql(kFicha);
    InstalaErro();
    testsupport::TestConnection conn;
    rtl::TComponent owner;
    ui::qt::TQtRenderer renderer;
    TPesquisa5 pesquisa;
    // The header query is opened and placed on sheet 10 before the editor takes it as its
    // MainTable, so the editor opens on that sheet.
    db::TQuery* cabecalho = CriaCabecalhoFichaTecnica(&owner);
    cabecalho->Open();
    ASSERT_TRUE(cabecalho->Locate("ID_FICHA_TECNICA", rtl::Variant(10)));
    auto* editor = CreateForm<TF_FichaTecnicaDetalhe>(&owner);
    editor->MainTable = cabecalho;

    auto driver = QtDriver();
    // The handler runs once the editor is up inside ShowModal, which Run starts below; the tree is
    // expanded and synced first so that children and pictures exist as Qt widgets.
    driver->Window("F_FichaTecnicaDetalhe", [&](TDriver& d) {
        editor->TreeList1->FullExpand();
        ui::qt::TWindows::Current()->SyncAll();
        auto* tree = static_cast<QTreeWidget*>(windowtest::qt::WidgetOf(*editor->TreeList1));
        // Sheet 10 has three items without a parent (101, 102, 103); item 104 has parent 103, so
        // it sits under the group and not at the top.
        ASSERT_EQ(tree->topLevelItemCount(), 3);
        // Components, then groups, then materials; each picture its kind's.
        const QTreeWidgetItem* componente = tree->topLevelItem(0);
        const QTreeWidgetItem* grupo = tree->topLevelItem(1);
        const QTreeWidgetItem* material = tree->topLevelItem(2);
        EXPECT_EQ(componente->text(0), "TEMPERO");
        EXPECT_EQ(grupo->text(0), "EMBALAGEM");
        EXPECT_EQ(material->text(0), "CARNE SUÍNA");
        // Component 20's own sheet holds one item, 201 (material 2002, SAL), shown as that
        // component's child.
        ASSERT_EQ(componente->childCount(), 1);
        EXPECT_EQ(componente->child(0)->text(0), "SAL");
        const QImage iconeComponente = componente->icon(0).pixmap(16, 16).toImage();
        const QImage iconeGrupo = grupo->icon(0).pixmap(16, 16).toImage();
        const QImage iconeMaterial = material->icon(0).pixmap(16, 16).toImage();
        ASSERT_FALSE(iconeComponente.isNull());
        ASSERT_FALSE(iconeGrupo.isNull());
        ASSERT_FALSE(iconeMaterial.isNull());
        EXPECT_NE(iconeComponente, iconeGrupo);
        EXPECT_NE(iconeGrupo, iconeMaterial);
        // The child SAL is a material, so it must carry the same picture as the material CARNE
        // SUÍNA.
        EXPECT_EQ(componente->child(0)->icon(0).pixmap(16, 16).toImage(), iconeMaterial);
        // The tree's pictures are the image list's: the print uses the same.
        QImage daLista;
        // The group's picture is read from the image list as encoded bytes and decoded; it is
        // converted to the tree icon's format before comparing, because the two images can differ
        // in format alone.
        const String& bytes = editor->ImageList1->Picture(ImagemTipo("G"));
        daLista.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()));
        EXPECT_EQ(daLista.convertToFormat(iconeGrupo.format()), iconeGrupo);

        // Drawn at the left of the first column, before the text.
        const QImage shot = windowtest::qt::Screenshot(windowtest::qt::WindowOf(*editor), "ficha_tecnica_arvore");
        // The group row's rectangle is mapped from the viewport to window coordinates, and a strip
        // 22 pixels wide at its left is measured in the screenshot.
        const QRect linha = tree->visualItemRect(grupo);
        const QPoint origem = tree->viewport()->mapTo(windowtest::qt::WindowOf(*editor), linha.topLeft());
        EXPECT_GT(windowtest::qt::Ink(shot, QRect(origem, QSize(22, linha.height()))), 40) << "no picture drawn";
        // Closing the window ends ShowModal, so Run returns and the editor can be freed.
        d.CloseBox();
    });
    driver->Run([&] { editor->ShowModal(); });
    editor->Free();
    RemoveErro();
}

}  // namespace
