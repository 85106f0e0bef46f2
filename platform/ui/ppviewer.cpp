/*
 * Holds a report's laid-out pages, the page shown and the zoom, and derives the scroll ranges from
 * them. TppViewer owns two TViewerScrollBar objects that read its current page, Scale and size on
 * every call. Any change of page or zoom therefore re-clamps their stored positions through
 * SetPosition. Page moves go through GotoPage, which fires OnPageChange and updates the status
 * text.
 */
#include "platform/ui/ppviewer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/report/report.h"
#include "platform/ui/paging.h"

namespace ui {

namespace {

// Screen pixels (96 per inch) per page point (72 per inch), about 1.333.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

}  // namespace

// --- TViewerScrollBar

int TViewerScrollBar::Range() const {
    const report::TPage* page = viewer_.CurrentPage();
    if (!page) return 0;
    const double size = vertical_ ? page->Height : page->Width;
    // Example: an 842-point page at 100% is 842 × 1.333 ≈ 1123 pixels; adding 60 of dead space
    // gives 1183, and with Height 600, Max is 583.
    return int(std::lround(size * viewer_.Scale())) + 2 * viewer_.DeadSpace;
}

int TViewerScrollBar::Max() const { return std::max(0, Range() - (vertical_ ? viewer_.Height : viewer_.Width)); }

// The stored position may exceed a range that has shrunk since it was set; reading clamps it
// without changing it.
int TViewerScrollBar::Position() const { return std::clamp(position_, 0, Max()); }

void TViewerScrollBar::SetPosition(int position) { position_ = std::clamp(position, 0, Max()); }

// --- TppViewer

TppViewer::TppViewer(rtl::TComponent* owner) : TWinControl(owner) {
    Width = 800;
    Height = 600;
}

void TppViewer::PrintToDevices() {
    if (!Report) throw rtl::Exception("O visualizador não tem relatório");
    pages_ = Report->Prepare();
    // Resetting to 0 keeps GotoPage(1) from returning early when page 1 was already shown, so new
    // pages still fire OnPageChange and refresh the status.
    page_ = 0;
    GotoPage(1);
    VertScrollBar.SetPosition(0);
    HorzScrollBar.SetPosition(0);
}

void TppViewer::Print() {
    if (!Report) throw rtl::Exception("O visualizador não tem relatório");
    Report->Print();
}

const report::TPage* TppViewer::CurrentPage() const { return page_ > 0 ? &pages_[page_ - 1] : nullptr; }

void TppViewer::GotoPage(int page) {
    // A report without pages lands on page 0, where it already is.
    page = PaginaMaisProxima(page, PageCount());
    if (page == page_) return;
    page_ = page;
    // A page of another size keeps the scroll positions inside its ranges.
    VertScrollBar.SetPosition(VertScrollBar.position_);
    HorzScrollBar.SetPosition(HorzScrollBar.position_);
    if (OnPageChange) OnPageChange(this);
    // The status is set after OnPageChange, and SetStatus fires OnStatusChange only when the text
    // differs.
    SetStatus(LegendaDaPagina(page_, PageCount()));
}

void TppViewer::SetZoomSetting(TppZoomSetting setting) {
    zoomSetting_ = setting;
    VertScrollBar.SetPosition(VertScrollBar.position_);
    HorzScrollBar.SetPosition(HorzScrollBar.position_);
}

void TppViewer::SetZoomPercentage(int percentage) {
    zoomPercentage_ = std::max(1, percentage);
    // The percentage is stored first, so the re-clamp in SetZoomSetting uses the new scale.
    SetZoomSetting(zsPercentage);
}

double TppViewer::Scale() const {
    const report::TPage* page = CurrentPage();
    const double actual = kPixelsPerPoint * zoomPercentage_ / 100.0;
    if (!page || zoomSetting_ == zsPercentage || page->Width <= 0 || page->Height <= 0) return actual;
    // Both fit scales subtract the dead space on each side, and max(1, ...) keeps them positive on
    // a very small viewer. Example: Width 800 on a 595-point page gives 740 / 595 ≈ 1.244.
    const double across = std::max(1, Width - 2 * DeadSpace) / page->Width;
    if (zoomSetting_ == zsPageWidth) return across;
    // Whole page takes the smaller of the width fit and the height fit: Height 600 on an 842-point
    // page gives 540 / 842 ≈ 0.641, shown as zoom 48.
    return std::min(across, std::max(1, Height - 2 * DeadSpace) / page->Height);
}

int TppViewer::CalculatedZoom() const { return int(std::lround(Scale() / kPixelsPerPoint * 100)); }

void TppViewer::SetStatus(const String& status) {
    if (status == status_) return;
    status_ = status;
    if (OnStatusChange) OnStatusChange(this);
}

std::vector<String> TppViewer::ViewRows() const {
    const report::TPage* page = CurrentPage();
    if (!page) return {};
    // Runs on one baseline make one line, from left to right.
    std::map<double, std::map<double, String>> lines;
    for (const auto& item : page->Items)
        if (const auto* text = std::get_if<report::TTextRun>(&item)) lines[text->Baseline][text->X] = text->Text;
    std::vector<String> rows;
    for (const auto& [baseline, runs] : lines) {
        String row;
        // Runs are joined by a single space, whatever the gap between them.
        for (const auto& [x, text] : runs) row += (row.empty() ? "" : " ") + text;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace ui
