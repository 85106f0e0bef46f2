#pragma once
// A banded report: bands of items over a dataset, laid out into pages
// (layout.h) and written as PDF, PNG pages or to a print queue (output.h).
//
// Bands print in this order: on each page the page header, on the first
// page the title, on each page the column header; then for each row of the
// dataset the group headers whose group starts there, the detail band and
// the group footers whose group ends there; at the end the summary; at the
// foot of each page the page footer. A report without a dataset prints its
// detail band once.
//
// Items sit in their band at Left, Top, Width and Height (points, see
// units.h). An item that grows (a memo with more lines than fit, a
// sub-report with its rows) pushes down the items that start below its
// bottom, and the band grows with them.

#include <functional>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/report/pages.h"
#include "platform/report/units.h"

namespace report {

using db::TAlignment;
using enum db::TAlignment;

class TReportBand;
class TReportItem;
class TReportLabel;
class TReportDBText;
class TReportMemo;
class TReportShape;
class TReportImage;
class TReportCheckBox;
class TReportSysData;
class TSubReport;
enum class TSysDataKind;

enum class TBandType {
    rbTitle,
    rbPageHeader,
    rbColumnHeader,
    rbDetail,
    rbGroupHeader,
    rbGroupFooter,
    rbPageFooter,
    rbSummary,
};
using enum TBandType;

// What a report and a sub-report have in common: bands over a dataset.
class TBandOwner {
public:
    virtual ~TBandOwner() = default;
    // The rows of the detail band; walked from the first row, opened when
    // closed, left on the row it was on.
    db::TDataSet* DataSet = nullptr;

    TReportBand* AddBand(TBandType type, double height, const String& name = "");
    // In creation order.
    std::vector<TReportBand*> Bands() const;
    // The first band of the type, nullptr when there is none.
    TReportBand* FindBand(TBandType type) const;
    // The width of every band.
    virtual double BandWidth() const = 0;

protected:
    explicit TBandOwner(rtl::TComponent& self) : self_(self) {}

private:
    rtl::TComponent& self_;
};

class TReportBand : public rtl::TComponent {
public:
    // Owner: the report or sub-report the band belongs to.
    TReportBand(rtl::TComponent* owner, TBandType type);
    const char* ClassName() const override { return "TReportBand"; }

    TBandType BandType() const { return type_; }
    double Height = 0;
    bool Visible = true;
    double Width() const;

    // Group headers: a new group starts where the text of the field changes
    // from one row to the next; its footer band prints where it ends. A
    // group may start on a new page, and restart the page numbers there.
    String GroupField;
    TReportBand* FooterBand = nullptr;
    bool NewPage = false;
    bool ResetPageNumber = false;

    // Runs before the band is laid out, each time; PrintBand false skips it.
    std::function<void(TReportBand* sender, bool& printBand)> BeforePrint;

    // In creation order, which is also the drawing order.
    std::vector<TReportItem*> Items() const;

    TReportLabel* AddLabel(const String& caption, const TBox& box, const String& name = "");
    TReportDBText* AddDataText(const String& field, const TBox& box, const String& name = "");
    TReportMemo* AddMemo(const String& lines, const TBox& box, const String& name = "");
    TReportShape* AddShape(const TBox& box, const String& name = "");
    TReportImage* AddImage(const TBox& box, const String& name = "");
    TReportCheckBox* AddCheckBox(const String& field, const String& checkedValue, const TBox& box,
                                 const String& name = "");
    TReportSysData* AddSysData(TSysDataKind data, const TBox& box, const String& name = "");
    TSubReport* AddSubReport(const TBox& box, const String& name = "");

    // Moves Item to the right of the band's other items, Gap after the
    // rightmost of them (to the left edge when it is alone).
    template <class T>
    T* PlaceRight(T* item, double gap = Px(10)) {
        item->Left = NextLeft(item, gap);
        return item;
    }
    double NextLeft(const TReportItem* item, double gap) const;

private:
    template <class T>
    T* Add(const TBox& box, const String& name);
    TBandType type_;
};

// Anything placed in a band; owned by the band. Freeing an item removes it.
class TReportItem : public rtl::TComponent {
public:
    explicit TReportItem(TReportBand* band);
    const char* ClassName() const override { return "TReportItem"; }
    TReportBand* Band() const;

    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    // An item of the same band this one follows: it prints as far below
    // where that item ends as it is designed below it, whatever that item
    // grew, shrank or moved by. When that item is hidden this one follows
    // the item that one follows, and so on; when every one it follows is
    // hidden, hidden items give up their room all the same: it prints as
    // far below where the first of them would stand as it is designed
    // below the one it follows.
    TReportItem* ShiftRelativeTo = nullptr;
    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
    TBox Bounds() const { return {Left, Top, Width, Height}; }
    void SetBounds(const TBox& box);
};

// Items that print one text. With AutoSize the item is as wide as its text
// (growing away from its aligned edge); without, the text is cut at the
// item's width. Memos wrap to their width instead.
class TReportText : public TReportItem {
public:
    using TReportItem::TReportItem;
    TFontStyle Font;
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = true;
    bool Transparent = true;
    TColor Color = clWhite;
};

class TReportLabel : public TReportText {
public:
    using TReportText::TReportText;
    const char* ClassName() const override { return "TReportLabel"; }
    String Caption;
};

// The DisplayText of a field of the band's dataset (or of DataSet when
// set), or its value through DisplayFormat: a FormatFloat mask for numbers,
// a FormatDateTime one for dates. A text without DataField prints nothing.
class TReportDBText : public TReportText {
public:
    using TReportText::TReportText;
    const char* ClassName() const override { return "TReportDBText"; }
    db::TDataSet* DataSet = nullptr;
    String DataField;
    String DisplayFormat;
};

// Lines of text, or the text of DataField when set, wrapped to the width;
// the memo grows to show them all (it never shrinks below its Height).
class TReportMemo : public TReportText {
public:
    explicit TReportMemo(TReportBand* band) : TReportText(band) { AutoSize = false; }
    const char* ClassName() const override { return "TReportMemo"; }
    String Lines;
    db::TDataSet* DataSet = nullptr;
    String DataField;
};

enum class TShapeType { stRectangle, stHorLine, stVertLine };
using enum TShapeType;

// A rectangle, or a line across the middle of the item's box.
class TReportShape : public TReportItem {
public:
    using TReportItem::TReportItem;
    const char* ClassName() const override { return "TReportShape"; }
    TShapeType Shape = stRectangle;
    double PenWidth = Px(1);
    TColor PenColor = clBlack;
    bool Filled = false;
    TColor BrushColor = clWhite;
};

// A picture (picture.h), or the picture held in DataField's bytes.
class TReportImage : public TReportItem {
public:
    using TReportItem::TReportItem;
    const char* ClassName() const override { return "TReportImage"; }
    // Exception when the bytes are no picture it knows (the image is
    // then left as it was); empty bytes clear the picture.
    void SetPicture(const String& bytes);
    const std::shared_ptr<const String>& Picture() const { return picture_; }
    bool Stretch = false;
    db::TDataSet* DataSet = nullptr;
    String DataField;

private:
    std::shared_ptr<const String> picture_;
};

// A box ticked when the text of the field equals CheckedValue.
class TReportCheckBox : public TReportItem {
public:
    using TReportItem::TReportItem;
    const char* ClassName() const override { return "TReportCheckBox"; }
    db::TDataSet* DataSet = nullptr;
    String DataField;
    String CheckedValue;
};

enum class TSysDataKind { sdDateTime, sdDate, sdTime, sdPageNumber, sdPageCount };
using enum TSysDataKind;

// The moment the report is prepared (through DisplayFormat when set), the
// page number or the number of pages.
class TReportSysData : public TReportText {
public:
    using TReportText::TReportText;
    const char* ClassName() const override { return "TReportSysData"; }
    TSysDataKind Data = sdDateTime;
    String DisplayFormat;
};

// Bands over a dataset of their own, printed inside a band of the report:
// its title, its detail band once per row, its summary. The sub-report is
// as tall as what it prints; page breaks may fall between its bands.
class TSubReport : public TReportItem, public TBandOwner {
public:
    explicit TSubReport(TReportBand* band) : TReportItem(band), TBandOwner(static_cast<rtl::TComponent&>(*this)) {}
    ~TSubReport() override { DestroyComponents(); }
    const char* ClassName() const override { return "TSubReport"; }
    double BandWidth() const override { return Width; }
};

enum class TPrinterOrientation { poPortrait, poLandscape };
using enum TPrinterOrientation;

struct TPageSetup {
    TPrinterOrientation Orientation = poPortrait;
    double PaperWidth = kA4Width, PaperHeight = kA4Height;  // as portrait
    double LeftMargin = Mm(10), RightMargin = Mm(10), TopMargin = Mm(10), BottomMargin = Mm(10);
    double Width() const { return Orientation == poPortrait ? PaperWidth : PaperHeight; }
    double Height() const { return Orientation == poPortrait ? PaperHeight : PaperWidth; }
};

class TReport : public rtl::TComponent, public TBandOwner {
public:
    explicit TReport(rtl::TComponent* owner = nullptr);
    ~TReport() override { DestroyComponents(); }
    const char* ClassName() const override { return "TReport"; }

    String ReportTitle;
    TPageSetup Page;
    // Whether the page header prints on the first page and the page footer
    // on the last.
    bool FirstPageHeader = true;
    bool LastPageFooter = true;
    // Runs first when the report is prepared.
    std::function<void(TReport* sender)> BeforePrint;

    double BandWidth() const override { return Page.Width() - Page.LeftMargin - Page.RightMargin; }

    // Lays the report out into pages and keeps them.
    const TPages& Prepare();
    const TPages& Pages() const { return pages_; }
    // Prepare, then show the pages or send them to the printer.
    void Preview();
    void Print();
    // Prepare, then write the pages as a PDF file.
    void ExportToPdf(const String& path);

    // How prepared pages reach a person. The preview window sets
    // ShowPreview; without one the pages are kept in LastPreview. Print
    // sends them to the print queue of the installation (output.h).
    static std::function<void(TReport&, const TPages&)> ShowPreview;
    static std::function<void(TReport&, const TPages&)> PrintPages;
    static TPages LastPreview;

private:
    TPages pages_;
    // Where the last layout laid its primitives out, kept empty for the
    // next: a long report's primitives are then not moved as it grows.
    std::vector<TPrimitive> layoutRoom_;
};

}  // namespace report
