/*
 * Keeps one TWindow per visible form and brings Qt's input to the model. Renderers stack through
 * previous_ and g_current, and only the current one filters events. Every user action goes through
 * Act, which records exceptions in Fail and then calls AfterAction to sync all windows and end the
 * innermost modal loop once its form has a ModalResult. RunModal nests a QEventLoop frame per
 * modal form and rethrows a recorded failure from the frame that sees it.
 */
#include "platform/ui_qt/windows.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <set>

#include "platform/ui/forms.h"
#include "platform/ui/useractions.h"
#include "platform/ui_qt/keymap.h"
#include "platform/ui_qt/window.h"

namespace ui::qt {

namespace {

// The innermost live renderer. Each one restores its predecessor on destruction, so renderers must
// be destroyed in the reverse order of their making.
TWindows* g_current = nullptr;

}  // namespace

// With no renderer the exception goes straight to the caller. Otherwise it is recorded and
// AfterAction still runs.
void Act(const std::function<void()>& action) {
    TWindows* windows = TWindows::Current();
    try {
        action();
    } catch (...) {
        // Nothing may pass through Qt's own code: the modal runs end and
        // the innermost raises it again.
        if (!windows) throw;
        windows->Fail(std::current_exception());
    }
    if (windows) windows->AfterAction();
}

// The filter is installed application-wide, so every widget's events pass through eventFilter.
TWindows::TWindows() : previous_(g_current) {
    g_current = this;
    qApp->installEventFilter(this);
}

// Free handlers are removed before the windows are deleted. Posted deferred deletions are flushed,
// so widgets retired with deleteLater are gone before the previous renderer becomes current again.
TWindows::~TWindows() {
    qApp->removeEventFilter(this);
    for (auto& [form, id] : freeHandlers_) const_cast<TForm*>(form)->RemoveFreeHandler(id);
    freeHandlers_.clear();
    for (auto& [form, window] : windows_) delete window;
    windows_.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_current = previous_;
}

TWindows* TWindows::Current() { return g_current; }

// The entry in freeHandlers_ is erased without removing the handler from the form. SyncAll removes
// it itself for forms still listed.
void TWindows::Drop(const rtl::TComponent* form) {
    // Found by address: a form being freed is no longer a form.
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [form](const auto& shown) { return static_cast<const rtl::TComponent*>(shown.first) == form; });
    if (it == windows_.end()) return;
    freeHandlers_.erase(it->first);
    // A form that is gone is never looked at again.
    it->second->hide();
    it->second->deleteLater();
    windows_.erase(it);
    if (lastActive_ == form) lastActive_ = nullptr;
}

// Forms to drop are gathered first because Drop erases from windows_. A form no longer in the
// Screen list is not called, so only listed forms get RemoveFreeHandler. Raising happens only when
// the active form changes, so a window the user brought forward is not pushed back at every sync.
void TWindows::SyncAll() {
    std::set<const TForm*> live;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TForm* form = Screen->Forms(i);
        live.insert(form);
        if (form->Visible() && !windows_.count(form)) {
            windows_[form] = new TWindow(*form);
            // The handler may outlive these windows (a form freed after the
            // renderer, or dropped while it was being freed): it asks the
            // windows that live when it runs.
            freeHandlers_[form] = form->AddFreeHandler([](rtl::TComponent* freed) {
                // Every stacked renderer is asked, since the form may have a window in any of
                // them.
                for (TWindows* windows = Current(); windows; windows = windows->previous_)
                    windows->Drop(freed);
            });
        }
    }
    std::vector<const TForm*> hidden;
    for (auto& [form, window] : windows_)
        if (!live.count(form) || !form->Visible()) hidden.push_back(form);
    for (const TForm* form : hidden) {
        if (live.count(form)) const_cast<TForm*>(form)->RemoveFreeHandler(freeHandlers_[form]);
        Drop(form);
    }
    for (auto& [form, window] : windows_) {
        window->Sync();
        if (!window->isVisible()) window->show();
    }
    // The model's active form is the window in front.
    const TForm* active = Screen->ActiveForm();
    TWindow* window = active ? WindowOf(*active) : nullptr;
    if (window && active != lastActive_) {
        lastActive_ = active;
        window->raise();
        window->activateWindow();
    }
}

void TWindows::Wake() {
    // Queued on this object: Qt runs it on the windows' thread, and drops
    // it when the windows go first.
    QMetaObject::invokeMethod(this, [] { Act([] { Application->ProcessMessages(); }); }, Qt::QueuedConnection);
}

// Only the innermost frame is checked. An outer modal form that gets a result waits until the
// inner runs end.
void TWindows::AfterAction() {
    SyncAll();
    if (!frames_.empty() && frames_.back()->form->ModalResult != mrNone) frames_.back()->loop.quit();
}

// The first failure is kept. Every loop quits, and each RunModal frame rethrows whatever failure
// is pending when its loop returns.
void TWindows::Fail(std::exception_ptr failure) {
    if (!failure_) failure_ = failure;
    for (TFrame* frame : frames_) frame->loop.quit();
}

bool TWindows::Showing() const {
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (Screen->Forms(i)->Visible()) return true;
    return false;
}

// TPop pops the frame even when a failure is rethrown. The loop runs again whenever closed() says
// no, for example after a ModalResult that the form refused, and resyncs before waiting. The loop
// is not entered when a result or failure is already there.
void TWindows::RunModal(TForm& form, const std::function<bool()>& closed) {
    TFrame frame(&form);
    frames_.push_back(&frame);
    struct TPop {
        std::vector<TFrame*>& frames;
        ~TPop() { frames.pop_back(); }
    } pop{frames_};
    SyncAll();
    for (;;) {
        if (form.ModalResult == mrNone && !failure_) frame.loop.exec();
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
        if (closed()) break;
        SyncAll();
    }
    if (TWindow* window = WindowOf(form)) window->hide();
}

TWindow* TWindows::WindowOf(const TForm& form) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second;
}

// A form maps to its window itself, and any other control to the widget of its binding.
QWidget* TWindows::WidgetOf(const TControl& control) const {
    const TForm* form = control.ParentForm();
    TWindow* window = form ? WindowOf(*form) : nullptr;
    if (!window) return nullptr;
    return form == &control ? window : window->WidgetOf(control);
}

// Only input events are looked at. Only the current renderer handles them, so an outer renderer's
// windows receive no input while an inner one lives. An exception from Filter is recorded, and the
// event is consumed.
bool TWindows::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: case QEvent::Wheel: case QEvent::ContextMenu: case QEvent::Enter: case QEvent::Leave:
            break;
        default:
            return false;
    }
    if (!watched->isWidgetType() || this != g_current) return false;
    try {
        return Filter(static_cast<QWidget*>(watched), event);
    } catch (...) {
        Fail(std::current_exception());
        return true;
    }
}

// Widgets whose top-level window is no TWindow of this renderer keep Qt's handling. Examples are
// the QMenu run by ContextMenu and a window that was dropped but not yet deleted.
bool TWindows::Filter(QWidget* widget, QEvent* event) {
    auto* window = dynamic_cast<TWindow*>(widget->window());
    if (!window || WindowOf(window->Form()) != window) return false;
    TBinding* binding = window->BindingAt(widget);
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Key presses are always consumed. A stroke with a Key code goes to user::Key.
            // Otherwise a typed code of 32 or more goes to user::Type, and one below 32 is
            // dropped.
            const TKeyStroke stroke = TranslateKey(*static_cast<QKeyEvent*>(event));
            TForm& form = window->Form();
            if (stroke.Key)
                Act([&] { user::Key(form, stroke.Key, stroke.Shift, stroke.Typed); });
            else if (stroke.Typed >= 32)
                Act([&] { user::Type(form, stroke.Typed); });
            return true;
        }
        case QEvent::ShortcutOverride:
            // Every key goes to the model: Qt's own shortcuts never fire.
            event->accept();
            return true;
        case QEvent::KeyRelease:
            return true;
        case QEvent::MouseButtonPress:
            return binding && binding->MousePress(*static_cast<QMouseEvent*>(event), widget);
        case QEvent::MouseButtonDblClick:
            return binding && binding->MouseDoubleClick(*static_cast<QMouseEvent*>(event), widget);
        case QEvent::MouseButtonRelease:
            return binding && binding->MouseRelease(*static_cast<QMouseEvent*>(event), widget);
        case QEvent::MouseMove:
            return binding && binding->MouseMove(*static_cast<QMouseEvent*>(event), widget);
        case QEvent::Enter:
            // Enter and Leave reach the binding only for its own widget, not its children, and Qt
            // still handles them.
            if (binding && binding->Widget() == widget) binding->MouseEnter();
            return false;
        case QEvent::Leave:
            if (binding && binding->Widget() == widget) binding->MouseLeave();
            return false;
        case QEvent::Wheel:
            return binding && binding->Wheel(*static_cast<QWheelEvent*>(event));
        case QEvent::ContextMenu:
            return window->ContextMenu(widget, static_cast<QContextMenuEvent*>(event)->globalPos());
        default:
            return false;
    }
}

}  // namespace ui::qt
