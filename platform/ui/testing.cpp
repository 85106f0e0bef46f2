/*
 * Drives windows and dialogs in tests. TUser finds a window's components by name, checks that they
 * are visible and enabled, and turns each request into one platform user action. Any problem goes
 * to Fail, which adds the window's rendering, reports it and throws ETestFailure. TWindowScript
 * and TDialogScript only record steps and answers. TScript installs itself as backend and dialog
 * service for its lifetime and keeps a queue of expected windows and dialogs: Show and RunModal
 * each take the front entry, fail when it does not match, and RunModal plays that window's steps
 * until the window closes.
 */
#include "platform/ui/testing.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/ui/checklistbox.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/menus.h"
#include "platform/ui/textview.h"
#include "platform/ui/useractions.h"

namespace ui::test {

namespace {

// A function-local static, so a reporter exists before anyone sets one; by default it prints the
// message to standard error and aborts.
std::function<void(const String&)>& Reporter() {
    static std::function<void(const String&)> reporter = [](const String& message) {
        std::cerr << "window script failure: " << message << std::endl;
        std::abort();
    };
    return reporter;
}

// The innermost living TScript; each constructor replaces it and the destructor puts back the one
// it replaced, so nested scripts unwind in order.
TScript* g_current = nullptr;

// For example, a form of class TFoo named Bar gives "TFoo Bar", and an unnamed one just "TFoo".
String WindowName(const TForm& form) {
    return String(form.ClassName()) + (form.Name().empty() ? "" : " " + form.Name());
}

// Indexed by the enum's value, so the entries have to stay in the order of TDialogKind's
// enumerators.
const char* KindName(TDialogKind kind) {
    static constexpr const char* kKinds[] = {"message", "input box", "open dialog", "save dialog", "print dialog",
                                             "printer set-up dialog"};
    return kKinds[static_cast<int>(kind)];
}

// For example, a message captioned Confirm with text Save? gives: message [Confirm] "Save?"; an
// empty text leaves out the quoted part.
String DescribeRequest(const TDialogRequest& r) {
    String text = String(KindName(r.Kind)) + " [" + r.Caption + "]";
    if (!r.Text.empty()) text += " \"" + r.Text + "\"";
    return text;
}

// A menu item counts as enabled only when it and every parent above it are enabled.
bool EnabledItem(const TMenuItem& item) {
    for (const TMenuItem* i = &item; i; i = i->Parent())
        if (!i->Enabled()) return false;
    return true;
}

}  // namespace

void SetFailureReporter(std::function<void(const String& message)> reporter) { Reporter() = std::move(reporter); }

// ---------------------------------------------------------------- TUser

void TUser::Fail(const String& message) const {
    // The window's text rendering follows the message, so the report shows what the failing action
    // saw; reporting comes before the throw, so a reporter that returns still stops the action.
    String text = WindowName(form_) + ": " + message + "\n" + RenderForm(form_);
    Reporter()(text);
    throw ETestFailure(text);
}

// The form's own name first, then the components it owns, then the controls on it that something
// else owns; all comparisons are case-insensitive.
rtl::TComponent* TUser::FindComponent(const String& name) const {
    if (rtl::SameText(form_.Name(), name)) return &form_;
    if (rtl::TComponent* c = form_.FindComponent(name)) return c;
    // Controls on the window that another component owns.
    std::function<rtl::TComponent*(const TWinControl&)> search = [&](const TWinControl& parent) -> rtl::TComponent* {
        for (int i = 0; i < parent.ControlCount(); ++i) {
            TControl* c = parent.Controls(i);
            if (rtl::SameText(c->Name(), name)) return c;
            if (auto* win = dynamic_cast<TWinControl*>(c))
                if (rtl::TComponent* found = search(*win)) return found;
        }
        return nullptr;
    };
    return search(form_);
}

// Fails rather than acting on a control the user could not reach: hidden, or disabled itself or
// through its chain.
TControl& TUser::Usable(const String& name) const {
    auto& control = Find<TControl>(name);
    if (!control.Showing()) Fail(name + " is not visible");
    if (!control.EnabledChain()) Fail(name + " is disabled");
    return control;
}

void TUser::Focus(const String& name) {
    auto& control = Find<TWinControl>(name);
    if (!control.CanFocus()) Fail(name + " cannot take the focus");
    user::Focus(control);
}

void TUser::Type(const String& control, const String& text) {
    Focus(control);
    // Focusing may run exit handling that keeps the focus elsewhere; nothing is typed then, rather
    // than typing into another control.
    if (form_.ActiveControl() != &Find<TWinControl>(control)) return;  // the focus did not move
    Type(text);
}

void TUser::Type(const String& text) {
    // utf8::Next decodes one character and advances i; '\n' is sent as '\r', the character the
    // Enter key types.
    for (size_t i = 0; i < text.size();) {
        Char c = rtl::utf8::Next(text, i);
        user::Type(form_, c == '\n' ? '\r' : c);
    }
}

void TUser::Press(Word key, TShiftState shift) { user::Key(form_, key, shift); }

void TUser::Click(const String& name) {
    rtl::TComponent* component = FindComponent(name);
    // Menu items are not controls, so their visibility and enabled chain are checked here, and
    // they are clicked without moving the focus.
    if (auto* item = dynamic_cast<TMenuItem*>(component)) {
        if (!item->Visible()) Fail(name + " is not visible");
        if (!EnabledItem(*item)) Fail(name + " is disabled");
        user::ClickMenuItem(*item);
        return;
    }
    user::Click(Usable(name));
}

void TUser::DblClick(const String& name) { user::DblClick(Usable(name)); }

void TUser::Select(const String& name, const String& item) {
    TControl& control = Usable(name);
    // A tab matches by sheet name, ignoring case, or by caption with hotkey markers stripped;
    // hidden tabs are skipped.
    if (auto* pages = dynamic_cast<TPageControl*>(&control)) {
        for (int i = 0; i < pages->PageCount(); ++i) {
            TTabSheet* page = pages->Pages(i);
            if (!page->TabVisible) continue;
            if (rtl::SameText(page->Name(), item) || StripHotkey(page->Caption) == StripHotkey(item)) {
                user::SelectTab(*pages, *page);
                return;
            }
        }
        Fail(name + " has no tab " + item);
    }
    auto* win = dynamic_cast<TWinControl*>(&control);
    if (!win) Fail(name + " has no items to choose");
    // Fail never returns, so this lambda yields an index only when an item matches.
    auto index = [&](const rtl::TStrings& items) {
        for (int i = 0; i < items.Count(); ++i)
            if (StripHotkey(items[i]) == StripHotkey(item)) return i;
        Fail(name + " has no item " + item);
    };
    // Each branch only builds the action; user::Choose performs it on the control as one user
    // action.
    std::function<void()> choose;
    if (auto* combo = dynamic_cast<TComboBox*>(win)) {
        int i = index(combo->Items);
        choose = [combo, i] { combo->SelectItem(i); };
    } else if (auto* check = dynamic_cast<TCheckListBox*>(win)) {
        int i = index(check->Items);
        // For a check list box, choosing an item toggles its check rather than selecting it.
        choose = [check, i] { check->ToggleItem(i); };
    } else if (auto* list = dynamic_cast<TListBox*>(win)) {
        int i = index(list->Items);
        choose = [list, i] { list->SelectItem(i); };
    } else if (auto* group = dynamic_cast<TRadioGroup*>(win)) {
        int i = index(group->Items);
        if (!group->ItemEnabled(i)) Fail(name + " item " + item + " is disabled");
        choose = [group, i] { group->SelectItem(i); };
    } else if (auto* lookup = dynamic_cast<TDBLookupComboBox*>(win)) {
        // The lookup's items are matched by its own SelectText once dropped down, so its failure
        // comes while Choose runs the action.
        choose = [this, lookup, name, item] {
            lookup->DropDown();
            if (!lookup->SelectText(item)) Fail(name + " cannot take " + item);
        };
    } else {
        Fail(name + " has no items to choose");
    }
    user::Choose(*win, choose);
}

void TUser::ClickTitle(const String& grid, const String& column) {
    auto* dbGrid = dynamic_cast<TDBGrid*>(&Usable(grid));
    if (!dbGrid) Fail(grid + " is not a grid with titles");
    for (int i = 0; i < dbGrid->Columns.Count(); ++i) {
        TColumn* c = dbGrid->Columns[i];
        // Only visible columns; the caption must match exactly, the field name ignoring case.
        if (c->Visible && (c->Title.Caption() == column || rtl::SameText(c->FieldName, column))) {
            user::ClickTitle(*dbGrid, *c);
            return;
        }
    }
    Fail(grid + " has no column " + column);
}

void TUser::Close() { user::Close(form_); }

String TUser::Render() const { return RenderForm(form_); }

// ---------------------------------------------------------------- scripts

TWindowScript& TWindowScript::Do(const String& what, TStep step) {
    // Steps are only recorded here; TScript::RunModal runs them in order when the window opens.
    steps_.push_back({what, std::move(step)});
    return *this;
}

TWindowScript& TWindowScript::Wait() {
    // No step function: untilClosed makes RunModal pump messages instead of calling one.
    steps_.push_back({"wait until the window closes", nullptr, true});
    return *this;
}

TWindowScript& TWindowScript::Type(const String& control, const String& text) {
    return Do("type \"" + text + "\" into " + control, [=](TUser& u) { u.Type(control, text); });
}

TWindowScript& TWindowScript::Type(const String& text) {
    return Do("type \"" + text + "\"", [=](TUser& u) { u.Type(text); });
}

TWindowScript& TWindowScript::Press(Word key, TShiftState shift) {
    Word k = key;
    TShiftState s = shift;
    return Do("press " + ShortCutToText(ShortCut(key, shift)), [=](TUser& u) { u.Press(k, s); });
}

TWindowScript& TWindowScript::Click(const String& name) {
    return Do("click " + name, [=](TUser& u) { u.Click(name); });
}

TWindowScript& TWindowScript::DblClick(const String& name) {
    return Do("double-click " + name, [=](TUser& u) { u.DblClick(name); });
}

TWindowScript& TWindowScript::Focus(const String& name) {
    return Do("focus " + name, [=](TUser& u) { u.Focus(name); });
}

TWindowScript& TWindowScript::Select(const String& control, const String& item) {
    return Do("select " + item + " in " + control, [=](TUser& u) { u.Select(control, item); });
}

TWindowScript& TWindowScript::ClickTitle(const String& grid, const String& column) {
    return Do("click the title " + column + " of " + grid, [=](TUser& u) { u.ClickTitle(grid, column); });
}

TWindowScript& TWindowScript::Close() {
    return Do("close the window", [](TUser& u) { u.Close(); });
}

TDialogScript& TDialogScript::Answer(TModalResult result) {
    answered_ = true;
    answer_ = {result, ""};
    return *this;
}

TDialogScript& TDialogScript::Answer(const String& value) {
    answered_ = true;
    // A value always comes with OK.
    answer_ = {mrOk, value};
    return *this;
}

TDialogScript& TDialogScript::Cancel() {
    answered_ = true;
    answer_ = {mrCancel, ""};
    return *this;
}

String TScript::TExpected::Describe() const {
    if (window) return "window " + match;
    String text = KindName(kind);
    if (!match.empty()) text += (partial ? " containing \"" : " \"") + match + "\"";
    return text;
}

// Remembers the script it replaces so the destructor can hand the backend and dialog service back
// to it.
TScript::TScript() : previous_(g_current) {
    g_current = this;
    Application->SetBackend(this);
    SetDialogService(this);
}

// The previous backend is restored before Verify, so what the reporter does runs with the outer
// setup in place.
TScript::~TScript() {
    g_current = previous_;
    Application->SetBackend(previous_);
    SetDialogService(previous_);
    Verify();
}

// The list is cleared before reporting, so a later Verify, such as the destructor's, does not
// report the same entries again.
void TScript::Verify() {
    if (expected_.empty()) return;
    String missing;
    for (const auto& e : expected_) missing += "\n  " + e->Describe();
    expected_.clear();
    Reporter()("expected but never shown:" + missing);
}

void TScript::Fail(const String& message) {
    Reporter()(message);
    throw ETestFailure(message);
}

TWindowScript& TScript::Window(const String& classOrName) {
    auto e = std::make_unique<TExpected>();
    e->window = true;
    e->match = classOrName;
    expected_.push_back(std::move(e));
    return expected_.back()->steps;
}

TDialogScript& TScript::ExpectDialog(TDialogKind kind, const String& match, bool partial) {
    auto e = std::make_unique<TExpected>();
    e->kind = kind;
    e->match = match;
    e->partial = partial;
    expected_.push_back(std::move(e));
    return expected_.back()->dialog;
}

TDialogScript& TScript::Message(const String& text) { return ExpectDialog(dkMessage, text, false); }
TDialogScript& TScript::MessageContaining(const String& part) { return ExpectDialog(dkMessage, part, true); }
TDialogScript& TScript::Input(const String& caption) { return ExpectDialog(dkInput, caption, false); }
TDialogScript& TScript::OpenFile() { return ExpectDialog(dkOpenFile, "", false); }
TDialogScript& TScript::SaveFile() { return ExpectDialog(dkSaveFile, "", false); }
TDialogScript& TScript::Print() { return ExpectDialog(dkPrint, "", false); }
TDialogScript& TScript::PrinterSetup() { return ExpectDialog(dkPrinterSetup, "", false); }

// Expectations are strictly ordered: only the front entry can match, and an expected window at the
// front rejects every dialog.
TDialogAnswer TScript::Show(const TDialogRequest& request) {
    const TExpected* next = expected_.empty() ? nullptr : expected_.front().get();
    bool matches = next && !next->window && next->kind == request.Kind;
    if (matches && !next->match.empty()) {
        // Input boxes match by caption, all other dialogs by text; for example,
        // MessageContaining("saved") matches the text "File saved.".
        const String& subject = request.Kind == dkInput ? request.Caption : request.Text;
        matches = next->partial ? subject.find(next->match) != String::npos : subject == next->match;
    }
    if (!matches)
        Fail("unexpected " + DescribeRequest(request) + (next ? "; expected " + next->Describe() : String()));
    std::unique_ptr<TExpected> e = std::move(expected_.front());
    expected_.pop_front();
    // A dialog the script did not answer gets DefaultAnswer for its request.
    TDialogAnswer answer = e->dialog.answered_ ? e->dialog.answer_ : DefaultAnswer(request);
    if (request.Kind == dkMessage) {
        bool offered = false;
        // Looks for a button, up to mbClose, whose result equals the answer; for example,
        // Answer(mrYes) on a message offering only OK fails.
        for (int b = 0; b <= static_cast<int>(mbClose); ++b)
            offered = offered || (request.Buttons.Contains(TMsgDlgBtn(b)) && ButtonResult(TMsgDlgBtn(b)) == answer.Result);
        if (!offered)
            Fail(DescribeRequest(request) + " has no button for the answer " + std::to_string(answer.Result));
    }
    // A dialog is recorded only after it passed every check.
    shown_.push_back({request, answer});
    return answer;
}

void TScript::RunModal(TForm& form, const std::function<bool()>& closed) {
    const TExpected* next = expected_.empty() ? nullptr : expected_.front().get();
    // The class name must match exactly, the component name ignoring case.
    if (!next || !next->window || (next->match != form.ClassName() && !rtl::SameText(next->match, form.Name())))
        Fail("unexpected window " + WindowName(form) + (next ? "; expected " + next->Describe() : String()) + "\n" +
             RenderForm(form));
    std::unique_ptr<TExpected> e = std::move(expected_.front());
    expected_.pop_front();
    TUser user(form);
    const auto& steps = e->steps.steps_;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].untilClosed) {
            // Long enough for any work a test gives a window; a window that
            // never closes is a failure, not a test that hangs.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
            // Processes messages before each check of closed, then sleeps 2 ms between rounds, so
            // work posted from other threads can finish the window.
            for (Application->ProcessMessages(); !closed(); Application->ProcessMessages()) {
                if (std::chrono::steady_clock::now() > limit) Fail(WindowName(form) + " did not close by itself");
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        } else {
            steps[i].step(user);
        }
        // A window that closes ends the run, which fails when steps remain unplayed.
        if (!closed()) continue;
        if (i + 1 < steps.size())
            Fail(WindowName(form) + " closed before the step \"" + steps[i + 1].what + "\"");
        return;
    }
    // Reached only when every step ran and the window still stands open.
    if (!closed()) Fail(WindowName(form) + " is still open after its steps:\n" + RenderForm(form));
}

}  // namespace ui::test
