// The Qt driver: the renderer's real widgets, driven by Qt events.

#include "tests/platform/ui_qt/qtdriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui_qt/binding.h"
#include "platform/ui_qt/renderer.h"
#include "platform/ui_qt/window.h"
#include "platform/ui_qt/windows.h"

namespace windowtest {

namespace qt {

using ui::qt::FromQt;
using ui::qt::ToQt;
using ui::qt::TWindows;

// This returns null when no TWindows renderer is current. Otherwise it asks that renderer for the
// form's top-level widget.
QWidget* WindowOf(const ui::TForm& form) {
    TWindows* windows = TWindows::Current();
    return windows ? windows->WindowOf(form) : nullptr;
}

QWidget* WidgetOf(const ui::TControl& control) {
    TWindows* windows = TWindows::Current();
    return windows ? windows->WidgetOf(control) : nullptr;
}

// Keys go to Qt's focus widget if it lies in the form's window. Failing that, they go to the
// widget of the form's ActiveControl, through its focus proxy when it has one. The last fallback
// is the window itself.
QWidget* KeyTarget(const ui::TForm& form) {
    QWidget* window = WindowOf(form);
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == window) return focus;
    QWidget* target = form.ActiveControl() ? WidgetOf(*form.ActiveControl()) : nullptr;
    if (target && target->focusProxy()) target = target->focusProxy();
    return target ? target : window;
}

namespace {

// Press, release and double-click report the left button as the button that changed, and a move
// reports none. Held is the set of buttons down after the event, so a release passes NoButton.
// sendEvent delivers the event at once instead of queuing it.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

void ClickAt(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers) {
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
}

// The events come in the order a real double click gives: press, release, double-click, release.
void DoubleClickAt(QWidget* widget, QPoint at) {
    ClickAt(widget, at);
    SendMouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// The pointer moves four times while the button is held, to 1/4, 2/4, 3/4 and 4/4 of the way. For
// example, from (0,0) to (40,8) it passes (10,2), (20,4), (30,6) and (40,8), so the release comes
// where the last move left the pointer.
void SweepAt(QWidget* widget, QPoint from, QPoint to) {
    SendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        SendMouse(widget, QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Clicks the centre of the widget, in the widget's own coordinates.
void Click(QWidget* widget) { ClickAt(widget, widget->rect().center()); }

// The button is down from the press to the release. Each move reports no changed button and the
// left button held, the same events SweepAt sends.
void DragAt(QWidget* widget, QPoint from, QPoint to) {
    QMouseEvent press(QEvent::MouseButtonPress, from, widget->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // The pointer travels with the button down, a few steps on the way.
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i) {
        const QPoint at = from + (to - from) * i / kSteps;
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, widget->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A point over the line edit's text where a click puts the caret before
// the character At (the text's length: after the last one).
QPoint CharPoint(QLineEdit* line, int at) {
    // Every x along the middle row is scanned, and the run of pixels where a click would put the
    // caret at At is found. The point returned is the middle of that run: if x 12..17 give At, the
    // result is x 14. If no pixel gives At, the expectation fails and the point lies at x -1.
    int first = -1, last = -1;
    for (int x = 0; x < line->width(); ++x)
        if (line->cursorPositionAt(QPoint(x, line->height() / 2)) == at) {
            if (first < 0) first = x;
            last = x;
        }
    EXPECT_GE(first, 0) << "no place in the edit for the caret at " << at;
    return QPoint((first + last) / 2, line->height() / 2);
}

namespace {

// Press and release carry the same key, modifiers and text.
void SendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

}  // namespace

// Turns a virtual key and shift state into the Qt key event a keyboard would give. Shift, Ctrl and
// Alt become Qt modifiers, and the event goes to target through SendKey.
void PressKey(QWidget* target, ui::Word key, ui::TShiftState shift) {
    using namespace ui;
    Qt::KeyboardModifiers mods;
    if (shift.Contains(ssShift)) mods |= Qt::ShiftModifier;
    if (shift.Contains(ssCtrl)) mods |= Qt::ControlModifier;
    if (shift.Contains(ssAlt)) mods |= Qt::AltModifier;
    // Each entry holds the Qt key and the text the key types. Keys that type no character carry
    // "".
    static const std::map<Word, std::pair<int, const char*>> kKeys = {
        {VK_RETURN, {Qt::Key_Return, "\r"}}, {VK_ESCAPE, {Qt::Key_Escape, "\x1b"}}, {VK_TAB, {Qt::Key_Tab, "\t"}},
        {VK_BACK, {Qt::Key_Backspace, "\b"}}, {VK_SPACE, {Qt::Key_Space, " "}},    {VK_DELETE, {Qt::Key_Delete, ""}},
        {VK_INSERT, {Qt::Key_Insert, ""}},   {VK_UP, {Qt::Key_Up, ""}},             {VK_DOWN, {Qt::Key_Down, ""}},
        {VK_LEFT, {Qt::Key_Left, ""}},       {VK_RIGHT, {Qt::Key_Right, ""}},       {VK_HOME, {Qt::Key_Home, ""}},
        {VK_END, {Qt::Key_End, ""}},         {VK_PRIOR, {Qt::Key_PageUp, ""}},      {VK_NEXT, {Qt::Key_PageDown, ""}},
    };
    if (auto it = kKeys.find(key); it != kKeys.end()) {
        // Qt reports Shift+Tab as Key_Backtab, not as Tab with Shift.
        const bool backtab = key == VK_TAB && shift.Contains(ssShift);
        SendKey(target, backtab ? Qt::Key_Backtab : it->second.first, mods, QString::fromLatin1(it->second.second));
    } else if (key >= VK_F1 && key <= VK_F12) {
        // F1..F12 map by their offset: VK_F1+4 becomes Key_F5.
        SendKey(target, Qt::Key_F1 + (key - VK_F1), mods, "");
    } else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        QString text;
        if (shift.Contains(ssCtrl) && key >= 'A') text = QChar(key - 'A' + 1);
        else if (!shift.Contains(ssAlt)) text = QChar(shift.Contains(ssShift) || key < 'A' ? key : key - 'A' + 'a');
        SendKey(target, key, mods, text);
    } else {
        // Any other key fails the test and sends no event.
        ADD_FAILURE() << "no Qt key for " << key;
    }
}

// Each character becomes one key event carrying that character as its text. Letters, digits,
// space, comma and period also get their Qt key, and capitals add Shift. Any other character goes
// as Key_unknown but still carries its text.
void TypeText(QWidget* target, const String& text) {
    const QString typed = ToQt(text);
    for (QChar c : typed) {
        int key = Qt::Key_unknown;
        Qt::KeyboardModifiers mods;
        if (c >= 'a' && c <= 'z') key = Qt::Key_A + (c.unicode() - 'a');
        else if (c >= 'A' && c <= 'Z') key = Qt::Key_A + (c.unicode() - 'A'), mods = Qt::ShiftModifier;
        else if (c >= '0' && c <= '9') key = Qt::Key_0 + (c.unicode() - '0');
        else if (c == ' ') key = Qt::Key_Space;
        else if (c == ',') key = Qt::Key_Comma;
        else if (c == '.') key = Qt::Key_Period;
        SendKey(target, key, mods, QString(c));
        // The focus may have moved with the key (a full field moving on).
        if (QApplication::focusWidget() && QApplication::focusWidget()->window() == target->window())
            target = QApplication::focusWidget();
    }
}

// grab renders the widget through Qt's own painting, not from the screen. The image is saved as
// Name.png under TOREL_SCREENSHOT_DIR, which is created if needed, and the image is returned.
QImage Screenshot(QWidget* window, const std::string& name) {
    const std::filesystem::path dir = TOREL_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    QImage image = window->grab().toImage();
    image.save(QString::fromStdString((dir / (name + ".png")).string()), "PNG");
    return image;
}

// Counts the pixels of Part, clipped to the image, that differ from the background by more than
// 150, summed over red, green and blue. Against white, (200,200,200) gives 165 and counts, while
// (220,220,220) gives 105 and does not. An empty part gives 0.
int Ink(const QImage& image, const QRect& part) {
    const QRect r = part.intersected(image.rect());
    if (r.isEmpty()) return 0;
    // The background: the colour most of the part's border has.
    std::map<QRgb, int> border;
    // Only the top and bottom rows are sampled. On a tie the colour that comes first in the map's
    // ordering wins, because the comparison is strict.
    for (int x = r.left(); x <= r.right(); ++x) {
        ++border[image.pixel(x, r.top())];
        ++border[image.pixel(x, r.bottom())];
    }
    // Starting from a colour that is in the map means an answer always exists, even if every count
    // were equal.
    QRgb background = border.begin()->first;
    int most = 0;
    for (const auto& [rgb, count] : border)
        if (count > most) most = count, background = rgb;
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int d = std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                          std::abs(qBlue(p) - qBlue(background));
            ink += d > 150;
        }
    return ink;
}

// Gives the rectangle the widget's font would take to draw Text with that alignment inside the
// widget shrunk by Margin on every side. The result is in the window's coordinates, as an image
// grabbed from the window has them.
QRect TextBounds(QWidget* widget, const QString& text, Qt::Alignment alignment, int margin) {
    const QRect inside = widget->rect().adjusted(margin, margin, -margin, -margin);
    QRect bounds = widget->fontMetrics().boundingRect(inside, int(alignment), text);
    return QRect(widget->mapTo(widget->window(), bounds.topLeft()), bounds.size());
}

namespace {

// Walks the control tree depth first. Each control whose widget exists and is visible is added
// with that widget, a holder always before what it holds.
void AddShown(ui::qt::TWindow& window, const ui::TControl& control, std::vector<std::pair<const ui::TControl*, QWidget*>>& out) {
    if (QWidget* widget = window.WidgetOf(control); widget && widget->isVisible()) out.push_back({&control, widget});
    if (auto* win = dynamic_cast<const ui::TWinControl*>(&control))
        for (int i = 0; i < win->ControlCount(); ++i) AddShown(window, *win->Controls(i), out);
}

// A scrolling area's content inside its view port: it may be larger.
bool Scrolls(const QWidget* widget) {
    // The content of a QScrollArea has the area's viewport as its parent. That is the one widget
    // allowed to be larger than what holds it.
    const QWidget* port = widget->parentWidget();
    auto* area = port ? qobject_cast<const QScrollArea*>(port->parentWidget()) : nullptr;
    return area && area->viewport() == port && area->widget() == widget;
}

// A picture filling its container behind the other controls.
bool Backdrop(const ui::TControl& control) {
    // Client-aligned images are skipped by the overlap check, since other controls lie on them by
    // design.
    return control.Align == ui::alClient && (dynamic_cast<const ui::TImage*>(&control) || dynamic_cast<const ui::TDBImage*>(&control));
}

// The part of the widget shown inside Top (one of its holders), in Top's terms.
QRect ShownIn(QWidget* widget, QWidget* top) {
    QRect r = widget->rect();
    // Each step up moves the rectangle into the parent's coordinates and clips it to the parent,
    // so parts hidden by any holder are cut away. Top must be an ancestor of the widget.
    for (QWidget* w = widget; w != top; w = w->parentWidget()) r = r.translated(w->pos()) & w->parentWidget()->rect();
    return r;
}

// The text of a button or a label that its widget shows cut ("" for none):
// wider than the room inside it.
std::string CutText(QWidget* widget) {
    QString text;
    int room = 0;
    // Check boxes and radio buttons are left out. For push buttons, the room is the style's
    // contents rectangle less the icon width plus a 4 pixel gap.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !qobject_cast<QCheckBox*>(widget) &&
                                                               !qobject_cast<QRadioButton*>(widget)) {
        text = button->text();
        QStyleOptionButton option;
        option.initFrom(button);
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() -
               (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
    } else if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap() && label->pixmap().isNull()) {
        text = label->text();
        room = label->contentsRect().width() - 2 * label->margin() - label->indent() * (label->indent() > 0);
    } else {
        return {};
    }
    // Ampersands are dropped because Qt draws a single one as a shortcut underline, not as a
    // character. Empty and multi-line texts are never reported.
    text.remove('&');
    text = text.trimmed();
    if (text.isEmpty() || text.contains('\n')) return {};
    // Nor cut by the edge of what holds it (the window, a scrolling area).
    if (const QRect seen = widget->visibleRegion().boundingRect(); !seen.isEmpty())
        room = std::min(room, seen.right() + 1 - widget->contentsRect().left());
    return widget->fontMetrics().horizontalAdvance(text) > room ? text.toStdString() : std::string();
}

}  // namespace

// Gathers layout faults of four kinds. The window may be larger than the available screen. A shown
// control, or one of its holders, may lie outside its parent, which scrolling content is allowed
// to do. A button or label may cut its text. Two shown widgets may overlap when neither holds the
// other and neither is a backdrop.
std::vector<std::string> LayoutFaults(ui::qt::TWindow& window) {
    // As laid out once the layouts asked for have run.
    QApplication::sendPostedEvents();
    // Queued layout requests are delivered first, then the events they raise, so the geometry read
    // below is final.
    QApplication::processEvents();
    std::vector<std::string> faults;
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    if (window.frameGeometry().width() > screen.width() || window.frameGeometry().height() > screen.height())
        faults.push_back("the window is larger than the screen");
    std::vector<std::pair<const ui::TControl*, QWidget*>> shown;
    AddShown(window, window.Form(), shown);
    auto name = [](const ui::TControl* c) { return std::string(c->Name().empty() ? c->ClassName() : c->Name()); };
    for (const auto& [control, widget] : shown) {
        // The window itself and widgets of zero size are skipped.
        if (widget == &window || widget->size().isEmpty()) continue;
        // The walk goes from the widget up to the window, and only the first holder that sticks
        // out is reported for each control, named by its parent's objectName.
        for (QWidget* w = widget; w && w != &window; w = w->parentWidget())
            if (!Scrolls(w) && !w->parentWidget()->rect().contains(w->geometry())) {
                faults.push_back(name(control) + " lies outside " + w->parentWidget()->objectName().toStdString());
                break;
            }
    }
    for (const auto& [control, widget] : shown)
        if (const std::string cut = CutText(widget); !cut.empty())
            faults.push_back(name(control) + " cuts its text \"" + cut + "\"");
    // Each unordered pair is compared once, j < i.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            QWidget* a = shown[i].second;
            QWidget* b = shown[j].second;
            if (a->isAncestorOf(b) || b->isAncestorOf(a) || Backdrop(*shown[i].first) || Backdrop(*shown[j].first)) continue;
            // The climb finds the nearest holder of a that also holds b. Widgets with no common
            // holder are not compared. The overlap is measured only on what each shows inside that
            // holder.
            QWidget* top = a->parentWidget();
            while (top && !top->isAncestorOf(b)) top = top->parentWidget();
            if (!top) continue;
            if (ShownIn(a, top).intersects(ShownIn(b, top)))
                faults.push_back(name(shown[i].first) + " overlaps " + name(shown[j].first));
        }
    return faults;
}

std::vector<std::string> LayoutFaults(const ui::TForm& form) {
    TWindows* windows = TWindows::Current();
    ui::qt::TWindow* window = windows ? windows->WindowOf(form) : nullptr;
    // A form with no window yields a single fault saying so.
    if (!window) return {"no window for " + std::string(form.Name())};
    return LayoutFaults(*window);
}

// Lists the form's TButton and TSpeedButton components that would show but have no widget, or
// whose widget has blank text and no icon.
std::vector<String> BlankButtons(const ui::TForm& form) {
    std::vector<String> blank;
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* control = dynamic_cast<ui::TControl*>(form.Components(i));
        if (!control || !(dynamic_cast<ui::TButton*>(control) || dynamic_cast<ui::TSpeedButton*>(control))) continue;
        // Hidden, or on a page whose tab never shows.
        bool shown = control->Visible();
        // A control counts as shown only if it is visible and every parent up to the form is too.
        // A TTabSheet counts by TabVisible instead of Visible.
        for (ui::TControl* c = control->Parent(); shown && c && c != &form; c = c->Parent()) {
            auto* page = dynamic_cast<ui::TTabSheet*>(c);
            shown = page ? page->TabVisible : c->Visible();
        }
        if (!shown) continue;
        auto* button = dynamic_cast<QAbstractButton*>(WidgetOf(*control));
        if (!button || (button->text().trimmed().isEmpty() && button->icon().isNull())) blank.push_back(control->Name());
    }
    return blank;
}

// Unlike grab, this reads what the screen actually shows of the window's native window, falling
// back to the primary screen.
QImage OnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen->grabWindow(window->winId()).toImage();
}

// A null image counts as one colour. Otherwise every pixel is compared with the top-left one.
bool OneColour(const QImage& image) {
    if (image.isNull()) return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return false;
    return true;
}

namespace {

// Notes that its window was exposed and painted.
class TPaintWatch : public QObject {
public:
    // The watch is parented to the window, so it is deleted with it. The filter only observes
    // events and lets every one through by returning false.
    explicit TPaintWatch(QWidget* window) : QObject(window) {
        setObjectName(kName);
        window->installEventFilter(this);
    }
    // Found by its name: a class without Qt's meta-object is not told apart
    // from the window's other children by findChild.
    static constexpr const char* kName = "TPaintWatch";
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

}  // namespace

bool HasPainted(QWidget* window) {
    // dynamic_cast relies on C++ type information, so it still tells the watch apart from any
    // other child that shares the name.
    auto* watch = dynamic_cast<TPaintWatch*>(window->findChild<QObject*>(TPaintWatch::kName, Qt::FindDirectChildrenOnly));
    // The first call installs the watch and asks for a repaint, so it returns false at first. A
    // later call becomes true once a paint has reached the window and its native window is
    // exposed.
    if (!watch) {
        watch = new TPaintWatch(window);
        // A box painted before it was watched paints once more.
        window->update();
    }
    return watch->painted && window->windowHandle() && window->windowHandle()->isExposed();
}

}  // namespace qt

namespace {

using ui::qt::TWindows;

// The private desktop of tests/support/desktop while the program runs: its
// display's number, or -1 where none came up.
class TDesktop {
public:
    // Starts the desktop script with its standard input from pipe in and its standard output into
    // pipe out. The script's first line is taken as the display number. If either pipe cannot be
    // made, nothing starts and the display stays -1.
    TDesktop() {
        int in[2], out[2];
        // Closed on exec: a child the tests start later must not hold the
        // desktop's pipe open past the program's end.
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // dup2 clears close-on-exec on the new descriptor, so the child keeps 0 and 1 across exec
        // while the copies of the pipes close.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        static char script[] = TOREL_TEST_SUPPORT_DIR "/desktop";
        char* argv[] = {script, nullptr};
        if (posix_spawn(&pid_, script, &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes the child's ends so that the read below sees end-of-file once the
        // script's output ends. That includes a spawn that failed.
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        // The script's own waits are bounded: its line, or its end, comes.
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        // "12" gives display 12. An empty line or one with any other character leaves -1, and then
        // the offscreen platform is used.
        if (!line.empty() && std::all_of(line.begin(), line.end(), ::isdigit)) display_ = std::stoi(line);
    }
    ~TDesktop() {
        // Closing the script's input is what ends it. waitpid then reaps it.
        if (input_ >= 0) close(input_);  // the script stops the desktop
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    int Display() const { return display_; }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int display_ = -1;
};

// One QApplication for the whole program: on a private X desktop of
// 1366x768 with a window manager where one can be started, else on Qt's
// offscreen platform with a screen of that size; a run that names its own
// platform keeps it.
class TQtEnvironment : public ::testing::Environment {
public:
    // Runs only when QT_QPA_PLATFORM is unset. The variables must be set before QApplication is
    // built, since Qt reads them when the application is constructed.
    void SetUp() override {
        if (!std::getenv("QT_QPA_PLATFORM")) {
            desktop_ = std::make_unique<TDesktop>();
            if (desktop_->Display() >= 0) {
                setenv("DISPLAY", (":" + std::to_string(desktop_->Display())).c_str(), 1);
                setenv("QT_QPA_PLATFORM", "xcb", 1);
            } else {
                setenv("QT_QPA_PLATFORM", "offscreen:configfile=" TOREL_TEST_SUPPORT_DIR "/screen_1366x768.json", 1);
            }
        }
        // QApplication keeps references to argc and argv, so both must outlive it. Making them
        // static does that.
        static int argc = 1;
        static char name[] = "test_windows";
        static char* argv[] = {name, nullptr};
        ui::qt::EnsureRuntimeFolder();
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    // The application goes before the desktop it may be connected to.
    void TearDown() override {
        app_.reset();
        desktop_.reset();
    }

private:
    std::unique_ptr<TDesktop> desktop_;
    std::unique_ptr<QApplication> app_;
};
// Registering during static initialisation makes SetUp run once, before any test.
[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

class TQt : public TDriver {
public:
    // The renderer is only made when no renderer is current, and it lives as long as the driver.
    TQt() {
        // The renderer of the test, or one of the driver's own.
        if (!TWindows::Current()) renderer_.emplace();
    }
    // Expectations are met strictly in the order they are queued, windows and messages mixed.
    void Window(const String& classOrName, TSteps steps) override { expected_.push_back({true, classOrName, std::move(steps), 0}); }
    void Message(const String& text, ui::TModalResult answer) override { expected_.push_back({false, text, nullptr, answer}); }

    // Polling starts before open, because open usually blocks in a modal loop and the 5 ms timer
    // fires inside that loop. Each expectation left when open returns is reported separately.
    void Run(const std::function<void()>& open) override {
        polling_ = true;
        clock_.start();
        Poll();
        open();
        polling_ = false;
        for (const auto& e : expected_) ADD_FAILURE() << "expected but never shown: " << e.match;
        expected_.clear();
    }
    std::vector<String> Messages() const override { return messages_; }

    // Forms_ is only non-empty while a window's steps run.
    ui::TForm& Form() const override { return *forms_.back(); }
    // The control is clicked unless it is a TWinControl that already has focus. The text then goes
    // to the key target, which follows the focus character by character.
    void Type(const String& control, const String& text) override {
        // As the test user does: the focus goes there, unless it is there.
        auto* target = dynamic_cast<ui::TWinControl*>(Form().FindComponent(control));
        if (!target || !target->Focused()) Click(control);
        qt::TypeText(qt::KeyTarget(Form()), text);
    }
    void Press(ui::Word key, ui::TShiftState shift) override { qt::PressKey(qt::KeyTarget(Form()), key, shift); }
    void Click(const String& control) override {
        QWidget* widget = Widget(control);
        if (widget) qt::Click(widget);
    }
    // The grid's widget must contain a QTableWidget. The click goes to the middle of the column's
    // header section, in the header viewport's coordinates. A title that matches no header fails
    // the test.
    void ClickTitle(const String& grid, const String& title) override {
        QWidget* widget = Widget(grid);
        auto* table = widget ? widget->findChild<QTableWidget*>() : nullptr;
        if (!table) return;
        for (int c = 0; c < table->columnCount(); ++c)
            if (table->horizontalHeaderItem(c) && FromQt(table->horizontalHeaderItem(c)->text()) == title) {
                QHeaderView* header = table->horizontalHeader();
                qt::ClickAt(header->viewport(), QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                                                      header->height() / 2));
                return;
            }
        ADD_FAILURE() << grid << " shows no title " << title;
    }
    // close on the top-level widget is what the window's close box does.
    void CloseBox() override { qt::WindowOf(Form())->close(); }

private:
    static String FromQt(const QString& s) { return ui::qt::FromQt(s); }

    // A name with no control, or a control with no widget, is recorded as a failure and gives
    // null. Callers then do nothing.
    QWidget* Widget(const String& name) const {
        auto* control = dynamic_cast<ui::TControl*>(Form().FindComponent(name));
        QWidget* widget = control ? qt::WidgetOf(*control) : nullptr;
        if (!widget) ADD_FAILURE() << name << " has no widget on " << Form().Name();
        return widget;
    }

    // Looks for the next window or message every few milliseconds, inside
    // whichever event loop runs.
    void Poll() {
        if (!polling_) return;
        // The next poll is scheduled before anything else. That way polling goes on inside any
        // modal loop that the steps below open, which is how nested windows and messages get
        // handled. Timers tied to context_ are dropped with the driver.
        QTimer::singleShot(5, &context_, [this] { Poll(); });
        // A guard against a run that hangs, not a bound on its speed: only
        // a long stretch in which nothing expected came ends it.
        if (clock_.elapsed() > 120000) {
            polling_ = false;
            ui::TForm* active = ui::Screen->ActiveForm();
            ADD_FAILURE() << "the windows did not go as expected: waiting for "
                          << (expected_.empty() ? String("nothing") : expected_.front().match) << ", the active window is "
                          << (active ? String(active->ClassName()) : String("none"))
                          << (dynamic_cast<QMessageBox*>(QApplication::activeModalWidget())
                                  ? ", a message shows: " + FromQt(static_cast<QMessageBox*>(QApplication::activeModalWidget())->text())
                                  : String());
            // Whatever message is showing is rejected, and the timeout is handed to the renderer's
            // Fail, so that the blocked modal loop can end.
            if (auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
            TWindows::Current()->Fail(std::make_exception_ptr(ui::ETestFailure("timed out")));
            return;
        }
        auto* shown = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A message that shows while nothing, or a window, is expected fails the test and is
        // rejected.
        if (shown && (expected_.empty() || expected_.front().window)) {
            ADD_FAILURE() << "unexpected message: " << FromQt(shown->text());
            shown->reject();
            return;
        }
        if (expected_.empty()) return;
        if (expected_.front().window) {
            ui::TForm* active = ui::Screen->ActiveForm();
            const String& match = expected_.front().match;
            // A window matches when it is the active form, modal and without a result yet, and
            // either its class name equals Match exactly or its name equals it ignoring case.
            if (!active || !active->Modal() || active->ModalResult != ui::mrNone ||
                (match != active->ClassName() && !rtl::SameText(match, active->Name())))
                return;
            // The user acts once the window is in front and has the keyboard.
            QWidget* window = qt::WindowOf(*active);
            if (!window || !window->isVisible() || !window->isActiveWindow()) return;
            // The expectation is taken off before the steps run, so polls nested inside them see
            // the next one.
            TSteps steps = std::move(expected_.front().steps);
            expected_.pop_front();
            clock_.restart();
            forms_.push_back(active);
            steps(*this);
            forms_.pop_back();
            // Steps must close their window by setting a result or ending its modality. A window
            // left open stops polling and fails the run.
            if (active->Modal() && active->ModalResult == ui::mrNone) {
                ADD_FAILURE() << active->ClassName() << " is still open after its steps";
                polling_ = false;
                TWindows::Current()->Fail(std::make_exception_ptr(ui::ETestFailure("still open")));
            }
            return;
        }
        auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // The user reads the message once it shows: what the screen has of
        // its window, not a drawing made for the test.
        if (!qt::HasPainted(box)) return;
        // The expectation is copied because it is taken off the queue before use.
        const auto expected = expected_.front();
        expected_.pop_front();
        clock_.restart();
        messages_.push_back(FromQt(box->text()));
        EXPECT_EQ(FromQt(box->text()), expected.match);
        // The grab from the screen must show more than one colour.
        EXPECT_FALSE(qt::OneColour(qt::OnScreen(box))) << "the message shows as one colour: " << FromQt(box->text());
        // A button is chosen when its caption equals ButtonCaption of some TMsgDlgBtn up to
        // mbClose whose ButtonResult is the expected answer. The first such button in the box is
        // clicked.
        for (QAbstractButton* button : box->buttons())
            for (int b = 0; b <= int(ui::mbClose); ++b)
                if (ui::ButtonResult(ui::TMsgDlgBtn(b)) == expected.answer && button->text() == ui::ButtonCaption(ui::TMsgDlgBtn(b))) {
                    qt::Click(button);
                    return;
                }
        // The message is rejected so the run can go on.
        ADD_FAILURE() << "the message has no button for " << expected.answer;
        box->reject();
    }

    // When window is true, match is the class or name and steps the user's actions. When it is
    // false, match is the exact message text and answer the result of the button to press.
    struct TExpected {
        bool window;
        String match;
        TSteps steps;
        ui::TModalResult answer;
    };
    std::optional<ui::qt::TQtRenderer> renderer_;
    QObject context_;  // the polls end with the driver
    std::deque<TExpected> expected_;
    std::vector<ui::TForm*> forms_;
    std::vector<String> messages_;
    QElapsedTimer clock_;
    // This stays true from the start of Run until open returns, a timeout or a window left open.
    // Poll stops rescheduling once it is false.
    bool polling_ = false;
};

}  // namespace

std::unique_ptr<TDriver> QtDriver() { return std::make_unique<TQt>(); }

// With Qt built, tests run with both drivers, headless first.
std::vector<TDriverKind> Drivers() { return {{"Headless", HeadlessDriver}, {"Qt", QtDriver}}; }

}  // namespace windowtest
