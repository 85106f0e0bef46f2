#pragma once
// TUpdateSQL: the statements that store a changed record of a dataset with
// cached updates. Parameters name the record's fields: ":CODIGO" takes the
// new value, ":OLD_CODIGO" the value the database holds.

#include <array>
#include <memory>

#include "platform/db/dataset.h"

namespace db {

class TQuery;

class TUpdateSQL : public TDataSetUpdateObject {
public:
    explicit TUpdateSQL(rtl::TComponent* owner = nullptr);
    ~TUpdateSQL() override;
    const char* ClassName() const override { return "TUpdateSQL"; }

    rtl::TStringList ModifySQL;
    rtl::TStringList InsertSQL;
    rtl::TStringList DeleteSQL;
    rtl::TStrings& SQL(TUpdateKind kind);

    // A statement that is only a comment stores nothing. An INSERT, UPDATE
    // or DELETE that touches other than one row fails (EDatabaseError, with
    // the rows it touched), so that a change never silently misses its row.
    void Apply(TDataSet& dataSet, TUpdateKind kind, const TRecordValues& values) override;
    // The fields whose stored values (":OLD_" parameters) the delete
    // statement finds its row by.
    std::vector<String> KeyFields() const override;

private:
    std::array<std::unique_ptr<TQuery>, 3> queries_;
};

}  // namespace db
