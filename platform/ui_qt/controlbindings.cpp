// The bindings of the standard, data-aware and container controls.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QToolButton>

#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checklistbox.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/records.h"
#include "platform/ui/useractions.h"
#include "platform/ui_qt/binding.h"
#include "platform/ui_qt/buttonface.h"
#include "platform/ui_qt/gridbinding.h"
#include "platform/ui_qt/layout.h"
#include "platform/ui_qt/treebinding.h"
#include "platform/ui_qt/viewerbinding.h"

namespace ui::qt {

namespace {

// The model's Caption with its hotkey marks removed, as every binding in this file shows it.
QString Caption(const TControl& control) {
    String text;
    control.GetTextProperty("Caption", text);
    return ToQt(StripHotkey(text));
}

// Windowed controls take the Qt focus only as the model gives it.
void Focusable(QWidget* w, bool focusable) { w->setFocusPolicy(focusable ? Qt::ClickFocus : Qt::NoFocus); }

// Copies the strings in order, each converted from UTF-8.
QStringList Items(const rtl::TStrings& items) {
    QStringList list;
    for (int i = 0; i < items.Count(); ++i) list << ToQt(items[i]);
    return list;
}

// ---------------------------------------------------------------- containers

class TContainerBinding : public TBinding {
public:
    // Without an area of their own, children are made inside the widget itself.
    TContainerBinding(TControl& control, QWidget* widget, QWidget* area = nullptr)
        : TBinding(control, widget), area_(area ? area : widget) {}
    QWidget* Area() const override { return area_; }
    // Panels, group boxes, tool bars, sheets, plain holders and a form's area have no click of
    // their own, so the button coming up over them clicks.
    bool ClicksOnRelease() const override { return true; }

private:
    QWidget* area_;
};

// Shows a panel's outer bevel as the frame's shape and, while the panel has no children, its
// caption in a centred label.
class TPanelBinding : public TContainerBinding {
public:
    TPanelBinding(TPanel& panel, QWidget* parent) : TContainerBinding(panel, new QFrame(parent)), panel_(panel) {}

protected:
    void SyncOwn() override {
        auto* frame = static_cast<QFrame*>(Widget());
        // Any outer bevel other than none or lowered is drawn raised.
        const int shape = panel_.BevelOuter == bvNone ? QFrame::NoFrame
                          : panel_.BevelOuter == bvLowered ? QFrame::Panel | QFrame::Sunken
                                                           : QFrame::Panel | QFrame::Raised;
        if (frame->frameStyle() != shape) frame->setFrameStyle(shape);
        // A panel's caption shows in its middle when nothing covers it.
        const QString caption = panel_.ControlCount() == 0 ? Caption(panel_) : QString();
        // The label and its layout are made once, the first time there is a caption to show; after
        // that only the label's text changes, and it stays, empty, when the caption goes.
        if (!caption.isEmpty() && !label_) {
            label_ = new QLabel(frame);
            label_->setAlignment(Qt::AlignCenter);
            auto* layout = new QHBoxLayout(frame);
            layout->setContentsMargins(2, 2, 2, 2);
            layout->addWidget(label_);
        }
        if (label_ && label_->text() != caption) label_->setText(caption);
    }

private:
    TPanel& panel_;
    QLabel* label_ = nullptr;
};

class TGroupBoxBinding : public TContainerBinding {
public:
    TGroupBoxBinding(TControl& control, QWidget* parent) : TContainerBinding(control, new QGroupBox(parent)) {}

protected:
    void SyncOwn() override {
        auto* box = static_cast<QGroupBox*>(Widget());
        if (box->title() != Caption(Control())) box->setTitle(Caption(Control()));
    }
};

// A tool bar places its buttons side by side in the order of their Left.
class TToolBarBinding : public TContainerBinding {
public:
    TToolBarBinding(TToolBar& bar, QWidget* parent) : TContainerBinding(bar, new QWidget(parent)) {}
    bool PlacesChildren() const override { return true; }
};

// Each tab sheet becomes a tab. The model's active page decides which one shows, and a press on a
// tab selects through the model.
class TPageControlBinding : public TBinding {
public:
    // The widget takes the focus on a click, but its tab bar never does: a press on a tab is
    // handled in MousePress as a user action instead.
    TPageControlBinding(TPageControl& pages, QWidget* parent) : TBinding(pages, new QTabWidget(parent)), pages_(pages) {
        Focusable(Widget(), true);
        Tabs()->tabBar()->setFocusPolicy(Qt::NoFocus);
    }
    // Sheets are made with the tab widget as their parent; ChildMade then moves each into a tab.
    QWidget* Area() const override { return Widget(); }
    void ChildMade(TBinding& child) override {
        // Only sheets become tabs; any other child stays a plain child of the tab widget.
        auto* sheet = dynamic_cast<TTabSheet*>(&child.Control());
        if (!sheet) return;
        // A sheet scrolls where the window is too small for it.
        auto* page = new TScrollArea(Tabs(), child.Widget());
        Tabs()->addTab(page, Caption(*sheet));
        sheets_.push_back({page, sheet});
    }
    // A left press on the tab bar selects through the model and returns true, so Qt's own tab
    // switch never runs; presses anywhere else take the default path.
    bool MousePress(QMouseEvent& event, QWidget* target) override {
        QTabBar* bar = Tabs()->tabBar();
        if (target != bar || event.button() != Qt::LeftButton) return TBinding::MousePress(event, target);
        const int index = bar->tabAt(event.position().toPoint());
        // A press between or past the tabs gives index -1, which finds no page: nothing is
        // selected, yet the press is still taken.
        if (TTabSheet* page = PageAt(index)) Act([&] { user::SelectTab(pages_, *page); });
        return true;
    }

protected:
    // Tabs are never added or removed here, only renamed, shown or hidden and made current as the
    // model says.
    void SyncOwn() override {
        QTabWidget* tabs = Tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            TTabSheet* page = PageAt(i);
            if (!page) continue;
            if (tabs->tabText(i) != Caption(*page)) tabs->setTabText(i, Caption(*page));
            if (tabs->isTabVisible(i) != page->TabVisible) tabs->setTabVisible(i, page->TabVisible);
            // The current tab follows the model's active page; when that page is none of the tabs,
            // the current index stays as it was.
            if (page == pages_.ActivePage() && tabs->currentIndex() != i) tabs->setCurrentIndex(i);
        }
    }

private:
    QTabWidget* Tabs() const { return static_cast<QTabWidget*>(Widget()); }
    // A linear search matching the tab's page against the wrappers stored in ChildMade; a tab
    // added any other way gives nullptr.
    TTabSheet* PageAt(int index) const {
        QWidget* page = Tabs()->widget(index);
        for (const auto& [widget, sheet] : sheets_)
            if (widget == page) return sheet;
        return nullptr;
    }
    TPageControl& pages_;
    std::vector<std::pair<QWidget*, TTabSheet*>> sheets_;
};

// Tabs over one area whose controls stay whatever the tab: the tab bar on
// top, the controls below it.
class TTabControlBinding : public TBinding {
public:
    // The tab bar and the frame are stacked with no margins and no gap, the frame taking all the
    // spare height (stretch 1).
    TTabControlBinding(TTabControl& tabs, QWidget* parent) : TBinding(tabs, new QWidget(parent)), tabs_(tabs) {
        Focusable(Widget(), true);
        auto* layout = new QVBoxLayout(Widget());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        bar_ = new QTabBar(Widget());
        bar_->setFocusPolicy(Qt::NoFocus);
        bar_->setDrawBase(true);
        area_ = new QFrame(Widget());
        area_->setFrameStyle(QFrame::StyledPanel);
        layout->addWidget(bar_);
        layout->addWidget(area_, 1);
    }
    QWidget* Area() const override { return area_; }
    // A left press on a tab asks the model to select it through Choose, so the bar never changes
    // its current tab by itself.
    bool MousePress(QMouseEvent& event, QWidget* target) override {
        if (target != bar_ || event.button() != Qt::LeftButton) return TBinding::MousePress(event, target);
        const int index = bar_->tabAt(event.position().toPoint());
        if (index >= 0) Act([&] { user::Choose(tabs_, [this, index] { tabs_.SelectTab(index); }); });
        return true;
    }

protected:
    void SyncOwn() override {
        QStringList captions;
        for (int i = 0; i < tabs_.Tabs.Count(); ++i) captions << ToQt(StripHotkey(tabs_.Tabs[i]));
        // The bar is rebuilt in full when any caption or the count differs, which keeps the bar's
        // tab indexes equal to the model's.
        if (captions != captions_) {
            while (bar_->count() > 0) bar_->removeTab(0);
            for (const QString& c : captions) bar_->addTab(c);
            captions_ = captions;
        }
        // Set after any rebuild, since removing and adding tabs moves the bar's current index.
        if (bar_->currentIndex() != tabs_.TabIndex()) bar_->setCurrentIndex(tabs_.TabIndex());
    }

private:
    TTabControl& tabs_;
    QTabBar* bar_;
    QFrame* area_;
    QStringList captions_;
};

// The visible sheet is the page control's business: the sheet itself only
// holds its controls.
class TTabSheetBinding : public TContainerBinding {
public:
    TTabSheetBinding(TTabSheet& sheet, QWidget* parent) : TContainerBinding(sheet, new QWidget(parent)) {}
};

// ---------------------------------------------------------------- texts

class TLabelBinding : public TBinding {
public:
    // One plain QLabel serves both labels and data texts; SyncOwn tells which model class it has.
    TLabelBinding(TControl& control, QWidget* parent) : TBinding(control, new QLabel(parent)) {}
    bool ClicksOnRelease() const override { return true; }

protected:
    void SyncOwn() override {
        auto* label = static_cast<QLabel*>(Widget());
        QString text;
        TAlignment alignment = taLeftJustify;
        // Word wrap follows the model only for a label; a data text keeps the widget's default.
        if (auto* l = dynamic_cast<TLabel*>(&Control())) {
            text = Caption(*l);
            alignment = l->Alignment;
            if (label->wordWrap() != l->WordWrap) label->setWordWrap(l->WordWrap);
        } else if (auto* t = dynamic_cast<TDBText*>(&Control())) {
            // A data text without a field shows empty.
            text = t->Field() ? ToQt(t->Field()->DisplayText()) : QString();
            alignment = t->Alignment;
        }
        if (label->text() != text) label->setText(text);
        if (label->alignment() != ToQtAlignment(alignment)) label->setAlignment(ToQtAlignment(alignment));
    }
};

// A binding whose widget shows a text the user edits in the model. The
// mouse over the text acts in the model as on the desktop: the button going
// down puts the caret there or brings the focus (Shift stretching the
// selection), moving with it down selects from where it went down, a double
// click selects a word; the button coming up over the control clicks it.
// The widget never selects by itself: it shows the model's selection.
class TEditingBinding : public TBinding {
public:
    // The control is kept as a windowed control, so that its text buffer and the user actions on
    // it can be reached.
    TEditingBinding(TWinControl& control, QWidget* widget) : TBinding(control, widget), control_(control) {}

    bool MousePress(QMouseEvent& event, QWidget* target) override {
        // Only a left press on the text itself is handled here; other buttons and the parts that
        // are no text (a combo box's arrow) take the default path.
        const int at = event.button() == Qt::LeftButton ? TextAt(target, event.position().toPoint()) : -1;
        if (at < 0) return TBinding::MousePress(event, target);
        const bool extend = event.modifiers().testFlag(Qt::ShiftModifier);
        bool focused = false;
        // The model may refuse the focus; then no drag selects and the release clicks nothing.
        Act([&] { focused = user::MouseDownAt(control_, at, extend); });
        const TEditBuffer* text = control_.TextBuffer();
        pressed_ = focused;
        // Read after the action, so it is the model's state after the press. With Shift the drag
        // stretches from the model's anchor; without it, from the character pressed.
        anchor_ = focused && text ? (extend ? text->Anchor() : at) : -1;
        dragging_ = false;
        return true;
    }
    bool MouseMove(QMouseEvent& event, QWidget* target) override {
        // Moves without the left button down are left to the widget.
        if (!(event.buttons() & Qt::LeftButton)) return false;
        const int at = TextAt(target, event.position().toPoint());
        // Over the text with no drag under way, the move is swallowed so the widget cannot select
        // by itself; off the text it is passed on.
        if (at < 0 || anchor_ < 0) return at >= 0;
        // Only a move to another character starts a drag: a click that
        // trembles keeps what the click selected.
        if (at == anchor_ && !dragging_) return true;
        // Once started, a drag goes on even when the pointer comes back to the anchor's character.
        dragging_ = true;
        Act([&] { user::DragSelect(control_, anchor_, at); });
        return true;
    }
    bool MouseRelease(QMouseEvent& event, QWidget* target) override {
        if (event.button() != Qt::LeftButton || TextAt(target, event.position().toPoint()) < 0)
            return TBinding::MouseRelease(event, target);
        anchor_ = -1;
        // A click only when the press got the focus and the release is inside the widget; pressed_
        // is cleared either way, so one press clicks at most once.
        const bool click = std::exchange(pressed_, false) && target->rect().contains(event.position().toPoint());
        Act([&] {
            user::MouseUp(control_);
            if (click) user::Click(control_);
        });
        return true;
    }
    bool MouseDoubleClick(QMouseEvent& event, QWidget* target) override {
        const int at = event.button() == Qt::LeftButton ? TextAt(target, event.position().toPoint()) : -1;
        if (at < 0) return TBinding::MouseDoubleClick(event, target);
        // The button coming up after a double click clicks nothing more.
        pressed_ = false;
        anchor_ = -1;
        Act([&] { user::DblClickAt(control_, at); });
        return true;
    }

protected:
    // The character of the model's text at a point of Target; -1 when
    // Target is no widget of the text.
    virtual int TextAt(QWidget* target, QPoint at) const = 0;

    // A line edit shows the model's text and selection.
    static void ShowText(QLineEdit* line, const String& text, const TEditBuffer* buffer) {
        // The text is shown first, so the selection below is placed in the text the widget now
        // holds.
        if (line->text() != ToQt(text)) line->setText(ToQt(text));
        if (!buffer) return;
        // With no selection only the caret moves; the check also catches a selection the widget
        // still shows, which the model no longer has.
        if (buffer->SelLength() == 0) {
            if (line->hasSelectedText() || line->cursorPosition() != buffer->Caret()) line->setCursorPosition(buffer->Caret());
        } else if (line->selectionStart() != buffer->SelStart() || line->selectionLength() != buffer->SelLength() ||
                   line->cursorPosition() != buffer->Caret()) {
            // setSelection takes a start and a signed length, so anchor 5 and caret 2 give (5,
            // -3): the selection runs back to 2 and the caret ends there, as in the model.
            line->setSelection(buffer->Anchor(), buffer->Caret() - buffer->Anchor());
        }
    }
    static int LineTextAt(QLineEdit* line, QWidget* target, QPoint at) {
        // Only the line edit itself holds text: a point on any other widget gives -1, and mapping
        // from the line to itself leaves the point as it is.
        return target == line ? line->cursorPositionAt(line->mapFrom(target, at)) : -1;
    }

private:
    TWinControl& control_;
    int anchor_ = -1;  // where the button went down, while it is down
    // The press got the focus, so the release may click.
    bool pressed_ = false;
    // The pointer has moved to another character since the press.
    bool dragging_ = false;
};

class TEditBinding : public TEditingBinding {
public:
    // The widget's own context menu is switched off, so a right press opens no Qt menu on the
    // text.
    TEditBinding(TCustomEdit& edit, QWidget* parent) : TEditingBinding(edit, new QLineEdit(parent)), edit_(edit) {
        Focusable(Widget(), true);
        Line()->setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    int TextAt(QWidget* target, QPoint at) const override { return LineTextAt(Line(), target, at); }
    void SyncOwn() override {
        QLineEdit* line = Line();
        ShowText(line, edit_.Text(), edit_.TextBuffer());
        if (line->isReadOnly() != edit_.ViewReadOnly()) line->setReadOnly(edit_.ViewReadOnly());
    }

private:
    QLineEdit* Line() const { return static_cast<QLineEdit*>(Widget()); }
    TCustomEdit& edit_;
};

// The memo's widget shows its line breaks without their returns: its
// positions are the model's less the returns before them.
int ShownPosition(const String& text, int at) {
    // Walks the model's first at characters, each read by Next, and counts those that are not
    // returns. With text "a\r\nb" and at 3 (the b): a counts, the return is skipped, the newline
    // counts, so shown is 2. An at past the end stops at the text's end.
    int shown = 0;
    for (size_t i = 0, n = 0; int(n) < at && i < text.size(); ++n) shown += rtl::utf8::Next(text, i) != '\r';
    return shown;
}

// The inverse of ShownPosition: it steps through the model's characters until shown characters
// that are not returns have passed, each return before the place adding one. With "a\r\nb" and
// shown 2, at ends at 3; with shown 0 it is 0.
int ModelPosition(const String& text, int shown) {
    int at = 0;
    for (size_t i = 0; i < text.size() && shown > 0; ++at)
        if (rtl::utf8::Next(text, i) != '\r') --shown;
    return at;
}

// A multi-line edit whose widget holds the model's text without its returns; every position is
// converted on the way in and out.
class TMemoBinding : public TEditingBinding {
public:
    TMemoBinding(TMemo& memo, QWidget* parent) : TEditingBinding(memo, new QPlainTextEdit(parent)), memo_(memo) {
        Focusable(Widget(), true);
        Widget()->setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    int TextAt(QWidget* target, QPoint at) const override {
        QPlainTextEdit* edit = Edit();
        // Points are taken on the viewport, where the text is painted; the frame and scroll bars
        // give -1.
        if (target != edit->viewport()) return -1;
        return ModelPosition(memo_.Text(), edit->cursorForPosition(at).position());
    }
    void SyncOwn() override {
        QPlainTextEdit* edit = Edit();
        const String text = memo_.Text();
        String lines = text;
        // With the returns removed, the widget holds only newlines, and the two functions above
        // convert its positions.
        std::erase(lines, '\r');
        const QString shown = ToQt(lines);
        // The text is set only when it differs; the selection is then put back from the model
        // below.
        if (edit->toPlainText() != shown) edit->setPlainText(shown);
        if (edit->isReadOnly() != memo_.ViewReadOnly()) edit->setReadOnly(memo_.ViewReadOnly());
        const auto wrap = memo_.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
        if (edit->lineWrapMode() != wrap) edit->setLineWrapMode(wrap);
        // Dereferenced without a check: a memo must always have a text buffer here, while ShowText
        // allows none.
        const TEditBuffer& buffer = *memo_.TextBuffer();
        const int anchor = ShownPosition(text, buffer.Anchor());
        const int caret = ShownPosition(text, buffer.Caret());
        QTextCursor cursor = edit->textCursor();
        if (cursor.anchor() == anchor && cursor.position() == caret) return;
        // The anchor alone first, then the caret with KeepAnchor, so a selection made backwards
        // keeps its direction.
        cursor.setPosition(anchor);
        cursor.setPosition(caret, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }

private:
    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(Widget()); }
    TMemo& memo_;
};

// ---------------------------------------------------------------- buttons

class TButtonBinding : public TBinding {
public:
    TButtonBinding(TButton& button, QWidget* parent) : TBinding(button, new QPushButton(parent)), button_(button) {
        Focusable(Widget(), true);
        // Qt's clicked signal becomes the model's click; what the click does is the user action's
        // to decide.
        QObject::connect(static_cast<QPushButton*>(Widget()), &QPushButton::clicked, Widget(),
                         [this] { Act([this] { user::Click(button_); }); });
    }

protected:
    void SyncOwn() override {
        auto* push = static_cast<QPushButton*>(Widget());
        auto* bitBtn = dynamic_cast<TBitBtn*>(&button_);
        ShowButtonFace(push, button_, bitBtn ? bitBtn->Glyph : bgNone);
        if (push->isDefault() != button_.Default) push->setDefault(button_.Default);
        // Auto-default is switched off on every Sync, so a button never becomes the default by
        // having the focus; only the model's Default does.
        push->setAutoDefault(false);
    }

private:
    TButton& button_;
};

// Speed buttons never take the focus.
class TSpeedButtonBinding : public TBinding {
public:
    TSpeedButtonBinding(TSpeedButton& button, QWidget* parent) : TBinding(button, new QToolButton(parent)), button_(button) {
        Focusable(Widget(), false);
        auto* tool = static_cast<QToolButton*>(Widget());
        // The caption, else the picture, else the hint (buttonface.h).
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        QObject::connect(tool, &QToolButton::clicked, tool, [this] { Act([this] { user::Click(button_); }); });
    }

protected:
    void SyncOwn() override {
        auto* tool = static_cast<QToolButton*>(Widget());
        ShowButtonFace(tool, button_, button_.Glyph);
        if (tool->autoRaise() != button_.Flat) tool->setAutoRaise(button_.Flat);
        // A group index of 0 is a plain button; any other makes a toggle whose down state comes
        // from the model.
        const bool checkable = button_.GroupIndex != 0;
        if (tool->isCheckable() != checkable) tool->setCheckable(checkable);
        // Set only when checkable, since a button that is not checkable cannot be checked.
        if (checkable && tool->isChecked() != button_.Down) tool->setChecked(button_.Down);
    }

private:
    TSpeedButton& button_;
};

class TCheckBoxBinding : public TBinding {
public:
    TCheckBoxBinding(TCheckBox& check, QWidget* parent) : TBinding(check, new QCheckBox(parent)), check_(check) {
        Focusable(Widget(), true);
        // The signal comes after Qt has already changed the box's state; the Sync after the action
        // sets it back to whatever the model decided.
        QObject::connect(static_cast<QCheckBox*>(Widget()), &QCheckBox::clicked, Widget(),
                         [this] { Act([this] { user::Click(check_); }); });
    }

protected:
    void SyncOwn() override {
        auto* box = static_cast<QCheckBox*>(Widget());
        if (box->text() != Caption(check_)) box->setText(Caption(check_));
        // Tristate also while the model is gray without AllowGrayed, so that the gray state shown
        // is one the box allows.
        box->setTristate(check_.AllowGrayed || check_.State() == cbGrayed);
        const Qt::CheckState state = check_.State() == cbChecked ? Qt::Checked
                                     : check_.State() == cbGrayed ? Qt::PartiallyChecked
                                                                  : Qt::Unchecked;
        if (box->checkState() != state) box->setCheckState(state);
        // A read-only box takes no mouse events at all, so a click reaches whatever widget lies
        // under it and cannot change the box.
        box->setAttribute(Qt::WA_TransparentForMouseEvents, check_.ViewReadOnly());
    }

private:
    TCheckBox& check_;
};

class TRadioButtonBinding : public TBinding {
public:
    TRadioButtonBinding(TRadioButton& radio, QWidget* parent) : TBinding(radio, new QRadioButton(parent)), radio_(radio) {
        Focusable(Widget(), true);
        auto* button = static_cast<QRadioButton*>(Widget());
        // Not auto-exclusive, so Qt never unchecks the sibling buttons itself; only the model
        // decides which radio is checked.
        button->setAutoExclusive(false);
        QObject::connect(button, &QRadioButton::clicked, button, [this] { Act([this] { user::Click(radio_); }); });
    }

protected:
    void SyncOwn() override {
        auto* button = static_cast<QRadioButton*>(Widget());
        if (button->text() != Caption(radio_)) button->setText(Caption(radio_));
        if (button->isChecked() != radio_.Checked()) button->setChecked(radio_.Checked());
    }

private:
    TRadioButton& radio_;
};

class TRadioGroupBinding : public TBinding {
public:
    TRadioGroupBinding(TRadioGroup& group, QWidget* parent) : TBinding(group, new QGroupBox(parent)), group_(group) {
        Focusable(Widget(), true);
        // The box owns the layout; Rebuild gets it back through layout().
        new QGridLayout(Widget());
    }

protected:
    void SyncOwn() override {
        auto* box = static_cast<QGroupBox*>(Widget());
        if (box->title() != Caption(group_)) box->setTitle(Caption(group_));
        const QStringList items = Items(group_.Items);
        // The buttons are made again only when the count or the text of an item changes.
        if (items != items_) Rebuild(items);
        for (int i = 0; i < int(buttons_.size()); ++i) {
            QRadioButton* b = buttons_[size_t(i)];
            // An ItemIndex of -1 leaves every button unchecked.
            if (b->isChecked() != (i == group_.ItemIndex())) b->setChecked(i == group_.ItemIndex());
            if (b->isEnabled() != group_.ItemEnabled(i)) b->setEnabled(group_.ItemEnabled(i));
        }
    }

private:
    void Rebuild(const QStringList& items) {
        // Deleting a button also takes it out of the grid, along with its connection.
        for (QRadioButton* b : buttons_) delete b;
        buttons_.clear();
        auto* grid = static_cast<QGridLayout*>(Widget()->layout());
        const int columns = std::max(1, group_.Columns);
        // Items fill the columns top to bottom: 5 items in 2 columns give 3 rows, so items 0 to 2
        // go down the first column and 3 and 4 down the second (row i % 3, column i / 3).
        const int rows = (int(items.size()) + columns - 1) / columns;
        for (int i = 0; i < items.size(); ++i) {
            // StripAmp removes hotkey marks by passing the text through the model's String and
            // back.
            auto* b = new QRadioButton(StripAmp(items[i]), Widget());
            b->setAutoExclusive(false);
            // The group takes the focus; its buttons never do.
            b->setFocusPolicy(Qt::NoFocus);
            QObject::connect(b, &QRadioButton::clicked, b,
                             [this, i] { Act([this, i] { user::Choose(group_, [this, i] { group_.SelectItem(i); }); }); });
            grid->addWidget(b, i % std::max(1, rows), i / std::max(1, rows));
            buttons_.push_back(b);
        }
        items_ = items;
    }
    static QString StripAmp(const QString& s) { return ToQt(StripHotkey(FromQt(s))); }
    TRadioGroup& group_;
    QStringList items_;
    std::vector<QRadioButton*> buttons_;
};

// ---------------------------------------------------------------- lists

class TComboBoxBinding : public TEditingBinding {
public:
    // The widget is made before the focus rule and the signal are set on it.
    TComboBoxBinding(TComboBox& combo, QWidget* parent) : TEditingBinding(combo, new QComboBox(parent)), combo_(combo) {
        Focusable(Widget(), true);
        auto* box = Box();
        // NoInsert: Return in the text never adds an item, so the list stays the model's alone.
        box->setInsertPolicy(QComboBox::NoInsert);
        // activated comes only from the user's choice, not from setCurrentIndex in SyncOwn, so a
        // Sync never feeds back into the model.
        QObject::connect(box, &QComboBox::activated, box, [this](int index) {
            Act([this, index] { user::Choose(combo_, [this, index] { combo_.SelectItem(index); }); });
        });
    }

protected:
    // The text part of a combo box with a text; the rest is its button.
    int TextAt(QWidget* target, QPoint at) const override {
        // A drop-down list has no line edit, so every point on it takes the default handling.
        return Box()->lineEdit() ? LineTextAt(Box()->lineEdit(), target, at) : -1;
    }
    void SyncOwn() override {
        QComboBox* box = Box();
        const bool editable = combo_.Style != csDropDownList;
        // setEditable makes or removes the line edit, so lineEdit() is asked for again each time
        // rather than kept.
        if (box->isEditable() != editable) box->setEditable(editable);
        const QStringList items = Items(combo_.Items);
        if (items != items_) {
            // clear also drops the current index, which is set again just below.
            box->clear();
            box->addItems(items);
            items_ = items;
        }
        // Set before the text: choosing an index puts that item's text in the line edit, and
        // ShowText then shows the model's own text and selection over it.
        if (box->currentIndex() != combo_.ItemIndex()) box->setCurrentIndex(combo_.ItemIndex());
        if (editable && box->lineEdit()) {
            // Set on every Sync, since a change of style can make a new line edit.
            box->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
            ShowText(box->lineEdit(), combo_.Text(), combo_.TextBuffer());
            box->lineEdit()->setReadOnly(combo_.ViewReadOnly());
        }
    }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(Widget()); }
    TComboBox& combo_;
    QStringList items_;
};

// A combo box that tells its lookup before the list drops down, so that
// the list shown is the one the lookup reads then.
class TLookupBox : public QComboBox {
public:
    // Keeps a reference to the lookup, which must outlive the box.
    TLookupBox(TDBLookupComboBox& lookup, QWidget* parent) : QComboBox(parent), lookup_(lookup) {}
    void showPopup() override {
        // The model drops down first, through Act, so the Sync that follows fills the items before
        // Qt shows the list.
        Act([this] { lookup_.DropDown(); });
        QComboBox::showPopup();
    }

private:
    TDBLookupComboBox& lookup_;
};

class TLookupBinding : public TBinding {
public:
    TLookupBinding(TDBLookupComboBox& lookup, QWidget* parent)
        : TBinding(lookup, new TLookupBox(lookup, parent)), lookup_(lookup) {
        Focusable(Widget(), true);
        // The text chosen, not its index, goes to the model, since the items are the list field's
        // values read again on every Sync.
        QObject::connect(Box(), &QComboBox::activated, Box(), [this](int index) {
            const String text = FromQt(Box()->itemText(index));
            Act([this, text] { user::Choose(lookup_, [this, text] { lookup_.SelectText(text); }); });
        });
    }

protected:
    void SyncOwn() override {
        QStringList items;
        // No items when there is no list source, no data set, an inactive one, or no field of that
        // name.
        db::TDataSet* list = lookup_.ListSource() ? lookup_.ListSource()->DataSet() : nullptr;
        if (db::TField* field = list && list->Active() ? list->FindField(lookup_.ListField) : nullptr)
            for (const Variant& v : ReadColumnValues(*list, *field)) items << (v.IsNull() ? QString() : ToQt(v.AsString()));
        QComboBox* box = Box();
        if (items != items_) {
            box->clear();
            box->addItems(items);
            items_ = items;
        }
        // The current item is the first whose text equals the lookup's text; -1, showing no item,
        // when none does.
        const int index = items.indexOf(ToQt(lookup_.Text()));
        if (box->currentIndex() != index) box->setCurrentIndex(index);
    }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(Widget()); }
    TDBLookupComboBox& lookup_;
    QStringList items_;
};

class TListBoxBinding : public TBinding {
public:
    TListBoxBinding(TListBox& list, QWidget* parent) : TBinding(list, new QListWidget(parent)), list_(list) {
        Focusable(Widget(), true);
        // Every item is one line of text: the list lays out many thousands
        // of them without measuring each.
        List()->setUniformItemSizes(true);
    }
    // A left press on a row selects it through the model, and a press on no row is only a mouse
    // down; true is returned, so the widget never selects by itself.
    bool MousePress(QMouseEvent& event, QWidget* target) override {
        if (event.button() != Qt::LeftButton) return false;
        QListWidget* w = List();
        // The point is mapped into the viewport, where the items lie.
        const int row = w->row(w->itemAt(w->viewport()->mapFrom(target, event.position().toPoint())));
        Act([&] {
            if (row >= 0)
                user::Choose(list_, [this, row] { list_.SelectItem(row); });
            else
                user::MouseDown(list_);
        });
        return true;
    }

protected:
    void SyncOwn() override {
        QListWidget* w = List();
        // The items are made again only when the model's changed.
        const rtl::TStrings& items = list_.Items;
        // Items are compared one by one with the copy kept, so a list of the same size with one
        // text changed is rebuilt too.
        bool same = int(items_.size()) == items.Count();
        for (int i = 0; same && i < items.Count(); ++i) same = items_[size_t(i)] == items[i];
        if (!same) {
            w->clear();
            w->addItems(Items(items));
            // The copy kept for the next comparison.
            items_.assign(size_t(items.Count()), String());
            for (int i = 0; i < items.Count(); ++i) items_[size_t(i)] = items[i];
        }
        // Set after any rebuild, which clears the current row.
        if (w->currentRow() != list_.ItemIndex()) w->setCurrentRow(list_.ItemIndex());
    }

private:
    QListWidget* List() const { return static_cast<QListWidget*>(Widget()); }
    TListBox& list_;
    std::vector<String> items_;
};

// The items carry their ticks; a click on an item ticks or unticks it.
class TCheckListBoxBinding : public TListBoxBinding {
public:
    TCheckListBoxBinding(TCheckListBox& list, QWidget* parent) : TListBoxBinding(list, parent), check_(list) {}
    // A left press on an item toggles its tick through the model and never selects it; presses off
    // the items are swallowed.
    bool MousePress(QMouseEvent& event, QWidget* target) override {
        if (event.button() != Qt::LeftButton) return false;
        QListWidget* w = static_cast<QListWidget*>(Widget());
        const int row = w->row(w->itemAt(w->viewport()->mapFrom(target, event.position().toPoint())));
        if (row >= 0) Act([this, row] { user::Choose(check_, [this, row] { check_.ToggleItem(row); }); });
        return true;
    }

protected:
    void SyncOwn() override {
        // The base rebuilds the items first, so the items ticked below are the current ones.
        TListBoxBinding::SyncOwn();
        QListWidget* w = static_cast<QListWidget*>(Widget());
        // Only the ticks that changed are set: a list of many thousands
        // of items stays quick to tick.
        for (int i = 0; i < w->count(); ++i) {
            QListWidgetItem* item = w->item(i);
            // A rebuilt item starts without the checkable flag and without check data; both are
            // set here.
            if (!(item->flags() & Qt::ItemIsUserCheckable)) item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            const Qt::CheckState tick = check_.Checked(i) ? Qt::Checked : Qt::Unchecked;
            // checkState reads unchecked while an item has no check data yet, so the data's
            // presence is tested and it is set even for an unticked item.
            if (!item->data(Qt::CheckStateRole).isValid() || item->checkState() != tick) item->setCheckState(tick);
        }
    }

private:
    TCheckListBox& check_;
};

// ---------------------------------------------------------------- others

class TBevelBinding : public TBinding {
public:
    TBevelBinding(TBevel& bevel, QWidget* parent) : TBinding(bevel, new QFrame(parent)), bevel_(bevel) {}

protected:
    void SyncOwn() override {
        auto* frame = static_cast<QFrame*>(Widget());
        // A box unless one of the shapes below applies.
        int shape = QFrame::Box;
        if (bevel_.Shape == bsTopLine || bevel_.Shape == bsBottomLine) shape = QFrame::HLine;
        if (bevel_.Shape == bsLeftLine || bevel_.Shape == bsRightLine) shape = QFrame::VLine;
        if (bevel_.Shape == bsSpacer) shape = QFrame::NoFrame;
        // Any style other than raised is drawn sunken; on a spacer's NoFrame the shadow draws
        // nothing.
        shape |= bevel_.Style == bsRaised ? QFrame::Raised : QFrame::Sunken;
        if (frame->frameStyle() != shape) frame->setFrameStyle(shape);
    }

private:
    TBevel& bevel_;
};

// Pictures show as the bytes decode; what does not decode shows nothing.
class TImageBinding : public TBinding {
public:
    TImageBinding(TControl& control, QWidget* parent) : TBinding(control, new QLabel(parent)) {
        static_cast<QLabel*>(Widget())->setAlignment(Qt::AlignCenter);
    }
    bool ClicksOnRelease() const override { return true; }

protected:
    // Either image class gives a picture and a stretch flag; any other control shows an empty
    // picture.
    void SyncOwn() override {
        TPicture picture;
        bool stretch = false;
        if (auto* image = dynamic_cast<TImage*>(&Control())) {
            picture = image->Picture;
            stretch = image->Stretch;
        } else if (auto* db = dynamic_cast<TDBImage*>(&Control())) {
            picture = db->Picture();
            stretch = db->Stretch;
        }
        auto* label = static_cast<QLabel*>(Widget());
        // Applied before the check for an unchanged picture, so a change of Stretch alone still
        // shows.
        label->setScaledContents(stretch);
        // The bytes last loaded are kept, so an unchanged picture is never decoded again.
        if (picture.Data == shown_) return;
        shown_ = picture.Data;
        QPixmap pixmap;
        // Bytes that do not decode leave the pixmap null, and the label shows nothing.
        pixmap.loadFromData(reinterpret_cast<const uchar*>(shown_.data()), uint(shown_.size()));
        label->setPixmap(pixmap);
    }

private:
    String shown_;
};

class TStatusBarBinding : public TBinding {
public:
    TStatusBarBinding(TStatusBar& bar, QWidget* parent) : TBinding(bar, new QFrame(parent)), bar_(bar) {
        auto* layout = new QHBoxLayout(Widget());
        layout->setContentsMargins(2, 1, 2, 1);
    }

protected:
    void SyncOwn() override {
        // Each panel as its text and width; the simple panel is the only one, with no width (-1).
        std::vector<std::pair<QString, int>> panels;
        if (bar_.SimplePanel)
            panels.push_back({ToQt(bar_.SimpleText), -1});
        else
            for (int i = 0; i < bar_.PanelCount(); ++i) panels.push_back({ToQt(bar_.Panels(i)->Text), bar_.Panels(i)->Width});
        auto* layout = static_cast<QHBoxLayout*>(Widget()->layout());
        // Labels past the panel count are deleted from the end and new ones added at the end, so
        // the labels keep the panels' order.
        while (int(labels_.size()) > int(panels.size())) {
            delete labels_.back();
            labels_.pop_back();
        }
        while (labels_.size() < panels.size()) {
            auto* label = new QLabel(Widget());
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            layout->addWidget(label);
            labels_.push_back(label);
        }
        for (size_t i = 0; i < panels.size(); ++i) {
            if (labels_[i]->text() != panels[i].first) labels_[i]->setText(panels[i].first);
            // The last panel takes what is left.
            if (panels[i].second > 0 && i + 1 < panels.size()) labels_[i]->setFixedWidth(panels[i].second);
        }
    }

private:
    TStatusBar& bar_;
    std::vector<QLabel*> labels_;
};

class TProgressBarBinding : public TBinding {
public:
    TProgressBarBinding(TProgressBar& bar, QWidget* parent) : TBinding(bar, new QProgressBar(parent)), bar_(bar) {
        static_cast<QProgressBar*>(Widget())->setTextVisible(false);
    }

protected:
    void SyncOwn() override {
        auto* progress = static_cast<QProgressBar*>(Widget());
        // A Max below Min is raised to Min, so the range is never reversed: Min 0 and Max -5 give
        // 0 to 0.
        progress->setRange(bar_.Min, std::max(bar_.Min, bar_.Max));
        // The position is clamped into that range: Position 120 with 0 to 100 shows 100.
        progress->setValue(std::clamp(bar_.Position, bar_.Min, std::max(bar_.Min, bar_.Max)));
    }

private:
    TProgressBar& bar_;
};

class TNavigatorBinding : public TBinding {
public:
    TNavigatorBinding(TDBNavigator& nav, QWidget* parent) : TBinding(nav, new QWidget(parent)), nav_(nav) {
        // Button i sends TNavigateBtn(i), so both arrays follow that enum's order.
        static constexpr const char* kSymbols[] = {"|<", "<", ">", ">|", "+", "-", "^", "\u2713", "x", "\u21bb"};
        static constexpr const char* kHints[] = {"First", "Prior", "Next", "Last", "Insert",
                                                 "Delete", "Edit", "Post", "Cancel", "Refresh"};
        auto* layout = new QHBoxLayout(Widget());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int i = 0; i < 10; ++i) {
            auto* b = new QToolButton(Widget());
            b->setText(QString::fromUtf8(kSymbols[i]));
            b->setToolTip(kHints[i]);
            b->setFocusPolicy(Qt::NoFocus);
            const auto button = TNavigateBtn(i);
            QObject::connect(b, &QToolButton::clicked, b, [this, button] {
                // The click goes through the application's dispatch for the navigator, inside Act,
                // so every window is shown again afterwards.
                Act([this, button] { Application->Dispatch(&nav_, [this, button] { nav_.BtnClick(button); }); });
            });
            layout->addWidget(b);
            buttons_.push_back(b);
        }
    }

protected:
    void SyncOwn() override {
        // On every Sync each button is shown or hidden from VisibleButtons.
        for (int i = 0; i < 10; ++i) buttons_[size_t(i)]->setVisible(nav_.VisibleButtons.Contains(TNavigateBtn(i)));
    }

private:
    TDBNavigator& nav_;
    std::vector<QToolButton*> buttons_;
};

// A control of a class the renderer does not know: what the text view shows.
class TTextBinding : public TBinding {
public:
    TTextBinding(TControl& control, QWidget* parent) : TBinding(control, new QLabel(parent)) {}
    bool ClicksOnRelease() const override { return true; }

protected:
    void SyncOwn() override {
        auto* label = static_cast<QLabel*>(Widget());
        if (label->text() != ToQt(Control().ViewText())) label->setText(ToQt(Control().ViewText()));
    }
};

}  // namespace

// The order of the checks matters: the grid, viewer and tree makers go first and give nullptr for
// controls they do not take, and a class tested earlier wins over any tested later that also
// matches.
std::unique_ptr<TBinding> MakeBinding(TControl& c, QWidget* parent) {
    // The maker hands over a new binding, owned from here on by the unique_ptr.
    if (auto* grid = MakeGridBinding(c, parent)) return std::unique_ptr<TBinding>(grid);
    if (auto* viewer = MakeViewerBinding(c, parent)) return std::unique_ptr<TBinding>(viewer);
    if (auto* tree = MakeTreeBinding(c, parent)) return std::unique_ptr<TBinding>(tree);
    if (auto* x = dynamic_cast<TMemo*>(&c)) return std::make_unique<TMemoBinding>(*x, parent);
    if (auto* x = dynamic_cast<TCustomEdit*>(&c)) return std::make_unique<TEditBinding>(*x, parent);
    if (dynamic_cast<TLabel*>(&c) || dynamic_cast<TDBText*>(&c)) return std::make_unique<TLabelBinding>(c, parent);
    if (auto* x = dynamic_cast<TButton*>(&c)) return std::make_unique<TButtonBinding>(*x, parent);
    if (auto* x = dynamic_cast<TSpeedButton*>(&c)) return std::make_unique<TSpeedButtonBinding>(*x, parent);
    if (auto* x = dynamic_cast<TCheckBox*>(&c)) return std::make_unique<TCheckBoxBinding>(*x, parent);
    if (auto* x = dynamic_cast<TRadioButton*>(&c)) return std::make_unique<TRadioButtonBinding>(*x, parent);
    if (auto* x = dynamic_cast<TRadioGroup*>(&c)) return std::make_unique<TRadioGroupBinding>(*x, parent);
    if (auto* x = dynamic_cast<TComboBox*>(&c)) return std::make_unique<TComboBoxBinding>(*x, parent);
    if (auto* x = dynamic_cast<TDBLookupComboBox*>(&c)) return std::make_unique<TLookupBinding>(*x, parent);
    if (auto* x = dynamic_cast<TCheckListBox*>(&c)) return std::make_unique<TCheckListBoxBinding>(*x, parent);
    if (auto* x = dynamic_cast<TListBox*>(&c)) return std::make_unique<TListBoxBinding>(*x, parent);
    if (auto* x = dynamic_cast<TPanel*>(&c)) return std::make_unique<TPanelBinding>(*x, parent);
    if (dynamic_cast<TGroupBox*>(&c)) return std::make_unique<TGroupBoxBinding>(c, parent);
    if (auto* x = dynamic_cast<TToolBar*>(&c)) return std::make_unique<TToolBarBinding>(*x, parent);
    if (auto* x = dynamic_cast<TPageControl*>(&c)) return std::make_unique<TPageControlBinding>(*x, parent);
    if (auto* x = dynamic_cast<TTabControl*>(&c)) return std::make_unique<TTabControlBinding>(*x, parent);
    if (auto* x = dynamic_cast<TProgressBar*>(&c)) return std::make_unique<TProgressBarBinding>(*x, parent);
    if (auto* x = dynamic_cast<TTabSheet*>(&c)) return std::make_unique<TTabSheetBinding>(*x, parent);
    if (auto* x = dynamic_cast<TBevel*>(&c)) return std::make_unique<TBevelBinding>(*x, parent);
    if (dynamic_cast<TImage*>(&c) || dynamic_cast<TDBImage*>(&c)) return std::make_unique<TImageBinding>(c, parent);
    if (auto* x = dynamic_cast<TStatusBar*>(&c)) return std::make_unique<TStatusBarBinding>(*x, parent);
    if (auto* x = dynamic_cast<TDBNavigator*>(&c)) return std::make_unique<TNavigatorBinding>(*x, parent);
    // Other windowed controls hold controls (a control grid, a frame).
    if (dynamic_cast<TWinControl*>(&c)) return std::make_unique<TContainerBinding>(c, new QWidget(parent));
    // A control that is not windowed and matched no case shows its view text in a label.
    return std::make_unique<TTextBinding>(c, parent);
}

std::unique_ptr<TBinding> MakeFormBinding(TControl& form, QWidget* area) {
    // The form's area already exists, so no widget is made: the form's controls go into it, and
    // its free space clicks on release.
    return std::make_unique<TContainerBinding>(form, area);
}

}  // namespace ui::qt
