#pragma once
// What a data grid shows of its dataset: the rows around the current record,
// scrolled so that it stays in view, the text typed into the current cell,
// and the table of texts the text view prints. TDBGrid and the grid pack's
// views share it.
//
// The grids read the rows they show by visiting them: the dataset is moved
// with its controls disabled and without its scroll events, and put back on
// its record (and its Bof/Eof) afterwards, so nothing of the system runs.
// Re-enabling the controls tells the data sources that the data changed, so
// their OnDataChange runs once; the rows are read only when the dataset
// changed since the last reading. While the dataset edits a record the rows
// are read as in browsing, the edited one as it stands; while it inserts one
// it cannot move: the rows last read are shown, with the new one among them.

#include <vector>

#include "platform/db/datasource.h"
#include "platform/ui/stdctrls.h"

namespace ui {

class TGridDataLink : public db::TDataLink {
public:
    TGridDataLink() = default;
    ~TGridDataLink() override;

    // The fields of the grid's columns, in column order (nullptr for none).
    std::function<std::vector<db::TField*>()> ColumnFields;
    // The dataset opened, closed or moved to other data.
    std::function<void()> OnLayoutChanged;
    // Rows the grid has room for.
    int RowCapacity = 5;

    struct TShownRow {
        bool Current = false;
        std::vector<String> Cells;
        int RecNo = 0;  // the record shown (counted from 1); 0 for a record being inserted
    };
    // The rows in view, top to bottom.
    std::vector<TShownRow> ShownRows();

    // The text being typed into the current cell.
    bool CellEditing() const { return cellField_ != nullptr; }
    db::TField* CellField() const { return cellField_; }
    String CellText() const { return cell_.Text(); }
    // A key typed into the current cell (of Field, editable or not):
    // typing starts editing with the field's text selected, so the first
    // character replaces it, and puts the dataset into edit state; Enter
    // writes the text, Esc drops it (a second Esc cancels the record).
    void CellChar(Char key, db::TField* field, bool canEdit);
    // An editing key while a cell is being typed into: the caret keys
    // within its text (Shift selecting), Del and the clipboard keys. False
    // when no cell is being edited or the key goes on to the grid (Left at
    // the text's start, Right at its end, Up, Down, Ctrl+Home, Ctrl+End).
    bool CellKey(Word key, TShiftState shift);
    // Writes the text into its field (EConvertError for a text that is no
    // value of the field; the editing then goes on).
    void CommitCell();
    void CancelCell();
    // Up and Down move the dataset (Down past the last row appends one when
    // the grid may insert), Ins inserts. True when the key was handled.
    bool NavigationKey(Word key, TShiftState shift, bool canInsert);

    // The dataset is editable through this grid link.
    bool CanModifyData() const;

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void RecordChanged(db::TField* field) override;
    void UpdateData() override;
    void EditingChanged() override;

private:
    // The cells of the record the dataset shows; the current one shows the text being typed.
    std::vector<String> Cells(const std::vector<db::TField*>& fields, bool current) const;
    std::vector<TShownRow> cache_;
    std::vector<db::TField*> cacheFields_;  // the columns the rows were read for
    int top_ = 1;       // record number of the first row in view
    int lastRecNo_ = 0; // current record number when the rows were read
    bool dirty_ = true;
    db::TField* cellField_ = nullptr;
    TEditBuffer cell_;
};

// A column's width: the default until the window (or the user) gives it
// one; the renderer fits a column left at the default to its content.
class TColumnWidth {
public:
    static constexpr int kDefault = 64;
    TColumnWidth& operator=(int width) {
        width_ = width;
        given_ = true;
        return *this;
    }
    operator int() const { return width_; }
    bool Given() const { return given_; }
    // The width the screen fitted a column left at its default to: what the
    // user sees, and what a listing of the grid takes. It stays the grid's
    // own: the next fit may change it, where a given or dragged width stays.
    void Shown(int width) {
        if (!given_) width_ = width;
    }

private:
    int width_ = kDefault;
    bool given_ = false;
};

// The display texts of a field in every record, read as the grids read
// their rows (Sum and Count summaries use it).
std::vector<Variant> ReadColumnValues(db::TDataSet& dataSet, db::TField& field);

// A table of texts as the text view prints grids:
//   | CODIGO | [DESCRICAO] |
//   | ...    | ...         |
struct TTextTable {
    std::vector<String> Titles;            // empty: no title line
    std::vector<TAlignment> Alignments;    // per column
    int Selected = -1;                     // column shown in brackets
    std::vector<String> Marks;             // per row, the indicator column ("" for none)
    std::vector<int> Records;              // per row, its record (counted from 1; 0 while inserted)
    bool Indicator = false;
    std::vector<std::vector<String>> Rows;
    std::vector<String> Footer;            // empty: no footer line
    std::vector<String> Lines() const;
    // The rows LINK has in view, each with its record and its mark: the
    // current one ">" ("I" while edited, "*" while inserted).
    void AddRows(TGridDataLink& link);
};

}  // namespace ui
