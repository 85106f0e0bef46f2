#pragma once
// What the engine asks of a database driver: a live connection that runs
// statements with named binds and hands back their rows. The statements are
// the system's own dialect; a driver translates what its server needs.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/fieldtypes.h"

namespace db {

struct ColumnDesc {
    String name;           // as the dataset names the field
    TFieldType type = ftUnknown;
    int size = 0;          // characters of a string column, 0 when unbounded
    int precision = 0;     // of a numeric column, 0 when not declared
    int scale = 0;
};

// How the texts of a result's cells are reached without a call of the
// result's own: FN(CTX, ROW, COLUMN) gives the text the server sent, ended
// by a zero; an empty text may be a NULL (IsNull tells).
using CellTextFn = const char* (*)(const void* ctx, int row, int col);
struct CellTexts {
    CellTextFn fn = nullptr;
    const void* ctx = nullptr;
};

// The rows of a statement, kept by the driver as the server sent them; the
// datasets read their values from here without copying the rows.
class DriverResult {
public:
    virtual ~DriverResult() = default;
    virtual int ColumnCount() const = 0;
    virtual const ColumnDesc& Column(int col) const = 0;
    virtual int RowCount() const = 0;
    virtual bool IsNull(int row, int col) const = 0;
    // The value in the variant kind of the column's field type; Null for NULL.
    virtual Variant Value(int row, int col) const = 0;
    // The text the server sent for a cell that is not NULL, where the
    // driver keeps it; false otherwise. It lives as long as the result.
    virtual bool Text(int /*row*/, int /*col*/, std::string_view& /*text*/) const { return false; }
    // Where every row is held as the server sent it, in one piece, for the
    // result's whole life: how its cells' texts are reached directly, so
    // that a reader of many values makes no call per value for them. Empty
    // otherwise (Text serves).
    virtual CellTexts DirectTexts() const { return {}; }
    // Rows changed by an INSERT, UPDATE or DELETE; -1 for other statements.
    virtual int64_t RowsAffected() const = 0;
    // True when the statement returns rows (a query), even none.
    virtual bool HasRows() const = 0;
    // A result read on demand holds the rows read so far (RowCount) and
    // reads up to COUNT more, every row left when COUNT is negative. Returns
    // the rows read; 0 once every row is there.
    virtual int FetchMore(int /*count*/) { return 0; }
    virtual bool AllFetched() const { return true; }
    // A result read by keys finds, after the rows held, the first row whose
    // COLUMNS hold VALUES (numbers or texts) without reading the rows before
    // it: the screen from that row on is read, and the rows between stay on
    // the server until a row among them is asked for (RowCount covers them).
    // The row's place (from 0); -1 when no row has them; -2 when the result
    // cannot seek so (the caller reads on instead).
    virtual int Seek(const std::vector<int>& /*columns*/, const std::vector<Variant>& /*values*/) { return -2; }
    // Whether ROW's values are here (a row between those read after a Seek
    // is read once asked for).
    virtual bool Read(int /*row*/) const { return true; }
    // Every row of the statement, also those still on the server (asked of
    // the server once, while rows are left there). Until the server's count
    // is in (TotalRowsExact), an estimate that does not keep the user
    // waiting; asking again reads the count once it is done.
    virtual int64_t TotalRows() { return RowCount(); }
    virtual bool TotalRowsExact() const { return true; }
    // Whether asking again may still bring the server's count in: false
    // once it is in, or once it cannot be had (the estimate then stands).
    virtual bool TotalRowsPending() const { return false; }
};

struct BindValue {
    std::string name;
    TFieldType type = ftUnknown;
    Variant value;  // Null binds NULL
    // The server takes the value, written as its type writes it, as the
    // type of what it meets (as it takes a text), so that a value compares
    // with a column of another kind as Oracle compares them.
    bool untyped = false;
};

class DriverConnection {
public:
    virtual ~DriverConnection() = default;
    // Runs one statement. Inside a transaction a failing statement is undone
    // alone and the transaction stays usable. EDatabaseError on failure.
    virtual std::unique_ptr<DriverResult> Execute(std::string_view sql, const std::vector<BindValue>& binds) = 0;
    // Runs a query whose rows come from the server as they are asked for:
    // FIRSTROWS of them now, the rest through the result's FetchMore. A
    // statement that cannot be read so comes back whole, as from Execute.
    // The result must not outlive the connection's log-on.
    virtual std::unique_ptr<DriverResult> ExecuteOnDemand(std::string_view sql, const std::vector<BindValue>& binds,
                                                          int /*firstRows*/) {
        return Execute(sql, binds);
    }
    // Reads a query screen by screen: KEYS are result columns that order its
    // rows uniquely (ascending, never null). Each read is a statement of its
    // own that takes the rows after the last key held, in the keys' order,
    // in place of the statement's ORDER BY; the statement's other clauses
    // choose them. So the first screen costs what a screen costs, however
    // many rows the statement has. A statement that cannot be read so is
    // read on demand as by ExecuteOnDemand.
    virtual std::unique_ptr<DriverResult> ExecuteByKeys(std::string_view sql, const std::vector<BindValue>& binds,
                                                        const std::vector<String>& /*keys*/, int firstRows) {
        return ExecuteOnDemand(sql, binds, firstRows);
    }

    // Runs a query that holds text a user typed (a criterion) so that it
    // leaves the database and the session as it found them: read-only, in a
    // transaction (or, inside one, behind a savepoint) that is undone once
    // its rows are read, whole. No routine it calls can write, and no setting
    // it changes (company, search path, role), no lock it takes, outlives
    // it. Anything but one query is refused.
    virtual std::unique_ptr<DriverResult> ExecuteReadOnly(std::string_view sql, const std::vector<BindValue>& binds) = 0;
    // Rows received from the server since the log-on.
    virtual int64_t RowsReceived() const { return 0; }
    virtual void StartTransaction() = 0;
    // Starts a read-only transaction whose statements all see the data as
    // it stood when its first statement began: what other connections
    // commit meanwhile stays unseen until it ends.
    virtual void StartSnapshot() { StartTransaction(); }
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;
    // Marks a point inside the open transaction that a failure can go back to.
    virtual void Savepoint(const std::string& name) = 0;
    virtual void RollbackToSavepoint(const std::string& name) = 0;
    virtual void ReleaseSavepoint(const std::string& name) = 0;
    // False once the connection is gone, also when the server ended the
    // session while the connection was idle.
    virtual bool Alive() const = 0;
};

// The engine's way to log on by itself with a database's parameters
// (name=value lines such as SERVER NAME, USER NAME, PASSWORD).
using DriverFactory = std::unique_ptr<DriverConnection> (*)(const rtl::TStrings& params);
void RegisterDriver(const String& driverName, DriverFactory factory);
std::unique_ptr<DriverConnection> ConnectDriver(const String& driverName, const rtl::TStrings& params);

// The host's open database handle: it owns one live connection, which a
// TDatabase can adopt and let go of without logging on or off.
class TDBHandle {
public:
    explicit TDBHandle(std::unique_ptr<DriverConnection> connection) : connection_(std::move(connection)) {}
    DriverConnection& Connection() const { return *connection_; }

private:
    std::unique_ptr<DriverConnection> connection_;
};

// What a server's error means, as the driver classifies it, so that code
// above the driver needs no server's codes.
enum class TDBErrorKind {
    ekOther,
    // A named object (table, sequence, schema, routine) that is not there or
    // is not of the kind the statement needs.
    ekObjectMissing,
    // The connection is gone (the server ended the session, went down, or
    // cannot be reached): nothing of the statement was kept.
    ekConnectionLost,
    // A row would repeat the key of a unique index (its name in Constraint).
    ekDuplicateKey,
};
using enum TDBErrorKind;

// Errors the server reports, with its own code (SQLSTATE) beside the text.
class EDBEngineError : public rtl::EDatabaseError {
public:
    EDBEngineError(String message, String code, TDBErrorKind kind = ekOther, String constraint = String())
        : EDatabaseError(std::move(message)), ErrorCode(std::move(code)), Kind(kind), Constraint(std::move(constraint)) {}
    const char* ClassName() const override { return "EDBEngineError"; }
    String ErrorCode;
    TDBErrorKind Kind;
    // The index or constraint the statement broke, as the schema names it
    // (lower case); empty when none.
    String Constraint;
};

}  // namespace db
