// The technical-sheet editor on the real server: the item tree with its
// components expanded, the item rules, moves and deletes, the header, its
// unit conversions, processes and document. The editor and its item window
// are driven directly, as the registry uses them, without being shown.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Erro.h"
#include "platform/export/opener.h"
#include "platform/ui/application.h"
#include "platform/ui/testing.h"
#include "platform/ui/useractions.h"
#include "products/U_FichaTecnicaDetalhe.h"
#include "products/U_FichaTecnicaDetalheItem.h"
#include "products/U_FichaTecnicaDetalheProcesso.h"
#include "tests/products/products_fixture.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace ui;
using namespace products;
using namespace productstest;
using rtl::String;
using rtl::Variant;
using testsupport::TestConnection;
using ui::test::TScript;
using ui::test::TUser;

namespace {

// Sheet 10 (finished product, factor 100 KG): material 2001, component 20,
// group EMBALAGEM with film 2003, the empty component 40. Component 20 (1 KG,
// converts to CX): group MISTURA with salt 2002, and component 30 (salt
// 2002 alone). Components 50 and 60 hold each other, as older data may.
const char* const kFichas = R"(
DELETE FROM torel_pcp.ficha_tecnica_item_sub; DELETE FROM torel_pcp.ficha_tecnica_item_cor;
UPDATE torel_pcp.ficha_tecnica_item SET id_ficha_tecnica_item_pai = NULL;
DELETE FROM torel_pcp.ficha_tecnica_item; DELETE FROM torel_pcp.ficha_tecnica_unidade;
DELETE FROM torel_pcp.ficha_tecnica_processo; DELETE FROM torel_pcp.ficha_tecnica_cor;
DELETE FROM torel_pcp.ficha_tecnica; DELETE FROM torel_pcp.cor; DELETE FROM torel_pcp.processo;
INSERT INTO torel_mat.unidade_medida VALUES ('KG', 'QUILO'), ('CX', 'CAIXA'), ('MT', 'METRO'), ('UN', 'UNIDADE')
  ON CONFLICT DO NOTHING;
INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida) VALUES
  (2001, 'CARNE SUÍNA', 'KG'), (2002, 'SAL', 'KG'), (2003, 'FILME', 'MT'), (2004, 'PIMENTA', 'KG');
INSERT INTO torel_pcp.cor VALUES (1, 'VERMELHO'), (2, 'AZUL');
INSERT INTO torel_pcp.processo VALUES (1, 'MISTURA'), (2, 'EMBALAGEM');
INSERT INTO torel_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao, codigo_unidade_medida, fator)
VALUES (10, 10, 'P', 'LINGUIÇA', 'KG', 100), (20, 20, 'C', 'TEMPERO', 'KG', 1), (30, 30, 'C', 'SAL TEMPERADO', 'KG', 1),
       (40, 40, 'C', 'VAZIO', 'KG', 1), (50, 50, 'C', 'CICLO A', 'KG', 1), (60, 60, 'C', 'CICLO B', 'KG', 1);
INSERT INTO torel_pcp.ficha_tecnica_cor VALUES (1, 10, 1);
INSERT INTO torel_pcp.ficha_tecnica_unidade VALUES (1, 20, 'CX', 5);
INSERT INTO torel_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, id_ficha_tecnica_item_pai, tipo,
       id_ficha_tecnica_componente, codigo_material, codigo_unidade_medida, descricao, quantidade, consumo_real,
       tipo_consumo_previsto, tipo_consumo_real, especie, forma_consumo, alteracao_producao, sequencia,
       gera_item_sub_op, tipo_embalagem) VALUES
  (101, 10, NULL, 'M', NULL, 2001, 'KG', NULL, 92, 93.5, 'F', 'F', 'M', 'R', 0, 1, 0, 'P'),
  (102, 10, NULL, 'C', 20, NULL, 'KG', NULL, 3, 3, 'F', 'U', 'I', 'R', 0, 2, 0, 'P'),
  (103, 10, NULL, 'G', NULL, NULL, NULL, 'EMBALAGEM', 0, 0, 'F', 'F', 'E', 'R', 0, 3, 0, 'P'),
  (104, 10, 103, 'M', NULL, 2003, 'MT', NULL, 120, 122, 'U', 'P', 'E', 'R', 1, 4, 0, 'P'),
  (105, 10, NULL, 'C', 40, NULL, 'KG', NULL, 1, 1, 'F', 'F', 'I', 'R', 0, 5, 0, 'P'),
  (201, 20, NULL, 'G', NULL, NULL, NULL, 'MISTURA', 0, 0, 'F', 'F', 'I', 'R', 0, 1, 0, 'P'),
  (202, 20, 201, 'M', NULL, 2002, 'KG', NULL, 0.8, 0.8, 'F', 'F', 'I', 'R', 0, 2, 0, 'P'),
  (203, 20, NULL, 'C', 30, NULL, 'KG', NULL, 0.2, 0.2, 'F', 'F', 'I', 'R', 0, 3, 0, 'P'),
  (301, 30, NULL, 'M', NULL, 2002, 'KG', NULL, 1, 1, 'F', 'F', 'I', 'R', 0, 1, 0, 'P'),
  (501, 50, NULL, 'C', 60, NULL, 'KG', NULL, 1, 1, 'F', 'F', 'I', 'R', 0, 1, 0, 'P'),
  (601, 60, NULL, 'C', 50, NULL, 'KG', NULL, 1, 1, 'F', 'F', 'I', 'R', 0, 1, 0, 'P');
INSERT INTO torel_pcp.ficha_tecnica_item_sub VALUES (1, 104, 2004);
SELECT setval('torel_pcp.sq_ficha_tecnica', 100); SELECT setval('torel_pcp.sq_ficha_tecnica_item', 1000);
SELECT setval('torel_pcp.sq_ficha_tecnica_unidade', 100); SELECT setval('torel_pcp.sq_ficha_tecnica_processo', 100);
SELECT setval('torel_pcp.sq_ficha_tecnica_item_sub', 100);
)";

class FichaTecnicaDetalhe : public ::testing::Test {
protected:
    void SetUp() override {
        Sql(kRegistro);
        Sql(kFichas);
        InstalaErro();
        framework::F_PesquisaGlobal5 = CreateForm<framework::TF_PesquisaGlobal5>(Application);
        cabecalho = CriaCabecalhoFichaTecnica(&owner);
        cabecalho->Open();
        editor = CreateForm<TF_FichaTecnicaDetalhe>(&owner);
        item = editor->F_FichaTecnicaDetalheItem;
    }
    void TearDown() override {
        editor->Free();
        framework::F_PesquisaGlobal5->Free();
        framework::F_PesquisaGlobal5 = nullptr;
        RemoveErro();
    }
    // The editor as the list opens it on a sheet, without showing it.
    void Abre(double ficha, bool editando = true) {
        ASSERT_TRUE(cabecalho->Locate("ID_FICHA_TECNICA", Variant(ficha)));
        editor->MainTable = cabecalho;
        if (editando) cabecalho->Edit();
        editor->FormShow(editor);
    }
    TTreeNode* No(double chave) {
        for (TTreeNode* n : editor->TreeList1->Items.All())
            if (OpcaoDo(n)->IdFichaTecnicaItem == chave) return n;
        ADD_FAILURE() << "no node of item " << chave;
        return nullptr;
    }
    // Each node as key:level, in index order, with "(" and ")" around the
    // children.
    String Forma() {
        std::function<String(TTreeNode*)> forma = [&](TTreeNode* n) {
            const TOption* o = OpcaoDo(n);
            String s = rtl::FloatToStr(o->IdFichaTecnicaItem) + ":" + rtl::FloatToStr(o->level);
            if (n->HasChildren()) {
                s += "(";
                for (int i = 0; i < n->Count(); ++i) s += (i ? " " : "") + forma(n->Item(i));
                s += ")";
            }
            return s;
        };
        String s;
        for (TTreeNode* n : editor->TreeList1->Items.All())
            if (!n->Parent()) s += (s.empty() ? "" : " ") + forma(n);
        return s;
    }

    TestConnection conn;
    rtl::TComponent owner;
    db::TQuery* cabecalho = nullptr;
    TF_FichaTecnicaDetalhe* editor = nullptr;
    TF_FichaTecnicaDetalheItem* item = nullptr;
};

// ---------------------------------------------------------------- the tree

TEST_F(FichaTecnicaDetalhe, TheTreeShowsTheItemsAndExpandsComponentsOfComponentsWithTheirLevels) {
    Abre(10);
    // Components before groups before materials on each level; the empty
    // component 40 stays childless.
    EXPECT_EQ(Forma(), "102:1(203:2(301:3) 201:2(202:3)) 105:1 103:1(104:2) 101:1");
    EXPECT_EQ(No(101)->Text, "CARNE SUÍNA;92;KG;100 KG;93,5;KG;100 KG");
    EXPECT_EQ(No(102)->Text, "TEMPERO;3;KG;100 KG;3;KG;1 PC");
    // A group's zero consumptions are blanks; its basis is its sheet's.
    EXPECT_EQ(No(103)->Text, "EMBALAGEM; ;;100 KG; ;;100 KG");
    EXPECT_EQ(No(104)->Text, "FILME;120;MT;1 KG;122;MT;1 KG");
    // The component's items read with their own sheet's factor and unit.
    EXPECT_EQ(No(202)->Text, "SAL;0,8;KG;1 KG;0,8;KG;1 KG");
    EXPECT_EQ(No(102)->ImageIndex, 0);
    EXPECT_EQ(No(103)->ImageIndex, 1);
    EXPECT_EQ(No(101)->SelectedIndex, 2);
    const TOption* sal = OpcaoDo(No(301));
    EXPECT_EQ(sal->IdFichaTecnica, 30);
    EXPECT_EQ(sal->Tipo, "M");
    EXPECT_EQ(OpcaoDo(No(102))->IdFichaTecnicaComponente, 20);
    EXPECT_EQ(OpcaoDo(No(104))->Cor, "");
    EXPECT_EQ(editor->pgFichaTecnica->ActivePage(), editor->tabItens);

    // A node of a component's sheet can be chosen, not changed nor deleted.
    editor->TreeList1->SetSelected(No(202));
    EXPECT_FALSE(editor->btnAlteraItem->Enabled());
    EXPECT_FALSE(editor->btnExcluiItem->Enabled());
    editor->TreeList1->SetSelected(No(103));
    EXPECT_TRUE(editor->btnAlteraItem->Enabled());
    EXPECT_TRUE(editor->btnExcluiItem->Enabled());
}

TEST_F(FichaTecnicaDetalhe, AStoredCycleOfComponentsOpensWithTheRepeatedSheetLeftUnexpanded) {
    Abre(50);
    EXPECT_EQ(Forma(), "501:1(601:2)");
    // The same sheet used twice expands fully under each of its uses.
    Sql("INSERT INTO torel_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, tipo,"
        " id_ficha_tecnica_componente, codigo_unidade_medida, quantidade, consumo_real, sequencia)"
        " VALUES (106, 10, 'C', 20, 'KG', 1, 1, 6)");
    Abre(10, false);
    EXPECT_EQ(Forma(), "102:1(203:2(301:3) 201:2(202:3)) 105:1 106:1(203:2(301:3) 201:2(202:3)) 103:1(104:2) 101:1");
}

}  // namespace
