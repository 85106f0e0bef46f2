#pragma once
// A spreadsheet workbook written as an Office Open XML file (.xlsx): sheets
// of cells that hold numbers, integers, date-times or texts, kept in memory
// until the workbook is saved. A new workbook has one empty sheet.

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/rtl.h"

namespace exporting {

using rtl::String;

class TXlsxSheet {
public:
    explicit TXlsxSheet(String name) : Name(std::move(name)) {}

    String Name;

    // Rows and columns count from 0; writing a cell again replaces it.
    void SetNumber(int row, int col, double value);
    void SetInteger(int row, int col, int64_t value);
    // Shown as "dd/mm/yyyy", with "hh:mm:ss" after it when the value has a
    // time of day.
    void SetDateTime(int row, int col, rtl::TDateTime value);
    void SetText(int row, int col, const String& value);
    // In characters of the default font; a column without one has the
    // default width.
    void SetColumnWidth(int col, double width);
    double ColumnWidth(int col) const;
    static constexpr double kDefaultWidth = 8.43;

    // Removes every cell and column width.
    void Clear();
    bool Empty() const { return cells_.empty(); }

    enum class TKind { Number, Integer, DateTime, Text };
    struct TCell {
        TKind Kind = TKind::Text;
        double Number = 0;
        String Text;
    };
    const std::map<std::pair<int, int>, TCell>& Cells() const { return cells_; }
    const std::map<int, double>& ColumnWidths() const { return widths_; }

private:
    void Set(int row, int col, TCell cell);
    std::map<std::pair<int, int>, TCell> cells_;
    std::map<int, double> widths_;
};

class TXlsxWorkbook : public rtl::TComponent {
public:
    explicit TXlsxWorkbook(rtl::TComponent* owner = nullptr);
    const char* ClassName() const override { return "TXlsxWorkbook"; }

    int SheetCount() const { return static_cast<int>(sheets_.size()); }
    // EListError for an index outside the sheets.
    TXlsxSheet& Sheet(int index);
    // Appends an empty sheet named "Sheet" + its number, the first such
    // name no other sheet has.
    TXlsxSheet& AddSheet();
    // Back to one empty sheet, as a new workbook.
    void Clear();

    // Where SaveToFile() writes.
    String FileName;
    void SaveToFile() { SaveToFile(FileName); }
    // Writes the workbook to a new file beside Path and then puts it in
    // Path's place, so a failed save leaves what was there before.
    // rtl::Exception with the cause when the file cannot be written or a
    // sheet name or a cell is not valid in a workbook.
    void SaveToFile(const String& path);

private:
    std::vector<std::unique_ptr<TXlsxSheet>> sheets_;
};

}  // namespace exporting
