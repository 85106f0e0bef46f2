/*
 * Tests the data grid and the text view of windows. TF_Lista fills an in-memory data set with
 * Rows(), binds it to a grid through a data source, and puts an edit before the grid in tab order.
 * Its key preview turns Enter into a move to the next column while the grid has the focus, and
 * into a move to the next control elsewhere. Window builds the owner, the shown list window and a
 * TUser, and each test drives the grid through that user. It then checks the data set's state and
 * record number, the rendered rows and the text of the whole window.
 */
#include <gtest/gtest.h>

#include "platform/db/datasource.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/textview.h"
#include "tests/support/uitest.h"

using namespace ui;
using ui::test::TUser;
using uitest::TMemDataSet;

namespace {

// Row i gets code i+1, one of the eight names in turn, and price 10.5*(i+1). For example, i=2
// gives 3, "Fraldinha" and 31.5, which the grid renders as "31,5".
std::vector<std::vector<Variant>> Rows(int n) {
    const char* names[] = {"Alcatra", "Picanha", "Fraldinha", "Maminha", "Cupim", "Acém", "Músculo", "Costela"};
    std::vector<std::vector<Variant>> rows;
    for (int i = 0; i < n; ++i) rows.push_back({i + 1, names[i % 8], 10.5 * (i + 1)});
    return rows;
}

// A list window whose Enter moves on as the base windows do: to the next
// control, and inside a data grid to the next column, from the last back to
// the first.
class TF_Lista : public TForm {
public:
    TF_Lista(rtl::TComponent* owner, int rows) : TForm(owner) {
        SetName("F_Lista");
        Caption = "Produtos";
        KeyPreview = true;
        // The data set has three fields, CODIGO, DESCRICAO and PRECO, so a grid with no columns
        // given shows three columns.
        Q_Lista = new TMemDataSet(
            this, {{"CODIGO", db::ftInteger, 0, 0, 0}, {"DESCRICAO", db::ftString, 30, 0, 0}, {"PRECO", db::ftFloat, 0, 0, 0}},
            Rows(rows));
        DS_Lista = new db::TDataSource(this);
        DS_Lista->SetDataSet(Q_Lista);
        Edit1 = NewControl<TEdit>(this, this, "Edit1");
        DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1");
        DBGrid1->SetDataSource(DS_Lista);
        OnKeyPress = [this](rtl::TComponent*, Char& key) {
            if (key != '\r') return;
            if (auto* grid = dynamic_cast<TDBGrid*>(ActiveControl())) {
                // The column index wraps with the modulo. With three columns, Enter on index 2
                // goes back to 0.
                grid->SetSelectedIndex((grid->SelectedIndex() + 1) % grid->Columns.Count());
                return;
            }
            key = 0;
            SelectNext(ActiveControl(), true, true);
        };
        // The data set is opened last, after the grid is bound to its data source.
        Q_Lista->Open();
    }
    const char* ClassName() const override { return "TF_Lista"; }
    TMemDataSet* Q_Lista;
    db::TDataSource* DS_Lista;
    TEdit* Edit1;
    TDBGrid* DBGrid1;
};

struct Window {
    // Members are built in declaration order: owner exists before CreateForm uses it, and form
    // exists before user is bound to it.
    explicit Window(int rows = 3) : form(CreateForm<TF_Lista>(&owner, rows)), user(*form) { form->Show(); }
    rtl::TComponent owner;
    TF_Lista* form;
    TUser user;
};

}  // namespace

TEST(UiGrid, EnterMovesToTheNextColumnAndFromTheLastBackToTheFirst) {
    Window w;
    TDBGrid& grid = *w.form->DBGrid1;
    // From Edit1, Enter moves into the grid and selects its first column.
    w.user.Press(VK_RETURN);
    EXPECT_EQ(w.form->ActiveControl(), &grid);
    EXPECT_EQ(grid.SelectedIndex(), 0);
    std::vector<String> fields;
    for (int i = 0; i < 4; ++i) {
        fields.push_back(grid.SelectedField()->FieldName);
        w.user.Press(VK_RETURN);
    }
    EXPECT_EQ(fields, (std::vector<String>{"CODIGO", "DESCRICAO", "PRECO", "CODIGO"}));
    EXPECT_EQ(grid.SelectedIndex(), 1);
    // Moving between columns never changes the current record.
    EXPECT_EQ(w.form->Q_Lista->RecNo(), 1);  // the same row
}

TEST(UiGrid, TypingIntoACellWritesTheFieldWhenTheCellIsLeft) {
    Window w;
    TDBGrid& grid = *w.form->DBGrid1;
    db::TDataSet& ds = *w.form->Q_Lista;
    w.user.Focus("DBGrid1");
    grid.SetSelectedIndex(1);
    // Typing opens the cell editor and puts the data set into edit state. The field keeps its old
    // value until the cell is left.
    w.user.Type("Contrafilé");
    EXPECT_TRUE(grid.EditorMode());
    EXPECT_EQ(ds.State(), db::dsEdit);
    EXPECT_EQ(ds.FieldByName("DESCRICAO")->AsString(), "Alcatra");
    // The rendered row already shows the typed text, with the editing marker in the indicator
    // column.
    EXPECT_NE(RenderForm(*w.form).find("| I |      1 | Contrafilé  |  10,5 |\n    |   |      2 | Picanha     |    21 |"), String::npos) << RenderForm(*w.form);
    w.user.Press(VK_RETURN);  // the window moves the column: the cell is written
    EXPECT_EQ(ds.FieldByName("DESCRICAO")->AsString(), "Contrafilé");
    w.user.Press(VK_DOWN);  // moving on posts the row
    EXPECT_EQ(ds.State(), db::dsBrowse);
    EXPECT_EQ(ds.RecNo(), 2);

    // In a read-only grid, typing opens no editor and leaves the data set browsing.
    grid.ReadOnly = true;
    w.user.Type("x");
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(ds.State(), db::dsBrowse);
}

// While a cell is typed into, the editing keys work in its text as in an
// edit; Left at its start and Right at its end go on to the next column.
TEST(UiGrid, TheCellBeingTypedIntoTakesTheEditingKeys) {
    Window w;
    TDBGrid& grid = *w.form->DBGrid1;
    db::TDataSet& ds = *w.form->Q_Lista;
    w.user.Focus("DBGrid1");
    grid.SetSelectedIndex(1);
    // The clipboard is emptied so that the later check sees only what Ctrl+Insert copied.
    Clipboard()->SetAsText("");
    w.user.Type("Contra filé");
    // The trace runs as follows: "Contra filé", then the word selected and replaced gives "Contra
    // fino". Home and Delete give "ontra fino". Shift+Right selects "o", and Ctrl+Insert copies
    // it. End and Shift+Insert paste it, giving "ontra finoo".
    w.user.Press(VK_LEFT, {ssShift, ssCtrl});  // "filé" selected
    w.user.Type("fino");
    w.user.Press(VK_HOME);
    w.user.Press(VK_DELETE);
    w.user.Press(VK_RIGHT, {ssShift});
    w.user.Press(VK_INSERT, {ssCtrl});
    w.user.Press(VK_END);
    w.user.Press(VK_INSERT, {ssShift});
    w.user.Press('A', {ssCtrl});
    // After Ctrl+A, Left only collapses the selection to the start of the text, so the grid stays
    // in the same column.
    w.user.Press(VK_LEFT);  // the selection ends at the start: still in the cell
    EXPECT_EQ(grid.SelectedIndex(), 1);
    EXPECT_EQ(Clipboard()->AsText(), "o");
    w.user.Press(VK_END);
    w.user.Press(VK_RIGHT);  // past the end: the next column, the cell written
    EXPECT_EQ(grid.SelectedIndex(), 2);
    EXPECT_EQ(ds.FieldByName("DESCRICAO")->AsString(), "ontra finoo");
}

TEST(UiGrid, DownPastTheLastRowAppendsOnlyWhenTheGridMayEdit) {
    Window w(2);
    db::TDataSet& ds = *w.form->Q_Lista;
    w.user.Focus("DBGrid1");
    w.form->DBGrid1->ReadOnly = true;
    // With two rows, the first Down reaches row 2, and the second Down at the last row does
    // nothing while the grid is read-only.
    w.user.Press(VK_DOWN);
    w.user.Press(VK_DOWN);
    EXPECT_EQ(ds.State(), db::dsBrowse);
    EXPECT_EQ(ds.RecNo(), 2);
    w.form->DBGrid1->ReadOnly = false;
    // Once the grid may edit, Down past the last row appends a new row.
    w.user.Press(VK_DOWN);
    EXPECT_EQ(ds.State(), db::dsInsert);
    w.user.Focus("Edit1");  // leaving the grid drops the untouched new row
    EXPECT_EQ(ds.State(), db::dsBrowse);
    EXPECT_EQ(ds.RecordCount(), 2);
}

TEST(UiGrid, TheRowsInViewFollowTheCurrentRecordWithoutRunningScrollEvents) {
    Window w(8);
    db::TDataSet& ds = *w.form->Q_Lista;
    int scrolls = 0;
    ds.AfterScroll = [&](db::TDataSet*) { ++scrolls; };
    ds.SetRecNo(7);
    // The counter is reset after SetRecNo, so that only scrolls caused by the rendering are
    // counted.
    scrolls = 0;
    const std::vector<String> rows = w.form->DBGrid1->ViewRows();
    // Five data rows fit, so current record 7 sits at the bottom and records 3 to 7 are shown.
    ASSERT_EQ(rows.size(), 6u);  // the title and the five rows the grid has room for
    EXPECT_EQ(rows[1], "|   |        3 | Fraldinha |  31,5 |");
    EXPECT_EQ(rows[5], "| > |        7 | Músculo   |  73,5 |");
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(ds.RecNo(), 7);

    ds.Last();
    // Next at the last record sets Eof without leaving record 8, and the rendering keeps it there.
    ds.Next();
    w.form->DBGrid1->ViewRows();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 8);

    // A grid that grows shows more rows at once, a shrinking one fewer.
    ds.First();
    // Table's argument sets how many data rows are produced, taken from the first record on.
    EXPECT_EQ(w.form->DBGrid1->Table(2).Rows.size(), 2u);
    EXPECT_EQ(w.form->DBGrid1->Table(6).Rows.size(), 6u);
    EXPECT_EQ(w.form->DBGrid1->Table(3).Rows.size(), 3u);
}

TEST(UiGrid, ColumnsTitlesAndTitleClicks) {
    Window w;
    TDBGrid& grid = *w.form->DBGrid1;
    ASSERT_EQ(grid.Columns.Count(), 3);  // one per field until columns are given
    // The default columns take their titles from the fields' display labels.
    w.form->Q_Lista->FieldByName("DESCRICAO")->SetDisplayLabel("Descrição");
    EXPECT_EQ(grid.Columns[1]->Title.Caption(), "Descrição");

    TColumn* clicked = nullptr;
    grid.OnTitleClick = [&](TColumn* column) { clicked = column; };
    w.user.ClickTitle("DBGrid1", "Descrição");
    EXPECT_EQ(clicked, grid.Columns[1]);

    // Once a column is added, only the given columns are shown, so the count drops from three to
    // one.
    TColumn* code = grid.Columns.Add();
    code->FieldName = "CODIGO";
    code->Title.SetCaption("Código");
    EXPECT_EQ(grid.Columns.Count(), 1);
    EXPECT_TRUE(grid.SetTextProperty("Columns[0].Title.Caption", "Code"));
    EXPECT_EQ(code->Title.Caption(), "Code");
    // A property path naming a column that does not exist is refused.
    EXPECT_FALSE(grid.SetTextProperty("Columns[1].Title.Caption", "x"));
    EXPECT_EQ(grid.ViewRows().at(1), "| > |      1 |");
}

TEST(UiTextView, ASmallWindowWithAGridReadsAsAPersonSeesIt) {
    Window w;
    TF_Lista& f = *w.form;
    // These controls are added after the window is shown, to check that the text view reflects
    // later additions.
    auto* bar = NewControl<TPanel>(&f, &f, "Panel_ToolBar");
    auto* novo = NewControl<TSpeedButton>(&f, bar, "B_Novo");
    novo->Caption = "&Novo";
    auto* grava = NewControl<TSpeedButton>(&f, bar, "B_Grava");
    grava->Caption = "&Grava";
    grava->SetEnabled(false);
    auto* hidden = NewControl<TSpeedButton>(&f, bar, "B_Tabela");
    hidden->SetVisible(false);
    auto* ativo = NewControl<TCheckBox>(&f, &f, "CheckBox1");
    ativo->Caption = "Somente &ativos";
    ativo->SetChecked(true);
    auto* pages = NewControl<TPageControl>(&f, &f, "PageControl1");
    auto* geral = NewControl<TTabSheet>(&f, pages, "tabGeral");
    geral->Caption = "&Geral";
    auto* fiscal = NewControl<TTabSheet>(&f, pages, "tabFiscal");
    fiscal->Caption = "Fiscal";
    NewControl<TLabel>(&f, geral, "Label1")->Caption = "&Código";
    NewControl<TLabel>(&f, fiscal, "Label2")->Caption = "NCM";
    f.Edit1->SetText("carne");
    f.Q_Lista->Next();

    // In the expected text, B_Tabela is left out because it is hidden, & markers are dropped, and
    // the current column is bracketed. Only the active tab's controls are listed, so Label2 is
    // absent. ">" marks record 2, which became current through Next.
    EXPECT_EQ(RenderForm(f),
              "TF_Lista F_Lista \"Produtos\"\n"
              "  TEdit Edit1 \"carne\" (focused)\n"
              "  TDBGrid DBGrid1\n"
              "    |   | [CODIGO] | DESCRICAO | PRECO |\n"
              "    |   |        1 | Alcatra   |  10,5 |\n"
              "    | > |        2 | Picanha   |    21 |\n"
              "    |   |        3 | Fraldinha |  31,5 |\n"
              "  TPanel Panel_ToolBar\n"
              "    TSpeedButton B_Novo [Novo]\n"
              "    TSpeedButton B_Grava [Grava] (disabled)\n"
              "  TCheckBox CheckBox1 [x] \"Somente ativos\"\n"
              "  TPageControl PageControl1 tabs: [Geral] Fiscal\n"
              "    TTabSheet tabGeral \"Geral\"\n"
              "      TLabel Label1 \"Código\"\n");
    // With ShowHidden set, the hidden button is listed and flagged.
    EXPECT_NE(RenderForm(f, {.ShowHidden = true}).find("TSpeedButton B_Tabela [] (hidden)"), String::npos);
}
