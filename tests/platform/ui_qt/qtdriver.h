#pragma once
// Driving the Qt renderer's windows with Qt's own key and mouse events, and
// looking at what they show.

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "tests/platform/ui_qt/driver.h"

namespace windowtest {

std::unique_ptr<TDriver> QtDriver();

namespace qt {

// The widget of a control (its focus proxy for keys) on a shown window.
QWidget* WidgetOf(const ui::TControl& control);
QWidget* WindowOf(const ui::TForm& form);
// Where keys go: Qt's focus widget on the form's window, else the widget
// of the model's focused control.
QWidget* KeyTarget(const ui::TForm& form);

// The left button pressed and released at a point of the widget (its middle).
void ClickAt(QWidget* widget, QPoint at);
void Click(QWidget* widget);
// The left button pressed at FROM and let go at TO, over the same widget
// (which keeps the mouse while the button is down).
void DragAt(QWidget* widget, QPoint from, QPoint to);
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

}  // namespace qt
}  // namespace windowtest
