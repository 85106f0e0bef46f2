/*
 * Tests a data-bound banded grid view over a three-row in-memory dataset. TF_Itens builds the
 * dataset, its data source, the grid and one banded view with two bands, three columns and two
 * footer summaries, and opens the dataset last. Each test creates that form under a stack owner,
 * sometimes shows it, and drives it through view calls such as HeaderClick, CellClick,
 * ContentColors and ApplyBestFit, or through a TUser that types and presses keys. The assertions
 * read back the dataset's state and field values and the grid's text rendering from ViewRows or
 * Table.
 */
#include <gtest/gtest.h>

#include "platform/db/datasource.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/useractions.h"
#include "tests/support/uitest.h"

using namespace ui;
using ui::test::TUser;
using uitest::TMemDataSet;

namespace {

// Window under test. Its members are public so each test can reach the dataset, view, band and
// columns directly.
class TF_Itens : public TForm {
public:
    explicit TF_Itens(rtl::TComponent* owner) : TForm(owner) {
        SetName("F_Itens");
        Caption = "Itens";
        // Picanha has a null OBS and Cupim a null QTDE. These show as blank cells, and the QTDE
        // sum is 2.5 + 1.0 = 3.5.
        Q_Itens = new TMemDataSet(this,
                                  {{"ITEM", db::ftString, 20, 0, 0}, {"QTDE", db::ftFloat, 0, 0, 0},
                                   {"OBS", db::ftString, 20, 0, 0}},
                                  {{"Alcatra", 2.5, "a"}, {"Picanha", 1.0, rtl::Null}, {"Cupim", rtl::Null, "c"}});
        DS_Itens = new db::TDataSource(this);
        DS_Itens->SetDataSet(Q_Itens);
        cxGrid1 = NewControl<TcxGrid>(this, this, "cxGrid1");
        cxGrid1->Height = 120;
        View = new TcxGridDBBandedTableView(this);
        View->SetName("cxGrid1DBBandedTableView1");
        View->DataController.SetDataSource(DS_Itens);
        View->OptionsView.Footer = true;
        cxGrid1->AddLevel()->SetGridView(View);
        View->AddBand()->Caption = "Produto";
        Aprovacao = View->AddBand();
        Aprovacao->Caption = "Aprovação";
        // Item and Quantidade go in band 0 ("Produto") and OBS in band 1 ("Aprovação"). With an
        // empty caption the header shows the field name OBS.
        Item = Column("ITEM", "Item", 0);
        Qtde = Column("QTDE", "Quantidade", 0);
        Obs = Column("OBS", "", 1);
        // The typing and F3 tests rely on Item refusing edits.
        Item->Options.Editing = false;
        // The count is tied to the Item column and shows "3 itens". The sum below is tied only by
        // field name and is footer item 1, which the first test reads.
        auto* count = View->DataController.Summary.FooterSummaryItems.Add();
        count->Kind = skCount;
        count->Column = Item;
        count->Format = "0 itens";
        auto* sum = View->DataController.Summary.FooterSummaryItems.Add();
        sum->FieldName = "QTDE";
        sum->Format = "#,##0.00";
        Q_Itens->Open();
    }
    const char* ClassName() const override { return "TF_Itens"; }
    // Creates a column on View, binds it to a field and a band, and returns it. Within a band,
    // columns appear in creation order, so Item comes before Quantidade.
    TcxGridDBBandedColumn* Column(const char* field, const char* caption, int band) {
        TcxGridDBBandedColumn* c = View->CreateColumn();
        c->DataBinding.FieldName = field;
        c->Caption = caption;
        c->Position.BandIndex = band;
        return c;
    }
    TMemDataSet* Q_Itens;
    db::TDataSource* DS_Itens;
    TcxGrid* cxGrid1;
    TcxGridDBBandedTableView* View;
    TcxGridBand* Aprovacao;
    TcxGridDBBandedColumn* Item;
    TcxGridDBBandedColumn* Qtde;
    TcxGridDBBandedColumn* Obs;
};

}  // namespace

// In ViewRows the focused column's header is bracketed, numbers use a decimal comma, and the last
// row holds the footer summaries in their formats.
TEST(UiCxGrid, TheViewShowsItsBandsColumnsRowsAndFooterSummaries) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Itens>(&owner);
    EXPECT_EQ(f->FindComponent("cxGrid1DBBandedTableView1"), f->View);
    EXPECT_STREQ(f->View->ClassName(), "TcxGridDBBandedTableView");
    // The field name is matched regardless of case: "qtde" finds the QTDE column.
    EXPECT_EQ(f->View->GetColumnByFieldName("qtde"), f->Qtde);
    EXPECT_EQ(f->View->DataController.Summary.FooterSummaryValues(1).AsDouble(), 3.5);
    EXPECT_EQ(f->cxGrid1->ViewRows(), (std::vector<String>{
                                          "bands: Produto | Aprovação",
                                          "| [Item]  | Quantidade | OBS |",
                                          "| Alcatra |        2,5 | a   |",
                                          "| Picanha |          1 |     |",
                                          "| Cupim   |            | c   |",
                                          "| 3 itens |       3,50 |     |",
                                      }));
    // Hiding a band hides its columns, so the OBS header cell disappears.
    f->Aprovacao->Visible = false;
    EXPECT_EQ(f->cxGrid1->ViewRows().at(1), "| [Item]  | Quantidade |");
}

// The handler runs after the sort order changes, so it records the new order. A second click on
// the same column reverses it. A click on another column sorts that column ascending and clears
// the first, which leaves Qtde at soNone.
TEST(UiCxGrid, HeaderClicksSortAscendingThenReverseAndTellTheWindow) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Itens>(&owner);
    std::vector<std::pair<String, TcxDataSortOrder>> clicks;
    f->View->OnColumnHeaderClick = [&](TcxGridDBTableView*, TcxGridDBColumn* column) {
        clicks.emplace_back(column->DataBinding.FieldName, column->SortOrder);
    };
    f->View->HeaderClick(f->Qtde);
    f->View->HeaderClick(f->Qtde);
    f->View->HeaderClick(f->Item);
    EXPECT_EQ(clicks, (std::vector<std::pair<String, TcxDataSortOrder>>{
                          {"QTDE", soAscending}, {"QTDE", soDescending}, {"ITEM", soAscending}}));
    EXPECT_EQ(f->Qtde->SortOrder, soNone);
}

// Other exists only to take the focus away from the grid.
TEST(UiCxGrid, TypingEditsOnlyEditableColumnsAndIsWrittenWhenTheGridIsLeft) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Itens>(&owner);
    auto* other = NewControl<TEdit>(f, f, "Edit1");
    f->Show();
    TUser user(*f);
    // The dataset stays in browse, so the refused keystroke started no edit.
    user.Type("cxGrid1", "x");  // "Item" cannot be edited
    EXPECT_EQ(f->Q_Itens->State(), db::dsBrowse);
    // Right moves to Quantidade and Down moves to record index 1 (Picanha), where "4,25" is typed.
    user.Press(VK_RIGHT);
    user.Press(VK_DOWN);
    user.Type("4,25");
    EXPECT_EQ(f->View->DataController.FocusedRecordIndex(), 1);
    EXPECT_EQ(f->cxGrid1->ViewRows().at(1), "| Item    | [Quantidade] | OBS |");
    // ViewRows row 3 is the second data row, after the band and header rows.
    EXPECT_EQ(f->cxGrid1->ViewRows().at(3), "| Picanha |         4,25 |     |");
    // Moving the focus out of the grid writes the typed value into QTDE, and the focus does move.
    user.Focus("Edit1");
    EXPECT_DOUBLE_EQ(f->Q_Itens->FieldByName("QTDE")->AsFloat(), 4.25);
    EXPECT_EQ(other->Focused(), true);
}

TEST(UiCxGrid, TheSpaceBarTicksACheckBoxColumnAndTypingLeavesIt) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Itens>(&owner);
    // A ticked box writes "S" and an unticked one writes "N".
    f->Obs->CheckBox = TcxCheckBoxProperties{"S", "N"};
    f->Show();
    TUser user(*f);
    f->View->Controller.SetFocusedColumn(f->Obs);
    auto obs = [&] { return f->Q_Itens->FieldByName("OBS")->AsString(); };
    // A letter typed into a check-box column changes nothing and starts no edit.
    user.Type("cxGrid1", "x");
    EXPECT_EQ(obs(), "a");
    EXPECT_EQ(f->Q_Itens->State(), db::dsBrowse);
    // A value that is neither counts as unticked.
    user.Type(" ");
    // The first tick starts an edit.
    EXPECT_EQ(obs(), "S");
    EXPECT_EQ(f->Q_Itens->State(), db::dsEdit);
    user.Type(" ");
    EXPECT_EQ(obs(), "N");
    // Leaving the row posts it, so the dataset returns to browse. Picanha's null OBS then counts
    // as unticked and ticks to "S".
    user.Press(VK_DOWN);
    EXPECT_EQ(f->Q_Itens->State(), db::dsBrowse);
    user.Type(" ");
    EXPECT_EQ(obs(), "S");
    // Only where the column may be edited.
    f->Obs->Options.Editing = false;
    // Down moves to Cupim; with editing off, its "c" stays.
    user.Press(VK_DOWN);
    user.Type(" ");
    EXPECT_EQ(obs(), "c");
}

// A click on the box of another row moves there and ticks it in one user
// action; the ticked row, edited, shows on its own line with its record.
TEST(UiCxGrid, AClickOnACheckBoxOfAnotherRowTicksThatRowOnItsOwnLine) {
    // Both the record move and the cell click run inside one user::Choose.
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Itens>(&owner);
    f->Obs->CheckBox = TcxCheckBoxProperties{"S", "N"};
    f->Show();
    // The result of this first Table call is discarded.
    f->View->Table(5);
    user::Choose(*f->cxGrid1, [&] {
        // MoveBy(2) lands on Cupim, the third record, whose "c" counts as unticked and becomes
        // "S".
        f->Q_Itens->MoveBy(2);
        f->View->CellClick(f->Obs);
    });
    EXPECT_EQ(f->Q_Itens->State(), db::dsEdit);
    EXPECT_EQ(f->View->Controller.FocusedColumn(), f->Obs);
    // Rows hold the cell texts, with OBS in column 2. Marks carries "I" only on the row under
    // edit, and Records gives each row's 1-based record number.
    const TTextTable t = f->View->Table(5);
    ASSERT_EQ(t.Rows.size(), 3u);
    const struct {
        const char* obs;
        const char* marca;
        int registro;
    } linhas[] = {{"a", "", 1}, {"", "", 2}, {"S", "I", 3}};
    for (size_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(t.Rows[r][2], linhas[r].obs);
        EXPECT_EQ(t.Marks[r], linhas[r].marca);
        EXPECT_EQ(t.Records[r], linhas[r].registro);
    }
    // A click on a text cell only focuses its column.
    f->View->CellClick(f->Qtde);
    EXPECT_EQ(f->View->Controller.FocusedColumn(), f->Qtde);
    EXPECT_EQ(f->Q_Itens->FieldByName("OBS")->AsString(), "S");
}

// Without a handler, rows use the window's text and background colours.
TEST(UiCxGrid, RowColoursComeFromTheWindowWithTheRowReadable) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Itens>(&owner);
    TColor texto, fundo;
    f->View->ContentColors(1, texto, fundo);
    EXPECT_EQ(texto, clWindowText);
    EXPECT_EQ(fundo, clWindow);
    // The handler reads ITEM from the dataset, so ContentColors must position the dataset on the
    // row it asks about. The selected flag marks the current record.
    f->View->OnGetContentColors = [&](TcxGridDBTableView*, int, bool selected, TColor& t, TColor& c) {
        t = f->Q_Itens->FieldByName("ITEM")->AsString() == "Cupim" ? clRed : clBlack;
        if (selected) c = clNavy;
    };
    // RecNo is 1-based, so RecNo 2 makes record index 1 (Picanha) the selected row with a navy
    // background. Record 2 (Cupim) gets red text.
    f->Q_Itens->SetRecNo(2);
    const struct {
        int registro;
        TColor texto, fundo;
    } casos[] = {{0, clBlack, clWindow}, {1, clBlack, clNavy}, {2, clRed, clWindow}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.registro);
        f->View->ContentColors(c.registro, texto, fundo);
        EXPECT_EQ(texto, c.texto);
        EXPECT_EQ(fundo, c.fundo);
    }
    // Reading a row moves nothing.
    EXPECT_EQ(f->Q_Itens->RecNo(), 2);
}

// Only Obs has a button handler. DisplayCaption falls back to the field name "OBS" because its
// caption is empty.
TEST(UiCxGrid, F3RunsTheButtonOfTheFocusedColumnOnly) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Itens>(&owner);
    std::vector<String> clicks;
    f->Obs->OnButtonClick = [&](TcxGridDBColumn* c) { clicks.push_back(c->DisplayCaption()); };
    String teclas;
    // Counts every F3 that reaches the view's key handler, whatever column has the focus.
    f->View->OnKeyDown = [&](rtl::TComponent*, Word& key, TShiftState) {
        if (key == VK_F3) teclas += "F3 ";
    };
    f->Show();
    TUser user(*f);
    user.Focus("cxGrid1");
    user.Press(VK_F3);  // "Item" has no button
    EXPECT_TRUE(clicks.empty());
    f->View->Controller.SetFocusedColumn(f->Obs);
    user.Press(VK_F3);
    EXPECT_EQ(clicks, std::vector<String>{"OBS"});
    // The window's own key handler still sees the key first.
    EXPECT_EQ(teclas, "F3 F3 ");
    // ButtonClick returns false for a column with no handler.
    EXPECT_FALSE(f->Item->ButtonClick());
}

// Obs is hidden before the fit so the test can show that the fit skips it.
TEST(UiCxGrid, BestFitMakesEachShownColumnAsWideAsItsWidestText) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Itens>(&owner);
    f->Obs->Visible = false;
    f->Obs->Width = 30;
    f->View->ApplyBestFit();
    // "Alcatra"/"Picanha" (7) against the title "Item"; "Quantidade" (10)
    // against the numbers. A hidden column keeps its width.
    EXPECT_EQ(f->Item->Width, 7 * 7 + 12);
    EXPECT_EQ(f->Qtde->Width, 10 * 7 + 12);
    EXPECT_EQ(f->Obs->Width, 30);
}

// A view that sorts and filters the records it holds keeps each column's
// keys while the rows stay as they are; a record changed and posted takes
// the place and the filter its new values give it.
TEST(UiCxGrid, ASortedAndFilteredViewFollowsARecordChangedAfterTheSort) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Itens>(&owner);
    // Both options are enabled before sorting by header click and filtering by column.
    f->View->OptionsCustomize.ColumnSorting = true;
    f->View->OptionsCustomize.ColumnFiltering = true;
    TcxGridDBTableView& view = *f->View;
    db::TDataSet& q = *f->Q_Itens;
    // Walks shown positions 1 to ShownRecordCount. MoveToShown moves the dataset, so ITEM is read
    // from the record at that place in the sorted, filtered order.
    auto itens = [&] {
        std::vector<String> shown;
        for (int p = 1; p <= view.ShownRecordCount(); ++p) {
            view.MoveToShown(p);
            shown.push_back(q.FieldByName("ITEM")->AsString());
        }
        return shown;
    };
    // Locates the record by ITEM, edits one field and posts it. ASSERT_TRUE returns only from this
    // lambda.
    auto muda = [&](const char* item, const char* campo, const Variant& valor) {
        ASSERT_TRUE(q.Locate("ITEM", Variant(item)));
        q.Edit();
        q.FieldByName(campo)->SetValue(valor);
        q.Post();
    };
    // Sorting on Item ascending and keeping QTDE >= 1 drops Cupim, whose QTDE is null.
    view.HeaderClick(f->Item);
    view.SetColumnFilter(f->Qtde, {{}, ">=", "1"});
    EXPECT_EQ(itens(), (std::vector<String>{"Alcatra", "Picanha"}));
    // The renamed "Acém" now sorts before Alcatra.
    muda("Picanha", "ITEM", Variant("Acém"));
    EXPECT_EQ(itens(), (std::vector<String>{"Acém", "Alcatra"}));
    // QTDE 0.5 falls below the filter, so Alcatra drops out of the view.
    muda("Alcatra", "QTDE", Variant(0.5));
    EXPECT_EQ(itens(), (std::vector<String>{"Acém"}));
    EXPECT_EQ(view.ShownRecordCountText(), "1 registro");
}
