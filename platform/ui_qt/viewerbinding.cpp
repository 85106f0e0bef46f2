/*
 * Shows a TppViewer's current page in a grey widget and feeds the widget's size and wheel back to
 * the viewer. TPageWidget renders the page to PNG at the viewer's scale times 72 dpi through
 * report::PagePng and keeps that picture until the page or the scale changes, then paints it at
 * the viewer's scroll positions with a shadow. A resize writes the new size into the viewer;
 * TViewerBinding turns wheel notches into vertical scroll steps and repaints on each sync.
 */
#include "platform/ui_qt/viewerbinding.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>

#include "platform/report/output.h"
#include "platform/ui/ppviewer.h"

namespace ui::qt {

namespace {

// Paints the page; the picture is made again only when the page or the
// zoom changes.
class TPageWidget : public QWidget {
public:
    TPageWidget(TppViewer& viewer, QWidget* parent) : QWidget(parent), viewer_(viewer) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const report::TPage* page = viewer_.CurrentPage();
        if (!page) return;
        // Scale 1 gives 72 dpi, one pixel per point; scale 2 gives 144.
        const double dpi = viewer_.Scale() * 72.0;
        if (page != page_ || dpi != dpi_) {
            const String png = report::PagePng(*page, dpi);
            // The PNG bytes are decoded into the kept picture.
            picture_.loadFromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG");
            page_ = page;
            dpi_ = dpi;
        }
        // A page narrower than the viewer sits in its middle.
        const int dead = viewer_.DeadSpace;
        // A 600-pixel page with DeadSpace 10 in an 800-wide widget sits at x = 100; in a 500-wide
        // widget it starts at 10 minus the horizontal scroll position.
        const int x = picture_.width() + 2 * dead <= width() ? (width() - picture_.width()) / 2
                                                             : dead - viewer_.HorzScrollBar.Position();
        const int y = dead - viewer_.VertScrollBar.Position();
        QPainter painter(this);
        // The shadow, offset by 3 pixels, is painted first so the page covers all but its edge.
        painter.fillRect(x + 3, y + 3, picture_.width(), picture_.height(), QColor(64, 64, 64));
        painter.drawImage(x, y, picture_);
    }

    void resizeEvent(QResizeEvent* event) override {
        const QSize size = event->size();
        // The viewer's Width and Height follow the widget through Act.
        Act([this, size] {
            viewer_.Width = size.width();
            viewer_.Height = size.height();
        });
    }

private:
    TppViewer& viewer_;
    const report::TPage* page_ = nullptr;
    double dpi_ = 0;
    QImage picture_;
};

class TViewerBinding : public TBinding {
public:
    TViewerBinding(TppViewer& viewer, QWidget* parent) : TBinding(viewer, new TPageWidget(viewer, parent)), viewer_(viewer) {}

    bool Wheel(QWheelEvent& event) override {
        // A standard notch is 120 units; smaller deltas are truncated to zero steps and scroll
        // nothing. Each notch moves 3 increments, and turning away from the user (positive) moves
        // the position up.
        const int steps = event.angleDelta().y() / 120;
        if (steps != 0) {
            Act([this, steps] {
                TViewerScrollBar& v = viewer_.VertScrollBar;
                v.SetPosition(v.Position() - steps * 3 * v.Increment);
            });
        }
        // The wheel is always consumed, even when it scrolls nothing.
        return true;
    }

protected:
    // update schedules a repaint; paintEvent reads the viewer's page, scale and scroll positions
    // again.
    void SyncOwn() override { Widget()->update(); }

private:
    TppViewer& viewer_;
};

}  // namespace

TBinding* MakeViewerBinding(TControl& control, QWidget* parent) {
    auto* viewer = dynamic_cast<TppViewer*>(&control);
    return viewer ? new TViewerBinding(*viewer, parent) : nullptr;
}

}  // namespace ui::qt
