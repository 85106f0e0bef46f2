#pragma once
// TUpdateSQL: the statements that store a changed record of a dataset with
// cached updates. Parameters name the record's fields: ":CODIGO" takes the
// new value, ":OLD_CODIGO" the value the database holds.

#include <memory>
#include <vector>

#include "platform/db/dataset.h"

namespace db {

// A change or delete that found no row: another user changed the row since
// it was read (its columns no longer hold what was read), or deleted it.
class ERecordChanged : public rtl::EDatabaseError {
public:
    ERecordChanged(bool deleted, String keyFields, std::vector<Variant> keyValues);
    const char* ClassName() const override { return "ERecordChanged"; }
    // The row is gone, not only changed.
    bool Deleted;
    // The fields the statement found the row by (its "OLD_" binds),
    // separated by ';', and the values it looked for, so that the row can
    // be found again once the rows are read anew.
    String KeyFields;
    std::vector<Variant> KeyValues;
};

class TUpdateSQL : public TDataSetUpdateObject {
public:
    explicit TUpdateSQL(rtl::TComponent* owner = nullptr);
    ~TUpdateSQL() override;
    const char* ClassName() const override { return "TUpdateSQL"; }

    rtl::TStringList ModifySQL;
    rtl::TStringList InsertSQL;
    rtl::TStringList DeleteSQL;
    rtl::TStrings& SQL(TUpdateKind kind);

    // A statement that is only a comment stores nothing. A change writes
    // only the assignments of ModifySQL whose fields the user changed
    // (assignments of constants go along with them; with no field changed
    // nothing is written), and only where each column it writes still holds
    // what was read, so that a change of another user is never overwritten
    // nor undone. A column whose field the dataset's own select list
    // computes (sql::ComputedColumns: an aliased call, NVL, CASE, cast,
    // arithmetic, literal or sub-query, not a bare column) has no such
    // check; a column of a view or of a sub-query in FROM read by its bare
    // name keeps it, whatever the view computes. A change or delete that
    // then finds no row fails with ERecordChanged; an INSERT, UPDATE or
    // DELETE that touches other than one row fails (EDatabaseError, with
    // the rows it touched), so that a change never silently misses its row.
    void Apply(TDataSet& dataSet, TUpdateKind kind, const TRecordValues& values) override;
    // The fields whose stored values (":OLD_" parameters) the delete
    // statement finds its row by.
    std::vector<String> KeyFields() const override;

private:
    struct TModify;
    std::unique_ptr<TModify> modify_;
    // The columns the dataset's statement COMPUTED_OF computes.
    String computedOf_;
    std::vector<std::string> computed_;
};

}  // namespace db
