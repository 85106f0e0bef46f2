/*
 * Tests how windows behave: when OnCreate runs, how Enter and Tab move the focus, how errors and
 * aborts raised by handlers are handled, which menu or button gets a key first, what ShowModal
 * returns, and when a window is freed. TF_Teste is the window most tests share. Its key preview
 * turns Enter into a move to the next control everywhere except in a memo, and its popup menu's
 * Esc item closes it. Tests build windows through CreateForm, then drive them with TUser
 * keystrokes and clicks. Modal tests instead queue TScript steps before ShowModal, and the run
 * plays those steps. ExceptionHandlerGuard clears Application->OnException at the end of a scope,
 * so a handler set by one test never reaches the next.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "tests/support/uitest.h"

using namespace ui;
using ui::test::TScript;
using ui::test::TUser;

namespace {

// A window with the keyboard rule of the system's base windows: Enter moves
// to the next control, except in a memo, where it stays a line break.
class TF_Teste : public TForm {
public:
    // Controls are made in tab order. The second argument to NewControl places Edit2 and the
    // hidden EditHidden inside Panel1, so Enter from Edit1 passes the disabled EditOff and the
    // panel and lands in Edit2.
    explicit TF_Teste(rtl::TComponent* owner) : TForm(owner) {
        SetName("F_Teste");
        Caption = "Teste";
        // Without the key preview, FormKeyPress would never see Enter while a child control has
        // the focus, and Enter would not move the focus.
        KeyPreview = true;
        Edit1 = NewControl<TEdit>(this, this, "Edit1");
        EditOff = NewControl<TEdit>(this, this, "EditOff");
        EditOff->SetEnabled(false);
        Panel1 = NewControl<TPanel>(this, this, "Panel1");
        Edit2 = NewControl<TEdit>(this, Panel1, "Edit2");
        EditHidden = NewControl<TEdit>(this, Panel1, "EditHidden");
        EditHidden->SetVisible(false);
        Memo1 = NewControl<TMemo>(this, this, "Memo1");
        Edit3 = NewControl<TEdit>(this, this, "Edit3");
        Button1 = NewControl<TButton>(this, this, "Button1");
        Button1->Caption = "&OK";
        // Because Button1 is no tab stop, Enter from Edit3 wraps back to Edit1.
        Button1->TabStop = false;
        SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1");
        PopupMenu3 = new TPopupMenu(this);
        PopupMenu3->SetName("PopupMenu3");
        Sair1 = new TMenuItem(this);
        Sair1->SetName("Sair1");
        Sair1->Caption = "&Sair";
        // This Esc shortcut is checked only after the focused control's own popup menu, as UiKeys
        // shows.
        Sair1->ShortCut = TextToShortCut("Esc");
        Sair1->OnClick = [this](rtl::TComponent*) { Close(); };
        PopupMenu3->Items()->Add(Sair1);
        SetPopupMenu(PopupMenu3);
        OnKeyPress = [this](rtl::TComponent*, Char& key) { FormKeyPress(key); };
    }
    const char* ClassName() const override { return "TF_Teste"; }

    // Enter in a memo passes through untouched and becomes a line break. Any other Enter is zeroed
    // so the control never receives it, and the focus moves forward in tab order instead.
    void FormKeyPress(Char& key) {
        if (key != '\r' || dynamic_cast<TMemo*>(ActiveControl())) return;
        key = 0;
        SelectNext(ActiveControl(), true, true);
    }

    TEdit* Edit1;
    TEdit* EditOff;
    TPanel* Panel1;
    TEdit* Edit2;
    TEdit* EditHidden;
    TMemo* Memo1;
    TEdit* Edit3;
    TButton* Button1;
    TSpeedButton* SpeedButton1;
    TPopupMenu* PopupMenu3;
    TMenuItem* Sair1;
};

// Restores the application's exception handler.
struct ExceptionHandlerGuard {
    ~ExceptionHandlerGuard() { Application->OnException = nullptr; }
};

// Gives the focused control's name, or "(none)", so that EXPECT_EQ can compare plain strings.
String Focused(const TForm& form) { return form.ActiveControl() ? form.ActiveControl()->Name() : "(none)"; }

}  // namespace

// The derived class sets OnCreate only after TF_Teste's constructor has run. Edit1 is filled only
// when CreateForm is used, which shows that CreateForm calls OnCreate after the whole constructor
// chain has finished.
TEST(UiForm, OnCreateRunsOnceTheWholeWindowExists) {
    struct TF_Create : TF_Teste {
        explicit TF_Create(rtl::TComponent* owner) : TF_Teste(owner) {
            OnCreate = [this](rtl::TComponent*) { Edit1->SetText("criado"); };
        }
    };
    rtl::TComponent owner;
    TF_Create* made = new TF_Create(&owner);
    EXPECT_EQ(made->Edit1->Text(), "");
    // A window built with plain new, without CreateForm, refuses to show.
    EXPECT_THROW(made->Show(), std::logic_error);
    made->Free();

    // CreateForm also registers the window under its owner by the name set in the constructor.
    auto* form = CreateForm<TF_Create>(&owner);
    EXPECT_EQ(form->Edit1->Text(), "criado");
    EXPECT_EQ(owner.FindComponent("F_Teste"), form);
}

TEST(UiFocus, EnterAndTabFollowTheTabOrderSkippingWhatCannotTakeTheFocus) {
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Teste>(&owner);
    form->Show();
    TUser user(*form);
    EXPECT_EQ(Focused(*form), "Edit1");  // the first control in tab order

    user.Press(VK_RETURN);
    EXPECT_EQ(Focused(*form), "Edit2");  // past the disabled edit and the panel, into it
    user.Press(VK_RETURN);
    EXPECT_EQ(Focused(*form), "Memo1");  // the hidden edit is skipped

    // The "\n" reaches the memo as Enter, and FormKeyPress lets it through, so two lines result
    // and the focus does not move.
    user.Type("linha 1\nlinha 2");
    EXPECT_EQ(Focused(*form), "Memo1");
    EXPECT_EQ(form->Memo1->Lines.Count(), 2);
    EXPECT_EQ(form->Memo1->Lines[1], "linha 2");

    user.Press(VK_TAB);
    EXPECT_EQ(Focused(*form), "Edit3");
    user.Press(VK_RETURN);
    EXPECT_EQ(Focused(*form), "Edit1");  // wraps; the button is no tab stop
    // Shift+Tab goes backwards and wraps from the first control to the last one.
    user.Press(VK_TAB, {ssShift});
    EXPECT_EQ(Focused(*form), "Edit3");

    // With tab order 0, Edit3 comes first, so Tab from Edit3 goes to Edit1, which now comes
    // second.
    form->Edit3->SetTabOrder(0);
    user.Press(VK_TAB);
    EXPECT_EQ(Focused(*form), "Edit1");
}

TEST(UiFocus, AnExitHandlerThatRaisesKeepsTheFocus) {
    TScript script;
    ExceptionHandlerGuard guard;
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Teste>(&owner);
    form->Show();
    TUser user(*form);
    int exits = 0, clicks = 0, speedClicks = 0;
    form->Edit1->OnExit = [&](rtl::TComponent*) {
        ++exits;
        throw rtl::Exception("Código inválido");
    };
    form->Button1->OnClick = [&](rtl::TComponent*) { ++clicks; };
    form->SpeedButton1->OnClick = [&](rtl::TComponent*) { ++speedClicks; };

    // Clearing the active control runs Edit1's OnExit. The exception reaches the caller, and the
    // focus stays where it was.
    EXPECT_THROW(form->SetActiveControl(nullptr), rtl::Exception);
    EXPECT_EQ(Focused(*form), "Edit1");

    // A click on a button takes the focus first: the exit fails, the error
    // shows, and the click never happens.
    script.Message("Código inválido.");
    // This queues the message box that the failed exit is expected to show during the click.
    user.Click("Button1");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Focused(*form), "Edit1");

    // A speed button takes no focus: no exit, the click happens.
    user.Click("SpeedButton1");
    EXPECT_EQ(speedClicks, 1);
    // The two exits are the one from SetActiveControl and the one from the Button1 click. The
    // speed button added none.
    EXPECT_EQ(exits, 2);

    // A handler that takes the focus back keeps it there without raising.
    form->Edit1->OnExit = [&](rtl::TComponent*) { form->Edit1->SetFocus(); };
    // The handler puts the focus back on Edit1, so the move that Enter started ends where it
    // began.
    user.Press(VK_RETURN);
    EXPECT_EQ(Focused(*form), "Edit1");
    form->Edit1->OnExit = nullptr;
    // With no handler, Enter moves on past the disabled EditOff and the panel to Edit2.
    user.Press(VK_RETURN);
    EXPECT_EQ(Focused(*form), "Edit2");
}

TEST(UiApplication, TheSilentAbortNeverReachesTheExceptionHandler) {
    ExceptionHandlerGuard guard;
    std::vector<String> handled;
    // Every exception that reaches the application during a user action is recorded here by its
    // Message.
    Application->OnException = [&](rtl::TComponent*, const rtl::Exception& e) { handled.push_back(e.Message); };
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Teste>(&owner);
    form->Show();
    TUser user(*form);

    // rtl::Abort raises the silent abort, which the click swallows without calling OnException.
    form->Button1->OnClick = [](rtl::TComponent*) { rtl::Abort(); };
    user.Click("Button1");
    EXPECT_TRUE(handled.empty());

    form->Button1->OnClick = [](rtl::TComponent*) { throw rtl::EDatabaseError("ORA-00001"); };
    user.Click("Button1");
    // A std::runtime_error reaches the handler too, with its text as the Message. The handled
    // vector keeps the order of the clicks.
    form->Button1->OnClick = [](rtl::TComponent*) { throw std::runtime_error("falha"); };
    user.Click("Button1");
    EXPECT_EQ(handled, (std::vector<String>{"ORA-00001", "falha"}));
}

TEST(UiKeys, MenuShortcutsComeBeforeTheControlAndTheFocusedControlsMenuFirst) {
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Teste>(&owner);
    form->Show();
    TUser user(*form);
    std::vector<String> seen;
    form->Edit1->OnKeyDown = [&](rtl::TComponent*, Word& key, TShiftState) { seen.push_back("key " + std::to_string(key)); };

    // The edit's own menu takes Esc while it has the focus.
    auto* editMenu = new TPopupMenu(form);
    auto* limpar = new TMenuItem(form);
    limpar->ShortCut = ShortCut(VK_ESCAPE, {});
    limpar->OnClick = [&](rtl::TComponent*) { seen.push_back("limpar"); };
    editMenu->Items()->Add(limpar);
    form->Edit1->SetPopupMenu(editMenu);
    // Edit1's menu takes Esc, so the window's Sair1 never runs and the window stays visible.
    user.Press(VK_ESCAPE);
    EXPECT_TRUE(form->Visible());

    // A disabled item lets the key through to the next menu out: the window's.
    limpar->SetEnabled(false);
    // F3 matches no shortcut, so it reaches Edit1's OnKeyDown and is recorded as "key 114".
    user.Press(VK_F3);
    user.Press(VK_ESCAPE);
    // Neither Esc press appears as a "key" entry, because a shortcut that matches stops the key
    // before the control's OnKeyDown.
    EXPECT_EQ(seen, (std::vector<String>{"limpar", "key 114"}));
    EXPECT_FALSE(form->Visible());  // Sair1 closed the window
}

TEST(UiKeys, EnterClicksTheDefaultButtonUnlessTheControlWantsItAndEscTheCancelButton) {
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Teste>(&owner);
    // Without the window's popup menu, Esc is not taken by Sair1 and reaches the cancel button.
    form->SetPopupMenu(nullptr);
    form->Button1->Default = true;
    auto* cancel = NewControl<TButton>(form, form, "B_Cancela");
    cancel->Cancel = true;
    std::vector<String> clicks;
    form->Button1->OnClick = [&](rtl::TComponent*) { clicks.push_back("ok"); };
    cancel->OnClick = [&](rtl::TComponent*) { clicks.push_back("cancela"); };
    form->Show();
    TUser user(*form);

    // The default button takes Enter before the window's key preview could move the focus.
    user.Press(VK_RETURN);
    EXPECT_EQ(Focused(*form), "Edit1");  // the button took the key, the window never saw it
    user.Focus("Memo1");
    // The memo wants Enter, so it gets a line break ("\r\n") instead of the default button being
    // clicked.
    user.Press(VK_RETURN);
    // Esc clicks the button whose Cancel is set.
    user.Press(VK_ESCAPE);
    EXPECT_EQ(clicks, (std::vector<String>{"ok", "cancela"}));
    EXPECT_EQ(form->Memo1->Text(), "\r\n");
}

// ---------------------------------------------------------------- modal runs

namespace {

// Describes one modal rule. name labels the test, setup configures the window before the run,
// script queues the steps the run plays, and expected is the result ShowModal must return.
struct ModalCase {
    const char* name;
    std::function<void(TF_Teste&)> setup;
    std::function<void(TScript&)> script;
    TModalResult expected;
};

// Lets gtest print a case by its name instead of as raw bytes.
void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }

class UiModal : public ::testing::TestWithParam<ModalCase> {};

const ModalCase kModalCases[] = {
    {"closing without a result gives mrCancel", [](TF_Teste&) {},
     [](TScript& s) { s.Window("TF_Teste").Type("Edit1", "x").Close(); }, mrCancel},
    {"a button gives its modal result", [](TF_Teste& f) { f.Button1->ModalResult = mrOk; },
     [](TScript& s) { s.Window("TF_Teste").Click("Button1"); }, mrOk},
    {"the last assignment in a handler wins",
     [](TF_Teste& f) {
         // The window is found here by its name "F_Teste", where the other cases use the class
         // name. Close is followed by mrOk, and the later assignment decides the result.
         f.Button1->OnClick = [&f](rtl::TComponent*) {
             f.Close();
             f.ModalResult = mrOk;
         };
     },
     [](TScript& s) { s.Window("F_Teste").Click("Button1"); }, mrOk},
    {"the run looks at the result after the handler returns",
     [](TF_Teste& f) {
         // The run checks ModalResult only after the handler returns, so it sees mrNone and stays
         // open. The Esc press then runs Sair1, which ends the run with mrCancel.
         f.Button1->OnClick = [&f](rtl::TComponent*) {
             f.ModalResult = mrOk;
             f.ModalResult = mrNone;
         };
     },
     [](TScript& s) { s.Window("TF_Teste").Click("Button1").Press(VK_ESCAPE); }, mrCancel},
    {"a refused close query keeps the window open",
     [](TF_Teste& f) {
         // The counter lives in a shared_ptr, so every copy of the std::function counts together.
         // The first query refuses because 1 > 1 is false, and the second query allows the close.
         auto asked = std::make_shared<int>(0);
         f.OnCloseQuery = [asked](rtl::TComponent*, bool& canClose) { canClose = ++*asked > 1; };
     },
     [](TScript& s) { s.Window("TF_Teste").Close().Close(); }, mrCancel},
    {"caNone keeps the window open",
     [](TF_Teste& f) {
         auto asked = std::make_shared<int>(0);
         f.OnClose = [asked](rtl::TComponent*, TCloseAction& action) {
             // Only the first close is cancelled with caNone. The second Close goes through and
             // gives mrCancel.
             if (++*asked == 1) action = caNone;
         };
     },
     [](TScript& s) { s.Window("TF_Teste").Close().Close(); }, mrCancel},
    {"an exception in OnClose aborts the close and is shown",
     [](TF_Teste& f) {
         auto asked = std::make_shared<int>(0);
         f.OnClose = [asked](rtl::TComponent*, TCloseAction&) {
             // The first click's close fails and its message is shown. The second click closes the
             // window with Button1's mrOk.
             if (++*asked == 1) throw rtl::Exception("Não foi possível gravar.");
         };
         f.Button1->ModalResult = mrOk;
     },
     [](TScript& s) {
         s.Window("TF_Teste").Click("Button1").Click("Button1");
         s.Message("Não foi possível gravar.");
     },
     mrOk},
    {"a result set while showing is dropped",
     [](TF_Teste& f) { f.OnShow = [&f](rtl::TComponent*) { f.ModalResult = mrOk; }; },
     [](TScript& s) { s.Window("TF_Teste").Press(VK_ESCAPE); }, mrCancel},
};

}  // namespace

TEST_P(UiModal, Result) {
    const ModalCase& c = GetParam();
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Teste>(&owner);
    // Setup must come before ShowModal because the run starts at once. The script is queued before
    // the run for the same reason.
    c.setup(*form);
    TScript script;
    c.script(script);
    EXPECT_EQ(form->ShowModal(), c.expected);
    EXPECT_FALSE(form->Visible());
    // Whatever way the run ends, the window must be hidden and no longer modal.
    EXPECT_FALSE(form->Modal());
}

// gtest test names may hold only letters, digits and underscores. Each other character becomes
// '_', so "caNone keeps the window open" gives caNone_keeps_the_window_open.
INSTANTIATE_TEST_SUITE_P(Rules, UiModal, ::testing::ValuesIn(kModalCases), [](const auto& info) {
    String name;
    // The cast to unsigned char keeps std::isalnum defined for bytes above 127.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(UiModal, NestedRunsReturnToTheWindowBelowWithItsFocus) {
    rtl::TComponent owner;
    auto* list = CreateForm<TF_Teste>(&owner);
    auto* detail = CreateForm<TF_Teste>(list);
    detail->Button1->ModalResult = mrOk;
    TModalResult inner = mrNone;
    list->Button1->OnClick = [&](rtl::TComponent*) { inner = detail->ShowModal(); };
    TScript script;
    // The list's click starts the detail run from inside its handler. That run plays the second
    // window's steps and ends with mrOk, and afterwards the Esc press closes the list with
    // mrCancel.
    script.Window("TF_Teste").Focus("Edit3").Click("Button1").Press(VK_ESCAPE);
    script.Window("TF_Teste").Type("Edit2", "abc").Click("Button1");
    EXPECT_EQ(list->ShowModal(), mrCancel);
    EXPECT_EQ(inner, mrOk);
    EXPECT_EQ(detail->Edit2->Text(), "abc");
}

TEST(UiForm, ReleasedAndFreedWindowsRunOnDestroyAndLeaveTheirOwner) {
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Teste>(&owner);
    bool destroyed = false;
    form->OnDestroy = [&](rtl::TComponent*) { destroyed = true; };
    // caFree makes the close free the window rather than only hide it.
    form->OnClose = [](rtl::TComponent*, TCloseAction& action) { action = caFree; };
    form->Show();
    TUser user(*form);
    // A click alone must not free the window.
    user.Click("Button1");
    EXPECT_FALSE(destroyed);
    user.Close();  // the window is freed once the action has ended
    EXPECT_TRUE(destroyed);
    // A freed window leaves its owner, and the screen no longer reports it as active.
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(Screen->ActiveForm(), nullptr);
}

TEST(UiForm, APostedCloseRunsOnceTheShowHasEnded) {
    rtl::TComponent owner;
    for (bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        auto* f = CreateForm<TF_Teste>(&owner);
        int shows = 0;
        f->OnShow = [&](rtl::TComponent*) {
            ++shows;
            // The posted close waits until the show has ended. A modal run therefore ends with
            // mrCancel, and a modeless Show returns with the window already hidden.
            f->PostClose();
        };
        if (modal) {
            TScript script;
            script.Window("TF_Teste");  // no step: the posted close ends the run
            EXPECT_EQ(f->ShowModal(), mrCancel);
        } else {
            f->Show();
        }
        EXPECT_FALSE(f->Visible());
        EXPECT_EQ(shows, 1);
        // Once run, the command is gone.
        f->OnShow = nullptr;
        // Without the handler, a new show stays visible, which proves the earlier posted close was
        // used up.
        f->Show();
        EXPECT_TRUE(f->Visible());
        // The window is freed so that each pass of the loop starts with a new one under the same
        // owner.
        f->Free();
    }
}
