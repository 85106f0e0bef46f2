#include <gtest/gtest.h>

#include "platform/db/updatesql.h"
#include "tests/support/testdb.h"

using namespace db;
using testsupport::TestConnection;
using testsupport::TestDatabase;

namespace {

// A table with a key and a text, edited through a query with cached updates
// and its update statements, as the registry windows do.
struct Fixture {
    TestConnection conn;
    std::unique_ptr<TQuery> q;
    TUpdateSQL upd;

    Fixture() {
        static bool made = false;
        if (!made) {
            made = true;
            TestDatabase::Get().Exec(
                "CREATE TABLE item (codigo numeric(9) PRIMARY KEY, nome varchar(30) NOT NULL, obs varchar(30));"
                "INSERT INTO item VALUES (1, 'UM', NULL), (2, 'DOIS', 'x'), (3, 'TRES', NULL)");
        }
        q = conn.Query("SELECT * FROM item ORDER BY codigo");
        q->SetName("Q_Item");
        q->SetCachedUpdates(true);
        upd.InsertSQL.SetText("INSERT INTO item (codigo, nome, obs) VALUES (:CODIGO, :NOME, :OBS)");
        upd.ModifySQL.SetText("UPDATE item SET codigo = :CODIGO, nome = :NOME, obs = :OBS WHERE codigo = :OLD_CODIGO");
        upd.DeleteSQL.SetText("DELETE FROM item WHERE codigo = :OLD_CODIGO");
        q->SetUpdateObject(&upd);
        q->Open();
    }

    std::string Rows() {
        return TestDatabase::Get().Scalar(
            "SELECT string_agg(codigo || ':' || nome || ':' || coalesce(obs, '<null>'), ' ' ORDER BY codigo) FROM item");
    }
};

}  // namespace

TEST(CachedUpdates, InsertEditDeleteAndCancelThroughTheUpdateStatements) {
    Fixture f;
    f.q->Locate("CODIGO", Variant(2));
    f.q->Edit();
    f.q->FieldByName("NOME")->SetAsString("DUAS");
    f.q->FieldByName("OBS")->SetAsString("");
    f.q->Post();
    EXPECT_EQ(f.q->UpdateStatus(), usModified);
    EXPECT_EQ(f.q->FieldByName("NOME")->OldValue().AsString(), "DOIS");

    f.q->Append();
    EXPECT_FALSE(f.q->Modified());
    f.q->FieldByName("CODIGO")->SetAsInteger(4);
    f.q->FieldByName("NOME")->SetAsString("QUATRO");
    f.q->Post();

    f.q->Append();
    f.q->FieldByName("CODIGO")->SetAsInteger(5);
    f.q->Cancel();  // never reaches the cache
    EXPECT_EQ(f.q->RecordCount(), 4);

    f.q->First();
    f.q->Delete();
    EXPECT_EQ(f.q->FieldByName("CODIGO")->AsInteger(), 2);
    EXPECT_EQ(f.Rows(), "1:UM:<null> 2:DOIS:x 3:TRES:<null>");  // nothing stored before applying

    f.q->ApplyUpdates();
    f.q->CommitUpdates();
    EXPECT_FALSE(f.q->UpdatesPending());
    EXPECT_EQ(f.Rows(), "2:DUAS:<null> 3:TRES:<null> 4:QUATRO:<null>");

    // A second change of a stored row uses the values stored last as old ones.
    f.q->Locate("CODIGO", Variant(4));
    f.q->Edit();
    f.q->FieldByName("CODIGO")->SetAsInteger(40);
    f.q->Post();
    f.q->ApplyUpdates();
    f.q->CommitUpdates();
    EXPECT_EQ(f.Rows(), "2:DUAS:<null> 3:TRES:<null> 40:QUATRO:<null>");
}

TEST(CachedUpdates, TheCacheSurvivesARollbackAndIsAppliedAgain) {
    Fixture f;
    f.q->Edit();
    f.q->FieldByName("NOME")->SetAsString("PRIMEIRO");
    f.q->Post();
    f.q->Append();
    f.q->FieldByName("CODIGO")->SetAsInteger(9);
    f.q->FieldByName("NOME")->SetAsString("NOVE");
    f.q->Post();

    TDatabase& database = f.conn.Database();
    database.StartTransaction();
    f.q->ApplyUpdates();
    database.Rollback();
    EXPECT_EQ(f.Rows(), "1:UM:<null> 2:DOIS:x 3:TRES:<null>");
    EXPECT_TRUE(f.q->UpdatesPending());

    database.StartTransaction();
    f.q->ApplyUpdates();
    database.Commit();
    f.q->CommitUpdates();
    EXPECT_EQ(f.Rows(), "1:PRIMEIRO:<null> 2:DOIS:x 3:TRES:<null> 9:NOVE:<null>");
}

TEST(CachedUpdates, AFailingApplyLeavesDatabaseAndCacheAsBefore) {
    Fixture f;
    f.q->Edit();
    f.q->FieldByName("NOME")->SetAsString("ALTERADO");
    f.q->Post();
    f.q->Append();
    f.q->FieldByName("CODIGO")->SetAsInteger(2);  // a key that exists: the insert fails
    f.q->FieldByName("NOME")->SetAsString("REPETIDO");
    f.q->Post();

    EXPECT_THROW(f.q->ApplyUpdates(), EDBEngineError);
    EXPECT_EQ(f.Rows(), "1:UM:<null> 2:DOIS:x 3:TRES:<null>");  // the first change went back too
    EXPECT_TRUE(f.q->UpdatesPending());

    // Inside the caller's transaction the failure undoes only the apply.
    TDatabase& database = f.conn.Database();
    database.StartTransaction();
    auto other = f.conn.Query("UPDATE item SET obs = 'antes' WHERE codigo = 3");
    other->ExecSQL();
    EXPECT_THROW(f.q->ApplyUpdates(), EDBEngineError);
    EXPECT_TRUE(database.InTransaction());
    database.Commit();
    EXPECT_EQ(f.Rows(), "1:UM:<null> 2:DOIS:x 3:TRES:antes");

    // Mended, the same cache goes through.
    f.q->Last();
    f.q->Edit();
    f.q->FieldByName("CODIGO")->SetAsInteger(7);
    f.q->Post();
    f.q->ApplyUpdates();
    f.q->CommitUpdates();
    EXPECT_EQ(f.Rows(), "1:ALTERADO:<null> 2:DOIS:x 3:TRES:antes 7:REPETIDO:<null>");
}

TEST(CachedUpdates, CancelAndRevertPutTheRowsBack) {
    Fixture f;
    f.q->Locate("CODIGO", Variant(2));
    f.q->Delete();
    f.q->First();
    f.q->Edit();
    f.q->FieldByName("NOME")->SetAsString("MUDADO");
    f.q->Post();
    f.q->Append();
    f.q->FieldByName("CODIGO")->SetAsInteger(8);
    f.q->FieldByName("NOME")->SetAsString("OITO");
    f.q->Post();
    EXPECT_EQ(f.q->RecordCount(), 3);

    f.q->RevertRecord();  // the appended row goes
    EXPECT_EQ(f.q->RecordCount(), 2);
    f.q->CancelUpdates();
    EXPECT_FALSE(f.q->UpdatesPending());
    std::string codes;
    for (f.q->First(); !f.q->Eof(); f.q->Next())
        codes += f.q->FieldByName("CODIGO")->AsString() + f.q->FieldByName("NOME")->AsString() + " ";
    EXPECT_EQ(codes, "1UM 2DOIS 3TRES ");
}

TEST(CachedUpdates, AChangeThatMissesItsRowFails) {
    Fixture f;
    TestDatabase::Get().Exec("DELETE FROM item WHERE codigo = 3");  // someone else deleted it
    f.q->Last();
    f.q->Edit();
    f.q->FieldByName("NOME")->SetAsString("FANTASMA");
    f.q->Post();
    try {
        f.q->ApplyUpdates();
        FAIL();
    } catch (const rtl::EDatabaseError& e) {
        EXPECT_EQ(e.Message, "O registro não foi gravado: a gravação atingiu 0 registros em vez de um");
    }
}

TEST(CachedUpdates, CommentOnlyStatementsStoreNothingAndMemoryRowsNeedNoTable) {
    TestConnection conn;
    auto q = conn.Query("SELECT CAST(NULL AS numeric(9)) AS codigo, CAST(NULL AS varchar(20)) AS nome FROM DUAL WHERE 1 = 0");
    q->SetCachedUpdates(true);
    TUpdateSQL upd;
    upd.InsertSQL.SetText("/* rows of this list stay in memory */");
    q->SetUpdateObject(&upd);
    q->Open();
    q->Append();
    q->FieldByName("CODIGO")->SetAsInteger(1);
    q->FieldByName("NOME")->SetAsString("EM MEMÓRIA");
    q->Post();
    EXPECT_EQ(q->RecordCount(), 1);
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(q->FieldByName("NOME")->AsString(), "EM MEMÓRIA");
}

TEST(CachedUpdates, WithoutCacheAPostIsStoredAtOnce) {
    Fixture f;
    f.q->Close();
    f.q->SetCachedUpdates(false);
    f.q->Open();
    f.q->Edit();
    f.q->FieldByName("OBS")->SetAsString("já");
    f.q->Post();
    EXPECT_EQ(f.Rows(), "1:UM:já 2:DOIS:x 3:TRES:<null>");
    f.q->SetUpdateObject(nullptr);
    EXPECT_THROW(f.q->Edit(), rtl::EDatabaseError);  // nothing would store it
}

TEST(CachedUpdates, RefreshingOneRowLeavesTheOtherPendingChanges) {
    Fixture f;
    f.q->Edit();
    f.q->FieldByName("NOME")->SetAsString("PENDENTE");
    f.q->Post();  // row 1 keeps a pending change
    f.q->Locate("CODIGO", Variant(2));
    f.q->Edit();
    f.q->FieldByName("OBS")->SetAsString("descartado");
    f.q->Post();
    f.q->RefreshRecord({Variant(2), Variant("DOIS DO BANCO"), rtl::Null});
    EXPECT_EQ(f.q->UpdateStatus(), usUnmodified);
    EXPECT_EQ(f.q->FieldByName("NOME")->AsString(), "DOIS DO BANCO");
    EXPECT_EQ(f.q->FieldByName("NOME")->OldValue().AsString(), "DOIS DO BANCO");
    EXPECT_TRUE(f.q->FieldByName("OBS")->IsNull());
    f.q->First();
    EXPECT_EQ(f.q->UpdateStatus(), usModified);
    f.q->ApplyUpdates();
    f.q->CommitUpdates();
    EXPECT_EQ(f.Rows(), "1:PENDENTE:<null> 2:DOIS:x 3:TRES:<null>");  // only row 1 was sent
}

TEST(CachedUpdates, RefreshingOneFieldKeepsTheRowsPendingChangeAndItsEdit) {
    Fixture f;
    f.q->Edit();
    f.q->FieldByName("NOME")->SetAsString("PENDENTE");
    f.q->Post();  // row 1: a pending change of another field
    TestDatabase::Get().Exec("UPDATE item SET obs = 'do banco' WHERE codigo = 1");
    f.q->RefreshField(*f.q->FieldByName("OBS"), Variant("do banco"));
    EXPECT_EQ(f.q->UpdateStatus(), usModified);
    EXPECT_EQ(f.q->FieldByName("NOME")->AsString(), "PENDENTE");
    EXPECT_EQ(f.q->FieldByName("OBS")->AsString(), "do banco");
    EXPECT_EQ(f.q->FieldByName("OBS")->OldValue().AsString(), "do banco");
    // Applying the pending change does not write the old value back.
    f.q->ApplyUpdates();
    f.q->CommitUpdates();
    EXPECT_EQ(f.Rows(), "1:PENDENTE:do banco 2:DOIS:x 3:TRES:<null>");

    // A record being edited keeps its state and its other edits.
    f.q->Locate("CODIGO", Variant(2));
    f.q->Edit();
    f.q->FieldByName("NOME")->SetAsString("EM EDIÇÃO");
    f.q->RefreshField(*f.q->FieldByName("OBS"), Variant("y"));
    EXPECT_EQ(f.q->State(), dsEdit);
    EXPECT_EQ(f.q->FieldByName("OBS")->AsString(), "y");
    f.q->Cancel();
    EXPECT_EQ(f.q->FieldByName("NOME")->AsString(), "DOIS");
    EXPECT_EQ(f.q->FieldByName("OBS")->AsString(), "y");
    EXPECT_FALSE(f.q->UpdatesPending());
}
