#pragma once
// A database of the test program's own, cloned from the template that the
// test run built, and dropped when the program ends.

#include <memory>
#include <string>

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace testsupport {

class TestDatabase {
public:
    // The program's database, made on first use.
    static TestDatabase& Get();

    const std::string& Name() const { return name_; }
    // Parameters that log on to it (SERVER NAME=...).
    rtl::TStringList Params() const;
    // A new live connection, as the host hands one over.
    std::unique_ptr<db::TDBHandle> NewHandle() const;
    // Runs statements on a connection of its own, outside any test's
    // transaction (PostgreSQL's own dialect, no binds).
    void Exec(const std::string& sql) const;
    // The first column of the first row, as text ("" for NULL or no row).
    std::string Scalar(const std::string& sql) const;
    // The demo data of database/demo, loaded once per program.
    void LoadDemoData() const;

    ~TestDatabase();

private:
    TestDatabase();
    std::string name_;
};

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
