#include "platform/ui_qt/binding.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWidget>

#include "platform/ui/forms.h"
#include "platform/ui/useractions.h"

namespace ui::qt {

QString ToQt(const String& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

String FromQt(const QString& text) { return text.toStdString(); }

namespace {

// The platform's default look: left to the desktop's own.
bool DefaultFont(const String& name) { return name == "Tahoma" || name == "MS Sans Serif" || name.empty(); }

bool TypewriterName(const String& name) {
    return name.find("Courier") != String::npos || name.find("Console") != String::npos ||
           name.find("Mono") != String::npos;
}

// A face whose letters are all as wide, as a typewriter face asked for must
// be (columns of text line up in it). The family's name alone says little:
// a desktop may give a look-alike of other widths for it. So the face Qt
// resolves is checked, and where it is not fixed-pitch the desktop's fixed
// face is tried, then every family the desktop has that is.
QFont TypewriterFont(QFont font) {
    font.setStyleHint(QFont::TypeWriter);
    if (QFontInfo(font).fixedPitch()) return font;
    QStringList candidates{QFontDatabase::systemFont(QFontDatabase::FixedFont).family()};
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family)) candidates << family;
    for (const QString& family : candidates) {
        QFont candidate = font;
        candidate.setFamilies({family});
        if (QFontInfo(candidate).fixedPitch()) return candidate;
    }
    return font;
}

}  // namespace

bool SystemColor(TColor color) { return (uint32_t(color) & 0xFF000000u) != 0; }

QColor ToQColor(TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

QColor SchemeColor(TColor color) {
    const QPalette& desktop = QApplication::palette();
    switch (color) {
        case clBtnFace: return desktop.color(QPalette::Button);
        case clMenu: return desktop.color(QPalette::Window);
        case clWindow: return desktop.color(QPalette::Base);
        case clWindowText: return desktop.color(QPalette::Text);
        default: return {};
    }
}

TBinding::TBinding(TControl& control, QWidget* widget) : control_(control), widget_(widget) {
    widget_->setObjectName(ToQt(control.Name()));
}

void TBinding::Sync() {
    if (!dynamic_cast<TForm*>(&control_)) {
        widget_->setEnabled(control_.Enabled());
        if (widget_->isVisibleTo(widget_->parentWidget()) != control_.Visible()) widget_->setVisible(control_.Visible());
    }
    // "Short|long": the tip shows the short part.
    const String hint = control_.ShowHint ? control_.Hint.substr(0, control_.Hint.find('|')) : String();
    if (widget_->toolTip() != ToQt(hint)) widget_->setToolTip(ToQt(hint));
    if (Placed) widget_->setGeometry(control_.Left, control_.Top, std::max(control_.Width, 1), std::max(control_.Height, 1));
    if (control_.Cursor != cursor_) {
        if (control_.Cursor == crHandPoint)
            widget_->setCursor(Qt::PointingHandCursor);
        else
            widget_->unsetCursor();
        cursor_ = control_.Cursor;
    }
    SyncStyle();
    SyncOwn();
}

void TBinding::MouseEnter() {
    if (control_.OnMouseEnter) Act([this] { user::MouseEnter(control_); });
}

void TBinding::MouseLeave() {
    if (control_.OnMouseLeave) Act([this] { user::MouseLeave(control_); });
}

void TBinding::SyncStyle() {
    const TFont& font = control_.Font;
    const bool fontChanged = !styled_ || font.Name != fontName_ || font.Size != fontSize_ || !(font.Style == fontStyle_);
    if (fontChanged) {
        QFont f = QApplication::font();
        if (!DefaultFont(font.Name)) f.setFamily(ToQt(font.Name));
        // The platform's 8 points are the desktop's usual size.
        if (font.Size > 0 && font.Size != 8) f.setPointSizeF(f.pointSizeF() * font.Size / 8.0);
        f.setBold(font.Style.Contains(fsBold));
        f.setItalic(font.Style.Contains(fsItalic));
        f.setUnderline(font.Style.Contains(fsUnderline));
        f.setStrikeOut(font.Style.Contains(fsStrikeOut));
        if (TypewriterName(font.Name)) f = TypewriterFont(f);
        widget_->setFont(f);
        fontName_ = font.Name;
        fontSize_ = font.Size;
        fontStyle_ = font.Style;
    }
    if (styled_ && font.Color == fontColor_ && control_.Color == color_) {
        styled_ = true;
        return;
    }
    QPalette palette = widget_->parentWidget() ? widget_->parentWidget()->palette() : QApplication::palette();
    // The desktop's text colour stays; any other, the button face included
    // (a dimmed field), is drawn.
    const QColor letra = SystemColor(font.Color) ? (font.Color == clWindowText ? QColor() : SchemeColor(font.Color))
                                                 : ToQColor(font.Color);
    if (letra.isValid())
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, letra);
    // An edit on the button face or the menu colour: a locked field.
    const bool travada = (qobject_cast<QLineEdit*>(widget_) || qobject_cast<QPlainTextEdit*>(widget_)) &&
                         SystemColor(control_.Color) && control_.Color != clWindow &&
                         SchemeColor(control_.Color).isValid();
    if (!SystemColor(control_.Color)) {
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(role, ToQColor(control_.Color));
        widget_->setAutoFillBackground(true);
    } else if (travada) {
        palette.setColor(QPalette::Base, SchemeColor(control_.Color));
    }
    if (letra.isValid() || !SystemColor(control_.Color) || travada) {
        widget_->setPalette(palette);
        paletaPropria_ = true;
    } else if (paletaPropria_) {
        // Back to the desktop's look, following the parent again.
        widget_->setPalette(QPalette());
        paletaPropria_ = false;
    }
    fontColor_ = font.Color;
    color_ = control_.Color;
    styled_ = true;
}

Qt::Alignment ToQtAlignment(TAlignment alignment) {
    switch (alignment) {
        case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
        case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

bool TBinding::MousePress(QMouseEvent& event, QWidget*) {
    if (event.button() != Qt::LeftButton) return false;
    // The focus moves first; where it is refused, the click never happens.
    bool focused = true;
    Act([&] { focused = user::MouseDown(control_); });
    return !focused || ClicksOnRelease();
}

bool TBinding::MouseRelease(QMouseEvent& event, QWidget* target) {
    if (event.button() == Qt::LeftButton && control_.OnMouseUp) Act([this] { user::MouseUp(control_); });
    if (!ClicksOnRelease() || event.button() != Qt::LeftButton) return false;
    if (!target->rect().contains(event.position().toPoint())) return true;
    Act([this] { user::Click(control_); });
    return true;
}

bool TBinding::MouseDoubleClick(QMouseEvent& event, QWidget*) {
    if (event.button() != Qt::LeftButton) return false;
    Act([this] { user::DblClick(control_); });
    return false;
}

}  // namespace ui::qt
