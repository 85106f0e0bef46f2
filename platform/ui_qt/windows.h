#pragma once
// The windows the renderer shows, one per form on the screen, and what
// runs them: the modal runs' event loops, the filter that takes every key,
// mouse button and context menu of a window's widgets to the model.

#include <QEventLoop>
#include <QObject>
#include <exception>
#include <map>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace ui::qt {

class TWindow;

class TWindows : public QObject, public TBackend {
public:
    TWindows();
    ~TWindows() override;
    // The windows of the renderer made last, while one lives; nullptr otherwise.
    static TWindows* Current();

    void RunModal(TForm& form, const std::function<bool()>& closed) override;
    // The posted actions run from Qt's loop, as a user action.
    void Wake() override;
    // Makes the windows of the forms that show, drops the others, shows each again.
    void SyncAll();
    // After a user action: everything shown again, the modal run whose form
    // got a result ended.
    void AfterAction();
    // An exception the model let through (a test's failure): every modal
    // run ends and the innermost raises it again.
    void Fail(std::exception_ptr failure);
    bool Showing() const;

    TWindow* WindowOf(const TForm& form) const;
    QWidget* WidgetOf(const TControl& control) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Filter(QWidget* widget, QEvent* event);
    // The window of a form that is freed goes with it: a form made later at
    // the same address never finds it.
    void Drop(const rtl::TComponent* form);
    struct TFrame {
        explicit TFrame(TForm* f) : form(f) {}
        TForm* form;
        QEventLoop loop;
    };
    std::map<const TForm*, TWindow*> windows_;
    // Each shown form's handler of its freeing.
    std::map<const TForm*, int> freeHandlers_;
    std::vector<TFrame*> frames_;
    std::exception_ptr failure_;
    const TForm* lastActive_ = nullptr;
    TWindows* previous_;
};

}  // namespace ui::qt
