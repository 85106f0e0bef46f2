#pragma once
// Work that may take long (a transfer) runs on a thread of its own while a
// modal window shows how it goes and offers to cancel it: the windows keep
// answering meanwhile, and the user is never left before a frozen window.

#include <functional>
#include <memory>

#include "platform/ui/uitypes.h"

namespace ui {

// What the work sees of its window; safe from the work's thread.
class TProgress {
public:
    struct TState;
    explicit TProgress(std::shared_ptr<TState> state) : state_(std::move(state)) {}
    // The text the window shows from now on.
    void Report(const String& text);
    // The user asked to stop: the work should end soon.
    bool Cancelled() const;

private:
    std::shared_ptr<TState> state_;
};

// Runs WORK on a thread of its own while the modal window "TF_Progresso"
// (CAPTION, showing TEXT until the work reports another, and the button
// "Cancelar") is open; returns once the work has ended and raises what it
// raised. Cancelling (the button, or closing the window) asks the work to
// stop, waits for it, and ends in the silent abort.
void RunWithProgress(const String& caption, const String& text, const std::function<void(TProgress&)>& work);

}  // namespace ui
