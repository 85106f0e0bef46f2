/*
 * Tests data-aware edit, check box, radio group, lookup combo box and text label controls against
 * one product dataset. TF_Produto binds each control to a field of Q_Produto through DS_Produto
 * and points the lookup at a second dataset of families. Window builds and shows that form with a
 * TUser to drive it. Tests type, click, tab and press keys, then check control text, the dataset
 * state and field values. Apart from the lookup, values reach a field only when the control is
 * left, the record is posted or the active control is cleared.
 */
#include <gtest/gtest.h>

#include "platform/db/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/textview.h"
#include "tests/support/uitest.h"

using namespace ui;
using ui::test::TScript;
using ui::test::TUser;
using uitest::TMemDataSet;

namespace {

// ATIVO and TIPO hold one-letter codes, and FAMILIA holds a key matched against Q_Familia's SEQ.
std::vector<db::ColumnDesc> ProductColumns() {
    return {{"CODIGO", db::ftInteger, 0, 0, 0},  {"DESCRICAO", db::ftString, 30, 0, 0},
            {"PRECO", db::ftFloat, 0, 0, 0},     {"ATIVO", db::ftString, 1, 0, 0},
            {"TIPO", db::ftString, 1, 0, 0},     {"FAMILIA", db::ftInteger, 0, 0, 0}};
}

// The third row has nulls in every field after DESCRICAO, so moving to it shows each control's
// null state.
std::vector<std::vector<Variant>> ProductRows() {
    return {{1, "Alcatra", 1234.5, "S", "P", 10},
            {2, "Picanha", 89.9, "N", "M", 20},
            {3, "Fraldinha", rtl::Null, rtl::Null, rtl::Null, rtl::Null}};
}

// A product window: one data-aware control of each kind over one query.
class TF_Produto : public TForm {
public:
    // When editable is false, the dataset refuses edits, which the read-only test uses as its
    // first case.
    TF_Produto(rtl::TComponent* owner, bool editable) : TForm(owner) {
        SetName("F_Produto");
        Caption = "Produto";
        Q_Produto = new TMemDataSet(this, ProductColumns(), ProductRows(), editable);
        Q_Produto->SetName("Q_Produto");
        DS_Produto = new db::TDataSource(this);
        DS_Produto->SetDataSet(Q_Produto);
        Q_Familia = new TMemDataSet(this, {{"SEQ", db::ftInteger, 0, 0, 0}, {"NOME", db::ftString, 20, 0, 0}},
                                    {{10, "Bovinos"}, {20, "Suínos"}}, false);
        DS_Familia = new db::TDataSource(this);
        DS_Familia->SetDataSet(Q_Familia);

        DBEdit1 = Bind(NewControl<TDBEdit>(this, this, "DBEdit1"), "DESCRICAO");
        DBEdit2 = Bind(NewControl<TDBEdit>(this, this, "DBEdit2"), "PRECO");
        DBCheckBox1 = Bind(NewControl<TDBCheckBox>(this, this, "DBCheckBox1"), "ATIVO");
        DBCheckBox1->Caption = "Ativo";
        DBCheckBox1->ValueChecked = "S";
        DBCheckBox1->ValueUnchecked = "N";
        DBRadioGroup1 = Bind(NewControl<TDBRadioGroup>(this, this, "DBRadioGroup1"), "TIPO");
        DBRadioGroup1->Caption = "Tipo";
        DBRadioGroup1->Items.SetText("Matéria-prima\nProduto");
        // Values match Items by position: "Matéria-prima" writes "M" and "Produto" writes "P".
        // Alcatra's TIPO "P" therefore gives ItemIndex 1.
        DBRadioGroup1->Values.SetText("M\nP");
        // The lookup shows the NOME whose SEQ equals FAMILIA. For Alcatra, 10 shows "Bovinos".
        DBLookup1 = Bind(NewControl<TDBLookupComboBox>(this, this, "DBLookup1"), "FAMILIA");
        DBLookup1->SetListSource(DS_Familia);
        DBLookup1->KeyField = "SEQ";
        DBLookup1->ListField = "NOME";
        DBText1 = Bind(NewControl<TDBText>(this, this, "DBText1"), "CODIGO");
        Q_Familia->Open();
        Q_Produto->Open();
        // 1234.5 shows as "1.234,50" while the edit is unfocused and as "1234,50" while it has the
        // focus.
        Q_Produto->FieldByName("PRECO")->DisplayFormat = "#,##0.00";
        Q_Produto->FieldByName("PRECO")->EditFormat = "0.00";
        // Positions on Alcatra, the record every test starts from.
        Q_Produto->First();
    }
    const char* ClassName() const override { return "TF_Produto"; }

    // Sets the data source before the field, then returns the control so creation and binding fit
    // in one assignment.
    template <class T>
    T* Bind(T* control, const char* field) {
        control->SetDataSource(DS_Produto);
        control->SetDataField(field);
        return control;
    }
    // Reads the field as stored in the current record, not what a control is still holding.
    String Field(const char* name) const { return Q_Produto->FieldByName(name)->AsString(); }

    TMemDataSet* Q_Produto;
    db::TDataSource* DS_Produto;
    TMemDataSet* Q_Familia;
    db::TDataSource* DS_Familia;
    TDBEdit* DBEdit1;
    TDBEdit* DBEdit2;
    TDBCheckBox* DBCheckBox1;
    TDBRadioGroup* DBRadioGroup1;
    TDBLookupComboBox* DBLookup1;
    TDBText* DBText1;
};

// Members are built in declaration order. The owner exists before CreateForm uses it, and the form
// exists before the TUser binds to it.
struct Window {
    explicit Window(bool editable = true) : form(CreateForm<TF_Produto>(&owner, editable)), user(*form) { form->Show(); }
    rtl::TComponent owner;
    TF_Produto* form;
    TUser user;
};

}  // namespace

// ViewText quotes the label's text.
TEST(UiDataControls, AnEditWritesItsFieldWhenLeftAndFollowsTheRecord) {
    Window w;
    TF_Produto& f = *w.form;
    EXPECT_EQ(f.DBEdit1->Text(), "Alcatra");
    EXPECT_EQ(f.DBEdit2->Text(), "1.234,50");  // display format while not focused
    EXPECT_EQ(f.DBText1->ViewText(), "\"1\"");

    // The first keystroke starts an edit, but the field keeps its old value until the edit is
    // left.
    w.user.Type("DBEdit1", "Maminha");
    EXPECT_EQ(f.Q_Produto->State(), db::dsEdit);  // typing put the dataset into edit
    EXPECT_EQ(f.Field("DESCRICAO"), "Alcatra");   // nothing written yet
    w.user.Press(VK_TAB);
    EXPECT_EQ(f.Field("DESCRICAO"), "Maminha");
    EXPECT_EQ(f.DBEdit2->Text(), "1234,50");  // the edit format while it has the focus

    // After posting, Next refreshes every control from Picanha.
    f.Q_Produto->Post();
    f.Q_Produto->Next();
    EXPECT_EQ(f.DBEdit1->Text(), "Picanha");
    EXPECT_EQ(f.DBEdit2->Text(), "89,90");
    EXPECT_EQ(f.DBText1->ViewText(), "\"2\"");
}

// Posting collects the text still held by the focused edit and leaves the focus where it was.
TEST(UiDataControls, PostAndAClearedActiveControlTakeWhatTheFocusedEditHolds) {
    Window w;
    TF_Produto& f = *w.form;
    w.user.Type("DBEdit1", "Cupim");
    f.Q_Produto->Post();  // the dataset asks its controls for their data
    EXPECT_EQ(f.Field("DESCRICAO"), "Cupim");
    EXPECT_EQ(f.ActiveControl(), f.DBEdit1);

    // SelectAll makes the typed text replace the old text rather than append to it.
    f.DBEdit1->SelectAll();
    w.user.Type("Acém");
    // Clearing the active control also writes its text into the field.
    f.SetActiveControl(nullptr);
    EXPECT_EQ(f.Field("DESCRICAO"), "Acém");
    EXPECT_EQ(f.ActiveControl(), nullptr);
}

TEST(UiDataControls, AValueTheFieldRefusesKeepsTheFocusAndEscGivesTheFieldBack) {
    // The script expects the conversion error message. Without it, the message would be an
    // unexpected dialog.
    TScript script;
    Window w;
    TF_Produto& f = *w.form;
    script.MessageContaining("'12x' não é um valor válido para o campo PRECO. Informe um número");
    w.user.Type("DBEdit2", "12x");
    // The refused value keeps the focus on the edit and selects the 3 characters for correction.
    w.user.Press(VK_TAB);
    EXPECT_EQ(f.ActiveControl(), f.DBEdit2);
    EXPECT_EQ(f.DBEdit2->SelLength(), 3);  // the refused text is selected for correction

    // Escape restores the field's value in the edit format, after which Tab moves on and PRICE
    // still holds 1234.5.
    w.user.Press(VK_ESCAPE);
    EXPECT_EQ(f.DBEdit2->Text(), "1234,50");
    w.user.Press(VK_TAB);
    EXPECT_EQ(f.ActiveControl(), f.DBCheckBox1);
    EXPECT_DOUBLE_EQ(f.Q_Produto->FieldByName("PRECO")->AsFloat(), 1234.5);
}

TEST(UiDataControls, ControlsRefuseTypingWhenTheFieldOrDatasetCannotChange) {
    struct Case {
        const char* name;
        bool editableDataSet;
        bool fieldReadOnly;
        bool controlReadOnly;
    };
    // Each case blocks editing at a different layer: the dataset, the field or the control.
    const Case cases[] = {
        {"dataset without cached updates or update object", false, false, false},
        {"read-only field", true, true, false},
        {"read-only control", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w(c.editableDataSet);
        TF_Produto& f = *w.form;
        f.Q_Produto->FieldByName("DESCRICAO")->ReadOnly = c.fieldReadOnly;
        f.DBEdit1->ReadOnly = c.controlReadOnly;
        // The key is swallowed. The text stays "Alcatra", no edit starts, and the rendering marks
        // the edit read-only and focused.
        w.user.Type("DBEdit1", "X");
        EXPECT_EQ(f.DBEdit1->Text(), "Alcatra");
        EXPECT_EQ(f.Q_Produto->State(), db::dsBrowse);
        EXPECT_NE(RenderForm(f).find("TDBEdit DBEdit1 \"Alcatra\" (read-only, focused)"), String::npos);
    }
}

TEST(UiDataControls, CheckBoxAndRadioGroupWriteTheirValuesWhenLeft) {
    Window w;
    TF_Produto& f = *w.form;
    int groupClicks = 0;
    f.DBRadioGroup1->OnClick = [&](rtl::TComponent*) { ++groupClicks; };
    // ATIVO "S" checks the box, and TIPO "P" selects item 1.
    EXPECT_TRUE(f.DBCheckBox1->Checked());
    EXPECT_EQ(f.DBRadioGroup1->ItemIndex(), 1);

    // Selecting in the radio group leaves the check box, which writes "N". TIPO still holds "P"
    // until Tab leaves the group.
    w.user.Click("DBCheckBox1");
    w.user.Select("DBRadioGroup1", "Matéria-prima");
    EXPECT_EQ(f.Field("ATIVO"), "N");  // the check box was left for the radio group
    EXPECT_EQ(f.Field("TIPO"), "P");
    w.user.Press(VK_TAB);
    EXPECT_EQ(f.Field("TIPO"), "M");
    // OnClick fired once for the user's choice.
    EXPECT_EQ(groupClicks, 1);

    f.Q_Produto->Post();
    // Moving to the null row greys the box and clears the group's choice without firing OnClick.
    f.Q_Produto->Last();  // a null field: grayed box, no item chosen, no click
    EXPECT_EQ(f.DBCheckBox1->State(), cbGrayed);
    EXPECT_EQ(f.DBRadioGroup1->ItemIndex(), -1);
    EXPECT_EQ(groupClicks, 1);
}

// A disabled item cannot be chosen, neither by a click nor by the arrows,
// which pass over it; choosing it in code still works.
TEST(UiDataControls, ADisabledRadioItemIsNotChosenByTheUser) {
    Window w;
    TF_Produto& f = *w.form;
    // Three items, so index 1 ("Embalagem", value "E") sits between the two that are disabled
    // later.
    f.DBRadioGroup1->Items.SetText("Matéria-prima\nEmbalagem\nProduto");
    f.DBRadioGroup1->Values.SetText("M\nE\nP");
    f.DBRadioGroup1->SetItemIndex(2);
    f.DBRadioGroup1->SetItemEnabled(1, false);
    // SelectItem on a disabled item is refused: the index stays 2 and no edit starts.
    f.DBRadioGroup1->SelectItem(1);
    EXPECT_EQ(f.DBRadioGroup1->ItemIndex(), 2);
    EXPECT_EQ(f.Q_Produto->State(), db::dsBrowse);  // the refused click does not start an edit

    w.user.Focus("DBRadioGroup1");
    // From index 2, Up skips the disabled index 1 and lands on "M". Down skips it again and
    // returns to "P".
    w.user.Press(VK_UP);
    EXPECT_EQ(f.DBRadioGroup1->Value(), "M");
    w.user.Press(VK_DOWN);
    EXPECT_EQ(f.DBRadioGroup1->Value(), "P");
    f.DBRadioGroup1->SetItemEnabled(2, false);
    // With items 1 and 2 disabled, Up still reaches "M", and Down finds nothing enabled below.
    w.user.Press(VK_UP);
    EXPECT_EQ(f.DBRadioGroup1->Value(), "M");
    w.user.Press(VK_DOWN);  // nothing enabled below
    EXPECT_EQ(f.DBRadioGroup1->Value(), "M");

    // Setting the index in code ignores the disabled flag.
    f.DBRadioGroup1->SetItemIndex(1);
    EXPECT_EQ(f.DBRadioGroup1->Value(), "E");
}

TEST(UiDataControls, TheLookupShowsTheListTextAndWritesTheKeyAtOnce) {
    Window w;
    TF_Produto& f = *w.form;
    EXPECT_EQ(f.DBLookup1->Text(), "Bovinos");
    // Choosing "Suínos" writes its key 20 at once, without leaving the control.
    w.user.Select("DBLookup1", "Suínos");
    EXPECT_EQ(f.Q_Produto->FieldByName("FAMILIA")->AsInteger(), 20);
    EXPECT_EQ(f.DBLookup1->ViewText(), "\"Suínos\"");
}
