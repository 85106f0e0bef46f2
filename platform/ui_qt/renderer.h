#pragma once
// The Qt renderer of the window model. While a TQtRenderer lives, every
// modal run of a form shows it as a real window and runs Qt's event loop
// until the form has its result, and every dialog of the dialog service is
// a real dialog. What the user does on the widgets reaches the model as the
// same user actions the tests' TUser performs; the model stays the one
// truth and is shown again after each of them. Nothing here exposes Qt.

namespace ui::qt {

// Whether windows can be shown: a display is there, or Qt was given a
// platform of its own (QT_QPA_PLATFORM, e.g. "offscreen").
bool DisplayPresent();

// Qt keeps its per-session files in the user's runtime folder and complains
// on every start where the desktop session gives none (a plain terminal, a
// service). Such a start gets a folder of the user's alone under the
// temporary folder (XDG_RUNTIME_DIR is set to it); a folder of that name
// that is not the user's own, or a link, is left alone. Called before Qt
// starts.
void EnsureRuntimeFolder();

class TQtRenderer {
public:
    // Starts Qt (the process's one application object, kept when one is
    // there already) and takes the modal runs and the dialogs.
    TQtRenderer();
    // Gives them back to the previous backend and dialog service (a
    // renderer made while another lives takes over until it goes).
    ~TQtRenderer();
    TQtRenderer(const TQtRenderer&) = delete;
    TQtRenderer& operator=(const TQtRenderer&) = delete;

    // Runs the event loop while any form of the model shows (the modeless ones).
    void RunWhileShowing();

private:
    struct TState;
    TState* state_;
};

}  // namespace ui::qt
