#pragma once
// TApplication and TScreen: the process's application object (owner of the
// shared windows, the exception handler, the backend that runs modal
// windows) and the screen (its forms, the active one, the mouse cursor).
//
// Every user action (a key, a click, a close) runs through
// Application->Dispatch, as a message of the platform's loop would: an
// exception that escapes it reaches OnException (or the default error
// message), except the silent abort, which ends the action quietly.

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/ui/uitypes.h"

namespace ui {

class TForm;
class TWinControl;

// Raised when a test's script finds the program doing what the test did not
// expect. Never shown as an error: it passes every handler on to the test.
class ETestFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// What runs modal windows: the test backend follows a test's script, a
// renderer runs a real event loop, and the default one (no display) prints
// the window and closes it.
class TBackend {
public:
    virtual ~TBackend() = default;
    // Handles what the user does in Form, one action at a time, asking
    // Closed after each; returns once Closed answers true.
    virtual void RunModal(TForm& form, const std::function<bool()>& closed) = 0;
    // From any thread: an action was posted (TApplication::Post); the
    // backend gets the windows' thread to process it soon.
    virtual void Wake() {}
};

class TScreen {
public:
    TCursor Cursor = crDefault;

    int FormCount() const { return static_cast<int>(forms_.size()); }
    TForm* Forms(int index) const;
    TForm* ActiveForm() const { return active_; }
    TWinControl* ActiveControl() const;

    // For the forms.
    void AddForm(TForm* form);
    void RemoveForm(TForm* form);
    void FormShown(TForm* form);
    void FormHidden(TForm* form);
    void BringToFront(TForm* form);

private:
    void ActivateTop();
    std::vector<TForm*> forms_;    // in creation order
    std::vector<TForm*> zOrder_;   // shown forms, the top one last
    TForm* active_ = nullptr;
};

class TApplication : public rtl::TComponent {
public:
    TApplication();
    ~TApplication() override;
    const char* ClassName() const override { return "TApplication"; }

    String Title;
    std::function<void(rtl::TComponent* Sender, const rtl::Exception& E)> OnException;
    // Runs when a user action has ended, its exception handled included, as
    // the platform's loop does once its queue is empty (in modal windows
    // too); never while an exception is being reported.
    std::function<void(rtl::TComponent* Sender)> OnIdle;

    // Inside a catch block: hands the exception being handled to
    // OnException, or shows it; the silent abort is dropped and a test
    // failure goes on.
    void HandleException(rtl::TComponent* sender);
    // The default error message: the exception's text in a message box.
    void ShowException(const rtl::Exception& e);
    // Runs one user action as the message loop would run a message.
    void Dispatch(rtl::TComponent* sender, const std::function<void()>& action);
    // Runs the actions posted meanwhile and frees the windows released (the
    // platform does that when it processes its pending messages).
    void ProcessMessages();
    // From any thread: ACTION runs on the windows' thread, as a user action,
    // when their messages are next processed.
    void Post(std::function<void()> action);

    // The platform's message box: MB_ flags, ID results.
    int MessageBox(const String& text, const String& caption, int flags);

    TBackend& Backend() const;
    // nullptr restores the default backend.
    void SetBackend(TBackend* backend) { backend_ = backend; }

    // The default beep: counted, so that tests can tell it sounded.
    void Beep() { ++beeps_; }
    int BeepCount() const { return beeps_; }

    // For the forms.
    void QueueRelease(TForm* form);
    void FormGone(TForm* form);

private:
    std::atomic<TBackend*> backend_{nullptr};
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<TForm*> released_;
    int dispatchDepth_ = 0;
    int reporting_ = 0;
    bool idling_ = false;
    int beeps_ = 0;
};

extern TApplication* const Application;
extern TScreen* const Screen;

// The default beep of the platform.
void Beep();

// The clipboard of the windows. Without a desktop it keeps the text itself;
// a renderer puts the desktop's clipboard in its place.
class TClipboard {
public:
    virtual ~TClipboard() = default;
    virtual String AsText() const { return text_; }
    virtual void SetAsText(const String& text) { text_ = text; }
    void Clear() { SetAsText(""); }

private:
    String text_;
};
TClipboard* Clipboard();
// Clipboard() gives this one from now on; nullptr gives back the model's own.
void SetClipboard(TClipboard* clipboard);

}  // namespace ui
