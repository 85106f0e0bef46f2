/*
 * Models a data-bound grid: columns bound to dataset fields, footer summaries, a controller for
 * the focused column, and a view that sorts and filters the dataset's records in memory. The view
 * caches each column's keys (TcxColumnKeys) and a row order. The data link's change callback marks
 * both stale. Order rebuilds the order on demand: it fetches every record, applies each active
 * column filter (TFiltroPreparado) and walks the sorted column's ascending order forward or
 * backward. Table turns the shown columns, rows and footers into a text table for the text view.
 * TcxGrid hands keys, clicks and exit on to the view of its first level.
 */
#include "platform/ui/cxgrid.h"

#include "platform/ui/cxfilterdialog.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_set>

namespace ui {

namespace {

// Pixel height of a header, footer or data row; ViewRows divides the space left over by it to get
// how many data rows fit.
constexpr int kRowHeight = 19;

[[noreturn]] void OutOfBounds(int index) {
    // Raised by every indexed accessor here for an index below 0 or at or past the count; the
    // message carries the index.
    throw rtl::EListError("Índice fora dos limites da lista (" + std::to_string(index) + ")");
}

// Types whose values compare as numbers; IsDateField adds the ones that compare by their date-time
// value.
bool IsNumberField(const db::TField& f) {
    switch (f.DataType()) {
        case db::ftSmallint: case db::ftInteger: case db::ftLargeint: case db::ftWord: case db::ftFloat:
        case db::ftCurrency: case db::ftBCD:
            return true;
        default:
            return false;
    }
}

bool IsDateField(const db::TField& f) {
    return f.DataType() == db::ftDate || f.DataType() == db::ftTime || f.DataType() == db::ftDateTime;
}

// Texts one after another in one buffer: a column's texts over every
// record without a heap block each.
class TTextos {
public:
    // Only each text's end offset is kept. Text i runs from the end before it to its own end:
    // adding "ab" then "c" gives chars_ "abc" and ends_ {2, 3}, so [1] is "c". An empty text just
    // repeats the previous end.
    void Add(std::string_view text) {
        chars_.append(text);
        ends_.push_back(chars_.size());
    }
    std::string_view operator[](size_t i) const {
        const size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(chars_).substr(begin, ends_[i] - begin);
    }
    size_t size() const { return ends_.size(); }
    void reserve(size_t n) { ends_.reserve(n); }

private:
    std::string chars_;
    std::vector<size_t> ends_;
};

}  // namespace

// A column's values over the records held (counted from 0): each one's
// text as shown, null or not and, for numbers and dates, its value; the
// upper-cased texts and the ascending order are made when first asked for.
class TcxColumnKeys {
public:
    // Reads each record once and keeps its display text and null flag, plus its value as a double
    // for number and date fields.
    TcxColumnKeys(db::TDataSet& ds, db::TField& field)
        : field_(&field), numeric_(IsNumberField(field) || IsDateField(field)) {
        const size_t n = size_t(ds.RecordCount());
        nulls_.reserve(n);
        numbers_.reserve(numeric_ ? n : 0);
        texts_.reserve(n);
        // ReadRecord counts records from 1 and the vectors count from 0, so index i holds record i
        // + 1.
        for (int r = 1; r <= int(n); ++r)
            ds.ReadRecord(r, [&] {
                const String text = field.DisplayText();
                if (numeric_) {
                    const Variant v = field.Value();
                    nulls_.push_back(v.IsNull());
                    // A null number is stored as 0 but flagged, and Compare and Passes test the
                    // flag before reading the number.
                    numbers_.push_back(v.IsNull() ? 0 : v.AsDouble());
                } else {
                    // A text shown is no null.
                    nulls_.push_back(text.empty() && field.IsNull());
                }
                texts_.Add(text);
            });
    }

    db::TField* Field() const { return field_; }
    size_t Count() const { return texts_.size(); }
    bool Null(size_t i) const { return nulls_[i] != 0; }
    // Only meaningful for number and date columns; for a text column numbers_ stays empty.
    double Number(size_t i) const { return numbers_[i]; }
    std::string_view Text(size_t i) const { return texts_[i]; }
    std::string_view Upper(size_t i) const { return Uppers()[i]; }

    // Every record in ascending order, ties in the dataset's: nulls first,
    // numbers and dates by value, texts as AnsiCompareText orders them.
    const std::vector<int>& Ascending() const {
        // Built only once: Count is fixed after construction, so a cache of that size is complete.
        if (ascending_.size() == Count()) return ascending_;
        ascending_.resize(Count());
        for (size_t i = 0; i < ascending_.size(); ++i) ascending_[i] = int(i);
        // Compare reads upper_ directly rather than through Uppers, so text columns must have
        // their upper-cased texts built before sorting.
        if (!numeric_) Uppers();  // numbers and dates compare by value
        // stable_sort keeps records with equal keys in dataset order, which the descending walk in
        // Order relies on.
        std::stable_sort(ascending_.begin(), ascending_.end(), [this](int a, int b) { return Compare(a, b) < 0; });
        return ascending_;
    }
    // Records A and B hold the same key.
    bool Tie(int a, int b) const { return Compare(a, b) == 0; }

private:
    const TTextos& Uppers() const {
        if (upper_.size() == Count()) return upper_;
        upper_.reserve(Count());
        // Built lazily from the display texts, so a column that is never sorted or filtered by a
        // condition never pays for the upper-casing.
        for (size_t i = upper_.size(); i < Count(); ++i) upper_.Add(rtl::AnsiUpperCase(texts_[i]));
        return upper_;
    }
    // Nulls come before everything and two nulls are equal, so null against 5 gives -1. Numbers
    // compare by value, and texts by byte comparison of their upper-cased forms.
    int Compare(int a, int b) const {
        const bool na = Null(size_t(a)), nb = Null(size_t(b));
        if (na || nb) return na == nb ? 0 : na ? -1 : 1;
        if (numeric_) {
            const double x = numbers_[size_t(a)], y = numbers_[size_t(b)];
            return x < y ? -1 : x > y ? 1 : 0;
        }
        return upper_[size_t(a)].compare(upper_[size_t(b)]);
    }

    db::TField* field_;
    bool numeric_;
    std::vector<char> nulls_;
    std::vector<double> numbers_;
    TTextos texts_;
    mutable TTextos upper_;
    mutable std::vector<int> ascending_;
};

namespace {

// A column's filter made ready for many rows: the ticked texts as a set,
// the typed value upper-cased and, for a column of numbers or dates, as one.
class TFiltroPreparado {
public:
    // The typed value is trimmed and upper-cased once. For a number field it is used as a number
    // only when it parses; for a date field, only when it parses as a date-time, whose Val is
    // taken. Otherwise comparisons fall back to text.
    TFiltroPreparado(const TcxGridColumnFilter& filter, const TcxColumnKeys& keys)
        : keys_(keys), values_(filter.Values.begin(), filter.Values.end()), operator_(filter.Operator),
          value_(rtl::AnsiUpperCase(rtl::Trim(filter.Value))) {
        rtl::TDateTime date;
        if (IsNumberField(*keys.Field())) numeric_ = rtl::TryStrToFloat(rtl::Trim(filter.Value), number_);
        else if (IsDateField(*keys.Field()) && rtl::TryStrToDateTime(rtl::Trim(filter.Value), date)) {
            numeric_ = true;
            number_ = date.Val;
        }
    }

    // The record I (counted from 0) passes.
    bool Passes(size_t i) const {
        // The ticked texts act as an allow list, and none ticked lets every record through. The
        // match is on the exact display text, not its upper-cased form.
        if (!values_.empty() && !values_.contains(keys_.Text(i))) return false;
        if (operator_.empty()) return true;
        const std::string_view upper = keys_.Upper(i);
        // The three text operators match the upper-cased display text whatever the column's type,
        // so "PAULO" is found in "São Paulo" under "Contendo".
        if (operator_ == "Contendo") return upper.find(value_) != std::string_view::npos;
        if (operator_ == "Iniciado") return upper.starts_with(value_);
        if (operator_ == "Finalizado") return upper.ends_with(value_);
        // With a numeric typed value, a null record fails every comparison operator, "<>"
        // included.
        if (numeric_ && keys_.Null(i)) return false;
        const double own = numeric_ ? keys_.Number(i) : 0;
        // With number_ 10 and a record holding 7, cmp is -1: "<" and "<=" pass, while "=", ">" and
        // ">=" fail.
        const int cmp = numeric_ ? (own < number_ ? -1 : own > number_ ? 1 : 0) : upper.compare(value_);
        if (operator_ == "=") return cmp == 0;
        if (operator_ == "<>") return cmp != 0;
        if (operator_ == "<") return cmp < 0;
        if (operator_ == "<=") return cmp <= 0;
        if (operator_ == ">") return cmp > 0;
        if (operator_ == ">=") return cmp >= 0;
        // An operator not listed above passes every record.
        return true;
    }

private:
    const TcxColumnKeys& keys_;
    // The transparent comparator lets the string_view texts from the keys be looked up without
    // building a String.
    std::set<String, std::less<>> values_;
    String operator_;
    String value_;
    bool numeric_ = false;
    double number_ = 0;
};

}  // namespace

// ---------------------------------------------------------------- columns

db::TField* TcxGridDataBinding::Field() const {
    TcxGridDBTableView* view = column_.GridView();
    db::TDataSet* ds = view ? view->DataController.DataSet() : nullptr;
    // A field is found only when the column sits in a view whose dataset is open and FieldName is
    // not empty; otherwise this is nullptr.
    return ds && ds->Active() && !FieldName.empty() ? ds->FindField(FieldName) : nullptr;
}

TcxGridDBColumn::TcxGridDBColumn(rtl::TComponent* owner, TcxGridDBTableView& view)
    : rtl::TComponent(owner), view_(&view) {
    // Columns register themselves, so the view's column order is their creation order.
    view.columns_.push_back(this);
}

TcxGridDBColumn::~TcxGridDBColumn() {
    // Removes the column from the view's list, drops its cached keys and clears the controller's
    // focus pointer, so the view keeps no pointer to a freed column.
    if (!view_) return;
    std::erase(view_->columns_, this);
    view_->keys_.erase(this);
    if (view_->Controller.focused_ == this) view_->Controller.focused_ = nullptr;
}

int TcxGridDBColumn::Index() const {
    if (!view_) return -1;
    const auto& list = view_->columns_;
    // -1 when the column has no view.
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

bool TcxGridDBColumn::ButtonClick() {
    // Reports whether a handler ran; KeyDown uses this to decide whether F3 was used up.
    if (!OnButtonClick) return false;
    OnButtonClick(this);
    return true;
}

String TcxGridDBColumn::DisplayCaption() const {
    // A caption that is set wins, even an empty one when CaptionAssigned. Otherwise the field's
    // display label is used, or the bare field name when the binding doesn't resolve.
    if (!Caption.empty() || CaptionAssigned) return Caption;
    db::TField* field = DataBinding.Field();
    return field ? field->DisplayLabel() : DataBinding.FieldName;
}

bool TcxGridDBColumn::GetTextProperty(std::string_view name, String& value) const {
    // Only "Caption" is exposed as a text property; any other name returns false and leaves value
    // unchanged.
    if (name != "Caption") return false;
    value = Caption;
    return true;
}

bool TcxGridDBColumn::SetTextProperty(std::string_view name, const String& value) {
    if (name != "Caption") return false;
    Caption = value;
    return true;
}

// ---------------------------------------------------------------- summaries

TcxGridDBTableSummaryItem* TcxDataFooterSummaryItems::Items(int index) const {
    if (index < 0 || index >= Count()) OutOfBounds(index);
    return items_[size_t(index)].get();
}

TcxGridDBTableSummaryItem* TcxDataFooterSummaryItems::Add() {
    items_.push_back(std::make_unique<TcxGridDBTableSummaryItem>());
    return items_.back().get();
}

// skCount gives the record count whatever the field. The other kinds need a field, found by
// FieldName first and else through the column's binding. Nulls are skipped, and no values left
// gives Null. Values 2, null and 4 give min 2, max 4, average 3, and the sum 6 for any other kind.
Variant TcxDataSummary::FooterSummaryValues(int index) const {
    const TcxGridDBTableSummaryItem& item = *FooterSummaryItems.Items(index);
    db::TDataSet* ds = controller_.DataSet();
    if (!ds || !ds->Active() || item.Kind == skNone) return rtl::Null;
    if (item.Kind == skCount) return ds->RecordCount();
    db::TField* field = !item.FieldName.empty() ? ds->FindField(item.FieldName)
                        : item.Column                ? item.Column->DataBinding.Field()
                                                     : nullptr;
    if (!field) return rtl::Null;
    std::vector<double> values;
    for (const Variant& v : ReadColumnValues(*ds, *field))
        if (!v.IsNull()) values.push_back(v.AsDouble());
    if (values.empty()) return rtl::Null;
    switch (item.Kind) {
        case skMin: return *std::min_element(values.begin(), values.end());
        case skMax: return *std::max_element(values.begin(), values.end());
        default: break;
    }
    double sum = 0;
    for (double v : values) sum += v;
    // Any kind other than min, max or average yields the sum.
    return item.Kind == skAverage ? sum / double(values.size()) : sum;
}

String TcxDataSummary::FooterSummaryText(int index) const {
    const Variant value = FooterSummaryValues(index);
    if (value.IsNull()) return "";
    const String& format = FooterSummaryItems.Items(index)->Format;
    // A null summary shows as empty text; an empty Format falls back to FloatToStr.
    return format.empty() ? rtl::FloatToStr(value.AsDouble()) : rtl::FormatFloat(format, value.AsDouble());
}

// ---------------------------------------------------------------- data controller

TcxGridDBDataController::TcxGridDBDataController(TcxGridDBTableView& view) {
    // Gives the data link the fields of the shown columns in shown order; an entry is nullptr
    // where a binding doesn't resolve. The lambda holds the view by reference.
    link_.ColumnFields = [&view] {
        std::vector<db::TField*> fields;
        for (TcxGridDBColumn* column : view.ShownColumns()) fields.push_back(column->DataBinding.Field());
        return fields;
    };
}

int TcxGridDBDataController::RecordCount() const {
    db::TDataSet* ds = DataSet();
    return ds && ds->Active() ? ds->RecordCount() : 0;
}

int TcxGridDBDataController::FocusedRecordIndex() const {
    db::TDataSet* ds = DataSet();
    // RecNo counts from 1 and the record index from 0; -1 when the dataset is closed or has no
    // current record.
    return ds && ds->Active() && ds->RecNo() > 0 ? ds->RecNo() - 1 : -1;
}

void TcxGridDBDataController::SetFocusedRecordIndex(int index) {
    // A closed or missing dataset ignores the call; the index is passed on unchecked.
    if (db::TDataSet* ds = DataSet(); ds && ds->Active()) ds->SetRecNo(index + 1);
}

// ---------------------------------------------------------------- controller

TcxGridDBColumn* TcxGridTableController::FocusedColumn() const {
    const auto shown = view_.ShownColumns();
    // The stored column counts only while it is shown; otherwise the first shown column is used,
    // and nullptr when none is shown. A hidden stored column is kept, so showing it again brings
    // its focus back.
    if (focused_ && std::find(shown.begin(), shown.end(), focused_) != shown.end()) return focused_;
    return shown.empty() ? nullptr : shown.front();
}

void TcxGridTableController::SetFocusedColumn(TcxGridDBColumn* column) {
    // Compared with the effective focus, so asking for the column already in effect does not
    // commit. The edit is committed before the column changes, so it goes to the old column's
    // cell.
    if (column == FocusedColumn()) return;
    view_.CommitEdit();
    focused_ = column;
}

// ---------------------------------------------------------------- table view

TcxGridDBTableView::TcxGridDBTableView(rtl::TComponent* owner) : rtl::TComponent(owner) {
    // The link asks the view for its row order; a nullptr answer means dataset order.
    DataController.link_.ShownOrder = [this] { return Order(); };
    // Rows that change take the order and the columns' keys away.
    DataController.link_.OnDataChanged = [this] {
        // The cached order and keys no longer match the rows after a data change; Order and Keys
        // rebuild them when next asked.
        orderStale_ = true;
        keys_.clear();
    };
}

TcxGridDBTableView::~TcxGridDBTableView() {
    // Both callbacks capture this, and clearing them keeps the link from calling into the view
    // once it is gone.
    DataController.link_.ShownOrder = nullptr;
    DataController.link_.OnDataChanged = nullptr;
    while (!columns_.empty()) delete columns_.back();
}

bool TcxGridDBTableView::SortsAndFilters() const {
    db::TDataSet* ds = DataController.DataSet();
    // In grid mode the view leaves the dataset's order and rows alone.
    return ds && ds->Active() && !DataController.DataModeController.GridMode &&
           (OptionsCustomize.ColumnSorting || OptionsCustomize.ColumnFiltering);
}

TcxColumnKeys* TcxGridDBTableView::Keys(const TcxGridDBColumn& column) const {
    db::TField* field = column.DataBinding.Field();
    db::TDataSet* ds = DataController.DataSet();
    if (!field || !ds) return nullptr;
    // The cache is rebuilt when it is missing, when the bound field changed or when the record
    // count differs. Changed values at the same count are caught only by OnDataChanged clearing
    // keys_.
    std::unique_ptr<TcxColumnKeys>& keys = keys_[&column];
    if (!keys || keys->Field() != field || keys->Count() != size_t(ds->RecordCount()))
        keys = std::make_unique<TcxColumnKeys>(*ds, *field);
    return keys.get();
}

// Returns the record numbers, counted from 1, of the shown rows in shown order, or nullptr for the
// dataset's own order.
const std::vector<int>* TcxGridDBTableView::Order() {
    if (!SortsAndFilters()) return nullptr;
    db::TDataSet* ds = DataController.DataSet();
    // A record being edited or inserted keeps the rows where they were.
    if (ds->State() != db::dsBrowse) return orderStale_ ? nullptr : &order_;
    if (!orderStale_) return &order_;
    // Out of grid mode the view holds every record.
    ds->FetchAll();
    std::vector<TFiltroPreparado> filters;
    const TcxGridDBColumn* sorted = nullptr;
    // A record must pass every active column filter. Only the first sortable column in list order
    // with a sort order decides the order; any others are ignored.
    for (const TcxGridDBColumn* c : columns_) {
        if (!c->DataBinding.Field()) continue;
        if (OptionsCustomize.ColumnFiltering && c->Options.Filtering && c->Filter.Active())
            filters.emplace_back(c->Filter, *Keys(*c));
        if (OptionsCustomize.ColumnSorting && c->Options.Sorting && c->SortOrder != soNone && !sorted) sorted = c;
    }
    const size_t n = size_t(ds->RecordCount());
    std::vector<int> rows;
    rows.reserve(n);
    auto visit = [&](int i) {
        for (const TFiltroPreparado& f : filters)
            if (!f.Passes(size_t(i))) return;
        rows.push_back(i + 1);
    };
    if (!sorted) {
        for (size_t i = 0; i < n; ++i) visit(int(i));
    } else if (const TcxColumnKeys* keys = Keys(*sorted); sorted->SortOrder == soAscending) {
        for (int i : keys->Ascending()) visit(i);
    } else {
        // Descending: the ascending order read from its end, records of one
        // key still in the dataset's order.
        const std::vector<int>& ascending = keys->Ascending();
        // Descending walks groups of equal keys from the end. Keys 5, 3, 5 for records 0, 1, 2
        // sort ascending to [1, 0, 2]. The first group found is {0, 2} and the next is {1}, so the
        // rows come out 0, 2, 1.
        for (size_t end = ascending.size(); end > 0;) {
            size_t begin = end - 1;
            while (begin > 0 && keys->Tie(ascending[begin - 1], ascending[end - 1])) --begin;
            for (size_t i = begin; i < end; ++i) visit(ascending[i]);
            end = begin;
        }
    }
    // order_ is replaced only once the new order is fully built.
    order_ = std::move(rows);
    orderStale_ = false;
    return &order_;
}

void TcxGridDBTableView::SetColumnFilter(TcxGridDBColumn* column, const TcxGridColumnFilter& filter) {
    // A null column is ignored.
    if (!column) return;
    column->Filter = filter;
    // Marking stale and calling Order right away rebuilds the rows before the current position is
    // checked below.
    orderStale_ = true;
    // The current record stays when it is still shown, else the first row shown is.
    if (const std::vector<int>* order = Order(); order && DataController.link_.ShownPosition() == 0)
        DataController.link_.MoveToShown(1);
}

void TcxGridDBTableView::ClearSortingAndFiltering() {
    // Every column loses its sort and filter; the order is rebuilt on the next Order call.
    for (TcxGridDBColumn* c : columns_) {
        c->SortOrder = soNone;
        c->Filter = {};
    }
    orderStale_ = true;
}

std::vector<String> TcxGridDBTableView::FilterValues(TcxGridDBColumn* column) const {
    db::TDataSet* ds = DataController.DataSet();
    if (!column || !ds || !ds->Active()) return {};
    const TcxColumnKeys* keys = Keys(*column);
    if (!keys) return {};
    // The distinct texts in the order AnsiCompareText gives them.
    std::vector<std::pair<std::string_view, std::string_view>> keyed;
    std::unordered_set<std::string_view> seen;
    for (size_t i = 0; i < keys->Count(); ++i)
        if (seen.insert(keys->Text(i)).second) keyed.emplace_back(keys->Upper(i), keys->Text(i));
    std::sort(keyed.begin(), keyed.end());
    std::vector<String> values;
    values.reserve(keyed.size());
    for (const auto& [key, value] : keyed) values.emplace_back(value);
    return values;
}

String TcxGridDBTableView::ShownRecordCountText() const {
    if (!SortsAndFilters()) return "";
    const int n = ShownRecordCount();
    // Gives "1 registro" or "5 registros"; empty when the view doesn't sort or filter, so ViewRows
    // adds no line.
    return std::to_string(n) + (n == 1 ? " registro" : " registros");
}

TcxGridDBColumn* TcxGridDBTableView::Columns(int index) const {
    if (index < 0 || index >= ColumnCount()) OutOfBounds(index);
    return columns_[size_t(index)];
}

// The column is owned by the view's owner, not by the view; its constructor adds it to this view.
TcxGridDBColumn* TcxGridDBTableView::CreateColumn() { return new TcxGridDBColumn(Owner(), *this); }

TcxGridDBColumn* TcxGridDBTableView::GetColumnByFieldName(const String& fieldName) const {
    for (TcxGridDBColumn* column : columns_)
        if (rtl::SameText(column->DataBinding.FieldName, fieldName)) return column;
    return nullptr;
}

std::vector<TcxGridDBColumn*> TcxGridDBTableView::ShownColumns() const {
    std::vector<TcxGridDBColumn*> shown;
    for (TcxGridDBColumn* column : columns_)
        if (column->Visible) shown.push_back(column);
    return shown;
}

bool TcxGridDBTableView::CanEditCell() const {
    TcxGridDBColumn* column = Controller.FocusedColumn();
    // Needs view editing, a focused column that allows editing, and a link that allows changing
    // the data.
    return OptionsData.Editing && column && column->Options.Editing && DataController.link_.CanModifyData();
}

void TcxGridDBTableView::HeaderClick(TcxGridDBColumn* column) {
    if (column && column->Options.Sorting) {
        // Sorting in memory, a third click goes back to the dataset's order.
        const bool own = SortsAndFilters() && OptionsCustomize.ColumnSorting;
        const TcxDataSortOrder order = column->SortOrder == soAscending    ? soDescending
                                       : column->SortOrder == soDescending && own ? soNone
                                                                                  : soAscending;
        for (TcxGridDBColumn* other : columns_) other->SortOrder = soNone;
        column->SortOrder = order;
        orderStale_ = true;
    }
    if (OnColumnHeaderClick) OnColumnHeaderClick(this, column);
}

void TcxGridDBTableView::KeyDown(Word& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
    // The event runs first, and a key it zeroes gets no further handling.
    if (key == 0) return;
    // F3 with no shift runs the focused column's button. It uses up the key only when a handler is
    // assigned; otherwise the key goes on to the link.
    if (key == VK_F3 && shift.Empty() && Controller.FocusedColumn() && Controller.FocusedColumn()->ButtonClick()) {
        key = 0;
        return;
    }
    if (DataController.link_.CellKey(key, shift)) return;
    if (key == VK_LEFT || key == VK_RIGHT) {
        std::vector<TcxGridDBColumn*> shown = ShownColumns();
        // Left and right skip columns that can't take focus and stop at either end without
        // wrapping. When the focused column itself can't take focus, nothing moves.
        std::erase_if(shown, [](TcxGridDBColumn* c) { return !c->Options.Focusing; });
        auto at = std::find(shown.begin(), shown.end(), Controller.FocusedColumn());
        if (at == shown.end()) return;
        if (key == VK_RIGHT && at + 1 != shown.end()) Controller.SetFocusedColumn(*(at + 1));
        if (key == VK_LEFT && at != shown.begin()) Controller.SetFocusedColumn(*(at - 1));
        return;
    }
    const bool canInsert = OptionsData.Editing && OptionsData.Inserting && DataController.link_.CanModifyData();
    // Whatever is left goes to navigation; canInsert says whether moving past the last row may
    // insert one.
    DataController.link_.NavigationKey(key, shift, canInsert);
}

void TcxGridDBTableView::KeyPress(Char& key) {
    // A zeroed key and Tab (9) are ignored.
    if (key == 0 || key == 9) return;
    TcxGridDBColumn* column = Controller.FocusedColumn();
    if (column && column->CheckBox) {
        db::TField* field = column->DataBinding.Field();
        // In a check-box column only space acts, and only when the field is writable, the cell
        // editable and the link's Edit succeeds. An assigned OnEditValueChanged then makes the
        // change in place of the toggle.
        if (key != ' ' || !field || field->ReadOnly || !CanEditCell() || !DataController.link_.Edit()) return;
        if (column->OnEditValueChanged) {
            column->OnEditValueChanged(column);
            return;
        }
        const TcxCheckBoxProperties& box = *column->CheckBox;
        // Only an exact match with ValueChecked switches to ValueUnchecked; any other value, an
        // empty one included, becomes ValueChecked.
        field->SetAsString(field->AsString() == box.ValueChecked ? box.ValueUnchecked : box.ValueChecked);
        return;
    }
    DataController.link_.CellChar(key, column ? column->DataBinding.Field() : nullptr, CanEditCell());
}

void TcxGridDBTableView::CellClick(TcxGridDBColumn* column) {
    if (!column) return;
    Controller.SetFocusedColumn(column);
    // Clicking a check-box cell acts like pressing space there, under the same conditions.
    if (!column->CheckBox) return;
    Char space = ' ';
    KeyPress(space);
}

void TcxGridDBTableView::ContentColors(int recordIndex, TColor& textColor, TColor& color) const {
    textColor = clWindowText;
    color = clWindow;
    // The defaults stand unless a handler is assigned and the index names a record.
    if (!OnGetContentColors) return;
    db::TDataSet* ds = DataController.DataSet();
    if (!ds || !ds->Active() || recordIndex < 0 || recordIndex >= ds->RecordCount()) return;
    const bool selected = recordIndex == DataController.FocusedRecordIndex();
    auto* self = const_cast<TcxGridDBTableView*>(this);
    // The handler runs inside ReadRecord for that record, counted from 1; the sender is cast from
    // const because the event takes a changeable sender.
    ds->ReadRecord(recordIndex + 1, [&] { OnGetContentColors(self, recordIndex, selected, textColor, color); });
}

void TcxGridDBTableView::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

TTextTable TcxGridDBTableView::Table(int rows) const {
    TTextTable table;
    table.Indicator = OptionsView.Indicator;
    const std::vector<TcxGridDBColumn*> shown = ShownColumns();
    const bool own = SortsAndFilters();
    for (TcxGridDBColumn* column : shown) {
        // Sorting and filtering themselves, the titles show the order and
        // the filter each column offers (its mark opens it).
        String title = column->DisplayCaption();
        // The arrow shows only while the view sorts itself. A column that offers a filter shows
        // "▾", and "▼●" once its filter is active.
        if (own && OptionsCustomize.ColumnSorting && column->Options.Sorting && column->SortOrder != soNone)
            title += column->SortOrder == soAscending ? " ▲" : " ▼";
        if (OffersFilter(*this, *column))
            title += column->Filter.Active() ? " ▼●" : " ▾";
        if (OptionsView.Header) table.Titles.push_back(title);
        db::TField* field = column->DataBinding.Field();
        table.Alignments.push_back(field ? field->Alignment : taLeftJustify);
        // With headers on, titles and shown columns share their index, so Selected marks the
        // focused column's title.
        if (OptionsView.Header && column == Controller.FocusedColumn()) table.Selected = int(table.Titles.size()) - 1;
    }
    TGridDataLink& link = const_cast<TGridDataLink&>(DataController.link_);
    // At least one row is asked for, even when the height leaves room for none.
    link.RowCapacity = std::max(1, rows);
    table.AddRows(link);
    if (OptionsView.Footer) {
        const TcxDataSummary& summary = DataController.Summary;
        for (TcxGridDBColumn* column : shown) {
            String text;
            for (int i = 0; i < summary.FooterSummaryItems.Count(); ++i) {
                const TcxGridDBTableSummaryItem* item = summary.FooterSummaryItems.Items(i);
                // A summary belongs to a column by pointer when it has one, else by field name
                // without regard to case. All summaries on a column are joined by spaces, and the
                // footer gets one entry per shown column, empty when it has none.
                const bool here = item->Column ? item->Column == column
                                               : rtl::SameText(item->FieldName, column->DataBinding.FieldName);
                if (here) text += (text.empty() ? "" : " ") + summary.FooterSummaryText(i);
            }
            table.Footer.push_back(text);
        }
    }
    return table;
}

void TcxGridDBTableView::ApplyBestFit() {
    // The grid's font draws about seven pixels a character, with a margin.
    constexpr int kCharWidth = 7;
    constexpr int kMargin = 12;
    // Asking for as many rows as records measures every row; titles include the sort and filter
    // marks.
    const TTextTable table = Table(DataController.RecordCount());
    const std::vector<TcxGridDBColumn*> shown = ShownColumns();
    for (size_t c = 0; c < shown.size(); ++c) {
        int widest = c < table.Titles.size() ? rtl::Length(table.Titles[c]) : 0;
        for (const auto& row : table.Rows)
            if (c < row.size()) widest = std::max(widest, rtl::Length(row[c]));
        // Ten characters at most give 10 * 7 + 12 = 82 pixels.
        shown[c]->Width = widest * kCharWidth + kMargin;
    }
}

std::vector<String> TcxGridDBTableView::ViewRows(int height) const {
    // A height of 200 with header and footer leaves 200 - 38 = 162, which is 8 data rows.
    const int used = (OptionsView.Header ? kRowHeight : 0) + (OptionsView.Footer ? kRowHeight : 0);
    std::vector<String> lines = Table((height - used) / kRowHeight).Lines();
    if (const String count = ShownRecordCountText(); !count.empty()) lines.push_back(count);
    return lines;
}

// ---------------------------------------------------------------- banded view

TcxGridBand* TcxGridDBBandedTableView::Bands(int index) const {
    if (index < 0 || index >= BandCount()) OutOfBounds(index);
    return bands_[size_t(index)].get();
}

TcxGridBand* TcxGridDBBandedTableView::AddBand() {
    bands_.push_back(std::make_unique<TcxGridBand>());
    return bands_.back().get();
}

TcxGridDBBandedColumn* TcxGridDBBandedTableView::CreateColumn() { return new TcxGridDBBandedColumn(Owner(), *this); }

std::vector<TcxGridDBColumn*> TcxGridDBBandedTableView::ShownColumns() const {
    std::vector<TcxGridDBColumn*> shown = TcxGridDBTableView::ShownColumns();
    // A column whose band is hidden drops out. Plain columns count as band 0, and a band index out
    // of range keeps the column shown.
    std::erase_if(shown, [this](TcxGridDBColumn* c) {
        auto* banded = dynamic_cast<TcxGridDBBandedColumn*>(c);
        const int band = banded ? banded->Position.BandIndex : 0;
        return band >= 0 && band < BandCount() && !bands_[size_t(band)]->Visible;
    });
    return shown;
}

std::vector<String> TcxGridDBBandedTableView::ViewRows(int height) const {
    String bands;
    for (const auto& band : bands_)
        if (band->Visible) bands += (bands.empty() ? "" : " | ") + band->Caption;
    std::vector<String> rows = TcxGridDBTableView::ViewRows(height);
    // The band line goes first, and only when the view has bands; hidden bands are left out of it.
    if (!bands_.empty()) rows.insert(rows.begin(), "bands: " + bands);
    return rows;
}

// ---------------------------------------------------------------- grid control

void TcxGridLevel::SetGridView(TcxGridDBTableView* view) {
    // The old view is unlinked before the new one is linked. The free notification lets the grid
    // clear the level's pointer when the view is freed.
    if (view_ == view) return;
    if (view_) {
        view_->control_ = nullptr;
        if (grid_) view_->RemoveFreeNotification(grid_);
    }
    view_ = view;
    if (view_) {
        view_->control_ = grid_;
        if (grid_) view_->FreeNotification(grid_);
    }
}

TcxGrid::TcxGrid(rtl::TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Width = 250;
    Height = 200;
    Color = clWindow;
}

TcxGrid::~TcxGrid() {
    // Each level's view is detached, so no view keeps a pointer to the freed grid.
    for (auto& level : levels_) level->SetGridView(nullptr);
}

TcxGridLevel* TcxGrid::Levels(int index) const {
    if (index < 0 || index >= LevelCount()) OutOfBounds(index);
    return levels_[size_t(index)].get();
}

TcxGridLevel* TcxGrid::AddLevel() {
    levels_.push_back(std::make_unique<TcxGridLevel>());
    levels_.back()->grid_ = this;
    return levels_.back().get();
}

// Only the first level's view takes keys, clicks and exit.
TcxGridDBTableView* TcxGrid::FocusedView() const { return levels_.empty() ? nullptr : levels_.front()->view_; }

void TcxGrid::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != rtl::TOperation::opRemove) return;
    // A view being freed is cleared from every level that shows it.
    for (auto& level : levels_)
        if (level->view_ == component) level->view_ = nullptr;
}

void TcxGrid::KeyDown(Word& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    // The base runs the grid's own event first; the view gets the key only if it survives.
    if (key != 0 && FocusedView()) FocusedView()->KeyDown(key, shift);
}

void TcxGrid::KeyPress(Char& key) {
    TWinControl::KeyPress(key);
    if (key != 0 && FocusedView()) FocusedView()->KeyPress(key);
}

void TcxGrid::DblClick() {
    TWinControl::DblClick();
    if (FocusedView()) FocusedView()->DblClick();
}

void TcxGrid::DoExit() {
    // If committing raises, the base exit handling never runs and the focus stays on the grid.
    if (FocusedView()) FocusedView()->CommitEdit();
    TWinControl::DoExit();
}

// The grid's Height decides how many rows the view lays out.
std::vector<String> TcxGrid::ViewRows() const { return FocusedView() ? FocusedView()->ViewRows(Height) : std::vector<String>{}; }

}  // namespace ui
