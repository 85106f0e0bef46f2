#pragma once
// Driving windows in tests.
//
// A TScript, while it lives, is the application's backend and the dialog
// service. A test states in it, in order, what is going to happen: each
// modal window that opens, with what the user does in it, and each dialog,
// with the answer the user gives.
//
//   ui::test::TScript script;
//   script.Window("TF_Cliente").Type("DBEdit1", "Ana").Press(VK_RETURN).Click("B_Grava");
//   script.Message("Dados alterados. Deseja gravar o registro?").Answer(mrYes);
//   form->ShowModal();
//
// A modal run takes its window's steps one by one, each as a user action
// (an exception escaping it reaches the application's exception handler, as
// in the platform's message loop), and ends as soon as the window closes.
// Every dialog shown is recorded (Shown()). The script fails the test, with
// the window's text rendering or the dialog's text, when a window or a
// dialog opens that it does not expect next, when an answer names a button
// the dialog does not have, when a window closes before its last step or is
// still open after it, and, when the script goes out of scope, for every
// window or dialog it expected that never came. A failure raises
// ETestFailure, which passes every handler, and is also reported through
// the failure reporter (the test framework installs one).
//
// TUser acts on a window that is already open (modeless, or inside a step).

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"

namespace ui::test {

// Where script failures go; by default they are printed and the program
// aborts. A test framework reports them as failures of the running test.
void SetFailureReporter(std::function<void(const String& message)> reporter);

// A user at a window. Each action is one user action of the platform:
// clicking a control first gives it the focus (the focused control's exit
// handling runs, and when it raises the click does not happen); speed
// buttons and menu items leave the focus where it is.
class TUser {
public:
    explicit TUser(TForm& form) : form_(form) {}
    TForm& Form() const { return form_; }

    // Clicks into the control, then types each character of Text.
    void Type(const String& control, const String& text);
    // Types into the focused control.
    void Type(const String& text);
    void Press(Word key, TShiftState shift = {});
    // A button, speed button, check box, radio button, edit, menu item.
    void Click(const String& name);
    void DblClick(const String& name);
    void Focus(const String& name);
    // The item of a combo box, list box, radio group, lookup combo box, or
    // the tab of a page control, by its text (or the tab sheet's name).
    void Select(const String& control, const String& item);
    // The title of a grid's column (by caption or field name).
    void ClickTitle(const String& grid, const String& column);
    // The window's close box.
    void Close();
    String Render() const;

    // The component of that name on the window (a test failure when there
    // is none, or it is of another class).
    template <class T>
    T& Find(const String& name) const {
        auto* found = dynamic_cast<T*>(FindComponent(name));
        if (!found) Fail(name + " is not on the window or not of the expected class");
        return *found;
    }

private:
    rtl::TComponent* FindComponent(const String& name) const;
    TControl& Usable(const String& name) const;
    [[noreturn]] void Fail(const String& message) const;
    TForm& form_;
};

using TStep = std::function<void(TUser& user)>;

// What the user does in one modal run of a window.
class TWindowScript {
public:
    TWindowScript& Type(const String& control, const String& text);
    TWindowScript& Type(const String& text);
    TWindowScript& Press(Word key, TShiftState shift = {});
    TWindowScript& Click(const String& name);
    TWindowScript& DblClick(const String& name);
    TWindowScript& Focus(const String& name);
    TWindowScript& Select(const String& control, const String& item);
    TWindowScript& ClickTitle(const String& grid, const String& column);
    TWindowScript& Close();
    // Anything else, with the TUser of the window (checks included).
    TWindowScript& Do(const String& what, TStep step);
    // The user waits, while what other threads post to the windows is
    // processed, until the window closes by itself (work it shows ended).
    TWindowScript& Wait();

private:
    friend class TScript;
    struct TNamedStep {
        String what;
        TStep step;
        bool untilClosed = false;
    };
    std::vector<TNamedStep> steps_;
};

// The answer to one dialog.
class TDialogScript {
public:
    // A message's button (mrYes, mrOk...).
    TDialogScript& Answer(TModalResult result);
    // OK, with this text (input box) or file name (file dialog).
    TDialogScript& Answer(const String& value);
    TDialogScript& Cancel();

private:
    friend class TScript;
    bool answered_ = false;
    TDialogAnswer answer_;
};

struct TShownDialog {
    TDialogRequest Request;
    TDialogAnswer Answer;
};

class TScript : public TBackend, public TDialogService {
public:
    TScript();
    ~TScript() override;
    TScript(const TScript&) = delete;
    TScript& operator=(const TScript&) = delete;

    // A window of this class name or component name, opened modally.
    TWindowScript& Window(const String& classOrName);
    // A message dialog, message box, ShowMessage or error message with
    // exactly this text; MessageContaining matches a part of it.
    TDialogScript& Message(const String& text);
    TDialogScript& MessageContaining(const String& part);
    // An input box with this caption.
    TDialogScript& Input(const String& caption);
    TDialogScript& OpenFile();
    TDialogScript& SaveFile();
    TDialogScript& Print();
    TDialogScript& PrinterSetup();

    const std::vector<TShownDialog>& Shown() const { return shown_; }
    // Reports now what was expected and did not come; the rest of the
    // script is dropped.
    void Verify();

    void RunModal(TForm& form, const std::function<bool()>& closed) override;
    TDialogAnswer Show(const TDialogRequest& request) override;

private:
    struct TExpected {
        bool window = false;
        String match;  // window: class or name; dialog: text, part or caption
        bool partial = false;
        TDialogKind kind = dkMessage;
        TWindowScript steps;
        TDialogScript dialog;
        String Describe() const;
    };
    TDialogScript& ExpectDialog(TDialogKind kind, const String& match, bool partial);
    [[noreturn]] void Fail(const String& message);

    std::deque<std::unique_ptr<TExpected>> expected_;
    std::vector<TShownDialog> shown_;
    TScript* previous_ = nullptr;
};

}  // namespace ui::test
