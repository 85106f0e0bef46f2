#include <gtest/gtest.h>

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

TEST(Connection, ALostConnectionRaisesAndTheNextUseReconnects) {
    TestConnection conn;
    auto pid = conn.Query("SELECT pg_backend_pid() AS PID FROM DUAL");
    pid->Open();
    std::string backend = pid->Fields(0)->AsString();
    pid->Close();
    TestDatabase::Get().Exec("SELECT pg_terminate_backend(" + backend + ")");
    auto q = conn.Query("SELECT 1 FROM DUAL");
    EXPECT_THROW(q->Open(), rtl::EDatabaseError);
    q->Open();  // made again
    EXPECT_EQ(q->Fields(0)->AsInteger(), 1);
    EXPECT_FALSE(conn.Database().InTransaction());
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
        {"INSERT INTO unico VALUES (1)", ekOther},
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
