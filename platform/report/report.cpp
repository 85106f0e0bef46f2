/*
 * Implements the report's component tree, in which bands and items are rtl components owned by
 * their report, sub-report or band, and every lookup walks the owner's component list with
 * dynamic_cast. The band's Add helpers each create an item, name it, give it its box and then set
 * the fields of its kind. A report lays itself out into pages through Layout, reusing one buffer
 * of primitives between runs. Preview, Print and ExportToPdf each lay the report out again before
 * handing the pages on.
 */
#include "platform/report/report.h"

#include <algorithm>

#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/report/picture.h"

namespace report {

// --- TBandOwner

TReportBand* TBandOwner::AddBand(TBandType type, double height, const String& name) {
    // The band joins the owner's list in its constructor, so when SetName rejects the name,
    // deleting it here also takes it off that list again.
    auto* band = new TReportBand(&self_, type);
    band->Height = height;
    try {
        band->SetName(name);
    } catch (...) {
        delete band;
        throw;
    }
    return band;
}

std::vector<TReportBand*> TBandOwner::Bands() const {
    std::vector<TReportBand*> bands;
    for (rtl::TComponent* c : self_.ComponentList())
        if (auto* b = dynamic_cast<TReportBand*>(c)) bands.push_back(b);
    return bands;
}

// Only the first band of a type in list order is returned: of two group headers, only the earlier
// is found.
TReportBand* TBandOwner::FindBand(TBandType type) const {
    for (rtl::TComponent* c : self_.ComponentList())
        if (auto* b = dynamic_cast<TReportBand*>(c); b && b->BandType() == type) return b;
    return nullptr;
}

// --- TReportBand

TReportBand::TReportBand(rtl::TComponent* owner, TBandType type) : rtl::TComponent(owner), type_(type) {}

double TReportBand::Width() const {
    // A cross cast from the component base, so an owner that is not also a TBandOwner gives width
    // 0.
    auto* owner = dynamic_cast<const TBandOwner*>(Owner());
    return owner ? owner->BandWidth() : 0;
}

std::vector<TReportItem*> TReportBand::Items() const {
    std::vector<TReportItem*> items;
    items.reserve(ComponentList().size());
    for (rtl::TComponent* c : ComponentList())
        if (auto* i = dynamic_cast<TReportItem*>(c)) items.push_back(i);
    return items;
}

template <class T>
T* TReportBand::Add(const TBox& box, const String& name) {
    // As in AddBand, the name is set before the box, so a rejected name leaves no half-made item
    // in the band.
    auto* item = new T(this);
    try {
        item->SetName(name);
    } catch (...) {
        delete item;
        throw;
    }
    item->SetBounds(box);
    return item;
}

TReportLabel* TReportBand::AddLabel(const String& caption, const TBox& box, const String& name) {
    auto* item = Add<TReportLabel>(box, name);
    item->Caption = caption;
    return item;
}

TReportDBText* TReportBand::AddDataText(const String& field, const TBox& box, const String& name) {
    auto* item = Add<TReportDBText>(box, name);
    item->DataField = field;
    return item;
}

TReportMemo* TReportBand::AddMemo(const String& lines, const TBox& box, const String& name) {
    auto* item = Add<TReportMemo>(box, name);
    item->Lines = lines;
    return item;
}

TReportShape* TReportBand::AddShape(const TBox& box, const String& name) { return Add<TReportShape>(box, name); }

TReportImage* TReportBand::AddImage(const TBox& box, const String& name) { return Add<TReportImage>(box, name); }

TReportCheckBox* TReportBand::AddCheckBox(const String& field, const String& checkedValue, const TBox& box,
                                          const String& name) {
    auto* item = Add<TReportCheckBox>(box, name);
    item->DataField = field;
    item->CheckedValue = checkedValue;
    return item;
}

TReportSysData* TReportBand::AddSysData(TSysDataKind data, const TBox& box, const String& name) {
    auto* item = Add<TReportSysData>(box, name);
    item->Data = data;
    return item;
}

TSubReport* TReportBand::AddSubReport(const TBox& box, const String& name) { return Add<TSubReport>(box, name); }

// The item itself is skipped so that placing it again does not measure against its own edge. The
// any flag keeps a negative rightmost edge from being hidden by the starting 0. For others ending
// at 100 and 250 with gap 7.5, the result is 257.5.
double TReportBand::NextLeft(const TReportItem* item, double gap) const {
    bool any = false;
    double right = 0;
    for (TReportItem* other : Items())
        if (other != item) {
            right = any ? std::max(right, other->Right()) : other->Right();
            any = true;
        }
    return any ? right + gap : 0;
}

// --- TReportItem

TReportItem::TReportItem(TReportBand* band) : rtl::TComponent(band) {}

TReportBand* TReportItem::Band() const { return static_cast<TReportBand*>(Owner()); }

void TReportItem::SetBounds(const TBox& box) {
    Left = box.Left;
    Top = box.Top;
    Width = box.Width;
    Height = box.Height;
}

void TReportImage::SetPicture(const String& bytes) {
    if (bytes.empty()) {
        picture_.reset();
        return;
    }
    // The same picture again (a line's picture, set for every row) keeps
    // the one copy that the laid-out pages share.
    if (picture_ && *picture_ == bytes) return;
    // Called only for its check: it throws on unknown bytes before picture_ changes, so the old
    // picture stays.
    PictureSize(bytes);
    picture_ = std::make_shared<const String>(bytes);
}

// --- TReport

std::function<void(TReport&, const TPages&)> TReport::ShowPreview = [](TReport&, const TPages& pages) {
    LastPreview = pages;
};
std::function<void(TReport&, const TPages&)> TReport::PrintPages = [](TReport& report, const TPages& pages) {
    PrintToDevice(pages, report.ReportTitle);
};
TPages TReport::LastPreview;

// TBandOwner keeps a reference to this object's component base to reach its owned bands.
TReport::TReport(rtl::TComponent* owner) : rtl::TComponent(owner), TBandOwner(static_cast<rtl::TComponent&>(*this)) {}

const TPages& TReport::Prepare() {
    // Taken while in use, so that a layout started from within this one
    // (by an event) lays out in room of its own.
    std::vector<TPrimitive> room = std::move(layoutRoom_);
    pages_ = Layout(*this, room);
    // clear keeps the vector's capacity, so the next Prepare reuses that allocation.
    room.clear();
    layoutRoom_ = std::move(room);
    return pages_;
}

// Each output lays the report out afresh, so BeforePrint events run again every time.
void TReport::Preview() { ShowPreview(*this, Prepare()); }

void TReport::Print() { PrintPages(*this, Prepare()); }

void TReport::ExportToPdf(const String& path) { SavePdf(Prepare(), path, ReportTitle); }

}  // namespace report
