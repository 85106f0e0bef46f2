/*
 * Builds what a data grid shows of its dataset: the rows in view, the text typed into the current
 * cell, and a printable table of both. ShownRows picks a top row so that the current record, or
 * its place in the order ShownOrder gives, stays within RowCapacity rows. It reads each row's
 * cells inside the dataset's ReadRecord and caches them with the top, the current record and the
 * columns they were read for. The data-link notifications set dirty_, so the next call reads
 * again. CellChar, CellKey and CommitCell type into a TEditBuffer for one field, whose text
 * reaches the field only on commit. Edit, Append and Insert are each preceded by a ShownRows call,
 * so the insert branch has rows to show.
 */
#include "platform/ui/records.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// Reads the records First..First+Count-1 without moving the dataset.
// An inserted record has no place among them yet: nothing is read then.
template <class F>
void VisitRecords(db::TDataSet& ds, int first, int count, F&& read) {
    if (ds.State() == db::dsInsert) return;
    // The callback runs inside ReadRecord for record r, so whatever it reads of the fields belongs
    // to that record.
    for (int r = first; r < first + count; ++r) ds.ReadRecord(r, [&] { read(r); });
}

// Text longer than the width comes back unchanged, not cut. For "ab" in width 7, room is 5: right
// justified gives 5 spaces before it, and centred gives 2 before and 3 after.
String Pad(const String& text, int width, TAlignment alignment) {
    const int room = std::max(0, width - rtl::Length(text));
    switch (alignment) {
        case taRightJustify: return String(size_t(room), ' ') + text;
        case taCenter: return String(size_t(room / 2), ' ') + text + String(size_t(room - room / 2), ' ');
        default: return text + String(size_t(room), ' ');
    }
}

}  // namespace

// The callbacks are cleared before the source is detached. Any ActiveChanged raised by
// SetDataSource then finds them empty and calls into nothing.
TGridDataLink::~TGridDataLink() {
    ColumnFields = nullptr;
    OnLayoutChanged = nullptr;
    ShownOrder = nullptr;
    OnDataChanged = nullptr;
    SetDataSource(nullptr);
}

// A null field gives an empty cell. On the current row, the field being typed into shows the
// buffer's text instead of its DisplayText.
std::vector<String> TGridDataLink::Cells(const std::vector<db::TField*>& fields, bool current) const {
    std::vector<String> cells;
    for (db::TField* f : fields)
        cells.push_back(!f ? String() : current && f == cellField_ ? cell_.Text() : f->DisplayText());
    return cells;
}

std::vector<TGridDataLink::TShownRow> TGridDataLink::ShownRows() {
    db::TDataSet* ds = DataSet();
    if (!ds || !Active()) return {};
    const std::vector<db::TField*> fields = ColumnFields ? ColumnFields() : std::vector<db::TField*>{};
    // At least one row, so a zero or negative RowCapacity still shows the current record.
    const int capacity = std::max(1, RowCapacity);
    const std::vector<int>* order = ShownOrder ? ShownOrder() : nullptr;
    // This branch is skipped while inserting, so an insert always goes to the branch that shows
    // the cached rows.
    if (order && ds->State() != db::dsInsert) {
        // Rows in the grid's own order: places, not record numbers, scroll.
        const int n = int(order->size());
        const int current = ShownPosition();
        int top = top_;
        // ShownPosition gives 0 when the record is not among the places, and top_ then stays. With
        // 20 places, capacity 5, top_ 1 and current 8: 8 >= 6, so top becomes 4, then it is
        // clamped to 1..16.
        if (current > 0 && current < top) top = current;
        if (current >= top + capacity) top = current - capacity + 1;
        top = std::clamp(top, 1, std::max(1, n - capacity + 1));
        // With 3 places and capacity 5, top is clamped to 1 and 3 rows are shown.
        const int shown = std::max(0, std::min(capacity, n - top + 1));
        std::vector<TShownRow> rows;
        for (int p = top; p < top + shown; ++p) {
            const int r = (*order)[size_t(p - 1)];
            ds->ReadRecord(r, [&] { rows.push_back({p == current, Cells(fields, p == current), r}); });
        }
        // These rows are always read again, with no cache check. dirty_ is left set so the browse
        // branch never reuses them as rows read in record order.
        cache_ = rows;
        cacheFields_ = fields;
        top_ = top;
        lastRecNo_ = ds->RecNo();
        dirty_ = true;
        return rows;
    }
    if (ds->State() == db::dsBrowse || ds->State() == db::dsEdit) {
        const int n = ds->RecordCount();
        // An empty dataset forgets the cached rows, and the next reading starts from nothing.
        if (n == 0) {
            cache_.clear();
            lastRecNo_ = 0;
            return {};
        }
        const int current = ds->RecNo();
        int top = top_;
        if (current < top) top = current;
        if (current >= top + capacity) top = current - capacity + 1;
        top = std::clamp(top, 1, std::max(1, n - capacity + 1));
        const int shown = std::min(capacity, n - top + 1);
        // The record being edited changes with every key typed into its cell.
        const bool editing = ds->State() == db::dsEdit;
        // Rows are read again only when a notification marked them dirty, a record is being
        // edited, the window scrolled, the current record or the columns changed, or the row count
        // differs.
        if (dirty_ || editing || top != top_ || current != lastRecNo_ || fields != cacheFields_ ||
            shown != int(cache_.size())) {
            std::vector<TShownRow> rows;
            VisitRecords(*ds, top, shown,
                         [&](int r) { rows.push_back({r == current, Cells(fields, r == current), r}); });
            cache_ = std::move(rows);
            cacheFields_ = fields;
            top_ = top;
            lastRecNo_ = current;
            dirty_ = false;
        }
        return cache_;
    }
    // Inserting: the rows last read, with the new record among them.
    std::vector<TShownRow> rows = cache_;
    for (TShownRow& row : rows) row.Current = false;
    TShownRow live{true, Cells(fields, true), 0};
    // The new row takes the place of the row that was current. For lastRecNo_ 7 and top_ 4, at is
    // 3, the fourth row, which moves down one.
    const int at = lastRecNo_ - top_;
    if (ds->State() == db::dsInsert) {
        rows.insert(rows.begin() + std::clamp(at, 0, int(rows.size())), live);
        // When at was clamped to the end of a full window, the new row is cut off here. The next
        // line then puts it in place of the last row.
        if (int(rows.size()) > capacity) rows.erase(rows.begin() + capacity, rows.end());
        if (std::none_of(rows.begin(), rows.end(), [](const TShownRow& r) { return r.Current; })) rows.back() = live;
    } else {
        rows = {live};
    }
    return rows;
}

bool TGridDataLink::CanModifyData() const {
    // The dataset must be modifiable and either already editing, or its source must allow
    // AutoEdit.
    return DataSet() && Active() && DataSet()->CanModify() && (Editing() || DataSource()->AutoEdit);
}

void TGridDataLink::CellChar(Char key, db::TField* field, bool canEdit) {
    // Esc first drops the typed text. Only when no cell is being typed does it cancel the record.
    if (key == 27) {
        if (cellField_)
            CancelCell();
        else if (Editing())
            DataSet()->Cancel();
        return;
    }
    if (key == 13) {
        CommitCell();
        return;
    }
    if (!field) return;
    // Typing into another field first writes the text of the field being typed.
    if (cellField_ && cellField_ != field) CommitCell();
    if (!cellField_) {
        // Of the control characters, only Backspace and Ctrl+V start editing a cell.
        if (key < 32 && key != 8 && key != 22) return;
        if (!canEdit || field->ReadOnly) return;
        ShownRows();  // the rows as they stand, before the dataset stops moving
        // When the dataset refuses edit state, nothing is typed.
        if (!Edit()) return;
        cellField_ = field;
        cell_.SetText(field->Text());
        cell_.SelectAll();
    }
    // Only string fields limit the length, by their Size; 0 lets Type take any length.
    cell_.Type(key, field->DataType() == db::ftString ? field->Size : 0, ecNormal, true);
}

bool TGridDataLink::CellKey(Word key, TShiftState shift) {
    if (!cellField_) return false;
    // Ctrl+Ins, Shift+Ins and Shift+Del become the characters Type handles for copy, paste and
    // cut.
    if (Char command = TEditBuffer::ClipboardKey(key, shift)) {
        CellChar(command, cellField_, true);
        return true;
    }
    if (key == VK_DELETE && shift.Empty()) {
        cell_.EditKey(key, shift, true);
        return true;
    }
    if (!cell_.IsCaretKey(key, shift) || ((key == VK_HOME || key == VK_END) && shift.Contains(ssCtrl))) return false;
    const bool atEdge = key == VK_LEFT ? cell_.Caret() == 0 : key == VK_RIGHT && cell_.Caret() == cell_.Length();
    // With the caret at 0 and no selection, an unshifted Left goes to the grid to move to the
    // previous column.
    if (shift.Empty() && cell_.SelLength() == 0 && atEdge) return false;
    cell_.EditKey(key, shift, true);
    return true;
}

void TGridDataLink::CommitCell() {
    if (!cellField_) return;
    db::TField* field = cellField_;
    const String text = cell_.Text();
    // The field is written only when the text differs. cellField_ is cleared afterwards, so if
    // SetText throws the cell keeps being edited.
    if (text != field->Text()) field->SetText(text);
    cellField_ = nullptr;
}

void TGridDataLink::CancelCell() { cellField_ = nullptr; }

int TGridDataLink::ShownCount() const {
    db::TDataSet* ds = DataSet();
    if (!ds || !Active()) return 0;
    const std::vector<int>* order = ShownOrder ? ShownOrder() : nullptr;
    return order ? int(order->size()) : ds->TotalRecordCount();
}

int TGridDataLink::ShownPosition() const {
    db::TDataSet* ds = DataSet();
    if (!ds || !Active() || ds->RecNo() < 1) return 0;
    const std::vector<int>* order = ShownOrder ? ShownOrder() : nullptr;
    if (!order) return ds->RecNo();
    const auto at = std::find(order->begin(), order->end(), ds->RecNo());
    // With order {5, 2, 9} and RecNo 2, the place is 2. A record absent from the order gives 0.
    return at == order->end() ? 0 : int(at - order->begin()) + 1;
}

void TGridDataLink::MoveToShown(int position) {
    db::TDataSet* ds = DataSet();
    const int count = ShownCount();
    if (!ds || count == 0) return;
    // Without an order the move is relative. From record 3 to place 7, MoveBy(4) is called.
    position = std::clamp(position, 1, count);
    const std::vector<int>* order = ShownOrder ? ShownOrder() : nullptr;
    if (order)
        ds->SetRecNo((*order)[size_t(position - 1)]);
    else
        ds->MoveBy(position - ds->RecNo());
}

bool TGridDataLink::NavigationKey(Word key, TShiftState shift, bool canInsert) {
    db::TDataSet* ds = DataSet();
    if (!ds || !Active()) return false;
    if (ShownOrder && ShownOrder()) {
        // The grid's own order: the keys move among the rows it shows.
        const int at = ShownPosition();
        int to = 0;
        switch (key) {
            case VK_UP: to = at - 1; break;
            case VK_DOWN: to = at + 1; break;
            case VK_PRIOR: to = at - RowCapacity; break;
            case VK_NEXT: to = at + RowCapacity; break;
            case VK_HOME: case VK_END:
                if (!shift.Contains(ssCtrl)) return false;
                to = key == VK_HOME ? 1 : ShownCount();
                break;
            default: return false;
        }
        CommitCell();
        // When the current record has no place, any of these keys moves to the first place. A
        // place out of range is clamped by MoveToShown.
        MoveToShown(at == 0 ? 1 : to);
        return true;
    }
    switch (key) {
        case VK_UP:
            CommitCell();
            ds->Prior();
            return true;
        case VK_DOWN:
            CommitCell();
            ds->Next();
            // After Next, Eof marks that Down was pressed on the last record. The rows are cached
            // before Append stops the dataset from moving.
            if (ds->Eof() && canInsert) {
                ShownRows();
                ds->Append();
            }
            return true;
        case VK_PRIOR:
        case VK_NEXT:
            CommitCell();
            ds->MoveBy(key == VK_NEXT ? RowCapacity : -RowCapacity);
            return true;
        case VK_HOME:
        case VK_END:
            if (!shift.Contains(ssCtrl)) return false;
            CommitCell();
            if (key == VK_HOME)
                ds->First();
            else
                ds->Last();
            return true;
        case VK_INSERT:
            if (!shift.Empty() || !canInsert) return false;
            CommitCell();
            // The dataset goes back to browsing first, so ShownRows reads the rows in record order
            // for the insert branch to show.
            ds->CheckBrowseMode();
            ShownRows();
            ds->Insert();
            return true;
        default:
            return false;
    }
}

void TGridDataLink::ActiveChanged() {
    // A dataset opened, closed or replaced drops any typing and scrolls back to the top.
    cellField_ = nullptr;
    cache_.clear();
    top_ = 1;
    dirty_ = true;
    if (OnDataChanged) OnDataChanged();
    if (OnLayoutChanged) OnLayoutChanged();
}

void TGridDataLink::DataSetChanged() {
    dirty_ = true;
    if (OnDataChanged) OnDataChanged();
}

// Scrolling only marks the rows for reading again; OnDataChanged is not called.
void TGridDataLink::DataSetScrolled() { dirty_ = true; }

void TGridDataLink::RecordChanged(db::TField*) {
    dirty_ = true;
    if (OnDataChanged) OnDataChanged();
}

void TGridDataLink::UpdateData() { CommitCell(); }

void TGridDataLink::EditingChanged() {
    // Leaving edit state, by a post or a cancel, drops the typed text without writing it.
    if (!Editing()) cellField_ = nullptr;
    dirty_ = true;
}

std::vector<Variant> ReadColumnValues(db::TDataSet& dataSet, db::TField& field) {
    std::vector<Variant> values;
    // Outside browse state no value is read, and the result is empty.
    if (dataSet.State() != db::dsBrowse) return values;
    VisitRecords(dataSet, 1, dataSet.RecordCount(), [&](int) { values.push_back(field.Value()); });
    return values;
}

void TTextTable::AddRows(TGridDataLink& link) {
    db::TDataSet* ds = link.DataSet();
    // Only the current row gets a mark, and the dataset's state chooses which one.
    const char* mark = ds && ds->State() == db::dsInsert ? "*" : ds && ds->State() == db::dsEdit ? "I" : ">";
    for (const auto& row : link.ShownRows()) {
        Rows.push_back(row.Cells);
        Marks.push_back(row.Current ? mark : "");
        Records.push_back(row.RecNo);
    }
}

std::vector<String> TTextTable::Lines() const {
    // The column count is the largest of the titles, any row and the footer. Missing cells print
    // empty.
    size_t columns = Titles.size();
    for (const auto& row : Rows) columns = std::max(columns, row.size());
    columns = std::max(columns, Footer.size());
    auto title = [&](size_t c) {
        String t = c < Titles.size() ? Titles[c] : String();
        // With Titles {"A","BB"} and Selected 1, the second title is "[BB]", and the brackets
        // count in the width (4).
        return int(c) == Selected ? "[" + t + "]" : t;
    };
    std::vector<int> widths(columns, 0);
    for (size_t c = 0; c < columns; ++c) {
        if (!Titles.empty()) widths[c] = rtl::Length(title(c));
        for (const auto& row : Rows)
            if (c < row.size()) widths[c] = std::max(widths[c], rtl::Length(row[c]));
        if (c < Footer.size()) widths[c] = std::max(widths[c], rtl::Length(Footer[c]));
    }
    auto line = [&](const String& mark, auto cell, bool aligned) {
        String text = "|";
        // The indicator column is one character wide.
        if (Indicator) text += " " + Pad(mark, 1, taLeftJustify) + " |";
        for (size_t c = 0; c < columns; ++c) {
            TAlignment a = aligned && c < Alignments.size() ? Alignments[c] : taLeftJustify;
            text += " " + Pad(cell(c), widths[c], a) + " |";
        }
        return text;
    };
    std::vector<String> lines;
    // Titles are always left justified; Alignments apply only to the rows and the footer.
    if (!Titles.empty()) lines.push_back(line("", title, false));
    for (size_t r = 0; r < Rows.size(); ++r) {
        const auto& row = Rows[r];
        lines.push_back(line(r < Marks.size() ? Marks[r] : String(), [&](size_t c) { return c < row.size() ? row[c] : String(); }, true));
    }
    if (!Footer.empty())
        lines.push_back(line("", [&](size_t c) { return c < Footer.size() ? Footer[c] : String(); }, true));
    return lines;
}

}  // namespace ui
