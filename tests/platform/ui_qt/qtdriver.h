#pragma once
// Driving the Qt renderer's windows with Qt's own key and mouse events, and
// looking at what they show.

#include <QImage>
#include <QLineEdit>
#include <QPoint>
#include <QWidget>

#include "tests/platform/ui_qt/driver.h"

namespace ui::qt {
class TWindow;
}

namespace windowtest {

std::unique_ptr<TDriver> QtDriver();

namespace qt {

// The widget of a control (its focus proxy for keys) on a shown window.
QWidget* WidgetOf(const ui::TControl& control);
QWidget* WindowOf(const ui::TForm& form);
// Where keys go: Qt's focus widget on the form's window, else the widget
// of the model's focused control.
QWidget* KeyTarget(const ui::TForm& form);

// The left button pressed and released at a point of the widget (its
// middle), with the modifier keys held.
void ClickAt(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Two clicks in quick succession, as Qt reports them: press, release,
// double click, release.
void DoubleClickAt(QWidget* widget, QPoint at);
// The left button pressed at FROM, the pointer moved with it down to TO,
// and let go there.
void SweepAt(QWidget* widget, QPoint from, QPoint to);
void Click(QWidget* widget);
// The left button pressed at FROM, moved to TO and let go there, over the
// same widget (which keeps the mouse while the button is down).
void DragAt(QWidget* widget, QPoint from, QPoint to);
// A point over the line edit's text where a click puts the caret before
// the character At (the text's length: after the last one).
QPoint CharPoint(QLineEdit* line, int at);
// A key stroke as the keyboard sends it: the platform key, in Qt's terms.
void PressKey(QWidget* target, ui::Word key, ui::TShiftState shift = {});
// Each character as a key stroke.
void TypeText(QWidget* target, const String& text);

// The window as it shows, written as NAME.png beside the tests.
QImage Screenshot(QWidget* window, const std::string& name);
// What the screen shows of a window: its pixels there, as the window
// system has them (not a drawing of the widget made for the test).
QImage OnScreen(QWidget* window);
// Whether every pixel of the image has the same colour (a null image too).
bool OneColour(const QImage& image);
// Whether the window is exposed and has painted since it was first asked
// about; the first question starts watching it.
bool HasPainted(QWidget* window);
// The names of the form's buttons (plain, speed and picture buttons) that
// would show neither text nor picture once their page is shown.
std::vector<String> BlankButtons(const ui::TForm& form);
// How many pixels of the part of the image differ clearly from the colour
// most of its border has: text drawn there leaves ink.
int Ink(const QImage& image, const QRect& part);
// Where a widget's text is drawn, in the coordinates of its window.
QRect TextBounds(QWidget* widget, const QString& text, Qt::Alignment alignment, int margin = 0);

// What keeps a window from being used at its size: two visible controls
// (neither holding the other) drawn over each other, a control outside the
// area that holds it (a scrolling area's content excepted: it scrolls into
// view), a window larger than the screen's free area. Empty when none.
std::vector<std::string> LayoutFaults(ui::qt::TWindow& window);
// The same for the shown window of a form.
std::vector<std::string> LayoutFaults(const ui::TForm& form);

}  // namespace qt
}  // namespace windowtest
