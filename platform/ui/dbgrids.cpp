/*
 * Shows a dataset as text columns and handles the grid's keys and column selection. Columns start
 * in csDefault, one per visible field, regenerated when the layout changes; the first Add discards
 * them and switches to csCustomized. selected_ indexes Columns and is clamped on each layout
 * change. The TGridDataLink link_ gets the visible fields, edits cells and moves the dataset. A
 * column move first commits the typed cell text, then runs the column events.
 */
#include "platform/ui/dbgrids.h"

#include <algorithm>

namespace ui {

namespace {

// Pixel height of one row; ViewRows divides the height by it.
constexpr int kRowHeight = 18;

}  // namespace

// ---------------------------------------------------------------- columns

String TColumnTitle::Caption() const {
    // With no caption given, the field's display label is used, or the FieldName itself when the
    // field is not found.
    if (assigned_) return caption_;
    db::TField* field = column_.Field();
    return field ? field->DisplayLabel() : column_.FieldName;
}

void TColumnTitle::SetCaption(const String& caption) {
    caption_ = caption;
    assigned_ = true;
}

int TColumn::Index() const {
    // A linear search by pointer; -1 when the column is not in its grid's list.
    for (int i = 0; i < grid_.Columns.Count(); ++i)
        if (grid_.Columns[i] == this) return i;
    return -1;
}

db::TField* TColumn::Field() const {
    db::TDataSet* ds = grid_.DataSet();
    // The field is looked up on each call, so it follows the dataset opening and closing.
    return ds && ds->Active() && !FieldName.empty() ? ds->FindField(FieldName) : nullptr;
}

TAlignment TColumn::Alignment() const {
    if (alignmentAssigned_) return alignment_;
    db::TField* field = Field();
    return field ? field->Alignment : taLeftJustify;
}

void TColumn::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    alignmentAssigned_ = true;
}

TColumn* TDBGridColumns::Items(int index) const {
    if (index < 0 || index >= Count()) throw rtl::EListError("Índice fora dos limites da lista (" + std::to_string(index) + ")");
    return columns_[size_t(index)].get();
}

TColumn* TDBGridColumns::Add() {
    // The first Add in default state drops the generated columns; later Adds append. A new column
    // has an empty FieldName.
    if (state_ == csDefault) columns_.clear();
    state_ = csCustomized;
    columns_.push_back(std::make_unique<TColumn>(grid_));
    return columns_.back().get();
}

void TDBGridColumns::Clear() {
    columns_.clear();
    state_ = csDefault;
    RebuildColumns();
}

void TDBGridColumns::RebuildColumns() {
    state_ = csDefault;
    columns_.clear();
    db::TDataSet* ds = grid_.DataSet();
    // A closed or missing dataset leaves no columns but stays csDefault, so the next layout change
    // fills them.
    if (!ds || !ds->Active()) return;
    for (db::TField* field : ds->FieldList()) {
        if (!field->Visible) continue;
        columns_.push_back(std::make_unique<TColumn>(grid_));
        columns_.back()->FieldName = field->FieldName;
    }
}

// ---------------------------------------------------------------- TDBGrid

TDBGrid::TDBGrid(rtl::TComponent* owner) : TWinControl(owner) {
    TabStop = true;
    Width = 320;
    Height = 120;
    Color = clWindow;
    // Hidden columns are skipped. A column whose field is not found adds nullptr, which keeps the
    // order of the visible columns.
    link_.ColumnFields = [this] { return VisibleFields(); };
    link_.OnLayoutChanged = [this] {
        if (Columns.State() == csDefault) Columns.RebuildColumns();
        // Example: 5 columns with selected_ 4, rebuilt to 3, gives 2; with none it gives 0.
        selected_ = std::clamp(selected_, 0, std::max(0, Columns.Count() - 1));
    };
}

TDBGrid::~TDBGrid() { link_.SetDataSource(nullptr); }

std::vector<db::TField*> TDBGrid::VisibleFields() const {
    std::vector<db::TField*> fields;
    for (int i = 0; i < Columns.Count(); ++i)
        if (Columns[i]->Visible) fields.push_back(Columns[i]->Field());
    return fields;
}

// min covers selected_ set before columns were removed; -1 when there are no columns.
int TDBGrid::SelectedIndex() const { return Columns.Count() == 0 ? -1 : std::min(selected_, Columns.Count() - 1); }

void TDBGrid::SetSelectedIndex(int index) {
    if (Columns.Count() == 0) return;
    // Out of range is clamped: 9 with 4 columns becomes 3. The same index returns before any
    // commit or event.
    index = std::clamp(index, 0, Columns.Count() - 1);
    if (index == SelectedIndex()) return;
    // The typed text is written into the old column's field before the selection moves.
    link_.CommitCell();
    if (OnColExit) OnColExit(this);
    selected_ = index;
    if (OnColEnter) OnColEnter(this);
}

db::TField* TDBGrid::SelectedField() const {
    const int i = SelectedIndex();
    return i < 0 ? nullptr : Columns[i]->Field();
}

void TDBGrid::SetSelectedField(db::TField* field) {
    for (int i = 0; i < Columns.Count(); ++i)
        if (field && Columns[i]->Field() == field) SetSelectedIndex(i);
}

bool TDBGrid::CanInsert() const { return Options.Contains(dgEditing) && !ReadOnly && link_.CanModifyData(); }

bool TDBGrid::CanEditCell() const {
    const int i = SelectedIndex();
    return CanInsert() && i >= 0 && !Columns[i]->ReadOnly;
}

void TDBGrid::TitleClick(TColumn* column) {
    if (OnTitleClick) OnTitleClick(column);
}

void TDBGrid::CellClick(TColumn* column) {
    if (column) SetSelectedIndex(column->Index());
    if (OnCellClick) OnCellClick(column);
}

bool TDBGrid::WantsKey(Word key, TShiftState shift) const {
    // Tab is kept only with dgTabs and without Ctrl; otherwise it moves the focus as usual.
    return key == VK_TAB && Options.Contains(dgTabs) && !shift.Contains(ssCtrl);
}

void TDBGrid::KeyDown(Word& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
    // The base handler may consume the key by zeroing it. The link's cell editor sees the key
    // before column moves do.
    if (key == 0) return;
    if (link_.CellKey(key, shift)) return;
    // The next visible column in a direction, or -1.
    auto step = [this](int from, int direction) {
        for (int i = from + direction; i >= 0 && i < Columns.Count(); i += direction)
            if (Columns[i]->Visible) return i;
        return -1;
    };
    if (key == VK_LEFT || key == VK_RIGHT) {
        if (int i = step(SelectedIndex(), key == VK_RIGHT ? 1 : -1); i >= 0) SetSelectedIndex(i);
        return;
    }
    // Example: 3 visible columns with 2 selected; Tab finds none further right, moves the dataset
    // down and starts from -1, selecting column 0. Shift+Tab from 0 moves up and starts from
    // Count, selecting the last visible column.
    if (key == VK_TAB) {
        const int direction = shift.Contains(ssShift) ? -1 : 1;
        int i = step(SelectedIndex(), direction);
        if (i < 0) {
            // Past the last column: the first column of the next row.
            link_.NavigationKey(direction > 0 ? VK_DOWN : VK_UP, {}, false);
            i = step(direction > 0 ? -1 : Columns.Count(), direction);
        }
        if (i >= 0) SetSelectedIndex(i);
        return;
    }
    link_.NavigationKey(key, shift, CanInsert());
}

void TDBGrid::KeyPress(Char& key) {
    TWinControl::KeyPress(key);
    // Tab (9) was already handled in KeyDown.
    if (key == 0 || key == 9) return;
    link_.CellChar(key, SelectedField(), CanEditCell());
}

void TDBGrid::DoExit() {
    link_.CommitCell();
    db::TDataSet* ds = DataSet();
    // With dgCancelOnExit, an inserted record left untouched is cancelled when the grid loses
    // focus.
    if (Options.Contains(dgCancelOnExit) && ds && ds->State() == db::dsInsert && !ds->Modified()) ds->Cancel();
    TWinControl::DoExit();
}

std::vector<String> TDBGrid::ViewRows() const {
    // Example: Height 120 with titles gives (120 - 18) / 18 = 5 rows; at least 1.
    return Table(std::max(1, (Height - (Options.Contains(dgTitles) ? kRowHeight : 0)) / kRowHeight)).Lines();
}

TTextTable TDBGrid::Table(int rows) const {
    TTextTable table;
    table.Indicator = Options.Contains(dgIndicator);
    for (int i = 0; i < Columns.Count(); ++i) {
        const TColumn* column = Columns[i];
        if (!column->Visible) continue;
        // Selected counts only visible columns: with column 0 hidden and column 2 selected, it is
        // 1.
        if (i == SelectedIndex()) table.Selected = int(table.Alignments.size());
        if (Options.Contains(dgTitles)) table.Titles.push_back(column->Title.Caption());
        table.Alignments.push_back(column->Alignment());
    }
    if (!Options.Contains(dgTitles)) table.Selected = -1;
    // Table is const, so it sets RowCapacity through the mutable link_.
    link_.RowCapacity = std::max(1, rows);
    table.AddRows(link_);
    return table;
}

TColumn* TDBGrid::ColumnOfProperty(std::string_view& name) const {
    constexpr std::string_view prefix = "Columns[";
    if (name.substr(0, prefix.size()) != prefix) return nullptr;
    const size_t close = name.find("].");
    if (close == std::string_view::npos) return nullptr;
    int index = -1;
    // Example: "Columns[2].Title.Caption" gives index 2 and leaves "Title.Caption" in name. A
    // non-number or out-of-range index returns nullptr with name untouched.
    if (!rtl::TryStrToInt(name.substr(prefix.size(), close - prefix.size()), index) || index < 0 || index >= Columns.Count())
        return nullptr;
    name.remove_prefix(close + 2);
    return Columns[index];
}

bool TDBGrid::GetTextProperty(std::string_view name, String& value) const {
    std::string_view rest = name;
    TColumn* column = ColumnOfProperty(rest);
    // A name that does not parse as a column property goes to the base; a parsed column property
    // other than Title.Caption gives false.
    if (!column) return TWinControl::GetTextProperty(name, value);
    if (rest != "Title.Caption") return false;
    value = column->Title.Caption();
    return true;
}

bool TDBGrid::SetTextProperty(std::string_view name, const String& value) {
    std::string_view rest = name;
    TColumn* column = ColumnOfProperty(rest);
    if (!column) return TWinControl::SetTextProperty(name, value);
    if (rest != "Title.Caption") return false;
    column->Title.SetCaption(value);
    return true;
}

}  // namespace ui
