#pragma once
// The Qt widget of one control of the model. A binding makes its widget,
// shows the model's state on it (Sync, after every user action), and hands
// what the user does on it to the model as user actions (useractions.h),
// never changing the model by itself. Nothing of the model is kept here:
// every Sync reads it again.

#include <QColor>
#include <QString>
#include <functional>
#include <memory>

#include "platform/ui/controls.h"

class QWidget;
class QMouseEvent;
class QWheelEvent;

namespace ui::qt {

QString ToQt(const String& text);
String FromQt(const QString& text);
// A colour of the model: system colours (the high byte set) are the desktop's own.
bool SystemColor(TColor color);
QColor ToQColor(TColor color);
// The desktop's colour for one of the platform's system colours (button
// face, menu, window, window text); invalid for any other.
QColor SchemeColor(TColor color);
// Text aligned as the model says, centred in the height.
Qt::Alignment ToQtAlignment(TAlignment alignment);

// Runs a user action, then shows every window's model again (and ends the
// modal run whose window got a result).
void Act(const std::function<void()>& action);

class TBinding {
public:
    TBinding(TControl& control, QWidget* widget);
    virtual ~TBinding() = default;
    TBinding(const TBinding&) = delete;
    TBinding& operator=(const TBinding&) = delete;

    TControl& Control() const { return control_; }
    QWidget* Widget() const { return widget_; }
    // Where the widgets of the control's children go; nullptr when it holds none.
    virtual QWidget* Area() const { return nullptr; }
    // A child's binding was made in Area (a page control takes its pages so).
    virtual void ChildMade(TBinding&) {}
    // Whether the container places its children itself (tool bars).
    virtual bool PlacesChildren() const { return false; }
    // Kept where the model's Left, Top, Width and Height put it.
    bool Placed = false;

    // Shows the model's state: enabled, visible, hint, font and colours,
    // then what the control itself shows.
    void Sync();

    // A mouse button went down on Target, the widget or one inside it; true
    // when the binding handled it (the widget then never sees it).
    virtual bool MousePress(QMouseEvent& event, QWidget* target);
    virtual bool MouseDoubleClick(QMouseEvent& event, QWidget* target);
    // The button came up over Target (the widget that had it pressed).
    // By default a control that clicks on release is clicked when the
    // pointer is still over it.
    virtual bool MouseRelease(QMouseEvent& event, QWidget* target);
    // The pointer moved over Target (with a button down: the widget that has it pressed).
    virtual bool MouseMove(QMouseEvent&, QWidget*) { return false; }
    virtual bool Wheel(QWheelEvent&) { return false; }
    void MouseEnter();
    void MouseLeave();
    // Controls whose widget has no click of its own (labels, pictures,
    // panels): the button coming up over them is the click.
    virtual bool ClicksOnRelease() const { return false; }

protected:
    virtual void SyncOwn() {}

private:
    void SyncStyle();
    TControl& control_;
    QWidget* widget_;
    // The look last applied, so that an unchanged one is not applied again.
    String fontName_;
    int fontSize_ = 0;
    TColor fontColor_ = clWindowText;
    TFontStyles fontStyle_;
    TColor color_ = clBtnFace;
    bool styled_ = false;
    // A palette of the control's own colours is set.
    bool paletaPropria_ = false;
    TCursor cursor_ = crDefault;
};

// The binding of a control, its widget made inside Parent.
std::unique_ptr<TBinding> MakeBinding(TControl& control, QWidget* parent);
// The binding of a window's own area (its client part).
std::unique_ptr<TBinding> MakeFormBinding(TControl& form, QWidget* area);

}  // namespace ui::qt
