#include <gtest/gtest.h>

#include <span>

#include "platform/db/updatesql.h"
#include "tests/support/testdb.h"

using namespace db;
using testsupport::TestConnection;
using testsupport::TestDatabase;

namespace {

// A table with a key and a text, edited through a query with cached updates
// and its update statements, as the registry windows do. Each test finds the
// table's three rows as they were made, whatever the test before stored.
struct Fixture {
    TestConnection conn;
    std::unique_ptr<TQuery> q;
    TUpdateSQL upd;

    Fixture() {
        TestDatabase::Get().Exec(
            "DROP TABLE IF EXISTS item;"
            "CREATE TABLE item (codigo numeric(9) PRIMARY KEY, nome varchar(30) NOT NULL, obs varchar(30));"
            "INSERT INTO item VALUES (1, 'UM', NULL), (2, 'DOIS', 'x'), (3, 'TRES', NULL)");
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

namespace {

// A change of one row, after another user (another connection) did
// something to it since it was read.
struct TCasoConcorrente {
    const char* caso;
    const char* outro;   // what the other user did, "" for nothing
    const char* campo;   // what this user changes
    Variant valor;
    const char* recusa;  // "": stored; "alterada" or "excluida": refused so
    const char* linha;   // the row afterwards
};

// Each case on the row RESET makes, read by SELECT and written through UPD;
// LINHA reads the row afterwards as one text.
void Concorre(std::span<const TCasoConcorrente> casos, TUpdateSQL& upd, const char* reset, const char* select,
              const char* linha) {
    TestConnection conn;
    for (const TCasoConcorrente& c : casos) {
        SCOPED_TRACE(c.caso);
        TestDatabase::Get().Exec(reset);
        auto q = conn.Query(select);
        q->SetCachedUpdates(true);
        q->SetUpdateObject(&upd);
        q->Open();
        if (*c.outro) TestDatabase::Get().Exec(c.outro);
        q->Edit();
        q->FieldByName(c.campo)->SetValue(c.valor);
        q->Post();
        String recusa;
        try {
            q->ApplyUpdates();
            q->CommitUpdates();
        } catch (const ERecordChanged& e) {
            recusa = e.Deleted ? "excluida" : "alterada";
        }
        EXPECT_EQ(recusa, c.recusa);
        EXPECT_EQ(q->UpdatesPending(), !recusa.empty());  // a refused change stays to be mended
        const std::string lida = TestDatabase::Get().Scalar(linha);
        EXPECT_EQ(lida.empty() ? "<none>" : lida, c.linha);
    }
}

}  // namespace

// One row of a table with NULLs, an exact decimal, a code stored as text
// and read as a number, and a quantity written through an expression that
// stores a NULL as 0 (with any change of the row).
TEST(CachedUpdates, AChangeWritesOnlyItsColumnsAndOnlyOverWhatItRead) {
    TestDatabase::Get().Exec(
        "CREATE TABLE concorrente (codigo numeric(9) PRIMARY KEY, nome varchar(30), obs varchar(30),"
        " valor numeric(15,4), codigo_texto varchar(20), qtd numeric(9))");
    const TCasoConcorrente casos[] = {
        {"another column changed is kept", "UPDATE concorrente SET obs = 'dele'", "NOME", Variant("MEU"), "",
         "MEU|dele|0.1000|106|0"},
        {"the same column changed is refused", "UPDATE concorrente SET nome = 'DELE'", "NOME", Variant("MEU"),
         "alterada", "DELE|<null>|0.1000|106|<null>"},
        {"a NULL read and filled by the other is refused", "UPDATE concorrente SET obs = 'dele'", "OBS",
         Variant("meu"), "alterada", "UM|dele|0.1000|106|<null>"},
        {"a NULL read and still NULL is stored", "", "OBS", Variant("meu"), "", "UM|meu|0.1000|106|0"},
        {"a decimal is compared as it was read", "", "VALOR", Variant(2.5), "", "UM|<null>|2.5000|106|0"},
        {"a decimal changed by the other is refused", "UPDATE concorrente SET valor = 0.1001", "VALOR", Variant(2.5),
         "alterada", "UM|<null>|0.1001|106|<null>"},
        {"a text column read as a number", "", "CODIGO_TEXTO", Variant(107), "", "UM|<null>|0.1000|107|0"},
        {"a text column read as a number the other changed is refused", "UPDATE concorrente SET codigo_texto = '108'",
         "CODIGO_TEXTO", Variant(107), "alterada", "UM|<null>|0.1000|108|<null>"},
        {"a column written through an expression", "", "QTD", Variant(5), "", "UM|<null>|0.1000|106|5"},
        {"an expression's column changed by the other", "UPDATE concorrente SET qtd = 9", "QTD", Variant(5),
         "alterada", "UM|<null>|0.1000|106|9"},
        {"a row the other deleted", "DELETE FROM concorrente", "NOME", Variant("MEU"), "excluida", "<none>"},
        {"nothing changed writes nothing", "UPDATE concorrente SET nome = 'DELE'", "NOME", Variant("UM"), "",
         "DELE|<null>|0.1000|106|<null>"},
    };
    TUpdateSQL upd;
    upd.ModifySQL.SetText(
        "UPDATE /* the registry's own */ concorrente\n"
        "   SET nome = :NOME, obs = :OBS, valor = :VALOR, codigo_texto = :CODIGO_TEXTO,\n"
        "       qtd = DECODE(:QTD, NULL, 0, :QTD)\n"
        " WHERE codigo = :OLD_CODIGO");
    Concorre(casos, upd, "DELETE FROM concorrente; INSERT INTO concorrente VALUES (1, 'UM', NULL, 0.1, '106', NULL)",
             "SELECT codigo, nome, obs, valor, TO_NUMBER(codigo_texto) codigo_texto, qtd FROM concorrente",
             "SELECT nome || '|' || coalesce(obs, '<null>') || '|' || valor || '|' || codigo_texto || '|' ||"
             " coalesce(qtd::text, '<null>') FROM concorrente");
}

// A row stored before its standard was required (NULL) reads as internal
// use ('UI') through the query's NVL: a value the query computed, not what
// the column holds. Changing it is stored, while a column read as stored
// is still refused once another user changed it since it was read, also
// through a union and through a hierarchy's walk (whose columns the server
// describes as computed, every one).
TEST(CachedUpdates, AColumnReadThroughAnExpressionIsWrittenWithoutComparingWhatTheQueryMadeOfIt) {
    TestDatabase::Get().Exec("CREATE TABLE legado (codigo numeric(9) PRIMARY KEY, nome varchar(30), padrao varchar(2))");
    const TCasoConcorrente casos[] = {
        {"a NULL read as internal use takes a standard", "", "PADRAO", Variant("13"), "", "UM|13"},
        {"and goes back to NULL", "", "PADRAO", Variant(rtl::Null), "", "UM|<null>"},
        {"a standard over the other's: the user's choice stands", "UPDATE legado SET padrao = '8'", "PADRAO",
         Variant("13"), "", "UM|13"},
        {"the standard beside a name the other changed", "UPDATE legado SET nome = 'DELE'", "PADRAO", Variant("13"),
         "", "DELE|13"},
        {"a name the other changed is refused", "UPDATE legado SET nome = 'DELE'", "NOME", Variant("MEU"),
         "alterada", "DELE|<null>"},
        {"a row the other deleted", "DELETE FROM legado", "PADRAO", Variant("13"), "excluida", "<none>"},
    };
    TUpdateSQL upd;
    upd.ModifySQL.SetText("UPDATE legado SET nome = :NOME, padrao = :PADRAO WHERE codigo = :OLD_CODIGO");
    Concorre(casos, upd, "DELETE FROM legado; INSERT INTO legado VALUES (1, 'UM', NULL)",
             "SELECT codigo, nome, NVL(padrao, 'UI') padrao FROM legado",
             "SELECT nome || '|' || coalesce(padrao, '<null>') FROM legado");

    const TCasoConcorrente uniao[] = {
        {"through a union, a name the other changed is refused", "UPDATE legado SET nome = 'DELE'", "NOME",
         Variant("MEU"), "alterada", "DELE|<null>"},
        {"through a union, a NULL read as internal use takes a standard", "", "PADRAO", Variant("13"), "", "UM|13"},
    };
    Concorre(uniao, upd, "DELETE FROM legado; INSERT INTO legado VALUES (1, 'UM', NULL)",
             "SELECT codigo, nome, NVL(padrao, 'UI') padrao FROM legado\n"
             "UNION ALL SELECT codigo, nome, padrao FROM legado WHERE 1 = 0",
             "SELECT nome || '|' || coalesce(padrao, '<null>') FROM legado");

    // Station B sets the root item's quantity to 9 while A, which read 2,
    // saves 5.
    TestDatabase::Get().Exec("CREATE TABLE arvore (id numeric(9) PRIMARY KEY, pai numeric(9), quantidade numeric(9))");
    const TCasoConcorrente arvore[] = {
        {"through a walk, the quantity the other changed is refused", "UPDATE arvore SET quantidade = 9 WHERE id = 1",
         "QUANTIDADE", Variant(5), "alterada", "9"},
        {"through a walk, a quantity nobody touched is stored", "", "QUANTIDADE", Variant(5), "", "5"},
    };
    TUpdateSQL updArvore;
    updArvore.ModifySQL.SetText("UPDATE arvore SET quantidade = :QUANTIDADE WHERE id = :OLD_ID");
    Concorre(arvore, updArvore, "DELETE FROM arvore; INSERT INTO arvore VALUES (1, NULL, 2), (2, 1, 3)",
             "SELECT LEVEL, X.*\n"
             "  FROM (SELECT A.*, NVL(A.quantidade, 0) * 2 dobro FROM arvore A) X\n"
             " START WITH pai IS NULL CONNECT BY PRIOR id = pai ORDER BY LEVEL",
             "SELECT quantidade FROM arvore WHERE id = 1");
}
