#pragma once
// The Qt window of one form of the model: its menu bar and the widgets of
// its controls, made again whenever the form's controls or menu change.
// The close box asks the form to close, as the user's close does.

#include <QWidget>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui_qt/binding.h"

class QMenuBar;
class QMenu;
class QAction;
class QVBoxLayout;

namespace ui {
class TForm;
class TMenuItem;
}  // namespace ui

namespace ui::qt {

class TWindow : public QWidget {
public:
    explicit TWindow(TForm& form);
    ~TWindow() override;

    TForm& Form() const { return form_; }
    // Shows the model again: made anew when the controls changed, then
    // every control's state, the caption, the menu and the focus.
    void Sync();
    // The binding of a widget of the window or of the nearest one holding it.
    TBinding* BindingAt(QWidget* widget) const;
    // The widget of a control; nullptr when it has none.
    QWidget* WidgetOf(const TControl& control) const;
    // The popup menu of the control under Widget, shown at Where (global); true when one showed.
    bool ContextMenu(QWidget* widget, const QPoint& where);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Build();
    void BuildMenu(QMenu* menu, TMenuItem& items);
    void SyncBindings();
    // The first size: what the controls need, at least what the form says.
    void Size();
    void Grow();
    void SyncFocus();
    std::vector<const void*> Structure() const;

    TForm& form_;
    QVBoxLayout* layout_;
    QMenuBar* menuBar_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* scroll_ = nullptr;  // holds body_
    std::vector<std::unique_ptr<TBinding>> bindings_;  // a parent before its children
    std::unordered_map<const QWidget*, TBinding*> byWidget_;
    std::unordered_map<const TControl*, TBinding*> byControl_;
    std::vector<std::pair<QAction*, TMenuItem*>> actions_;
    std::vector<const void*> structure_;
    bool sized_ = false;
};

}  // namespace ui::qt
