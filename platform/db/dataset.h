#pragma once
// TDataSet: the rows of a statement with a current record, the record
// protocol (insert, edit, post, cancel, delete), its events, bookmarks,
// Locate, and cached updates applied through an update object.
//
// Rows read from the server stay in the driver's result; a record holds its
// own values only once it is changed, so walking a large result copies
// nothing.

#include <functional>
#include <memory>
#include <vector>

#include "platform/db/driver.h"
#include "platform/db/field.h"

namespace db {

class TDataSource;
class TDatabase;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
using enum TDataSetState;
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
using enum TUpdateStatus;
enum class TUpdateKind { ukModify, ukInsert, ukDelete };
using enum TUpdateKind;
enum class TDataEvent { deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deUpdateRecord, deUpdateState, deCheckBrowseMode };
using enum TDataEvent;

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

using TDataSetNotifyEvent = std::function<void(TDataSet* dataSet)>;
using TBookmark = uint64_t;

// The values of one record as an update statement sees them.
struct TRecordValues {
    const std::vector<TField*>& fields;
    const std::vector<Variant>& newValues;
    const std::vector<Variant>& oldValues;
};

// Runs the statements that store a changed record (TUpdateSQL).
class TDataSetUpdateObject : public rtl::TComponent {
public:
    using rtl::TComponent::TComponent;
    virtual void Apply(TDataSet& dataSet, TUpdateKind kind, const TRecordValues& values) = 0;
    // The names of the fields that name a stored row; none when the object
    // does not say.
    virtual std::vector<String> KeyFields() const { return {}; }
};

// The names of a list of fields separated by ';', blanks trimmed.
std::vector<String> SplitFieldNames(const String& names);

class TDataSet : public rtl::TComponent {
public:
    explicit TDataSet(rtl::TComponent* owner = nullptr);
    ~TDataSet() override;
    const char* ClassName() const override { return "TDataSet"; }

    // --- opening
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return state_; }
    // Rows come from the server as they are needed (the first screen at
    // the open, more as the dataset moves on, every row for Last) instead
    // of all at the open. Set before opening.
    bool FetchOnDemand = false;
    // The rows an on-demand open reads before the first is shown.
    static constexpr int kRowsOnDemand = 100;
    // Reads every row still on the server, without moving.
    void FetchAll();
    // Runs the statement again (an edit in progress is cancelled) and takes its rows in
    // place of those it held (cached changes not applied are dropped),
    // staying open: no open or close event runs, the controls show the new
    // rows from the first.
    void ReadAgain();
    // The log-on the rows were read on is gone: the rows held stay, with
    // the changes made to them, while reading those still on the server
    // says that the list must be opened again (they are not read through
    // the lost session, nor through another that took its place).
    void LoseServerRows();

    // --- fields
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const {
        if (index < 0 || index >= FieldCount()) FieldIndexError(index);
        return fields_[size_t(index)];
    }
    const std::vector<TField*>& FieldList() const { return fields_; }
    TField* FindField(const String& name) const;
    // EDatabaseError "<dataset>: Field 'X' not found".
    TField* FieldByName(const String& name) const;

    // --- navigation
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return rows_.empty() && state_ != dsInsert; }
    // The records held: on demand, those read so far.
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    // Every record, also those still on the server (counted there once,
    // while some are left): what a scroll bar spans. While the server
    // counts, an estimate; asked again, the count once it is done.
    int TotalRecordCount() const;
    bool TotalRecordCountExact() const { return !result_ || result_->TotalRowsExact(); }
    bool TotalRecordCountPending() const { return result_ && result_->TotalRowsPending(); }
    int RecNo() const;  // 1-based; -1 while inserting or empty
    void SetRecNo(int recNo);

    // Runs Read with the fields showing the record at 1-based RecNo, without
    // moving to it and without any event: grids read the rows they show so.
    void ReadRecord(int recNo, const std::function<void()>& read) const;

    // --- bookmarks (a record keeps its bookmark while other rows come and go)
    TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark bookmark);
    bool BookmarkValid(TBookmark bookmark) const;
    void FreeBookmark(TBookmark) {}

    // Key fields separated by ';'. Moves to the first matching record.
    bool Locate(const String& keyFields, const Variant& keyValue, TLocateOptions options = 0);
    bool Locate(const String& keyFields, const std::vector<Variant>& keyValues, TLocateOptions options = 0);
    Variant Lookup(const String& keyFields, const std::vector<Variant>& keyValues, const String& resultField);

    // --- editing
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit or insert.
    void CheckBrowseMode();
    // Asks the data-aware controls to write what they hold into the fields.
    void UpdateRecord();
    bool Modified() const { return modified_; }
    bool CanModify() const;
    // Whether the dataset holds a change of the user's that is not stored:
    // a record being inserted, an edit that changed a value (what the
    // data-aware controls hold is written into the fields first; a text
    // they cannot write counts as a change), or cached changes not applied.
    bool HoldsUnsavedChange();

    // --- cached updates
    bool CachedUpdates() const { return cachedUpdates_; }
    void SetCachedUpdates(bool cached);
    TDataSetUpdateObject* UpdateObject() const { return updateObject_; }
    void SetUpdateObject(TDataSetUpdateObject* updateObject);
    bool UpdatesPending() const;
    TUpdateStatus UpdateStatus() const;
    // Stores every pending change through the update object, all or nothing;
    // the changes stay pending (and can be applied again, after a rollback)
    // until CommitUpdates.
    void ApplyUpdates();
    void CommitUpdates();
    void CancelUpdates();
    void RevertRecord();
    // The current record takes VALUES (by field position) as its stored
    // values, as if just read from the database, and forgets its own pending
    // change; the other records keep theirs. A pending edit is cancelled.
    void RefreshRecord(const std::vector<Variant>& values);
    // The current record's field takes VALUE as its stored value, as if
    // just read from the database, and so do the record's pending change and
    // its edit in progress, so that neither writes the old value back. The
    // record's state and its other pending changes stay as they are.
    void RefreshField(TField& field, const Variant& value);

    // --- controls
    void DisableControls() { ++disableCount_; }
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // --- events
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord;

    // --- for fields, data sources and update objects
    Variant FieldValue(const TField& field) const;
    // The server's text of the field's value when that value is the
    // result's own, unchanged and of the field's type; false otherwise.
    bool FieldServerText(const TField& field, std::string_view& text) const;
    Variant FieldOldValue(const TField& field) const;
    void SetFieldValue(TField& field, const Variant& value);
    void AddField(TField* field);
    void RemoveField(TField* field);
    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source);
    // Tells the data sources of EVENT; while the controls are held, only
    // that a change came. Inline, so that moving with no control to tell
    // costs no call.
    void DataEvent(TDataEvent event, TField* field = nullptr) {
        if (disableCount_ > 0 || !dataSources_.empty()) NotifySources(event, field);
    }
    // "Q_Produto: " for messages.
    String MessagePrefix() const;
    // The database the dataset runs on (the update object runs there too).
    virtual TDatabase* Database() const { return nullptr; }
    // The statement the rows are read by, as the program wrote it; empty
    // when the rows come from no statement.
    virtual String StatementText() const { return String(); }

protected:
    // Runs the statement and hands back its rows.
    virtual std::unique_ptr<DriverResult> OpenCursor() = 0;
    // Lets go of what OpenCursor took.
    virtual void CloseCursor() {}
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    using Values = std::vector<Variant>;
    struct Row {
        TBookmark id = 0;
        int source = -1;                 // row of the result, -1 for none
        TUpdateStatus status = usUnmodified;
        uint64_t changeSeq = 0;          // order of the first pending change
        std::unique_ptr<Values> base;    // stored values, when not the result's
        std::unique_ptr<Values> current; // pending change of cached updates
    };

    // RESULT becomes result_ (none: the result goes).
    void TakeResult(std::unique_ptr<DriverResult> result);
    void BindFields();
    // The statement's rows; a statement that returns none is refused.
    std::unique_ptr<DriverResult> OpenRows();
    // The rows of result_, the first one current.
    void TakeRows();
    // Reads up to COUNT more rows of an on-demand result (all when
    // negative); false when none was left.
    bool FetchMoreRows(int count);
    void FetchUpTo(size_t rows);
    void ReleaseFields();
    Variant RowValue(const Row& row, size_t field) const;
    Variant BaseValue(const Row& row, size_t field) const;
    Values RowValues(const Row& row) const;
    Values BaseValues(const Row& row) const;
    void CheckActive() const;
    void CheckRequired() const;
    // Before a move to ROW (-1: to no row), which is read first.
    void BeginScroll(int row = -1);
    void EndScroll();
    void BeginInsert(bool append);
    void ApplyRecord(TUpdateKind kind, const Values& newValues, const Values& oldValues);
    void ApplyNow(TUpdateKind kind, const Values& newValues, const Values& oldValues);
    void RunAtomically(const std::function<void()>& work);
    void StartEditing(TDataSetState state);
    void FinishEditing();
    int FindRow(TBookmark id) const;
    void NotifySources(TDataEvent event, TField* field);
    [[noreturn]] void Error(const String& message) const;
    [[noreturn]] static void FieldIndexError(int index);

    TDataSetState state_ = dsInactive;
    std::unique_ptr<DriverResult> result_;
    CellTexts cells_;  // result_'s, once taken (TakeResult)
    std::vector<Row> rows_;
    std::vector<Row> deleted_;
    std::vector<TField*> fields_;
    std::vector<TDataSource*> dataSources_;
    int cur_ = -1;
    mutable int shown_ = -1;  // the record ReadRecord shows, -1 for the current one
    bool bof_ = true, eof_ = true;
    Values edit_;
    int insertAt_ = 0;
    bool modified_ = false;
    bool cachedUpdates_ = false;
    TDataSetUpdateObject* updateObject_ = nullptr;
    TBookmark nextId_ = 1;
    uint64_t nextChange_ = 1;
    int disableCount_ = 0;
    bool changedWhileDisabled_ = false;
};

// Runs WORK with the dataset's controls held (DisableControls), and lets
// them go after it however it ends. (Not a guard object: letting them go
// runs their events, which may fail, and a destructor must not.)
template <class Work>
void WithControlsDisabled(TDataSet& dataSet, Work&& work) {
    dataSet.DisableControls();
    try {
        work();
    } catch (...) {
        dataSet.EnableControls();
        throw;
    }
    dataSet.EnableControls();
}

// Asked for every value a reader reads as text: inline, so that the field
// reaches the driver's cell without a call of its own.
inline bool TDataSet::FieldServerText(const TField& field, std::string_view& text) const {
    if (!field.serverText_ || field.ColumnIndex < 0 || field.index_ < 0 || state_ == dsInactive) return false;
    int row = cur_;
    if (shown_ >= 0 && !(shown_ == cur_ && state_ != dsBrowse))
        row = shown_;
    else if (state_ != dsBrowse)
        return false;
    if (row < 0) return false;
    const Row& r = rows_[size_t(row)];
    if (r.base || r.current || r.source < 0) return false;
    if (!cells_.fn) return result_->Text(r.source, field.ColumnIndex, text);
    text = std::string_view(cells_.fn(cells_.ctx, r.source, field.ColumnIndex));
    return !text.empty() || !result_->IsNull(r.source, field.ColumnIndex);
}

}  // namespace db
