#include <gtest/gtest.h>

#include "platform/db/lostrows.h"
#include "platform/db/updatesql.h"
#include "tests/support/testdb.h"

using namespace db;
using testsupport::TestConnection;
using testsupport::TestDatabase;

TEST(Connection, AFailedStatementInsideATransactionLeavesItUsable) {
    TestDatabase::Get().Exec("CREATE TABLE IF NOT EXISTS log (n numeric(9))");
    TestConnection conn;
    TDatabase& database = conn.Database();
    database.StartTransaction();
    conn.Query("INSERT INTO log VALUES (1)")->ExecSQL();
    EXPECT_THROW(conn.Query("INSERT INTO log VALUES ('não é número')")->ExecSQL(), rtl::EDatabaseError);
    // The next statement on the same connection still works and commits.
    auto q = conn.Query("SELECT COUNT(*) FROM log");
    q->Open();
    EXPECT_EQ(q->Fields(0)->AsInteger(), 1);
    conn.Query("INSERT INTO log VALUES (2)")->ExecSQL();
    database.Commit();
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT string_agg(n::text, ',' ORDER BY n) FROM log"), "1,2");
    EXPECT_NO_THROW(database.Commit());  // nothing open: nothing to do
}

TEST(Connection, DatabasesAreFoundByNameWithoutRegardToCase) {
    TestConnection conn;
    auto q = std::make_unique<TQuery>();
    q->DatabaseName = "data_base";
    q->SQL.SetText("SELECT 1 AS UM FROM DUAL");
    q->Open();
    EXPECT_EQ(q->Fields(0)->AsInteger(), 1);
    q->DatabaseName = "Outra";
    q->Close();
    EXPECT_THROW(q->Open(), rtl::EDatabaseError);
}

TEST(Connection, AdoptingAHandleRunsNoAfterConnectButALogOnDoes) {
    int runs = 0;
    auto handle = TestDatabase::Get().NewHandle();
    TDatabase adopted;
    adopted.AfterConnect = [&](rtl::TComponent*) { ++runs; };
    adopted.SetHandle(handle.get());
    EXPECT_TRUE(adopted.Connected());
    EXPECT_EQ(runs, 0);
    adopted.SetHandle(nullptr);  // let go: the handle stays open for its owner
    EXPECT_FALSE(adopted.Connected());
    EXPECT_TRUE(handle->Connection().Alive());

    TDatabase own;
    own.SetDatabaseName("Propria");
    own.Params.Assign(TestDatabase::Get().Params());
    own.AfterConnect = [&](rtl::TComponent*) { ++runs; };
    own.Open();
    EXPECT_EQ(runs, 1);
    own.Close();

    own.AfterConnect = [](rtl::TComponent*) { throw rtl::EDatabaseError("papel recusado"); };
    EXPECT_THROW(own.Open(), rtl::EDatabaseError);
    EXPECT_FALSE(own.Connected());  // a failing after-connect fails the log-on

    own.Params.SetValues("SERVER NAME", "banco_que_nao_existe");
    own.AfterConnect = nullptr;
    EXPECT_THROW(own.Open(), rtl::EDatabaseError);
}

TEST(Connection, ClosingTheDatabaseClosesItsDataSets) {
    TestConnection conn;
    auto a = conn.Query("SELECT 1 FROM DUAL");
    auto b = conn.Query("SELECT 2 FROM DUAL");
    a->Open();
    b->Open();
    EXPECT_EQ(conn.Database().DataSetCount(), 2);
    conn.Database().CloseDataSets();
    EXPECT_FALSE(a->Active());
    EXPECT_FALSE(b->Active());
    EXPECT_EQ(conn.Database().DataSetCount(), 0);
}

namespace {

// What a log-on prepares: the role and the current company, as one line.
std::string RoleAndCompany(const std::string& database = "Data_Base") {
    TQuery q;
    q.DatabaseName = database;
    q.SQL.SetText("SELECT current_user || '/' || TOREL.PKG_TOREL.GET_EMPRESA S, pg_backend_pid() PID FROM DUAL");
    q.Open();
    return q.Fields(0)->AsString();
}

std::string BackendOf(const std::string& database = "Data_Base") {
    TQuery q;
    q.DatabaseName = database;
    q.SQL.SetText("SELECT pg_backend_pid() PID FROM DUAL");
    q.Open();
    return q.Fields(0)->AsString();
}

// Ends the backend as a restart of the server would, waiting until it is gone.
void TerminateBackend(const std::string& pid) {
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT pg_terminate_backend(" + pid + ", 5000)"), "t");
}

void Execute(const std::string& sql, const std::string& database = "Data_Base") {
    TQuery q;
    q.DatabaseName = database;
    q.SQL.SetText(sql);
    q.ExecSQL();
}

// The steps the library's shared connection runs after a log-on of its own.
void PrepareLogOn(const std::string& database, int company) {
    testsupport::RegisterLogOnAsAdministrator();
    Execute("SET ROLE TOREL_USER IDENTIFIED BY " + TestDatabase::Get().RolePassword(), database);
    TQuery q;
    q.DatabaseName = database;
    q.SQL.SetText("BEGIN TOREL.PKG_TOREL.SET_EMPRESA(:empresa); END;");
    q.ParamByName("empresa")->SetAsFloat(company);
    q.ExecSQL();
}

// The error of the next statement: its code beside its text.
std::string FailureOf(const std::string& sql, const std::string& database = "Data_Base") {
    try {
        Execute(sql, database);
    } catch (const EDBEngineError& e) {
        return e.ErrorCode + " " + e.Message;
    }
    return "no error";
}

}  // namespace

// After a server restart Oracle's session is gone (ORA-03113, then ORA-03114
// on every call): nothing the log-on prepared survives. A log-on of the
// database's own is made again with its after-connect steps, so the next
// statements run with the role and the company they had.
TEST(Connection, ALostLogOnOfItsOwnLogsOnAgainWithItsSteps) {
    TDatabase own;
    own.SetDatabaseName("Propria");
    own.Params.Assign(TestDatabase::Get().Params());
    int logOns = 0;
    bool refuse = false;
    own.AfterConnect = [&](rtl::TComponent*) {
        ++logOns;
        if (refuse) throw rtl::EDatabaseError("papel recusado");
        PrepareLogOn("Propria", 3);
    };
    own.Open();
    EXPECT_EQ(RoleAndCompany("Propria"), "torel_user/3");
    const std::string first = BackendOf("Propria");

    // The loss is seen before the next statement is sent: it runs on a new
    // log-on, with the steps.
    TerminateBackend(first);
    EXPECT_EQ(RoleAndCompany("Propria"), "torel_user/3");
    EXPECT_NE(BackendOf("Propria"), first);
    EXPECT_EQ(logOns, 2);

    // A log-on again whose steps fail is no log-on: the statements keep
    // failing, and the next attempt that succeeds has the steps again.
    TerminateBackend(BackendOf("Propria"));
    refuse = true;
    EXPECT_THROW(BackendOf("Propria"), rtl::EDatabaseError);
    EXPECT_THROW(BackendOf("Propria"), rtl::EDatabaseError);
    EXPECT_TRUE(own.Connected());
    refuse = false;
    EXPECT_EQ(RoleAndCompany("Propria"), "torel_user/3");
}

// The shared connection is the host's handle: its log-on steps are the
// host's, which the library cannot run again. Once lost it keeps failing
// with a clear error, never running on as a session without its company.
TEST(Connection, ALostAdoptedHandleKeepsFailingWithAClearError) {
    auto host = TestDatabase::Get().NewHandle();
    TDatabase adopted;
    adopted.SetDatabaseName("Adotada");
    adopted.SetHandle(host.get());
    PrepareLogOn("Adotada", 3);  // what the host's log-on did
    EXPECT_EQ(RoleAndCompany("Adotada"), "torel_user/3");

    TerminateBackend(BackendOf("Adotada"));
    EXPECT_THROW(BackendOf("Adotada"), EDBEngineError);
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(FailureOf("SELECT TOREL.PKG_TOREL.GET_EMPRESA FROM DUAL", "Adotada"),
                  "08003 A conexão com o banco de dados foi perdida");
    EXPECT_THROW(adopted.StartTransaction(), EDBEngineError);
    adopted.SetHandle(nullptr);
}

// A handle adopted in place of a lost one gives back what the datasets
// showed, whatever another station did meanwhile: each reads its rows again
// on the new log-on and stands on its record again, found by its update
// object's key, else by all its values, else at the same place; one that
// was editing without a change edits its row again while the row is there,
// one holding a typed value keeps it, unsaved, with its rows.
TEST(Connection, ALostHandleReplacedReadsEveryDataSetAgainOnItsRecord) {
    const struct {
        const char* meanwhile;
        int byKey, byValues;
    } cases[] = {
        {"SELECT 1", 30, 30},
        {"INSERT INTO lido VALUES (5, 'E')", 30, 30},
        {"INSERT INTO lido VALUES (5, 'E'); UPDATE lido SET nome = 'X' WHERE n = 30", 30, 20},
        {"DELETE FROM lido WHERE n = 30", 40, 40},
    };
    TestDatabase::Get().Exec("CREATE TABLE IF NOT EXISTS lido (n numeric(9) PRIMARY KEY, nome varchar(20))");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        TestDatabase::Get().Exec("DELETE FROM lido; INSERT INTO lido VALUES (10, 'A'), (20, 'B'), (30, 'C'), (40, 'D')");
        auto lost = TestDatabase::Get().NewHandle();
        auto fresh = TestDatabase::Get().NewHandle();
        TDatabase adopted;
        adopted.SetDatabaseName("Adotada");
        adopted.SetHandle(lost.get());
        TUpdateSQL upd;
        upd.DeleteSQL.SetText("DELETE FROM lido WHERE n = :OLD_N");
        auto query = [&](bool keyed) {
            auto q = std::make_unique<TQuery>();
            q->DatabaseName = "Adotada";
            q->SQL.SetText("SELECT n, nome FROM lido ORDER BY n");
            q->SetCachedUpdates(true);
            if (keyed) q->SetUpdateObject(&upd);
            q->Open();
            EXPECT_TRUE(q->Locate("N", Variant(30)));
            return q;
        };
        auto byKey = query(true), byValues = query(false), editing = query(true), typed = query(true);
        editing->Edit();
        typed->Edit();
        typed->FieldByName("NOME")->SetAsString("DIGITADO");

        TerminateBackend(BackendOf("Adotada"));
        TestDatabase::Get().Exec(c.meanwhile);
        EXPECT_TRUE(adopted.HoldsUnsavedChanges());
        bool ran = false;
        adopted.ReplaceLostHandle(fresh.get(), [&] { ran = true; });
        EXPECT_TRUE(ran);
        EXPECT_EQ(byKey->FieldByName("N")->AsInteger(), c.byKey);
        EXPECT_EQ(byValues->FieldByName("N")->AsInteger(), c.byValues);
        // A row deleted meanwhile is not edited: the one in its place is another.
        EXPECT_EQ(editing->State(), c.byKey == 30 ? dsEdit : dsBrowse);
        EXPECT_EQ(editing->FieldByName("N")->AsInteger(), c.byKey);
        EXPECT_EQ(typed->State(), dsEdit);
        EXPECT_EQ(typed->FieldByName("NOME")->AsString(), "DIGITADO");
        EXPECT_EQ(std::to_string(byKey->RecordCount()), TestDatabase::Get().Scalar("SELECT count(*) FROM lido"));
        typed->Cancel();
        EXPECT_FALSE(adopted.HoldsUnsavedChanges());
        adopted.SetHandle(nullptr);
    }
}

namespace {

// What WORK on a list raises after its session was lost: "" when it
// succeeds.
std::string Raised(const std::function<void()>& work) {
    try {
        work();
    } catch (const EDBEngineError& e) {
        return "the driver's " + e.ErrorCode + " " + e.Message;
    } catch (const rtl::EDatabaseError& e) {
        return e.Message;
    }
    return "";
}

// A list of 300 rows read on demand through the database "Lista", by
// screens of KEYS ("": through a cursor), on the handle LOST adopted from
// the host or on a log-on of its own; NOME is changed and rows deleted
// through its key.
struct TListaLonga {
    std::unique_ptr<TDBHandle> lost = TestDatabase::Get().NewHandle();
    std::unique_ptr<TDBHandle> fresh = TestDatabase::Get().NewHandle();
    TDatabase database;
    TUpdateSQL upd;
    TQuery q;

    TListaLonga(bool adopted, const char* keys, bool cached) {
        TestDatabase::Get().Exec(
            "CREATE TABLE IF NOT EXISTS muitas (n numeric(9) PRIMARY KEY, nome varchar(20));"
            "DELETE FROM muitas; INSERT INTO muitas SELECT g, 'L' || g FROM generate_series(1, 300) g");
        database.SetDatabaseName("Lista");
        if (adopted)
            database.SetHandle(lost.get());
        else {
            database.Params.Assign(TestDatabase::Get().Params());
            database.AfterConnect = [](rtl::TComponent*) { PrepareLogOn("Lista", 3); };
        }
        upd.ModifySQL.SetText("UPDATE muitas SET nome = :NOME WHERE n = :OLD_N");
        upd.DeleteSQL.SetText("DELETE FROM muitas WHERE n = :OLD_N");
        q.DatabaseName = "Lista";
        q.SQL.SetText("SELECT n, nome FROM muitas ORDER BY n");
        q.FetchOnDemand = true;
        q.FetchKeyFields = keys;
        q.SetCachedUpdates(cached);
        q.SetUpdateObject(&upd);
    }
    ~TListaLonga() {
        q.Close();
        database.SetHandle(nullptr);
    }
};

}  // namespace

// A list read on demand, its first screen held and a change typed when the
// server ends its session. The change saves once on the log-on that takes
// the lost one's place; the rows held stay readable, and those the lost
// session had not sent are never asked of a connection again: the user
// reads that the list must be opened anew (not that the connection is
// being made again, which would have the user repeat a read that can never
// succeed), and so it is, on the new log-on.
TEST(Connection, AListHoldingAChangeWhenItsSessionIsLostKeepsItsRowsAndSaysTheRestMustBeOpenedAnew) {
    const struct {
        const char* caso;
        bool adopted;       // else a log-on of its own, made again
        const char* keys;   // read by screens of these keys; "": through a cursor
        bool keepLost;      // the host keeps the lost handle alive
        bool cached;
    } cases[] = {
        {"the host's handle replaced, the lost one kept", true, "", true, true},
        {"the host's handle replaced, the lost one freed, screens by key", true, "N", false, false},
        {"a log-on of its own made again", false, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        TListaLonga lista(c.adopted, c.keys, c.cached);
        TQuery& q = lista.q;
        TDatabase& database = lista.database;
        q.Open();
        ASSERT_LT(q.RecordCount(), 300);
        const int held = q.RecordCount();
        q.Edit();
        q.FieldByName("NOME")->SetAsString("DIGITADO");

        TerminateBackend(BackendOf("Lista"));
        auto save = [&] {
            if (q.State() == dsEdit) q.Post();
            if (c.cached) {
                q.ApplyUpdates();
                q.CommitUpdates();
            }
        };
        if (c.adopted) {
            // Until the host logs on again the save fails as the connection's
            // loss, and the change stays to be saved.
            EXPECT_EQ(Raised(save), "the driver's 08003 A conexão com o banco de dados foi perdida");
            EXPECT_TRUE(database.HoldsUnsavedChanges());
            database.ReplaceLostHandle(lista.fresh.get());
        }
        if (!c.keepLost) lista.lost.reset();
        EXPECT_EQ(q.FieldByName("NOME")->AsString(), "DIGITADO");
        save();
        EXPECT_EQ(TestDatabase::Get().Scalar("SELECT string_agg(n::text, ',') FROM muitas WHERE nome = 'DIGITADO'"), "1");
        EXPECT_FALSE(database.HoldsUnsavedChanges());

        EXPECT_EQ(q.TotalRecordCount(), held);
        EXPECT_TRUE(q.TotalRecordCountExact());  // the rows held are all there are to read
        const std::pair<const char*, std::function<void()>> reads[] = {
            {"past the rows held", [&] { q.MoveBy(held + 10); }},
            {"the last row", [&] { q.Last(); }},
            {"a row not held", [&] { q.Locate("N", Variant(held + 50)); }},
        };
        for (const auto& [read, how] : reads) {
            SCOPED_TRACE(read);
            q.First();
            EXPECT_EQ(Raised(how), kLinhasDaConexaoPerdida);
        }
        q.First();
        EXPECT_EQ(Raised([&] { q.MoveBy(held - 1); }), "");
        EXPECT_EQ(q.FieldByName("N")->AsInteger(), held);
        EXPECT_TRUE(q.Locate("N", Variant(1)));
        EXPECT_EQ(q.FieldByName("NOME")->AsString(), "DIGITADO");

        q.Close();
        q.Open();
        q.Last();
        EXPECT_EQ(q.RecordCount(), 300);
        EXPECT_EQ(q.FieldByName("NOME")->AsString(), "L300");
    }
}

// A list read by screens of its key, sought deep (the rows between the
// first screen and the one sought are left on the server) and kept across
// a lost session with a change, which it then saves on the new handle.
// Going into the rows the lost session had not sent fails and leaves the
// list on the row it stood on; a row deleted in front of them leaves it on
// one of them. Either way a second lost session is replaced, the list read
// again on the new handle, on its row or at its place.
TEST(Connection, AListLostTwiceStandsOnARowItCanShowAndTheNewHandleIsAdopted) {
    const struct {
        const char* caso;
        bool deleteRow;  // else a scroll into the rows not sent
        int standsOn;    // the row (N) the list stands on at the end
    } cases[] = {
        {"a scroll into the rows the lost session had not sent", false, 100},
        {"the row in front of them deleted", true, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        auto second = TestDatabase::Get().NewHandle();  // outlives the list's database, which ends on it
        TListaLonga lista(true, "N", false);
        TQuery& q = lista.q;
        TDatabase& database = lista.database;
        // As the list's grid does, every move shows the row moved to.
        q.AfterScroll = [](TDataSet* d) { d->FieldByName("NOME")->AsString(); };
        q.Open();
        ASSERT_EQ(q.RecordCount(), 100);
        ASSERT_TRUE(q.Locate("N", Variant(290)));
        ASSERT_TRUE(q.Locate("N", Variant(100)));
        q.Edit();
        q.FieldByName("NOME")->SetAsString("DIGITADO");

        TerminateBackend(BackendOf("Lista"));
        database.ReplaceLostHandle(lista.fresh.get());
        q.Post();
        if (c.deleteRow) {
            // Stored; the row now in its place cannot be shown.
            EXPECT_EQ(Raised([&] { q.Delete(); }), kLinhasDaConexaoPerdida);
            EXPECT_EQ(TestDatabase::Get().Scalar("SELECT count(*) FROM muitas WHERE n = 100"), "0");
        } else {
            EXPECT_EQ(Raised([&] { q.Next(); }), kLinhasDaConexaoPerdida);
            EXPECT_EQ(q.FieldByName("N")->AsInteger(), 100);
        }

        TerminateBackend(BackendOf("Lista"));
        EXPECT_EQ(Raised([&] { database.ReplaceLostHandle(second.get()); }), "");
        int standsOn = 0;
        EXPECT_EQ(Raised([&] { standsOn = q.FieldByName("N")->AsInteger(); }), "");
        EXPECT_EQ(standsOn, c.standsOn);
        EXPECT_EQ(Raised([&] { q.Next(); }), "");
        EXPECT_EQ(q.FieldByName("N")->AsInteger(), c.standsOn + 1);
        EXPECT_EQ(TestDatabase::Get().Scalar("SELECT string_agg(n::text, ',') FROM muitas WHERE nome = 'DIGITADO'"),
                  c.deleteRow ? "" : "100");
    }
}

// A transaction lost with the connection is not continued by a new one: the
// statements fail, its commit fails, its rollback ends it, and only then is
// the log-on made again.
TEST(Connection, ATransactionLostWithTheConnectionIsNeverContinuedSilently) {
    TestDatabase::Get().Exec("CREATE TABLE IF NOT EXISTS perdida (n numeric(9))");
    TDatabase own;
    own.SetDatabaseName("Propria");
    own.Params.Assign(TestDatabase::Get().Params());
    own.AfterConnect = [](rtl::TComponent*) { PrepareLogOn("Propria", 3); };
    own.StartTransaction();
    Execute("INSERT INTO perdida VALUES (1)", "Propria");
    TerminateBackend(BackendOf("Propria"));
    EXPECT_THROW(Execute("INSERT INTO perdida VALUES (2)", "Propria"), EDBEngineError);
    EXPECT_EQ(FailureOf("INSERT INTO perdida VALUES (3)", "Propria"), "08003 A conexão com o banco de dados foi perdida");
    EXPECT_TRUE(own.InTransaction());
    EXPECT_THROW(own.Commit(), EDBEngineError);
    EXPECT_FALSE(own.InTransaction());
    EXPECT_EQ(RoleAndCompany("Propria"), "torel_user/3");
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT count(*) FROM perdida"), "0");

    // Rolling back ends the lost transaction quietly, by the database or by
    // the statement: the server undid it.
    for (bool statement : {false, true}) {
        own.StartTransaction();
        Execute("INSERT INTO perdida VALUES (4)", "Propria");
        TerminateBackend(BackendOf("Propria"));
        EXPECT_THROW(Execute("INSERT INTO perdida VALUES (5)", "Propria"), EDBEngineError);
        if (statement)
            EXPECT_NO_THROW(Execute("ROLLBACK", "Propria"));
        else
            EXPECT_NO_THROW(own.Rollback());
        EXPECT_FALSE(own.InTransaction());
        Execute("INSERT INTO perdida VALUES (6)", "Propria");
    }
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT string_agg(n::text, ',') FROM perdida"), "6,6");
}

// The application's savepoints, as Oracle keeps them: ROLLBACK TO undoes the
// work since the savepoint and keeps the savepoint; one never set is an
// error that leaves the transaction usable (ORA-01086).
TEST(Connection, ApplicationSavepointsWorkInsideTheTransaction) {
    TestDatabase::Get().Exec("CREATE TABLE IF NOT EXISTS marcos (n numeric(9) PRIMARY KEY)");
    TestConnection conn;
    TDatabase& database = conn.Database();
    auto rows = [&] {
        auto q = conn.Query("SELECT NVL(WM_CONCAT(n), '-') L FROM (SELECT n FROM marcos ORDER BY n)");
        q->Open();
        return q->Fields(0)->AsString();
    };
    struct Case {
        std::vector<const char*> statements;  // a leading '!' marks one that must fail
        const char* rows;                     // what the transaction then holds
    } const cases[] = {
        {{"INSERT INTO marcos VALUES (1)", "SAVEPOINT a", "INSERT INTO marcos VALUES (2)", "ROLLBACK TO SAVEPOINT a"}, "1"},
        // The savepoint stays after going back to it, and can be gone back to again.
        {{"SAVEPOINT a", "INSERT INTO marcos VALUES (1)", "ROLLBACK TO a", "INSERT INTO marcos VALUES (2)",
          "rollback work to savepoint A;"},
         "-"},
        // Going back to the outer savepoint ends the inner one.
        {{"SAVEPOINT a", "INSERT INTO marcos VALUES (1)", "SAVEPOINT b", "INSERT INTO marcos VALUES (2)",
          "ROLLBACK TO a", "!ROLLBACK TO b", "INSERT INTO marcos VALUES (3)"},
         "3"},
        // A failed statement between leaves the savepoints as they were.
        {{"SAVEPOINT a", "INSERT INTO marcos VALUES (1)", "!INSERT INTO marcos VALUES (1)", "INSERT INTO marcos VALUES (2)",
          "ROLLBACK TO SAVEPOINT a", "INSERT INTO marcos VALUES (4)"},
         "4"},
        {{"INSERT INTO marcos VALUES (5)", "!ROLLBACK TO SAVEPOINT nunca", "INSERT INTO marcos VALUES (6)"}, "5,6"},
        // Inside an anonymous block, as one call.
        {{"BEGIN INSERT INTO marcos VALUES (7); SAVEPOINT c; INSERT INTO marcos VALUES (8); ROLLBACK TO c; END;"}, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statements.back());
        database.StartTransaction();
        for (const char* sql : c.statements) {
            if (*sql == '!')
                EXPECT_THROW(conn.Query(sql + 1)->ExecSQL(), EDBEngineError) << sql;
            else
                EXPECT_NO_THROW(conn.Query(sql)->ExecSQL()) << sql;
        }
        EXPECT_EQ(rows(), c.rows);
        database.Rollback();
    }

    // The savepoint of the platform's all-or-nothing work around them.
    database.StartTransaction();
    conn.Query("SAVEPOINT a")->ExecSQL();
    database.RunAtomically([&] { conn.Query("INSERT INTO marcos VALUES (9)")->ExecSQL(); });
    EXPECT_THROW(database.RunAtomically([&] {
        conn.Query("INSERT INTO marcos VALUES (10)")->ExecSQL();
        conn.Query("INSERT INTO marcos VALUES (10)")->ExecSQL();
    }),
                 EDBEngineError);
    EXPECT_EQ(rows(), "9");
    conn.Query("ROLLBACK TO SAVEPOINT a")->ExecSQL();
    EXPECT_EQ(rows(), "-");
    database.Rollback();

    // Work whose block commits on its own ends its transaction, whichever
    // opened it; nothing is left to commit or release after it.
    for (bool aberta : {false, true}) {
        SCOPED_TRACE(aberta ? "inside an open transaction" : "in its own");
        if (aberta) database.StartTransaction();
        const std::string n = aberta ? "12" : "11";
        EXPECT_NO_THROW(database.RunAtomically(
            [&] { conn.Query("BEGIN INSERT INTO marcos VALUES (" + n + "); COMMIT; END;")->ExecSQL(); }));
        EXPECT_FALSE(database.InTransaction());
        EXPECT_EQ(TestDatabase::Get().Scalar("SELECT count(*) FROM marcos WHERE n = " + n), "1");
    }
}

// A unit of work commits when it succeeds, also a transaction that its
// caller had opened; a failure, or nothing to keep, undoes only its own
// work and leaves the caller's transaction open with its earlier work. A
// unit inside another is part of it: only the outermost commits. What waits
// for the commit is told only of committed work, and never of undone work.
TEST(Connection, AUnitOfWorkCommitsAlsoTheCallersTransactionAndAFailureUndoesOnlyItself) {
    TestDatabase::Get().Exec("CREATE TABLE IF NOT EXISTS unidades (nome varchar(20) PRIMARY KEY)");
    TestConnection conn;
    TDatabase& database = conn.Database();
    auto gravadas = [] {
        return TestDatabase::Get().Scalar("SELECT coalesce(string_agg(nome, ',' ORDER BY nome), '-') FROM unidades");
    };
    auto insere = [&](const char* nome) {
        conn.Query(std::string("INSERT INTO unidades VALUES ('") + nome + "')")->ExecSQL();
    };
    enum Fim { Grava, Falha, NadaAGuardar };
    struct Case {
        const char* what;
        bool chamador;     // the caller has a transaction open, with its own row
        int externa;       // -1: no outer unit; else how the outer unit ends
        Fim fim;           // how the unit ends
        const char* logo;  // committed right after
        const char* avisado;  // committed when the after-commit action ran ("" never ran)
    } const cases[] = {
        {"alone", false, -1, Grava, "unidade", "unidade"},
        {"alone, failed", false, -1, Falha, "-", ""},
        {"alone, nothing to keep", false, -1, NadaAGuardar, "-", ""},
        {"in the caller's", true, -1, Grava, "chamador,unidade", "chamador,unidade"},
        {"in the caller's, failed", true, -1, Falha, "-", ""},
        {"in the caller's, nothing to keep", true, -1, NadaAGuardar, "-", ""},
        {"in an outer unit", true, Grava, Grava, "chamador,externa,unidade", "chamador,externa,unidade"},
        {"in an outer unit that fails", true, Falha, Grava, "-", ""},
        {"failed, in an outer unit", true, Grava, Falha, "chamador,externa", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase::Get().Exec("DELETE FROM unidades");
        std::string avisado;
        if (c.chamador) {
            database.StartTransaction();
            insere("chamador");
        }
        auto unidade = [&] {
            database.RunCommitted([&] {
                insere("unidade");
                database.AfterCommit([&] { avisado = gravadas(); });
                if (c.fim == Falha) throw rtl::Exception("falhou");
                // Inside an outer unit nothing is committed yet.
                if (c.externa >= 0) {
                    EXPECT_EQ(gravadas(), "-");
                }
                return c.fim == Grava;
            });
        };
        auto tenta = [](const std::function<void()>& f) {
            try {
                f();
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.Message, "falhou");
            }
        };
        if (c.externa < 0)
            tenta(unidade);
        else
            tenta([&] {
                database.RunCommitted([&] {
                    insere("externa");
                    tenta(unidade);
                    if (c.externa == Falha) throw rtl::Exception("falhou");
                });
            });
        EXPECT_EQ(gravadas(), c.logo);
        EXPECT_EQ(avisado, c.avisado);
        // A caller whose transaction is still open has its row in it, and
        // commits it.
        const bool aberta = c.chamador && std::string(c.logo) == "-";
        EXPECT_EQ(database.InTransaction(), aberta);
        if (aberta) {
            EXPECT_EQ(conn.Count("unidades where nome = 'chamador'"), 1);
            database.Commit();
            EXPECT_EQ(gravadas(), "chamador");
            EXPECT_EQ(avisado, "");
        }
    }
    // Outside a transaction an action is told at once.
    bool ja = false;
    database.AfterCommit([&] { ja = true; });
    EXPECT_TRUE(ja);
}

TEST(Connection, ReadsMadeTogetherSeeOneStateOfTheDataAndWhatTheCallerHeldOpenIsStoredFirst) {
    TestDatabase::Get().Exec("CREATE TABLE IF NOT EXISTS leituras (nome varchar(20) PRIMARY KEY)");
    TestConnection conn;
    TDatabase& database = conn.Database();
    const struct {
        bool chamador, aninhada;
    } casos[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& [chamador, aninhada] : casos) {
        SCOPED_TRACE(chamador ? "the caller holds a transaction" : aninhada ? "reads within reads" : "no transaction");
        TestDatabase::Get().Exec("DELETE FROM leituras; INSERT INTO leituras VALUES ('antes')");
        if (chamador) {
            database.StartTransaction();
            conn.Query("INSERT INTO leituras VALUES ('chamador')")->ExecSQL();
        }
        auto primeira = conn.Query("SELECT count(*) FROM leituras");
        auto segunda = conn.Query("SELECT count(*) FROM leituras");
        database.ReadConsistently([&] {
            primeira->Open();
            // Another station commits between the two reads.
            TestDatabase::Get().Exec("INSERT INTO leituras VALUES ('outra')");
            // Reads made together inside reads made together keep the
            // outer snapshot.
            if (aninhada)
                database.ReadConsistently([&] { segunda->Open(); });
            else
                segunda->Open();
        });
        const int esperadas = chamador ? 2 : 1;
        EXPECT_EQ(primeira->Fields(0)->AsInteger(), esperadas);
        EXPECT_EQ(segunda->Fields(0)->AsInteger(), esperadas);
        EXPECT_FALSE(database.InTransaction());
        // What the caller held open was stored before it was read.
        EXPECT_EQ(TestDatabase::Get().Scalar("SELECT count(*) FROM leituras WHERE nome = 'chamador'"),
                  chamador ? "1" : "0");
    }
    // A read that fails ends the snapshot and is what the caller sees.
    EXPECT_THROW(database.ReadConsistently([&] { conn.Query("SELECT * FROM nao_existe")->Open(); }), rtl::Exception);
    EXPECT_FALSE(database.InTransaction());
}

TEST(Connection, AFailedStatementLeavesNoSavepointOfTheDriversBehind) {
    TestDatabase::Get().Exec("CREATE TABLE IF NOT EXISTS restos (n numeric(9) PRIMARY KEY)");
    TestConnection conn;
    conn.Database().StartTransaction();
    conn.Query("INSERT INTO restos VALUES (1)")->ExecSQL();
    EXPECT_THROW(conn.Query("INSERT INTO restos VALUES (1)")->ExecSQL(), EDBEngineError);
    EXPECT_THROW(conn.Query("BEGIN INSERT INTO restos VALUES (2); INSERT INTO restos VALUES (1); END;")->ExecSQL(),
                 EDBEngineError);
    // Nothing of the driver's is left to release.
    EXPECT_THROW(conn.Database().Connection().ReleaseSavepoint("torel_statement"), EDBEngineError);
    conn.Database().Rollback();
}

// Oracle's DATE holds whole seconds; the platform's date-times are bound so,
// the milliseconds dropped: 23:59:59.700 stays on its day in a column of
// any precision.
TEST(Connection, DateTimesAreBoundInWholeSeconds) {
    TestDatabase::Get().Exec("CREATE TABLE IF NOT EXISTS momentos (n numeric(9), d timestamp(0), t timestamp(6))");
    TestConnection conn;
    struct Case {
        rtl::TDateTime value;
        const char* stored;  // in both columns
    } const cases[] = {
        {rtl::EncodeDate(2024, 3, 1) + rtl::EncodeTime(23, 59, 59, 700), "2024-03-01 23:59:59"},
        {rtl::EncodeDate(2024, 12, 31) + rtl::EncodeTime(23, 59, 59, 999), "2024-12-31 23:59:59"},
        {rtl::EncodeDate(2024, 3, 1) + rtl::EncodeTime(10, 20, 30, 499), "2024-03-01 10:20:30"},
        {rtl::EncodeDate(2024, 3, 1) + rtl::EncodeTime(10, 0, 0, 0), "2024-03-01 10:00:00"},
        // Half a millisecond before midnight is still the day it was.
        {rtl::EncodeDate(2024, 3, 2) - 0.4 / rtl::MSecsPerDay, "2024-03-01 23:59:59"},
        {-1.25, "1899-12-29 06:00:00"},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto q = conn.Query("INSERT INTO momentos VALUES (:n, :d, :d)");
        q->ParamByName("n")->SetAsInteger(++n);
        q->ParamByName("d")->SetAsDateTime(c.value);
        q->ExecSQL();
        const std::string where = " FROM momentos WHERE n = " + std::to_string(n);
        EXPECT_EQ(TestDatabase::Get().Scalar("SELECT d::text" + where), c.stored) << c.stored;
        EXPECT_EQ(TestDatabase::Get().Scalar("SELECT t::text" + where), c.stored) << c.stored;
    }
}

TEST(Connection, TheDriverTellsAMissingObjectFromOtherFailures) {
    TestDatabase::Get().Exec("CREATE TABLE IF NOT EXISTS unico (n numeric(9) PRIMARY KEY); INSERT INTO unico VALUES (1)");
    TestConnection conn;
    const struct {
        const char* sql;
        TDBErrorKind kind;
    } cases[] = {
        {"SELECT * FROM tabela_nenhuma", ekObjectMissing},
        {"SELECT * FROM esquema_nenhum.unico", ekObjectMissing},
        {"SELECT TOREL_VEN.SQ_NENHUMA.NEXTVAL N FROM DUAL", ekObjectMissing},
        {"SELECT TOREL_VEN.PRODUTO.NEXTVAL N FROM DUAL", ekObjectMissing},  // a table, not a sequence
        {"SELECT funcao_nenhuma(1) N FROM DUAL", ekObjectMissing},
        {"INSERT INTO unico VALUES (1)", ekDuplicateKey},
        {"SELECT 1 / 0 N FROM DUAL", ekOther},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            conn.Query(c.sql)->ExecSQL();
            ADD_FAILURE() << "no error";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.Kind, c.kind) << e.Message;
        }
    }
}

// A query holding what a user typed runs read-only and is undone, inside
// the caller's transaction as outside any: what it wrote is refused, what it
// set or locked is gone, and the caller's own work and transaction go on.
TEST(Connection, AUserCriterionRunsReadOnlyAndLeavesTheSessionAsItWas) {
    TestDatabase::Get().Exec("CREATE TABLE IF NOT EXISTS criterio (n numeric(9))");
    const struct {
        const char* what;
        const char* sql;
        bool refused;
    } casos[] = {
        {"a plain condition", "SELECT COUNT(*) FROM criterio WHERE n > 0", false},
        {"a setting", "SELECT set_config('search_path', 'pg_catalog', false) FROM DUAL", false},
        {"a lock of the transaction", "SELECT pg_advisory_xact_lock(7) FROM DUAL", false},
        {"a key", "SELECT nextval('torel_ven.sq_produto') FROM DUAL", true},
        {"a writing routine", "SELECT torel.pkg_torel__set_programa(1) FROM DUAL", true},
        {"no query", "DELETE FROM criterio", true},
        {"a block", "BEGIN DELETE FROM criterio; END;", true},
    };
    for (bool dentro : {false, true}) {
        TestDatabase::Get().Exec("DELETE FROM criterio; INSERT INTO criterio VALUES (1)");
        TestConnection conn;
        TDatabase& database = conn.Database();
        const auto estado = [&] {
            auto q = conn.Query(
                "SELECT current_setting('search_path') || ' ' || current_user || ' ' || "
                "(SELECT COUNT(*) FROM pg_locks WHERE pid = pg_backend_pid() AND locktype = 'advisory') || ' ' || "
                "(SELECT COUNT(*) FROM criterio) || ' ' || current_setting('transaction_read_only') FROM DUAL");
            q->Open();
            return q->Fields(0)->AsString();
        };
        if (dentro) {
            database.StartTransaction();
            conn.Query("INSERT INTO criterio VALUES (2)")->ExecSQL();
        }
        const String antes = estado();
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(dentro ? "inside a transaction: " : "outside: ") + c.what);
            auto q = conn.Query(c.sql);
            q->UserCriterion = true;
            if (c.refused) {
                EXPECT_THROW(q->Open(), rtl::EDatabaseError);
            } else {
                EXPECT_NO_THROW(q->Open());
                EXPECT_EQ(q->RecordCount(), 1);
            }
            EXPECT_EQ(estado(), antes);
            EXPECT_EQ(database.InTransaction(), dentro);
        }
        if (dentro) database.Commit();
        EXPECT_EQ(TestDatabase::Get().Scalar("SELECT string_agg(n::text, ',' ORDER BY n) FROM criterio"),
                  dentro ? "1,2" : "1");
    }
}
