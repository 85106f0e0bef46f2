// The shared routines that read and write the database, on the real server.

#include <gtest/gtest.h>

#include <map>

#include "framework/U_TOREL.h"
#include "platform/db/driver.h"
#include "tests/support/testdb.h"

using namespace framework;
using testsupport::TestConnection;
using testsupport::TestDatabase;

namespace {

// Runs a statement on the test's own log-on (the per-log-on tables only show
// a log-on its own rows).
void Exec(TestConnection& conn, const std::string& sql) { conn.Query(sql)->ExecSQL(); }

// Runs the action and returns the text of the first rtl::Exception it throws, or "(no exception)"
// when it throws none, so that a test can compare one string in either case; exceptions of other
// types still reach the test.
std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const rtl::Exception& e) {
        return e.Message;
    }
    return "(no exception)";
}

// Registers the log-on as administrator and defines companies 1 to 3, which later tests look up by
// code; each test calls it after opening its TestConnection.
void Empresas() {
    testsupport::RegisterLogOnAsAdministrator();
    testsupport::DefineEmpresas("(1, 'Frigorífico Serra do Cedro Ltda'), (2, 'Entreposto Ação'), (3, 'Filial Três')");
}

}  // namespace

// Two calls on one sequence must give consecutive values even though only the first name is
// padded, so a padded name reaches the same sequence.
TEST(UTorelBanco, ProximaSequenciaTrimsTheNameAndNamesOnlyAMissingSequence) {
    TestConnection conn;
    const double primeiro = ProximaSequencia("  TOREL_VEN.SQ_PRODUTO \t");
    EXPECT_EQ(ProximaSequencia("TOREL_VEN.SQ_PRODUTO"), primeiro + 1);

    // Each bad name is wrapped in a space and a CRLF but must appear bare in the message. A
    // missing sequence, a missing schema and a table that is not a sequence all give this one
    // message.
    for (const char* nome : {"TOREL_VEN.SQ_NAO_EXISTE", "ESQUEMA_NENHUM.SQ_PRODUTO", "TOREL_VEN.PRODUTO"})
        EXPECT_EQ(Message([&] { ProximaSequencia(String(" ") + nome + "\r\n"); }),
                  String("Sequence ") + nome + " não existe!");
}

TEST(UTorelBanco, ProximaSequenciaOnALostConnectionKeepsTheDatabaseMessage) {
    TestConnection conn;
    // Reads the server process id of the test's own session so that the other connection can end
    // exactly that session, leaving ProximaSequencia a dead connection.
    auto q = conn.Query("select pg_backend_pid() PID from dual");
    q->Open();
    const std::string pid = q->Fields(0)->AsString();
    q->Close();
    TestDatabase::Get().Exec("SELECT pg_terminate_backend(" + pid + ")");

    bool databaseError = false;
    String message;
    try {
        ProximaSequencia("TOREL_VEN.SQ_PRODUTO");
    } catch (const rtl::EDatabaseError& e) {
        databaseError = true;
        message = e.Message;
    }
    // The failure must come as a database error that keeps the server's own text, not one turned
    // into the missing-sequence message.
    EXPECT_TRUE(databaseError);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find("não existe"), String::npos) << message;
}

TEST(UTorelBanco, RetornaValorCampoWithAndWithoutItsCondition) {
    TestConnection conn;
    Empresas();
    struct Case {
        const char* coluna;
        const char* condicao;
        // Keys of different Variant kinds (integer, text, double) must all find the same row.
        Variant chave;
        Variant esperado;
    } cases[] = {
        {"RAZAO_SOCIAL", "", Variant(2), Variant("Entreposto Ação")},
        {"RAZAO_SOCIAL", "", Variant("2"), Variant("Entreposto Ação")},  // the key travels as text either way
        {"RAZAO_SOCIAL", "", Variant(2.0), Variant("Entreposto Ação")},
        {"CODIGO_EMPRESA || ' - ' || RAZAO_SOCIAL", "", Variant(3), Variant("3 - Filial Três")},
        {"RAZAO_SOCIAL", "RAZAO_SOCIAL LIKE 'Entreposto%'", Variant(2), Variant("Entreposto Ação")},
        {"RAZAO_SOCIAL", "RAZAO_SOCIAL LIKE 'Frig%'", Variant(2), rtl::Null},
        // The condition keeps its own precedence inside its parentheses.
        {"RAZAO_SOCIAL", "CODIGO_EMPRESA = 1 OR CODIGO_EMPRESA = 3", Variant(2), rtl::Null},
        {"RAZAO_SOCIAL", "", Variant(99), rtl::Null},
        {"LOGOTIPO", "", Variant(1), rtl::Null},  // a null column
    };
    // For an expected null, only nullness is compared; otherwise the text forms are compared. A
    // computed column such as CODIGO_EMPRESA || ' - ' || RAZAO_SOCIAL comes back as "3 - Filial
    // Três".
    for (const Case& c : cases) {
        const Variant v = RetornaValorCampo("TOREL_FIS.EMPRESA", c.coluna, "CODIGO_EMPRESA", c.condicao, c.chave);
        EXPECT_EQ(v.IsNull(), c.esperado.IsNull()) << c.coluna << " / " << c.condicao;
        if (!c.esperado.IsNull()) {
            EXPECT_EQ(rtl::VarToStr(v), rtl::VarToStr(c.esperado)) << c.coluna;
        }
    }
    // A key never becomes SQL.
    EXPECT_TRUE(RetornaValorCampo("TOREL_FIS.EMPRESA", "CODIGO_EMPRESA", "RAZAO_SOCIAL", "", Variant("x' OR '1' = '1"))
                    .IsNull());
    // A join list with the join in the condition.
    EXPECT_EQ(rtl::VarToStr(RetornaValorCampo("TOREL_FIS.EMPRESA E, TOREL_FIS.EMPRESA F", "F.RAZAO_SOCIAL",
                                              "E.CODIGO_EMPRESA", "F.CODIGO_EMPRESA = E.CODIGO_EMPRESA + 1",
                                              Variant(1))),
              "Entreposto Ação");
}

TEST(UTorelBanco, RetornaRegistroGivesTheRowAsTextParametersOrNothing) {
    TestConnection conn;
    Empresas();
    // The column list also names the key column and a null column, so all three kinds of value are
    // checked.
    auto registro = RetornaRegistro("TOREL_FIS.EMPRESA", "CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO", "CODIGO_EMPRESA",
                                    "", Variant(3));
    ASSERT_TRUE(registro);
    ASSERT_EQ(registro->Count(), 3);
    // Parameters come back in the order the columns were listed.
    EXPECT_EQ(registro->Items(0)->Name, "CODIGO_EMPRESA");
    // The numeric key comes back as the text "3".
    EXPECT_EQ(registro->ParamByName("CODIGO_EMPRESA")->AsString(), "3");
    EXPECT_EQ(registro->ParamByName("RAZAO_SOCIAL")->AsString(), "Filial Três");
    EXPECT_EQ(registro->ParamByName("RAZAO_SOCIAL")->DataType, db::ftString);
    // A null column reads as an empty string, not as a missing parameter.
    EXPECT_EQ(registro->ParamByName("LOGOTIPO")->AsString(), "");
    // A condition that excludes the keyed row gives no object at all.
    EXPECT_FALSE(RetornaRegistro("TOREL_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "CODIGO_EMPRESA > 3",
                                 Variant(3)));
}

TEST(UTorelBanco, CompanyUserSettingAndServerClock) {
    // Company 0 or less needs no database at all.
    EXPECT_EQ(RetornaNomeEmpresa(0), "<Todas>");
    EXPECT_EQ(RetornaNomeEmpresa(-1), "<Todas>");

    TestConnection conn;
    Empresas();
    // The name is upper-cased letter by letter, accented letters included; an unknown code gives
    // an empty string.
    EXPECT_EQ(RetornaNomeEmpresa(2), "ENTREPOSTO AÇÃO");  // every letter upper-cased
    EXPECT_EQ(RetornaNomeEmpresa(1), "FRIGORÍFICO SERRA DO CEDRO LTDA");
    EXPECT_EQ(RetornaNomeEmpresa(42), "");
    EXPECT_EQ(RetornaUsuario(), "POSTGRES");

    // With no row in the settings table the value is null, not zero.
    EXPECT_TRUE(RetornaConfiguracao("VALIDAR_EAN_PRODUTO").IsNull());  // no settings row
    // Written through TestDatabase's connection, yet RetornaConfiguracao must see it.
    TestDatabase::Get().Exec("INSERT INTO torel.config_torel (validar_ean_produto) VALUES (1)");
    EXPECT_EQ(RetornaConfiguracao("VALIDAR_EAN_PRODUTO").AsInteger(), 1);

    // Sets the session's company through the package, and RetornaEmpresa must hand it back as an
    // integer Variant, not as a float or text.
    Exec(conn, "BEGIN TOREL.PKG_TOREL.SET_EMPRESA(2); END;");
    const Variant empresa = RetornaEmpresa();
    EXPECT_EQ(empresa.VarType(), rtl::varInteger);
    EXPECT_EQ(empresa.AsInteger(), 2);

    // With the server clock set, the value must match to the second, so DataHoraServidor reads the
    // server's time, not the local clock.
    testsupport::SetClock(conn.Database().Connection(), "2024-03-15 10:30:45");
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", DataHoraServidor(), rtl::FormatSettings()),
              "2024-03-15 10:30:45");
}

TEST(UTorelBanco, RetornaLogotipoEmpresaOfTheCurrentCompany) {
    TestConnection conn;
    Empresas();
    Exec(conn, "BEGIN TOREL.PKG_TOREL.SET_EMPRESA(1); END;");
    EXPECT_FALSE(RetornaLogotipoEmpresa());  // no logo
    // Stores a four-byte bytea value for company 1; the logo's Data must hold those same four
    // bytes.
    TestDatabase::Get().Exec("UPDATE torel_fis.empresa SET logotipo = '\\x424d0102'::bytea WHERE codigo_empresa = 1");
    auto logo = RetornaLogotipoEmpresa();
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->Data, String("BM\x01\x02"));
}

TEST(UTorelBanco, InsereClausulaInByValueKind) {
    TestConnection conn;
    const rtl::TDateTime quando{rtl::EncodeDate(2024, 3, 15) + rtl::EncodeTime(10, 30, 0, 0)};
    struct Case {
        Variant valor;
        const char* numero;
        const char* data;
        const char* caracter;
    } cases[] = {
        {Variant(int16_t(7)), "7", "", ""},
        {Variant(123456), "123456", "", ""},
        {Variant(2.5), "2.5", "", ""},  // never read back through a decimal comma
        {Variant(float(0.25)), "0.25", "", ""},
        {Variant(rtl::Currency(12.34)), "12.3400", "", ""},  // with its four places
        {Variant::OfType(rtl::varByte, 200), "200", "", ""},
        // Keys come in every integer kind, 64-bit ones too.
        {Variant(int64_t(9007199254740993)), "9007199254740993", "", ""},
        {Variant::OfType(rtl::varWord, 65535), "65535", "", ""},
        {Variant::OfType(rtl::varLongWord, 4000000000), "4000000000", "", ""},
        {Variant::OfType(rtl::varShortInt, -5), "-5", "", ""},
        {Variant(quando), "", "2024-03-15 10:30:00", ""},
        {Variant("Cortes D'Ângelo"), "", "", "Cortes D'Ângelo"},
    };
    // Key 5 is cleared before each case, so exactly one row is expected. The value goes into one
    // column by its kind: numbers into NUMERO (cast to text to compare digits, so a currency keeps
    // "12.3400"), date-times into DATA, and strings into CARACTER, apostrophe included.
    for (const Case& c : cases) {
        LimpaClausulaIn(5);
        InsereClausulaIn(5, c.valor);
        auto q = conn.Query(
            "SELECT CAST(NUMERO AS VARCHAR(40)) NUMERO, TO_CHAR(DATA, 'YYYY-MM-DD HH24:MI:SS') DATA, CARACTER "
            "FROM TOREL.CLAUSULA_IN WHERE CHAVE = 5");
        q->Open();
        ASSERT_EQ(q->RecordCount(), 1) << rtl::VarTypeName(c.valor.VarType());
        EXPECT_EQ(q->FieldByName("NUMERO")->AsString(), c.numero) << rtl::VarTypeName(c.valor.VarType());
        EXPECT_EQ(q->FieldByName("DATA")->AsString(), c.data);
        EXPECT_EQ(q->FieldByName("CARACTER")->AsString(), c.caracter);
    }

    // A boolean, Null and Unassigned are refused with one message, and nothing is written under
    // key 6.
    for (const Variant& recusado : {Variant(true), rtl::Null, rtl::Unassigned})
        EXPECT_EQ(Message([&] { InsereClausulaIn(6, recusado); }), "Tipo de dado inválido!")
            << rtl::VarTypeName(recusado.VarType());
    EXPECT_EQ(conn.Count("TOREL.CLAUSULA_IN WHERE CHAVE = 6"), 0);

    // Clearing a key leaves the other keys; another log-on sees none of it.
    InsereClausulaIn(7, Variant(1));
    // Clearing key 5 must not touch key 7, which was inserted just before.
    LimpaClausulaIn(5);
    EXPECT_EQ(conn.Count("TOREL.CLAUSULA_IN WHERE CHAVE = 5"), 0);
    EXPECT_EQ(conn.Count("TOREL.CLAUSULA_IN WHERE CHAVE = 7"), 1);
    // TestDatabase::Get() runs as another log-on, and the per-log-on table shows it no rows, not
    // even key 7's.
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT count(*) FROM torel.clausula_in"), "0");
}

// Rows by the thousand, as a large structure's print puts them: each once,
// with its text, whatever the count (a statement binds at most 65,535
// values, and 33,000 rows hold two each).
TEST(UTorelBanco, InsereLinhasClausulaInPutsEveryRowOnceWithItsText) {
    TestConnection conn;
    // Runs the insert with no rows, one row, rows just past 500, and rows by the thousand up to
    // 33,000.
    for (size_t n : {size_t(0), size_t(1), size_t(500), size_t(501), size_t(1201), size_t(33000)}) {
        std::vector<std::pair<double, String>> linhas;
        // Row i gets the number i + 0.5 and, unless i is a multiple of 7, the text "0002" followed
        // by i. For example, row 0 has empty text and row 8 has "00028".
        for (size_t i = 0; i < n; ++i) linhas.emplace_back(double(i) + 0.5, i % 7 ? "0002" + std::to_string(i) : "");
        LimpaClausulaIn(2);
        InsereLinhasClausulaIn(2, linhas);
        // CERTOS counts the rows whose text matches the one built from their own number, so a text
        // paired with another row's number is not counted.
        auto q = conn.Query(
            "SELECT count(*) LINHAS, count(DISTINCT NUMERO) NUMEROS, count(CARACTER) TEXTOS,"
            " sum(CASE WHEN CARACTER = '0002' || (NUMERO - 0.5) THEN 1 ELSE 0 END) CERTOS"
            " FROM TOREL.CLAUSULA_IN WHERE CHAVE = 2");
        q->Open();
        // Rows with empty text are those where i is 0, 7, 14 and so on, which is (n + 6) / 7 of
        // them. For n = 500 that is 72, leaving 428 with text.
        const size_t comTexto = n - (n + 6) / 7;
        EXPECT_EQ(q->FieldByName("LINHAS")->AsInteger(), int(n));
        EXPECT_EQ(q->FieldByName("NUMEROS")->AsInteger(), int(n));
        EXPECT_EQ(q->FieldByName("TEXTOS")->AsInteger(), int(comTexto)) << "an empty text is no text";
        EXPECT_EQ(q->FieldByName("CERTOS")->AsInteger(), int(comTexto)) << n;
    }
    // Leaves key 2 empty after the last size.
    LimpaClausulaIn(2);
}

// Whatever a text holds comes back as it went, beside its own number, and
// an empty text is no text.
TEST(UTorelBanco, InsereLinhasClausulaInKeepsEveryTextAsItWent) {
    TestConnection conn;
    // These texts hold quotes, backslashes, braces, commas, the word NULL, an empty text, spaces
    // at the ends, apostrophes, control characters, placeholder-like marks and non-ASCII letters.
    // The numbers include a negative fraction and 1e15.
    const std::vector<std::pair<double, String>> linhas = {
        {1, "simples"},
        {2, "\"entre aspas\""},
        {3, "barra \\ invertida\\"},
        {4, "\\\""},
        {5, "{chaves},{e}"},
        {6, "vírgula, e ponto; final"},
        {7, "NULL"},
        {8, ""},
        {9, "  espaços nas pontas  "},
        {10, "'apóstrofo' e ''dois''"},
        {11, "linha\nquebrada\tcom tab"},
        {12, "$1 :CHAVE ?"},
        {13, "\"}"},
        {-14.25, "número negativo com casas"},
        {1e15, "ação ÇÃO ü €"},
    };
    LimpaClausulaIn(3);
    InsereLinhasClausulaIn(3, linhas);
    auto q = conn.Query("SELECT NUMERO, CARACTER FROM TOREL.CLAUSULA_IN WHERE CHAVE = 3 ORDER BY NUMERO");
    q->Open();
    // Keyed by number, each text is checked beside its own number whatever order the rows come
    // back in.
    std::map<double, std::pair<bool, String>> lidas;
    for (; !q->Eof(); q->Next())
        lidas[q->FieldByName("NUMERO")->AsFloat()] = {q->FieldByName("CARACTER")->IsNull(),
                                                     q->FieldByName("CARACTER")->AsString()};
    EXPECT_EQ(lidas.size(), linhas.size());
    for (const auto& [numero, texto] : linhas) {
        ASSERT_TRUE(lidas.count(numero)) << numero;
        // An empty text must come back as SQL NULL, and any other text must come back not null.
        EXPECT_EQ(lidas[numero].first, texto.empty()) << numero;
        EXPECT_EQ(lidas[numero].second, texto) << numero;
    }
    LimpaClausulaIn(3);
}

TEST(UTorelBanco, RegistroAlteradoInInsertEditAndBlobCases) {
    TestConnection conn;
    Empresas();
    // A null dataset, a closed one and one that is only browsing all count as unchanged.
    EXPECT_FALSE(RegistroAlterado(nullptr));
    auto q = conn.Query("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO FROM TOREL_FIS.EMPRESA ORDER BY CODIGO_EMPRESA");
    q->SetCachedUpdates(true);
    EXPECT_FALSE(RegistroAlterado(q.get()));  // closed
    q->Open();
    EXPECT_FALSE(RegistroAlterado(q.get()));  // browsing

    q->Edit();
    // Entering edit mode alone is not a change.
    EXPECT_FALSE(RegistroAlterado(q.get()));
    q->FieldByName("RAZAO_SOCIAL")->SetAsString("Outro Nome");
    EXPECT_TRUE(RegistroAlterado(q.get()));
    q->FieldByName("RAZAO_SOCIAL")->SetAsString("Frigorífico Serra do Cedro Ltda");
    // Writing back the original text counts as unchanged, so the check compares values rather than
    // noting that a field was set.
    EXPECT_FALSE(RegistroAlterado(q.get()));  // back to the old text
    q->FieldByName("CODIGO_EMPRESA")->SetAsFloat(1.0);
    // Writing 1.0 over the stored code 1 is the same number, so there is still no change.
    EXPECT_FALSE(RegistroAlterado(q.get()));  // the same number
    q->FieldByName("LOGOTIPO")->SetAsString("BM");
    // Assigning to the blob column counts as a change.
    EXPECT_TRUE(RegistroAlterado(q.get()));  // a blob
    q->Cancel();

    q->Insert();
    // A freshly inserted record with every field null is unchanged, until a blob or a text is set.
    EXPECT_FALSE(RegistroAlterado(q.get()));  // every field null
    q->FieldByName("LOGOTIPO")->SetAsString("BM");
    EXPECT_TRUE(RegistroAlterado(q.get()));
    q->Cancel();
    q->Insert();
    q->FieldByName("RAZAO_SOCIAL")->SetAsString("Nova");
    EXPECT_TRUE(RegistroAlterado(q.get()));
    q->Cancel();

    auto vazio = conn.Query("SELECT CODIGO_EMPRESA FROM TOREL_FIS.EMPRESA WHERE 1 = 0");
    vazio->Open();
    // An open dataset with no current record is unchanged.
    EXPECT_FALSE(RegistroAlterado(vazio.get()));  // no current record
}

TEST(UTorelBanco, LeParametrosSessaoInNValueOrderAndDeletesThem) {
    TestConnection conn;
    String linhas = "antes";
    // With no session rows the given string is emptied, not left holding its earlier text.
    LeParametrosSessao(linhas);
    EXPECT_EQ(linhas, "");  // no rows

    Exec(conn,
         "INSERT INTO TOREL.TOREL_SESSION (NAME, C_VALUE, N_VALUE) VALUES "
         "('*BDE*USER NAME', 'marina.costa', 2), ('*BDE*SERVER NAME', 'torel', 1), "
         "('*BDE*SQLQRYMODE*BDE*', NULL, 3), ('*bde*MINUSCULAS', 'x', 0), ('OUTRO *BDE*', 'fica', 4)");
    LeParametrosSessao(linhas);
    // Only names starting with "*BDE*" in capitals are read, ordered by N_VALUE (1, 2, 3), with
    // that mark dropped from both ends. A null C_VALUE gives an empty value, and the lines are
    // joined by CRLF.
    EXPECT_EQ(linhas, "SERVER NAME=torel\r\nUSER NAME=marina.costa\r\nSQLQRYMODE=");
    // Only the rows it read are gone.
    auto resto = conn.Query("SELECT NAME FROM TOREL.TOREL_SESSION ORDER BY N_VALUE");
    resto->Open();
    // The lower-case name and the name that does not start with the mark remain; the three rows
    // that were read are gone.
    ASSERT_EQ(resto->RecordCount(), 2);
    EXPECT_EQ(resto->Fields(0)->AsString(), "*bde*MINUSCULAS");
    resto->Next();
    EXPECT_EQ(resto->Fields(0)->AsString(), "OUTRO *BDE*");
}

TEST(UTorelBanco, RecursoIntegracaoHabilitadoNeedsTheResourceOfAnApiWithUrl) {
    TestConnection conn;
    // API 1 has a URL and owns the resource Produtos; API 2 has no URL and owns Familia.
    TestDatabase::Get().Exec(
        "INSERT INTO torel_mat.integracao_api (id_integracao_api, nome, url) VALUES "
        "(1, 'DalviremWebhooks', 'https://webhooks.example/api/'), (2, 'Outra API', NULL);"
        "INSERT INTO torel_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, "
        "stored_procedure) VALUES (1, 1, 'Produtos', 'produtos'), (2, 2, 'Familia', 'familia')");
    struct Case {
        const char* api;
        const char* recurso;
        bool habilitado;
    } cases[] = {
        {"DalviremWebhooks", "Produtos", true},
        {"dalvirem", "PRODUTOS", true},  // a part of the API's name, any case
        {"DalviremWebhooks", "Prod", false},
        {"DalviremWebhooks", "Familia", false},  // another API's resource
        {"Outra API", "Familia", false},         // an API without URL
        {"Nenhuma", "Produtos", false},
        {"O'Brien", "Produtos'--", false},
    };
    // The API matches on part of its name in any case, but the resource must match its whole name.
    // Inputs holding quotes or a comment mark just give false, with no error.
    for (const Case& c : cases)
        EXPECT_EQ(RecursoIntegracaoHabilitado(c.api, c.recurso), c.habilitado) << c.api << " / " << c.recurso;
}

TEST(UTorelBanco, AbreConsultaAndSubstituiTextoLista) {
    TestConnection conn;
    Empresas();
    db::TQuery* consulta = nullptr;
    // AbreConsulta fills the pointer passed to it and returns the same query already opened; the
    // test then takes ownership of it.
    db::TQuery* aberta = AbreConsulta(consulta, "SELECT RAZAO_SOCIAL FROM TOREL_FIS.EMPRESA\nWHERE CODIGO_EMPRESA = 3");
    std::unique_ptr<db::TQuery> dono(consulta);
    EXPECT_EQ(aberta, consulta);
    ASSERT_TRUE(consulta->Active());
    EXPECT_EQ(consulta->Fields(0)->AsString(), "Filial Três");

    consulta->Close();
    consulta->SQL.SetText("SELECT RAZAO_SOCIAL\nFROM TOREL_FIS.EMPRESA\nWHERE CODIGO_EMPRESA = 3 /* 3 */");
    SubstituiTextoLista(*consulta, "3", "2\n");
    EXPECT_EQ(consulta->SQL.Count(), 3);
    EXPECT_EQ(consulta->SQL[2], "WHERE CODIGO_EMPRESA = 2\n /* 2\n */");
    // Replacing "2\n" with "1" gives runnable SQL again, now for company 1.
    SubstituiTextoLista(*consulta, "2\n", "1");
    consulta->Open();
    EXPECT_EQ(consulta->Fields(0)->AsString(), "Frigorífico Serra do Cedro Ltda");
}

// A row locked for a check waits for no station storing a row that refers
// to it (their key check takes a lock of their own on it), while a second
// station locking it for the same check waits.
TEST(UTorelBanco, TravaRegistroLetsRowsReferToTheRowAndMakesLockersWait) {
    TestConnection conn;
    const TestDatabase& outra = TestDatabase::Get();
    // The tables are created through the other connection, which also plays the second station.
    outra.Exec(
        "DROP TABLE IF EXISTS torel.trava_filha; DROP TABLE IF EXISTS torel.trava_pai;"
        "CREATE TABLE torel.trava_pai (id numeric(10) PRIMARY KEY, nome varchar(10));"
        "CREATE TABLE torel.trava_filha (id numeric(10) PRIMARY KEY, pai numeric(10) REFERENCES torel.trava_pai);"
        "INSERT INTO torel.trava_pai VALUES (1, 'A')");
    // The lock taken by TravaRegistro is still held while the block runs, so the other connection
    // meets it.
    conn.Database().RunCommitted([&] {
        EXPECT_TRUE(TravaRegistro("TOREL.TRAVA_PAI", "ID", Variant(1.0)));
        // Refused at once instead of waiting, should the lock block them.
        EXPECT_NO_THROW(outra.Exec("SET lock_timeout = '50ms'; INSERT INTO torel.trava_filha VALUES (1, 1)"));
        // A second lock of the same strength with NOWAIT must fail while the first is held.
        EXPECT_ANY_THROW(outra.Exec("SELECT id FROM torel.trava_pai WHERE id = 1 FOR NO KEY UPDATE NOWAIT"));
        // A key with no row gives false.
        EXPECT_FALSE(TravaRegistro("TOREL.TRAVA_PAI", "ID", Variant(2.0)));
    });
    // The child row inserted by the other connection was kept.
    EXPECT_EQ(outra.Scalar("SELECT count(*) FROM torel.trava_filha"), "1");
    outra.Exec("DROP TABLE torel.trava_filha; DROP TABLE torel.trava_pai");
}
