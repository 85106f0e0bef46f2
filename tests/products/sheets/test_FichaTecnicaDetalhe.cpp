// The technical-sheet editor on the real server: the item tree with its
// components expanded, the item rules, moves and deletes, the header, its
// unit conversions, processes and document. The editor and its item window
// are driven directly, as the registry uses them, without being shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/export/opener.h"
#include "platform/ui/testing.h"
#include "platform/ui/useractions.h"
#include "products/sheets/U_FichaTecnicaCopia.h"
#include "products/sheets/U_FichaTecnicaDetalhe.h"
#include "products/sheets/U_FichaTecnicaDetalheItem.h"
#include "products/sheets/U_FichaTecnicaDetalheProcesso.h"
#include "tests/products/products_fixture.h"
#include "tests/support/testdb.h"

using namespace ui;
using namespace products;
using namespace productstest;

namespace {

// Sheet 10 (finished product, factor 100 KG): material 2001, component 20,
// group EMBALAGEM with film 2003, the empty component 40. Component 20 (1 KG,
// converts to CX): group MISTURA with salt 2002, and component 30 (salt
// 2002 alone). Components 50 and 60 hold each other, as older data may.
const std::string kFichas = std::string(R"(
DELETE FROM torel_pcp.cor; DELETE FROM torel_pcp.processo;
INSERT INTO torel_pcp.cor VALUES (1, 'VERMELHO'), (2, 'AZUL');
INSERT INTO torel_pcp.processo VALUES (1, 'MISTURA'), (2, 'EMBALAGEM');
)") + kInsereFichas + R"(
  (10, 10, 'P', 'LINGUIÇA', 'KG', 100), (20, 20, 'C', 'TEMPERO', 'KG', 1), (30, 30, 'C', 'SAL TEMPERADO', 'KG', 1),
       (40, 40, 'C', 'VAZIO', 'KG', 1), (50, 50, 'C', 'CICLO A', 'KG', 1), (60, 60, 'C', 'CICLO B', 'KG', 1);
INSERT INTO torel_pcp.ficha_tecnica_cor VALUES (1, 10, 1);
INSERT INTO torel_pcp.ficha_tecnica_unidade VALUES (1, 20, 'CX', 5);
)" + kInsereItensDeFicha + R"(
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
)";

// Every row the search window lists, by its "Descrição".
std::vector<String> Listados(TUser& u) {
    // Walks the search window's grid dataset from First to Eof and collects each row's "Descrição"
    // in grid order. An empty dataset gives an empty vector. It is called inside script steps,
    // while the search window is open.
    db::TDataSet* d = u.Find<TDBGrid>("DBGrid1").DataSet();
    std::vector<String> nomes;
    for (d->First(); !d->Eof(); d->Next()) nomes.push_back(d->FieldByName("Descrição")->AsString());
    // Rewinds after the walk, so the grid's current row is the first one again rather than past
    // the end.
    d->First();
    return nomes;
}

// Linear search for an exact match. Duplicates in the list make no difference, and an empty list
// gives false.
bool Contem(const std::vector<String>& nomes, const String& nome) {
    return std::find(nomes.begin(), nomes.end(), nome) != nomes.end();
}

// Each test starts from the same stored sheets. SetUp reloads the rows, opens the header query and
// creates the editor without showing it. Tests then open a sheet with Abre and read its tree
// through No and Forma.
class FichaTecnicaDetalhe : public ::testing::Test {
protected:
    void SetUp() override {
        // The three scripts run in this order, so kFichas writes into emptied sheet tables.
        // kFichas also empties the colour and process tables before inserting its own rows.
        Sql(kRegistro);
        Sql(kSemFichas);
        Sql(kFichas);
        // Paired with RemoveErro in TearDown, and done before the header and the editor are
        // created.
        InstalaErro();
        // The header query is opened before the editor exists. Abre locates sheets in it and hands
        // it to the editor as MainTable, so it must already be open.
        cabecalho = CriaCabecalhoFichaTecnica(&owner);
        cabecalho->Open();
        // The editor is created but never shown. Tests call its handlers and buttons directly.
        editor = CreateForm<TF_FichaTecnicaDetalhe>(&owner);
        // item is the editor's own item window, not a second form. Its controls and handlers can
        // be read and called while the editor drives it.
        item = editor->F_FichaTecnicaDetalheItem;
    }
    void TearDown() override {
        // Freed explicitly before RemoveErro, the reverse of SetUp's order.
        editor->Free();
        RemoveErro();
    }
    // The editor as the list opens it on a sheet, without showing it.
    void Abre(double ficha, bool editando = true) {
        // ASSERT_TRUE inside this void helper returns only from Abre. The failure is recorded and
        // the calling test goes on running.
        ASSERT_TRUE(cabecalho->Locate("ID_FICHA_TECNICA", Variant(ficha)));
        // MainTable is set again on every call. This lets a test call Abre a second time to reread
        // the tree after writing rows straight to the database.
        editor->MainTable = cabecalho;
        // With editando false the header stays in browse. Tests pass false when only the items'
        // own work may reach the database, or when they check how the buttons behave in browse.
        if (editando) cabecalho->Edit();
        // Calling FormShow stands for opening the window: it loads the tree from the stored rows
        // as they are at this moment.
        editor->FormShow(editor);
    }
    // Linear search over every node, in the order Items.All gives them. When one component sheet
    // is used twice, its item keys appear twice and the first match is returned.
    TTreeNode* No(double chave) {
        for (TTreeNode* n : editor->TreeList1->Items.All())
            if (OpcaoDo(n)->IdFichaTecnicaItem == chave) return n;
        // ADD_FAILURE is non-fatal: the caller receives nullptr and keeps running.
        ADD_FAILURE() << "no node of item " << chave;
        return nullptr;
    }
    // Each node as key:level, in index order, with "(" and ")" around the
    // children.
    String Forma() {
        // A std::function is needed because a lambda cannot name itself for recursion. Example:
        // node 103 at level 1 with its single child 104 at level 2 gives "103:1(104:2)".
        std::function<String(TTreeNode*)> forma = [&](TTreeNode* n) {
            const TOption* o = OpcaoDo(n);
            // Whole keys and levels are written without decimals, so key 101 at level 1 reads
            // "101:1", as the expected strings rely on.
            String s = rtl::FloatToStr(o->IdFichaTecnicaItem) + ":" + rtl::FloatToStr(o->level);
            // A childless node gets no brackets. The empty component 40 therefore reads "105:1",
            // which differs from a node whose children were loaded.
            if (n->HasChildren()) {
                s += "(";
                for (int i = 0; i < n->Count(); ++i) s += (i ? " " : "") + forma(n->Item(i));
                s += ")";
            }
            return s;
        };
        String s;
        // Only root nodes start a walk, because each walk already covers its node's descendants.
        // Roots are joined by single spaces in Items order.
        for (TTreeNode* n : editor->TreeList1->Items.All())
            if (!n->Parent()) s += (s.empty() ? "" : " ") + forma(n);
        return s;
    }

    // The item window filling a new item of component 30, both consumptions 1.
    static ui::test::TWindowScript& NovoComponente30(TScript& script) {
        // Returns the window script with no save clicked. Each caller chains its own steps (Do,
        // Click, B_Grava) after these fields are filled.
        return script.Window("F_FichaTecnicaDetalheItem")
            .Select("AdrockDBRadioGroup1", "Componente")
            .Type("edtCodigo", "30")
            .Type("edtQuantidade", "1")
            .Type("edtConsumoReal", "1");
    }

    // Members are destroyed in reverse declaration order. owner, and whatever it owns, therefore
    // go before the connection declared ahead of it.
    TestConnection conn;
    rtl::TComponent owner;
    TPesquisa5 pesquisa;
    db::TQuery* cabecalho = nullptr;
    // Created in SetUp and freed in TearDown. item points into it, so item is valid only between
    // those two calls.
    TF_FichaTecnicaDetalhe* editor = nullptr;
    TF_FichaTecnicaDetalheItem* item = nullptr;
};

// ---------------------------------------------------------------- the tree

TEST_F(FichaTecnicaDetalhe, TheTreeShowsTheItemsAndExpandsComponentsOfComponentsWithTheirLevels) {
    // Sheet 10 is opened in edit state. Its own two levels become three in the tree: component 20
    // brings sheet 20's items, and its component 30 brings item 301.
    Abre(10);
    // Components before groups before materials on each level; the empty
    // component 40 stays childless.
    EXPECT_EQ(Forma(), "102:1(203:2(301:3) 201:2(202:3)) 105:1 103:1(104:2) 101:1");
    // The text holds seven ';'-separated parts: description, planned consumption, unit, basis,
    // real consumption, unit, basis. Sheet 10's factor 100 and unit KG give "100 KG", and 93.5 is
    // written with a decimal comma.
    EXPECT_EQ(No(101)->Text, "CARNE SUÍNA;92;KG;100 KG;93,5;KG;100 KG");
    // Component 102's planned basis is the sheet's "100 KG" but its real basis reads "1 PC". Each
    // consumption takes its basis from its own type column.
    EXPECT_EQ(No(102)->Text, "TEMPERO;3;KG;100 KG;3;KG;1 PC");
    // A group's zero consumptions are blanks; its basis is its sheet's.
    EXPECT_EQ(No(103)->Text, "EMBALAGEM; ;;100 KG; ;;100 KG");
    // Item 104, inside group 103, shows "1 KG" for both bases instead of the sheet's 100 KG.
    EXPECT_EQ(No(104)->Text, "FILME;120;MT;1 KG;122;MT;1 KG");
    // The component's items read with their own sheet's factor and unit.
    EXPECT_EQ(No(202)->Text, "SAL;0,8;KG;1 KG;0,8;KG;1 KG");
    // The node images follow the item's type: a component shows 0, a group 1, and a selected
    // material 2.
    EXPECT_EQ(No(102)->ImageIndex, 0);
    EXPECT_EQ(No(103)->ImageIndex, 1);
    EXPECT_EQ(No(101)->SelectedIndex, 2);
    // Node 301 sits two levels below the root, yet it keeps sheet 30, where it is stored, as its
    // IdFichaTecnica.
    const TOption* sal = OpcaoDo(No(301));
    EXPECT_EQ(sal->IdFichaTecnica, 30);
    EXPECT_EQ(sal->Tipo, "M");
    // The component node carries the sheet it points at (20), besides its own sheet 10.
    EXPECT_EQ(OpcaoDo(No(102))->IdFichaTecnicaComponente, 20);
    // Sheet 10 has a colour row, but item 104 has no colour of its own, so its option's colour is
    // empty.
    EXPECT_EQ(OpcaoDo(No(104))->Cor, "");
    // Opening lands on the items page.
    EXPECT_EQ(editor->pgFichaTecnica->ActivePage(), editor->tabItens);

    // A node of a component's sheet can be chosen, not changed nor deleted.
    editor->TreeList1->SetSelected(No(202));
    // Item 202 is stored in sheet 20 and only shown under component 102. It can be selected, but
    // the change and delete buttons are disabled.
    EXPECT_FALSE(editor->btnAlteraItem->Enabled());
    EXPECT_FALSE(editor->btnExcluiItem->Enabled());
    editor->TreeList1->SetSelected(No(103));
    // Group 103 is sheet 10's own row, so both buttons come back on when it is chosen.
    EXPECT_TRUE(editor->btnAlteraItem->Enabled());
    EXPECT_TRUE(editor->btnExcluiItem->Enabled());
}

TEST_F(FichaTecnicaDetalhe, AStoredCycleOfComponentsOpensWithTheRepeatedSheetLeftUnexpanded) {
    // Sheet 50 holds 60, and 60's item holds 50 again. The tree stops at 601 instead of expanding
    // 50 inside itself without end.
    Abre(50);
    EXPECT_EQ(Forma(), "501:1(601:2)");
    // The same sheet used twice expands fully under each of its uses.
    Sql("INSERT INTO torel_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, tipo,"
        " id_ficha_tecnica_componente, codigo_unidade_medida, quantidade, consumo_real, sequencia)"
        " VALUES (106, 10, 'C', 20, 'KG', 1, 1, 6)");
    // Opened in browse this time, which rereads the tree so the directly inserted item 106
    // appears.
    Abre(10, false);
    // 106 sorts among the components, after 102 and 105. Both 102 and 106 carry sheet 20's full
    // expansion: a sheet met twice side by side is expanded both times, unlike the repeat inside
    // its own chain above.
    EXPECT_EQ(Forma(), "102:1(203:2(301:3) 201:2(202:3)) 105:1 106:1(203:2(301:3) 201:2(202:3)) 103:1(104:2) 101:1");
}


// ---------------------------------------------------------------- item rules

TEST_F(FichaTecnicaDetalhe, ANewItemTakesItsDefaultsAndGoesUnderTheChosenGroupOnly) {
    // Each case inserts into Q_Item and reads the defaults the insert filled before any field is
    // typed. Cancel at the end of the case leaves the stored rows as they were.
    Abre(10);
    db::TQuery* q = editor->Q_Item;
    struct Caso {
        int subgrupo;
        Variant pai;
    };
    // novo_subgrupo 1 puts the new row under the node held in item->CurrentNode, group 103. Set to
    // 0, it leaves the parent null even though the same node is chosen.
    for (const Caso& c : {Caso{1, Variant(103)}, Caso{0, rtl::Null}}) {
        SCOPED_TRACE(c.subgrupo);
        editor->novo_subgrupo = c.subgrupo;
        // The item window's CurrentNode is set before Insert because the insert reads its parent
        // from there.
        item->CurrentNode = No(103);
        q->Insert();
        // New keys lie above 1000, clear of the fixture's keys, which all stay below 1000.
        EXPECT_GT(q->FieldByName("ID_FICHA_TECNICA_ITEM")->AsFloat(), 1000);
        EXPECT_EQ(q->FieldByName("ID_FICHA_TECNICA")->AsFloat(), 10);
        // For the null case both checks pass only when the field really is null. For 103, the
        // string check compares the key itself.
        EXPECT_EQ(q->FieldByName("ID_FICHA_TECNICA_ITEM_PAI")->IsNull(), c.pai.IsNull());
        EXPECT_EQ(q->FieldByName("ID_FICHA_TECNICA_ITEM_PAI")->AsString(), rtl::VarToStr(c.pai));
        EXPECT_EQ(q->FieldByName("TIPO")->AsString(), "M");
        EXPECT_EQ(q->FieldByName("QUANTIDADE")->AsFloat(), 0);
        EXPECT_EQ(q->FieldByName("CONSUMO_REAL")->AsFloat(), 0);
        EXPECT_EQ(q->FieldByName("TIPO_CONSUMO_PREVISTO")->AsString() + q->FieldByName("TIPO_CONSUMO_REAL")->AsString(),
                  "FF");
        // The header's factor, 100 for sheet 10, is copied into the new item.
        EXPECT_EQ(q->FieldByName("FATOR")->AsFloat(), 100);
        EXPECT_EQ(q->FieldByName("DESC_UNIDADE_MEDIDA_FICHA_TEC")->AsString(), "KG");
        EXPECT_EQ(q->FieldByName("ESPECIE")->AsString() + q->FieldByName("FORMA_CONSUMO")->AsString() +
                      q->FieldByName("TIPO_EMBALAGEM")->AsString(),
                  "ERP");
        EXPECT_EQ(q->FieldByName("ALTERACAO_PRODUCAO")->AsInteger(), 0);
        EXPECT_EQ(q->FieldByName("GERA_ITEM_SUB_OP")->AsInteger(), 0);
        // The highest stored sequence of the sheet plus one.
        EXPECT_EQ(q->FieldByName("SEQUENCIA")->AsInteger(), 6);
        // The substitute dataset is already open, and empty, for a row that has not been stored.
        EXPECT_TRUE(item->Q_Item_substituto->Active());
        EXPECT_TRUE(item->Q_Item_substituto->IsEmpty());
        // Cancel drops the inserted row, so the next case again finds a highest stored sequence of
        // 5 and gets 6.
        q->Cancel();
    }
    // A change takes the header's factor and unit as they are now.
    cabecalho->FieldByName("FATOR")->SetAsFloat(50);
    // The header is still in edit from Abre, so the factor of 50 exists only in memory. Editing
    // item 101 still takes it: the copy is made at Edit time, from the header's current fields.
    ASSERT_TRUE(q->Locate("ID_FICHA_TECNICA_ITEM", Variant(101)));
    q->Edit();
    EXPECT_EQ(q->FieldByName("FATOR")->AsFloat(), 50);
    q->Cancel();
}

// Each case opens its sheet, inserts an item, sets its fields and posts. The post must show
// exactly one error dialog, raise EAbort and keep the row in insert state, so the first rule that
// fails is the one named.
TEST_F(FichaTecnicaDetalhe, TheChecksBeforeAnItemIsPostedRefuseInTheirOrder) {
    using Campos = std::vector<std::pair<const char*, Variant>>;
    // This component row passes every check for sheet 10: component 20 exists, KG is its unit and
    // both consumptions are 1. Each case breaks it in one or two fields.
    const Campos componente = {{"TIPO", "C"}, {"ID_FICHA_TECNICA_COMPONENTE", 20}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                               {"QUANTIDADE", 1},   {"CONSUMO_REAL", 1}};
    // This material row (2001 in KG, consumptions 1) also passes for sheet 10. Cases clear or zero
    // some of its fields.
    const Campos material = {{"TIPO", "M"}, {"CODIGO_MATERIAL", 2001}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
                             {"QUANTIDADE", 1}, {"CONSUMO_REAL", 1}};
    // Takes base by value and appends the overrides after it. Fields are set in vector order, so a
    // repeated name ends with the override's value. Example: componente plus {"QUANTIDADE", 0}
    // sets 1, then 0.
    auto com = [](Campos base, const Campos& mais) {
        for (const auto& m : mais) base.push_back(m);
        return base;
    };
    struct Caso {
        double ficha;
        Campos campos;
        const char* mensagem;
    };
    // Cases that set two failing fields show which check runs first. A material with neither
    // material nor unit gets the material message. One with no unit and quantity 0 gets the unit
    // message.
    const Caso casos[] = {
        {10, com(componente, {{"ID_FICHA_TECNICA_COMPONENTE", 10}}),
         "Componente inválido! O componente não poder ser igual à Ficha Técnica !"},
        // Sheet 20 holds 30: 30 may not hold 20.
        {30, componente, "Componente inválido! O componente não poder ser igual à Ficha Técnica !"},
        {10, com(componente, {{"QUANTIDADE", 0}, {"CONSUMO_REAL", 0}}), "É necessário que o consumo previsto seja maior que zero!"},
        {10, com(componente, {{"QUANTIDADE", Variant()}}), "É necessário que o consumo previsto seja maior que zero!"},
        {10, com(componente, {{"CONSUMO_REAL", -1}}), "É necessário que o consumo Real seja maior que zero!"},
        {10, com(componente, {{"ID_FICHA_TECNICA_COMPONENTE", 99}}), "Componente inválido !"},
        {10, com(componente, {{"CODIGO_UNIDADE_MEDIDA", "UN"}}), "Unidade medida inválida para este componente !"},
        // A unit text is a value, never part of the statement.
        {10, com(componente, {{"CODIGO_UNIDADE_MEDIDA", "X' OR '1'='1"}}), "Unidade medida inválida para este componente !"},
        {10, com(material, {{"CODIGO_MATERIAL", Variant()}, {"CODIGO_UNIDADE_MEDIDA", Variant()}}),
         "É necessário informar o material!"},
        {10, com(material, {{"CODIGO_UNIDADE_MEDIDA", Variant()}, {"QUANTIDADE", 0}}), "É necessário informar a unidade de medida!"},
        {10, com(material, {{"CONSUMO_REAL", 0}}), "É necessário que o consumo Real seja maior que zero!"},
        {10, com(material, {{"ID_COR", 2}}), "Cor inválida para esta ficha técnica !"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // Abre puts the header into edit, and the loop cancels it at the end of each case.
        Abre(c.ficha);
        db::TQuery* q = editor->Q_Item;
        q->Insert();
        for (const auto& [campo, valor] : c.campos) q->FieldByName(campo)->SetValue(valor);
        TScript script;
        // Scripted before Post, because the dialog opens inside Post.
        script.Message(c.mensagem).Answer(mrOk);
        // Only EAbort is accepted. Any other exception from the post fails the case.
        EXPECT_THROW(q->Post(), rtl::EAbort);
        script.Verify();
        // Exactly one dialog. A second rule firing after the first would show up here as a size of
        // 2.
        ASSERT_EQ(script.Shown().size(), 1u);
        EXPECT_EQ(script.Shown()[0].Request.Type, mtError);
        // The row is still in insert state, so the user could correct it and post again without
        // retyping.
        EXPECT_EQ(q->State(), db::dsInsert);
        q->Cancel();
        // The header is cancelled too, since Abre left it in edit.
        cabecalho->Cancel();
    }
}

// Three rows of different types are posted into Q_Item and discarded at the end. Each case checks
// the fields the post fills in from the row's type.
TEST_F(FichaTecnicaDetalhe, APostedItemTakesItsDescriptionsAndBasesFromItsType) {
    Abre(10);
    db::TQuery* q = editor->Q_Item;
    struct Caso {
        std::vector<std::pair<const char*, Variant>> campos;
        const char* descricao;
        const char* tipo;
        bool comSequencia;
        const char* bases;  // previsto|real
        const char* embalagemGera;
    };
    // First case: a material whose packaging type S and flag 1 become P and 0 on post. Second: a
    // component that keeps S and 1. Third: a group with only a description, which keeps the
    // insert's P and 0.
    const Caso casos[] = {
        {{{"TIPO", "M"}, {"CODIGO_MATERIAL", 2002}, {"DESCRICAO_MATERIAL", "SAL"}, {"CODIGO_UNIDADE_MEDIDA", "KG"},
          {"QUANTIDADE", 1}, {"CONSUMO_REAL", 1}, {"FORMA_CONSUMO", "P"}, {"GERA_ITEM_SUB_OP", 1}, {"ESPECIE", "I"},
          {"TIPO_EMBALAGEM", "S"}, {"TIPO_CONSUMO_REAL", "U"}},
         "SAL", "Matéria-Prima", true, "100 KG|1 PC", "P0"},
        {{{"TIPO", "C"}, {"ID_FICHA_TECNICA_COMPONENTE", 20}, {"DESCRICAO_FICHA_COMPONENTE", "TEMPERO"},
          {"CODIGO_UNIDADE_MEDIDA", "CX"}, {"QUANTIDADE", 2}, {"CONSUMO_REAL", 2}, {"TIPO_CONSUMO_PREVISTO", "U"},
          {"TIPO_CONSUMO_REAL", "P"}, {"GERA_ITEM_SUB_OP", 1}, {"TIPO_EMBALAGEM", "S"}},
         "TEMPERO", "Componente", false, "1 KG|1 KG", "S1"},
        {{{"TIPO", "G"}, {"DESCRICAO", "TEMPEROS"}}, "TEMPEROS", "Grupo", false, "100 KG|100 KG", "P0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        q->Insert();
        for (const auto& [campo, valor] : c.campos) q->FieldByName(campo)->SetValue(valor);
        q->Post();
        // DESCRICAO_ITEM comes from the field that matches the type: DESCRICAO_MATERIAL,
        // DESCRICAO_FICHA_COMPONENTE or DESCRICAO.
        EXPECT_EQ(q->FieldByName("DESCRICAO_ITEM")->AsString(), c.descricao);
        EXPECT_EQ(q->FieldByName("DESCRICAO_TIPO")->AsString(), c.tipo);
        // The insert fills a sequence for every row, but only the material keeps one after
        // posting. The component and the group end with null.
        EXPECT_EQ(!q->FieldByName("SEQUENCIA")->IsNull(), c.comSequencia);
        // Component 20's bases read "1 KG|1 KG", from its own sheet's factor 1 and unit KG. The
        // material, with TIPO_CONSUMO_REAL U, reads "1 PC" for its real basis.
        EXPECT_EQ(q->FieldByName("DESC_CONSUMO_PREVISTO")->AsString() + "|" + q->FieldByName("DESC_CONSUMO_REAL")->AsString(),
                  c.bases);
        EXPECT_EQ(q->FieldByName("TIPO_EMBALAGEM")->AsString() + q->FieldByName("GERA_ITEM_SUB_OP")->AsString(),
                  c.embalagemGera);
        // Each successful post raises gravou. It is cleared after each case so the next case
        // proves its own post.
        EXPECT_TRUE(editor->gravou);
        editor->gravou = false;
    }
    // CancelUpdates discards the three inserts still cached in Q_Item, so none of them is stored.
    q->CancelUpdates();
}

// ---------------------------------------------------------------- deletes and moves

TEST_F(FichaTecnicaDetalhe, DeletesAreRefusedForGroupsWithItemsAndItemsWithSubstitutes) {
    // Each dialog below is scripted before the click that brings it, in the order the dialogs
    // come: the question first where there is one, then the refusal.
    Abre(10);
    TScript script;
    // No node chosen.
    script.Message("ATENÇÃO: Selecione o item que deseja excluir !").Answer(mrOk);
    // Nothing is selected: the error comes without the delete question.
    user::Click(*editor->btnExcluiItem);
    script.Message("Deseja excluir a opção selecionada?").Answer(mrYes);
    script.Message("Opção possui itens subordinados! Exclusão não permitida.").Answer(mrOk);
    // Group 103 still holds 104, so the Yes answer is followed by a refusal.
    editor->TreeList1->SetSelected(No(103));
    user::Click(*editor->btnExcluiItem);
    script.Message("Deseja excluir a opção selecionada?").Answer(mrYes);
    script.Message("Atenção! Exclua os itens substitutos antes para proceder com a exclusão!").Answer(mrOk);
    // The fixture stores substitute 2004 for item 104, so it too is refused after Yes.
    editor->TreeList1->SetSelected(No(104));
    user::Click(*editor->btnExcluiItem);
    // Asked and answered No: nothing.
    script.Message("Deseja excluir a opção selecionada?").Answer(mrNo);
    // Component 102 gets the question, and the No answer leaves it in place.
    editor->TreeList1->SetSelected(No(102));
    user::Click(*editor->btnExcluiItem);
    script.Verify();
    // Shown lists every dialog in order: 0 the missing selection, 1, 3 and 5 the questions, 2 and
    // 4 the two refusals.
    EXPECT_EQ(script.Shown()[0].Request.Type, mtError);
    EXPECT_EQ(script.Shown()[2].Request.Type, mtWarning);
    EXPECT_EQ(script.Shown()[4].Request.Type, mtWarning);
    // All five of sheet 10's stored items, 101 to 105, are still there.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica = 10"), "5");

    // A node of a component's sheet cannot be deleted.
    editor->TreeList1->SetSelected(No(202));
    // DeleteOption is called directly on a node stored in sheet 20, with no dialog scripted for
    // it.
    editor->DeleteOption(No(202));
    script.Verify();

    // A component goes alone: its sheet's items stay, its expansion leaves the view.
    script.Message("Deseja excluir a opção selecionada?").Answer(mrYes);
    editor->TreeList1->SetSelected(No(102));
    user::Click(*editor->btnExcluiItem);
    script.Verify();
    // Only the item row is deleted. Sheet 20 keeps its three items 201, 202 and 203.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica_item = 102"), "0");
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica = 20"), "3");
    // 102's whole expansion (203, 301, 201, 202) left the tree together with it.
    EXPECT_EQ(Forma(), "105:1 103:1(104:2) 101:1");
    EXPECT_FALSE(editor->Q_Item->Locate("ID_FICHA_TECNICA_ITEM", Variant(102)));
}

// Group 107 is stored under 103 and the tree is reread. That gives a group lying below 103 as a
// drop target.
TEST_F(FichaTecnicaDetalhe, DropsAreRefusedUnlessOnAGroupOfThisSheetAndAskedFirst) {
    Abre(10);
    TTreeList* arvore = editor->TreeList1;
    Sql("INSERT INTO torel_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, id_ficha_tecnica_item_pai,"
        " tipo, descricao, quantidade, consumo_real) VALUES (107, 10, 103, 'G', 'FILMES', 0, 0)");
    Abre(10, false);
    // Selects the source node and drops it on the target, as a mouse drag would.
    auto largar = [&](double origem, double destino) {
        arvore->SetSelected(No(origem));
        user::DragDrop(*arvore, No(destino));
    };
    // On itself the drag is not even taken.
    arvore->SetSelected(No(103));
    // DragOver on the node being dragged refuses at once, so no drop and no dialog follow. Any
    // other node is accepted here and judged only at the drop.
    EXPECT_FALSE(arvore->DragOver(No(103)));
    EXPECT_TRUE(arvore->DragOver(No(101)));
    TScript script;
    script.Message("Operação não permitida!\\rO item destino é um sub-item.").Answer(mrOk);
    // 103 onto its own child 107 is refused: the target lies under the moved item.
    largar(103, 107);
    script.Message("Operação não permitida! \\r O item destino não é um grupo.").Answer(mrOk);
    // Material 104 and, next, component 102 are not groups, so nothing may be put under them.
    largar(101, 104);
    script.Message("Operação não permitida! \\r O item destino não é um grupo.").Answer(mrOk);
    largar(101, 102);
    // A group of a component's sheet is not this sheet's to fill.
    script.MessageContaining("Só os itens desta Ficha Técnica podem ser movidos").Answer(mrOk);
    // Group 201 belongs to sheet 20 and is only seen through component 102. Only the start of its
    // message is fixed here.
    largar(101, 201);
    script.Message("Deseja mover este item?").Answer(mrNo);
    // A valid target answered No: nothing is moved.
    largar(101, 103);
    script.Verify();
    // The move question is the only confirmation. Every refusal comes as an error dialog.
    for (const auto& d : script.Shown())
        EXPECT_EQ(d.Request.Type, d.Request.Text == "Deseja mover este item?" ? mtConfirmation : mtError) << d.Request.Text;
    // After all of these, item 101 is still at the root.
    EXPECT_EQ(Valor("SELECT coalesce(id_ficha_tecnica_item_pai, 0) FROM torel_pcp.ficha_tecnica_item"
                    " WHERE id_ficha_tecnica_item = 101"),
              "0");

    script.Message("Deseja mover este item?").Answer(mrYes);
    // Yes on group 107 stores 101's new parent and moves its node under 107 in the tree.
    largar(101, 107);
    script.Verify();
    EXPECT_EQ(Valor("SELECT id_ficha_tecnica_item_pai FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica_item = 101"),
              "107");
    EXPECT_EQ(No(101)->Parent(), No(107));
}

TEST_F(FichaTecnicaDetalhe, AMoveThatFailsLeavesTreeAndDatabaseAsTheyWere) {
    Abre(10);
    // The tree's shape before the move, kept for comparison after the failure.
    const String antes = Forma();
    // The move's statement fails on the server.
    Sql("CREATE FUNCTION torel_pcp.recusa_movimento() RETURNS trigger LANGUAGE plpgsql AS"
        " $$ BEGIN RAISE EXCEPTION 'movimento recusado'; END $$;"
        " CREATE TRIGGER recusa_movimento BEFORE UPDATE ON torel_pcp.ficha_tecnica_item"
        " FOR EACH ROW EXECUTE FUNCTION torel_pcp.recusa_movimento()");
    // The question is answered Yes. The error window is then checked for the server's message and
    // closed with SpeedButton1.
    TScript script;
    script.Message("Deseja mover este item?").Answer(mrYes);
    script.Window("TF_Erro").Do("read the error", [](TUser& u) {
        EXPECT_NE(u.Render().find("movimento recusado"), String::npos) << u.Render();
    }).Click("SpeedButton1");
    editor->TreeList1->SetSelected(No(101));
    // The drop runs the move's update, which the trigger rejects.
    user::DragDrop(*editor->TreeList1, No(103));
    script.Verify();
    // Dropped right after the move, so only that move meets the trigger.
    Sql("DROP TRIGGER recusa_movimento ON torel_pcp.ficha_tecnica_item; DROP FUNCTION torel_pcp.recusa_movimento()");
    // The tree is back as it was, with 101 at the root and not under 103.
    EXPECT_EQ(Forma(), antes);
    // 103's only stored child is still 104.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica_item_pai = 103"), "1");
    // The failure left no transaction open on the connection.
    EXPECT_FALSE(conn.Database().InTransaction());
}


// An item saved through its window, an item deleted and a move are each
// one unit of work: a success commits, also a transaction that the caller had opened, with its
// earlier work; a failure undoes only its own work and leaves the caller's
// transaction open with that work, which the caller can still commit.
TEST_F(FichaTecnicaDetalhe, AnItemSaveOrAMoveCommitsAlsoTheCallersTransactionAndAFailureUndoesOnlyItself) {
    // Twelve cases: item 101 changed, deleted or moved, each with or without a server refusal, and
    // with or without a transaction opened by the caller.
    enum Acao { Altera, Exclui, Move };
    struct Caso {
        const char* what;
        Acao acao;      // item 101's quantity changed to 95, the item deleted, or moved into group 103
        bool falha;     // the server refuses the item's update or delete
        bool chamador;  // the caller has a transaction open, with colour 3
        const char* depois;  // item 101's quantity|parent and the caller's colour, committed
    };
    // Example: "95|0|1" is quantity 95, no parent and colour 3 stored. "|0" after a delete means
    // the row is gone, so the quantity part is empty. A refusal inside the caller's transaction
    // shows "92|0|0" until the caller commits.
    const Caso casos[] = {
        {"item", Altera, false, false, "95|0|0"},
        {"item, caller's transaction", Altera, false, true, "95|0|1"},
        {"failed item", Altera, true, false, "92|0|0"},
        {"failed item, caller's transaction", Altera, true, true, "92|0|0"},
        {"delete", Exclui, false, false, "|0"},
        {"delete, caller's transaction", Exclui, false, true, "|1"},
        {"failed delete", Exclui, true, false, "92|0|0"},
        {"failed delete, caller's transaction", Exclui, true, true, "92|0|0"},
        {"move", Move, false, false, "92|103|0"},
        {"move, caller's transaction", Move, false, true, "92|103|1"},
        {"failed move", Move, true, false, "92|0|0"},
        {"failed move, caller's transaction", Move, true, true, "92|0|0"},
    };
    db::TDatabase& banco = conn.Database();
    // Item 101's quantity as float8 and its parent (or 0), then the count of colour 3.
    auto gravado = [] {
        return Valor("SELECT quantidade::float8 || '|' || coalesce(id_ficha_tecnica_item_pai, 0) FROM"
                     " torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica_item = 101") +
               "|" + Valor("SELECT count(*) FROM torel_pcp.cor WHERE id_cor = 3");
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        // Each case restores item 101 as the fixture has it and removes colour 3, so no case sees
        // another case's work.
        Sql("DELETE FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica_item = 101;"
            " INSERT INTO torel_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, tipo, codigo_material,"
            " codigo_unidade_medida, quantidade, consumo_real, tipo_consumo_previsto, tipo_consumo_real, especie,"
            " forma_consumo, alteracao_producao, sequencia, gera_item_sub_op, tipo_embalagem)"
            " VALUES (101, 10, 'M', 2001, 'KG', 92, 93.5, 'F', 'F', 'M', 'R', 0, 1, 0, 'P');"
            " DELETE FROM torel_pcp.cor WHERE id_cor = 3");
        // The trigger rejects any update or delete of item rows, which covers the change, the
        // delete and the move alike.
        if (c.falha)
            Sql("CREATE FUNCTION torel_pcp.recusa_item() RETURNS trigger LANGUAGE plpgsql AS"
                " $$ BEGIN RAISE EXCEPTION 'item recusado'; END $$;"
                " CREATE TRIGGER recusa_item BEFORE UPDATE OR DELETE ON torel_pcp.ficha_tecnica_item"
                " FOR EACH ROW EXECUTE FUNCTION torel_pcp.recusa_item()");
        // The header is reread so it shows the stored row after the earlier cases.
        cabecalho->Close();
        cabecalho->Open();
        // The header unchanged: only the item's work is tried.
        Abre(10, false);
        // The caller's transaction is opened before the editor acts, and colour 3 is written
        // inside it. Nothing has committed it before the editor's work starts.
        if (c.chamador) {
            banco.StartTransaction();
            conn.Query("INSERT INTO torel_pcp.cor VALUES (3, 'DO CHAMADOR')")->ExecSQL();
        }
        {
            TScript script;
            // The move: the question, then, on failure, the error window closed with SpeedButton1.
            if (c.acao == Move) {
                script.Message("Deseja mover este item?").Answer(mrYes);
                if (c.falha) script.Window("TF_Erro").Click("SpeedButton1");
                editor->TreeList1->SetSelected(No(101));
                user::DragDrop(*editor->TreeList1, No(103));
            } else if (c.acao == Exclui) {
                // The delete follows the same pattern: the question, then the error window if it
                // fails.
                script.Message("Deseja excluir a opção selecionada?").Answer(mrYes);
                if (c.falha) script.Window("TF_Erro").Click("SpeedButton1");
                editor->TreeList1->SetSelected(No(101));
                user::Click(*editor->btnExcluiItem);
            } else {
                // The window changes the quantity and saves. It is kept as janela so steps can be
                // added to it after the error.
                auto& janela = script.Window("F_FichaTecnicaDetalheItem").Type("edtQuantidade", "95").Click("B_Grava");
                if (c.falha) {
                    script.Window("TF_Erro").Do("read the error", [](TUser& u) {
                        EXPECT_NE(u.Render().find("item recusado"), String::npos) << u.Render();
                    }).Click("SpeedButton1");
                    // After the refusal the window is still open with the change unsaved. Leaving
                    // it asks whether to save, and No abandons the change.
                    janela.Click("B_Sair");
                    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
                }
                editor->TreeList1->SetSelected(No(101));
                editor->btnAlteraItem->Click();
            }
            // Verify runs inside the block, so all scripted dialogs are checked before the stored
            // state is read.
            script.Verify();
        }
        EXPECT_EQ(gravado(), c.depois);
        // Only a failure inside the caller's transaction leaves it open,
        // with the caller's row in it and nothing of the failed work.
        const bool aberta = c.chamador && c.falha;
        // ASSERT stops the case if a transaction is open when none should be, or closed when one
        // should still be open.
        ASSERT_EQ(banco.InTransaction(), aberta);
        if (aberta) {
            EXPECT_EQ(conn.Count("torel_pcp.cor where id_cor = 3"), 1);
            // Committing yields "92|0|1": the caller's colour survived, and the refused item work
            // is not part of it.
            banco.Commit();
            EXPECT_EQ(gravado(), "92|0|1");
        }
        // Trigger and function are dropped after each refusing case. CREATE FUNCTION without OR
        // REPLACE fails if the function already exists, so the next refusing case needs them gone.
        if (c.falha)
            Sql("DROP TRIGGER recusa_item ON torel_pcp.ficha_tecnica_item; DROP FUNCTION torel_pcp.recusa_item()");
    }
}

// ---------------------------------------------------------------- header, units, processes, document

TEST_F(FichaTecnicaDetalhe, ANewSheetIsCodedWithItsKeyAndItsCodeMustBeItsOwn) {
    // A new header gets 101 as both key and code, with type P and factor 1 as defaults.
    cabecalho->Insert();
    EXPECT_EQ(cabecalho->FieldByName("ID_FICHA_TECNICA")->AsFloat(), 101);
    EXPECT_EQ(cabecalho->FieldByName("CODIGO_FICHA_TECNICA")->AsFloat(), 101);
    EXPECT_EQ(cabecalho->FieldByName("TIPO")->AsString(), "P");
    EXPECT_EQ(cabecalho->FieldByName("FATOR")->AsFloat(), 1);
    cabecalho->FieldByName("DESCRICAO")->SetAsString("SALSICHA");
    // Code 20 already belongs to sheet 20. The post is refused with that sheet's code and
    // description in the message.
    cabecalho->FieldByName("CODIGO_FICHA_TECNICA")->SetAsFloat(20);
    {
        TScript script;
        script.Message("O código 20 já pertence à Ficha Técnica 20 - TEMPERO! Informe outro código.").Answer(mrOk);
        EXPECT_THROW(cabecalho->Post(), rtl::EAbort);
    }
    // Its own code, equal to its key, is accepted.
    cabecalho->FieldByName("CODIGO_FICHA_TECNICA")->SetAsFloat(101);
    cabecalho->FieldByName("TIPO")->SetAsString("C");
    cabecalho->Post();
    // DESCRICAO_TIPO follows the type on post: C gives "Componente".
    EXPECT_EQ(cabecalho->FieldByName("DESCRICAO_TIPO")->AsString(), "Componente");
    // A sheet keeps its own code when it is saved again.
    ASSERT_TRUE(cabecalho->Locate("ID_FICHA_TECNICA", Variant(20)));
    // Sheet 20 is saved again with its code 20 and passes, because that code's owner is the sheet
    // itself.
    cabecalho->Edit();
    cabecalho->FieldByName("TIPO")->SetAsString("P");
    cabecalho->Post();
    EXPECT_EQ(cabecalho->FieldByName("DESCRICAO_TIPO")->AsString(), "Produto Acabado");
    // CancelUpdates drops whatever the posts left cached in the header query.
    cabecalho->CancelUpdates();
}

TEST_F(FichaTecnicaDetalhe, AUnitRowSavesANewHeaderFirstAndIsStoredAsSoonAsItIsPosted) {
    // The header is in insert state, and the editor opens on it before it has ever been stored.
    cabecalho->Insert();
    cabecalho->FieldByName("DESCRICAO")->SetAsString("SALSICHA");
    editor->MainTable = cabecalho;
    editor->FormShow(editor);
    db::TQuery* q = editor->Q_Unidade;
    TScript script;  // and no dialog at all
    // Appending the first unit row stores the new header at once and puts it back into edit. The
    // unit row then carries the stored key 101.
    q->Append();
    EXPECT_EQ(Valor("SELECT descricao FROM torel_pcp.ficha_tecnica WHERE id_ficha_tecnica = 101"), "SALSICHA");
    EXPECT_EQ(cabecalho->State(), db::dsEdit);
    EXPECT_EQ(q->FieldByName("ID_FICHA_TECNICA")->AsFloat(), 101);
    // Without a unit the row goes at its post, silently.
    EXPECT_THROW(q->Post(), rtl::EAbort);
    // The row without a unit was dropped by its post, with no dialog and no stored row.
    EXPECT_EQ(q->State(), db::dsBrowse);
    EXPECT_TRUE(q->IsEmpty());
    q->Append();
    q->FieldByName("CODIGO_UNIDADE_MEDIDA")->SetAsString("CX");
    q->FieldByName("FATOR")->SetAsFloat(12);
    // Leaving the factor's column posts the row.
    editor->grdUnidades->SetSelectedIndex(2);
    // Moving from column 2, the factor, back to column 0 posts the row.
    editor->grdUnidades->SetSelectedIndex(0);
    EXPECT_EQ(q->State(), db::dsBrowse);
    // The stored factor reads with four decimals, so 12 shows as "CX=12.0000".
    EXPECT_EQ(Valor("SELECT codigo_unidade_medida || '=' || fator FROM torel_pcp.ficha_tecnica_unidade"
                    " WHERE id_ficha_tecnica = 101"),
              "CX=12.0000");
    // The row was applied at once, with nothing left cached, and the header is still in edit.
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(cabecalho->State(), db::dsEdit);
    script.Verify();

    // The button answered No keeps the row. The menu entry answered Yes deletes it from both the
    // database and the grid.
    script.Message("Deseja excluir registro?").Answer(mrNo);
    editor->btnExcluiUnidade->Click();
    script.Message("Deseja excluir registro?").Answer(mrYes);
    editor->ExcluiUnidadeMenu->Click();
    script.Verify();
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica_unidade WHERE id_ficha_tecnica = 101"), "0");
    EXPECT_TRUE(q->IsEmpty());
}

TEST_F(FichaTecnicaDetalhe, ANewProcessLineSavesTheHeaderAndTakesTheNextOrder) {
    // A stored process line with order 4, so the new line should be offered 5.
    Sql("INSERT INTO torel_pcp.ficha_tecnica_processo VALUES (1, 10, 1, 1, 0, 0, 0, 4)");
    Abre(10);
    // The header's description is changed but not posted. Saving the process line stores it.
    cabecalho->FieldByName("DESCRICAO")->SetAsString("LINGUIÇA FINA");
    TScript script;
    // Window steps: check the defaults, choose process 2, tick chkAgruparCor, see its description,
    // save.
    script.Window("F_FichaTecnicaDetalheProcesso")
        .Do("see the defaults",
            [](TUser& u) {
                db::TDataSet* p = u.Find<TDBEdit>("edtOrdem").Field()->DataSet();
                // One more than the stored order 4.
                EXPECT_EQ(p->FieldByName("ORDEM")->AsInteger(), 5);
                EXPECT_EQ(p->FieldByName("ID_FICHA_TECNICA")->AsFloat(), 10);
                // The four flags start as "0", and the colour box reflects AGRUPAR_COR.
                for (const char* c : {"AGRUPAR_ORDEM_PRODUCAO", "AGRUPAR_COMPONENTE", "AGRUPAR_COR", "EXIBIR_MATERIA_PRIMA"})
                    EXPECT_EQ(p->FieldByName(c)->AsString(), "0") << c;
                EXPECT_FALSE(u.Find<TDBCheckBox>("chkAgruparCor").Checked());
            })
        .Type("edtProcesso", "2")
        .Click("chkAgruparCor")
        .Do("see the description", [](TUser& u) { EXPECT_EQ(u.Find<TDBText>("txtProcesso").ViewText(), "\"EMBALAGEM\""); })
        .Click("B_Grava");
    // The click opens the process window and runs the script steps above.
    editor->btnIncluiProcesso->Click();
    script.Verify();
    // The header was stored with its new description along with the line.
    EXPECT_EQ(Valor("SELECT descricao FROM torel_pcp.ficha_tecnica WHERE id_ficha_tecnica = 10"), "LINGUIÇA FINA");
    EXPECT_EQ(Valor("SELECT id_processo || '/' || ordem || '/' || agrupar_cor FROM torel_pcp.ficha_tecnica_processo"
                    " WHERE id_ficha_tecnica_processo = 101"),
              "2/5/1");
}

TEST_F(FichaTecnicaDetalhe, TheDocumentButtonsActOnlyWhileTheHeaderIsEditedAndTheLabelOpensACopy) {
    namespace fs = std::filesystem;
    // The folder name includes the process id, so concurrent runs do not share it.
    const fs::path pasta = fs::path(::testing::TempDir()) / ("documento_" + std::to_string(::getpid()));
    fs::create_directories(pasta);
    // The current TMPDIR, or an empty string when unset, is kept for restoring at the end.
    const char* anterior = std::getenv("TMPDIR");
    const std::string tmpdir = anterior ? anterior : "";
    ::setenv("TMPDIR", pasta.c_str(), 1);
    const fs::path pdf = pasta / "Ficha Linguiça.pdf";
    // A small file with a PDF header line: the document the file dialog will hand back.
    std::ofstream(pdf, std::ios::binary) << "%PDF-1.4\n";
    std::vector<String> abertos;
    // The opener is swapped for a recorder. Clicking the label then stores the path it would open;
    // the original opener is put back at the end.
    auto abridor = exporting::DocumentOpener;
    exporting::DocumentOpener = [&](const String& caminho) { abertos.push_back(caminho); };

    Abre(10, false);
    // "Nenhum" is the label while the header has no document.
    EXPECT_EQ(editor->lblNomeDocumento->Caption, "Nenhum");
    {
        TScript script;  // browsing: no dialog, nothing changes
        // In browse both buttons do nothing and show nothing.
        editor->btnAdicionaDocumento->Click();
        editor->btnRemoveDocumento->Click();
    }
    cabecalho->Edit();
    TScript script;
    // The file dialog returns a path that does not exist, which brings the error message and
    // leaves the field null.
    script.OpenFile().Answer((pasta / "nao_existe.pdf").string());
    script.Message("O arquivo não foi encontrado!").Answer(mrOk);
    user::Click(*editor->btnAdicionaDocumento);
    EXPECT_TRUE(cabecalho->FieldByName("CAMINHO_DOCUMENTO")->IsNull());
    // With no document the label asks for one.
    script.OpenFile().Answer(pdf.string());
    // With no document, clicking the label opens the file dialog.
    user::Click(*editor->lblNomeDocumento);
    script.Verify();
    // The dialog was offered the PDF-only filter.
    EXPECT_EQ(script.Shown()[0].Request.Filter, "SomentePDF|*.pdf");
    // The label shows only the file name; the field holds the full path.
    EXPECT_EQ(editor->lblNomeDocumento->Caption, "Ficha Linguiça.pdf");
    EXPECT_EQ(cabecalho->FieldByName("CAMINHO_DOCUMENTO")->AsString(), pdf.string());
    // The second click opens it. The path handed to the opener has the same name but lies outside
    // the test's folder, so the opened file is not the stored one.
    user::Click(*editor->lblNomeDocumento);
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(fs::path(abertos[0]).filename(), "Ficha Linguiça.pdf");
    EXPECT_NE(fs::path(abertos[0]).parent_path(), pasta);
    // Removing the document clears both the label and the field.
    user::Click(*editor->btnRemoveDocumento);
    EXPECT_EQ(editor->lblNomeDocumento->Caption, "Nenhum");
    EXPECT_TRUE(cabecalho->FieldByName("CAMINHO_DOCUMENTO")->IsNull());

    // A path of a Windows workstation is said to be one, and nothing opens.
    cabecalho->FieldByName("CAMINHO_DOCUMENTO")->SetAsString("\\\\servidor\\fichas\\ficha.pdf");
    // The label is set directly to match the field set just above.
    editor->lblNomeDocumento->Caption = "ficha.pdf";
    script.Window("TF_Erro").Click("SpeedButton1");
    // A UNC path brings the error window, and nothing opens: the count stays at the earlier single
    // open.
    user::Click(*editor->lblNomeDocumento);
    script.Verify();
    EXPECT_EQ(abertos.size(), 1u);
    // Cancel drops the field change on the header.
    cabecalho->Cancel();

    // Opener and TMPDIR are restored; an unset TMPDIR is unset again. The folder is then removed
    // with its contents.
    exporting::DocumentOpener = abridor;
    if (anterior) ::setenv("TMPDIR", tmpdir.c_str(), 1); else ::unsetenv("TMPDIR");
    fs::remove_all(pasta);
}


// ---------------------------------------------------------------- the item window

TEST_F(FichaTecnicaDetalhe, AGroupLeavesOnlyItsDescriptionOpenAndHasNoConsumptionNorColours) {
    // A new item is opened with material 101 selected. The window starts as a material and is
    // switched to a group.
    Abre(10);
    TScript script;
    script.Window("F_FichaTecnicaDetalheItem")
        .Do("a material first",
            [&](TUser& u) {
                EXPECT_TRUE(u.Find<TDBRadioGroup>("AdrockDBRadioGroup1").Enabled());
                EXPECT_TRUE(item->edtSequencia->Visible());
                EXPECT_EQ(item->lblCodigo->Caption, "Material");
                EXPECT_TRUE(item->edtUnidade->ReadOnly);
                EXPECT_FALSE(item->btnUnidade->Enabled());
                // The unit description reads "?" while no unit is chosen.
                EXPECT_EQ(editor->Q_Item->FieldByName("DESC_UNIDADE_MEDIDA")->AsString(), "?");
                EXPECT_TRUE(item->pnlFormaConsumo->Visible());
                // Packaging is the new item's kind: its type shows.
                EXPECT_TRUE(item->pnlTipoEmbalagem->Visible());
                EXPECT_FALSE(item->gbSubstitutos->Visible());
            })
        .Select("AdrockDBRadioGroup1", "Grupo")
        .Do("the group's fields",
            [&](TUser&) {
                // As a group only the description is left open. edtCodigo is rebound to DESCRICAO
                // and widened to 355.
                EXPECT_FALSE(item->edtSequencia->Visible());
                EXPECT_EQ(item->lblCodigo->Caption, "Descrição");
                EXPECT_EQ(item->edtCodigo->DataField(), "DESCRICAO");
                EXPECT_EQ(item->edtCodigo->Width, 355);
                EXPECT_FALSE(item->txtDescricao->Visible());
                EXPECT_FALSE(item->btnCodigo->Visible());
                EXPECT_TRUE(item->edtUnidade->ReadOnly);
                EXPECT_TRUE(item->edtProcesso->ReadOnly);
                EXPECT_FALSE(item->btnProcesso->Enabled());
                EXPECT_TRUE(item->edtQuantidade->ReadOnly);
                EXPECT_FALSE(item->pnlConsumo->Visible());
                EXPECT_FALSE(item->pnlFormaConsumo->Visible());
            })
        .Type("edtCodigo", "TEMPEROS")
        .Click("B_Grava");
    // The selected node is a material, so the new group cannot go under it.
    editor->TreeList1->SetSelected(No(101));
    editor->btnIncluiItem->Click();
    // After Verify the group is stored at the root with quantity 0, no unit and no sequence;
    // coalesce turns the nulls into "-" and 0.
    script.Verify();
    // A material was selected: the group goes to the root.
    EXPECT_EQ(Valor("SELECT coalesce(id_ficha_tecnica_item_pai, 0) || '/' || quantidade || '/' ||"
                    " coalesce(codigo_unidade_medida, '-') || '/' || coalesce(sequencia, 0)"
                    " FROM torel_pcp.ficha_tecnica_item WHERE descricao = 'TEMPEROS'"),
              "0/0.000000/-/0");
    ASSERT_NE(editor->CurrentNode, nullptr);
    // The new node shows blank consumptions and the sheet's "100 KG" basis.
    EXPECT_EQ(editor->CurrentNode->Text, "TEMPEROS; ;;100 KG; ;;100 KG");
    EXPECT_EQ(editor->CurrentNode->Parent(), nullptr);

    // Choosing "Grupo" for an item takes its colour rows away at once.
    Sql("INSERT INTO torel_pcp.ficha_tecnica_item_cor VALUES (1, 101, 1)");
    // A colour row for 101 is stored first. 101 is then set to G, and the radio's click handler is
    // called directly.
    ASSERT_TRUE(editor->Q_Item->Locate("ID_FICHA_TECNICA_ITEM", Variant(101)));
    editor->Q_Item->Edit();
    editor->Q_Item->FieldByName("TIPO")->SetAsString("G");
    item->AdrockDBRadioGroup1Click(item->AdrockDBRadioGroup1);
    // The handler deleted the colour rows in the database before any post.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica_item_cor"), "0");
    // It also zeroed the quantity and cleared the unit in the row being edited.
    EXPECT_EQ(editor->Q_Item->FieldByName("QUANTIDADE")->AsFloat(), 0);
    EXPECT_TRUE(editor->Q_Item->FieldByName("CODIGO_UNIDADE_MEDIDA")->IsNull());
    // Cancel drops the row's edit, but the colour deletion has already reached the database.
    editor->Q_Item->Cancel();
}

// A sheet copied and the colours an item loses as it becomes a group are
// each a unit of work: stored for good, also inside a transaction that the
// caller opened, or undone whole and alone, leaving that transaction open.
TEST_F(FichaTecnicaDetalhe, ACopyOrAGroupsColoursCommitAlsoTheCallersTransactionAndARefusalUndoesOnlyItself) {
    // Each entry gives a name, a table, a reset, an action called with recusada, a query, and the
    // query's values for the undone and the stored outcome.
    ConfereUnidades(conn, {
        {"copy", "torel_pcp.ficha_tecnica_item",
         [] {
             // Removes any earlier 'CÓPIA' header and its items before each run.
             Sql("DELETE FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica IN"
                 " (SELECT id_ficha_tecnica FROM torel_pcp.ficha_tecnica WHERE descricao = 'CÓPIA');"
                 " DELETE FROM torel_pcp.ficha_tecnica WHERE descricao = 'CÓPIA'");
         },
         [&](bool recusada) {
             TF_FichaTecnicaCopiar* copia = CreateForm<TF_FichaTecnicaCopiar>(&owner);
             TScript script;
             // Copies sheet 30, SAL TEMPERADO, as 'CÓPIA'. Sheet 30 has one item, 301, so a stored
             // copy reads "1/1".
             auto& dialogo = script.Window("TF_FichaTecnicaCopiar")
                                 .Type("EdFichaOrigem", "30")
                                 .Type("EdDescricaoNova", "CÓPIA")
                                 .Click("SpeedButton2");
             script.Message("Deseja copiar a ficha técnica SAL TEMPERADO ?").Answer(mrYes);
             // On refusal the error window names the cause, and the copy dialog is then closed
             // with its other button.
             if (recusada) {
                 script.Window("TF_Erro")
                     .Do("read the cause",
                         [](TUser& u) { EXPECT_NE(u.Render().find("gravação recusada"), String::npos) << u.Render(); })
                     .Click("SpeedButton1");
                 dialogo.Click("SpeedButton1");
             }
             // ShowModal runs the scripted steps. It returns mrCancel after a refusal and mrOk
             // after a stored copy.
             EXPECT_EQ(copia->ShowModal(), recusada ? mrCancel : mrOk);
             script.Verify();
             copia->Free();
         },
         "SELECT (SELECT count(*) FROM torel_pcp.ficha_tecnica WHERE descricao = 'CÓPIA') || '/' ||"
         " (SELECT count(*) FROM torel_pcp.ficha_tecnica_item i JOIN torel_pcp.ficha_tecnica f"
         " ON f.id_ficha_tecnica = i.id_ficha_tecnica WHERE f.descricao = 'CÓPIA')",
         "0/0", "1/1"},
        {"group", "torel_pcp.ficha_tecnica_item_cor",
         [&] {
             // Restores 101's colour row and rereads header and tree before each run.
             Sql("DELETE FROM torel_pcp.ficha_tecnica_item_cor;"
                 " INSERT INTO torel_pcp.ficha_tecnica_item_cor VALUES (1, 101, 1)");
             cabecalho->Close();
             cabecalho->Open();
             Abre(10, false);
         },
         [&](bool recusada) {
             ASSERT_TRUE(editor->Q_Item->Locate("ID_FICHA_TECNICA_ITEM", Variant(101)));
             editor->Q_Item->Edit();
             editor->Q_Item->FieldByName("TIPO")->SetAsString("G");
             // The same switch to a group as in the item-window test, passed to Tenta together
             // with recusada.
             Tenta(recusada, [&] { item->AdrockDBRadioGroup1Click(item->AdrockDBRadioGroup1); });
             editor->Q_Item->Cancel();
         },
         "SELECT count(*) FROM torel_pcp.ficha_tecnica_item_cor", "1", "0"},
    });
}

TEST_F(FichaTecnicaDetalhe, AnExistingItemKeepsItsTypeAndShowsItsMaterial) {
    // Item 104 is stored with substitute 2004.
    Abre(10);
    TScript script;
    script.Window("F_FichaTecnicaDetalheItem")
        .Do("the item as stored",
            [&](TUser&) {
                // An existing item's type cannot be changed: the radio is disabled.
                EXPECT_FALSE(item->AdrockDBRadioGroup1->Enabled());
                EXPECT_EQ(editor->Q_Item->FieldByName("DESCRICAO_MATERIAL")->AsString(), "FILME");
                // For an existing item, focus starts on the sequence field.
                EXPECT_EQ(item->ActiveControl(), item->edtSequencia);
                EXPECT_TRUE(item->gbSubstitutos->Visible());
                EXPECT_EQ(item->Q_Item_substituto->RecordCount(), 1);
            })
        .Type("edtQuantidade", "130")
        .Click("B_Grava");
    editor->TreeList1->SetSelected(No(104));
    editor->btnAlteraItem->Click();
    script.Verify();
    // Stored with six decimals.
    EXPECT_EQ(Valor("SELECT quantidade FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica_item = 104"), "130.000000");
    // The node text shows 130 and keeps 122 and both bases.
    EXPECT_EQ(No(104)->Text, "FILME;130;MT;1 KG;122;MT;1 KG");
    // The item stays under group 103.
    EXPECT_EQ(No(104)->Parent(), No(103));
}

// The basis text of an item per the sheet's factor reads the same after a
// save that changed nothing as when the tree was read, whatever the factor.
TEST_F(FichaTecnicaDetalhe, AnUnchangedSaveLeavesTheNodesBasisTextAsItWas) {
    // Each factor with the basis text the tree shows for it: a decimal comma, no leading zero for
    // 0.25, and no thousands separator for 1250.
    const struct {
        const char* fator;
        const char* base;
    } casos[] = {{"2.5", "2,5 KG"}, {"0.25", ",25 KG"}, {"1250", "1250 KG"}};
    for (const auto& c : casos) {
        // The stored factor is changed, then header and tree are reread.
        Sql(String("UPDATE torel_pcp.ficha_tecnica SET fator = ") + c.fator + " WHERE id_ficha_tecnica = 10");
        cabecalho->Close();
        cabecalho->Open();
        Abre(10);
        // The text as built when the tree was read from the database.
        const String lido = No(101)->Text;
        EXPECT_EQ(lido, String("CARNE SUÍNA;92;KG;") + c.base + ";93,5;KG;" + c.base);
        TScript script;
        // Saves item 101 with nothing changed.
        script.Window("F_FichaTecnicaDetalheItem").Click("B_Grava");
        editor->TreeList1->SetSelected(No(101));
        editor->btnAlteraItem->Click();
        script.Verify();
        // After the save, the rebuilt node text must equal the text first read, for every factor.
        EXPECT_EQ(No(101)->Text, lido) << c.fator;
        // Abre left the header in edit.
        cabecalho->Cancel();
    }
}

TEST_F(FichaTecnicaDetalhe, AComponentForcesItsUnitUnlessItConvertsAndAnExistingItemKeepsItsOwn) {
    // A new item as a component: first sheet 30, which has no conversions, then sheet 20, which
    // converts to CX.
    Abre(10);
    TScript script;
    script.Window("F_FichaTecnicaDetalheItem")
        .Select("AdrockDBRadioGroup1", "Componente")
        .Do("a component's fields",
            [&](TUser&) {
                EXPECT_EQ(item->lblCodigo->Caption, "Componente");
                EXPECT_EQ(item->edtCodigo->DataField(), "ID_FICHA_TECNICA_COMPONENTE");
                EXPECT_FALSE(item->pnlFormaConsumo->Visible());
                EXPECT_TRUE(item->pnlConsumo->Visible());
            })
        .Type("edtCodigo", "30")
        .Focus("edtQuantidade")
        .Do("no conversions: its unit, locked",
            [&](TUser&) {
                // Leaving edtCodigo fills the description and forces KG, component 30's unit.
                EXPECT_EQ(editor->Q_Item->FieldByName("DESCRICAO_FICHA_COMPONENTE")->AsString(), "SAL TEMPERADO");
                EXPECT_EQ(editor->Q_Item->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString(), "KG");
                EXPECT_TRUE(item->edtUnidade->ReadOnly);
                EXPECT_FALSE(item->btnUnidade->Enabled());
            })
        .Focus("edtCodigo")
        .Do("then one that converts", [&](TUser& u) { u.Find<TDBEdit>("edtCodigo").SetText("20"); })
        .Focus("edtQuantidade")
        .Do("conversions: the unit open",
            [&](TUser&) {
                // Sheet 20 has a CX conversion, so its unit starts as KG but can be changed.
                EXPECT_EQ(editor->Q_Item->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString(), "KG");
                EXPECT_FALSE(item->edtUnidade->ReadOnly);
                EXPECT_TRUE(item->btnUnidade->Enabled());
            })
        .Click("btnUnidade")
        .Type("edtQuantidade", "2")
        .Type("edtConsumoReal", "2")
        .Click("B_Grava");
    // The unit search offers the component's unit and its conversions only.
    script.Window("F_PesquisaGlobal5")
        .Do("the units", [](TUser& u) { EXPECT_EQ(Listados(u), (std::vector<String>{"CAIXA", "QUILO"})); })
        .Type("Word_Search", "CAIXA")
        .Press(VK_RETURN);
    // Runs the item window and then the unit search it opens.
    editor->btnIncluiItem->Click();
    script.Verify();
    // Stored with CX. It is the only component-20 item of sheet 10 with a key above 1000.
    EXPECT_EQ(Valor("SELECT codigo_unidade_medida FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica_componente = 20"
                    " AND id_ficha_tecnica = 10 AND id_ficha_tecnica_item > 1000"),
              "CX");
    // The new component's node is expanded at once.
    ASSERT_NE(editor->CurrentNode, nullptr);
    // The new node is expanded with sheet 20's two root items, 203 and 201.
    EXPECT_EQ(editor->CurrentNode->Count(), 2);

    // An existing component item keeps the converted unit it has.
    Sql("UPDATE torel_pcp.ficha_tecnica_item SET codigo_unidade_medida = 'CX' WHERE id_ficha_tecnica_item = 102");
    // Reread after the direct update of 102.
    Abre(10, false);
    // The window opens showing CX and is left with B_Sair, with no dialog scripted.
    script.Window("F_FichaTecnicaDetalheItem")
        .Do("its unit", [&](TUser&) { EXPECT_EQ(editor->Q_Item->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString(), "CX"); })
        .Click("B_Sair");
    editor->TreeList1->SetSelected(No(102));
    editor->btnAlteraItem->Click();
    script.Verify();
}

TEST_F(FichaTecnicaDetalhe, TheProductionFlagStaysWhileAnExistingItemHasSubstitutesWhichTheSearchNeverOffersAgain) {
    // Item 104 has the production flag set and substitute 2004 stored.
    Abre(10);
    TScript script;
    script.Window("F_FichaTecnicaDetalheItem")
        .Click("chkAlteracaoProducao")
        .Do("still ticked",
            [&](TUser&) {
                // The click did not clear the flag: the window refused and kept it at 1.
                EXPECT_TRUE(item->chkAlteracaoProducao->Checked());
                EXPECT_EQ(editor->Q_Item->FieldByName("ALTERACAO_PRODUCAO")->AsInteger(), 1);
                EXPECT_TRUE(item->gbSubstitutos->Visible());
            })
        .Click("btnIncluiSubstituto")
        .Click("B_Sair");
    // The refusal that the flag click above brings.
    script.Message("Atenção! Não é permitido desmarcar o parâmetro \"Sofrer Alteração Produção\" sem antes excluir os "
                   "itens Substitutos!")
        .Answer(mrOk);
    // Neither the item's own film nor the pepper already listed.
    script.Window("F_PesquisaGlobal5")
        .Do("the materials",
            [](TUser& u) {
                // 2003 (FILME) is the item's own material and 2004 (PIMENTA) is already a
                // substitute, so the search offers neither.
                const std::vector<String> nomes = Listados(u);
                EXPECT_TRUE(Contem(nomes, "CARNE SUÍNA"));
                EXPECT_TRUE(Contem(nomes, "SAL"));
                EXPECT_FALSE(Contem(nomes, "FILME"));
                EXPECT_FALSE(Contem(nomes, "PIMENTA"));
            })
        .Type("Word_Search", "CARNE")
        .Press(VK_RETURN);
    // Runs the item window on 104.
    editor->TreeList1->SetSelected(No(104));
    editor->btnAlteraItem->Click();
    script.Verify();
    // The first dialog, the flag refusal, is an error.
    EXPECT_EQ(script.Shown()[0].Request.Type, mtError);
    // CARNE, 2001, is added next to 2004.
    EXPECT_EQ(Valor("SELECT string_agg(codigo_material::text, ',' ORDER BY codigo_material)"
                    " FROM torel_pcp.ficha_tecnica_item_sub WHERE id_ficha_tecnica_item = 104"),
              "2001,2004");

    // On a new item the flag may be cleared although substitutes were added.
    script.Window("F_FichaTecnicaDetalheItem")
        .Type("edtCodigo", "2002")
        .Type("edtQuantidade", "1")
        .Type("edtConsumoReal", "1")
        .Click("chkAlteracaoProducao")
        .Click("btnIncluiSubstituto")
        .Click("chkAlteracaoProducao")
        .Do("cleared", [&](TUser&) { EXPECT_FALSE(item->gbSubstitutos->Visible()); })
        .Click("B_Grava");
    // The new item: 2002 with the flag ticked, a substitute added, the flag cleared, then saved.
    script.Window("F_PesquisaGlobal5")
        .Do("the item's own salt is not offered",
            [](TUser& u) {
                const std::vector<String> nomes = Listados(u);
                // SAL is the item's own material and is not offered.
                EXPECT_FALSE(Contem(nomes, "SAL"));
                EXPECT_TRUE(Contem(nomes, "FILME"));
            })
        .Type("Word_Search", "PIMENTA")
        .Press(VK_RETURN);
    // No node is selected, so the new item goes to the root.
    editor->TreeList1->SetSelected(nullptr);
    editor->btnIncluiItem->Click();
    script.Verify();
    // The item was written once, for its substitute, and then saved again.
    EXPECT_EQ(Valor("SELECT count(*) || '/' || max(alteracao_producao) FROM torel_pcp.ficha_tecnica_item"
                    " WHERE id_ficha_tecnica = 10 AND codigo_material = 2002"),
              "1/0");
    // The substitute row points at the stored 2002 item.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica_item_sub s JOIN torel_pcp.ficha_tecnica_item i"
                    " USING (id_ficha_tecnica_item) WHERE i.codigo_material = 2002 AND s.codigo_material = 2004"),
              "1");
    // Nine fixture nodes plus the new one. The item written for its substitute and then saved
    // again appears only once.
    EXPECT_EQ(editor->TreeList1->Items.Count(), 10);
}

TEST_F(FichaTecnicaDetalhe, NewGoesOnUnderTheSameGroupAfterANewItemAndAtTheRootAfterAChange) {
    // Two new items under group 103, with B_Novo between them.
    Abre(10);
    TScript script;
    script.Window("F_FichaTecnicaDetalheItem")
        .Type("edtCodigo", "2002")
        .Type("edtQuantidade", "1")
        .Type("edtConsumoReal", "1")
        .Click("B_Novo")
        .Do("a fresh row", [&](TUser&) {
            // B_Novo put the window on a fresh insert with the same parent node, 103.
            EXPECT_EQ(editor->Q_Item->State(), db::dsInsert);
            EXPECT_EQ(item->CurrentNode, No(103));
        })
        .Type("edtCodigo", "2004")
        .Type("edtQuantidade", "2")
        .Type("edtConsumoReal", "2")
        .Click("B_Grava");
    editor->TreeList1->SetSelected(No(103));
    editor->btnIncluiItem->Click();
    script.Verify();
    // 103 now holds 2003 and the two new materials.
    EXPECT_EQ(Valor("SELECT string_agg(codigo_material::text, ',' ORDER BY codigo_material) FROM torel_pcp.ficha_tecnica_item"
                    " WHERE id_ficha_tecnica_item_pai = 103"),
              "2002,2003,2004");
    // The new keys 1001 and 1002 follow 104 under 103.
    EXPECT_EQ(Forma(), "102:1(203:2(301:3) 201:2(202:3)) 105:1 103:1(104:2 1001:2 1002:2) 101:1");

    script.Window("F_FichaTecnicaDetalheItem")
        .Type("edtQuantidade", "95")
        .Click("B_Novo")
        .Do("a root item now", [&](TUser&) {
            // After a change to 101, B_Novo switches to a new item with no parent node.
            EXPECT_EQ(item->operacao, "N");
            EXPECT_EQ(item->CurrentNode, nullptr);
            EXPECT_TRUE(editor->Q_Item->FieldByName("ID_FICHA_TECNICA_ITEM_PAI")->IsNull());
        })
        .Type("edtCodigo", "2004")
        .Type("edtQuantidade", "3")
        .Type("edtConsumoReal", "3")
        .Click("B_Grava");
    editor->TreeList1->SetSelected(No(101));
    editor->btnAlteraItem->Click();
    script.Verify();
    // 101's change is stored and shown.
    EXPECT_EQ(No(101)->Text, "CARNE SUÍNA;95;KG;100 KG;93,5;KG;100 KG");
    // A node of another window's tree, as the product's tab passes, leaves
    // this tree alone.
    TTreeList* outra = NewControl<TTreeList>(&owner, nullptr, "outra");
    // create_node builds a node in the other tree from 103's option.
    TTreeNode* alheio = create_node(outra, nullptr, *OpcaoDo(No(103)));
    const int nos = editor->TreeList1->Items.Count();
    // gravou is set before each call. Both calls leave this tree as it is and clear gravou.
    editor->gravou = true;
    editor->IncluiItemTreeView(alheio);
    editor->gravou = true;
    editor->AlteraItemTreeView(alheio);
    EXPECT_EQ(editor->TreeList1->Items.Count(), nos);
    EXPECT_EQ(outra->Items.Count(), 1);
    EXPECT_FALSE(editor->gravou);
    // 1003 was not moved under 103, neither in the tree nor in the database.
    EXPECT_EQ(No(1003)->Parent(), nullptr);
    EXPECT_EQ(Valor("SELECT coalesce(id_ficha_tecnica_item_pai, 0) FROM torel_pcp.ficha_tecnica_item"
                    " WHERE id_ficha_tecnica_item = 1003"),
              "0");
}


TEST_F(FichaTecnicaDetalhe, AComponentChangedToAnotherSheetShowsThatSheetsItemsInPlaceOfTheOld) {
    // Component 102 is changed from sheet 20 to sheet 30.
    Abre(10);
    TScript script;
    script.Window("F_FichaTecnicaDetalheItem")
        .Focus("edtCodigo")
        .Do("another component", [](TUser& u) { u.Find<TDBEdit>("edtCodigo").SetText("30"); })
        .Focus("edtQuantidade")
        .Click("B_Grava");
    editor->TreeList1->SetSelected(No(102));
    editor->btnAlteraItem->Click();
    script.Verify();
    // Sheet 20's expansion is replaced by sheet 30's, with 301 at level 2.
    EXPECT_EQ(Forma(), "102:1(301:2) 105:1 103:1(104:2) 101:1");
    // The text takes sheet 30's description; quantities and bases are unchanged.
    EXPECT_EQ(No(102)->Text, "SAL TEMPERADO;3;KG;100 KG;3;KG;1 PC");
}

TEST_F(FichaTecnicaDetalhe, ProcessLinesAreChangedAndDeletedThroughTheirWindowWhileTheirButtonsMay) {
    // A stored process line for sheet 10.
    Sql("INSERT INTO torel_pcp.ficha_tecnica_processo VALUES (1, 10, 1, 1, 0, 0, 0, 1)");
    Abre(10, false);
    TScript script;
    script.Window("F_FichaTecnicaDetalheProcesso")
        .Do("the line", [](TUser& u) { EXPECT_TRUE(u.Find<TDBCheckBox>("chkAgruparOrdemProducao").Checked()); })
        .Click("chkExibirMateriaPrima")
        .Click("B_Grava");
    // A double-click on the grid changes the line.
    editor->grdProcessos->DblClick();
    // The double-click opened the window on that line.
    script.Verify();
    EXPECT_EQ(Valor("SELECT exibir_materia_prima FROM torel_pcp.ficha_tecnica_processo WHERE id_ficha_tecnica_processo = 1"),
              "1");
    // The menu entry acts only while its button may.
    editor->btnExcluiProcesso->SetEnabled(false);
    // With the button disabled, the menu entry shows nothing and deletes nothing.
    editor->Exclui1->Click();
    script.Verify();
    editor->btnExcluiProcesso->SetEnabled(true);
    script.Message("Deseja excluir registro?").Answer(mrYes);
    // With the button enabled, the menu entry asks and deletes.
    editor->Exclui1->Click();
    script.Verify();
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica_processo"), "0");
}

TEST_F(FichaTecnicaDetalhe, F3SearchesTheUnitOfTheHeaderAndOfAConversionRow) {
    // F3 is sent by calling the key handlers directly.
    Abre(10);
    TScript script;
    script.Window("F_PesquisaGlobal5")
        .Do("contains", [](TUser& u) { EXPECT_EQ(u.Find<TComboBox>("ComboBox2").Text(), "Contendo"); })
        .Type("Word_Search", "METRO")
        .Press(VK_RETURN);
    // The handlers take the key by reference, so it lives in a variable. It is reset before the
    // second call because a handler may change it.
    Word f3 = VK_F3;
    // F3 on the header's unit field opens the search in "Contendo" mode; METRO gives MT.
    editor->edtUnidade->OnKeyDown(editor->edtUnidade, f3, {});
    script.Verify();
    EXPECT_EQ(cabecalho->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString(), "MT");

    script.Window("F_PesquisaGlobal5")
        .Do("starts with", [](TUser& u) { EXPECT_EQ(u.Find<TComboBox>("ComboBox2").Text(), "Iniciado"); })
        .Type("Word_Search", "CAIXA")
        .Press(VK_RETURN);
    // In a new unit row, column 0, the search starts in "Iniciado" mode; CAIXA fills both code and
    // description.
    editor->Q_Unidade->Append();
    editor->grdUnidades->SetSelectedIndex(0);
    f3 = VK_F3;
    editor->grdUnidadesKeyDown(editor->grdUnidades, f3, {});
    script.Verify();
    EXPECT_EQ(editor->Q_Unidade->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString(), "CX");
    EXPECT_EQ(editor->Q_Unidade->FieldByName("DESCRICAO_UNIDADE")->AsString(), "CAIXA");
    // Cancel drops the appended row.
    editor->Q_Unidade->Cancel();
}


TEST_F(FichaTecnicaDetalhe, ASubstituteIsDeletedAtOnceWithoutAQuestion) {
    Abre(10);
    TScript script;
    // Deleting the substitute in the window asks no question.
    script.Window("F_FichaTecnicaDetalheItem")
        .Click("btnExcluiSubstituto")
        .Do("gone", [&](TUser&) { EXPECT_TRUE(item->Q_Item_substituto->IsEmpty()); })
        // Without substitutes the flag may be cleared.
        .Click("chkAlteracaoProducao")
        .Do("cleared", [&](TUser&) { EXPECT_FALSE(item->gbSubstitutos->Visible()); })
        .Click("B_Grava");
    editor->TreeList1->SetSelected(No(104));
    editor->btnAlteraItem->Click();
    script.Verify();
    // The deletion is stored, and the flag is saved as 0.
    EXPECT_EQ(Valor("SELECT count(*) FROM torel_pcp.ficha_tecnica_item_sub"), "0");
    EXPECT_EQ(Valor("SELECT alteracao_producao FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica_item = 104"), "0");
}

}  // namespace

// A unit row another station changed, in a process of its own, while this
// one's grid showed it: this station's change of it is refused in
// Portuguese and the grid is read again with the other's factor, which
// stays stored.
TEST_F(FichaTecnicaDetalhe, AUnitRowAnotherStationChangedMeanwhileIsRefusedAndReadAgain) {
    // Unit row 70 for sheet 10 with factor 12, read into the editor's grid.
    Sql("INSERT INTO torel_pcp.ficha_tecnica_unidade (id_ficha_tecnica_unidade, id_ficha_tecnica, codigo_unidade_medida,"
        " fator) VALUES (70, 10, 'CX', 12)");
    Abre(10);
    db::TQuery* q = editor->Q_Unidade;
    ASSERT_TRUE(q->Locate("ID_FICHA_TECNICA_UNIDADE", Variant(70)));
    // The other station sets 24 before this station edits the row.
    OutraEstacao({"UPDATE TOREL_PCP.FICHA_TECNICA_UNIDADE SET FATOR = 24 WHERE ID_FICHA_TECNICA_UNIDADE = 70"});
    q->Edit();
    // This station sets 6.
    q->FieldByName("FATOR")->SetAsFloat(6);
    TScript script;
    script.Message("Esta linha foi alterada por outro usuário. A lista foi lida novamente: faça a alteração outra vez.")
        .Answer(mrOk);
    // The post is refused with the message and raises EAbort.
    EXPECT_THROW(q->Post(), rtl::EAbort);
    script.Verify();
    // Nothing is left cached, and row 70 is reread with 24.
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(q->FieldByName("ID_FICHA_TECNICA_UNIDADE")->AsInteger(), 70);
    EXPECT_EQ(q->FieldByName("FATOR")->AsFloat(), 24);
    // The stored factor stays 24.
    EXPECT_EQ(Valor("SELECT fator FROM torel_pcp.ficha_tecnica_unidade WHERE id_ficha_tecnica_unidade = 70"), "24.0000");
}

// The items are read through the walk of the sheet's hierarchy, every column
// of which the server describes as computed: a quantity another station
// stored since the tree was read is still not overwritten.
TEST_F(FichaTecnicaDetalhe, AnItemsQuantityAnotherStationChangedMeanwhileIsNotOverwritten) {
    // Item 104 is read into Q_Item before the other station sets its quantity to 9.
    Abre(10);
    db::TQuery* q = editor->Q_Item;
    ASSERT_TRUE(q->Locate("ID_FICHA_TECNICA_ITEM", Variant(104)));
    OutraEstacao({"UPDATE TOREL_PCP.FICHA_TECNICA_ITEM SET QUANTIDADE = 9 WHERE ID_FICHA_TECNICA_ITEM = 104"});
    q->Edit();
    q->FieldByName("QUANTIDADE")->SetAsFloat(5);
    // The post only caches the change; ApplyUpdates sends it to the database.
    q->Post();
    // The update finds the row changed and raises ERecordChanged.
    EXPECT_THROW(q->ApplyUpdates(), db::ERecordChanged);
    // The other station's 9 stays stored.
    EXPECT_EQ(Valor("SELECT quantidade FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica_item = 104"), "9.000000");
}

// Two stations moving items of one sheet at once: the other station's move,
// under way while this one drags, reaches the database first. This station's
// move then waits for it and finds, in the stored rows, that its own would
// make a group its own ancestor or go into a group that is gone: it is
// refused in Portuguese, the tree is read again, and both groups with what
// they hold stay reachable from the root.
TEST_F(FichaTecnicaDetalhe, TwoStationsMovingItemsOfOneSheetAtOnceNeverStoreACycle) {
    struct Caso {
        const char* nome;
        const char* outra;  // the other station's move, behind the sheet's lock
        const char* mensagem;
        const char* forma;  // the tree read again
    } casos[] = {
        {"G2 into G1 while G1 goes into G2",
         "UPDATE TOREL_PCP.FICHA_TECNICA_ITEM SET ID_FICHA_TECNICA_ITEM_PAI = 107 WHERE ID_FICHA_TECNICA_ITEM = 108",
         "Movimentação recusada: outra estação alterou esta Ficha Técnica e o item destino agora é um sub-item do item "
         "movido. Os itens foram lidos novamente.",
         "102:1(203:2(301:3) 201:2(202:3)) 105:1 103:1(104:2) 107:1(108:2 109:2) 101:1"},
        {"G2 deleted while G1 goes into it", "DELETE FROM TOREL_PCP.FICHA_TECNICA_ITEM WHERE ID_FICHA_TECNICA_ITEM = 108",
         "Movimentação recusada: outra estação alterou esta Ficha Técnica e o item destino não é mais um grupo. Os itens "
         "foram lidos novamente.",
         "102:1(203:2(301:3) 201:2(202:3)) 105:1 103:1(104:2) 107:1(109:2) 101:1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // 107, 108 and 109 are recreated each case: G1 and G2 at the root, 109 inside G1.
        Sql("DELETE FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica_item BETWEEN 107 AND 109;"
            "INSERT INTO torel_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, id_ficha_tecnica_item_pai,"
            " tipo, descricao, quantidade, consumo_real, sequencia) VALUES (107, 10, NULL, 'G', 'G1', 0, 0, 7),"
            " (108, 10, NULL, 'G', 'G2', 0, 0, 8), (109, 10, 107, 'G', 'DENTRO DE G1', 0, 0, 9)");
        // The tree is reread with the three groups.
        Abre(10, false);
        // The other station first locks header row 10 with FOR UPDATE, then runs its statement.
        TOutraEstacao outra({"SELECT ID_FICHA_TECNICA FROM TOREL_PCP.FICHA_TECNICA WHERE ID_FICHA_TECNICA = 10 FOR UPDATE",
                             c.outra},
                            true);
        TScript script;
        script.Message("Deseja mover este item?").Answer(mrYes);
        script.Message(c.mensagem).Answer(mrOk);
        editor->TreeList1->SetSelected(No(107));
        // The drop, after Yes, meets the other station's work and is refused with the case's
        // message.
        user::DragDrop(*editor->TreeList1, No(108));
        // The other station's work must have ended.
        EXPECT_TRUE(outra.Termina());
        script.Verify();
        // 107 stays at the root.
        EXPECT_EQ(Valor("SELECT coalesce(id_ficha_tecnica_item_pai, 0) FROM torel_pcp.ficha_tecnica_item"
                        " WHERE id_ficha_tecnica_item = 107"),
                  "0");
        // The reread tree: in the first case 108 is under 107 beside 109; in the second, 108 is
        // gone.
        EXPECT_EQ(Forma(), c.forma);
        // No transaction is left open.
        EXPECT_FALSE(conn.Database().InTransaction());
    }
}

// Two stations making a cycle of components across two sheets at once:
// while this one adds component 30 to sheet 40, the other adds component 40
// to sheet 30 and reaches the database first. This station's check waits for
// it (the lock every component check takes) and then finds the cycle: the
// item is refused and only the other's is stored.
TEST_F(FichaTecnicaDetalhe, TwoStationsAddingComponentsToEachOthersSheetsNeverStoreACycle) {
    // Sheet 40 has no items; component 30 is added to it.
    Abre(40);
    TOutraEstacao outra;
    TScript script;
    NovoComponente30(script)
        .Do("the other station adds component 40 to sheet 30 and holds its work",
            [&](TUser&) {
                // The other station takes the advisory lock keyed by hashtext of the table and
                // column names, then stores 302, which puts component 40 into sheet 30.
                outra.Comeca({"SELECT CAST(pg_advisory_xact_lock(hashtext('TOREL_PCP.FICHA_TECNICA_ITEM'),"
                              " hashtext('ID_FICHA_TECNICA_COMPONENTE')) AS VARCHAR(1)) FROM DUAL",
                              "INSERT INTO TOREL_PCP.FICHA_TECNICA_ITEM (ID_FICHA_TECNICA_ITEM, ID_FICHA_TECNICA, TIPO,"
                              " ID_FICHA_TECNICA_COMPONENTE, CODIGO_UNIDADE_MEDIDA, QUANTIDADE, CONSUMO_REAL, SEQUENCIA)"
                              " VALUES (302, 30, 'C', 40, 'KG', 1, 1, 2)"},
                             true);
            })
        .Click("B_Grava")
        .Click("B_Sair");
    // After its wait, this station's check finds 40 under 30 and refuses.
    script.Message("Componente inválido! O componente não poder ser igual à Ficha Técnica !").Answer(mrOk);
    script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
    editor->btnIncluiItem->Click();
    EXPECT_TRUE(outra.Termina());
    script.Verify();
    // Of sheets 30 and 40, only the other station's 30>40 is stored.
    EXPECT_EQ(Valor("SELECT string_agg(id_ficha_tecnica || '>' || id_ficha_tecnica_componente, ',')"
                    " FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica IN (30, 40) AND tipo = 'C'"),
              "30>40");
}

// Two stations adding a process line or a material item to one sheet at
// once: the window proposed the number after the highest stored, and the
// other station's row with that number reaches the database first. The
// proposed number is then taken again after the other's; a number the user
// typed stays his.
TEST_F(FichaTecnicaDetalhe, TwoStationsAddingRowsToOneSheetAtOnceTakeTwoNumbers) {
    struct Caso {
        const char* nome;
        bool processo;      // a process line, else a material item
        const char* ordem;  // what the user types as the process's order ("" nothing)
        const char* outra;  // the other station's row
        const char* gravado;  // the stored numbers
        const char* esperado;
    } casos[] = {
        {"a process line", true, "",
         "INSERT INTO TOREL_PCP.FICHA_TECNICA_PROCESSO (ID_FICHA_TECNICA_PROCESSO, ID_FICHA_TECNICA, ID_PROCESSO, ORDEM)"
         " VALUES (900, 10, 1, 5)",
         "SELECT string_agg(ordem::text, ',' ORDER BY ordem) FROM torel_pcp.ficha_tecnica_processo WHERE id_ficha_tecnica = 10",
         "4,5,6"},
        {"a process line with its order typed", true, "9",
         "INSERT INTO TOREL_PCP.FICHA_TECNICA_PROCESSO (ID_FICHA_TECNICA_PROCESSO, ID_FICHA_TECNICA, ID_PROCESSO, ORDEM)"
         " VALUES (900, 10, 1, 5)",
         "SELECT string_agg(ordem::text, ',' ORDER BY ordem) FROM torel_pcp.ficha_tecnica_processo WHERE id_ficha_tecnica = 10",
         "4,5,9"},
        {"a material item", false, "",
         "INSERT INTO TOREL_PCP.FICHA_TECNICA_ITEM (ID_FICHA_TECNICA_ITEM, ID_FICHA_TECNICA, TIPO, CODIGO_MATERIAL,"
         " CODIGO_UNIDADE_MEDIDA, QUANTIDADE, CONSUMO_REAL, SEQUENCIA) VALUES (900, 10, 'M', 2003, 'MT', 1, 1, 6)",
         "SELECT string_agg(sequencia::text, ',' ORDER BY sequencia) FROM torel_pcp.ficha_tecnica_item"
         " WHERE id_ficha_tecnica = 10 AND sequencia > 5",
         "6,7"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case clears the process lines, item 900 and sheet 10's new items, then stores a
        // process line with order 4.
        Sql("DELETE FROM torel_pcp.ficha_tecnica_processo; DELETE FROM torel_pcp.ficha_tecnica_item WHERE id_ficha_tecnica_item = 900"
            " OR (id_ficha_tecnica = 10 AND id_ficha_tecnica_item > 1000);"
            "INSERT INTO torel_pcp.ficha_tecnica_processo VALUES (1, 10, 1, 1, 0, 0, 0, 4)");
        Abre(10, false);
        TOutraEstacao outra;
        // During the script step, before the save, the other station locks header 10 and stores
        // its row.
        auto chegaAntes = [&](TUser&) {
            outra.Comeca({"SELECT ID_FICHA_TECNICA FROM TOREL_PCP.FICHA_TECNICA WHERE ID_FICHA_TECNICA = 10 FOR UPDATE", c.outra},
                         true);
        };
        TScript script;
        if (c.processo) {
            auto& janela = script.Window("F_FichaTecnicaDetalheProcesso").Type("edtProcesso", "2");
            // *c.ordem is false for the empty string, so nothing is typed.
            if (*c.ordem) janela.Type("edtOrdem", c.ordem);
            janela.Do("the other station adds its row", chegaAntes).Click("B_Grava");
            editor->btnIncluiProcesso->Click();
        } else {
            script.Window("F_FichaTecnicaDetalheItem")
                .Type("edtCodigo", "2002")
                .Type("edtQuantidade", "1")
                .Type("edtConsumoReal", "1")
                .Do("the other station adds its row", chegaAntes)
                .Click("B_Grava");
            editor->TreeList1->SetSelected(nullptr);
            editor->btnIncluiItem->Click();
        }
        EXPECT_TRUE(outra.Termina());
        script.Verify();
        // Examples: process proposed 5, the other stores 5, this one takes 6, giving "4,5,6"; a
        // typed 9 stays, giving "4,5,9"; item proposed 6, the other stores 6, this one takes 7.
        EXPECT_EQ(Valor(c.gravado), c.esperado);
    }
}

// A new process line whose save the database refused stays a new line in
// edit state; meanwhile another station stores the number proposed to it.
// Saved again, it takes the number after the other's.
TEST_F(FichaTecnicaDetalhe, ANewRowSavedAgainAfterARefusalTakesItsNumberAgain) {
    struct TLimpa {
        // The destructor drops trigger and function when the test leaves its scope, also when an
        // ASSERT returns early.
        ~TLimpa() {
            Sql("DROP TRIGGER IF EXISTS recusa_77 ON torel_pcp.ficha_tecnica_processo;"
                " DROP FUNCTION IF EXISTS torel_pcp.recusa_77()");
        }
    } limpa;
    // The trigger refuses only process 77.
    Sql("DELETE FROM torel_pcp.ficha_tecnica_processo;"
        " INSERT INTO torel_pcp.ficha_tecnica_processo VALUES (1, 10, 1, 1, 0, 0, 0, 4);"
        "CREATE FUNCTION torel_pcp.recusa_77() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " IF NEW.id_processo = 77 THEN RAISE EXCEPTION 'processo 77 recusado'; END IF; RETURN NEW; END $$;"
        "CREATE TRIGGER recusa_77 BEFORE INSERT ON torel_pcp.ficha_tecnica_processo"
        " FOR EACH ROW EXECUTE FUNCTION torel_pcp.recusa_77()");
    Abre(10, false);
    db::TQuery* q = editor->Q_Processo;
    TF_FichaTecnicaDetalheProcesso* janela = editor->F_FichaTecnicaDetalheProcesso;
    // MainTable set to Q_Processo lets Grava work without the window being shown.
    janela->MainTable = q;
    q->Insert();
    // One more than the stored order 4.
    EXPECT_EQ(q->FieldByName("ORDEM")->AsString(), "5");
    q->FieldByName("ID_PROCESSO")->SetAsFloat(77);
    // Grava fails through the trigger.
    EXPECT_ANY_THROW(janela->Grava());
    // Cast to int so gtest prints the states as numbers.
    ASSERT_EQ(int(q->State()), int(db::dsEdit));
    // The other station stores order 5.
    OutraEstacao({"INSERT INTO TOREL_PCP.FICHA_TECNICA_PROCESSO (ID_FICHA_TECNICA_PROCESSO, ID_FICHA_TECNICA, ID_PROCESSO, ORDEM)"
                  " VALUES (900, 10, 1, 5)"});
    q->FieldByName("ID_PROCESSO")->SetAsFloat(2);
    // Saved again with process 2.
    janela->Grava();
    EXPECT_EQ(Valor("SELECT string_agg(ordem::text, ',' ORDER BY ordem) FROM torel_pcp.ficha_tecnica_processo"
                    " WHERE id_ficha_tecnica = 10"),
              "4,5,6");
}

// An item refused by its rules, one on its own values and one against the
// stored sheets under the lock of every component check: the message is
// shown once the save's unit is undone, so no station waits on this one's
// locks while the user reads it.
TEST_F(FichaTecnicaDetalhe, AnItemsRefusalIsShownWithNoTransactionOrLockHeld) {
    // Two refusals: a component with quantity 0 on sheet 40, and component 20 on sheet 30, where
    // sheet 20 already holds 30.
    struct Caso {
        double ficha;
        const char* componente;
        const char* quantidade;
        const char* mensagem;
    } casos[] = {
        {40, "30", "0", "É necessário que o consumo previsto seja maior que zero!"},
        {30, "20", "1", "Componente inválido! O componente não poder ser igual à Ficha Técnica !"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        Abre(c.ficha);
        // The script records entries in abertas as dialogs show. The first entry, taken at the
        // refusal, must be "0".
        TScriptQueVeTransacoes script;
        script.Window("F_FichaTecnicaDetalheItem")
            .Select("AdrockDBRadioGroup1", "Componente")
            .Type("edtCodigo", c.componente)
            .Type("edtQuantidade", c.quantidade)
            .Type("edtConsumoReal", "1")
            .Click("B_Grava")
            .Click("B_Sair");
        script.Message(c.mensagem).Answer(mrOk);
        script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrNo);
        editor->btnIncluiItem->Click();
        script.Verify();
        ASSERT_FALSE(script.abertas.empty());
        EXPECT_EQ(script.abertas[0], "0");
        // Abre left the header in edit.
        cabecalho->Cancel();
    }
}

// A new component item is stored at once when a substitute is added to it:
// its checks run inside the unit that writes it, so the component lock
// they take is still held when the item's row is written.
TEST_F(FichaTecnicaDetalhe, AComponentStoredForItsSubstituteIsWrittenUnderTheLockOfItsCheck) {
    // Gone after the test however it ends: the other tests store components too.
    struct TGatilho {
        // Drops trigger and function at scope exit.
        ~TGatilho() {
            Sql("DROP TRIGGER IF EXISTS exige_trava ON torel_pcp.ficha_tecnica_item;"
                " DROP FUNCTION IF EXISTS torel_pcp.exige_trava()");
        }
    } gatilho;
    // The trigger rejects a component insert unless the writing session holds a granted advisory
    // lock.
    Sql("CREATE FUNCTION torel_pcp.exige_trava() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " IF NOT EXISTS (SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid() AND granted) THEN"
        " RAISE EXCEPTION 'componente gravado sem a trava'; END IF; RETURN NEW; END $$;"
        " CREATE TRIGGER exige_trava BEFORE INSERT ON torel_pcp.ficha_tecnica_item"
        " FOR EACH ROW WHEN (NEW.tipo = 'C') EXECUTE FUNCTION torel_pcp.exige_trava()");
    // On sheet 40: component 30 with the flag ticked and a substitute added before saving.
    Abre(40);
    TScript script;
    NovoComponente30(script)
        .Click("chkAlteracaoProducao")
        .Click("btnIncluiSubstituto")
        .Click("B_Grava");
    // CARNE gives material 2001.
    script.Window("F_PesquisaGlobal5").Type("Word_Search", "CARNE").Press(VK_RETURN);
    editor->btnIncluiItem->Click();
    script.Verify();
    // Stored once: component 30 with substitute 2001.
    EXPECT_EQ(Valor("SELECT string_agg(i.id_ficha_tecnica_componente || '/' || s.codigo_material, ',')"
                    " FROM torel_pcp.ficha_tecnica_item i JOIN torel_pcp.ficha_tecnica_item_sub s USING (id_ficha_tecnica_item)"
                    " WHERE i.id_ficha_tecnica = 40"),
              "30/2001");
}
