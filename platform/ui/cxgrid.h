#pragma once
// The grid pack's data grid: a TcxGrid control shows the view of its first
// level, a table view (TcxGridDBTableView) or a banded table view
// (TcxGridDBBandedTableView) whose data controller follows a data source.
// The views and their columns are components of the window (found by
// name); a view frees its columns with itself. Keys and typing work as in
// TDBGrid (records.h); a click on a column header changes the column's
// sort order (ascending first, then each click reverses it; the other
// columns lose theirs) and then runs OnColumnHeaderClick. The rows are shown
// in the dataset's order: the system sorts by querying again. A view whose
// OptionsCustomize let it sort and filter, out of grid mode, sorts and
// filters the records it holds itself instead: a title click sorts by that
// column, again the other way, a third time back to the dataset's order;
// each column's filter keeps the rows whose text is one of the values
// ticked and that meet a typed condition; filters of several columns
// combine, and the view tells how many rows it shows.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/records.h"

namespace ui {

class TcxGrid;
class TcxGridDBTableView;
class TcxGridDBColumn;
class TcxColumnKeys;

enum class TcxDataSortOrder { soNone, soAscending, soDescending };
using enum TcxDataSortOrder;
enum class TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };
using enum TcxSummaryKind;

class TcxGridDataBinding {
public:
    explicit TcxGridDataBinding(TcxGridDBColumn& column) : column_(column) {}
    String FieldName;
    db::TField* Field() const;

private:
    TcxGridDBColumn& column_;
};

// A column's filter: the texts ticked (none: any text) and a typed
// condition, an operator ("=", "<>", "<", "<=", ">", ">=", "Contendo",
// "Iniciado", "Finalizado") with its value (no operator: none). A row
// passes when it meets both.
struct TcxGridColumnFilter {
    std::vector<String> Values;
    String Operator;
    String Value;
    bool Active() const { return !Values.empty() || !Operator.empty(); }
};

struct TcxGridColumnOptions {
    bool Editing = true;
    bool Focusing = true;
    bool Sorting = true;
    // The column's filter drop-down in its header.
    bool Filtering = true;
};

// The editor of a check box column: the space bar, or a click on the box,
// ticks and unticks the current row, writing one value or the other (a row holding neither counts
// as unticked); the record stays in edit state until the row is left.
struct TcxCheckBoxProperties {
    String ValueChecked = "True";
    String ValueUnchecked = "False";
};

class TcxGridDBColumn : public rtl::TComponent, public TTextProperties {
public:
    // Made by the view's CreateColumn.
    TcxGridDBColumn(rtl::TComponent* owner, TcxGridDBTableView& view);
    ~TcxGridDBColumn() override;
    const char* ClassName() const override { return "TcxGridDBColumn"; }

    TcxGridDBTableView* GridView() const { return view_; }
    int Index() const;
    // The field's display label until a caption is given; one assigned
    // (CaptionAssigned), even an empty one, is shown as it is.
    String Caption;
    bool CaptionAssigned = false;
    String DisplayCaption() const;
    bool Visible = true;
    TColumnWidth Width;
    TcxGridDataBinding DataBinding{*this};
    TcxGridColumnOptions Options;
    TcxDataSortOrder SortOrder = soNone;
    TcxGridColumnFilter Filter;
    // Set for a check box column; a text editor otherwise.
    std::optional<TcxCheckBoxProperties> CheckBox;
    // Set on a check box column, the tick is this handler's to write: it
    // runs in place of the editor's write, with the record in edit state.
    std::function<void(TcxGridDBColumn* Sender)> OnEditValueChanged;
    // Set for a text editor with a button in its cell (a search, a file to
    // choose): the button and F3 on the column's cell run it.
    std::function<void(TcxGridDBColumn* Sender)> OnButtonClick;
    // Runs OnButtonClick; false when the column has no button.
    bool ButtonClick();

    bool GetTextProperty(std::string_view name, String& value) const override;
    bool SetTextProperty(std::string_view name, const String& value) override;

private:
    friend class TcxGridDBTableView;
    TcxGridDBTableView* view_;
};

struct TcxGridBandedColumnPosition {
    int BandIndex = 0;
    int ColIndex = 0;
};

class TcxGridDBBandedColumn : public TcxGridDBColumn {
public:
    using TcxGridDBColumn::TcxGridDBColumn;
    const char* ClassName() const override { return "TcxGridDBBandedColumn"; }
    TcxGridBandedColumnPosition Position;
};

struct TcxGridDBTableSummaryItem {
    TcxSummaryKind Kind = skSum;
    String FieldName;
    // A FormatFloat mask ("0.00", "Total: 0"); the plain number when empty.
    String Format;
    // The column whose footer cell shows it; the column of FieldName when none.
    TcxGridDBColumn* Column = nullptr;
};

class TcxDataFooterSummaryItems {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TcxGridDBTableSummaryItem* Items(int index) const;
    TcxGridDBTableSummaryItem* Add();
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TcxGridDBTableSummaryItem>> items_;
};

class TcxGridDBDataController;

class TcxDataSummary {
public:
    explicit TcxDataSummary(TcxGridDBDataController& controller) : controller_(controller) {}
    TcxDataFooterSummaryItems FooterSummaryItems;
    // The value of an item over every record; Null while nothing can be
    // counted (a closed dataset, no value to add up).
    Variant FooterSummaryValues(int index) const;
    // The value as its item's Format writes it.
    String FooterSummaryText(int index) const;

private:
    TcxGridDBDataController& controller_;
};

class TcxGridDBDataController {
public:
    explicit TcxGridDBDataController(TcxGridDBTableView& view);
    db::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::TDataSource* source) { link_.SetDataSource(source); }
    db::TDataSet* DataSet() const { return link_.DataSet(); }
    String KeyFieldNames;
    TcxDataSummary Summary{*this};
    // Grid mode: the grid reads the rows it shows from the dataset on
    // demand, instead of loading every record to filter and sort them.
    struct {
        bool GridMode = false;
    } DataModeController;
    int RecordCount() const;
    // The current record, counted from 0; -1 when none.
    int FocusedRecordIndex() const;
    void SetFocusedRecordIndex(int index);

private:
    friend class TcxGridDBTableView;
    TGridDataLink link_;
};

struct TcxGridTableOptionsData {
    bool Editing = true;
    bool Inserting = true;
    bool Deleting = true;
};

// The view sorts (by a title click) and filters (by the columns' filters)
// the records it holds, out of grid mode, in the columns whose options let it.
struct TcxGridTableOptionsCustomize {
    bool ColumnSorting = false;
    bool ColumnFiltering = false;
};

struct TcxGridTableOptionsView {
    bool Header = true;
    bool Footer = false;
    bool GroupByBox = true;
    bool ColumnAutoWidth = false;
    bool Indicator = false;
};

class TcxGridTableController {
public:
    explicit TcxGridTableController(TcxGridDBTableView& view) : view_(view) {}
    // The column of the current cell (the first visible one by default).
    TcxGridDBColumn* FocusedColumn() const;
    void SetFocusedColumn(TcxGridDBColumn* column);

private:
    friend class TcxGridDBColumn;
    TcxGridDBTableView& view_;
    TcxGridDBColumn* focused_ = nullptr;
};

using TcxGridColumnEvent = std::function<void(TcxGridDBTableView* Sender, TcxGridDBColumn* AColumn)>;
// The colours a row is drawn in; RECORDINDEX counts from 0, and the record
// is readable through the dataset's ReadRecord while the event runs.
using TcxGridContentColorsEvent = std::function<void(TcxGridDBTableView* Sender, int RecordIndex, bool Selected,
                                                     TColor& TextColor, TColor& Color)>;

class TcxGridDBTableView : public rtl::TComponent {
public:
    explicit TcxGridDBTableView(rtl::TComponent* owner);
    ~TcxGridDBTableView() override;
    const char* ClassName() const override { return "TcxGridDBTableView"; }

    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    TcxGridDBColumn* Columns(int index) const;
    // A new last column, owned by the view's owner.
    virtual TcxGridDBColumn* CreateColumn();
    TcxGridDBColumn* GetColumnByFieldName(const String& fieldName) const;

    TcxGridDBDataController DataController{*this};
    TcxGridTableOptionsData OptionsData;
    TcxGridTableOptionsView OptionsView;
    TcxGridTableOptionsCustomize OptionsCustomize;
    TcxGridTableController Controller{*this};

    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;
    TcxGridColumnEvent OnColumnHeaderClick;
    TcxGridContentColorsEvent OnGetContentColors;

    // The colours of the row of RECORDINDEX (counted from 0): the window's
    // text and background unless OnGetContentColors says otherwise.
    void ContentColors(int recordIndex, TColor& textColor, TColor& color) const;

    // The grid control showing the view, or nullptr.
    TcxGrid* Control() const { return control_; }

    // What the user does, as the grid control hands it on.
    void HeaderClick(TcxGridDBColumn* column);
    // The column's filter set (Values ticked, a typed condition); the rows
    // shown follow.
    void SetColumnFilter(TcxGridDBColumn* column, const TcxGridColumnFilter& filter);
    // Every column's sort order and filter back to none.
    void ClearSortingAndFiltering();
    // The distinct texts of the column among the records held, in order:
    // what its filter offers to tick.
    std::vector<String> FilterValues(TcxGridDBColumn* column) const;
    // The view sorts and filters the records it holds itself (see above).
    bool SortsAndFilters() const;
    // The rows the view shows, and the line that tells their number
    // ("1 registro", "250 registros"); empty when it does not sort or filter.
    int ShownRecordCount() const { return DataController.link_.ShownCount(); }
    // The place of the current record among the rows shown (counted from 1;
    // 0 when it is not shown), and a move to the record at a place.
    int ShownPosition() const { return DataController.link_.ShownPosition(); }
    void MoveToShown(int position) { DataController.link_.MoveToShown(position); }
    String ShownRecordCountText() const;
    // A click on COLUMN's cell of the current record: the column takes the
    // focus, and a check box ticks or unticks as the space bar does.
    void CellClick(TcxGridDBColumn* column);
    void KeyDown(Word& key, TShiftState shift);
    void KeyPress(Char& key);
    void DblClick();
    // Writes the text typed into the current cell (the grid is left).
    void CommitEdit() { DataController.link_.CommitCell(); }
    bool Editing() const { return DataController.link_.CellEditing(); }

    virtual std::vector<String> ViewRows(int height) const;
    // Each shown column as wide as its widest text, title or record.
    void ApplyBestFit();
    // The visible columns, in order.
    virtual std::vector<TcxGridDBColumn*> ShownColumns() const;
    // What the view shows with room for Rows rows: the shown columns'
    // headers, the rows around the current record, the footer.
    TTextTable Table(int rows) const;

private:
    friend class TcxGridDBColumn;
    friend class TcxGridLevel;
    bool CanEditCell() const;
    // The records shown in order, computed again after any change of the
    // rows, the sort or the filters; nullptr while the view does not sort
    // or filter them.
    const std::vector<int>* Order();
    // The column's texts and sort keys over the records held, read in one
    // pass when a sort, a filter or its values first need them and kept
    // until the rows change; nullptr when the column shows no field.
    TcxColumnKeys* Keys(const TcxGridDBColumn& column) const;
    std::vector<TcxGridDBColumn*> columns_;
    TcxGrid* control_ = nullptr;
    std::vector<int> order_;
    bool orderStale_ = true;
    mutable std::map<const TcxGridDBColumn*, std::unique_ptr<TcxColumnKeys>> keys_;
};

struct TcxGridBand {
    String Caption;
    bool Visible = true;
    int Width = 0;
};

class TcxGridDBBandedTableView : public TcxGridDBTableView {
public:
    using TcxGridDBTableView::TcxGridDBTableView;
    const char* ClassName() const override { return "TcxGridDBBandedTableView"; }

    int BandCount() const { return static_cast<int>(bands_.size()); }
    TcxGridBand* Bands(int index) const;
    TcxGridBand* AddBand();
    TcxGridDBBandedColumn* CreateColumn() override;
    std::vector<String> ViewRows(int height) const override;
    // Columns of hidden bands are hidden with them.
    std::vector<TcxGridDBColumn*> ShownColumns() const override;

private:
    std::vector<std::unique_ptr<TcxGridBand>> bands_;
};

class TcxGridLevel {
public:
    TcxGridDBTableView* GridView() const { return view_; }
    void SetGridView(TcxGridDBTableView* view);

private:
    friend class TcxGrid;
    TcxGrid* grid_ = nullptr;
    TcxGridDBTableView* view_ = nullptr;
};

class TcxGrid : public TWinControl {
public:
    explicit TcxGrid(rtl::TComponent* owner);
    ~TcxGrid() override;
    const char* ClassName() const override { return "TcxGrid"; }

    int LevelCount() const { return static_cast<int>(levels_.size()); }
    TcxGridLevel* Levels(int index) const;
    TcxGridLevel* AddLevel();
    // The view the keys go to: the first level's.
    TcxGridDBTableView* FocusedView() const;

    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(Char& key) override;
    void DblClick() override;
    void DoExit() override;
    std::vector<String> ViewRows() const override;

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    friend class TcxGridLevel;
    std::vector<std::unique_ptr<TcxGridLevel>> levels_;
};

}  // namespace ui
