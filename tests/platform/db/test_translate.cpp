#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/db/postgres/translate.h"
#include "tests/support/growth.h"
#include "tests/support/nested_sql.h"
#include "tests/support/testdb.h"

using namespace db;
using postgres::Statement;
using postgres::TranslateUncached;
using testsupport::TestConnection;
using testsupport::TestDatabase;

namespace {

struct TextCase {
    const char* oracle;
    const char* postgres;
};

void ExpectTexts(const std::vector<TextCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(TranslateUncached(c.oracle).text, c.postgres) << c.oracle;
}

// The tables, stand-in routines and role the statements below run against,
// made anew for each test: the rows one test writes and the numbers it
// takes from the sequence are not there for the next test of the program.
void Fixture() {
    TestDatabase::Get().Exec(R"(
        SET client_min_messages = warning;
        CREATE SCHEMA IF NOT EXISTS torel;
        DROP SCHEMA IF EXISTS tr CASCADE;
        CREATE SCHEMA tr;
        CREATE TABLE tr.uf (sigla varchar(2) PRIMARY KEY, nome varchar(20), ativa char(1));
        INSERT INTO tr.uf VALUES ('SP', 'São Paulo', 'S'), ('MT', 'Mato Grosso', 'N');
        CREATE TABLE tr.cidade (codigo numeric(9) PRIMARY KEY, nome varchar(20), uf varchar(2));
        INSERT INTO tr.cidade VALUES (10, 'Campinas', 'SP'), (20, 'Cuiabá', 'MT'), (30, 'Vila Nova', NULL);
        CREATE TABLE tr.cliente (codigo numeric(9) PRIMARY KEY, nome varchar(20), cidade numeric(9),
                                 limite numeric(15,2), cadastro timestamp(0));
        INSERT INTO tr.cliente VALUES (1, 'Ana', 10, 1500.50, '2024-03-01 00:00:00'), (2, 'Bruno', 20, NULL, NULL),
                                      (3, 'Carla', 30, 0.5, NULL), (4, 'Davi', NULL, 12, NULL);
        -- A tree ordered by ORDEM among siblings, and two rows that are each other's parent.
        CREATE TABLE tr.item (id numeric(9), pai numeric(9), nome varchar(20), ordem numeric(3));
        INSERT INTO tr.item VALUES (1, NULL, 'raiz', 1), (2, 1, 'b', 2), (3, 1, 'a', 1), (4, 3, 'a1', 1),
                                   (5, 6, 'x', 1), (6, 5, 'y', 1);
        CREATE TABLE tr.prazo (inicio timestamp(0), fim timestamp(0));
        INSERT INTO tr.prazo VALUES ('2024-03-01 00:00:00', '2024-04-05 06:00:00');
        CREATE SEQUENCE tr.sq_log;
        CREATE TABLE tr.log (id numeric(9) PRIMARY KEY, texto varchar(40));
        CREATE OR REPLACE FUNCTION torel.pkg_torel__tr_bloqueio() RETURNS numeric LANGUAGE sql AS 'SELECT NULL::numeric';
        CREATE OR REPLACE FUNCTION torel.pkg_torel__tr_registra(p numeric) RETURNS void LANGUAGE sql
          AS $$ INSERT INTO tr.log VALUES (p, 'pacote') $$;
        CREATE OR REPLACE FUNCTION torel.tr_prepara() RETURNS void LANGUAGE sql
          AS $$ INSERT INTO tr.log VALUES (99, 'rotina') $$;
    )");
}

// The rows of the query as text: a line of column names, then one line per
// row, fields separated by |, NULL as "null".
std::string Rows(db::TQuery& q) {
    std::string out;
    for (int c = 0; c < q.FieldCount(); ++c) out += (c ? "|" : "") + q.Fields(c)->FieldName;
    for (q.First(); !q.Eof(); q.Next()) {
        out += "\n";
        for (int c = 0; c < q.FieldCount(); ++c) {
            TField* f = q.Fields(c);
            out += (c ? "|" : "") + (f->IsNull() ? std::string("null") : f->AsString());
        }
    }
    return out;
}

struct Param {
    const char* name;
    Variant value;
};

std::string Query(TestConnection& conn, const std::string& sql, const std::vector<Param>& params = {}) {
    auto q = conn.Query(sql);
    for (const auto& p : params) q->ParamByName(p.name)->SetValue(p.value);
    q->Open();
    return Rows(*q);
}

void Exec(TestConnection& conn, const std::string& sql, const std::vector<Param>& params = {}) {
    auto q = conn.Query(sql);
    for (const auto& p : params) q->ParamByName(p.name)->SetValue(p.value);
    q->ExecSQL();
}

}  // namespace

// ---------------------------------------------------------------- passes

TEST(TranslateText, Names) {
    ExpectTexts({
        {"SELECT \"CODIGO\", \"Código\", \"Nome do Produto\", \"A1_$#\" FROM t ORDER BY \"CODIGO\"",
         "SELECT \"codigo\", \"Código\", \"Nome do Produto\", \"a1_$#\" FROM t ORDER BY \"codigo\""},
        {"SELECT (LEVEL + 1) LEVEL#2 FROM DUAL", "SELECT (LEVEL + 1) \"level#2\" FROM DUAL"},
        {"SELECT SYSDATE, x.sysdate, 'SYSDATE', \"SYSDATE\", TRUNC(SYSDATE), f(a, SYSDATE, b) FROM t",
         "SELECT torel_sysdate() AS sysdate, x.sysdate, 'SYSDATE', \"sysdate\", TRUNC(torel_sysdate()), "
         "f(a, torel_sysdate(), b) FROM t"},
        {"INSERT INTO t SELECT :a, SYSDATE, USER FROM DUAL WHERE u = USER",
         "INSERT INTO t SELECT $1, torel_sysdate() AS sysdate, pg_catalog.upper(session_user) AS \"user\" FROM DUAL "
         "WHERE u = pg_catalog.upper(session_user)"},
        {"SELECT SQ_A.NEXTVAL, TOREL_VEN.SQ_PRODUTO.nextval, s.CURRVAL FROM DUAL",
         "SELECT nextval('SQ_A'), nextval('TOREL_VEN.SQ_PRODUTO'), currval('s') FROM DUAL"},
        {"SELECT torel.pkg_torel.get_NO_INSERT, TOREL.PKG_TOREL.GET_EMPRESA(1), torel.outra.coluna FROM DUAL",
         "SELECT torel.pkg_torel__get_no_insert(), torel.pkg_torel__get_empresa(1), torel.outra.coluna FROM DUAL"},
        {"DELETE /*PRG#1*/ TOREL_FIS.X WHERE A = 1", "DELETE FROM /*PRG#1*/ TOREL_FIS.X WHERE A = 1"},
        {"DELETE FROM t", "DELETE FROM t"},
        {"SELECT 'a.NEXTVAL', :x FROM t -- SYSDATE\n", "SELECT 'a.NEXTVAL', $1 FROM t -- SYSDATE\n"},
        // ROWID: the row's ctid as text, named ROWID as a select item.
        {"SELECT ROWID, p.ROWID, p.* FROM t p WHERE ROWID = :r ORDER BY p.rowid",
         "SELECT CAST(ctid AS text) AS rowid, CAST(p.ctid AS text) AS rowid, p.* FROM t p WHERE CAST(ctid AS text) = $1 "
         "ORDER BY CAST(p.ctid AS text)"},
        {"SELECT ROWID RID, 'ROWID', \"ROWID\", NVL(ROWID, 'x') || ROWID FROM t",
         "SELECT CAST(ctid AS text) RID, 'ROWID', \"rowid\", "
         "NULLIF(concat(torel_char(COALESCE(CAST(ctid AS text), 'x')), torel_char(CAST(ctid AS text))), '') FROM t"},
    });
}

TEST(TranslateText, OuterJoins) {
    ExpectTexts({
        // Chained across three tables, with conditions on a constant and a bind.
        {"SELECT * FROM a, b, c WHERE a.x = b.x(+) AND b.y = c.y (+) AND b.z(+) = 'S' AND c.w(+) = :p AND a.k = 1",
         "SELECT a.*, b.*, c.* FROM a LEFT JOIN b ON a.x = b.x AND b.z = 'S' LEFT JOIN c ON b.y = c.y AND c.w = $1 "
         "WHERE a.k = 1 "},
        // The optional table first in FROM, the mark on the left, no other condition.
        {"SELECT c.id FROM s.cls c, s.mat m WHERE c.id (+) = m.id",
         "SELECT c.id FROM s.mat m LEFT JOIN s.cls c ON c.id  = m.id "},
        // The AND of a BETWEEN stays with it; a sub-query gets its own rewrite.
        {"SELECT 1 FROM a, b WHERE a.d BETWEEN 1 AND 2 AND b.x(+) = a.x AND a.y IN (SELECT y FROM c, d WHERE c.y = d.y(+))",
         "SELECT 1 FROM a LEFT JOIN b ON b.x = a.x WHERE a.d BETWEEN 1 AND 2 AND "
         "a.y IN (SELECT y FROM c LEFT JOIN d ON c.y = d.y ) "},
        // Each block of a UNION on its own.
        {"SELECT a.x FROM a, b WHERE a.x = b.x(+) UNION SELECT c.x FROM c, d WHERE d.x(+) = c.x",
         "SELECT a.x FROM a LEFT JOIN b ON a.x = b.x UNION SELECT c.x FROM c LEFT JOIN d ON d.x = c.x "},
        // Not rewritten: unqualified marked column, OR at the top level.
        {"SELECT 1 FROM a, b WHERE a.x = x(+)", "SELECT 1 FROM a, b WHERE a.x = x(+)"},
        {"SELECT 1 FROM a, b WHERE a.x = b.x(+) OR a.y = 1", "SELECT 1 FROM a, b WHERE a.x = b.x(+) OR a.y = 1"},
    });
}

TEST(TranslateText, SubqueriesInFromGetAnAlias) {
    ExpectTexts({
        {"SELECT * FROM (SELECT 1 FROM DUAL)", "SELECT * FROM (SELECT 1 FROM DUAL) torel_q1"},
        {"SELECT * FROM (SELECT 1 FROM DUAL) x, (SELECT 2 FROM DUAL) WHERE 1 = 1",
         "SELECT * FROM (SELECT 1 FROM DUAL) x, (SELECT 2 FROM DUAL) torel_q1 WHERE 1 = 1"},
        {"SELECT (SELECT 1 FROM DUAL), x FROM t WHERE a IN (SELECT b FROM u)",
         "SELECT (SELECT 1 FROM DUAL), x FROM t WHERE a IN (SELECT b FROM u)"},
    });
}

TEST(TranslateText, Expressions) {
    ExpectTexts({
        // A whole number after a column goes as text, to take the column's type.
        {"SELECT NVL(a, 0), NVL(NVL(:p, b), 'x'), NVL(:q, 1), NVL(c, -2), NVL(d, 0.5) FROM t",
         "SELECT COALESCE(a, '0'), COALESCE(COALESCE($1, b), 'x'), COALESCE($2, 1), COALESCE(c, '-2'), "
         "COALESCE(d, 0.5) FROM t"},
        {"SELECT NVL2(a, b, 0), NVL2(:p, 1, 0), NVL2(f(a, b), 'S', 'N') FROM t",
         "SELECT CASE WHEN (a) IS NOT NULL THEN b ELSE '0' END, CASE WHEN (CAST($1 AS text)) IS NOT NULL THEN 1 ELSE 0 END, "
         "CASE WHEN (f(a, b)) IS NOT NULL THEN 'S' ELSE 'N' END FROM t"},
        {"SELECT DECODE(x, 'A', 1, NULL, 2, 3), DECODE(y, 1, 'um') FROM t",
         "SELECT CASE WHEN (x) IS NOT DISTINCT FROM ('A') THEN 1 WHEN (x) IS NULL THEN 2 ELSE 3 END, "
         "CASE WHEN (y) IS NOT DISTINCT FROM (1) THEN 'um' END FROM t"},
        {"SELECT a || b c, 'x' || f(y) * 2 || :p FROM t",
         "SELECT NULLIF(concat(torel_char(a), torel_char(b)), '') c, "
         "NULLIF(concat(torel_char('x'), torel_char(f(y) * 2), torel_char($1)), '') FROM t"},
        {"SELECT CASE WHEN a = 1 THEN -x || 'y' ELSE (p || q) END FROM t",
         "SELECT CASE WHEN a = 1 THEN NULLIF(concat(torel_char(-x), torel_char('y')), '') "
         "ELSE (NULLIF(concat(torel_char(p), torel_char(q)), '')) END FROM t"},
        {"SELECT WM_CONCAT(n), wm_concat(DISTINCT t.n) FROM t",
         "SELECT string_agg(torel_char(n), ','), string_agg(DISTINCT torel_char(t.n), ',') FROM t"},
        {"SELECT LISTAGG(t.d, ';') WITHIN GROUP (ORDER BY t.id DESC), LISTAGG(d) WITHIN GROUP (ORDER BY 1) FROM t",
         "SELECT string_agg(torel_char(t.d), ';' ORDER BY t.id DESC), string_agg(torel_char(d), '' ORDER BY 1) FROM t"},
        {"SELECT 1 FROM t WHERE UPPER(a.n) LIKE UPPER(:p) AND \"Código\" NOT LIKE '1%' AND 'x' LIKE b",
         "SELECT 1 FROM t WHERE torel_char(UPPER(torel_char(a.n))) LIKE UPPER(torel_char($1)) ESCAPE '' AND "
         "torel_char(\"Código\") NOT LIKE '1%' ESCAPE '' AND 'x' LIKE b ESCAPE ''"},
        // No escape character but the one a statement names.
        {"SELECT 1 FROM t WHERE a LIKE '%50\\%' OR a LIKE 'x' || :p || '%' OR a LIKE '5\\_%' ESCAPE '\\' OR "
         "a LIKE b + 1 AND c = 2",
         "SELECT 1 FROM t WHERE torel_char(a) LIKE '%50\\%' ESCAPE '' OR "
         "torel_char(a) LIKE NULLIF(concat(torel_char('x'), torel_char($1), torel_char('%')), '') ESCAPE '' OR "
         "torel_char(a) LIKE '5\\_%' ESCAPE '\\' OR torel_char(a) LIKE b + 1 ESCAPE '' AND c = 2"},
    });
}

TEST(TranslateText, OracleArithmeticAndConversions) {
    ExpectTexts({
        // Division is exact: its right operand is a numeric.
        {"SELECT 7/2, a / -b, COUNT(*)/2, x / (y + 1) * 2, SYSDATE - 1/24 FROM t",
         "SELECT 7/CAST(2 AS numeric), a / CAST(-b AS numeric), COUNT(*)/CAST(2 AS numeric), "
         "x / CAST((y + 1) AS numeric) * 2, torel_sysdate() - 1/CAST(24 AS numeric) FROM t"},
        // '' is NULL; REPLACE, GREATEST and LEAST are Oracle's.
        {"SELECT NVL('', 'y'), REPLACE(a, '.', ''), GREATEST(a, b), least(1, :p) FROM t WHERE b = ''",
         "SELECT COALESCE(NULL, 'y'), torel_replace(a, '.', NULL), torel_greatest(a, b), torel_least(1, $1) FROM t "
         "WHERE b = NULL"},
        // RR years: read by the century rule, written as two digits.
        {"SELECT TO_DATE(:d, 'DD/MM/RR'), TO_DATE(d, 'DD/MM/RRRR HH24:MI'), TO_CHAR(d, 'DD/MM/RR \"RR\"'), "
         "TO_CHAR(d, 'rrrr'), TO_DATE(d, 'DD/MM/YYYY') FROM t",
         "SELECT torel_rr(TO_DATE($1, 'DD/MM/YYYY')), torel_rr(TO_DATE(d, 'DD/MM/YYYY HH24:MI')), "
         "TO_CHAR(d, 'DD/MM/YY \"RR\"'), TO_CHAR(d, 'YYYY'), TO_DATE(d, 'DD/MM/YYYY') FROM t"},
        // DECODE after a text result gives texts.
        {"SELECT DECODE(d, NULL, 'sem', d), DECODE(d, 1, 'um', 2, 2, -3), DECODE(d, 1, 2, 'x') FROM t",
         "SELECT CASE WHEN (d) IS NULL THEN 'sem' ELSE torel_char(d) END, "
         "CASE WHEN (d) IS NOT DISTINCT FROM (1) THEN 'um' WHEN (d) IS NOT DISTINCT FROM (2) THEN '2' ELSE '-3' END, "
         "CASE WHEN (d) IS NOT DISTINCT FROM (1) THEN 2 ELSE 'x' END FROM t"},
        // A typed literal is one operand of ||.
        {"SELECT DATE '2024-01-01' || 'x' FROM DUAL",
         "SELECT NULLIF(concat(torel_char(DATE '2024-01-01'), torel_char('x')), '') FROM DUAL"},
    });
}

TEST(TranslateText, HierarchicalQueryWalksTheRowsOfItsOneSource) {
    const std::string walk = TranslateUncached(
        "SELECT LEVEL, X.*, LEVEL + 1 N FROM (SELECT * FROM t) X WHERE LEVEL < 3 "
        "CONNECT BY NOCYCLE PRIOR X.id = pai AND LEVEL < 5 START WITH pai IS NULL ORDER SIBLINGS BY nome").text;
    for (const char* part : {
             "WITH RECURSIVE torel_src AS (SELECT \"x\" AS torel_r, row_number() OVER (ORDER BY nome) AS torel_rn "
             "FROM (SELECT * FROM t) \"x\")",
             "WHERE pai IS NULL UNION ALL",
             // Each row carries the values its children compare with PRIOR.
             "torel_walk (torel_rn, torel_level, torel_path, torel_c1) AS (SELECT torel_s.torel_rn, 1, "
             "ARRAY[torel_s.torel_rn], (torel_s.torel_r).id FROM",
             "FROM torel_walk torel_w CROSS JOIN torel_src torel_s CROSS JOIN LATERAL (SELECT (torel_s.torel_r).*) \"x\" "
             "WHERE (torel_w.torel_c1 = pai AND (torel_w.torel_level + 1) < 5) "
             "AND torel_s.torel_rn <> ALL (torel_w.torel_path)",
             "SELECT torel_w.torel_level AS level, X.*, torel_w.torel_level + 1 N FROM torel_walk",
             "WHERE torel_w.torel_level < 3 ORDER BY torel_w.torel_path",
         })
        EXPECT_NE(walk.find(part), std::string::npos) << part << "\nin: " << walk;
    // Over several tables it is left to the server.
    const char* kept = "SELECT 1 FROM a, b START WITH a.x = 1 CONNECT BY PRIOR a.x = b.y";
    EXPECT_EQ(TranslateUncached(kept).text, kept);
}

// An ORDER BY of the walk's columns puts the walk's narrow rows in order,
// and the block's rows follow that order; keys that may mean something else
// over the walk's rows keep the ORDER BY on the block's rows.
TEST(TranslateText, HierarchicalOrderByColumnsIsComputedOnTheWalk) {
    const struct {
        const char* order;
        bool onTheWalk;
        const char* walkKeys;  // the keys as the walk's rows carry them
    } cases[] = {
        {"ORDER BY LEVEL, nome", true, "torel_w.torel_level, torel_w.torel_c2, torel_w.torel_path"},
        {"ORDER BY i.ordem DESC NULLS LAST, LEVEL DESC", true,
         "torel_w.torel_c2 DESC NULLS LAST, torel_w.torel_level DESC, torel_w.torel_path"},
        {"ORDER BY \"NOME\", nome", true, "torel_w.torel_c2, torel_w.torel_c3, torel_w.torel_path"},
        {"ORDER BY rotulo", false, nullptr},        // an alias of the select list
        {"ORDER BY 2", false, nullptr},             // a position
        {"ORDER BY nome || 'x'", false, nullptr},   // an expression
        {"ORDER BY UPPER(nome)", false, nullptr},
        {"ORDER BY nome NULLS", false, nullptr},
    };
    for (const auto& c : cases) {
        const std::string sql = std::string("SELECT LEVEL, i.nome, i.id + 1 rotulo FROM tr.item i START WITH pai IS NULL "
                                            "CONNECT BY PRIOR id = pai ") + c.order;
        const std::string text = TranslateUncached(sql).text;
        EXPECT_EQ(text.find("torel_o AS (SELECT torel_w.torel_rn, torel_w.torel_level, row_number() OVER (ORDER BY ") !=
                      std::string::npos,
                  c.onTheWalk)
            << text;
        if (c.walkKeys) {
            EXPECT_NE(text.find(std::string("OVER (ORDER BY ") + c.walkKeys + ") AS torel_ord FROM torel_walk torel_w)"),
                      std::string::npos)
                << text;
        }
        EXPECT_EQ(text.find(" ORDER BY torel_w.torel_ord ") != std::string::npos, c.onTheWalk) << text;
        if (!c.onTheWalk) {
            EXPECT_NE(text.find(", torel_w.torel_path "), std::string::npos) << text;
        }
    }
    EXPECT_NE(TranslateUncached("SELECT LEVEL, nome FROM tr.item START WITH pai IS NULL CONNECT BY PRIOR id = pai "
                                "ORDER BY LEVEL, nome")
                  .text.find("ARRAY[torel_s.torel_rn], (torel_s.torel_r).id, nome FROM torel_src torel_s CROSS JOIN "
                             "LATERAL (SELECT (torel_s.torel_r).*) \"item\" WHERE pai IS NULL UNION ALL SELECT "
                             "torel_s.torel_rn, torel_w.torel_level + 1, array_append(torel_w.torel_path, "
                             "torel_s.torel_rn), (torel_s.torel_r).id, nome FROM torel_walk torel_w CROSS JOIN"),
              std::string::npos);
    EXPECT_NE(TranslateUncached("SELECT LEVEL, nome FROM tr.item START WITH pai IS NULL CONNECT BY PRIOR id = pai "
                                "ORDER BY LEVEL, nome")
                  .text.find("row_number() OVER (ORDER BY torel_w.torel_level, torel_w.torel_c2, torel_w.torel_path) "
                             "AS torel_ord FROM torel_walk torel_w) SELECT"),
              std::string::npos);
    // The rows are numbered as single values, and sorted so before their
    // columns are taken out; siblings are numbered over their columns.
    const struct {
        const char* sql;
        const char* part;
    } forms[] = {
        {"SELECT LEVEL, nome FROM tr.item START WITH pai IS NULL CONNECT BY PRIOR id = pai ORDER BY LEVEL",
         "WITH RECURSIVE torel_src AS (SELECT torel_r, row_number() OVER () AS torel_rn FROM (SELECT \"item\" AS "
         "torel_r FROM tr.item \"item\" OFFSET 0) torel_x), torel_walk"},
        {"SELECT LEVEL, nome FROM tr.item START WITH pai IS NULL CONNECT BY PRIOR id = pai ORDER BY LEVEL",
         " FROM (SELECT torel_v.torel_level, torel_v.torel_ord, torel_u.torel_r FROM torel_o torel_v JOIN torel_src "
         "torel_u ON torel_u.torel_rn = torel_v.torel_rn ORDER BY torel_v.torel_ord OFFSET 0) torel_w CROSS JOIN "
         "LATERAL (SELECT (torel_w.torel_r).*) \"item\" ORDER BY torel_w.torel_ord "},
        {"SELECT LEVEL, nome FROM tr.item START WITH pai IS NULL CONNECT BY PRIOR id = pai ORDER SIBLINGS BY nome",
         "WITH RECURSIVE torel_src AS (SELECT \"item\" AS torel_r, row_number() OVER (ORDER BY nome) AS torel_rn "
         "FROM tr.item \"item\"), torel_walk"},
    };
    for (const auto& f : forms) {
        const std::string text = TranslateUncached(f.sql).text;
        EXPECT_NE(text.find(f.part), std::string::npos) << text;
    }
}

TEST(TranslateText, StatementsAndBlocks) {
    using Kind = Statement::Kind;
    struct Case {
        const char* oracle;
        std::vector<std::pair<Kind, std::string>> steps;
    } cases[] = {
        {"BEGIN TOREL.PKG_TOREL.SET_EMPRESA(:empresa); END;", {{Kind::Run, "SELECT torel.pkg_torel__set_empresa($1)"}}},
        {"BEGIN\n  TOREL.SET_NLS_PARAMETERS;\nEND;", {{Kind::Run, "SELECT TOREL.SET_NLS_PARAMETERS()"}}},
        {"BEGIN UPDATE t SET a = :a WHERE k = :k; NULL; COMMIT; END;",
         {{Kind::Run, "UPDATE t SET a = $1 WHERE k = $2"}, {Kind::Commit, ""}}},
        {"BEGIN TOREL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE TOREL_FIS.X;END;",
         {{Kind::Run, "SELECT torel_fis.pkg_inconsistencia_contabil__zera_inconsistencia()"},
          {Kind::Run, "DELETE FROM TOREL_FIS.X"}}},
        {"COMMIT", {{Kind::Commit, ""}}},
        {"rollback work;", {{Kind::Rollback, ""}}},
        {"/*PRG#7206*/ -- nothing else\n", {{Kind::Run, ""}}},
    };
    for (const auto& c : cases) {
        postgres::Translation t = TranslateUncached(c.oracle);
        std::vector<Statement> steps = t.block.empty() ? std::vector<Statement>{t} : t.block;
        ASSERT_EQ(steps.size(), c.steps.size()) << c.oracle;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].kind, c.steps[i].first) << c.oracle;
            EXPECT_EQ(steps[i].text, c.steps[i].second) << c.oracle;
        }
    }
    // Each statement of a block numbers its own binds.
    EXPECT_EQ(TranslateUncached("BEGIN UPDATE t SET a = :a; UPDATE u SET b = :b, c = :a; END;").block[1].binds,
              (std::vector<std::string>{"b", "a"}));
}

// The passes keep their memory from one statement to the next: what a long
// statement left in it changes nothing of the statements after it, short
// ones and blocks alike.
TEST(TranslateText, AStatementTranslatesAlikeAfterALongerOne) {
    const std::vector<std::string> statements = {
        "SELECT NVL(a, 0), DECODE(b, 1, 'um', 'outro') FROM t WHERE UPPER(c) LIKE :c || '%'",
        "SELECT a.x FROM a, b WHERE a.x = b.x(+) ORDER BY a.x",
        "SELECT LEVEL FROM t WHERE x = 1 CONNECT BY PRIOR id = pai",
        "BEGIN UPDATE t SET a = :a || b WHERE k = :k; COMMIT; END;",
        "SELECT 7 / 2, CASE WHEN a = 1 THEN x || y END FROM DUAL",
    };
    std::vector<postgres::Translation> first;
    for (const std::string& sql : statements) first.push_back(TranslateUncached(sql));
    TranslateUncached(testsupport::NestedStatement("(", "a || b", " || c)", 64 * 1024));
    TranslateUncached(testsupport::NestedStatement("(SELECT LEVEL FROM t WHERE x = ", "1", " CONNECT BY PRIOR id = pai)",
                                                   16 * 1024));
    for (size_t i = statements.size(); i-- > 0;) {
        const postgres::Translation again = TranslateUncached(statements[i]);
        EXPECT_EQ(again.text, first[i].text) << statements[i];
        EXPECT_EQ(again.binds, first[i].binds) << statements[i];
        ASSERT_EQ(again.block.size(), first[i].block.size()) << statements[i];
        for (size_t s = 0; s < again.block.size(); ++s) EXPECT_EQ(again.block[s].text, first[i].block[s].text);
    }
}

// What has no rewrite is refused in words, before the server could give a
// syntax error or another meaning.
TEST(TranslateText, ConstructsWithoutARewriteAreRefusedByName) {
    struct Case {
        const char* oracle;
        const char* named;
    } cases[] = {
        {"SELECT * FROM t WHERE ROWNUM <= 10", "ROWNUM não é aceito"},
        {"SELECT a FROM t MINUS SELECT a FROM u", "MINUS não é aceito"},
        {"INSERT INTO t (a) VALUES (1) RETURNING id INTO :id", "RETURNING ... INTO não é aceito"},
        {"DECLARE n NUMBER; BEGIN n := 1; END;", "com declarações (DECLARE) não é aceito"},
        {"BEGIN DELETE t; IF :a = 1 THEN DELETE u; END IF; END;", "com comandos procedurais"},
    };
    for (const auto& c : cases) {
        try {
            TranslateUncached(c.oracle);
            ADD_FAILURE() << "translated: " << c.oracle;
        } catch (const EDBEngineError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
            EXPECT_EQ(e.ErrorCode, "0A000");
        }
    }
    // The same words as names of something else, or inside literals, pass.
    for (const char* sql : {"SELECT 'ROWNUM MINUS' FROM t", "SELECT t.rownum, \"MINUS\" FROM t",
                            "UPDATE t SET a = 1 RETURNING a"})
        EXPECT_NO_THROW(TranslateUncached(sql)) << sql;
}

TEST(TranslateText, RolePasswordIsBoundNotWritten) {
    for (const char* sql : {"SET ROLE TOREL_USER IDENTIFIED BY 1ABC2DEF", "set role torel_user identified by \"1ABC2DEF\";",
                            "SET ROLE TOREL_USER IDENTIFIED BY '1ABC2DEF'"}) {
        postgres::Translation t = TranslateUncached(sql);
        EXPECT_EQ(t.text, "SELECT pg_catalog.set_config('role', public.torel_set_role($1, $2), false)") << sql;
        EXPECT_EQ(t.fixed, (std::vector<std::string>{"TOREL_USER", "1ABC2DEF"})) << sql;
    }
    // Also a password that is an SQL word this translator refuses.
    EXPECT_EQ(TranslateUncached("SET ROLE TOREL_USER IDENTIFIED BY ROWNUM").fixed,
              (std::vector<std::string>{"TOREL_USER", "ROWNUM"}));
}

TEST(TranslateText, SavepointStatementsAreToldApart) {
    using Kind = Statement::Kind;
    struct Case {
        const char* oracle;
        Kind kind;
        const char* text;
    } const cases[] = {
        {"SAVEPOINT a", Kind::Savepoint, "SAVEPOINT a"},
        {"savepoint \"Antes\";", Kind::Savepoint, "SAVEPOINT \"Antes\""},
        {"ROLLBACK TO SAVEPOINT a", Kind::BackToSavepoint, "ROLLBACK TO SAVEPOINT a"},
        {"ROLLBACK WORK TO a", Kind::BackToSavepoint, "ROLLBACK TO SAVEPOINT a"},
        {"RELEASE SAVEPOINT a", Kind::BackToSavepoint, "RELEASE SAVEPOINT a"},
        {"ROLLBACK", Kind::Rollback, ""},
        // Not a savepoint statement: the server tells what is wrong with it.
        {"SAVEPOINT a b", Kind::Run, "SAVEPOINT a b"},
        {"ROLLBACK TO", Kind::Run, "ROLLBACK TO"},
    };
    for (const auto& c : cases) {
        postgres::Translation t = TranslateUncached(c.oracle);
        EXPECT_EQ(t.kind, c.kind) << c.oracle;
        EXPECT_EQ(t.text, c.text) << c.oracle;
    }
}

// A statement of one construct nested translates in time in proportion to
// its length: sixteen times the length costs about sixteen times as much,
// where a pass that walks the statement again for every part of it costs
// 256 times as much (such a pass took a quarter of a minute for 64 KB of
// the first of these).
TEST(TranslateText, LongNestedStatementsTakeTimeInProportionToTheirLength) {
    struct Case {
        const char* open;
        const char* inner;
        const char* close;
    } cases[] = {
        {"NVL(", "a", ", 0)"},
        {"DECODE(a, 1, ", "b", ", 2)"},
        {"(", "a || b", " || c)"},
        {"UPPER(", "a", ") LIKE b || "},
        {"(SELECT ", "1 FROM DUAL", " FROM (SELECT 1 FROM DUAL))"},
        {"a / ", "b", " + SYSDATE + "},
        {"CASE WHEN a = 1 THEN ", "x || y", " END || z"},
        {"(SELECT a.x FROM a, b WHERE a.x = b.x(+) AND a.y = ", "1", ")"},
    };
    for (const auto& c : cases) {
        const double growth = testsupport::GrowthRatio(
            [&](size_t length) {
                const std::string sql = testsupport::NestedStatement(c.open, c.inner, c.close, length);
                EXPECT_GT(TranslateUncached(sql).text.size(), sql.size() / 2) << c.open;
            },
            1024, 16 * 1024);
        EXPECT_LT(growth, 16 * 16 / 2) << c.open;
    }
}

// A statement binding many distinct names numbers them, and its execution
// matches them with their values, in time in proportion to their number:
// sixteen times the names cost about sixteen times as much, where matching
// each name against every other costs 256 times as much (10,000 names took
// half a second so).
TEST(TranslateOnServer, ManyDistinctBindNamesCostInProportionToTheirNumber) {
    TestConnection conn;
    DriverConnection& server = conn.Database().Connection();
    struct Case {
        const char* what;
        std::function<void(const std::string&, const std::vector<BindValue>&)> work;
    } const cases[] = {
        {"numbered",
         [](const std::string& sql, const std::vector<BindValue>& values) {
             EXPECT_EQ(TranslateUncached(sql).binds.size(), values.size());
         }},
        {"matched",
         [&](const std::string& sql, const std::vector<BindValue>& values) {
             EXPECT_EQ(server.Execute(sql, values)->Value(0, 0).AsInteger(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double growth = testsupport::GrowthRatio(
            [&](size_t names) {
                std::vector<BindValue> values;
                for (size_t i = 0; i < names; ++i)
                    values.push_back({testsupport::BindName(i), ftInteger, rtl::Variant(int(i))});
                c.work(testsupport::ListOfBinds(names), values);
            },
            1000, 16 * 1000);
        EXPECT_LT(growth, 16 * 16 / 2);
    }
}

// ---------------------------------------------------------------- on the server

TEST(TranslateOnServer, QueriesGiveOraclesRows) {
    Fixture();
    TestConnection conn;
    struct Case {
        const char* sql;
        std::vector<Param> params;
        const char* rows;
    } cases[] = {
        {"SELECT 1 A, DUMMY, USER FROM DUAL", {}, "A|DUMMY|USER\n1|X|POSTGRES"},  // the log-on, not its role
        {"SELECT /*PRG#7206*/ TR.SQ_LOG.NEXTVAL N, tr.sq_log.CURRVAL C FROM DUAL", {}, "N|C\n1|1"},
        // (+): three tables chained, a condition on a bind in the ON clause.
        {"SELECT c.nome, ci.nome cidade, u.nome uf FROM tr.cliente c, tr.cidade ci, tr.uf u "
         "WHERE c.cidade = ci.codigo(+) AND ci.uf = u.sigla(+) AND u.ativa(+) = :ativa ORDER BY c.codigo",
         {{"ativa", "S"}},
         "NOME|CIDADE|UF\nAna|Campinas|São Paulo\nBruno|Cuiabá|null\nCarla|Vila Nova|null\nDavi|null|null"},
        // A condition on the optional table without (+) still filters its rows out.
        {"SELECT c.nome FROM tr.cliente c, tr.cidade ci WHERE ci.codigo (+) = c.cidade AND ci.uf = 'SP'", {},
         "NOME\nAna"},
        // SELECT * keeps the FROM list's column order.
        {"SELECT * FROM tr.cidade ci, tr.uf u WHERE ci.uf(+) = u.sigla AND ci.codigo(+) = 20 ORDER BY u.sigla", {},
         "CODIGO|NOME|UF|SIGLA|NOME|ATIVA\n20|Cuiabá|MT|MT|Mato Grosso|N\nnull|null|null|SP|São Paulo|S"},
        // CONNECT BY: depth first, siblings by ORDER SIBLINGS BY.
        {"SELECT LEVEL, i.id, i.nome FROM tr.item i START WITH i.pai IS NULL -- raiz\nCONNECT BY PRIOR i.id = i.pai "
         "ORDER SIBLINGS BY i.ordem",
         {}, "LEVEL|ID|NOME\n1|1|raiz\n2|3|a\n3|4|a1\n2|2|b"},
        // CONNECT BY first, over a sub-query; the cycle ends the walk.
        {"SELECT LEVEL, X.* FROM (SELECT id, pai FROM tr.item) X CONNECT BY PRIOR id = pai START WITH id = :id", {{"id", 5}},
         "LEVEL|ID|PAI\n1|5|6\n2|6|5"},
        {"SELECT id, (LEVEL + :n) LEVEL#2 FROM tr.item WHERE LEVEL > 1 START WITH pai IS NULL "
         "CONNECT BY PRIOR id = pai ORDER BY LEVEL, nome",
         {{"n", 10}}, "ID|LEVEL#2\n3|12\n2|12\n4|13"},
        // PRIOR of a text column is the parent's value: the children of "a" are not walked.
        {"SELECT LEVEL, nome FROM tr.item START WITH pai IS NULL CONNECT BY PRIOR id = pai AND PRIOR nome <> 'a' "
         "ORDER BY LEVEL, nome",
         {}, "LEVEL|NOME\n1|raiz\n2|a\n2|b"},
        // ORDER BY over a walk: rows equal for it keep the walk's order; a
        // name of the select list and a position are the select list's.
        {"SELECT LEVEL, nome FROM tr.item START WITH pai IS NULL CONNECT BY PRIOR id = pai ORDER BY ordem DESC", {},
         "LEVEL|NOME\n2|b\n1|raiz\n2|a\n3|a1"},
        {"SELECT i.id FROM tr.item i START WITH i.pai IS NULL CONNECT BY PRIOR i.id = i.pai ORDER BY i.ordem, LEVEL DESC",
         {}, "ID\n4\n3\n1\n2"},
        {"SELECT LEVEL, nome ordem FROM tr.item START WITH pai IS NULL CONNECT BY PRIOR id = pai ORDER BY ordem", {},
         "LEVEL|ORDEM\n2|a\n3|a1\n2|b\n1|raiz"},
        {"SELECT nome, LEVEL FROM tr.item START WITH pai IS NULL CONNECT BY PRIOR id = pai ORDER BY 1 DESC", {},
         "NOME|LEVEL\nraiz|1\nb|2\na1|3\na|2"},
        // Rows sorted on the walk and then given their columns: PRIOR on the
        // right, a joined sub-query whose columns share a name, a condition
        // after the walk, NOCYCLE over the cycle, and siblings in their order.
        {"SELECT LEVEL, X.* FROM (SELECT i.id, i.pai, i.nome, p.nome FROM tr.item i, tr.item p WHERE p.id(+) = i.pai) X "
         "START WITH pai IS NULL CONNECT BY pai = PRIOR id ORDER BY LEVEL DESC, id",
         {}, "LEVEL|ID|PAI|NOME|NOME\n3|4|3|a1|a\n2|2|1|b|raiz\n2|3|1|a|raiz\n1|1|null|raiz|null"},
        {"SELECT nome, LEVEL FROM tr.item WHERE nome <> 'b' START WITH id = 5 CONNECT BY NOCYCLE PRIOR id = pai "
         "ORDER BY LEVEL DESC",
         {}, "NOME|LEVEL\ny|2\nx|1"},
        {"SELECT LEVEL, nome FROM tr.item START WITH pai IS NULL CONNECT BY PRIOR id = pai ORDER SIBLINGS BY ordem DESC "
         "ORDER BY LEVEL",
         {}, "LEVEL|NOME\n1|raiz\n2|b\n2|a\n3|a1"},
        {"SELECT * FROM (SELECT codigo FROM tr.cliente WHERE codigo < 3) ORDER BY 1", {}, "CODIGO\n1\n2"},
        // Package function without parentheses.
        {"SELECT NVL(torel.pkg_torel.tr_bloqueio, 0) NO_INSERT FROM DUAL", {}, "NO_INSERT\n0"},
        {"SELECT WM_CONCAT(codigo) L FROM (SELECT codigo FROM tr.cliente WHERE codigo < 4 ORDER BY codigo)", {}, "L\n1,2,3"},
        {"SELECT LISTAGG(codigo, ';') WITHIN GROUP (ORDER BY codigo DESC) L FROM tr.cliente WHERE codigo < 4", {},
         "L\n3;2;1"},
        // Functions with untyped binds and literals.
        {"SELECT NVL(:p, 'x') A, NVL(:q, 'x') B, NVL(limite, 0) C FROM tr.cliente WHERE codigo = 2",
         {{"p", ""}, {"q", "a"}}, "A|B|C\nx|a|0"},
        {"SELECT DECODE('A', 'A', 1, 0) A, DECODE(NULL, NULL, 'nulo', 'x') B, DECODE(:t, 'T', 'todos', :t) C, "
         "DECODE(codigo, 1, 'um', 2, 'dois', 3, 'tres', 4, 'quatro', 'outro') D FROM tr.cliente WHERE codigo = 4",
         {{"t", "N"}}, "A|B|C|D\n1|nulo|N|quatro"},
        {"SELECT TO_CHAR(1234.5, 'FM9990.00') A, TO_CHAR(cadastro, 'DD/MM/YYYY') B, TO_NUMBER('12.5') C, "
         "TRUNC(12.567, 1) D, TRUNC(TO_DATE('01/03/2024 10:20', 'DD/MM/YYYY HH24:MI')) E FROM tr.cliente WHERE codigo = 1",
         {}, "A|B|C|D|E\n1234.50|01/03/2024|12,5|12,5|01/03/2024"},
        {"SELECT SUBSTR('abcdef', 0, 2) A, SUBSTR(:s, 2, 3) B, TRANSLATE('abc', 'ab', 'xy') C, RPAD('ab', 4, '*') D FROM DUAL",
         {{"s", "abcdef"}}, "A|B|C|D\nab|bcd|xyc|ab**"},
        // || takes NULL as empty; numbers read as Oracle writes them, with
        // the national settings' decimal comma.
        {"SELECT 'a' || NULL A, NVL(NULL || NULL, 'vazio') B, nome || ' ' || limite C, 'x' || :p D FROM tr.cliente "
         "WHERE codigo = 3",
         {{"p", ""}}, "A|B|C|D\na|vazio|Carla ,5|x"},
        // Numbers and dates as text, texts as numbers and dates.
        {"SELECT codigo FROM tr.cliente WHERE UPPER(codigo) LIKE '1%' OR LOWER(limite) = '12' ORDER BY 1", {},
         "CODIGO\n1\n4"},
        {"SELECT nome FROM tr.cliente WHERE codigo = :c", {{"c", "2"}}, "NOME\nBruno"},
        {"SELECT nome FROM tr.cliente WHERE cadastro = '01/03/2024'", {}, "NOME\nAna"},
        // ROWID names its column, and finds its row again.
        {"SELECT * FROM (SELECT ROWID, sigla FROM tr.uf WHERE sigla = 'SP')", {}, "ROWID|SIGLA\n(0,1)|SP"},
        {"SELECT nome FROM tr.uf WHERE ROWID = (SELECT ROWID FROM tr.uf WHERE sigla = :s)", {{"s", "MT"}},
         "NOME\nMato Grosso"},
        {"SELECT \"CODIGO\", nome \"Nome do Cliente\" FROM tr.cliente WHERE \"CODIGO\" < 3 ORDER BY \"CODIGO\" DESC", {},
         "CODIGO|Nome do Cliente\n2|Bruno\n1|Ana"},
        // Division is exact, between whole numbers too; an hour is 1/24 of a day.
        {"SELECT 7/2 A, COUNT(*)/2 B, ROUND(1/24, 4) C, ROUND((SYSDATE - (SYSDATE - 1/24)) * 24, 6) D, "
         "LPAD('ab', 7/2, '*') E, SUBSTR('abcdef', 1, 5/2) F FROM tr.cliente WHERE codigo < 4",
         {}, "A|B|C|D|E|F\n3,5|1,5|0,0417|1|*ab|ab"},
        // A date minus a date is a number of days; a date minus a number, days earlier.
        {"SELECT fim - inicio D, fim - 1/4 E, inicio + 1.5 F, fim - TO_DATE('05/04/2024', 'DD/MM/YYYY') G, "
         "TO_DATE('02/01/2024 12:00', 'DD/MM/YYYY HH24:MI') - TO_DATE('01/01/2024', 'DD/MM/YYYY') H FROM tr.prazo", {},
         "D|E|F|G|H\n35,25|05/04/2024|02/03/2024 12:00:00|0,25|1,5"},
        // '' is NULL, as a literal too.
        {"SELECT NVL('', 'y') A, LENGTH('') B, DECODE('', NULL, 'nulo', 'outro') C, 'x' || '' D, "
         "REPLACE('1.234.567', '.', '') E, REPLACE('abc', 'b') F, REPLACE('abc', '', 'x') G FROM DUAL",
         {}, "A|B|C|D|E|F|G\ny|null|nulo|x|1234567|ac|abc"},
        // GREATEST and LEAST are NULL when an argument is.
        {"SELECT GREATEST(1, NULL, 3) A, LEAST(limite, 100) B, GREATEST(2, 7.5, 3) C, LEAST('b', 'a') D, "
         "GREATEST(cadastro, TO_DATE('01/01/2024', 'DD/MM/YYYY')) E FROM tr.cliente WHERE codigo IN (1, 2) ORDER BY codigo",
         {}, "A|B|C|D|E\nnull|100|7,5|a|01/03/2024\nnull|null|7,5|a|null"},
        // DECODE takes the type of its first result, NVL of its first argument.
        {"SELECT DECODE(cidade, NULL, 'sem', cidade) A, DECODE(codigo, 4, 'quatro', 5) B, NVL(nome, 0) C "
         "FROM tr.cliente WHERE codigo IN (1, 4) ORDER BY codigo",
         {}, "A|B|C\n10|5|Ana\nsem|quatro|Davi"},
        {"SELECT codigo, NVL(uf, 0) UF FROM tr.cidade ORDER BY codigo", {}, "CODIGO|UF\n10|SP\n20|MT\n30|0"},
        // NVL2 takes the widest numeric type of its results, and a whole
        // number the type of the second argument.
        {"SELECT NVL2(limite, limite, LENGTH(nome)) A, NVL2(limite, limite * 2, 0) B, NVL2(cidade, nome, 0) C, "
         "NVL2(:p, 'tem', 'vazio') D FROM tr.cliente WHERE codigo IN (2, 3) ORDER BY codigo",
         {{"p", ""}}, "A|B|C|D\n5|0|Bruno|vazio\n0,5|1|Carla|vazio"},
        // Aggregates over a hierarchy; the row generator.
        {"SELECT COUNT(*) N, MAX(LEVEL) M FROM tr.item START WITH pai IS NULL CONNECT BY PRIOR id = pai", {}, "N|M\n4|3"},
        {"SELECT LEVEL N FROM DUAL CONNECT BY LEVEL <= 3", {}, "N\n1\n2\n3"},
        {"SELECT COUNT(*) N FROM tr.uf CONNECT BY LEVEL <= 2", {}, "N\n6"},
        // A date literal is a date, written as Oracle's date format gives it.
        {"SELECT DATE '2024-01-01' || 'x' A FROM DUAL", {}, "A\n01/01/2024 00:00:00x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            EXPECT_EQ(Query(conn, c.sql, c.params), c.rows);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << "\n" << TranslateUncached(c.sql).text;
        }
    }
    // Only CONNECT BY has a parent row: PRIOR elsewhere is refused, never
    // read as the row's own column.
    for (const char* sql : {"SELECT PRIOR nome P FROM tr.item START WITH pai IS NULL CONNECT BY PRIOR id = pai",
                            "SELECT nome FROM tr.item START WITH PRIOR id IS NULL CONNECT BY PRIOR id = pai"})
        EXPECT_THROW(Query(conn, sql), EDBEngineError) << sql;
}

// Oracle refuses a malformed statement with its error (ORA-00907 missing
// right parenthesis, ORA-00921 unexpected end of SQL command, ORA-01756
// quoted string not properly terminated); here the server's syntax error
// comes back the same way, whatever the translator would have rewritten.
TEST(TranslateOnServer, MalformedStatementsComeBackAsTheServersError) {
    Fixture();
    TestConnection conn;
    const char* const cases[] = {
        "SELECT * FROM (SELECT 1",
        "SELECT * FROM (SELECT 1 FROM DUAL",
        "SELECT * FROM tr.uf WHERE sigla IN (SELECT uf FROM tr.cidade",
        "SELECT c.nome FROM tr.cliente c, tr.cidade ci WHERE c.cidade = ci.codigo(+",
        "SELECT NVL(nome, 'x' FROM tr.uf",
        "SELECT DECODE(sigla, 'SP', 1 FROM tr.uf",
        "SELECT nome || FROM tr.uf",
        "SELECT (1 FROM DUAL",
        "SELECT 1) FROM DUAL",
        "SELECT ) FROM (",
        "SELECT * FROM ()",
        "SELECT CASE WHEN 1 = 1 THEN 1 FROM DUAL",
        "SELECT LEVEL FROM tr.item START WITH pai IS NULL CONNECT BY PRIOR (id = pai",
        "SELECT 'sem fim FROM DUAL",
        "BEGIN UPDATE tr.log SET texto = (:t WHERE id = 1; END;",
    };
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        try {
            Query(conn, sql);
            ADD_FAILURE() << "no error";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.ErrorCode, "42601") << e.what();
        }
    }
    EXPECT_EQ(Query(conn, "SELECT 1 A FROM DUAL"), "A\n1");  // the connection goes on
}

// Days between dates and exact quotients are numbers with fractions, read
// as floating-point fields.
TEST(TranslateOnServer, ComputedNumbersReadAsFloatingPointFields) {
    Fixture();
    TestConnection conn;
    auto q = conn.Query("SELECT fim - inicio D, 7/2 M, (SELECT COUNT(*) FROM tr.uf)/4 H FROM tr.prazo");
    q->Open();
    struct Case {
        const char* field;
        double value;
    } cases[] = {{"D", 35.25}, {"M", 3.5}, {"H", 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_STREQ(q->FieldByName(c.field)->ClassName(), "TFloatField");
        EXPECT_EQ(q->FieldByName(c.field)->AsFloat(), c.value);
    }
}

// RR: a year of two digits 00-49 falls in the current century when the
// current year ends in 00-49 (else in the next), 50-99 in the previous
// century (else in the current one); RRRR also takes four digits.
TEST(TranslateOnServer, TwoDigitYearsFollowOraclesCenturyRule) {
    TestConnection conn;
    const std::string sql =
        "SELECT TO_CHAR(TO_DATE('01/03/24', 'DD/MM/RR'), 'DD/MM/YYYY') A, TO_CHAR(TO_DATE('01/03/75', 'DD/MM/RR'), "
        "'YYYY') B, TO_CHAR(TO_DATE('01/03/24 10:30', 'DD/MM/RRRR HH24:MI'), 'YYYY HH24:MI') C, "
        "TO_CHAR(TO_DATE('01/03/1924', 'DD/MM/RRRR'), 'DD/MM/RR') D, TO_CHAR(TO_DATE(:d, 'DD/MM/RR'), 'YYYY') E FROM DUAL";
    testsupport::SetClock(conn.Database().Connection(), "2026-06-01 00:00:00");
    EXPECT_EQ(Query(conn, sql, {{"d", "31/12/49"}}), "A|B|C|D|E\n01/03/2024|1975|2024 10:30|01/03/24|2049");
    testsupport::SetClock(conn.Database().Connection(), "2060-06-01 00:00:00");
    EXPECT_EQ(Query(conn, sql, {{"d", "31/12/50"}}), "A|B|C|D|E\n01/03/2124|2075|2124 10:30|01/03/24|2050");
}

TEST(TranslateOnServer, StatementsThatChangeData) {
    Fixture();
    TestConnection conn;
    auto rowsAffected = [&](const char* sql) {
        auto q = conn.Query(sql);
        q->ExecSQL();
        return q->RowsAffected();
    };
    EXPECT_EQ(rowsAffected("INSERT INTO tr.log (id, texto) SELECT TR.SQ_LOG.NEXTVAL, nome FROM tr.uf"), 2);
    EXPECT_EQ(Query(conn, "SELECT id, texto FROM tr.log ORDER BY id"), "ID|TEXTO\n1|São Paulo\n2|Mato Grosso");
    EXPECT_EQ(rowsAffected("DELETE tr.log WHERE id = 1"), 1);
    EXPECT_EQ(rowsAffected("UPDATE DUAL SET DUMMY = DUMMY"), 1);
    EXPECT_EQ(Query(conn, "SELECT DUMMY FROM DUAL"), "DUMMY\nX");
    EXPECT_EQ(rowsAffected("/* Clausula WHERE */"), -1);
    EXPECT_EQ(conn.Count("tr.log"), 1);
    // An empty text is stored as NULL.
    EXPECT_EQ(rowsAffected("INSERT INTO tr.log (id, texto) VALUES (50, '')"), 1);
    EXPECT_EQ(Query(conn, "SELECT COUNT(*) N FROM tr.log WHERE texto IS NULL"), "N\n1");
}

TEST(TranslateOnServer, SysdateIsTheServerClockInWholeSecondsShiftedBySetting) {
    TestConnection conn;
    auto offset = [&] {
        auto q = conn.Query("SELECT SYSDATE S, LOCALTIMESTAMP L FROM DUAL");
        q->Open();
        rtl::TDateTime s = q->FieldByName("S")->AsDateTime();
        int h, m, sec, ms;
        rtl::DecodeTime(s, h, m, sec, ms);
        EXPECT_EQ(ms, 0);
        return std::lround((s - q->FieldByName("L")->AsDateTime()) * rtl::SecsPerDay);
    };
    EXPECT_LE(std::labs(offset()), 1);
    testsupport::SetClock(conn.Database().Connection(), "", 3600);
    EXPECT_NEAR(offset(), 3600, 1);
}

TEST(TranslateOnServer, BlocksRunStatementByStatementAndCommitAsOracle) {
    Fixture();
    TestConnection conn;
    TestConnection other;
    // A procedure with a bind, a bare procedure of two parts.
    Exec(conn, "BEGIN TOREL.PKG_TOREL.TR_REGISTRA(:n); END;", {{"n", 7.0}});
    Exec(conn, "BEGIN\n  TOREL.TR_PREPARA;\nEND;");
    EXPECT_EQ(Query(other, "SELECT id, texto FROM tr.log ORDER BY id"), "ID|TEXTO\n7|pacote\n99|rotina");

    // Two statements and a COMMIT inside the caller's transaction: all of it
    // is committed and the connection is no longer in a transaction.
    conn.Database().StartTransaction();
    Exec(conn, "INSERT INTO tr.log VALUES (1, 'antes')");
    Exec(conn, "BEGIN\n UPDATE tr.log SET texto = :t WHERE id = :id;\n INSERT INTO tr.log VALUES (2, :t);\n COMMIT;\nEND; ",
         {{"t", "marcado"}, {"id", 1}});
    EXPECT_FALSE(conn.Database().InTransaction());
    EXPECT_EQ(Query(other, "SELECT id, texto FROM tr.log WHERE id < 3 ORDER BY id"), "ID|TEXTO\n1|marcado\n2|marcado");

    // A failing statement undoes what the block did and raises its failure;
    // the caller's transaction goes on.
    conn.Database().StartTransaction();
    Exec(conn, "INSERT INTO tr.log VALUES (3, 'mantido')");
    EXPECT_THROW(Exec(conn, "BEGIN DELETE tr.log WHERE id = 3; INSERT INTO tr.log VALUES (1, 'repetido'); END;"),
                 EDBEngineError);
    EXPECT_TRUE(conn.Database().InTransaction());
    conn.Database().Commit();
    EXPECT_EQ(Query(other, "SELECT texto FROM tr.log WHERE id = 3"), "TEXTO\nmantido");

    // Outside a transaction: undone up to the block's COMMIT.
    try {
        Exec(conn, "BEGIN INSERT INTO tr.log VALUES (4, 'x'); COMMIT; INSERT INTO tr.log VALUES (5, 'y'); "
                   "INSERT INTO tr.log VALUES (4, 'z'); END;");
        ADD_FAILURE() << "the block should fail";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode, "23505");
    }
    EXPECT_EQ(Query(other, "SELECT id FROM tr.log WHERE id IN (4, 5)"), "ID\n4");
}

// The log-on takes the application role only with its password, which the
// server never sees in a statement's text; the membership that let it take
// the role ends with the statement, so nothing takes the role again
// without the password; a log-on that administers the database is refused.
TEST(TranslateOnServer, SetRoleTakesTheRoleOnlyWithItsPassword) {
    Fixture();
    TestConnection conn;
    const std::string password = TestDatabase::Get().RolePassword();
    auto roles = [&] { return Query(conn, "SELECT current_user R, session_user S FROM DUAL"); };
    EXPECT_EQ(roles(), "R|S\ntorel_user|POSTGRES");
    Exec(conn, "RESET ROLE");
    EXPECT_EQ(roles(), "R|S\nPOSTGRES|POSTGRES");
    EXPECT_THROW(Query(conn, "SELECT nome FROM tr.uf"), EDBEngineError);  // no rights of its own

    Exec(conn, "SET ROLE TOREL_USER IDENTIFIED BY " + password);
    std::string seen = TestDatabase::Get().Scalar(
        "SELECT string_agg(query, ' ') FROM pg_stat_activity WHERE datname = current_database() AND query LIKE '%role%'");
    EXPECT_NE(seen.find("torel_set_role($1, $2)"), std::string::npos) << seen;
    EXPECT_EQ(seen.find(password), std::string::npos);
    EXPECT_EQ(roles(), "R|S\ntorel_user|POSTGRES");
    EXPECT_EQ(Query(conn, "SELECT nome FROM tr.uf WHERE sigla = 'MT'"), "NOME\nMato Grosso");
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT pg_has_role('POSTGRES', 'torel_user', 'MEMBER')"), "f");

    Exec(conn, "RESET ROLE");
    std::string wrong = password;
    wrong.back() = wrong.back() == 'Z' ? 'Y' : 'Z';
    struct Refusal {
        std::string sql;
        const char* message;
    } const refusals[] = {
        {"SET ROLE TOREL_USER IDENTIFIED BY \"" + wrong + "\"", "ORA-01979: missing or invalid password for role 'TOREL_USER'"},
        {"SET ROLE TOREL_USER", "ORA-01979: missing or invalid password for role 'TOREL_USER'"},
        {"SET ROLE NENHUM IDENTIFIED BY " + password, "ORA-01924: role 'NENHUM' not granted or does not exist"},
        {"SELECT set_config('role', 'torel_user', false) FROM DUAL", "permission denied to set role \"torel_user\""},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.sql);
        try {
            Exec(conn, r.sql);
            ADD_FAILURE() << "refused";
        } catch (const EDBEngineError& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
        EXPECT_EQ(roles(), "R|S\nPOSTGRES|POSTGRES");
    }

    db::TDatabase admin;
    admin.SetDatabaseName("Administrador");
    admin.Params.Assign(TestDatabase::Get().Params());
    admin.Params.SetValues("USER NAME", "postgres");
    admin.Open();
    db::TQuery q;
    q.DatabaseName = "Administrador";
    q.SQL.SetText("SET ROLE TOREL_USER IDENTIFIED BY " + password);
    try {
        q.ExecSQL();
        ADD_FAILURE() << "an administrator's log-on took the role";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("ORA-01031: insufficient privileges", 0), 0u) << e.what();
    }
}

// A full cache lets go of the statement used least recently: the statements
// every window runs stay translated however many others come and go.
TEST(Translate, AFullCacheDropsTheStatementUsedLeastRecently) {
    using db::postgres::Translate;
    auto text = [](size_t i) { return "SELECT " + std::to_string(i) + " FROM DUAL"; };
    const std::string inUse = "SELECT 'EM USO' FROM DUAL";
    const auto kept = Translate(inUse);
    const auto oldest = Translate(text(0));
    const auto second = Translate(text(1));
    for (size_t i = 2; i < db::postgres::kTranslationCacheSize; ++i) {
        Translate(text(i));
        if (i % 1000 == 0) {
            EXPECT_EQ(Translate(inUse), kept);
        }
    }
    EXPECT_EQ(Translate(inUse), kept);
    EXPECT_EQ(Translate(text(1)), second);
    EXPECT_NE(Translate(text(0)), oldest);
}
