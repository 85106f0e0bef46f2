#pragma once
// TDBGrid: the rows of a data source's dataset in columns. Without columns
// of its own the grid shows one column per visible field; once a column is
// added it shows only its columns. Up and Down move the dataset, Left and
// Right (and Tab, with dgTabs) the selected column; typing edits the
// selected cell when the grid, the column and the field allow it, and the
// text goes into the field when the cell is left. Enter does not move to the
// next column by itself: windows that want it move SelectedIndex in their
// key handler.

#include <memory>
#include <vector>

#include "platform/ui/records.h"

namespace ui {

class TDBGrid;
class TColumn;

class TColumnTitle {
public:
    explicit TColumnTitle(TColumn& column) : column_(column) {}
    // The field's display label until a caption is given.
    String Caption() const;
    void SetCaption(const String& caption);
    TAlignment Alignment = taLeftJustify;

private:
    TColumn& column_;
    String caption_;
    bool assigned_ = false;
};

class TColumn {
public:
    explicit TColumn(TDBGrid& grid) : grid_(grid) {}
    TDBGrid* Grid() const { return &grid_; }
    int Index() const;

    String FieldName;
    // The field of that name in the grid's dataset; nullptr when none.
    db::TField* Field() const;
    TColumnTitle Title{*this};
    TColumnWidth Width;
    bool Visible = true;
    bool ReadOnly = false;
    // The field's alignment until one is given.
    TAlignment Alignment() const;
    void SetAlignment(TAlignment alignment);

private:
    TDBGrid& grid_;
    TAlignment alignment_ = taLeftJustify;
    bool alignmentAssigned_ = false;
};

enum class TDBGridColumnsState { csDefault, csCustomized };
using enum TDBGridColumnsState;

class TDBGridColumns {
public:
    explicit TDBGridColumns(TDBGrid& grid) : grid_(grid) {}
    int Count() const { return static_cast<int>(columns_.size()); }
    TColumn* Items(int index) const;
    TColumn* operator[](int index) const { return Items(index); }
    // The grid then shows only the columns it was given.
    TColumn* Add();
    void Clear();
    TDBGridColumnsState State() const { return state_; }
    // Back to one column per visible field.
    void RebuildColumns();

private:
    friend class TDBGrid;
    TDBGrid& grid_;
    std::vector<std::unique_ptr<TColumn>> columns_;
    TDBGridColumnsState state_ = csDefault;
};

enum class TDBGridOption { dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
                           dgTabs, dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgMultiSelect };
using enum TDBGridOption;
using TDBGridOptions = TSet<TDBGridOption>;

using TDBGridClickEvent = std::function<void(TColumn* Column)>;

class TDBGrid : public TWinControl {
public:
    explicit TDBGrid(rtl::TComponent* owner);
    ~TDBGrid() override;
    const char* ClassName() const override { return "TDBGrid"; }

    db::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(db::TDataSource* source) { link_.SetDataSource(source); }
    db::TDataSet* DataSet() const { return link_.DataSet(); }

    TDBGridColumns Columns{*this};
    bool ReadOnly = false;
    TDBGridOptions Options{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines,
                           dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit};

    // The selected column (index into Columns). Moving it writes the text
    // typed into the cell first and runs OnColExit / OnColEnter.
    int SelectedIndex() const;
    void SetSelectedIndex(int index);
    db::TField* SelectedField() const;
    void SetSelectedField(db::TField* field);
    // The text typed into the selected cell, while it is being edited.
    bool EditorMode() const { return link_.CellEditing(); }

    TDBGridClickEvent OnTitleClick;
    TDBGridClickEvent OnCellClick;
    TNotifyEvent OnColEnter;
    TNotifyEvent OnColExit;
    // What a click on a column title does, and a click on a cell.
    void TitleClick(TColumn* column);
    void CellClick(TColumn* column);

    bool WantsKey(Word key, TShiftState shift) const override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(Char& key) override;
    void DoExit() override;
    std::vector<String> ViewRows() const override;
    // What the grid shows with room for Rows rows: the visible columns'
    // titles, the rows around the current record, the indicator marks.
    TTextTable Table(int rows) const;
    bool ViewReadOnly() const override { return ReadOnly; }
    // "Columns[2].Title.Caption".
    bool GetTextProperty(std::string_view name, String& value) const override;
    bool SetTextProperty(std::string_view name, const String& value) override;

private:
    friend class TDBGridColumns;
    bool CanEditCell() const;
    bool CanInsert() const;
    std::vector<db::TField*> VisibleFields() const;
    TColumn* ColumnOfProperty(std::string_view& name) const;
    mutable TGridDataLink link_;
    int selected_ = 0;
};

}  // namespace ui
