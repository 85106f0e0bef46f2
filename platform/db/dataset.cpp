/*
 * Keeps a driver result and the rows taken from it so that they can be walked, searched and
 * edited. Each Row either points at a source row of result_ or carries its own base and current
 * values, and a field reads through its ColumnIndex until the row has values of its own. Moves
 * fetch more rows only when they are needed. Edits go into the edit_ buffer, and Post either
 * records the change on the row (cached updates) or applies it at once through the update object
 * inside the database's atomic run. Data events reach the registered data sources, and are held
 * back while the controls are disabled.
 */
#include "platform/db/dataset.h"

#include <algorithm>

#include "platform/db/database.h"
#include "platform/db/datasource.h"
#include "platform/db/lostrows.h"

namespace db {

namespace {

// Persistent fields take a column of a related kind; the value is converted
// on reading.
int KindGroup(TFieldType t) {
    // BindFields compares these groups, not the exact types: a persistent ftInteger field on an
    // ftFloat column passes (group 1 on both sides), while an ftString field on an ftDate column
    // fails (0 against 2).
    switch (t) {
        case ftSmallint: case ftInteger: case ftLargeint: case ftWord:
        case ftFloat: case ftCurrency: case ftBCD: case ftBoolean:
            return 1;
        case ftDate: case ftTime: case ftDateTime:
            return 2;
        case ftBlob:
            return 3;
        default:
            return 0;  // texts
    }
}


// Each read takes at least as many rows as are held, so that a walk over
// the whole result costs few round trips and holds at most twice what it
// needs.
int NextFetch(size_t held) { return std::max(TDataSet::kRowsOnDemand, int(held)); }

}  // namespace

// The loop runs while start <= size, so the piece after the last ';' is read too. Names that are
// empty after trimming are dropped: "A; B;" gives {"A","B"}, and "" gives an empty vector.
std::vector<String> SplitFieldNames(const String& names) {
    std::vector<String> out;
    size_t start = 0;
    while (start <= names.size()) {
        size_t end = names.find(';', start);
        if (end == String::npos) end = names.size();
        String name = rtl::Trim(names.substr(start, end - start));
        if (!name.empty()) out.push_back(name);
        start = end + 1;
    }
    return out;
}

TDataSet::TDataSet(rtl::TComponent* owner) : rtl::TComponent(owner) {}

// Fields made by BindFields belong to the dataset and are deleted here; persistent ones are only
// detached. Copies of the lists are walked so that a detach that removes the entry from a list
// cannot disturb the loop.
TDataSet::~TDataSet() {
    // Closing without events: the owner's handlers may already be gone.
    state_ = dsInactive;
    // The rows go first, so that no field takes its values out of each.
    rows_.clear();
    deleted_.clear();
    edit_.clear();
    for (TDataSource* source : std::vector<TDataSource*>(dataSources_)) source->SetDataSet(nullptr);
    for (TField* f : std::vector<TField*>(fields_)) {
        if (f->DefaultField)
            delete f;
        else
            f->SetDataSet(nullptr);
    }
}

// Messages carry the component's name when it has one, e.g. "qry: Campo 'X' não encontrado".
[[noreturn]] void TDataSet::Error(const String& message) const {
    throw rtl::EDatabaseError(MessagePrefix() + message);
}

String TDataSet::MessagePrefix() const { return Name().empty() ? String() : Name() + ": "; }

void TDataSet::CheckActive() const {
    if (!Active()) Error("Operação impossível com a consulta fechada");
}

// ---------------------------------------------------------------- opening

void TDataSet::SetActive(bool active) {
    // Opening with the state already asked for does nothing, so no events fire twice.
    if (active == Active()) return;
    if (active) {
        if (BeforeOpen) BeforeOpen(this);
        std::unique_ptr<DriverResult> result = OpenCursor();
        if (!result->HasRows()) Error("O comando não devolve registros");
        TakeResult(std::move(result));
        // When binding fails, the result is dropped and the cursor closed while state_ is still
        // dsInactive. The dataset stays closed and AfterOpen never runs.
        try {
            BindFields();
        } catch (...) {
            TakeResult(nullptr);
            CloseCursor();
            throw;
        }
        TakeRows();
        state_ = dsBrowse;
        DataEvent(deUpdateState);
        if (AfterOpen) AfterOpen(this);
        // AfterScroll runs only when there is a first row to stand on.
        if (!rows_.empty() && AfterScroll) AfterScroll(this);
    } else {
        if (BeforeClose) BeforeClose(this);
        state_ = dsInactive;
        edit_.clear();
        modified_ = false;
        rows_.clear();
        deleted_.clear();
        TakeResult(nullptr);
        cur_ = -1;
        bof_ = eof_ = true;
        // Default fields are deleted here and made again on the next open; persistent fields keep
        // their objects but lose their column until BindFields finds it again.
        ReleaseFields();
        CloseCursor();
        DataEvent(deUpdateState);
        if (AfterClose) AfterClose(this);
    }
}

// Ids come from nextId_, which is never reset. Rows taken again therefore get new bookmarks, and
// those from an earlier read are no longer valid.
void TDataSet::TakeRows() {
    rows_.clear();
    deleted_.clear();
    rows_.reserve(size_t(result_->RowCount()));
    for (int i = 0; i < result_->RowCount(); ++i) rows_.push_back(Row{nextId_++, i, usUnmodified, 0, nullptr, nullptr});
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
}

std::unique_ptr<DriverResult> TDataSet::OpenRows() {
    std::unique_ptr<DriverResult> result = OpenCursor();
    if (!result->HasRows()) Error("O comando não devolve registros");
    return result;
}

// Cancel drops an edit in progress first, because the rows it refers to are about to be replaced.
void TDataSet::ReadAgain() {
    CheckActive();
    Cancel();
    std::unique_ptr<DriverResult> result = OpenRows();
    // The fields keep their columns: the statement is the same.
    std::unique_ptr<DriverResult> held = std::move(result_);
    TakeResult(std::move(result));
    // When the new columns do not bind, the old result is put back and bound again, so the dataset
    // keeps showing what it showed before.
    try {
        BindFields();
    } catch (...) {
        TakeResult(std::move(held));
        BindFields();
        throw;
    }
    held.reset();
    TakeRows();
    DataEvent(deDataSetChange);
    if (!rows_.empty() && AfterScroll) AfterScroll(this);
}

// Only a result with rows still on the server is handed to RowsOfLostLogOn; a result already read
// whole stays as it is.
void TDataSet::LoseServerRows() {
    if (result_ && !result_->AllFetched()) TakeResult(RowsOfLostLogOn(std::move(result_)));
}

void TDataSet::TakeResult(std::unique_ptr<DriverResult> result) {
    result_ = std::move(result);
    // DirectTexts is taken from each new result; without a result the cache is emptied so that no
    // stale texts remain.
    cells_ = result_ ? result_->DirectTexts() : CellTexts{};
}

// New Row entries are numbered by their source index from the old RowCount up to the new one. The
// call returns false when there is no result, nothing is left to read, or the driver returned no
// rows.
bool TDataSet::FetchMoreRows(int count) {
    if (!result_ || result_->AllFetched()) return false;
    const int from = result_->RowCount();
    if (result_->FetchMore(count) == 0) return false;
    const int to = result_->RowCount();
    rows_.reserve(rows_.size() + size_t(to - from));
    for (int i = from; i < to; ++i) rows_.push_back(Row{nextId_++, i, usUnmodified, 0, nullptr, nullptr});
    return true;
}

void TDataSet::FetchAll() { FetchMoreRows(-1); }

// Held rows, including inserted ones and excluding deleted ones, plus those the server still has.
// Example: 100 fetched of 250 with RecordCount 100 gives 100 + 150 = 250.
int TDataSet::TotalRecordCount() const {
    if (!result_ || result_->AllFetched()) return RecordCount();
    return RecordCount() + int(result_->TotalRows() - result_->RowCount());
}


// Each fetch asks for the larger of what is missing and NextFetch. From 1000 held, reaching 1001
// asks for 1000 more, which gives few round trips; the loop stops once enough rows are held or
// nothing more comes.
void TDataSet::FetchUpTo(size_t rows) {
    while (rows_.size() < rows && FetchMoreRows(std::max(int(rows - rows_.size()), NextFetch(rows_.size())))) {
    }
}

// Without fields, one default field is made per column, in column order.
void TDataSet::BindFields() {
    const int columns = result_->ColumnCount();
    if (fields_.empty()) {
        for (int c = 0; c < columns; ++c) {
            const ColumnDesc& col = result_->Column(c);
            TField* f = CreateField(this, col.type);
            f->FieldName = col.name;
            f->Size = col.size;
            f->Precision = col.precision;
            f->DefaultField = true;
            f->ColumnIndex = c;
            f->serverText_ = true;
            f->SetDataSet(this);
        }
        return;
    }
    // Persistent fields take the first column of the same name, without regard to case.
    // serverText_ is set only when the types are equal, and a field of another kind group fails
    // the bind.
    for (TField* f : fields_) {
        f->ColumnIndex = -1;
        for (int c = 0; c < columns && f->ColumnIndex < 0; ++c)
            if (rtl::SameText(result_->Column(c).name, f->FieldName)) f->ColumnIndex = c;
        if (f->ColumnIndex < 0) Error("Campo '" + f->FieldName + "' não encontrado");
        TFieldType actual = result_->Column(f->ColumnIndex).type;
        f->serverText_ = actual == f->DataType();
        if (KindGroup(actual) != KindGroup(f->DataType()))
            Error(String("Campo '") + f->FieldName + "' de tipo diferente: esperado " +
                  FieldTypeName(f->DataType()) + ", encontrado: " + FieldTypeName(actual));
    }
}

void TDataSet::ReleaseFields() {
    for (TField* f : std::vector<TField*>(fields_)) {
        if (f->DefaultField)
            delete f;
        else
            f->ColumnIndex = -1;
    }
}

// A persistent field cannot be added while the dataset is open; default fields are added during
// BindFields, when it already is. index_ is the field's position in fields_.
void TDataSet::AddField(TField* field) {
    if (Active() && !field->DefaultField) Error("Operação impossível com a consulta aberta");
    field->index_ = FieldCount();
    fields_.push_back(field);
}

// The fields after the removed one shift down by one index.
void TDataSet::RemoveField(TField* field) {
    auto it = std::find(fields_.begin(), fields_.end(), field);
    if (it == fields_.end()) return;
    size_t index = size_t(it - fields_.begin());
    fields_.erase(it);
    for (size_t i = index; i < fields_.size(); ++i) fields_[i]->index_ = int(i);
    field->index_ = -1;
    // A field freed while the dataset is open takes its values along.
    auto drop = [index](std::unique_ptr<Values>& v) {
        if (v && index < v->size()) v->erase(v->begin() + long(index));
    };
    // Values are kept by field index, so the removed field's slot is cut from the edit buffer and
    // from every held or deleted row that has values of its own. Rows still read from the result
    // need nothing, as they go by ColumnIndex.
    if (index < edit_.size()) edit_.erase(edit_.begin() + long(index));
    for (auto* list : {&rows_, &deleted_})
        for (Row& r : *list) {
            drop(r.base);
            drop(r.current);
        }
}

void TDataSet::FieldIndexError(int index) {
    throw rtl::EListError("Índice fora dos limites da lista (" + std::to_string(index) + ")");
}

TField* TDataSet::FindField(const String& name) const {
    for (TField* f : fields_)
        if (rtl::SameText(f->FieldName, name)) return f;
    return nullptr;
}

TField* TDataSet::FieldByName(const String& name) const {
    if (TField* f = FindField(name)) return f;
    Error("Campo '" + name + "' não encontrado");
}

// ---------------------------------------------------------------- values

Variant TDataSet::BaseValue(const Row& row, size_t field) const {
    // Values of the row's own win over the result. A row made by Post (source -1) or a field
    // without a column reads as Null, and a column of another type than the field is converted to
    // the field's type.
    if (row.base) return (*row.base)[field];
    const TField* f = fields_[field];
    if (row.source < 0 || f->ColumnIndex < 0) return rtl::Null;
    Variant v = result_->Value(row.source, f->ColumnIndex);
    if (result_->Column(f->ColumnIndex).type != f->DataType()) return ConvertForType(f->DataType(), v);
    return v;
}

// A cached change (current) hides the stored values (base).
Variant TDataSet::RowValue(const Row& row, size_t field) const {
    return row.current ? (*row.current)[field] : BaseValue(row, field);
}

TDataSet::Values TDataSet::RowValues(const Row& row) const {
    Values v(fields_.size());
    for (size_t i = 0; i < v.size(); ++i) v[i] = RowValue(row, i);
    return v;
}

TDataSet::Values TDataSet::BaseValues(const Row& row) const {
    Values v(fields_.size());
    for (size_t i = 0; i < v.size(); ++i) v[i] = BaseValue(row, i);
    return v;
}

// A row read through ReadRecord wins, except the current row while it is being edited or inserted:
// there the edit buffer shows, so the text being typed is what is read.
Variant TDataSet::FieldValue(const TField& field) const {
    if (field.index_ < 0 || !Active()) return rtl::Null;
    size_t i = size_t(field.index_);
    if (shown_ >= 0 && !(shown_ == cur_ && state_ != dsBrowse)) return RowValue(rows_[size_t(shown_)], i);
    if (state_ == dsEdit || state_ == dsInsert) return edit_[i];
    if (cur_ < 0) return rtl::Null;
    return RowValue(rows_[size_t(cur_)], i);
}

// A record being inserted has no old values.
Variant TDataSet::FieldOldValue(const TField& field) const {
    if (field.index_ < 0 || !Active() || state_ == dsInsert || cur_ < 0) return rtl::Null;
    return BaseValue(rows_[size_t(cur_)], size_t(field.index_));
}

// Converting happens before anything is stored, so a bad value leaves the buffer untouched.
void TDataSet::SetFieldValue(TField& field, const Variant& value) {
    if (state_ != dsEdit && state_ != dsInsert) Error("A consulta não está em edição nem em inclusão");
    if (field.ReadOnly) Error("Campo '" + field.DisplayLabel() + "' não pode ser alterado");
    size_t i = size_t(field.index_);
    Variant converted = ConvertForType(field.DataType(), value);
    // The value is in place before OnValidate runs, so the handler can read it through the field.
    // When the handler throws, the earlier value comes back and modified_ stays as it was.
    Variant previous = std::move(edit_[i]);
    edit_[i] = std::move(converted);
    if (field.OnValidate) {
        try {
            field.OnValidate(&field);
        } catch (...) {
            edit_[i] = std::move(previous);
            throw;
        }
    }
    modified_ = true;
    if (field.OnChange) field.OnChange(&field);
    DataEvent(deFieldChange, &field);
}

// ---------------------------------------------------------------- navigation

void TDataSet::BeginScroll(int row) {
    // The row the cursor goes to is read first: one that cannot be read
    // (its log-on lost) fails the move before it starts, and the dataset
    // stays on a row it can show.
    if (row >= 0 && size_t(row) < rows_.size()) {
        // Only a row that has no values of its own and was not read yet needs this. IsNull on its
        // first column is what makes the driver read it, and a failing read throws here, before
        // BeforeScroll.
        const Row& r = rows_[size_t(row)];
        if (!r.base && r.source >= 0 && result_ && !result_->Read(r.source) && result_->ColumnCount() > 0)
            result_->IsNull(r.source, 0);
    }
    if (BeforeScroll) BeforeScroll(this);
}

void TDataSet::EndScroll() {
    DataEvent(deDataSetScroll);
    if (AfterScroll) AfterScroll(this);
}

void TDataSet::First() {
    CheckBrowseMode();
    BeginScroll(0);
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    EndScroll();
}

// All rows are fetched first so that cur_ lands on the true last row, not just the last one held.
void TDataSet::Last() {
    CheckBrowseMode();
    FetchAll();
    BeginScroll(int(rows_.size()) - 1);
    cur_ = int(rows_.size()) - 1;
    eof_ = true;
    bof_ = rows_.empty();
    EndScroll();
}

// Example: cur_ 2 and distance 5 fetch up to 8 rows. If only 6 exist, target becomes 5, eof is set
// and 3 is returned, so the value returned is the distance actually moved. Moving forward at eof,
// or back at bof, returns 0 without events.
int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
    // When the dataset is empty cur_ is -1, and max with 0 keeps the fetch count from coming out
    // one short.
    if (distance > 0) FetchUpTo(size_t(std::max<int64_t>(cur_, 0) + distance + 1));
    const int n = RecordCount();
    int target = cur_ + distance;
    bool eof = false, bof = false;
    if (target >= n) {
        target = n - 1;
        eof = true;
    }
    if (target < 0) {
        target = n > 0 ? 0 : -1;
        bof = true;
    }
    BeginScroll(target);
    bof_ = bof;
    eof_ = eof;
    int moved = target - cur_;
    cur_ = target;
    EndScroll();
    return moved;
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

// RecNo is 1-based. It is -1 while inserting and on an empty dataset.
int TDataSet::RecNo() const {
    if (state_ == dsInsert || cur_ < 0) return -1;
    return cur_ + 1;
}

void TDataSet::SetRecNo(int recNo) {
    CheckBrowseMode();
    if (recNo > 0) FetchUpTo(size_t(recNo));
    // A number out of range, or the row already current, is ignored without any error or events.
    if (recNo < 1 || recNo > RecordCount() || recNo - 1 == cur_) return;
    BeginScroll(recNo - 1);
    cur_ = recNo - 1;
    bof_ = eof_ = false;
    EndScroll();
}

// Makes FieldValue read row RECNO for the duration of READ, without moving the cursor and without
// scroll events. shown_ is restored even when READ throws; for a number out of range READ is not
// called at all.
void TDataSet::ReadRecord(int recNo, const std::function<void()>& read) const {
    if (recNo < 1 || recNo > RecordCount()) return;
    const int saved = shown_;
    shown_ = recNo - 1;
    try {
        read();
    } catch (...) {
        shown_ = saved;
        throw;
    }
    shown_ = saved;
}

int TDataSet::FindRow(TBookmark id) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) return int(i);
    return -1;
}

// 0 stands for "no record", and BookmarkValid rejects it.
TBookmark TDataSet::GetBookmark() const {
    if (!Active() || state_ == dsInsert || cur_ < 0) return 0;
    return rows_[size_t(cur_)].id;
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const { return bookmark != 0 && FindRow(bookmark) >= 0; }

void TDataSet::GotoBookmark(TBookmark bookmark) {
    CheckBrowseMode();
    int row = FindRow(bookmark);
    if (row < 0) Error("Registro não encontrado");
    BeginScroll(row);
    cur_ = row;
    bof_ = eof_ = false;
    EndScroll();
}

bool TDataSet::Locate(const String& keyFields, const Variant& keyValue, TLocateOptions options) {
    return Locate(keyFields, std::vector<Variant>{keyValue}, options);
}

namespace {

// A Null or empty key matches only Null. Text fields, or any option, compare as strings: with
// loCaseInsensitive and loPartialKey, "ABC" matches key "ab" because "ABC" starts with "AB".
bool Matches(const TField& field, const Variant& value, const Variant& key, TLocateOptions options) {
    if (key.IsNull() || key.IsEmpty()) return value.IsNull();
    if (value.IsNull()) return false;
    if (field.DataType() == ftString || field.DataType() == ftMemo || (options & (loCaseInsensitive | loPartialKey))) {
        String a = value.AsString(), b = key.AsString();
        if (options & loCaseInsensitive) {
            a = rtl::AnsiUpperCase(a);
            b = rtl::AnsiUpperCase(b);
        }
        return (options & loPartialKey) ? a.compare(0, b.size(), b) == 0 : a == b;
    }
    try {
        // Other kinds compare as the field's type, so the key 5 finds 5.0 in a float field.
        return value == ConvertForType(field.DataType(), key);
    } catch (const rtl::Exception&) {
        return false;  // a key that is no value of the field's kind matches nothing
    }
}

}  // namespace

// The number of key names must equal the number of key values; an unknown name throws through
// FieldByName.
bool TDataSet::Locate(const String& keyFields, const std::vector<Variant>& keyValues, TLocateOptions options) {
    CheckBrowseMode();
    std::vector<TField*> keys;
    for (const String& name : SplitFieldNames(keyFields)) keys.push_back(FieldByName(name));
    if (keys.size() != keyValues.size()) Error("Número de valores diferente do número de campos da chave");
    auto matches = [&](size_t r) {
        bool all = true;
        for (size_t k = 0; k < keys.size() && all; ++k)
            all = Matches(*keys[k], RowValue(rows_[r], size_t(keys[k]->index_)), keyValues[k], options);
        return all;
    };
    auto moveTo = [&](size_t r) {
        BeginScroll(int(r));
        cur_ = int(r);
        bof_ = eof_ = false;
        EndScroll();
        return true;
    };
    // The rows read first: those not read yet are read only when no other matches.
    // Reading one of them reads its neighbours too, so those not read are
    // taken before any is: each of them is compared once it is read.
    std::vector<size_t> unread;
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].source >= 0 && !result_->Read(rows_[r].source))
            unread.push_back(r);
        else if (matches(r))
            return moveTo(r);
    // Among the rows still on the server the driver finds the row, where it
    // can, without reading those before it.
    if (result_ && !result_->AllFetched() && options == 0) {
        std::vector<int> columns;
        for (const TField* key : keys) columns.push_back(key->ColumnIndex);
        const int from = result_->RowCount();
        const int place = std::ranges::find(columns, -1) == columns.end() ? result_->Seek(columns, keyValues) : -2;
        if (place == -1) return false;
        if (place >= 0) {
            for (int i = from; i < result_->RowCount(); ++i) rows_.push_back(Row{nextId_++, i, usUnmodified, 0, nullptr, nullptr});
            // Seek may read rows up to the place it found, and those rows were appended above. The
            // target is counted back from the end, because rows_ differs from RowCount by inserted
            // and deleted rows. Example: 22 held with from 20, Seek reads up to 60, giving 62
            // rows; place 55 lands at 62 - 5 = 57.
            return moveTo(rows_.size() - size_t(result_->RowCount() - place));
        }
    }
    for (size_t r : unread)
        if (matches(r)) return moveTo(r);
    // The rest is fetched in growing batches, and only the new rows are compared.
    for (size_t r = rows_.size(); FetchMoreRows(NextFetch(rows_.size()));)
        for (; r < rows_.size(); ++r)
            if (matches(r)) return moveTo(r);
    return false;
}

// Finds the first row by exact match, fetching as it goes, and returns the value of RESULTFIELD
// without moving the cursor. It returns Null when no row matches.
Variant TDataSet::Lookup(const String& keyFields, const std::vector<Variant>& keyValues, const String& resultField) {
    CheckBrowseMode();
    std::vector<TField*> keys;
    for (const String& name : SplitFieldNames(keyFields)) keys.push_back(FieldByName(name));
    TField* result = FieldByName(resultField);
    if (keys.size() != keyValues.size()) Error("Número de valores diferente do número de campos da chave");
    for (size_t r = 0; r < rows_.size() || FetchMoreRows(NextFetch(rows_.size())); ++r) {
        bool all = true;
        for (size_t k = 0; k < keys.size() && all; ++k)
            all = Matches(*keys[k], RowValue(rows_[r], size_t(keys[k]->index_)), keyValues[k], 0);
        if (all) return RowValue(rows_[r], size_t(result->index_));
    }
    return rtl::Null;
}

// ---------------------------------------------------------------- editing

bool TDataSet::CanModify() const { return cachedUpdates_ || updateObject_ != nullptr; }

// modified_ is cleared here so that only changes made after the edit began count.
void TDataSet::StartEditing(TDataSetState state) {
    state_ = state;
    modified_ = false;
    DataEvent(deUpdateState);
}

void TDataSet::FinishEditing() {
    state_ = dsBrowse;
    edit_.clear();
    modified_ = false;
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
}

void TDataSet::Insert() { BeginInsert(false); }
void TDataSet::Append() { BeginInsert(true); }

// CheckBrowseMode first posts or cancels an edit already in progress.
void TDataSet::BeginInsert(bool append) {
    CheckBrowseMode();
    if (!CanModify()) Error("Os dados desta consulta não podem ser alterados");
    if (BeforeInsert) BeforeInsert(this);
    // An appended record goes after the rows still to be read.
    if (append) FetchAll();
    BeginScroll();
    // Insert puts the new record at the current row, or at 0 on an empty dataset; Append puts it
    // after every row.
    insertAt_ = append ? RecordCount() : std::max(cur_, 0);
    edit_.assign(fields_.size(), rtl::Null);
    StartEditing(dsInsert);
    try {
        // A failing OnNewRecord abandons the insert and the dataset returns to browse.
        if (OnNewRecord) OnNewRecord(this);
    } catch (...) {
        FinishEditing();
        throw;
    }
    // Defaults set by OnNewRecord are no change of the user's.
    modified_ = false;
    DataEvent(deDataSetChange);
    if (AfterInsert) AfterInsert(this);
    if (AfterScroll) AfterScroll(this);
}

// Edit on a record already being edited does nothing. On an empty dataset it starts an insert
// instead.
void TDataSet::Edit() {
    if (state_ == dsEdit || state_ == dsInsert) return;
    CheckActive();
    if (rows_.empty()) {
        Insert();
        return;
    }
    if (!CanModify()) Error("Os dados desta consulta não podem ser alterados");
    if (BeforeEdit) BeforeEdit(this);
    // The buffer starts as a copy of what the row shows, including a cached change.
    edit_ = RowValues(rows_[size_t(cur_)]);
    StartEditing(dsEdit);
    DataEvent(deRecordChange);
    if (AfterEdit) AfterEdit(this);
}

void TDataSet::UpdateRecord() {
    if (state_ != dsEdit && state_ != dsInsert) Error("A consulta não está em edição nem em inclusão");
    DataEvent(deUpdateRecord);
}

// UpdateRecord lets the controls write what is typed into the fields first. A control that refuses
// its text counts as an unsaved change.
bool TDataSet::HoldsUnsavedChange() {
    if (state_ == dsInsert) return true;
    if (state_ == dsEdit) {
        try {
            UpdateRecord();
        } catch (const rtl::Exception&) {
            return true;
        }
        // A handler may set a field to the value it has: that is no change.
        if (modified_)
            for (const TField* f : fields_)
                if (!(f->Value() == f->OldValue())) return true;
    }
    // Outside editing, only the cached changes not yet applied count.
    return Active() && UpdatesPending();
}

// Read-only fields are not checked, since the user cannot fill them.
void TDataSet::CheckRequired() const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i]->Required && !fields_[i]->ReadOnly && edit_[i].IsNull())
            Error("Campo '" + fields_[i]->DisplayLabel() + "' precisa ser preenchido");
}

// The order is: controls write their text, BeforePost runs, then the required fields are checked.
// A throw at any step leaves the dataset in edit with its buffer intact.
void TDataSet::Post() {
    UpdateRecord();
    DataEvent(deCheckBrowseMode);
    if (BeforePost) BeforePost(this);
    CheckRequired();
    if (state_ == dsEdit) {
        Row& row = rows_[size_t(cur_)];
        if (cachedUpdates_) {
            // Only the first change of a row takes a sequence number; later edits keep it, and an
            // inserted row stays usInserted.
            if (row.status == usUnmodified) {
                row.status = usModified;
                row.changeSeq = nextChange_++;
            }
            row.current = std::make_unique<Values>(edit_);
        } else {
            // The change is applied before the row takes the new values, so a failing apply leaves
            // the row as it was and the record still in edit.
            ApplyNow(ukModify, edit_, BaseValues(row));
            row.base = std::make_unique<Values>(edit_);
        }
    } else {
        // Source -1 marks a row that the result does not have.
        Row row{nextId_++, -1, usUnmodified, 0, nullptr, nullptr};
        if (cachedUpdates_) {
            row.status = usInserted;
            row.changeSeq = nextChange_++;
            row.current = std::make_unique<Values>(edit_);
        } else {
            ApplyNow(ukInsert, edit_, Values(fields_.size(), rtl::Null));
            row.base = std::make_unique<Values>(edit_);
        }
        rows_.insert(rows_.begin() + insertAt_, std::move(row));
        cur_ = insertAt_;
    }
    bof_ = eof_ = false;
    FinishEditing();
    if (AfterPost) AfterPost(this);
}

void TDataSet::Cancel() {
    if (state_ != dsEdit && state_ != dsInsert) return;
    if (BeforeCancel) BeforeCancel(this);
    FinishEditing();
    if (AfterCancel) AfterCancel(this);
}

// Deleting the record being inserted simply abandons it.
void TDataSet::Delete() {
    CheckActive();
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (rows_.empty()) Error("Operação impossível: a consulta não tem registros");
    if (!CanModify()) Error("Os dados desta consulta não podem ser alterados");
    DataEvent(deCheckBrowseMode);
    if (BeforeDelete) BeforeDelete(this);
    BeginScroll();
    auto it = rows_.begin() + cur_;
    if (cachedUpdates_) {
        // A cached insert that is then deleted was never stored, so it just vanishes. Any other
        // row moves to deleted_ with its old values, to be deleted on apply.
        if (it->status != usInserted) {
            it->status = usDeleted;
            it->changeSeq = nextChange_++;
            it->current.reset();
            deleted_.push_back(std::move(*it));
        }
    } else {
        Values old = BaseValues(*it);
        ApplyNow(ukDelete, old, old);
    }
    rows_.erase(it);
    // After the last row is deleted the cursor moves to the one before it, or to -1 when none is
    // left.
    if (cur_ >= RecordCount()) cur_ = RecordCount() - 1;
    bof_ = eof_ = rows_.empty();
    if (state_ == dsEdit)
        FinishEditing();
    else
        DataEvent(deDataSetChange);
    if (AfterDelete) AfterDelete(this);
    EndScroll();
}

// Any move or search therefore posts a modified edit, or cancels an unmodified one, before it
// runs.
void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (state_ == dsEdit || state_ == dsInsert) {
        UpdateRecord();
        if (modified_)
            Post();
        else
            Cancel();
    }
}

// ---------------------------------------------------------------- cached updates

void TDataSet::SetCachedUpdates(bool cached) {
    if (cached == cachedUpdates_) return;
    // Switching modes with cached changes pending would lose them or apply them the wrong way, so
    // it is refused.
    if (Active() && UpdatesPending()) Error("Operação impossível: há alterações ainda não gravadas");
    cachedUpdates_ = cached;
}

void TDataSet::SetUpdateObject(TDataSetUpdateObject* updateObject) {
    if (updateObject_) updateObject_->RemoveFreeNotification(this);
    updateObject_ = updateObject;
    // Registering for free notification lets Notification clear the pointer when the update object
    // is freed.
    if (updateObject_) updateObject_->FreeNotification(this);
}

void TDataSet::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    rtl::TComponent::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == updateObject_) updateObject_ = nullptr;
}

bool TDataSet::UpdatesPending() const {
    if (!deleted_.empty()) return true;
    return std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.status != usUnmodified; });
}

TUpdateStatus TDataSet::UpdateStatus() const {
    if (state_ == dsInsert) return usInserted;
    if (!Active() || cur_ < 0) return usUnmodified;
    return rows_[size_t(cur_)].status;
}

void TDataSet::ApplyRecord(TUpdateKind kind, const Values& newValues, const Values& oldValues) {
    if (!updateObject_) Error("Os dados desta consulta não podem ser alterados");
    updateObject_->Apply(*this, kind, TRecordValues{fields_, newValues, oldValues});
}

void TDataSet::RunAtomically(const std::function<void()>& work) {
    if (TDatabase* database = Database())
        database->RunAtomically(work);
    else
        work();
}

void TDataSet::ApplyNow(TUpdateKind kind, const Values& newValues, const Values& oldValues) {
    RunAtomically([&] { ApplyRecord(kind, newValues, oldValues); });
}

// All changes are applied in one atomic run, so a failure undoes the stored ones. The cached
// statuses stay as they are either way; CommitUpdates marks them stored.
void TDataSet::ApplyUpdates() {
    CheckBrowseMode();
    if (!UpdatesPending()) return;
    if (!updateObject_) Error("Os dados desta consulta não podem ser alterados");
    // Changes are stored in the order they were made, so that a row deleted
    // and then inserted again with the same key goes in the right order.
    std::vector<const Row*> changes;
    for (const Row& r : rows_)
        if (r.status != usUnmodified) changes.push_back(&r);
    for (const Row& r : deleted_) changes.push_back(&r);
    // Example: a row deleted at sequence 3 and a row inserted again with the same key at sequence
    // 5 go out as the delete first, then the insert.
    std::sort(changes.begin(), changes.end(), [](const Row* a, const Row* b) { return a->changeSeq < b->changeSeq; });
    auto applyAll = [&] {
        for (const Row* r : changes) {
            Values oldValues = BaseValues(*r);
            switch (r->status) {
                case usModified: ApplyRecord(ukModify, *r->current, oldValues); break;
                case usInserted: ApplyRecord(ukInsert, *r->current, Values(fields_.size(), rtl::Null)); break;
                case usDeleted: ApplyRecord(ukDelete, oldValues, oldValues); break;
                case usUnmodified: break;
            }
        }
    };
    RunAtomically(applyAll);
}

// The cached values become the row's stored values.
void TDataSet::CommitUpdates() {
    for (Row& r : rows_) {
        if (r.current) r.base = std::move(r.current);
        r.status = usUnmodified;
        r.changeSeq = 0;
    }
    deleted_.clear();
}

// Inserted rows go away, changed rows show their stored values again, and deleted rows return.
void TDataSet::CancelUpdates() {
    if (state_ == dsEdit || state_ == dsInsert) Cancel();
    std::erase_if(rows_, [](const Row& r) { return r.status == usInserted; });
    for (Row& r : rows_) {
        r.current.reset();
        r.status = usUnmodified;
        r.changeSeq = 0;
    }
    // Deleted rows come back where the result had them.
    for (Row& d : deleted_) {
        d.status = usUnmodified;
        d.changeSeq = 0;
        // A deleted row goes back before the first row of a later source index: source 4 among
        // sources 3 and 5 goes before 5. Rows in deleted_ come only from the result, so source -1
        // does not occur there.
        auto pos = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return d.source >= 0 && r.source > d.source; });
        rows_.insert(pos, std::move(d));
    }
    deleted_.clear();
    if (Active()) {
        // The cursor is clamped into the new row range; on an empty dataset it becomes -1.
        cur_ = std::min(std::max(cur_, 0), RecordCount() - 1);
        bof_ = eof_ = rows_.empty();
        DataEvent(deDataSetChange);
    }
}

void TDataSet::RevertRecord() {
    if (state_ == dsEdit || state_ == dsInsert) Cancel();
    if (!Active() || cur_ < 0) return;
    Row& r = rows_[size_t(cur_)];
    if (r.status == usInserted) {
        rows_.erase(rows_.begin() + cur_);
        if (cur_ >= RecordCount()) cur_ = RecordCount() - 1;
        bof_ = eof_ = rows_.empty();
    } else {
        r.current.reset();
        r.status = usUnmodified;
        r.changeSeq = 0;
    }
    DataEvent(deDataSetChange);
}

// VALUES are taken by field position; fields past their end keep the row's stored value. With 3
// fields and 2 values, the third is kept. The row ends up unmodified.
void TDataSet::RefreshRecord(const std::vector<Variant>& values) {
    if (state_ == dsEdit || state_ == dsInsert) Cancel();
    CheckActive();
    if (cur_ < 0) return;
    Row& r = rows_[size_t(cur_)];
    auto base = std::make_unique<Values>(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i)
        (*base)[i] = i < values.size() ? ConvertForType(fields_[i]->DataType(), values[i]) : BaseValue(r, i);
    r.base = std::move(base);
    r.current.reset();
    r.status = usUnmodified;
    r.changeSeq = 0;
    DataEvent(deDataSetChange);
}

// The value goes into the edit buffer, the stored values and any cached values alike, so it never
// counts as a change of the user's.
void TDataSet::RefreshField(TField& field, const Variant& value) {
    CheckActive();
    if (field.DataSet() != this || field.index_ < 0) Error("Campo '" + field.FieldName + "' não encontrado");
    const size_t i = size_t(field.index_);
    const Variant stored = ConvertForType(field.DataType(), value);
    if (state_ == dsEdit || state_ == dsInsert) edit_[i] = stored;
    if (state_ != dsInsert && cur_ >= 0) {
        Row& r = rows_[size_t(cur_)];
        if (!r.base) r.base = std::make_unique<Values>(BaseValues(r));
        (*r.base)[i] = stored;
        if (r.current) (*r.current)[i] = stored;
    }
    DataEvent(deRecordChange);
}

// ---------------------------------------------------------------- data sources

void TDataSet::AddDataSource(TDataSource* source) {
    // Adding a source twice keeps one entry, so it gets each event once.
    if (std::find(dataSources_.begin(), dataSources_.end(), source) == dataSources_.end()) dataSources_.push_back(source);
}

void TDataSet::RemoveDataSource(TDataSource* source) { std::erase(dataSources_, source); }

// Calls nest: only the last EnableControls acts, and it sends a single deDataSetChange when events
// were held back.
void TDataSet::EnableControls() {
    if (disableCount_ > 0 && --disableCount_ == 0 && changedWhileDisabled_) {
        changedWhileDisabled_ = false;
        DataEvent(deDataSetChange);
    }
}

void TDataSet::NotifySources(TDataEvent event, TField* field) {
    // State, record-update and browse-mode checks still go through while disabled, because posting
    // and editing depend on the controls answering them.
    if (disableCount_ > 0 && event != deUpdateState && event != deUpdateRecord && event != deCheckBrowseMode) {
        changedWhileDisabled_ = true;
        return;
    }
    if (dataSources_.empty()) return;
    for (TDataSource* source : std::vector<TDataSource*>(dataSources_)) source->DataEvent(event, field);
}

}  // namespace db
