// The stored routines and the log-on-private tables of the database, called
// in PostgreSQL's own form on connections of their own.

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/testdb.h"

using testsupport::TestDatabase;

namespace {

// The text Texto returns when the first column of the first row is NULL or when there is no row or
// column at all, so tests expect NULL results and empty queries with this one value. A column that
// really holds this text reads the same.
const char* const kNull = "(null)";

// One database log-on. Whatever is private to a log-on (session rows,
// current company, settings) lives exactly as long as this object. On the
// program's database it is the system's own: the installation's log-on
// POSTGRES holding the application role, so that the routines run with
// the rights the library has. Elsewhere it administers the cluster.
class Sessao {
public:
    // Delegates to the connecting constructor first, so the connection is open before the role
    // switch runs. If the switch below throws, the destructor still runs and closes it, because
    // the delegated constructor has already finished.
    Sessao() : Sessao(TestDatabase::Get().Name(), "POSTGRES") {
        // The role password goes in as the parameter $1, not spliced into the text. The last
        // argument false makes the role last for the whole connection, not only the current
        // transaction, so every later statement of this log-on runs with the application role. A
        // failure throws out of the constructor.
        Texto("SELECT pg_catalog.set_config('role', public.torel_set_role('TOREL_USER', $1), false)",
              TestDatabase::Get().RolePassword());
    }
    // Connects to any database as any user, the cluster's own administrator by default. The demo
    // test uses it to create and fill a separate database.
    explicit Sessao(const std::string& dbname, const std::string& user = "postgres") {
        // Only dbname and user are passed below. libpq takes the remaining connection settings
        // from the environment at connect time, so the cluster must be set up before
        // PQconnectdbParams runs.
        TestDatabase::Get();  // puts the run's cluster into the environment
        // Parallel key and value arrays, each ended by nullptr, as PQconnectdbParams expects.
        const char* keys[] = {"dbname", "user", nullptr};
        const char* values[] = {dbname.c_str(), user.c_str(), nullptr};
        // The last argument 0 takes dbname literally rather than parsing it as a connection
        // string. The call returns a connection object even when the connection fails, so its
        // status must be checked.
        conn_ = PQconnectdbParams(keys, values, 0);
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The message is copied before PQfinish frees the connection that owns it.
            std::string m = PQerrorMessage(conn_);
            PQfinish(conn_);
            // A constructor that throws never gets its destructor run, so the connection is freed
            // just above.
            throw std::runtime_error("connect: " + m);
        }
    }
    // conn_ always holds an open connection here, because a failed connection throws before the
    // object exists.
    ~Sessao() { PQfinish(conn_); }
    // No copies: two objects would each call PQfinish on the same connection.
    Sessao(const Sessao&) = delete;
    Sessao& operator=(const Sessao&) = delete;

    // The result text is discarded, but a failing statement still throws through Resultado.
    void Exec(const std::string& sql) { Texto(sql); }

    // The first column of the first row as text; kNull for NULL or no row.
    // The text may hold several statements; the last one gives the result.
    std::string Texto(const std::string& sql) { return Resultado(PQexec(conn_, sql.c_str()), sql); }

    // The same for one statement with the parameter $1, passed as text
    // (nullopt passes NULL).
    std::string Texto(const std::string& sql, const std::optional<std::string>& p1) {
        // One value for $1. A null pointer is how libpq sends SQL NULL.
        const char* values[] = {p1 ? p1->c_str() : nullptr};
        // No parameter types are given, so the server infers $1's type from its use. Results come
        // back as text. PQexecParams takes one statement only, so this overload can't run several
        // statements separated by semicolons.
        return Resultado(PQexecParams(conn_, sql.c_str(), 1, nullptr, values, nullptr, nullptr, 0), sql);
    }

    // The primary message of the error that the statement raises; empty
    // when it succeeds.
    std::string Erro(const std::string& sql) {
        // Several statements in one text run in turn. The result is the last statement's, or the
        // first error, which stops the rest.
        PGresult* r = PQexec(conn_, sql.c_str());
        std::string out;
        auto status = PQresultStatus(r);
        // Any other status counts as a failure, including an empty query string.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // Only the primary message: no severity, detail or context. Tests can then compare the
            // bare text the server raised.
            const char* m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
            // "?" stands in when the server sent no primary message, so a failure never reads as
            // the empty success value.
            out = m ? m : "?";
        }
        // The result is freed on both paths, since only a text copy leaves this method.
        PQclear(r);
        return out;
    }

    // The server process serving this log-on. It is used to imitate leftovers of an earlier
    // process and to wait for a process to end.
    int Pid() { return PQbackendPID(conn_); }

private:
    // Takes ownership of r and always clears it. On failure it throws the full message with the
    // statement appended. For example, "SELECT 5" gives "5", while "SELECT NULL" and "SELECT 1
    // WHERE false" both give kNull.
    static std::string Resultado(PGresult* r, const std::string& sql) {
        auto status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            std::string m = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error(m + " in: " + sql);
        }
        std::string out = kNull;
        // All three checks guard PQgetvalue. A command without rows, such as an INSERT without
        // RETURNING, has no field, so it also yields kNull.
        if (PQntuples(r) > 0 && PQnfields(r) > 0 && !PQgetisnull(r, 0, 0)) out = PQgetvalue(r, 0, 0);
        PQclear(r);
        return out;
    }

    // Owned exclusively by this object and released only in the destructor.
    PGconn* conn_ = nullptr;
};

// Tests that give the log-on user (POSTGRES in the test cluster) rows of
// its own start and end without them, as the users table is shared by
// every test of the program.
class UsuarioDoLogon : public ::testing::Test {
protected:
    // Cleaning before as well as after keeps rows left by a run that stopped midway out of this
    // test.
    void SetUp() override { Limpa(); }
    void TearDown() override { Limpa(); }
    // Runs on TestDatabase's own connection. Its session_user, uppercased, names the same user the
    // Sessao log-ons act as, as the refusal text naming POSTGRES shows. The rows naming the user
    // are deleted before the user row itself.
    static void Limpa() {
        TestDatabase::Get().Exec(
            "DELETE FROM torel.permissao_programa WHERE usuario = upper(session_user);"
            "DELETE FROM torel.usuario_empresa WHERE usuario = upper(session_user);"
            "DELETE FROM torel.usuario WHERE usuario = upper(session_user);");
    }
    // empresaPadrao is spliced as a bare SQL literal, so callers pass digits. administrador is
    // quoted and takes 'S' or 'N' in these tests.
    static void Cadastra(const std::string& empresaPadrao, const std::string& administrador) {
        TestDatabase::Get().Exec(
            "INSERT INTO torel.usuario (usuario, nome, codigo_empresa_padrao, administrador) "
            "VALUES (upper(session_user), 'Usuário de teste', " +
            empresaPadrao + ", '" + administrador + "')");
    }
};

// ---------------------------------------------------------------- barcode

struct CasoDigito {
    // The barcode type, given here as 8, 12, 13 or 14. Type 10 is refused.
    int tipo;
    // The body sent as text, without its check digit unless a case says otherwise.
    const char* corpo;
    // The expected check digit as text.
    const char* digito;
};

// Body 789100031550 with weights 1 and 3 alternating from the left: 7+24+9+3+0+0+0+9+1+15+5+0 =
// 73, and (10 - 73 mod 10) mod 10 = 7. The short body 7891000315 is read as 007891000315, which
// sums to 68 and gives 2.
TEST(GeraDigitoBarcode, GivesTheGtinCheckDigit) {
    // clang-format off
    const CasoDigito casos[] = {
        {13, "789100031550", "7"},
        {13, "400638133393", "1"},
        {13, "590123412345", "7"},
        {13, "000000000000", "0"},
        {13, " 789100031550 ", "7"},  // blanks around the body
        {13, "4006381333939", "1"},   // a whole code: only the first 12 count
        {13, "7891000315", "2"},      // short body: as if zeros stood in front
        {8, "9638507", "4"},
        {12, "03600029145", "2"},
        {14, "1001234567890", "2"},
    };
    // clang-format on
    for (const auto& c : casos) {
        // Names the failing case, since one loop checks every row of the table.
        SCOPED_TRACE(std::string(c.corpo) + " tipo " + std::to_string(c.tipo));
        // Runs on TestDatabase's connection, not under the application role. Bodies are spliced
        // inside quotes and hold no quote.
        EXPECT_EQ(TestDatabase::Get().Scalar("SELECT torel.gera_digito_barcode(" + std::to_string(c.tipo) + ", '" +
                                             c.corpo + "')"),
                  c.digito);
    }
}

// Error cases run as the application role, so the texts are what the system's own sessions see.
TEST(GeraDigitoBarcode, RefusesWhatIsNoBarcodeAndPassesNull) {
    Sessao s;
    EXPECT_EQ(s.Erro("SELECT torel.gera_digito_barcode(13, '78910A031550')"),
              "Código de barras inválido: \"78910A031550\". Informe somente números.");
    EXPECT_EQ(s.Erro("SELECT torel.gera_digito_barcode(10, '789100031550')"), "Tipo de código de barras inválido: 10.");
    // Only requires that a blank body fails; the message is not checked.
    EXPECT_NE(s.Erro("SELECT torel.gera_digito_barcode(13, '   ')"), "");
    // A NULL body gives NULL, not an error.
    EXPECT_EQ(s.Texto("SELECT torel.gera_digito_barcode(13, NULL)"), kNull);
}

// ------------------------------------------------------ company and rights

TEST_F(UsuarioDoLogon, CurrentCompanyIsPerLogOnWithTheUsersDefaultBehind) {
    // Both log-ons open before the user is registered. b still shows the default company at the
    // later check, so the default is looked up when it is read, not when the log-on starts.
    Sessao a, b;
    // No user row and no company set gives NULL.
    EXPECT_EQ(a.Texto("SELECT torel.pkg_torel__get_empresa()"), kNull);  // unregistered user, nothing set
    // An administrator, so any company can be set below. The default company is 5.
    Cadastra("5", "S");  // an administrator may work in every company
    a.Exec("SELECT torel.pkg_torel__set_empresa(3)");
    EXPECT_EQ(a.Texto("SELECT torel.pkg_torel__get_empresa()"), "3");
    a.Exec("SELECT torel.pkg_torel__set_empresa(7)");
    EXPECT_EQ(a.Texto("SELECT torel.pkg_torel__get_empresa()"), "7");
    // a's later choices never reach b: b falls back to the default.
    EXPECT_EQ(b.Texto("SELECT torel.pkg_torel__get_empresa()"), "5");  // the other log-on kept its own: the default
    // NULL clears the log-on's choice, and the default shows again.
    a.Exec("SELECT torel.pkg_torel__set_empresa(NULL)");
    EXPECT_EQ(a.Texto("SELECT torel.pkg_torel__get_empresa()"), "5");
}

// SET_EMPRESA makes current only a company where the user may work; the
// log-on's state is no setting a statement can change.
TEST_F(UsuarioDoLogon, CompanyIsSetOnlyWhereTheUserMayWorkAndNoSettingChangesIt) {
    // Default company 1, not an administrator. Company 2 is added as a listed company just below,
    // so 1 and 2 are allowed and 3 is not.
    Cadastra("1", "N");
    TestDatabase::Get().Exec(
        "INSERT INTO torel.usuario_empresa (usuario, codigo_empresa) VALUES (upper(session_user), 2)");
    Sessao s;
    s.Exec("SELECT torel.pkg_torel__set_empresa(2)");
    // A refused call leaves the current company as it was, as the read of 2 right after shows.
    EXPECT_EQ(s.Erro("SELECT torel.pkg_torel__set_empresa(3)"),
              "O usuário POSTGRES não tem permissão para trabalhar na empresa 3.");
    EXPECT_EQ(s.Texto("SELECT torel.pkg_torel__get_empresa()"), "2");
    // The log-on's key before the attempts, to show below that no setting changes it.
    const std::string antes = s.Texto("SELECT torel.id_sessao()");
    // clang-format off
    const char* tentativas[] = {
        "SELECT set_config('torel.empresa', '3', false)",
        "SELECT set_config('torel.programa', '7206', false)",
        "SELECT set_config('torel.id_sessao', '1.1', false)",
        "SELECT set_config('torel.clock_fixed', '2001-01-01 00:00:00', false)",
        "SELECT set_config('torel.clock_offset_seconds', '-86400', false)",
    };
    // clang-format on
    for (const char* t : tentativas) s.Exec(t);
    // Every set_config above succeeds as a statement but changes nothing the routines read.
    EXPECT_EQ(s.Texto("SELECT torel.pkg_torel__get_empresa()"), "2");
    // '-' stands for the NULL program: the attempted program setting was ignored.
    EXPECT_EQ(s.Texto("SELECT coalesce(torel.pkg_torel__get_programa()::text, '-')"), "-");
    EXPECT_EQ(s.Texto("SELECT torel.id_sessao()"), antes);
    // Despite the fixed and offset clock settings, the server time stays within 60 seconds of
    // localtimestamp. OPERATOR(pg_catalog.-) names the built-in subtraction whatever the search
    // path holds.
    EXPECT_EQ(s.Texto("SELECT abs(extract(epoch FROM public.torel_sysdate() OPERATOR(pg_catalog.-) localtimestamp)) < 60"), "t");
    // Nor may the application role write or read where the state and the
    // clock are kept.
    for (const char* t : {"UPDATE public.torel_estado_logon SET empresa = 3", "SELECT * FROM public.torel_estado_logon",
                          "INSERT INTO public.torel_relogio (id_sessao, fixo) VALUES (torel.id_sessao(), now())",
                          "SELECT * FROM public.torel_relogio"}) {
        // Names which of the four statements failed.
        SCOPED_TRACE(t);
        // A substring match, because the full message also names the table.
        EXPECT_NE(s.Erro(t).find("permission denied"), std::string::npos);
    }
}

TEST_F(UsuarioDoLogon, ProgramPermissionsFallBackToTheUsersGeneralRow) {
    // Joins the three flags with '-' for NULL, in the order insert, update, delete. For example,
    // "1-0" means no_insert 1, no_update NULL and no_delete 0.
    const char* triplo =
        "SELECT coalesce(torel.pkg_torel__get_no_insert()::text, '-') || "
        "coalesce(torel.pkg_torel__get_no_update()::text, "
        "'-') || coalesce(torel.pkg_torel__get_no_delete()::text, '-')";
    {
        // A block of its own, so this log-on ends before the permission rows exist.
        Sessao s;
        EXPECT_EQ(s.Texto(triplo), "---");  // no rows: everything allowed
    }
    // Two rows: a general row (program NULL) with 1, NULL, 0, and a row for program 7206 with
    // NULL, 1, 1.
    Cadastra("1", "N");
    TestDatabase::Get().Exec(
        "INSERT INTO torel.permissao_programa (id_permissao_programa, usuario, programa, no_insert, no_update, "
        "no_delete) VALUES "
        "(nextval('torel.sq_permissao_programa'), upper(session_user), NULL, 1, NULL, 0),"
        "(nextval('torel.sq_permissao_programa'), upper(session_user), 7206, NULL, 1, 1)");
    // programa nullptr means no program is set on the log-on.
    struct Caso {
        const char* programa;
        const char* esperado;
    } casos[] = {
        {nullptr, "1-0"},  // no program named: the general row
        {"7206", "-11"},   // the program's own row
        {"9999", "1-0"},   // a program without a row: the general row
    };
    // A fresh log-on per case, so a program set for one case does not carry into the next. Program
    // 7206 gives "-11", not "111": the program's row is taken whole, and its NULL does not fall
    // back field by field to the general row's 1.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa ? c.programa : "sem programa");
        Sessao s;
        // Spliced as a bare number.
        if (c.programa) s.Exec(std::string("SELECT torel.pkg_torel__set_programa(") + c.programa + ")");
        EXPECT_EQ(s.Texto(triplo), c.esperado);
    }
}

// permissao_empresa answers 1 or 0. The one log-on s sees every change made below on
// TestDatabase's connection, so the check reads the tables on each call.
TEST_F(UsuarioDoLogon, CompanyPermissionFollowsTheUsersCompanies) {
    Sessao s;
    const auto permissao = [&](const char* empresa) {
        return s.Texto(std::string("SELECT torel.permissao_empresa(") + empresa + ")");
    };
    // Before the user is registered, even company 1 is refused.
    EXPECT_EQ(permissao("1"), "0");  // not a registered user

    Cadastra("1", "N");
    TestDatabase::Get().Exec(
        "INSERT INTO torel.usuario_empresa (usuario, codigo_empresa) VALUES (upper(session_user), 2)");
    EXPECT_EQ(permissao("1"), "1");  // default company
    EXPECT_EQ(permissao("2"), "1");  // listed company
    EXPECT_EQ(permissao("3"), "0");
    // A NULL company is never allowed.
    EXPECT_EQ(permissao("NULL"), "0");

    // An administrator may work in any company, including one neither default nor listed.
    TestDatabase::Get().Exec("UPDATE torel.usuario SET administrador = 'S' WHERE usuario = upper(session_user)");
    EXPECT_EQ(permissao("3"), "1");
}

// ------------------------------------------------------------ error texts

TEST(MensagemErro, KnownErrorsGetTheirUserTextOthersComeBackAsTheyAre) {
    // One log-on for all cases. Each failing statement runs in a transaction of its own, so an
    // earlier failure does not abort later ones.
    Sessao s;
    // Temporary tables are visible only to this log-on and disappear with it. Each constraint is
    // there to provoke one kind of error: primary key, foreign key, NOT NULL, varchar(3),
    // numeric(3,1) and CHECK.
    s.Exec(
        "CREATE TEMP TABLE pai (id integer PRIMARY KEY);"
        "CREATE TEMP TABLE filho (id integer PRIMARY KEY, pai integer REFERENCES pai, nome varchar(3) NOT NULL, "
        "valor numeric(3,1) CHECK (valor > 0));"
        "INSERT INTO pai VALUES (1); INSERT INTO filho VALUES (1, 1, 'a', 1)");
    // A statement that must fail, and the user text its raw message must become.
    struct Caso {
        const char* falha;
        const char* texto;
    } casos[] = {
        {"INSERT INTO filho VALUES (1, 1, 'b', 1)", "Registro já cadastrado. Verifique os dados informados."},
        {"INSERT INTO filho VALUES (2, 9, 'b', 1)",
         "Registro relacionado não encontrado. Verifique os códigos informados."},
        {"DELETE FROM pai",
         "O registro não pode ser excluído ou alterado: existem outros registros que dependem dele."},
        {"INSERT INTO filho VALUES (2, 1, NULL, 1)",
         "Existe um campo obrigatório não preenchido. Verifique os dados informados."},
        {"INSERT INTO filho VALUES (2, 1, 'abcd', 1)",
         "Um dos valores informados é maior que o tamanho permitido para o campo."},
        {"INSERT INTO filho VALUES (2, 1, 'b', 100)",
         "Um dos valores numéricos informados é maior que o permitido para o campo."},
        {"INSERT INTO filho VALUES (2, 1, 'b', -1)", "Um dos valores informados não é permitido para o campo."},
        {"SELECT 'doze'::numeric", "Valor inválido. Verifique os dados informados."},
        {"SELECT 1 / 0", "Divisão por zero no cálculo. Verifique os valores informados."},
    };
    // The raw primary message is fed back to the routine as $1, the way the application hands over
    // a server error.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.falha);
        std::string bruto = s.Erro(c.falha);
        // An ASSERT, so a statement that unexpectedly succeeds stops the test instead of
        // translating an empty text.
        ASSERT_NE(bruto, "");
        EXPECT_EQ(s.Texto("SELECT torel.pkg_erro__mensagem_erro($1)", bruto), c.texto);
    }

    // The raw text as a parameter; nullopt checks that NULL comes back as NULL.
    struct Texto {
        std::optional<std::string> bruto;
        const char* mostrado;
    } textos[] = {
        {"ORA-00001: unique constraint (TOREL_VEN.PK_PRODUTO) violated",
         "Registro já cadastrado. Verifique os dados informados."},
        {"DUPLICATE KEY VALUE VIOLATES UNIQUE CONSTRAINT \"pk\"",
         "Registro já cadastrado. Verifique os dados informados."},
        {"ORA-20001: Produto bloqueado para movimentação\nORA-06512: at line 3", "Produto bloqueado para movimentação"},
        {"Atenção! Fornecedor sem cadastro.", "Atenção! Fornecedor sem cadastro."},
        // A refusal of the server with its code: its class decides.
        {"SQLSTATE 42501: permission denied for table produto",
         "Você não tem permissão para esta operação no banco de dados: nada foi gravado. Peça ao responsável pelo "
         "sistema que libere o acesso."},
        {"SQLSTATE 25006: cannot execute INSERT in a read-only transaction",
         "A operação tentou gravar dados onde só é permitido consultar e foi recusada: nada foi gravado. Verifique o "
         "critério informado."},
        {"SQLSTATE 55P03: canceling statement due to lock timeout",
         "O registro está em uso por outro usuário. Aguarde e tente novamente."},
        {"SQLSTATE 57014: canceling statement due to statement timeout",
         "A operação foi interrompida antes de terminar (cancelada ou demorou mais que o permitido): nada foi "
         "gravado. Tente novamente."},
        {"SQLSTATE 57P01: terminating connection due to administrator command",
         "A conexão com o banco de dados foi perdida. Entre novamente no sistema."},
        {"SQLSTATE 08006: server closed the connection unexpectedly",
         "A conexão com o banco de dados foi perdida. Entre novamente no sistema."},
        // A log-on refused is no lost connection, and a failed one names no
        // cause it did not find.
        {"Erro ao comunicar com o WebHooks connection to server on socket \"/run/.s.PGSQL.5432\" failed: FATAL:  "
         "password authentication failed for user \"torel\"",
         "O banco de dados recusou o usuário ou a senha da conexão. Peça ao responsável pelo sistema que confira a "
         "configuração."},
        {"connection to server on socket \"/run/.s.PGSQL.5432\" failed: No such file or directory",
         "Não foi possível conectar ao banco de dados. Tente novamente; se o erro continuar, avise o responsável pelo "
         "sistema."},
        // A routine of the system's own speaks for itself; any other refusal
        // still reads in the system's words.
        {"SQLSTATE P0001: Produto bloqueado para venda", "Produto bloqueado para venda"},
        {"SQLSTATE P0001: ORA-20001: Produto bloqueado\nORA-06512: at line 3", "Produto bloqueado"},
        {"SQLSTATE XX000: could not read block 0 in file \"base/1/2\"",
         "O banco de dados recusou a operação (código XX000). Tente novamente; se o erro continuar, copie as "
         "informações técnicas (botão direito sobre esta mensagem) e envie ao suporte."},
        {std::nullopt, kNull},
    };
    // The texts here are given literally, covering forms the server never raises itself: a
    // SQLSTATE prefix, chained lines and connection failures.
    for (const auto& t : textos) {
        // NULL input is labelled "NULL" in the trace.
        SCOPED_TRACE(t.bruto.value_or("NULL"));
        EXPECT_EQ(s.Texto("SELECT torel.pkg_erro__mensagem_erro($1)", t.bruto), t.mostrado);
    }
}

// ---------------------------------------------- accounting inconsistencies

TEST(InconsistenciaContabil, RecordsTheRunsInconsistenciesAndResets) {
    // registra holds each inconsistency in the log-on without writing the table, as the count of 0
    // below shows.
    Sessao s;
    s.Exec(
        "SELECT torel_fis.pkg_inconsistencia_contabil__registra(1, '2025-03-02', 77, 'NFE', '118730', "
        "'Conta contábil do fornecedor não informada');"
        "SELECT torel_fis.pkg_inconsistencia_contabil__registra(1, '2025-03-01', 78, 'DUP', '118730/1', "
        "'Histórico padrão inexistente')");
    // Nothing reaches the table before grava runs.
    EXPECT_EQ(s.Texto("SELECT count(*) FROM torel_fis.inconsistencia_contabilizacao"), "0");

    // The error window's steps, as one block runs them.
    s.Exec("SELECT torel_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
    // Ordered by date, so the entry for 01/03, registered second, lists first. The description is
    // cut to 250 characters.
    const std::string lista =
        "SELECT string_agg(codigo_empresa || '|' || to_char(data, 'DD/MM/YYYY') || '|' || chave || '|' || especie || "
        "'|' || documento || '|' || descricao, ';') FROM (select i.*, substr(i.descricao_erro, 1, 250) descricao "
        "from torel_fis.inconsistencia_contabilizacao i order by i.data, i.especie) l";
    EXPECT_EQ(s.Texto(lista),
              "1|01/03/2025|78|DUP|118730/1|Histórico padrão inexistente;"
              "1|02/03/2025|77|NFE|118730|Conta contábil do fornecedor não informada");
    // The window's "i.*" sees the inconsistency's own columns, nothing of the log-on's bookkeeping.
    EXPECT_EQ(s.Texto("SELECT string_agg(column_name, ',' ORDER BY ordinal_position) FROM information_schema.columns "
                      "WHERE table_schema = 'torel_fis' AND table_name = 'inconsistencia_contabilizacao'"),
              "codigo_empresa,data,chave,especie,documento,descricao_erro");

    // zera clears what the log-on holds, and the DELETE empties the table as the window does.
    s.Exec(
        "SELECT torel_fis.pkg_inconsistencia_contabil__zera_inconsistencia();"
        "DELETE FROM torel_fis.inconsistencia_contabilizacao");
    // Both steps together leave the log-on's table empty.
    EXPECT_EQ(s.Texto("SELECT count(*) FROM torel_fis.inconsistencia_contabilizacao"), "0");

    // What a run registered and never recorded is forgotten by the reset.
    s.Exec(
        "SELECT torel_fis.pkg_inconsistencia_contabil__registra(2, '2025-03-03', 1, 'NFE', '1', 'x');"
        "SELECT torel_fis.pkg_inconsistencia_contabil__zera_inconsistencia();"
        "SELECT torel_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
    // registra, then zera, then grava writes nothing: zera discards pending entries, not only
    // written rows.
    EXPECT_EQ(s.Texto("SELECT count(*) FROM torel_fis.inconsistencia_contabilizacao"), "0");
}

// --------------------------------------------------- per-log-on privacy

struct TabelaPrivada {
    // The name a log-on uses. Each name has a table named with "_dados" behind it, keyed by
    // id_sessao, which the key test fills directly.
    const char* nome;
    // Inserts one row. The same text is run several times to make several rows.
    const char* insere;  // one row
    // No WHERE clause, so it reaches only what the log-on sees.
    const char* altera;  // every row the log-on sees
    // A condition that is true only for rows changed by altera.
    const char* mudou;   // the rows that the change reached
};

// The three log-on-private tables, shared by the privacy tests and the key-count test.
const TabelaPrivada kPrivadas[] = {
    {"torel.torel_session", "INSERT INTO torel.torel_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 1)",
     "UPDATE torel.torel_session SET c_value = 'mudou'", "c_value = 'mudou'"},
    {"torel.clausula_in", "INSERT INTO torel.clausula_in (chave, numero) VALUES (1, 10)",
     "UPDATE torel.clausula_in SET numero = 0", "numero = 0"},
    {"torel_fis.inconsistencia_contabilizacao",
     "INSERT INTO torel_fis.inconsistencia_contabilizacao (codigo_empresa, chave, descricao_erro) VALUES (1, 1, 'x')",
     "UPDATE torel_fis.inconsistencia_contabilizacao SET descricao_erro = 'mudou'", "descricao_erro = 'mudou'"},
};

// Each table is checked with its own trio of log-ons, created inside the loop.
TEST(TabelasDaSessao, EachLogOnSeesAndEmptiesOnlyItsOwnRows) {
    for (const auto& t : kPrivadas) {
        SCOPED_TRACE(t.nome);
        const std::string conta = std::string("SELECT count(*) FROM ") + t.nome;
        Sessao a, b;
        a.Exec(t.insere);
        a.Exec(t.insere);
        b.Exec(t.insere);
        // a inserted twice and b once: each counts only its own rows.
        EXPECT_EQ(a.Texto(conta), "2");
        EXPECT_EQ(b.Texto(conta), "1");

        b.Exec(t.altera);
        // b's unrestricted UPDATE changed none of a's rows.
        EXPECT_EQ(a.Texto(conta + " WHERE " + t.mudou), "0");
        EXPECT_EQ(b.Texto(conta + " WHERE " + t.mudou), "1");
        // b's unrestricted DELETE empties only b's rows; a keeps 2.
        b.Exec(std::string("DELETE FROM ") + t.nome);
        EXPECT_EQ(b.Texto(conta), "0");
        EXPECT_EQ(a.Texto(conta), "2");

        // A log-on opened after rows exist elsewhere sees none of them.
        Sessao c;  // a new log-on starts empty
        EXPECT_EQ(c.Texto(conta), "0");
        // a removes its rows, since the tables are shared with later cases and tests.
        a.Exec(std::string("DELETE FROM ") + t.nome);
    }
}

// A condition that would fail on another log-on's row (a cast of its text,
// whose error message would show it) never looks at that row.
TEST(TabelasDaSessao, NoConditionOfAQueryLooksAtAnotherLogOnsRows) {
    // The inserted text makes the integer cast fail if the condition is evaluated on that row.
    struct Caso {
        const char* insere;  // a row holding the text "segredo"
        const char* conta;   // counts with a cast of that text
    } casos[] = {
        {"INSERT INTO torel.torel_session (name, c_value, n_value) VALUES ('*BDE*PASSWORD', 'segredo', 1)",
         "SELECT count(*) FROM torel.torel_session WHERE CAST(c_value AS integer) = 0"},
        {"INSERT INTO torel.clausula_in (chave, caracter) VALUES (1, 'segredo')",
         "SELECT count(*) FROM torel.clausula_in WHERE CAST(caracter AS integer) = 0"},
        {"INSERT INTO torel_fis.inconsistencia_contabilizacao (codigo_empresa, chave, descricao_erro) VALUES (1, 1, "
         "'segredo')",
         "SELECT count(*) FROM torel_fis.inconsistencia_contabilizacao WHERE CAST(descricao_erro AS integer) = 0"},
    };
    // A fresh pair of log-ons per table.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta);
        Sessao a, b;
        a.Exec(c.insere);
        // However the server plans it: reading the whole table too.
        b.Exec("SET enable_indexscan = off; SET enable_bitmapscan = off");
        // Texto would throw on the cast's error; a count of 0 without error means a's row was
        // filtered out before the condition ran.
        EXPECT_EQ(b.Texto(c.conta), "0");
    }
}

// Read whole, as the server plans it when one log-on holds most of the rows,
// or filled with many rows, a table computes the log-on's key once for the
// statement, not for each row.
TEST(TabelasDaSessao, AStatementComputesTheLogOnsKeyOnceHoweverItReadsOrFillsTheTable) {
    // The database's name, needed to change and then reset its setting.
    const std::string banco = TestDatabase::Get().Name();
    // A database setting, so it takes effect for log-ons opened after this line, such as a below.
    TestDatabase::Get().Exec("ALTER DATABASE " + banco + " SET track_functions = 'all'");
    // The calls of the key's routine this log-on made and has not reported.
    const std::string chamadas =
        "SELECT coalesce(sum(calls), 0) FROM pg_stat_xact_user_functions WHERE funcname = 'torel_id_sessao'";
    // Each table gets its own log-on with its own statistics.
    for (const auto& t : kPrivadas) {
        SCOPED_TRACE(t.nome);
        Sessao a;
        a.Exec(t.insere);
        // 200 rows of the log-on's, put there beside it.
        TestDatabase::Get().Exec(std::string("INSERT INTO ") + t.nome + "_dados SELECT d.* FROM " + t.nome +
                                 "_dados d, generate_series(1, 199) WHERE d.id_sessao = '" +
                                 a.Texto("SELECT torel.id_sessao()") + "'");
        // Forces the whole-table read the test is about.
        a.Exec("SET enable_indexscan = off; SET enable_bitmapscan = off");
        // Calls already counted in this log-on's statistics, read before the measured query.
        const int antes = std::stoi(a.Texto(chamadas));
        // One transaction: what it has not reported yet includes the count's calls.
        const int depois = std::stoi(a.Texto(std::string("SELECT count(*) FROM ") + t.nome + "; " + chamadas));
        // At most one call for a 200-row read.
        EXPECT_LE(depois - antes, 1);
        // All 200 rows are visible through the view.
        EXPECT_EQ(a.Texto(std::string("SELECT count(*) FROM ") + t.nome), "200");

        // Filled through its view, many rows cost the key what one row does:
        // the key of the rows written is computed once for the statement.
        auto insercao = [&](int linhas) {
            // The count before the insert, read in its own transaction.
            const int antes = std::stoi(a.Texto(chamadas));
            // Copies the view's own rows back through the view. RETURNING 1 only lets the text end
            // in the count query.
            const std::string insere = std::string("INSERT INTO ") + t.nome + " SELECT v.* FROM " + t.nome +
                                       " v LIMIT " + std::to_string(linhas) + " RETURNING 1; ";
            return std::stoi(a.Texto(insere + chamadas)) - antes;
        };
        // Either evaluation order ends at 401 rows: 200 + 200 + 1, or 200 + 1 + 200 of 201.
        EXPECT_EQ(insercao(200), insercao(1));
        EXPECT_EQ(a.Texto(std::string("SELECT count(*) FROM ") + t.nome), "401");
        // Empties a's rows before the next table.
        a.Exec(std::string("DELETE FROM ") + t.nome);
    }
    // Puts the database setting back for later tests.
    TestDatabase::Get().Exec("ALTER DATABASE " + banco + " RESET track_functions");
}

// Rows whose name starts with *BDE* are the parameters, ordered by n_value. TELA_ATUAL is not one
// of them.
TEST(TabelasDaSessao, TheHostsParameterRowsAreReadInOrderAndOnlyTheyAreDeleted) {
    Sessao host;
    host.Exec(
        "INSERT INTO torel.torel_session (name, c_value, n_value) VALUES "
        "('*BDE*SERVER NAME', 'PRODUCAO', 1), ('*BDE*LANGUAGE', '2', 3), ('*BDE*DEFAULT COMPANY', '3', 2),"
        "('TELA_ATUAL', 'NOTA_ENTRADA', 4)");
    // n_value 1, 2 and 3 order SERVER NAME, DEFAULT COMPANY and LANGUAGE. The prefix is stripped,
    // and E'\\n' in C++ reaches SQL as a newline separator.
    EXPECT_EQ(host.Texto("SELECT string_agg(replace(name, '*BDE*', '') || '=' || c_value, E'\\n' ORDER BY n_value) "
                         "FROM (select * from torel.torel_session where name like '*BDE*%' order by n_value) p"),
              "SERVER NAME=PRODUCAO\nDEFAULT COMPANY=3\nLANGUAGE=2");
    // The lowercase delete matches only the prefixed rows, so TELA_ATUAL survives.
    host.Exec("delete from torel.torel_session where name like '*BDE*%'");
    EXPECT_EQ(host.Texto("SELECT string_agg(name, ',') FROM torel.torel_session"), "TELA_ATUAL");
    // Leaves the table empty for the other tests.
    host.Exec("DELETE FROM torel.torel_session");
}

TEST(TabelasDaSessao, RowsOfAnEndedLogOnAreNotInheritedAndAreCleanedAway) {
    // The log-on whose process id the leftover row takes.
    Sessao b;
    // A row left by an earlier process that had the same process id.
    TestDatabase::Get().Exec("INSERT INTO torel.clausula_in_dados (id_sessao, chave, numero) VALUES ('" +
                             std::to_string(b.Pid()) + ".1', 5, 1)");
    // b's key is not its process id with ".1" appended, so it does not take the leftover row.
    EXPECT_EQ(b.Texto("SELECT count(*) FROM torel.clausula_in"), "0");
    // Removed directly from the stored table, since no log-on sees it.
    TestDatabase::Get().Exec("DELETE FROM torel.clausula_in_dados WHERE chave = 5");

    // Held through a pointer so the log-on can be ended midway.
    auto a = std::make_unique<Sessao>();
    a->Exec("INSERT INTO torel.clausula_in (chave, numero) VALUES (6, 1)");
    // a's key, to look for its rows after it ends.
    const std::string chaveA = a->Texto("SELECT torel.id_sessao()");
    const int pidA = a->Pid();
    // Closes a's connection, and with it the log-on.
    a.reset();
    // The server takes a moment to end the process after the client left.
    TestDatabase::Get().WaitFor("SELECT count(*) FROM pg_stat_activity WHERE pid = " + std::to_string(pidA), "0");

    Sessao c;
    // c's insert removes the rows of ended log-ons, as the count of 0 for a's key shows.
    c.Exec("INSERT INTO torel.clausula_in (chave, numero) VALUES (6, 2)");
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT count(*) FROM torel.clausula_in_dados WHERE id_sessao = '" + chaveA + "'"),
              "0");
    // c sees only its own row with key 6, not a's.
    EXPECT_EQ(c.Texto("SELECT count(*) FROM torel.clausula_in WHERE chave = 6"), "1");
    c.Exec("DELETE FROM torel.clausula_in");
}

// ------------------------------------------------------------ NLS settings

TEST(SetNlsParameters, DatesTypedAsTextAreReadDayFirst) {
    Sessao s;
    // Month first, so without the routine '05/03/2025' would read as 3 May.
    s.Exec("SET DateStyle = 'ISO, MDY'");
    // The routine changes the log-on's date style for the rest of the log-on.
    s.Exec("SELECT torel.set_nls_parameters()");
    // Read day first: 5 March.
    EXPECT_EQ(s.Texto("SELECT '05/03/2025'::timestamp(0)"), "2025-03-05 00:00:00");
    // As the work table receives a date bound as text.
    s.Exec("INSERT INTO torel.clausula_in (chave, data) VALUES (3, '25/12/2024 13:40:00')");
    EXPECT_EQ(s.Texto("SELECT data FROM torel.clausula_in WHERE chave = 3"), "2024-12-25 13:40:00");
    // Empties the log-on's rows.
    s.Exec("DELETE FROM torel.clausula_in");
}

// ------------------------------------------------------- product revision

TEST(AtualizaNumeroRevisaoFt, AdvancesTheNumberAndStampsTheDate) {
    Sessao s;
    s.Exec(
        "INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, descricao) "
        "VALUES (9201, 1, '9201', 'PRODUTO SEM REVISÃO'), (9202, 1, '9202', 'PRODUTO VIZINHO')");
    // Truncated to whole seconds, so a stamp taken later in the same second still falls at or
    // after it.
    const std::string antes = s.Texto("SELECT date_trunc('second', localtimestamp)");
    // A product without a revision number gets 1.
    s.Exec("SELECT torel_ven.pkg_produto__atualiza_numero_revisao_ft(9201)");
    EXPECT_EQ(s.Texto("SELECT numero_revisao FROM torel_ven.produto WHERE sequencial_produto = 9201"), "1");
    EXPECT_EQ(s.Texto("SELECT data_revisao BETWEEN '" + antes +
                      "' AND localtimestamp FROM torel_ven.produto WHERE sequencial_produto = 9201"),
              "t");
    // A numeric argument with a decimal part of zero names the same product; the number advances
    // to 2.
    s.Exec("SELECT torel_ven.pkg_produto__atualiza_numero_revisao_ft(9201.0)");
    EXPECT_EQ(s.Texto("SELECT numero_revisao FROM torel_ven.produto WHERE sequencial_produto = 9201"), "2");
    // The neighbour is untouched: its number stays NULL.
    EXPECT_EQ(s.Texto("SELECT coalesce(numero_revisao::text, 'nenhuma') FROM torel_ven.produto "
                      "WHERE sequencial_produto = 9202"),
              "nenhuma");
    // An unknown product raises an error naming it.
    EXPECT_EQ(s.Erro("SELECT torel_ven.pkg_produto__atualiza_numero_revisao_ft(9299)"), "Produto 9299 não encontrado.");
}

// ---------------------------------------------- approving sector of a block

TEST(RetornaSetorAlteracao, NamesTheSectorOfThePendingChanges) {
    // One product per case; its product key, code and material all equal the material number.
    struct Caso {
        int material;
        const char* fiscal;   // approval state of a fiscal change, or nullptr
        const char* revisao;  // approval state of a sheet revision, or nullptr
        // The expected result after NULL is read as 'A'. "A" therefore covers both a NULL and an
        // 'A' from the routine.
        const char* setor;    // as the product list reads it
    } casos[] = {
        {9501, nullptr, nullptr, "A"}, {9502, "P", nullptr, "F"}, {9503, nullptr, "P", "P"},
        {9504, "P", "P", "A"},         {9505, "A", "R", "A"},     {9506, "R", "P", "P"},
    };
    // One log-on for all cases. The rows stay, and each case uses its own keys.
    Sessao s;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.material);
        const std::string m = std::to_string(c.material);
        s.Exec(
            "INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material, "
            "descricao) VALUES (" +
            m + ", 1, '" + m + "', " + m + ", 'PRODUTO " + m + "')");
        // Only 'P' counts as pending, as the cases show: 9505 with A and R gives "A", and 9506
        // with R and P gives "P".
        if (c.fiscal)
            s.Exec(
                "INSERT INTO torel_ven.log_produto_fiscal (id_log_produto_fiscal, sequencial_produto, data, campo, "
                "situacao_aprovacao) VALUES (" +
                m + ", " + m + ", localtimestamp(0), 'ALIQUOTA_ICMS', '" + c.fiscal + "')");
        if (c.revisao)
            s.Exec(
                "INSERT INTO torel_pcp.revisao_ficha_tecnica (id_revisao_ficha_tecnica, sequencial_produto, "
                "numero_revisao, data_revisao, situacao_aprovacao) VALUES (" +
                m + ", " + m + ", 1, localtimestamp(0), '" + c.revisao + "')");
        // Fiscal pending alone gives F, revision pending alone gives P, and both pending give "A".
        EXPECT_EQ(s.Texto("SELECT coalesce(torel_mat.pkg_wf_historico_bloq_produto__retorna_setor_alteracao(" + m +
                          "), 'A') setor"),
                  c.setor);
    }
    // Nothing pending is told as null; a material without products too.
    EXPECT_EQ(s.Texto("SELECT torel_mat.pkg_wf_historico_bloq_produto__retorna_setor_alteracao(9501)"), kNull);
    // A material with no products also gives NULL, not an error.
    EXPECT_EQ(s.Texto("SELECT torel_mat.pkg_wf_historico_bloq_produto__retorna_setor_alteracao(9599)"), kNull);
}

// ------------------------------------------------ technical sheet copy

// The structure of a sheet without its keys: each item with its parent's
// sequence, material, component, substitutes and colours.
std::string Estrutura(Sessao& s, const std::string& ficha) {
    // Items are described by sequence and by their parent's sequence, not by keys. A copy with new
    // keys then reads the same as its source.
    return s.Texto(
        "SELECT string_agg(i.sequencia || ':' || i.tipo || ':' || coalesce(p.sequencia::text, '-') || ':' || "
        "coalesce(i.codigo_material::text, '-') || ':' || coalesce(i.id_ficha_tecnica_componente::text, '-') || ':' || "
        "coalesce(i.descricao, '-') || ':' || i.quantidade || ':' || i.consumo_real || ':' || "
        "(SELECT count(*) FROM torel_pcp.ficha_tecnica_item_sub s WHERE s.id_ficha_tecnica_item = "
        "i.id_ficha_tecnica_item) || ':' || "
        "(SELECT coalesce(string_agg(c.id_cor::text, ','), '') FROM torel_pcp.ficha_tecnica_item_cor c "
        "WHERE c.id_ficha_tecnica_item = i.id_ficha_tecnica_item), ' ' ORDER BY i.sequencia) "
        "FROM torel_pcp.ficha_tecnica_item i LEFT JOIN torel_pcp.ficha_tecnica_item p "
        "ON p.id_ficha_tecnica_item = i.id_ficha_tecnica_item_pai WHERE i.id_ficha_tecnica = " +
        ficha);
}

// units, processes and colours joined by spaces. Since text || NULL is NULL in PostgreSQL, a sheet
// missing any of the three gives kNull.
std::string Anexos(Sessao& s, const std::string& ficha) {
    // Processes are listed in their order value, the others by code, so the text is stable.
    return s.Texto(
        "SELECT (SELECT string_agg(codigo_unidade_medida || '=' || fator, ',' ORDER BY codigo_unidade_medida) "
        "FROM torel_pcp.ficha_tecnica_unidade WHERE id_ficha_tecnica = " +
        ficha +
        ") || ' ' || "
        "(SELECT string_agg(id_processo || '@' || ordem || ':' || agrupar_cor, ',' ORDER BY ordem) "
        "FROM torel_pcp.ficha_tecnica_processo WHERE id_ficha_tecnica = " +
        ficha +
        ") || ' ' || "
        "(SELECT string_agg(id_cor::text, ',' ORDER BY id_cor) FROM torel_pcp.ficha_tecnica_cor "
        "WHERE id_ficha_tecnica = " +
        ficha + ")");
}

// Sheet 9301 uses 9302 as a component item.
TEST(FichaTecnicaCopiar, MakesANewSheetWithTheSourcesWholeContent) {
    Sessao s;
    // Item 93011 (sequence 4) has a lower key than its parent 93013 (sequence 3), so a copy that
    // walks items by key meets a child first.
    s.Exec(
        "INSERT INTO torel_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao, "
        "codigo_unidade_medida, fator, caminho_documento, id_cor) VALUES "
        "(9301, 9301, 'P', 'LINGUIÇA CALABRESA', 'KG', 50, '/fichas/calabresa.pdf', 4),"
        "(9302, 9302, 'C', 'TEMPERO CALABRESA', 'KG', 1, NULL, NULL);"
        // Items with keys out of tree order: a child before its parent.
        "INSERT INTO torel_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, id_ficha_tecnica_item_pai, "
        "tipo, id_ficha_tecnica_componente, codigo_material, descricao, quantidade, consumo_real, sequencia) VALUES "
        "(93013, 9301, NULL, 'G', NULL, NULL, 'EMBALAGEM', 0, 0, 3),"
        "(93011, 9301, 93013, 'M', NULL, 3003, NULL, 2.5, 2.6, 4),"
        "(93012, 9301, NULL, 'M', NULL, 2002, NULL, 46, 47.25, 1),"
        "(93014, 9301, NULL, 'C', 9302, NULL, NULL, 1.5, 1.5, 2),"
        "(93015, 9301, 93013, 'M', NULL, 3002, NULL, 0.1, 0.1, 5),"
        "(93021, 9302, NULL, 'M', NULL, 4002, NULL, 1, 1, 1);"
        "INSERT INTO torel_pcp.ficha_tecnica_item_sub (id_ficha_tecnica_item_sub, id_ficha_tecnica_item, "
        "codigo_material) "
        "VALUES (93011, 93011, 3004), (93012, 93011, 3005), (93013, 93012, 2003);"
        "INSERT INTO torel_pcp.ficha_tecnica_item_cor (id_ficha_tecnica_item_cor, id_ficha_tecnica_item, id_cor) "
        "VALUES (93011, 93011, 4), (93012, 93015, 7);"
        "INSERT INTO torel_pcp.ficha_tecnica_unidade (id_ficha_tecnica_unidade, id_ficha_tecnica, "
        "codigo_unidade_medida, fator) VALUES (93011, 9301, 'CX', 12), (93012, 9301, 'PC', 0.25);"
        "INSERT INTO torel_pcp.ficha_tecnica_processo (id_ficha_tecnica_processo, id_ficha_tecnica, id_processo, "
        "agrupar_ordem_producao, agrupar_componente, agrupar_cor, exibir_materia_prima, ordem) VALUES "
        "(93011, 9301, 31, 0, 0, 1, 0, 1), (93012, 9301, 32, 1, 0, 0, 1, 2);"
        "INSERT INTO torel_pcp.ficha_tecnica_cor (id_ficha_tecnica_cor, id_ficha_tecnica, id_cor) "
        "VALUES (93011, 9301, 4), (93012, 9301, 7)");
    // The source's structure before the copy, to show both that the copy matches it and that it
    // stays unchanged.
    const std::string estruturaOrigem = Estrutura(s, "9301");
    const std::string anexosOrigem = Anexos(s, "9301");

    // Copies 9301 under a new description.
    s.Exec("SELECT torel_pcp.pkg_ficha_tecnica__copiar(9301, 'LINGUIÇA CALABRESA DEFUMADA')");

    // The copy is found by its new description, the only row carrying it.
    const std::string nova =
        s.Texto("SELECT id_ficha_tecnica FROM torel_pcp.ficha_tecnica WHERE descricao = 'LINGUIÇA CALABRESA DEFUMADA'");
    // A missing copy stops the test, since nova feeds every later query.
    ASSERT_NE(nova, kNull);
    // The copy's code equals its new key. The other header fields come from the source; the factor
    // prints with the column's four decimals.
    EXPECT_EQ(
        s.Texto("SELECT (codigo_ficha_tecnica = id_ficha_tecnica) || ' ' || tipo || ' ' || codigo_unidade_medida || "
                "' ' || fator || ' ' || caminho_documento || ' ' || id_cor FROM torel_pcp.ficha_tecnica "
                "WHERE id_ficha_tecnica = " +
                nova),
        "true P KG 50.0000 /fichas/calabresa.pdf 4");
    // Sequence, parent, material, component, quantities, substitutes and colours all match the
    // source.
    EXPECT_EQ(Estrutura(s, nova), estruturaOrigem);
    EXPECT_EQ(Anexos(s, nova), anexosOrigem);
    // The copy's rows are its own: none of them points into the source.
    EXPECT_EQ(s.Texto("SELECT count(*) FROM torel_pcp.ficha_tecnica_item i JOIN torel_pcp.ficha_tecnica_item p "
                      "ON p.id_ficha_tecnica_item = i.id_ficha_tecnica_item_pai "
                      "WHERE i.id_ficha_tecnica = " +
                      nova + " AND p.id_ficha_tecnica <> " + nova),
              "0");
    // The source is unchanged, the component sheet is not copied.
    EXPECT_EQ(Estrutura(s, "9301"), estruturaOrigem);
    // Exactly one sheet carries the component's description: it was referenced, not duplicated.
    EXPECT_EQ(s.Texto("SELECT count(*) FROM torel_pcp.ficha_tecnica WHERE descricao LIKE 'TEMPERO CALABRESA%'"), "1");
}

// A sheet with no items, to copy an empty structure.
TEST(FichaTecnicaCopiar, RefusesAnUnknownSourceAndABlankDescription) {
    Sessao s;
    s.Exec(
        "INSERT INTO torel_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, descricao) "
        "VALUES (9311, 9311, 'SEM ITENS')");
    // The sheet count before the refused calls.
    const std::string antes = s.Texto("SELECT count(*) FROM torel_pcp.ficha_tecnica");
    // No sheet with key 9399 exists.
    EXPECT_EQ(s.Erro("SELECT torel_pcp.pkg_ficha_tecnica__copiar(9399, 'NOVA')"),
              "Ficha técnica de origem 9399 não encontrada.");
    // A description of blanks only is refused.
    EXPECT_EQ(s.Erro("SELECT torel_pcp.pkg_ficha_tecnica__copiar(9311, '   ')"),
              "Informe a descrição da nova ficha técnica.");
    // Neither refusal left a sheet behind.
    EXPECT_EQ(s.Texto("SELECT count(*) FROM torel_pcp.ficha_tecnica"), antes);
    // A sheet without items copies to a sheet without items.
    s.Exec("SELECT torel_pcp.pkg_ficha_tecnica__copiar(9311, 'SEM ITENS 2')");
    // The copy of a sheet without items exists and has none.
    EXPECT_EQ(s.Texto("SELECT count(*) FROM torel_pcp.ficha_tecnica_item i JOIN torel_pcp.ficha_tecnica f "
                      "USING (id_ficha_tecnica) WHERE f.descricao = 'SEM ITENS 2'"),
              "0");
}

// -------------------------------------------------- entry-note taxes

class ImpostosNotaEntrada : public ::testing::Test {
protected:
    // Runs once for every test of the fixture, on TestDatabase's connection. Its rows stay
    // afterwards. Natures may exist already, hence ON CONFLICT on them.
    static void SetUpTestSuite() {
        TestDatabase::Get().Exec(
            "INSERT INTO torel_mat.natureza_operacao (codigo_natureza_operacao, nome, codigo_natureza_devolucao) "
            "VALUES "
            "('1.101', 'Compra para industrialização', NULL), ('1.102', 'Compra para comercialização', NULL),"
            "('1.201', 'Devolução de venda de produção do estabelecimento', NULL),"
            "('1.556', 'Compra de material para uso ou consumo', NULL),"
            "('5.101', 'Venda de produção do estabelecimento', '1.201') ON CONFLICT DO NOTHING;"
            "INSERT INTO torel_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, devolucao) VALUES "
            "(9401, 'COMPRA', 'N'), (9402, 'DEVOLUÇÃO DE CLIENTE', 'S');"
            "INSERT INTO torel_mat.material (codigo_material, nome) VALUES (9401, 'FILME'), (9402, 'BANDEJA'),"
            "(9403, 'LUVA');"
            "INSERT INTO torel_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
            "sequencial_categoria_entrada, "
            "codigo_natureza_operacao) VALUES "
            "(9401, 1, 9401, NULL), (9402, 1, 9402, '5.101'), (9403, 1, 9401, '1.556'), (9404, 1, 9402, NULL);"
            "INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, "
            "valor_total, codigo_natureza_operacao, icms, ipi, valor_ipi) VALUES "
            // 9401: two taxed items of one rate, IPI by rate and as given, one untaxed item
            "(94011, 9401, 9401, 1000.00, '1.101', 12, 10, NULL),"
            "(94012, 9401, 9402, 333.33, '1.102', 12, NULL, 15.50),"
            "(94013, 9401, 9403, 250.00, '1.556', 0, NULL, NULL),"
            // 9402: a return note with two rates
            "(94021, 9402, 9401, 200.00, '5.101', 18, NULL, NULL),"
            "(94022, 9402, 9402, 100.00, '5.101', 7, NULL, NULL),"
            // 9404: a return note whose nature comes from items of equal value
            "(94042, 9404, 9401, 50.00, '1.101', NULL, NULL, NULL),"
            "(94041, 9404, 9402, 50.00, '1.102', NULL, NULL, NULL)");
    }
};

// Rows come from the suite setup. Each case reads every header routine of one note.
TEST_F(ImpostosNotaEntrada, NatureAndTaxesAsTheHeaderQueriesReadThem) {
    // base, icms, ipi and aliquota are the texts the routines return.
    struct Caso {
        const char* nota;
        const char* natureza;
        const char* devolucao;
        const char* base;
        const char* icms;
        const char* ipi;
        const char* aliquota;
    } casos[] = {
        {"9401", "1.101", "1.101", "1333.33", "160.00", "115.50", "12.00"},
        {"9402", "5.101", "1.201", "300.00", "43.00", "0", "14.33"},
        {"9403", "1.556", "1.556", "0", "0", "0", "0"},  // a note without items
        {"9404", "1.102", "1.102", "0", "0", "0", "0"},  // a return nature without counterpart
        {"9499", kNull, kNull, "0", "0", "0", "0"},      // no such note
    };
    // Read as the application role.
    Sessao s;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nota);
        // The note's key in parentheses, appended to each routine name.
        const std::string n = std::string("(") + c.nota + ")";
        // 9401 has no header nature and gives 1.101, the nature of its 1000.00 item. Its other
        // items are 333.33 and 250.00.
        EXPECT_EQ(s.Texto("SELECT torel_mat.f_natureza_operacao" + n), c.natureza);
        // 5.101 maps to 1.201 through codigo_natureza_devolucao. A nature without a counterpart,
        // such as 1.101 or 1.102, maps to itself.
        EXPECT_EQ(s.Texto("SELECT torel_mat.natureza_devolucao" + n), c.devolucao);
        // In 9401, 1000.00 + 333.33 = 1333.33: the 250.00 item at rate 0 stays out of the base.
        EXPECT_EQ(s.Texto("SELECT torel_mat.f_base_icms" + n), c.base);
        // 12% of 1333.33 is 159.9996, shown as 160.00. In 9402, 18% of 200 plus 7% of 100 gives 36
        // + 7 = 43.00.
        EXPECT_EQ(s.Texto("SELECT torel_mat.f_valor_icms" + n), c.icms);
        // In 9401, 10% of 1000.00 plus the given 15.50 makes 115.50.
        EXPECT_EQ(s.Texto("SELECT torel_mat.f_valor_ipi" + n), c.ipi);
        // In 9402, 43 / 300 × 100 = 14.33, an average weighted by base.
        EXPECT_EQ(s.Texto("SELECT torel_mat.f_aliquota_icms" + n), c.aliquota);
    }
    // The frame's outer join on the printed nature's name.
    EXPECT_EQ(s.Texto("SELECT nat.nome FROM torel_mat.nota_entrada n LEFT JOIN torel_mat.natureza_operacao nat "
                      "ON nat.codigo_natureza_operacao = torel_mat.natureza_devolucao(n.sequencial_nota_entrada) "
                      "WHERE n.sequencial_nota_entrada = 9402"),
              "Devolução de venda de produção do estabelecimento");
}

// --------------------------------------------------------------- demo data

TEST(DadosDemonstracao, LoadIntoAFreshCopyOfTheTemplateAndAddUp) {
    namespace fs = std::filesystem;
    // The demo files, sorted by name so they always load in the same order.
    std::vector<fs::path> arquivos;
    for (const auto& e : fs::directory_iterator(fs::path(TOREL_SOURCE_DIR) / "database" / "demo"))
        if (e.path().extension() == ".sql") arquivos.push_back(e.path());
    std::sort(arquivos.begin(), arquivos.end());
    // An empty directory would prove nothing.
    ASSERT_FALSE(arquivos.empty());

    // Named by process id, so runs in parallel don't share a database.
    const std::string banco = "demo_" + std::to_string(getpid());
    // Connected to the postgres database, since creating from a template requires that no session
    // is connected to the template.
    Sessao admin("postgres");
    admin.Exec("CREATE DATABASE " + banco + " TEMPLATE torel_template");
    // Declared after admin, so it is destroyed before admin while admin is still open. The drop
    // runs even when an ASSERT returns early or an exception leaves the test.
    struct Descarta {
        Sessao& admin;
        std::string banco;
        ~Descarta() {
            try {
                // FORCE ends any connection still open to the database. Errors are swallowed
                // because a destructor must not throw.
                admin.Exec("DROP DATABASE IF EXISTS " + banco + " WITH (FORCE)");
            } catch (...) {
            }
        }
    } descarta{admin, banco};

    // The default user, the cluster's administrator, on the new database.
    Sessao demo(banco);
    for (const auto& a : arquivos) {
        SCOPED_TRACE(a.filename().string());
        // Each file is sent whole: its statements run in turn and stop at the first error.
        std::ifstream in(a);
        std::stringstream texto;
        texto << in.rdbuf();
        // An empty message means every statement in the file succeeded.
        EXPECT_EQ(demo.Erro(texto.str()), "");
    }
    // The demo holds items.
    EXPECT_NE(demo.Texto("SELECT count(*) FROM torel_mat.item_entrada"), "0");
    // Each note's totals agree with its items and taxes, and every note has a nature.
    EXPECT_EQ(demo.Texto("SELECT count(*) FROM torel_mat.nota_entrada n WHERE n.total_produtos <> "
                         "(SELECT sum(i.valor_total) FROM torel_mat.item_entrada i "
                         "WHERE i.sequencial_nota_entrada = n.sequencial_nota_entrada) "
                         "OR n.valor_total <> n.total_produtos + torel_mat.f_valor_ipi(n.sequencial_nota_entrada) "
                         "+ n.frete + n.despesas_acessorias - n.descontos "
                         "OR torel_mat.f_natureza_operacao(n.sequencial_nota_entrada) IS NULL"),
              "0");
    // The sequences go on past the demo's own keys.
    const char* const chaves[][3] = {
        {"torel_ven.sq_produto", "torel_ven.produto", "sequencial_produto"},
        {"torel_ven.sq_entidade", "torel_ven.entidade", "id_entidade"},
        {"torel_mat.sq_fornecedor", "torel_mat.fornecedor", "codigo_fornecedor"},
        {"torel_mat.sq_codigo_material", "torel_mat.material", "codigo_material"},
        {"torel_mat.sq_nota_entrada", "torel_mat.nota_entrada", "sequencial_nota_entrada"},
        {"torel_mat.sq_item_entrada", "torel_mat.item_entrada", "sequencial_item_entrada"},
        {"torel_pcp.sq_ficha_tecnica", "torel_pcp.ficha_tecnica", "id_ficha_tecnica"},
        {"torel_pcp.sq_ficha_tecnica_item", "torel_pcp.ficha_tecnica_item", "id_ficha_tecnica_item"},
    };
    // nextval advances each sequence once, in a database dropped at the end.
    for (const auto& c : chaves) {
        SCOPED_TRACE(c[0]);
        // Each sequence's next value must exceed the largest key its table holds, with 0 when the
        // table is empty.
        EXPECT_EQ(demo.Texto(std::string("SELECT nextval('") + c[0] + "') > (SELECT coalesce(max(" + c[2] +
                             "), 0) FROM " + c[1] + ")"),
                  "t");
    }
}

}  // namespace
