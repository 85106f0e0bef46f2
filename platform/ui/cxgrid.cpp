#include "platform/ui/cxgrid.h"

#include <algorithm>

namespace ui {

namespace {

constexpr int kRowHeight = 19;

[[noreturn]] void OutOfBounds(int index) {
    throw rtl::EListError("Índice fora dos limites da lista (" + std::to_string(index) + ")");
}

}  // namespace

// ---------------------------------------------------------------- columns

db::TField* TcxGridDataBinding::Field() const {
    TcxGridDBTableView* view = column_.GridView();
    db::TDataSet* ds = view ? view->DataController.DataSet() : nullptr;
    return ds && ds->Active() && !FieldName.empty() ? ds->FindField(FieldName) : nullptr;
}

TcxGridDBColumn::TcxGridDBColumn(rtl::TComponent* owner, TcxGridDBTableView& view)
    : rtl::TComponent(owner), view_(&view) {
    view.columns_.push_back(this);
}

TcxGridDBColumn::~TcxGridDBColumn() {
    if (!view_) return;
    std::erase(view_->columns_, this);
    if (view_->Controller.focused_ == this) view_->Controller.focused_ = nullptr;
}

int TcxGridDBColumn::Index() const {
    if (!view_) return -1;
    const auto& list = view_->columns_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

bool TcxGridDBColumn::ButtonClick() {
    if (!OnButtonClick) return false;
    OnButtonClick(this);
    return true;
}

String TcxGridDBColumn::DisplayCaption() const {
    if (!Caption.empty() || CaptionAssigned) return Caption;
    db::TField* field = DataBinding.Field();
    return field ? field->DisplayLabel() : DataBinding.FieldName;
}

bool TcxGridDBColumn::GetTextProperty(std::string_view name, String& value) const {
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
    return item.Kind == skAverage ? sum / double(values.size()) : sum;
}

String TcxDataSummary::FooterSummaryText(int index) const {
    const Variant value = FooterSummaryValues(index);
    if (value.IsNull()) return "";
    const String& format = FooterSummaryItems.Items(index)->Format;
    return format.empty() ? rtl::FloatToStr(value.AsDouble()) : rtl::FormatFloat(format, value.AsDouble());
}

// ---------------------------------------------------------------- data controller

TcxGridDBDataController::TcxGridDBDataController(TcxGridDBTableView& view) {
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
    return ds && ds->Active() && ds->RecNo() > 0 ? ds->RecNo() - 1 : -1;
}

void TcxGridDBDataController::SetFocusedRecordIndex(int index) {
    if (db::TDataSet* ds = DataSet(); ds && ds->Active()) ds->SetRecNo(index + 1);
}

// ---------------------------------------------------------------- controller

TcxGridDBColumn* TcxGridTableController::FocusedColumn() const {
    const auto shown = view_.ShownColumns();
    if (focused_ && std::find(shown.begin(), shown.end(), focused_) != shown.end()) return focused_;
    return shown.empty() ? nullptr : shown.front();
}

void TcxGridTableController::SetFocusedColumn(TcxGridDBColumn* column) {
    if (column == FocusedColumn()) return;
    view_.CommitEdit();
    focused_ = column;
}

// ---------------------------------------------------------------- table view

TcxGridDBTableView::TcxGridDBTableView(rtl::TComponent* owner) : rtl::TComponent(owner) {}

TcxGridDBTableView::~TcxGridDBTableView() {
    while (!columns_.empty()) delete columns_.back();
}

TcxGridDBColumn* TcxGridDBTableView::Columns(int index) const {
    if (index < 0 || index >= ColumnCount()) OutOfBounds(index);
    return columns_[size_t(index)];
}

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
    return OptionsData.Editing && column && column->Options.Editing && DataController.link_.CanModifyData();
}

void TcxGridDBTableView::HeaderClick(TcxGridDBColumn* column) {
    if (column && column->Options.Sorting) {
        const TcxDataSortOrder order = column->SortOrder == soAscending ? soDescending : soAscending;
        for (TcxGridDBColumn* other : columns_) other->SortOrder = soNone;
        column->SortOrder = order;
    }
    if (OnColumnHeaderClick) OnColumnHeaderClick(this, column);
}

void TcxGridDBTableView::KeyDown(Word& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
    if (key == 0) return;
    if (key == VK_F3 && shift.Empty() && Controller.FocusedColumn() && Controller.FocusedColumn()->ButtonClick()) {
        key = 0;
        return;
    }
    if (DataController.link_.CellKey(key, shift)) return;
    if (key == VK_LEFT || key == VK_RIGHT) {
        std::vector<TcxGridDBColumn*> shown = ShownColumns();
        std::erase_if(shown, [](TcxGridDBColumn* c) { return !c->Options.Focusing; });
        auto at = std::find(shown.begin(), shown.end(), Controller.FocusedColumn());
        if (at == shown.end()) return;
        if (key == VK_RIGHT && at + 1 != shown.end()) Controller.SetFocusedColumn(*(at + 1));
        if (key == VK_LEFT && at != shown.begin()) Controller.SetFocusedColumn(*(at - 1));
        return;
    }
    const bool canInsert = OptionsData.Editing && OptionsData.Inserting && DataController.link_.CanModifyData();
    DataController.link_.NavigationKey(key, shift, canInsert);
}

void TcxGridDBTableView::KeyPress(Char& key) {
    if (key == 0 || key == 9) return;
    TcxGridDBColumn* column = Controller.FocusedColumn();
    if (column && column->CheckBox) {
        db::TField* field = column->DataBinding.Field();
        if (key != ' ' || !field || field->ReadOnly || !CanEditCell() || !DataController.link_.Edit()) return;
        if (column->OnEditValueChanged) {
            column->OnEditValueChanged(column);
            return;
        }
        const TcxCheckBoxProperties& box = *column->CheckBox;
        field->SetAsString(field->AsString() == box.ValueChecked ? box.ValueUnchecked : box.ValueChecked);
        return;
    }
    DataController.link_.CellChar(key, column ? column->DataBinding.Field() : nullptr, CanEditCell());
}

void TcxGridDBTableView::CellClick(TcxGridDBColumn* column) {
    if (!column) return;
    Controller.SetFocusedColumn(column);
    if (!column->CheckBox) return;
    Char space = ' ';
    KeyPress(space);
}

void TcxGridDBTableView::ContentColors(int recordIndex, TColor& textColor, TColor& color) const {
    textColor = clWindowText;
    color = clWindow;
    if (!OnGetContentColors) return;
    db::TDataSet* ds = DataController.DataSet();
    if (!ds || !ds->Active() || recordIndex < 0 || recordIndex >= ds->RecordCount()) return;
    const bool selected = recordIndex == DataController.FocusedRecordIndex();
    auto* self = const_cast<TcxGridDBTableView*>(this);
    ds->ReadRecord(recordIndex + 1, [&] { OnGetContentColors(self, recordIndex, selected, textColor, color); });
}

void TcxGridDBTableView::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

TTextTable TcxGridDBTableView::Table(int rows) const {
    TTextTable table;
    table.Indicator = OptionsView.Indicator;
    const std::vector<TcxGridDBColumn*> shown = ShownColumns();
    for (TcxGridDBColumn* column : shown) {
        if (OptionsView.Header) table.Titles.push_back(column->DisplayCaption());
        db::TField* field = column->DataBinding.Field();
        table.Alignments.push_back(field ? field->Alignment : taLeftJustify);
        if (OptionsView.Header && column == Controller.FocusedColumn()) table.Selected = int(table.Titles.size()) - 1;
    }
    TGridDataLink& link = const_cast<TGridDataLink&>(DataController.link_);
    link.RowCapacity = std::max(1, rows);
    table.AddRows(link);
    if (OptionsView.Footer) {
        const TcxDataSummary& summary = DataController.Summary;
        for (TcxGridDBColumn* column : shown) {
            String text;
            for (int i = 0; i < summary.FooterSummaryItems.Count(); ++i) {
                const TcxGridDBTableSummaryItem* item = summary.FooterSummaryItems.Items(i);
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
    const TTextTable table = Table(DataController.RecordCount());
    const std::vector<TcxGridDBColumn*> shown = ShownColumns();
    for (size_t c = 0; c < shown.size(); ++c) {
        int widest = c < table.Titles.size() ? rtl::Length(table.Titles[c]) : 0;
        for (const auto& row : table.Rows)
            if (c < row.size()) widest = std::max(widest, rtl::Length(row[c]));
        shown[c]->Width = widest * kCharWidth + kMargin;
    }
}

std::vector<String> TcxGridDBTableView::ViewRows(int height) const {
    const int used = (OptionsView.Header ? kRowHeight : 0) + (OptionsView.Footer ? kRowHeight : 0);
    return Table((height - used) / kRowHeight).Lines();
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
    if (!bands_.empty()) rows.insert(rows.begin(), "bands: " + bands);
    return rows;
}

// ---------------------------------------------------------------- grid control

void TcxGridLevel::SetGridView(TcxGridDBTableView* view) {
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

TcxGridDBTableView* TcxGrid::FocusedView() const { return levels_.empty() ? nullptr : levels_.front()->view_; }

void TcxGrid::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != rtl::TOperation::opRemove) return;
    for (auto& level : levels_)
        if (level->view_ == component) level->view_ = nullptr;
}

void TcxGrid::KeyDown(Word& key, TShiftState shift) {
    TWinControl::KeyDown(key, shift);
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
    if (FocusedView()) FocusedView()->CommitEdit();
    TWinControl::DoExit();
}

std::vector<String> TcxGrid::ViewRows() const { return FocusedView() ? FocusedView()->ViewRows(Height) : std::vector<String>{}; }

}  // namespace ui
