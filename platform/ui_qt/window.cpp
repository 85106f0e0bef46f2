/*
 * Keeps one Qt window in step with one model form. Sync fingerprints the form's control tree and
 * its menu as a list of addresses. When that list changes, Build retires the old widgets and makes
 * new bindings, laid out parent before children, and a new menu bar. Each Sync then copies the
 * caption, every binding's state, the menu items' state and the focus from the model. The first
 * Sync sizes and shows the window; later ones only widen it. Clicks on menus reach the model
 * through Act.
 */
#include "platform/ui_qt/window.h"

#include <QApplication>
#include <QScrollArea>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/useractions.h"
#include "platform/ui_qt/layout.h"

namespace ui::qt {

namespace {

// The retired widgets' bindings live as long as the widgets do.
class TRetired : public QObject {
public:
    // Parented to the retired body, so Qt deletes it, and the bindings moved into it, only when
    // that body is deleted along with the retired scroll area.
    TRetired(QObject* parent, std::vector<std::unique_ptr<TBinding>> bindings)
        : QObject(parent), bindings_(std::move(bindings)) {}

private:
    std::vector<std::unique_ptr<TBinding>> bindings_;
};

// Hidden and disabled at once, so the widget neither shows nor takes input while it waits.
// Deletion is left to the event loop, so code still running in one of its handlers is not left
// holding a deleted widget.
void Retire(QWidget* widget) {
    if (!widget) return;
    widget->hide();
    widget->setEnabled(false);
    widget->deleteLater();
}

// A tab in a QAction's text puts what follows in the menu's shortcut column, so the shortcut is
// shown but not registered with Qt.
QString ItemText(const TMenuItem& item) {
    QString text = ToQt(StripHotkey(item.Caption));
    if (item.ShortCut != scNone) text += "\t" + ToQt(ShortCutToText(item.ShortCut));
    return text;
}

// Items of a menu, built under Menu; Actions gets each with its item.
void BuildItems(QMenu* menu, TMenuItem& items, std::vector<std::pair<QAction*, TMenuItem*>>& actions) {
    // Depth first: a submenu's items are appended to Actions before the submenu's own entry.
    // Separators and submenus get no triggered handler. Only leaf items send a click to the model,
    // through Act, so every window is synced afterwards.
    for (int i = 0; i < items.Count(); ++i) {
        TMenuItem* item = items.Items(i);
        QAction* action = nullptr;
        if (item->IsLine()) {
            action = menu->addSeparator();
        } else if (item->Count() > 0) {
            QMenu* sub = menu->addMenu(ItemText(*item));
            action = sub->menuAction();
            BuildItems(sub, *item, actions);
        } else {
            action = menu->addAction(ItemText(*item));
            // The menu is the connection's context, so the handler goes away with the menu.
            QObject::connect(action, &QAction::triggered, menu, [item] { Act([item] { user::ClickMenuItem(*item); }); });
        }
        actions.push_back({action, item});
    }
}

// Visibility and enabled state apply to separators and submenus too. An item is checkable only
// while it is checked, so an unchecked item shows no check box. The text is reassigned only when
// it differs.
void SyncActions(const std::vector<std::pair<QAction*, TMenuItem*>>& actions) {
    for (const auto& [action, item] : actions) {
        action->setVisible(item->Visible());
        action->setEnabled(item->Enabled());
        if (item->IsLine()) continue;
        action->setCheckable(item->Checked);
        action->setChecked(item->Checked);
        if (action->text() != ItemText(*item)) action->setText(ItemText(*item));
    }
}

// Pre-order, with a nullptr closing each item's children. Item A with children B and C gives A, B,
// null, C, null, null, so moving an item to another parent changes the list even when no address
// changes.
void AddStructure(const TMenuItem& item, std::vector<const void*>& out) {
    out.push_back(&item);
    for (int i = 0; i < item.Count(); ++i) AddStructure(*item.Items(i), out);
    out.push_back(nullptr);
}

// The ClassName pointer is added as well, so a control of another class made at a freed control's
// address still changes the fingerprint.
void AddStructure(const TControl& control, std::vector<const void*>& out) {
    out.push_back(&control);
    out.push_back(control.ClassName());
    if (auto* win = dynamic_cast<const TWinControl*>(&control))
        for (int i = 0; i < win->ControlCount(); ++i) AddStructure(*win->Controls(i), out);
    out.push_back(nullptr);
}

// What a window manager's frame and title bar take around a window, at most.
const QSize kFrame(12, 36);

}  // namespace

// CustomizeWindowHint lets only the title and close button through by default. The system menu and
// the minimize and maximize buttons come only from the form's BorderIcons.
TWindow::TWindow(TForm& form) : QWidget(nullptr, Qt::Window), form_(form) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    setFocusPolicy(Qt::StrongFocus);
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (form.BorderIcons.Contains(biSystemMenu)) flags |= Qt::WindowSystemMenuHint;
    if (form.BorderIcons.Contains(biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
    if (form.BorderIcons.Contains(biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    if (form.Modal()) setWindowModality(Qt::ApplicationModal);
}

TWindow::~TWindow() = default;

// Never empty, since the form itself is always the first entry. A menu adds its own address, then
// its items' tree.
std::vector<const void*> TWindow::Structure() const {
    std::vector<const void*> out;
    AddStructure(form_, out);
    if (TMainMenu* menu = form_.Menu()) {
        out.push_back(menu);
        AddStructure(*menu->Items(), out);
    }
    return out;
}

// The old bindings are handed to TRetired before bindings_ is cleared, so they outlive the widgets
// they drive. The menu bar is detached from the layout before it is retired. The maps are cleared
// so that lookups never reach a retired widget. On the first Build body_ is null and nothing is
// retired.
void TWindow::Build() {
    if (body_) new TRetired(body_, std::move(bindings_));
    Retire(scroll_);
    if (menuBar_) layout_->setMenuBar(nullptr);
    Retire(menuBar_);
    menuBar_ = nullptr;
    bindings_.clear();
    byWidget_.clear();
    byControl_.clear();
    actions_.clear();

    // The controls scroll where the screen is smaller than the window.
    body_ = new QWidget;
    scroll_ = new TScrollArea(this, body_);
    layout_->addWidget(scroll_);
    // Each binding is registered under both its widget and its control, for BindingAt, WidgetOf
    // and focus.
    auto add = [this](std::unique_ptr<TBinding> b) {
        TBinding* raw = b.get();
        byWidget_[raw->Widget()] = raw;
        byControl_[&raw->Control()] = raw;
        bindings_.push_back(std::move(b));
        return raw;
    };
    // A control is expanded only when it is a TWinControl whose binding offers an Area. ChildMade
    // runs for each child as it is made. LayOut is skipped when the area is a QTabWidget.
    // Grandchildren are built only after their parent's layout, which keeps bindings_ parent
    // first.
    std::function<void(TBinding&)> build = [&](TBinding& parent) {
        auto* win = dynamic_cast<TWinControl*>(&parent.Control());
        if (!win || !parent.Area()) return;
        std::vector<TBinding*> children;
        for (int i = 0; i < win->ControlCount(); ++i) {
            TBinding* child = add(MakeBinding(*win->Controls(i), parent.Area()));
            parent.ChildMade(*child);
            children.push_back(child);
        }
        if (!dynamic_cast<QTabWidget*>(parent.Area())) LayOut(parent, children);
        for (TBinding* child : children) build(*child);
    };
    // The form's binding is the root and fills body_.
    build(*add(MakeFormBinding(form_, body_)));

    // Top-level items with subitems become menus on the bar, and the rest become actions on the
    // bar. All of them are recorded in actions_ for SyncActions.
    if (TMainMenu* menu = form_.Menu()) {
        menuBar_ = new QMenuBar(this);
        layout_->setMenuBar(menuBar_);
        for (int i = 0; i < menu->Items()->Count(); ++i) {
            TMenuItem* item = menu->Items()->Items(i);
            QAction* action = nullptr;
            if (item->Count() > 0) {
                QMenu* sub = menuBar_->addMenu(ItemText(*item));
                action = sub->menuAction();
                BuildItems(sub, *item, actions_);
            } else {
                action = menuBar_->addAction(ItemText(*item));
                QObject::connect(action, &QAction::triggered, menuBar_, [item] { Act([item] { user::ClickMenuItem(*item); }); });
            }
            actions_.push_back({action, item});
        }
    }
}

// The first Sync always builds, because structure_ starts empty and Structure never returns an
// empty list.
void TWindow::Sync() {
    if (std::vector<const void*> structure = Structure(); structure != structure_) {
        structure_ = std::move(structure);
        Build();
    }
    if (windowTitle() != ToQt(form_.Caption)) setWindowTitle(ToQt(form_.Caption));
    SyncBindings();
    SyncActions(actions_);
    // SyncBindings runs again after show(), because the controls' room is known only once the
    // window has its size.
    if (!sized_) {
        // Shown once its size is known, then shown again with the room
        // the controls got (the rows a grid has space for).
        Size();
        show();
        SyncBindings();
    } else {
        Grow();
    }
    SyncFocus();
}

// Never shrinks: it returns when the wanted width is not above the current one. For example, a
// width of 800 with 150 excess on a 1280-wide screen gives 950. On a 900-wide screen the width is
// capped at 900 - 12 = 888. A window whose frame then passes the screen's right edge moves left by
// the overflow, but not past the screen's left edge.
void TWindow::Grow() {
    // A text longer than the window was sized for (a name looked up after a
    // code was typed) widens the window up to the screen, never cut by its
    // edge; the window stays on the screen.
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // What the shown scrolling areas' contents want beyond their view, with
    // the texts just set laid out.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The largest shortfall among visible scroll areas, comparing each content's hinted width with
    // its viewport.
    int excess = 0;
    for (QScrollArea* area : findChildren<QScrollArea*>())
        if (area->isVisible() && area->widget())
            excess = std::max(excess, area->widget()->sizeHint().width() - area->viewport()->width());
    const int wanted = std::min(width() + excess, screen.width() - kFrame.width());
    if (wanted <= width()) return;
    resize(wanted, height());
    if (const int over = frameGeometry().right() - screen.right(); over > 0) move(std::max(screen.left(), x() - over), y());
}

// Example: a hint of 600x400 and a form of 800x300 give 800x400. On a 1024x768 screen the bound is
// 1012x732. A poDesigned form at Left 0 and Top 0 is centred, like every other position.
void TWindow::Size() {
    sized_ = true;
    QSize size = sizeHint().expandedTo(QSize(form_.Width, form_.Height));
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // The whole window on the screen, its frame and title bar included.
    size = size.boundedTo(screen.size() - kFrame);
    resize(size);
    if (form_.Position == poDesigned && (form_.Left != 0 || form_.Top != 0))
        move(form_.Left, form_.Top);
    else
        move(screen.center() - QPoint((size.width() + kFrame.width()) / 2, (size.height() + kFrame.height()) / 2));
    if (form_.WindowState == wsMaximized) setWindowState(Qt::WindowMaximized);
}

// Only std::exception is caught. One binding failing still lets every later binding sync.
void TWindow::SyncBindings() {
    for (const auto& b : bindings_) {
        try {
            b->Sync();
        } catch (const std::exception& e) {
            // A value the model cannot give now (a field gone meanwhile)
            // leaves its control as it was.
            qWarning("%s: %s", b->Control().Name().c_str(), e.what());
        }
    }
}

// Only the model's active form takes focus. The target is the focus proxy of the active control's
// widget when it has one. The window itself is the target when there is no such widget or it is
// hidden. setFocus runs only when the focus would change.
void TWindow::SyncFocus() {
    if (!form_.Active()) return;
    if (isVisible() && !isActiveWindow()) activateWindow();
    TWinControl* active = form_.ActiveControl();
    QWidget* target = active ? WidgetOf(*active) : nullptr;
    if (target && target->focusProxy()) target = target->focusProxy();
    if (!target || !target->isVisible()) target = this;
    if (QApplication::focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
}

// Walks up the parent chain and stops at the window, so the window's own widget and widgets
// outside it give nullptr.
TBinding* TWindow::BindingAt(QWidget* widget) const {
    for (QWidget* w = widget; w && w != this; w = w->parentWidget())
        if (auto it = byWidget_.find(w); it != byWidget_.end()) return it->second;
    return nullptr;
}

QWidget* TWindow::WidgetOf(const TControl& control) const {
    auto it = byControl_.find(&control);
    return it == byControl_.end() ? nullptr : it->second->Widget();
}

// The search starts from the binding's control, or from the form when there is none, and climbs
// Parent() to the first popup whose AutoPopup is set. The model's Popup runs first through Act, so
// its handlers can change the items and the windows sync. Then a throwaway QMenu, built from the
// items and synced, runs modally at Where.
bool TWindow::ContextMenu(QWidget* widget, const QPoint& where) {
    TBinding* binding = BindingAt(widget);
    TControl* control = binding ? &binding->Control() : &form_;
    TPopupMenu* popup = nullptr;
    for (TControl* c = control; c && !popup; c = c->Parent())
        if (c->PopupMenu() && c->PopupMenu()->AutoPopup) popup = c->PopupMenu();
    if (!popup) return false;
    Act([&] { Application->Dispatch(popup, [&] { popup->Popup(where.x(), where.y()); }); });
    QMenu menu;
    std::vector<std::pair<QAction*, TMenuItem*>> actions;
    BuildItems(&menu, *popup->Items(), actions);
    SyncActions(actions);
    menu.exec(where);
    return true;
}

// The close is ignored here. The model decides through user::Close, and a form that stops showing
// loses its window in SyncAll.
void TWindow::closeEvent(QCloseEvent* event) {
    // The window goes when the form says so, not when Qt would.
    event->ignore();
    Act([this] { user::Close(form_); });
}

}  // namespace ui::qt
