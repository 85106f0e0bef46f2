/*
 * Gives buttons their face: the caption with hotkey marks stripped, or a 16 by 16 glyph icon, or
 * the short part of the hint. GlyphIcon draws each glyph once with QPainter onto a transparent
 * pixmap and keeps the resulting icon per glyph. That pixmap is only the fallback of the desktop
 * theme's icon of the same meaning, so the theme's picture wins where it has one. ShowButtonFace
 * reads the model on each call and touches the button only where its text or icon differ from what
 * it already shows.
 */
#include "platform/ui_qt/buttonface.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

#include "platform/ui_qt/binding.h"

namespace ui::qt {

namespace {

// The side of the drawn pixmap in pixels; every coordinate in Draw assumes this square.
constexpr int kSide = 16;

// The glyph drawn on a 16 by 16 square.
void Draw(QPainter& p, TButtonGlyph glyph) {
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(0, 128, 0), red(192, 0, 0), ink(40, 40, 40), paper(255, 255, 255);
    // Strokes only: the brush is cleared so that lines and paths are never filled.
    auto pen = [&](const QColor& colour, double width) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    };
    auto box = [&](const QRectF& r, const QColor& fill) {
        p.setPen(QPen(ink, 1));
        p.setBrush(fill);
        p.drawRect(r);
    };
    // A check mark with its corners at fractions of size from its top-left corner at. With size 11
    // it runs from (0, 5.5) down to (3.85, 9.35), then up to (11, 0).
    auto tick = [&](const QPointF& at, double size) {
        pen(green, 2.2);
        QPainterPath path(at + QPointF(0, size * 0.5));
        path.lineTo(at + QPointF(size * 0.35, size * 0.85));
        path.lineTo(at + QPointF(size, 0));
        p.drawPath(path);
    };
    switch (glyph) {
        case bgAdd:
            pen(green, 3);
            // With a 3 wide pen, the round caps reach 1.5 past each end, so ends at 2.5 and 13.5
            // keep the stroke between 1 and 15.
            p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
            p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
            break;
        case bgEdit: {
            // A pencil writing towards the lower left.
            p.setPen(QPen(ink, 1));
            p.setBrush(QColor(230, 180, 40));
            const QPointF body[] = {{5, 13}, {13, 5}, {15, 7}, {7, 15}};
            p.drawPolygon(body, 4);
            p.setBrush(ink);
            const QPointF tip[] = {{5, 13}, {7, 15}, {2, 16}};
            p.drawPolygon(tip, 3);
            break;
        }
        case bgDelete:
            pen(red, 3);
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
            break;
        case bgSelectAll:
            box(QRectF(1.5, 3.5, 11, 11), paper);
            tick(QPointF(3.5, 2), 11);
            break;
        case bgSelectNone:
            box(QRectF(2.5, 2.5, 11, 11), paper);
            break;
        case bgInvertSelection:
            // One box ticked, one not: what each row becomes.
            box(QRectF(0.5, 0.5, 8, 8), paper);
            tick(QPointF(1.5, 1.5), 6);
            box(QRectF(7.5, 7.5, 8, 8), paper);
            break;
        case bgCopy:
            box(QRectF(1.5, 1.5, 8, 10), paper);
            box(QRectF(6.5, 4.5, 8, 10), paper);
            break;
        case bgNone: break;
    }
}

// The desktop's icon theme names the same pictures so.
const char* ThemeName(TButtonGlyph glyph) {
    switch (glyph) {
        case bgAdd: return "list-add";
        case bgEdit: return "document-edit";
        case bgDelete: return "edit-delete";
        case bgSelectAll: return "edit-select-all";
        case bgSelectNone: return "edit-select-none";
        case bgInvertSelection: return "edit-select-invert";
        case bgCopy: return "edit-copy";
        case bgNone: break;
    }
    return "";
}

}  // namespace

QIcon GlyphIcon(TButtonGlyph glyph) {
    if (glyph == bgNone) return {};
    // Made on first use and kept for the program's life; operator[] inserts a null icon for a
    // glyph not seen yet, which the check below then fills.
    static std::map<TButtonGlyph, QIcon> icons;
    QIcon& icon = icons[glyph];
    if (icon.isNull()) {
        QPixmap pixmap(kSide, kSide);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        Draw(painter, glyph);
        painter.end();
        // The theme's icon when the theme has this name, else the pixmap just drawn.
        icon = QIcon::fromTheme(ThemeName(glyph), QIcon(pixmap));
    }
    return icon;
}

void ShowButtonFace(QAbstractButton* button, const TControl& control, TButtonGlyph glyph) {
    String caption;
    control.GetTextProperty("Caption", caption);
    QString text = ToQt(StripHotkey(caption));
    QIcon icon;
    // A glyph is looked for only when the caption is empty, so a button with text never shows an
    // icon.
    if (text.isEmpty()) {
        icon = GlyphIcon(glyph);
        // "Short|long": the short part names the button.
        if (icon.isNull()) text = ToQt(control.Hint.substr(0, control.Hint.find('|')));
    }
    if (button->text() != text) button->setText(text);
    // Icons are compared by cache key, so a cached icon is not set again on every call; an empty
    // QIcon clears a glyph shown before.
    if (button->icon().cacheKey() != icon.cacheKey()) button->setIcon(icon);
}

}  // namespace ui::qt
