#pragma once
// TQuery: a dataset over one statement of SQL lines with parameters, run on
// the database found by its DatabaseName. With a DataSource it is a detail
// query: its unbound parameters take the master's fields of the same names,
// and it opens again whenever the master moves to another record.

#include <memory>

#include "platform/db/dataset.h"
#include "platform/db/params.h"

namespace db {

class TDataSource;

class TQuery : public TDataSet {
public:
    explicit TQuery(rtl::TComponent* owner = nullptr);
    ~TQuery() override;
    const char* ClassName() const override { return "TQuery"; }

    String DatabaseName;
    // Changing the statement closes the query and reads its parameters anew,
    // keeping the values of those whose names stay.
    rtl::TStringList SQL;
    TParams Params;
    bool ParamCheck = true;
    // Read on demand, the result's columns (separated by ';') that order its
    // rows uniquely: each screen is then read by a statement of its own,
    // after the last key held and in the keys' order (which takes the place
    // of the statement's ORDER BY), so that the first screen costs what a
    // screen costs however many rows the statement has. Keys are never null.
    String FetchKeyFields;
    bool RequestLive = false;
    // The statement holds what a user typed (a criterion): every run of it
    // is read-only and leaves the session as it found it, its rows read
    // whole (DriverConnection::ExecuteReadOnly).
    bool UserCriterion = false;

    TParam* ParamByName(const String& name) { return Params.ParamByName(name); }
    int ParamCount() const { return Params.Count(); }

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);

    // Runs a statement that returns no rows (or ignores them).
    void ExecSQL();
    void Prepare() { prepared_ = true; }
    void UnPrepare() { prepared_ = false; }
    bool Prepared() const { return prepared_; }
    // Rows the last ExecSQL inserted, changed or deleted.
    int64_t RowsAffected() const { return rowsAffected_; }

    // EDatabaseError when no database has the query's name.
    TDatabase* Database() const override;
    String StatementText() const override { return SQL.Text(); }

protected:
    std::unique_ptr<DriverResult> OpenCursor() override;
    void CloseCursor() override;
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    class MasterLink;
    std::unique_ptr<DriverResult> Run(bool onDemand);
    std::vector<BindValue> Binds() const;
    void SetDatabaseRegistration(bool active);

    bool prepared_ = false;
    int64_t rowsAffected_ = -1;
    TDataSource* dataSource_ = nullptr;
    std::unique_ptr<MasterLink> masterLink_;
    TDatabase* registeredWith_ = nullptr;
};

}  // namespace db
