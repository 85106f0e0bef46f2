/*
 * Gives each test program a PostgreSQL database of its own and ways to reach it. The first Get
 * clones the template under a unique name, sets the application role's password and default
 * grants, and the destructor drops the database at exit. Administrative SQL goes through Run. Run
 * keeps one libpq session in admin_ under a try-lock, resets it after each idle end and drops it
 * otherwise; a concurrent caller gets a throwaway connection. Application-side access goes through
 * NewHandle and TestConnection, which log on with Params and take TOREL_USER. Free helpers seed
 * users and companies, fix a session's clock and build the cached-updates detail query.
 */
#include "tests/support/testdb.h"

#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/db/postgres/pgdriver.h"
#include "platform/db/updatesql.h"

namespace testsupport {

namespace {

using Session = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// Only dbname is passed. libpq takes host, port and user from the PG* variables the constructor
// exported. On a failed log-on the Session still frees the PGconn while the exception unwinds.
Session Admin(const std::string& dbname) {
    const char* keys[] = {"dbname", nullptr};
    const char* values[] = {dbname.c_str(), nullptr};
    Session c(PQconnectdbParams(keys, values, 0), &PQfinish);
    if (PQstatus(c.get()) != CONNECTION_OK) throw std::runtime_error("test database: " + std::string(PQerrorMessage(c.get())));
    return c;
}

// Returns the first cell only when scalar is set and the result has at least one row and one
// column, otherwise "". The PGresult is cleared on both the error and the success path.
std::string RunOn(PGconn* c, const std::string& sql, bool scalar) {
    PGresult* r = PQexec(c, sql.c_str());
    auto status = PQresultStatus(r);
    std::string out;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::string m = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error("test database: " + m + " in: " + sql);
    }
    if (scalar && PQntuples(r) > 0 && PQnfields(r) > 0) out = PQgetvalue(r, 0, 0);
    PQclear(r);
    return out;
}

// With a zero timeout poll answers at once. Any nonzero result, data or an error, counts as
// readable.
bool Readable(PGconn* c) {
    pollfd p{PQsocket(c), POLLIN, 0};
    return poll(&p, 1, 0) != 0;
}

}  // namespace

// A function-local static, built on the first call and destroyed at exit, which drops the
// database.
TestDatabase& TestDatabase::Get() {
    static TestDatabase instance;
    return instance;
}

TestDatabase::TestDatabase() {
    // Overwriting these makes this process and every child program it starts reach the test
    // cluster.
    setenv("PGHOST", TOREL_TEST_PGHOST, 1);
    setenv("PGPORT", "5432", 1);
    setenv("PGUSER", "postgres", 1);
    // A process id can come again within one run: a random part keeps the
    // names of two programs' databases apart.
    name_ = "test_" + std::to_string(getpid()) + "_" + std::to_string(std::random_device{}() % 1000000);
    // Copying the template's files is quicker than writing them again
    // through the write-ahead log, and every test program does it.
    RunOn(Admin("postgres").get(), "CREATE DATABASE " + name_ + " TEMPLATE torel_template STRATEGY = FILE_COPY", false);
    // A setting the test gave before stays: it may be the one under test.
    rolePassword_ = "TESTSUPPORTROLEPASSWORD000001";
    Exec("SELECT torel_define_role('TOREL_USER', '" + rolePassword_ + "')");
    setenv("TOREL_ROLE_PASSWORD", rolePassword_.c_str(), 0);
    // The schemas and tables a test makes for itself are the application's
    // to use, as those of the system's own schemas are.
    Exec("ALTER DEFAULT PRIVILEGES GRANT USAGE ON SCHEMAS TO torel_user;"
         "ALTER DEFAULT PRIVILEGES GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO torel_user;"
         "ALTER DEFAULT PRIVILEGES GRANT USAGE, SELECT ON SEQUENCES TO torel_user");
}

void RegisterLogOnAsAdministrator() {
    TestDatabase::Get().Exec(
        "INSERT INTO torel.usuario (usuario, nome, codigo_empresa_padrao, administrador) "
        "VALUES ('POSTGRES', 'Administrador do Sistema', 1, 'S') "
        "ON CONFLICT (usuario) DO UPDATE SET administrador = 'S'");
}

void DefineEmpresas(const std::string& rows) {
    TestDatabase::Get().Exec("INSERT INTO torel_fis.empresa (codigo_empresa, razao_social) VALUES " + rows +
                             " ON CONFLICT (codigo_empresa) DO UPDATE"
                             " SET razao_social = excluded.razao_social, logotipo = excluded.logotipo");
}

void TestDatabase::DefineRolePassword(const std::string& password) {
    Exec("SELECT torel_define_role('TOREL_USER', '" + password + "')");
    rolePassword_ = password;
    setenv("TOREL_ROLE_PASSWORD", password.c_str(), 1);
}

// Connecting to "postgres" is needed because a database cannot be dropped from a session on
// itself. Exceptions are swallowed so the destructor never throws.
TestDatabase::~TestDatabase() {
    if (admin_) PQfinish(admin_);
    try {
        RunOn(Admin("postgres").get(), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)", false);
    } catch (...) {
        // The cluster is thrown away with the build tree.
    }
}

rtl::TStringList TestDatabase::Params() const {
    rtl::TStringList p;
    p.Add("SERVER NAME=" + name_);
    p.Add("USER NAME=POSTGRES");
    return p;
}

std::unique_ptr<db::TDBHandle> TestDatabase::NewHandle() const {
    auto handle = std::make_unique<db::TDBHandle>(db::postgres::Connect(Params()));
    // The role password must be the current rolePassword_, so DefineRolePassword changes what
    // later handles send.
    handle->Connection().Execute("SET ROLE TOREL_USER IDENTIFIED BY " + rolePassword_, {});
    return handle;
}

std::string TestDatabase::Run(const std::string& sql, bool scalar) const {
    // A thread that finds the kept session busy does not wait. It uses a temporary connection,
    // closed when that statement's Session goes out of scope.
    std::unique_lock<std::mutex> kept(adminLock_, std::try_to_lock);
    if (!kept.owns_lock()) return RunOn(Admin(name_).get(), sql, scalar);
    auto drop = [this] {
        PQfinish(admin_);
        admin_ = nullptr;
    };
    // An idle session has nothing to read: one the server ended since (a
    // test's restart or termination) has its farewell waiting.
    if (admin_ && (PQstatus(admin_) != CONNECTION_OK || Readable(admin_))) drop();
    // release moves ownership into admin_. From then on drop or the destructor frees it.
    if (!admin_) admin_ = Admin(name_).release();
    // A failure, a transaction left open or a session ended by the statement
    // itself: the next call logs on again.
    std::string out;
    try {
        out = RunOn(admin_, sql, scalar);
    } catch (...) {
        drop();
        throw;
    }
    // A statement such as a BEGIN without COMMIT leaves the session mid-transaction. Resetting it
    // would not end that transaction, so it is closed and its result still returned.
    if (PQtransactionStatus(admin_) != PQTRANS_IDLE) {
        drop();
        return out;
    }
    try {
        // DISCARD ALL clears settings, temporary tables and prepared statements, so the next
        // caller sees a fresh session. If it fails, the session is just dropped.
        RunOn(admin_, "DISCARD ALL", false);
    } catch (...) {
        drop();
    }
    return out;
}

void TestDatabase::Exec(const std::string& sql) const { Run(sql, false); }

std::string TestDatabase::Scalar(const std::string& sql) const { return Run(sql, true); }

void TestDatabase::WaitFor(const std::string& sql, const std::string& value) const {
    while (Scalar(sql) != value) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void TestDatabase::LoadDemoData() const {
    // loaded turns true only after every file has run. If a file throws, a later call starts again
    // from the first file.
    static bool loaded = false;
    if (loaded) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(TOREL_DEMO_DIR))
        if (entry.path().extension() == ".sql") files.push_back(entry.path());
    // directory_iterator gives no order, so the files are sorted by path: "01_x.sql" runs before
    // "02_y.sql".
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Exec(text.str());
    }
    loaded = true;
}

// poll with no descriptors only sleeps 5 ms between reads of the count while it is still pending.
int CountedRows(const db::TDataSet& dataset) {
    int count = dataset.TotalRecordCount();
    while (dataset.TotalRecordCountPending()) {
        ::poll(nullptr, 0, 5);
        count = dataset.TotalRecordCount();
    }
    return count;
}

// Keyed by the logon's own session id, so only that session's clock moves, and a second call
// replaces the first through the upsert. An empty fixed stores NULL. std::to_string writes the
// offset with six decimals: 90 becomes 90.000000.
void SetClock(db::DriverConnection& logon, const std::string& fixed, double offsetSeconds) {
    const std::string key = logon.Execute("SELECT public.torel_id_sessao()", {})->Value(0, 0).AsString();
    TestDatabase::Get().Exec("INSERT INTO public.torel_relogio (id_sessao, fixo, deslocamento_segundos) VALUES ('" +
                             key + "', " + (fixed.empty() ? std::string("NULL") : "'" + fixed + "'") + ", " +
                             std::to_string(offsetSeconds) +
                             ") ON CONFLICT (id_sessao) DO UPDATE SET fixo = excluded.fixo, "
                             "deslocamento_segundos = excluded.deslocamento_segundos");
}

TestConnection::TestConnection() : handle_(TestDatabase::Get().NewHandle()) {
    database_.SetDatabaseName("Data_Base");
    database_.Params.Assign(TestDatabase::Get().Params());
    database_.SetHandle(handle_.get());
}

std::unique_ptr<db::TQuery> TestConnection::Query(const std::string& sql) {
    auto q = std::make_unique<db::TQuery>();
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

int64_t TestConnection::Count(const std::string& table) {
    auto q = Query("SELECT COUNT(*) FROM " + table);
    q->Open();
    return q->Fields(0)->AsLargeInt();
}

// Both objects belong to owner, and the lambda holds proximaChave by reference, so that int must
// outlive the query. With proximaChave 5, two new rows posted with no ID get 5 and 6, leaving 7.
// Modify and delete find the row by OLD_ID, the key before the edit.
db::TQuery* AbreTabelaTesteDetalhe(rtl::TComponent& owner, int& proximaChave) {
    auto* tabela = new db::TQuery(&owner);
    tabela->SetName("Q_Teste");
    tabela->DatabaseName = "Data_Base";
    tabela->SQL.Add("select id, descricao, quantidade from torel.teste_detalhe order by id");
    tabela->SetCachedUpdates(true);
    auto* update = new db::TUpdateSQL(&owner);
    update->InsertSQL.Add("insert into torel.teste_detalhe (id, descricao, quantidade) values (:ID, :DESCRICAO, :QUANTIDADE)");
    update->ModifySQL.Add("update torel.teste_detalhe set descricao = :DESCRICAO, quantidade = :QUANTIDADE where id = :OLD_ID");
    update->DeleteSQL.Add("delete from torel.teste_detalhe where id = :OLD_ID");
    tabela->SetUpdateObject(update);
    tabela->BeforePost = [&proximaChave](db::TDataSet* ds) {
        if (ds->FieldByName("ID")->IsNull()) ds->FieldByName("ID")->SetAsInteger(proximaChave++);
    };
    tabela->Open();
    return tabela;
}

}  // namespace testsupport
