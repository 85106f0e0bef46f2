/*
 * Implements the application object and the screen. The screen keeps every form in creation order
 * and the shown forms in stacking order, and it keeps one active form; when the active form is
 * hidden or removed, activation moves to the topmost shown form that remains. Dispatch runs each
 * user action and sends any exception that escapes it through HandleException. After the outermost
 * dispatch, it frees the forms queued for release and then runs OnIdle, unless an exception is
 * being reported. Backend and Clipboard fall back to built-in instances while none has been set.
 */
#include "platform/ui/application.h"

#include <algorithm>
#include <iostream>

#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/textview.h"

namespace ui {

namespace {

// Without a display and without a script: the window is printed and closed
// at once, as a user would close it.
class TConsoleBackend : public TBackend {
public:
    // Prints the form, then dispatches a Close up to three times and asks closed after each; if
    // the form is still open after that, it raises, because nothing else could close it here.
    void RunModal(TForm& form, const std::function<bool()>& closed) override {
        std::cout << RenderForm(form) << std::flush;
        for (int attempt = 0; attempt < 3; ++attempt) {
            Application->Dispatch(&form, [&form] { form.Close(); });
            if (closed()) return;
        }
        throw rtl::Exception("A janela \"" + form.Caption + "\" não pode ser fechada sem uma tela");
    }
};

}  // namespace

TApplication* const Application = new TApplication;
TScreen* const Screen = new TScreen;

// ---------------------------------------------------------------- TScreen

TForm* TScreen::Forms(int index) const {
    // An index outside 0..FormCount()-1 raises EListError; with two forms, index 2 names "(2)".
    if (index < 0 || index >= FormCount()) throw rtl::EListError("Índice fora dos limites da lista (" + std::to_string(index) + ")");
    return forms_[size_t(index)];
}

TWinControl* TScreen::ActiveControl() const { return active_ ? active_->ActiveControl() : nullptr; }

void TScreen::AddForm(TForm* form) { forms_.push_back(form); }

// The form leaves both lists. Only when it was the active form does activation pass to the new top
// form, and unlike FormHidden, the removed form gets no Deactivate.
void TScreen::RemoveForm(TForm* form) {
    std::erase(forms_, form);
    std::erase(zOrder_, form);
    if (active_ != form) return;
    active_ = nullptr;
    ActivateTop();
}

// A shown form goes to the top of the stacking order and becomes active.
void TScreen::FormShown(TForm* form) {
    std::erase(zOrder_, form);
    zOrder_.push_back(form);
    BringToFront(form);
}

// A hidden form that was active is deactivated first, then the topmost form still shown is
// activated; with none left, no form is active.
void TScreen::FormHidden(TForm* form) {
    std::erase(zOrder_, form);
    if (active_ != form) return;
    active_ = nullptr;
    form->Deactivate();
    ActivateTop();
}

// active_ is switched before the handlers run, so both the old form's Deactivate and the new one's
// Activate already see the new active form. A form that is already active is only moved to the
// top.
void TScreen::BringToFront(TForm* form) {
    std::erase(zOrder_, form);
    zOrder_.push_back(form);
    if (active_ == form) return;
    TForm* old = active_;
    active_ = form;
    if (old) old->Deactivate();
    form->Activate();
}

void TScreen::ActivateTop() {
    if (!zOrder_.empty()) BringToFront(zOrder_.back());
}

// ---------------------------------------------------------------- TApplication

TApplication::TApplication() : rtl::TComponent(nullptr) {}

TApplication::~TApplication() = default;

// Meant to be called inside a catch block; with no exception in flight it does nothing. The
// reporting guard raises reporting_ for the whole report, so Dispatch skips OnIdle while, for
// example, a message box is open. Exceptions that do not derive from std::exception are not caught
// here and leave this method.
void TApplication::HandleException(rtl::TComponent* sender) {
    std::exception_ptr current = std::current_exception();
    if (!current) return;
    struct Reporting {
        int& count;
        explicit Reporting(int& c) : count(c) { ++count; }
        ~Reporting() { --count; }
    } reporting(reporting_);
    auto report = [&](const rtl::Exception& e) {
        if (OnException)
            OnException(sender, e);
        else
            ShowException(e);
    };
    try {
        std::rethrow_exception(current);
    } catch (const rtl::EAbort&) {
        // The silent abort: the action simply ends.
    } catch (const ETestFailure&) {
        throw;
    } catch (const rtl::Exception& e) {
        report(e);
    } catch (const std::exception& e) {
        // A standard exception is reported with its what() text as an rtl::Exception.
        report(rtl::Exception(e.what()));
    }
}

void TApplication::ShowException(const rtl::Exception& e) {
    String text = e.Message;
    // The platform ends the message with a full stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    MessageBox(text, Title, MB_OK | MB_ICONSTOP);
}

// The Depth guard counts nested dispatches (a modal window's actions run inside the action that
// opened it). Its scope closes before the depth is tested, so only the outermost call sees 0.
void TApplication::Dispatch(rtl::TComponent* sender, const std::function<void()>& action) {
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    };
    {
        Depth depth(dispatchDepth_);
        try {
            action();
        } catch (...) {
            HandleException(sender);
        }
    }
    // Released forms are freed only after the outermost action has returned, so a form released
    // from its own handler is not freed while that handler is still running.
    if (dispatchDepth_ == 0) ProcessMessages();
    if (OnIdle && reporting_ == 0 && !idling_) {
        // A copy: the handler may replace itself.
        auto idle = OnIdle;
        // idling_ stops an idle handler that dispatches actions itself from re-entering OnIdle.
        idling_ = true;
        try {
            idle(this);
        } catch (...) {
            // The flag is cleared before reporting, so the next action can run OnIdle again.
            idling_ = false;
            HandleException(this);
            return;
        }
        idling_ = false;
    }
}

void TApplication::ProcessMessages() {
    // The queue is emptied before the loop, so releases queued while forms are freed wait for the
    // next call instead of changing the list being walked.
    auto released = std::move(released_);
    released_.clear();
    for (TForm* form : released) form->Free();
}

int TApplication::MessageBox(const String& text, const String& caption, int flags) {
    return ui::MessageBox(text, caption, flags);
}

TBackend& TApplication::Backend() const {
    // Used while no backend is set; backend_ is atomic because SetBackend may be called from
    // another thread.
    static TConsoleBackend console;
    return backend_ ? *backend_ : console;
}

void TApplication::QueueRelease(TForm* form) {
    // A form released twice before processing is queued once and freed once.
    if (std::find(released_.begin(), released_.end(), form) == released_.end()) released_.push_back(form);
}

// Removes a form destroyed some other way from the queue, so ProcessMessages never frees it.
void TApplication::FormGone(TForm* form) { std::erase(released_, form); }

void Beep() { Application->Beep(); }

namespace {

TClipboard* g_clipboard = nullptr;

}  // namespace

TClipboard* Clipboard() {
    static TClipboard own;
    // Without a desktop clipboard, a process-wide instance keeps the text.
    return g_clipboard ? g_clipboard : &own;
}

void SetClipboard(TClipboard* clipboard) { g_clipboard = clipboard; }

}  // namespace ui
