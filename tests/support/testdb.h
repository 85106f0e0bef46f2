#pragma once
// A database of the test program's own, cloned from the template that the
// test run built, and dropped when the program ends.

#include <memory>
#include <mutex>
#include <string>

#include "platform/db/database.h"
#include "platform/db/query.h"

struct pg_conn;  // libpq's PGconn

namespace testsupport {

class TestDatabase {
public:
    // The program's database, made on first use.
    static TestDatabase& Get();

    const std::string& Name() const { return name_; }
    // Parameters that log on to it as the installation's log-on does (SERVER
    // NAME=..., USER NAME=POSTGRES): an ordinary role without rights of its
    // own until it takes the application role.
    rtl::TStringList Params() const;
    // A new live connection, as the host hands one over: logged on with
    // Params() and holding the application role TOREL_USER.
    std::unique_ptr<db::TDBHandle> NewHandle() const;
    // Gives the application role TOREL_USER this password, in the database
    // and in the installation's setting TOREL_ROLE_PASSWORD (the environment,
    // which the programs the test runs inherit); NewHandle takes the role
    // with it from then on. The program's database starts with a password of
    // the test support's own (and the setting with it, unless the test set
    // one before).
    void DefineRolePassword(const std::string& password);
    const std::string& RolePassword() const { return rolePassword_; }
    // Runs statements on a connection of its own, as the database's
    // administrator, outside any test's transaction (PostgreSQL's own
    // dialect, no binds). Each call finds that session as a new one: the
    // connection is kept between calls only when it ends idle, and is reset
    // then.
    void Exec(const std::string& sql) const;
    // The first column of the first row, as text ("" for NULL or no row).
    std::string Scalar(const std::string& sql) const;
    // Asks again and again until the value is VALUE: for what the server or
    // another process does in its own time (a session ending after its
    // client left, stations reaching a lock). A wait that never ends is the
    // test runner's time-out to stop.
    void WaitFor(const std::string& sql, const std::string& value) const;
    // The demo data of database/demo, loaded once per program.
    void LoadDemoData() const;

    ~TestDatabase();

private:
    TestDatabase();
    // Runs `sql` on the kept administrator's connection, or on one of its
    // own while another thread holds that one.
    std::string Run(const std::string& sql, bool scalar) const;
    std::string name_;
    std::string rolePassword_;
    // A log-on costs the server more than most statements a test checks
    // with, and a test checks with many.
    mutable std::mutex adminLock_;
    mutable pg_conn* admin_ = nullptr;
};

// Registers the installation's log-on POSTGRES as the plant's administrator,
// who may work in every company (SET_EMPRESA makes current only a company
// where the user may work).
void RegisterLogOnAsAdministrator();

// Stores the companies ROWS ("(code, 'name'), ..."), in place of what an
// earlier test of the program stored under their codes, a logo included.
void DefineEmpresas(const std::string& rows);

// Stops the clock of LOGON's session at FIXED ('YYYY-MM-DD HH24:MI:SS'; empty
// keeps it running) and shifts it by OFFSETSECONDS, for SYSDATE and every
// other reading of the server's time. The database's administrator does it:
// the application role cannot.
void SetClock(db::DriverConnection& logon, const std::string& fixed, double offsetSeconds = 0);

// The count of DATASET's rows once the server has taken it (asked again
// until then, as a scroll bar does): every row of its statement.
int CountedRows(const db::TDataSet& dataset);

// A TDatabase named "Data_Base" on the program's database, with its own
// connection; the datasets of a test find it by that name.
class TestConnection {
public:
    TestConnection();
    db::TDatabase& Database() { return database_; }
    // A query on "Data_Base" with the given statement.
    std::unique_ptr<db::TQuery> Query(const std::string& sql);
    int64_t Count(const std::string& table);

private:
    db::TDatabase database_;
    std::unique_ptr<db::TDBHandle> handle_;
};

// The cached-updates query over torel.teste_detalhe (id, descricao,
// quantidade) that the window tests edit, owned by `owner` and opened; a new
// row takes its key from `proximaChave` when it is posted, as the list
// windows' rules give it.
db::TQuery* AbreTabelaTesteDetalhe(rtl::TComponent& owner, int& proximaChave);

}  // namespace testsupport
