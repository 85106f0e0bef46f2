// The application role's rights as the server's catalog lists them: what
// the system's own statements need (every statement of the system runs
// under them: the rest of the suite proves it) and nothing beyond.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/testdb.h"

using testsupport::TestDatabase;

namespace {

std::string Catalogo(const std::string& sql) { return TestDatabase::Get().Scalar(sql); }

}  // namespace

TEST(DireitosDaAplicacao, TheRoleIsOrdinaryAndCreatesNothing) {
    EXPECT_EQ(Catalogo("SELECT rolsuper OR rolcreatedb OR rolcreaterole OR rolbypassrls OR rolcanlogin "
                       "FROM pg_roles WHERE rolname = 'torel_user'"),
              "f");
    EXPECT_EQ(Catalogo("SELECT count(*) FROM pg_auth_members m WHERE m.member = 'torel_user'::regrole"), "0");
    EXPECT_EQ(Catalogo("SELECT coalesce(string_agg(nspname, ','), '') FROM pg_namespace "
                       "WHERE has_schema_privilege('torel_user', oid, 'CREATE')"),
              "");
}

// Tables and views of the system's schemas and of the administrator's
// (public): every one the registry writes gets exactly SELECT, INSERT,
// UPDATE and DELETE; listed here is every other one, with what it gets.
TEST(DireitosDaAplicacao, TablesBeyondTheRegistrysOwnGetOnlyWhatTheSystemReads) {
    const std::string lista = Catalogo(R"(
        SELECT string_agg(nome || ':' || direitos, ' ' ORDER BY nome) FROM (
          SELECT n.nspname || '.' || c.relname AS nome,
                 concat_ws(',', CASE WHEN has_table_privilege('torel_user', c.oid, 'SELECT') THEN 'SELECT' END,
                                CASE WHEN has_table_privilege('torel_user', c.oid, 'INSERT') THEN 'INSERT' END,
                                CASE WHEN has_table_privilege('torel_user', c.oid, 'UPDATE') THEN 'UPDATE' END,
                                CASE WHEN has_table_privilege('torel_user', c.oid, 'DELETE') THEN 'DELETE' END,
                                CASE WHEN has_table_privilege('torel_user', c.oid, 'TRUNCATE') THEN 'TRUNCATE' END,
                                CASE WHEN has_table_privilege('torel_user', c.oid, 'REFERENCES') THEN 'REFERENCES' END,
                                CASE WHEN has_table_privilege('torel_user', c.oid, 'TRIGGER') THEN 'TRIGGER' END) AS direitos
            FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
           WHERE (n.nspname ~ '^torel(_|$)' OR n.nspname = 'public') AND c.relkind IN ('r', 'v', 'p', 'm', 'f')) t
         WHERE direitos <> 'SELECT,INSERT,UPDATE,DELETE')");
    const std::string esperada =
        "public.torel_estado_logon: "
        "public.torel_relogio: "
        "public.torel_role_grant: "
        "public.torel_role_password: "
        "torel.clausula_in_dados: "
        "torel.config_torel:SELECT "
        "torel.mensagem_erro:SELECT "
        "torel.permissao_programa:SELECT "
        "torel.torel_session_dados: "
        "torel.usuario:SELECT "
        "torel.usuario_empresa:SELECT "
        "torel_fis.inconsistencia_contabilizacao_dados: "
        "torel_fis.inconsistencia_pendente_dados: "
        "torel_mat.integracao_api: "
        "torel_ven.permissao_produto:SELECT";
    EXPECT_EQ(lista, esperada);
    // The web service's password is no column the role reads.
    EXPECT_EQ(Catalogo("SELECT string_agg(attname, ',' ORDER BY attnum) FROM pg_attribute "
                       "WHERE attrelid = 'torel_mat.integracao_api'::regclass AND attnum > 0 "
                       "AND has_column_privilege('torel_user', attrelid, attnum, 'SELECT')"),
              "id_integracao_api,nome,url,usuario");
    EXPECT_EQ(Catalogo("SELECT count(*) FROM pg_attribute WHERE attrelid = 'torel_mat.integracao_api'::regclass "
                       "AND attnum > 0 AND (has_column_privilege('torel_user', attrelid, attnum, 'INSERT') OR "
                       "has_column_privilege('torel_user', attrelid, attnum, 'UPDATE'))"),
              "0");
    // Keys come from the sequences; no sequence is set back.
    EXPECT_EQ(Catalogo("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE n.nspname ~ '^torel(_|$)' AND c.relkind = 'S' AND (NOT has_sequence_privilege("
                       "'torel_user', c.oid, 'USAGE') OR has_sequence_privilege('torel_user', c.oid, 'UPDATE'))"),
              "0");
}

// The routines that run with their owner's rights, and which of them the
// application role may call; the log-on's own role calls only the role's
// password check and what the server's time and the log-on's key need.
TEST(DireitosDaAplicacao, RoutinesWithTheirOwnersRightsAreTheSystemsAlone) {
    const char* consulta = R"(
        SELECT string_agg(p.oid::regprocedure::text, ' ' ORDER BY p.oid::regprocedure::text)
          FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
         WHERE p.prosecdef AND (n.nspname ~ '^torel(_|$)' OR n.nspname = 'public')
           AND p.prorettype <> 'trigger'::regtype AND has_function_privilege('%s', p.oid, 'EXECUTE'))";
    auto com = [&](const char* papel) {
        std::string sql = consulta;
        sql.replace(sql.find("%s"), 2, papel);
        return Catalogo(sql);
    };
    EXPECT_EQ(com("torel_user"),
              "torel.pkg_torel__get_empresa() torel.pkg_torel__get_programa() "
              "torel.pkg_torel__set_empresa(numeric) torel.pkg_torel__set_programa(numeric) torel_id_sessao() "
              "torel_id_sessao_calculada() torel_mat.senha_integracao_api(numeric) torel_set_role(text,text) "
              "torel_sysdate()");
    EXPECT_EQ(com("POSTGRES"), "torel_id_sessao() torel_id_sessao_calculada() torel_set_role(text,text) torel_sysdate()");
}

// What no statement of the application may call, a criterion included.
TEST(DireitosDaAplicacao, ServerRoutinesNoApplicationSessionCalls) {
    const char* const recusadas[] = {
        "pg_advisory_lock(bigint)",       "pg_advisory_lock(integer,integer)", "pg_advisory_lock_shared(bigint)",
        "pg_try_advisory_lock(bigint)",   "pg_try_advisory_lock_shared(bigint)", "pg_terminate_backend(integer,bigint)",
        "pg_cancel_backend(integer)",     "lo_import(text)",                   "lo_export(oid,text)",
        "pg_read_file(text)",             "pg_ls_dir(text)",
    };
    for (const char* f : recusadas) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Catalogo(std::string("SELECT has_function_privilege('torel_user', '") + f + "', 'EXECUTE')"), "f");
    }
    EXPECT_EQ(Catalogo("SELECT has_schema_privilege('torel_user', 'utl_file', 'USAGE')"), "f");
}

// A table the administrator adds to a schema of the system later is one of
// the registry's own: the role gets its four rights with it.
TEST(DireitosDaAplicacao, ATableAddedLaterGetsTheRegistrysRights) {
    TestDatabase::Get().Exec("CREATE TABLE torel_ven.teste_tabela_nova (a int); CREATE SEQUENCE torel_ven.sq_teste_nova");
    EXPECT_EQ(Catalogo("SELECT string_agg(d, ',') FROM unnest(ARRAY['SELECT', 'INSERT', 'UPDATE', 'DELETE', "
                       "'TRUNCATE', 'REFERENCES', 'TRIGGER']) d "
                       "WHERE has_table_privilege('torel_user', 'torel_ven.teste_tabela_nova', d)"),
              "SELECT,INSERT,UPDATE,DELETE");
    EXPECT_EQ(Catalogo("SELECT has_sequence_privilege('torel_user', 'torel_ven.sq_teste_nova', 'USAGE')"), "t");
    TestDatabase::Get().Exec("DROP TABLE torel_ven.teste_tabela_nova; DROP SEQUENCE torel_ven.sq_teste_nova");
}
