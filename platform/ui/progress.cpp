/*
 * Runs a work function on a worker thread while a modal progress form stays open on the window
 * thread. The worker and the window share one TState through a shared_ptr. The worker posts text
 * through Report and reads the cancel flag, while the window thread owns the label and form
 * pointers. When the work ends, the worker posts the form's closing with mrOk; a close with any
 * other result cancels the work and joins the worker before the form is freed.
 */
#include "platform/ui/progress.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

namespace ui {

struct TProgress::TState {
    // Guards text, textPosted and label between the worker and the window thread.
    std::mutex mutex;
    String text;
    bool textPosted = false;
    std::atomic<bool> cancelled{false};
    // The window's thread alone: the label while the window is open.
    TLabel* label = nullptr;
    TForm* form = nullptr;
};

void TProgress::Report(const String& text) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->text = text;
    // One update waits at a time: a work that reports often does not flood
    // the windows' queue.
    if (state_->textPosted) return;
    // Example: three reports made before the window thread runs produce one post, which shows the
    // third text.
    state_->textPosted = true;
    // The posted task holds the state itself, so it may run after RunWithProgress has returned; it
    // then finds label null and does nothing.
    Application->Post([state = state_] {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->textPosted = false;
        if (state->label) state->label->Caption = state->text;
    });
}

bool TProgress::Cancelled() const { return state_->cancelled; }

namespace {

class TF_Progresso : public TForm {
public:
    explicit TF_Progresso(rtl::TComponent* owner) : TForm(owner) {
        SetName("F_Progresso");
        BorderStyle = bsDialog;
        BorderIcons = TBorderIcons{biSystemMenu};
        Position = poScreenCenter;
        Width = 420;
        Height = 130;
        lblProgresso = NewControl<TLabel>(this, this, "lblProgresso");
        lblProgresso->Left = 16;
        lblProgresso->Top = 16;
        lblProgresso->Width = 388;
        btnCancelar = NewControl<TButton>(this, this, "btnCancelar");
        btnCancelar->Caption = "Cancelar";
        btnCancelar->Cancel = true;
        // This mrCancel result is what OnCloseQuery takes for a cancel.
        btnCancelar->ModalResult = mrCancel;
        btnCancelar->Left = 166;
        btnCancelar->Top = 60;
        btnCancelar->Width = 88;
        btnCancelar->Height = 25;
    }
    const char* ClassName() const override { return "TF_Progresso"; }
    TLabel* lblProgresso;
    TButton* btnCancelar;
};

}  // namespace

void RunWithProgress(const String& caption, const String& text, const std::function<void(TProgress&)>& work) {
    auto state = std::make_shared<TProgress::TState>();
    TProgress progress(state);
    TF_Progresso* form = CreateForm<TF_Progresso>(nullptr);
    form->Caption = caption;
    form->lblProgresso->Caption = text;
    state->label = form->lblProgresso;
    state->form = form;
    std::exception_ptr failure;
    std::thread worker([&work, &progress, &failure, state] {
        try {
            work(progress);
        } catch (...) {
            // The exception is kept and rethrown on the calling thread after the join.
            failure = std::current_exception();
        }
        Application->Post([state] {
            // The form may already be gone when this runs; the pointer is cleared on this same
            // thread before the form is freed.
            if (state->form) state->form->ModalResult = mrOk;
        });
    });
    // Whatever ends the run, the work is asked to stop and waited for: it
    // uses what this call holds.
    auto stop = [&] {
        if (!worker.joinable()) return;
        // Setting the flag before joining lets the work see Cancelled and end; otherwise the join
        // would wait for the whole work.
        state->cancelled = true;
        worker.join();
    };
    // A close before the work ended is the user's cancel.
    form->OnCloseQuery = [&](rtl::TComponent*, bool&) {
        // The join blocks the window thread until the work notices the cancel.
        if (form->ModalResult != mrOk) stop();
    };
    struct TEnd {
        std::function<void()> end;
        ~TEnd() { end(); }
    } end{[&] {
        stop();
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->label = nullptr;
        }
        state->form = nullptr;
        form->Free();
    }};
    form->ShowModal();
    const bool cancelled = state->cancelled;
    if (worker.joinable()) worker.join();
    // A cancel takes precedence over any error the work raised.
    if (cancelled) rtl::Abort();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace ui
