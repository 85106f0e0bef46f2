#include <gtest/gtest.h>
#include <poll.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/datasource.h"
#include "tests/support/testdb.h"

using namespace db;
using testsupport::CountedRows;
using testsupport::TestConnection;
using testsupport::TestDatabase;

namespace {

// A few product-like rows shared by the navigation tests.
void MakeProducts() {
    static bool made = false;
    if (made) return;
    made = true;
    TestDatabase::Get().Exec(
        "CREATE TABLE prod (codigo numeric(9) PRIMARY KEY, descricao varchar(60), familia numeric(6), preco numeric(15,2));"
        "INSERT INTO prod VALUES (1, 'ALCATRA', 10, 39.9), (2, 'PICANHA', 10, 69.9), (3, 'LINGUIÇA', 20, 19.5),"
        " (4, 'COSTELA', 10, NULL);"
        "CREATE TABLE fam (familia numeric(6), nome varchar(30));"
        "INSERT INTO fam VALUES (10, 'BOVINOS'), (20, 'EMBUTIDOS');");
}

}  // namespace

TEST(DataSet, NavigationEofBofAndRecordCount) {
    MakeProducts();
    TestConnection conn;
    auto q = conn.Query("SELECT * FROM prod ORDER BY codigo");
    std::vector<std::string> events;
    q->AfterOpen = [&](TDataSet*) { events.push_back("open"); };
    q->AfterScroll = [&](TDataSet* d) { events.push_back("scroll " + d->FieldByName("CODIGO")->AsString()); };
    q->Open();
    EXPECT_EQ(q->RecordCount(), 4);
    EXPECT_TRUE(q->Bof());
    EXPECT_FALSE(q->Eof());
    std::vector<std::string> seen;
    for (; !q->Eof(); q->Next()) seen.push_back(q->FieldByName("descricao")->AsString());
    EXPECT_EQ(seen, (std::vector<std::string>{"ALCATRA", "PICANHA", "LINGUIÇA", "COSTELA"}));
    EXPECT_EQ(q->RecNo(), 4);  // Next at the end stays on the last record
    q->Prior();
    EXPECT_EQ(q->FieldByName("CODIGO")->AsInteger(), 3);
    q->First();
    q->Prior();
    EXPECT_TRUE(q->Bof());
    EXPECT_EQ(events.front(), "open");
    EXPECT_EQ(events[1], "scroll 1");

    EXPECT_TRUE(q->Locate("DESCRICAO", Variant("linguiça"), loCaseInsensitive));
    EXPECT_EQ(q->RecNo(), 3);
    EXPECT_TRUE(q->Locate("familia;descricao", {Variant(10), Variant("COS")}, loPartialKey));
    EXPECT_EQ(q->FieldByName("CODIGO")->AsInteger(), 4);
    EXPECT_FALSE(q->Locate("CODIGO", Variant("abc")));
    EXPECT_EQ(q->Lookup("CODIGO", {Variant(2)}, "DESCRICAO").AsString(), "PICANHA");
    TBookmark mark = q->GetBookmark();
    q->First();
    q->GotoBookmark(mark);
    EXPECT_EQ(q->FieldByName("CODIGO")->AsInteger(), 4);
    EXPECT_TRUE(q->FieldByName("PRECO")->IsNull());
    EXPECT_EQ(q->FieldByName("PRECO")->AsFloat(), 0);
}

TEST(DataSet, EmptyResultAndClosedDataset) {
    MakeProducts();
    TestConnection conn;
    auto q = conn.Query("SELECT * FROM prod WHERE 1 = 0");
    q->Open();
    EXPECT_TRUE(q->IsEmpty());
    EXPECT_TRUE(q->Eof() && q->Bof());
    EXPECT_TRUE(q->FieldByName("CODIGO")->IsNull());
    q->Close();
    EXPECT_THROW(q->First(), rtl::EDatabaseError);
    EXPECT_EQ(q->FieldCount(), 0);  // the fields made at opening go with the closing
}

TEST(DataSet, ErrorsNameWhatIsWrong) {
    MakeProducts();
    TestConnection conn;
    auto q = conn.Query("SELECT * FROM prod");
    q->SetName("Q_Produto");
    q->Open();
    try {
        q->FieldByName("NAO_EXISTE");
        FAIL();
    } catch (const rtl::EDatabaseError& e) {
        EXPECT_EQ(e.Message, "Q_Produto: Campo 'NAO_EXISTE' não encontrado");
    }
    auto p = conn.Query("SELECT * FROM prod WHERE codigo = :codigo");
    p->SetName("Q_Busca");
    try {
        p->ParamByName("CODIGO_X");
        FAIL();
    } catch (const rtl::EDatabaseError& e) {
        EXPECT_EQ(e.Message, "Q_Busca: Parâmetro 'CODIGO_X' não encontrado");
    }
    auto bad = conn.Query("SELECT * FROM tabela_que_nao_existe");
    try {
        bad->Open();
        FAIL();
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.Message, "relation \"tabela_que_nao_existe\" does not exist");
        EXPECT_EQ(e.ErrorCode, "42P01");
    }
    EXPECT_FALSE(bad->Active());
    auto upd = conn.Query("UPDATE prod SET descricao = descricao WHERE 1 = 0");
    EXPECT_THROW(upd->Open(), rtl::EDatabaseError);  // a statement without rows opens no cursor
    upd->ExecSQL();
    EXPECT_EQ(upd->RowsAffected(), 0);
}

TEST(DataSet, ParametersKeepTheirValuesWhenTheStatementChanges) {
    MakeProducts();
    TestConnection conn;
    auto q = conn.Query("SELECT descricao FROM prod WHERE codigo = :codigo");
    q->ParamByName("codigo")->SetAsInteger(2);
    q->Open();
    EXPECT_EQ(q->Fields(0)->AsString(), "PICANHA");
    q->SQL.Add("AND familia = :familia");
    EXPECT_FALSE(q->Active());  // changing the statement closes the query
    ASSERT_EQ(q->ParamCount(), 2);
    q->ParamByName("FAMILIA")->SetAsFloat(10);
    q->Open();
    EXPECT_EQ(q->Fields(0)->AsString(), "PICANHA");
}

TEST(DataSet, DetailQueryFollowsItsMaster) {
    MakeProducts();
    TestConnection conn;
    auto master = conn.Query("SELECT * FROM prod ORDER BY codigo");
    TDataSource source;
    source.SetDataSet(master.get());
    auto detail = conn.Query("SELECT nome FROM fam WHERE familia = :familia");
    detail->SetDataSource(&source);
    master->Open();
    detail->Open();
    EXPECT_EQ(detail->Fields(0)->AsString(), "BOVINOS");
    master->Locate("CODIGO", Variant(3));
    EXPECT_EQ(detail->Fields(0)->AsString(), "EMBUTIDOS");
    master->Next();
    EXPECT_EQ(detail->Fields(0)->AsString(), "BOVINOS");
}

TEST(DataSet, FieldRulesOnWriting) {
    MakeProducts();
    TestConnection conn;
    auto q = conn.Query("SELECT * FROM prod ORDER BY codigo");
    q->SetCachedUpdates(true);
    q->Open();
    TField* desc = q->FieldByName("DESCRICAO");
    TField* codigo = q->FieldByName("CODIGO");
    EXPECT_THROW(desc->SetAsString("x"), rtl::EDatabaseError);  // not in edit mode
    q->Edit();
    std::vector<std::string> changes;
    desc->OnChange = [&](TField* f) { changes.push_back(f->AsString()); };
    desc->OnValidate = [](TField* f) {
        if (f->AsString() == "PROIBIDO") throw rtl::Exception("Descrição proibida");
    };
    desc->SetAsString("FRALDINHA");
    EXPECT_THROW(desc->SetAsString("PROIBIDO"), rtl::Exception);
    EXPECT_EQ(desc->AsString(), "FRALDINHA");  // a refused value leaves the old one
    EXPECT_EQ(changes, (std::vector<std::string>{"FRALDINHA"}));
    try {
        codigo->SetAsString("12a");
        FAIL();
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message,
                  "'12a' não é um valor válido para o campo CODIGO. Informe um número inteiro, só com algarismos, "
                  "por exemplo 1000.");
    }
    desc->SetAsString(std::string(70, 'A'));
    EXPECT_EQ(desc->AsString().size(), 60u);  // a text field keeps Size characters
    desc->SetAsString("");
    EXPECT_TRUE(desc->IsNull());  // an empty text is NULL
    desc->Required = true;
    desc->SetDisplayLabel("Descrição");
    try {
        q->Post();
        FAIL();
    } catch (const rtl::EDatabaseError& e) {
        EXPECT_EQ(e.Message, "Campo 'Descrição' precisa ser preenchido");
    }
    EXPECT_EQ(q->State(), dsEdit);
    q->Cancel();
    EXPECT_EQ(desc->AsString(), "ALCATRA");
    desc->ReadOnly = true;
    q->Edit();
    EXPECT_THROW(desc->SetAsString("X"), rtl::EDatabaseError);
}

TEST(DataSet, DisplayAndEditFormats) {
    MakeProducts();
    TestConnection conn;
    auto q = conn.Query("SELECT preco, codigo FROM prod WHERE codigo = 2");
    q->Open();
    TField* preco = q->FieldByName("PRECO");
    preco->DisplayFormat = "###,###,##0.00";
    EXPECT_EQ(preco->DisplayText(), "69,90");
    EXPECT_EQ(preco->Text(), "69,90");
    preco->EditFormat = "0.0000";
    EXPECT_EQ(preco->Text(), "69,9000");
    preco->OnGetText = [](TField*, String& text, bool display) { text = display ? "mostrado" : "editado"; };
    EXPECT_EQ(preco->DisplayText(), "mostrado");
    EXPECT_EQ(preco->Text(), "editado");
    EXPECT_EQ(preco->AsString(), "69,9");
}

// The texts of values read, changed, posted, cancelled and inserted, walking
// between the records: each is the text of the value the record holds now.
TEST(DataSet, TextsOfValuesFollowTheirChanges) {
    MakeProducts();
    TestConnection conn;
    auto q = conn.Query(
        "SELECT codigo, descricao, preco, CAST(preco AS numeric(20, 10)) * 1000000 grande, 0.00001 pequeno,"
        " TIMESTAMP '2024-03-01 10:20:30' momento"
        " FROM prod WHERE codigo IN (1, 4) ORDER BY codigo");
    q->SetCachedUpdates(true);
    q->Open();
    auto textos = [&] {
        std::vector<std::string> t;
        for (const char* f : {"CODIGO", "DESCRICAO", "PRECO", "GRANDE", "PEQUENO", "MOMENTO"}) t.push_back(q->FieldByName(f)->AsString());
        return t;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(textos(), (V{"1", "ALCATRA", "39,9", "39900000", "1E-5", "01/03/2024 10:20:30"}));
    TField* preco = q->FieldByName("PRECO");
    TField* desc = q->FieldByName("DESCRICAO");
    q->Edit();
    preco->SetAsFloat(12.5);
    desc->SetAsString("FRALDINHA");
    EXPECT_EQ(textos(), (V{"1", "FRALDINHA", "12,5", "39900000", "1E-5", "01/03/2024 10:20:30"}));
    q->Cancel();
    EXPECT_EQ(textos(), (V{"1", "ALCATRA", "39,9", "39900000", "1E-5", "01/03/2024 10:20:30"}));
    q->Edit();
    preco->SetAsString("8");
    q->Post();
    q->Next();
    EXPECT_EQ(textos(), (V{"4", "COSTELA", "", "", "1E-5", "01/03/2024 10:20:30"}));
    q->First();
    EXPECT_EQ(textos(), (V{"1", "ALCATRA", "8", "39900000", "1E-5", "01/03/2024 10:20:30"}));
    q->Append();
    EXPECT_EQ(textos(), (V{"", "", "", "", "", ""}));
    preco->SetAsFloat(7.25);
    q->Post();
    EXPECT_EQ(textos(), (V{"", "", "7,25", "", "", ""}));
    q->CancelUpdates();
    q->First();
    EXPECT_EQ(textos(), (V{"1", "ALCATRA", "39,9", "39900000", "1E-5", "01/03/2024 10:20:30"}));
}

// Read again, or closed and opened, a query shows each value as the server
// has it now, also where it became NULL or a row came.
TEST(DataSet, ReadingAgainShowsTheValuesAsTheServerHasThemNow) {
    TestDatabase::Get().Exec(
        "CREATE TABLE relido (codigo numeric(9) PRIMARY KEY, nome varchar(40), preco numeric(15,2), dia timestamp(0));"
        "INSERT INTO relido VALUES (1, 'ACEM', 10.5, '2024-03-01 10:20:30'), (2, 'MAMINHA', NULL, '2024-03-02')");
    TestConnection conn;
    auto q = conn.Query("SELECT codigo, nome, preco, dia FROM relido ORDER BY codigo");
    q->Open();
    auto linhas = [&] {
        std::string t;
        for (q->First(); !q->Eof(); q->Next())
            for (int i = 0; i < q->FieldCount(); ++i) t += q->Fields(i)->AsString() + (i + 1 < q->FieldCount() ? "|" : "\n");
        return t;
    };
    EXPECT_EQ(linhas(), "1|ACEM|10,5|01/03/2024 10:20:30\n2|MAMINHA||02/03/2024\n");
    TestDatabase::Get().Exec(
        "UPDATE relido SET nome = 'ACÉM MOÍDO', preco = NULL, dia = '2025-12-31 23:59:59' WHERE codigo = 1;"
        "UPDATE relido SET nome = NULL, preco = 7 WHERE codigo = 2; INSERT INTO relido VALUES (3, 'PEITO', 0.25, NULL)");
    const std::string agora = "1|ACÉM MOÍDO||31/12/2025 23:59:59\n2||7|02/03/2024\n3|PEITO|0,25|\n";
    q->ReadAgain();
    EXPECT_EQ(linhas(), agora);
    q->Close();
    q->Open();
    EXPECT_EQ(linhas(), agora);
}

TEST(DataSet, PersistentFieldsBindByNameAtEveryOpening) {
    MakeProducts();
    TestConnection conn;
    auto q = conn.Query("SELECT codigo, descricao FROM prod WHERE codigo = 1");
    auto* codigo = new TFloatField(q.get());
    codigo->FieldName = "CODIGO";
    codigo->SetDataSet(q.get());
    auto* desc = new TStringField(q.get());
    desc->FieldName = "DESCRICAO";
    desc->SetDataSet(q.get());
    q->Open();
    EXPECT_EQ(q->FieldCount(), 2);
    EXPECT_EQ(codigo->AsFloat(), 1.0);  // an integral column read by a float field
    EXPECT_EQ(desc->AsString(), "ALCATRA");
    q->Close();
    EXPECT_EQ(q->FieldCount(), 2);  // persistent fields stay
    q->SQL.SetText("SELECT descricao FROM prod");
    try {
        q->Open();
        FAIL();
    } catch (const rtl::EDatabaseError& e) {
        EXPECT_EQ(e.Message, "Campo 'CODIGO' não encontrado");
    }
    q->SQL.SetText("SELECT descricao AS codigo, descricao FROM prod");
    EXPECT_THROW(q->Open(), rtl::EDatabaseError);  // type mismatch
    delete desc;
    EXPECT_EQ(q->FieldCount(), 1);
}

// A query read on demand holds the rows read so far; the walk, the lookups,
// an appended record and the session's own commits and rollbacks between
// two reads behave as over a query read whole, and every row crosses from
// the server once.
TEST(DataSet, OnDemandQueryReadsRowsAsTheWalkNeedsThem) {
    TestConnection conn;
    TDatabase& database = conn.Database();
    DriverConnection& server = database.Connection();
    TestDatabase::Get().Exec("CREATE TABLE lidas (n int)");
    auto q = conn.Query("SELECT g AS N, 'LINHA ' || g AS TEXTO FROM generate_series(1, :ULTIMO) g ORDER BY g");
    q->ParamByName("ULTIMO")->SetAsInteger(1000);
    q->FetchOnDemand = true;
    q->SetCachedUpdates(true);
    // The driver's cursors by their names: the statement's own portal has
    // none, and an empty text is no value here, so "<> ''" would match nothing.
    auto cursors = conn.Query("SELECT COUNT(*) AS C FROM pg_cursors WHERE name LIKE 'torel%rows%'");
    auto openCursors = [&] {
        cursors->Close();
        cursors->Open();
        return cursors->FieldByName("C")->AsInteger();
    };

    const int64_t before = server.RowsReceived();
    q->Open();
    EXPECT_EQ(server.RowsReceived() - before, TDataSet::kRowsOnDemand);
    EXPECT_EQ(q->RecordCount(), TDataSet::kRowsOnDemand);
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 1);
    // The session commits and rolls back its own work between two reads.
    conn.Query("INSERT INTO lidas VALUES (1)")->ExecSQL();
    database.StartTransaction();
    conn.Query("INSERT INTO lidas VALUES (2)")->ExecSQL();
    database.Rollback();

    struct Step {
        const char* what;
        std::function<void()> move;
        int recNo;
    } steps[] = {
        {"past the rows read", [&] { EXPECT_EQ(q->MoveBy(150), 150); }, 151},
        {"locate", [&] { EXPECT_TRUE(q->Locate("N", Variant(750))); }, 750},
        {"record number", [&] { q->SetRecNo(950); }, 950},
        {"last", [&] { q->Last(); }, 1000},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.move();
        EXPECT_EQ(q->RecNo(), s.recNo);
        EXPECT_EQ(q->FieldByName("N")->AsInteger(), s.recNo);
        EXPECT_EQ(q->FieldByName("TEXTO")->AsString(), "LINHA " + std::to_string(s.recNo));
    }
    EXPECT_EQ(server.RowsReceived() - before, 1000);
    EXPECT_FALSE(q->Locate("N", Variant(1001)));
    q->Append();
    q->FieldByName("N")->SetAsInteger(1001);
    q->Post();
    EXPECT_EQ(q->RecNo(), 1001);
    EXPECT_EQ(openCursors(), 0);

    // A walk with Next reads every row in order across the reads; a lookup
    // reads on until it finds its row; closing early lets go of the cursor.
    q->Close();
    q->Open();
    EXPECT_EQ(q->Lookup("N", {Variant(420)}, "TEXTO").AsString(), "LINHA 420");
    q->Close();
    q->Open();
    int expected = 1;
    for (; !q->Eof(); q->Next()) EXPECT_EQ(q->FieldByName("N")->AsInteger(), expected++);
    EXPECT_EQ(expected, 1001);
    q->Close();
    q->Open();
    EXPECT_EQ(openCursors(), 1);
    q->Close();
    EXPECT_EQ(openCursors(), 0);
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT string_agg(n::text, ',') FROM lidas"), "1");

    // Inside a transaction the rows are read whole: its rollback would take
    // a cursor with it.
    database.StartTransaction();
    q->Open();
    EXPECT_EQ(q->RecordCount(), 1000);
    q->Close();
    database.Rollback();
}

// The count of the rows still on the server keeps nobody waiting: the first
// ask answers with the planner's guess while the server counts; a statement
// sent meanwhile goes first, and asked again the count comes in: every row.
// Inside a transaction it is the count at once.
TEST(DataSet, TheCountOfRowsStillOnTheServerIsGuessedUntilTheServerHasCounted) {
    TestConnection conn;
    auto q = conn.Query("SELECT g AS N FROM generate_series(1, 1000) g WHERE MOD(g, 7) <> 0 ORDER BY g");
    q->FetchOnDemand = true;
    q->FetchKeyFields = "N";
    q->Open();
    EXPECT_GE(q->TotalRecordCount(), TDataSet::kRowsOnDemand);
    EXPECT_FALSE(q->TotalRecordCountExact());
    EXPECT_EQ(q->MoveBy(TDataSet::kRowsOnDemand), TDataSet::kRowsOnDemand);
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 117);
    EXPECT_EQ(CountedRows(*q), 858);
    EXPECT_TRUE(q->TotalRecordCountExact());

    conn.Database().StartTransaction();
    q->Close();
    q->Open();
    EXPECT_EQ(q->TotalRecordCount(), 858);
    EXPECT_TRUE(q->TotalRecordCountExact());
    q->Close();
    conn.Database().Rollback();
}

// A count the server cannot give is not asked for over and over: one that
// fails (here its time runs out) is not sent again; two lists on one
// connection that cancel each other's count each send theirs once more, and
// then each either keeps the planner's guess or has its true count. (Which
// one depends on the server: a cancel that reaches a session before it has
// begun the count is ignored, and that count then runs to its end.)
TEST(DataSet, ACountThatCannotBeHadLeavesTheGuess) {
    // Every row waits a little on the server, so that a count takes a while.
    const std::string slow =
        "SELECT g AS N FROM generate_series(1, 1000) g "
        "WHERE (SELECT g FROM pg_sleep(0.001 + 0 * g)) IS NOT NULL ORDER BY g";
    struct Case {
        const char* name;
        bool timeout;  // the session's statements may run 200 ms
        bool rival;    // a second list on the connection asks its count too
    };
    for (const Case& c : {Case{"falha", true, false}, Case{"cancelada", false, true}}) {
        SCOPED_TRACE(c.name);
        TestConnection conn;
        std::vector<std::unique_ptr<db::TQuery>> lists;
        for (int i = 0; i < (c.rival ? 2 : 1); ++i) {
            lists.push_back(conn.Query(slow));
            lists.back()->FetchOnDemand = true;
            lists.back()->FetchKeyFields = "N";
            lists.back()->Open();
        }
        if (c.timeout) conn.Query("SELECT set_config('statement_timeout', '200', false)")->Open();
        const int guess = lists[0]->TotalRecordCount();
        // Asked as scroll bars ask, each list in turn.
        for (int i = 0; i < 2000 && lists[0]->TotalRecordCountPending(); ++i) {
            for (const auto& q : lists) q->TotalRecordCount();
            ::poll(nullptr, 0, 5);
        }
        EXPECT_FALSE(lists[0]->TotalRecordCountPending());
        if (c.rival && lists[0]->TotalRecordCountExact()) {
            EXPECT_EQ(lists[0]->TotalRecordCount(), 1000);
        } else {
            EXPECT_FALSE(lists[0]->TotalRecordCountExact());
            EXPECT_EQ(lists[0]->TotalRecordCount(), guess);
        }
        if (c.rival) {
            EXPECT_EQ(CountedRows(*lists[1]), 1000);
        }
        if (c.timeout) conn.Query("SELECT set_config('statement_timeout', '0', false)")->Open();
    }
}

// A row located beyond the rows held of a query read by its keys comes with
// its screen, read from its keys, and its place from one count of the rows
// between: the rows before it stay on the server until one is asked for,
// and then come from the nearer end. A walk then meets every row once, in
// order; rows gone meanwhile leave as many places empty; a value no row holds
// is not found.
TEST(DataSet, ARowLocatedBeyondTheRowsHeldComesWithItsScreenReadByItsKeys) {
    TestConnection conn;
    DriverConnection& server = conn.Database().Connection();
    TestDatabase::Get().Exec(
        "CREATE TABLE saltos (g int, n int, texto varchar(20));"
        "INSERT INTO saltos SELECT g / 7, g, 'LINHA ' || g FROM generate_series(1, 1000) g");
    auto q = conn.Query("SELECT S.G, S.N, S.TEXTO FROM SALTOS S ORDER BY S.TEXTO DESC");
    q->FetchOnDemand = true;
    q->FetchKeyFields = "G;N";
    q->Open();
    int64_t before = server.RowsReceived();
    ASSERT_TRUE(q->Locate("N", Variant(850)));
    EXPECT_EQ(q->RecNo(), 850);
    EXPECT_EQ(q->FieldByName("TEXTO")->AsString(), "LINHA 850");
    EXPECT_EQ(q->RecordCount(), 949);
    EXPECT_EQ(server.RowsReceived() - before, 2 /*the row's keys, the count*/ + TDataSet::kRowsOnDemand);
    before = server.RowsReceived();
    q->Prior();
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 849);
    EXPECT_EQ(server.RowsReceived() - before, TDataSet::kRowsOnDemand);
    std::vector<int> seen;
    for (q->First(); !q->Eof(); q->Next()) seen.push_back(q->FieldByName("N")->AsInteger());
    ASSERT_EQ(seen.size(), 1000u);
    for (size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], int(i) + 1) << "row " << i + 1;
    EXPECT_FALSE(q->Locate("N", Variant(5000)));

    q->Close();
    q->Open();
    ASSERT_TRUE(q->Locate("N", Variant(850)));
    TestDatabase::Get().Exec("DELETE FROM saltos WHERE n BETWEEN 300 AND 309");
    int rows = 0, empty = 0;
    for (q->First(); !q->Eof(); q->Next()) (q->FieldByName("N")->IsNull() ? empty : rows)++;
    EXPECT_EQ(rows, 990);
    EXPECT_EQ(empty, 10);
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 1000);
    EXPECT_FALSE(q->Locate("N", Variant(5000)));
}

namespace {

// A thousand rows read by their keys (G;N, in N's order), texts of one width.
// TABLE is made at its first use.
std::unique_ptr<TQuery> GapQuery(TestConnection& conn, const std::string& table, const std::string& where = "") {
    static std::set<std::string> made;
    if (made.insert(table).second)
        TestDatabase::Get().Exec("CREATE TABLE " + table + " (g int, n int, v numeric(9,1), texto varchar(20));"
                                 "INSERT INTO " + table + " SELECT g / 7, g, g / 2.0, 'LINHA ' || lpad(g::text, 4, '0')"
                                 " FROM generate_series(1, 1000) g");
    auto q = conn.Query("SELECT L.G, L.N, L.V, L.TEXTO FROM " + table + " L " + where + " ORDER BY L.TEXTO DESC");
    q->FetchOnDemand = true;
    q->FetchKeyFields = "G;N";
    return q;
}

}  // namespace

// Rows left on the server between the rows held are each compared by a
// Locate, though reading one reads its neighbours with it: a row found after
// another located beyond them, by its value, its text in any case or the
// start of its text.
TEST(DataSet, ALocateComparesEveryRowBetweenTheRowsHeld) {
    TestConnection conn;
    auto q = GapQuery(conn, "lacunas");
    const struct {
        const char* field;
        Variant value;
        TLocateOptions options;
        int n;
    } cases[] = {
        {"N", Variant(300), 0, 300},
        {"N", Variant(849), 0, 849},
        {"TEXTO", Variant("linha 0300"), loCaseInsensitive, 300},
        {"TEXTO", Variant("LINHA 03"), loPartialKey, 300},
    };
    for (const auto& c : cases) {
        q->Close();
        q->Open();
        ASSERT_TRUE(q->Locate("N", Variant(850)));
        ASSERT_TRUE(q->Locate(c.field, c.value, c.options)) << c.field << " " << c.n;
        EXPECT_EQ(q->FieldByName("N")->AsInteger(), c.n);
        EXPECT_EQ(q->RecNo(), c.n);
    }
}

// A key is sought on the server as a value of its column's kind: a decimal
// is found or not found whatever the decimal separator shown, and a text is
// sought there as well, without the rows before it.
TEST(DataSet, ALocatedKeyIsSoughtAsAValueOfItsColumnsKind) {
    TestConnection conn;
    DriverConnection& server = conn.Database().Connection();
    auto q = GapQuery(conn, "lacunas");
    const struct {
        const char* field;
        Variant value;
        int n;  // 0: no row holds it
    } cases[] = {
        {"TEXTO", Variant("LINHA 0850"), 850},
        {"TEXTO", Variant(String("LINHA 0850")), 850},
        {"V", Variant(425.5), 851},
        {"V", Variant(425.25), 0},
    };
    for (const auto& c : cases) {
        q->Close();
        q->Open();
        const int64_t before = server.RowsReceived();
        ASSERT_EQ(q->Locate(c.field, c.value), c.n != 0) << c.field << " " << c.n;
        if (c.n == 0) continue;
        EXPECT_EQ(q->FieldByName("N")->AsInteger(), c.n);
        EXPECT_EQ(q->RecNo(), c.n);
        EXPECT_EQ(server.RowsReceived() - before, 2 /*the row's keys, the count*/ + TDataSet::kRowsOnDemand);
    }
}

// Where every row between went meanwhile, the rows held keep their values;
// a row gone between its finding and its screen is not found.
TEST(DataSet, RowsGoneFromBetweenTheRowsHeldLeaveTheOthersAsTheyWere) {
    TestConnection conn;
    auto q = GapQuery(conn, "lacunas_idas");
    q->Open();
    ASSERT_TRUE(q->Locate("N", Variant(850)));
    TestDatabase::Get().Exec("DELETE FROM lacunas_idas WHERE n BETWEEN 101 AND 849");
    q->Prior();
    EXPECT_TRUE(q->FieldByName("N")->IsNull());
    int rows = 0, empty = 0;
    for (q->First(); !q->Eof(); q->Next()) (q->FieldByName("N")->IsNull() ? empty : rows)++;
    EXPECT_EQ(rows, 251);
    EXPECT_EQ(empty, 749);
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 1000);

    // The screens are read with the server's sort off, the finding with it
    // on: the rows from 800 on are there only for the finding.
    auto gone = GapQuery(conn, "lacunas", "WHERE L.N < 800 OR current_setting('enable_sort') = 'on'");
    gone->Open();
    EXPECT_FALSE(gone->Locate("N", Variant(950)));
    EXPECT_EQ(gone->RecNo(), 1);
    EXPECT_EQ(gone->FieldByName("N")->AsInteger(), 1);
}

// A query read by its keys takes each screen with a statement of its own,
// after the last key held and in the keys' order, in place of the
// statement's ORDER BY: a walk meets every row once, rows of one first key
// across two screens too, and a row another station adds ahead of the walk;
// no cursor waits on the server between two screens, so it reads so inside
// a transaction as well; the count covers the rows still on the server. A
// statement whose ORDER BY a screen cannot replace (a row limit follows it)
// is read as before.
TEST(DataSet, QueryReadByKeysTakesEachScreenAfterTheLastKeyHeld) {
    TestConnection conn;
    TDatabase& database = conn.Database();
    DriverConnection& server = database.Connection();
    TestDatabase::Get().Exec(
        "CREATE TABLE chaves (g int, n int, texto varchar(20));"
        "INSERT INTO chaves SELECT g / 7, g, 'LINHA ' || g FROM generate_series(1, 1000) g");
    auto q = conn.Query("SELECT C.G, C.N, C.TEXTO FROM CHAVES C WHERE C.N <= :ULTIMO ORDER BY C.TEXTO DESC");
    q->ParamByName("ULTIMO")->SetAsInteger(900);
    q->FetchOnDemand = true;
    q->FetchKeyFields = "G;N";
    // The driver's cursors, as the test above finds them.
    auto cursors = conn.Query("SELECT COUNT(*) AS C FROM pg_cursors WHERE name LIKE 'torel%'");
    auto openCursors = [&] {
        cursors->Close();
        cursors->Open();
        return cursors->FieldByName("C")->AsInteger();
    };
    // Every row of the walk in order, each after the one before it.
    auto walk = [&] {
        std::vector<std::pair<int, int>> seen;
        for (q->First(); !q->Eof(); q->Next()) {
            seen.emplace_back(q->FieldByName("G")->AsInteger(), q->FieldByName("N")->AsInteger());
            if (seen.size() > 1) {
                EXPECT_LT(seen[seen.size() - 2], seen.back()) << "row " << seen.size();
            }
        }
        return seen;
    };

    const int64_t before = server.RowsReceived();
    q->Open();
    EXPECT_EQ(server.RowsReceived() - before, TDataSet::kRowsOnDemand);
    EXPECT_EQ(q->RecordCount(), TDataSet::kRowsOnDemand);
    EXPECT_EQ(CountedRows(*q), 900);
    EXPECT_EQ(openCursors(), 0);
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 1);
    TestDatabase::Get().Exec("INSERT INTO chaves VALUES (0, 0, 'ANTES'), (500, 0, 'DEPOIS')");
    const auto seen = walk();
    ASSERT_EQ(seen.size(), 901u);
    EXPECT_EQ(seen.front(), std::make_pair(0, 1));
    EXPECT_EQ(seen.back(), std::make_pair(500, 0));
    EXPECT_EQ(q->TotalRecordCount(), 901);
    EXPECT_EQ(server.RowsReceived() - before - 2 /*the counts*/, 901);
    EXPECT_TRUE(q->Locate("N", Variant(850)));
    EXPECT_EQ(q->FieldByName("TEXTO")->AsString(), "LINHA 850");

    database.StartTransaction();
    q->Close();
    q->Open();
    EXPECT_EQ(q->RecordCount(), TDataSet::kRowsOnDemand);
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 0);
    q->Last();
    EXPECT_EQ(q->RecNo(), 902);
    database.Rollback();

    q->SQL.SetText("SELECT C.G, C.N FROM CHAVES C ORDER BY C.G DESC, C.N FETCH FIRST 5 ROWS ONLY");
    q->Open();
    q->Last();
    EXPECT_EQ(q->RecNo(), 5);
    EXPECT_EQ(q->FieldByName("G")->AsInteger(), 142);
}
