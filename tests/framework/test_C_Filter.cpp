/*
 * Drives two dialog bases, TFilter and TFilter5, to pin down three behaviours: how their buttons
 * set the modal result, where Enter moves focus from an edit, a memo and a grid, and how an exit
 * check that throws keeps the dialog open. TF_Dialogo builds the same controls and an opened
 * in-memory dataset on either base, so each helper runs one sequence of actions against both and
 * the tests compare the results. TScript steps are queued before ShowModal runs the dialog. TUser
 * acts on a form that is already shown.
 */
#include <gtest/gtest.h>

#include "framework/C_Filter.h"
#include "framework/C_Filter5.h"
#include "platform/db/datasource.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/stdctrls.h"
#include "tests/support/uitest.h"

using namespace ui;
using framework::TFilter;
using framework::TFilter5;
using ui::test::TScript;
using ui::test::TUser;
using uitest::TMemDataSet;

namespace {

// A dialog on either base: two edits around a memo and a three-column grid.
template <class Base>
class TF_Dialogo : public Base {
public:
    // The trail tests expect focus to go from Edit1 to Memo1, on to DBGrid1, and from Edit2 back
    // to Edit1, which matches the order the controls are created here.
    explicit TF_Dialogo(rtl::TComponent* owner) : Base(owner) {
        this->SetName("F_Dialogo");
        Edit1 = NewControl<TEdit>(this, this, "Edit1");
        Memo1 = NewControl<TMemo>(this, this, "Memo1");
        // Three columns let Enter in the grid be seen stepping through columns 1 and 2 and
        // wrapping to 0. Two rows let VK_DOWN move the record to RecNo 2.
        Q_Itens = new TMemDataSet(this, {{"CODIGO", db::ftInteger}, {"DESCRICAO", db::ftString, 30}, {"PESO", db::ftFloat}},
                                  {{1, "Alcatra", 2.5}, {2, "Picanha", 1.25}});
        DS_Itens = new db::TDataSource(this);
        DS_Itens->SetDataSet(Q_Itens);
        DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1");
        DBGrid1->SetDataSource(DS_Itens);
        Edit2 = NewControl<TEdit>(this, this, "Edit2");
        // Opened in the constructor so the grid already has rows when a test shows the dialog.
        Q_Itens->Open();
    }

    TEdit* Edit1;
    TMemo* Memo1;
    TMemDataSet* Q_Itens;
    db::TDataSource* DS_Itens;
    TDBGrid* DBGrid1;
    TEdit* Edit2;
    // Only TF_Filtro::B_OKClick reads this. TF_Filtro5 ignores it.
    bool Aceita = false;
};

// With Aceita set, OK accepts the input the way the subclasses of TFilter
// do: the inherited handler first, then the result.
class TF_Filtro : public TF_Dialogo<TFilter> {
public:
    using TF_Dialogo::TF_Dialogo;
    const char* ClassName() const override { return "TF_Filtro"; }
    // With Aceita false, the first table case expects mrCancel after B_OK, so the inherited
    // handler by itself never accepts.
    void B_OKClick(rtl::TComponent* sender) override {
        TFilter::B_OKClick(sender);
        if (Aceita) ModalResult = mrOk;
    }
};

// Adds only its class name, so TFilter5's own SpeedButton2 and SpeedButton1 decide the result.
class TF_Filtro5 : public TF_Dialogo<TFilter5> {
public:
    explicit TF_Filtro5(rtl::TComponent* owner) : TF_Dialogo(owner) {}
    const char* ClassName() const override { return "TF_Filtro5"; }
};

// Returns the focused control's name, or "(none)" when nothing has focus, so focus can be compared
// as text.
String Focused(const TForm& form) { return form.ActiveControl() ? form.ActiveControl()->Name() : "(none)"; }

template <class Dialog>
TModalResult RunWithButton(bool aceita, const char* button) {
    rtl::TComponent owner;
    auto* dialog = CreateForm<Dialog>(&owner);
    dialog->Aceita = aceita;
    TScript script;
    // Edit1 gets "10" before the click, so the button acts on a dialog that has input.
    script.Window("F_Dialogo").Type("Edit1", "10").Click(button);
    // ShowModal plays the queued steps and returns whatever result the clicked button left.
    return dialog->ShowModal();
}

}  // namespace

TEST(CFilter, ModalResultOfEachButton) {
    struct Case {
        const char* what;
        // The helper instantiated for the dialog under test; the row's other fields are its
        // arguments.
        TModalResult (*run)(bool, const char*);
        bool aceita;
        const char* button;
        TModalResult expected;
    } cases[] = {
        {"TFilter OK alone only closes", &RunWithButton<TF_Filtro>, false, "B_OK", mrCancel},
        {"TFilter OK of a subclass that accepts", &RunWithButton<TF_Filtro>, true, "B_OK", mrOk},
        {"TFilter Cancela", &RunWithButton<TF_Filtro>, true, "B_Cancela", mrCancel},
        {"TFilter5 OK", &RunWithButton<TF_Filtro5>, false, "SpeedButton2", mrOk},
        {"TFilter5 Cancela", &RunWithButton<TF_Filtro5>, false, "SpeedButton1", mrCancel},
    };
    // The row's "what" text labels any failing expectation, so a mismatch names its case.
    for (const Case& c : cases) EXPECT_EQ(c.run(c.aceita, c.button), c.expected) << c.what;
}

namespace {

// What Enter does in each kind of control of the dialog.
struct EnterTrail {
    String fromEdit;     // focus after Enter in Edit1
    String fromMemo;     // focus after Enter in the memo
    String memoText;
    std::vector<int> gridColumns;  // selected column after each Enter in the grid
    int gridRow = 0;
    String fromGrid;     // focus after those
    String fromLastEdit; // Enter in Edit2, the last control
};

template <class Dialog>
EnterTrail TrailOfEnter() {
    rtl::TComponent owner;
    auto* dialog = CreateForm<Dialog>(&owner);
    // Shown modelessly, so TUser can press keys directly and focus can be read after each one.
    dialog->Show();
    TUser user(*dialog);
    EnterTrail trail;
    user.Type("Edit1", "ab");
    user.Press(VK_RETURN);
    trail.fromEdit = Focused(*dialog);
    user.Type("Memo1", "x");
    user.Press(VK_RETURN);
    trail.fromMemo = Focused(*dialog);
    trail.memoText = dialog->Memo1->Text();
    user.Focus("DBGrid1");
    // Down from the first record moves to the second; gridRow later expects the three Enters to
    // leave it there.
    user.Press(VK_DOWN);
    // Three Enters starting from column 0 record 1, 2 and then 0, one entry per press.
    for (int i = 0; i < 3; ++i) {
        user.Press(VK_RETURN);
        trail.gridColumns.push_back(dialog->DBGrid1->SelectedIndex());
    }
    trail.fromGrid = Focused(*dialog);
    trail.gridRow = dialog->Q_Itens->RecNo();
    user.Focus("Edit2");
    user.Press(VK_RETURN);
    trail.fromLastEdit = Focused(*dialog);
    return trail;
}

}  // namespace

TEST(CFilter, EnterMovesOnKeepingMemosAndGrids) {
    const EnterTrail trail = TrailOfEnter<TF_Filtro>();
    EXPECT_EQ(trail.fromEdit, "Memo1");
    EXPECT_EQ(trail.fromMemo, "Memo1");
    EXPECT_EQ(trail.memoText, "x\r\n");
    EXPECT_EQ(trail.gridColumns, (std::vector<int>{1, 2, 0}));  // from the last column back to the first
    EXPECT_EQ(trail.gridRow, 2);                                 // on the same row
    EXPECT_EQ(trail.fromGrid, "DBGrid1");
    EXPECT_EQ(trail.fromLastEdit, "Edit1");
}

// Unlike TFilter, where Enter in the memo adds a line break ("x\r\n") and keeps focus, TFilter5
// leaves the memo for the grid and the text stays "x". Grids and the last edit behave the same on
// both bases.
TEST(CFilter5, EnterLeavesMemosTooButNotGrids) {
    const EnterTrail trail = TrailOfEnter<TF_Filtro5>();
    EXPECT_EQ(trail.fromEdit, "Memo1");
    EXPECT_EQ(trail.fromMemo, "DBGrid1");
    EXPECT_EQ(trail.memoText, "x");
    EXPECT_EQ(trail.gridColumns, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(trail.gridRow, 2);
    EXPECT_EQ(trail.fromGrid, "DBGrid1");
    EXPECT_EQ(trail.fromLastEdit, "Edit1");
}

TEST(CFilter5, AnExitCheckThatRaisesKeepsTheDialogOpen) {
    rtl::TComponent owner;
    auto* dialog = CreateForm<TF_Filtro5>(&owner);
    int exits = 0;
    // Throws while Edit1 is empty, so every attempt to leave it fails until text is typed.
    dialog->Edit1->OnExit = [&](rtl::TComponent*) {
        ++exits;
        if (dialog->Edit1->Text().empty()) throw rtl::Exception("Informe o código");
    };
    auto stillOpen = [&](TUser& user) {
        EXPECT_EQ(user.Form().ModalResult, mrNone);
        EXPECT_EQ(Focused(user.Form()), "Edit1");
    };
    TScript script;
    script.Window("F_Dialogo")
        .Focus("Edit1")
        .Press(VK_RETURN)  // the failed move is ignored: no message
        .Do("Enter stays on Edit1", stillOpen)
        .Click("SpeedButton2")
        .Do("OK kept it open", stillOpen)
        .Click("SpeedButton1")
        .Do("Cancela kept it open", stillOpen)
        .Type("Edit1", "12")
        .Click("SpeedButton2");
    // The two messages belong to the failed OK and Cancela clicks. The failed Enter shows none.
    script.Message("Informe o código.");
    script.Message("Informe o código.");
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // Enter, OK, Cancela and the final OK each ran the check once, giving 4.
    EXPECT_EQ(exits, 4);
    // Once the dialog closes with OK, no control holds focus.
    EXPECT_EQ(dialog->ActiveControl(), nullptr);
}
