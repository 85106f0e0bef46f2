#pragma once
// TppViewer: the page viewer of a report window. It produces a report's
// pages, holds the one it shows, its zoom and the scroll position over it,
// and tells the window when the page or the status text changes. The page
// is drawn by a renderer from CurrentPage() at Scale() (report/output.h
// makes the picture); nothing here draws.
//
// Sizes are in screen pixels (96 to the inch). The scroll area is the
// viewer's Width and Height; it holds the zoomed page with DeadSpace around
// it, so a scroll bar's Range is the zoomed page plus twice the dead space,
// and its Position runs from 0 (top, left) to Range - the visible size
// (bottom, right), never out of that span.

#include "platform/report/pages.h"
#include "platform/ui/controls.h"

namespace report {
class TReport;
}

namespace ui {

enum class TppZoomSetting { zsWholePage, zsPageWidth, zsPercentage };
using enum TppZoomSetting;

class TppViewer;

class TViewerScrollBar {
public:
    int Position() const;
    void SetPosition(int position);
    int Range() const;
    // What the page does not show at once: the most Position can be.
    int Max() const;
    // One step of the scroll bar's arrows.
    int Increment = 8;

private:
    friend class TppViewer;
    TViewerScrollBar(const TppViewer& viewer, bool vertical) : viewer_(viewer), vertical_(vertical) {}
    const TppViewer& viewer_;
    bool vertical_;
    int position_ = 0;
};

class TppViewer : public TWinControl {
public:
    explicit TppViewer(rtl::TComponent* owner);
    const char* ClassName() const override { return "TppViewer"; }

    // The report whose pages are shown; not owned.
    report::TReport* Report = nullptr;
    int DeadSpace = 30;
    TColor PageColor = clWindow;

    // Lays the report out and shows its first page, scrolled to the top.
    void PrintToDevices();
    // Sends the report to the printer with its own print settings.
    void Print();

    const report::TPages& Pages() const { return pages_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // 1-based; 0 before the report is produced.
    int AbsolutePageNo() const { return page_; }
    // nullptr before the report is produced.
    const report::TPage* CurrentPage() const;
    void FirstPage() { GotoPage(1); }
    void PriorPage() { GotoPage(page_ - 1); }
    void NextPage() { GotoPage(page_ + 1); }
    void LastPage() { GotoPage(PageCount()); }
    // A number outside 1..PageCount goes to the nearest page there is.
    void GotoPage(int page);

    TppZoomSetting ZoomSetting() const { return zoomSetting_; }
    void SetZoomSetting(TppZoomSetting setting);
    int ZoomPercentage() const { return zoomPercentage_; }
    // Also makes the zoom setting zsPercentage.
    void SetZoomPercentage(int percentage);
    // Screen pixels per point of the page at the current zoom.
    double Scale() const;
    // The zoom the page is shown at, in percent of its printed size.
    int CalculatedZoom() const;

    TViewerScrollBar VertScrollBar{*this, true};
    TViewerScrollBar HorzScrollBar{*this, false};

    // "Página 2 de 5" once the report is produced.
    const String& Status() const { return status_; }

    TNotifyEvent OnPageChange;
    TNotifyEvent OnStatusChange;

    // The status, and the lines of text of the page shown, top to bottom.
    String ViewText() const override { return status_; }
    std::vector<String> ViewRows() const override;

private:
    void SetStatus(const String& status);
    report::TPages pages_;
    int page_ = 0;
    TppZoomSetting zoomSetting_ = zsPageWidth;
    int zoomPercentage_ = 100;
    String status_;
};

}  // namespace ui
