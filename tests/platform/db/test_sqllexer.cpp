/*
 * Checks the lexer and its users against literal SQL texts: where binds are found, that tokens
 * rejoin to the same text, which statements hold only comments, which select-list columns count as
 * computed, and how the Postgres translation numbers binds and caches its results. Each test walks
 * a table of cases and prints the failing SQL with the mismatch.
 */
#include <gtest/gtest.h>

#include "platform/db/postgres/translate.h"
#include "platform/db/selectlist.h"
#include "platform/db/sqllexer.h"

using namespace db;

// Binds come back in the order they first appear, once per name regardless of case, spelled as
// first written (":A" then ":a" gives only "A"). Colons inside literals, quoted names, line and
// block comments, and the ":=" assignment are not binds. A doubled quote stays inside its literal,
// and an unterminated literal hides everything after it.
TEST(SqlLexer, BindsAreFoundOnlyOutsideLiteralsNamesAndComments) {
    struct Case {
        const char* sql;
        std::vector<std::string> binds;
    } cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b_2", {"A", "b_2"}},
        {"SELECT TO_CHAR(D, 'HH24:MI:SS') FROM T WHERE X = :X", {"X"}},
        {"SELECT \"a:b\" FROM T -- :comment\nWHERE Y = :1", {"1"}},
        {"/* :hidden */ UPDATE T SET A = :A, B = :a", {"A"}},
        {"BEGIN X := :VALOR; END;", {"VALOR"}},
        {"SELECT 'it''s :not' FROM DUAL", {}},
        {"SELECT 'unterminated :x", {}},
    };
    // Streaming the SQL into the failure message shows which case went wrong.
    for (const auto& c : cases) EXPECT_EQ(sql::BindNames(c.sql), c.binds) << c.sql;
}

TEST(SqlLexer, JoinGivesBackTheTextExactly) {
    const char* texts[] = {
        "SELECT a.x, 1.5e3, .5 FROM t a WHERE a.y >= :p || 'q''r' /* c */ -- d\n",
        "BEGIN TOREL.PKG.PROC(:a); COMMIT; END;",
        "SELECT \"Código\" FROM DUAL WHERE X <> :Y",
    };
    // Tokenizing and then joining must give back the input byte for byte, so no token may drop
    // whitespace, comments, forms like ".5" or "1.5e3", or non-ASCII quoted names.
    for (const char* t : texts) EXPECT_EQ(sql::Join(sql::Tokenize(t)), t);
}

TEST(SqlLexer, CommentOnlyStatements) {
    EXPECT_TRUE(sql::IsOnlyComment("/* nothing to do */"));
    EXPECT_TRUE(sql::IsOnlyComment("  -- nothing\r\n"));
    // An empty text counts as holding only comments.
    EXPECT_TRUE(sql::IsOnlyComment(""));
    // A leading comment does not hide the statement after it.
    EXPECT_FALSE(sql::IsOnlyComment("/*PRG#7206*/ SELECT 1 FROM DUAL"));
}

// The columns the select list computes rather than reads as stored, named
// as the server names them; the first branch of a set operation names the
// columns of all.
TEST(SelectList, TheColumnsAQueryComputesAreNamedByTheirAliases) {
    // Computed columns come back in select-list order. Unquoted aliases are upper-cased; quoted
    // ones keep their case, with a doubled quote read as one ("x""y" gives x"y). Plain or
    // qualified column reads, and unaliased expressions, are left out.
    struct Case {
        const char* sql;
        std::vector<std::string> computed;
    } cases[] = {
        {"SELECT E.ID_PRODUTO_EAN, E.CODIGO_EAN,\n"
         "       NVL(E.PADRAO, 'UI') PADRAO,\n"
         "       CASE E.PADRAO WHEN '8' THEN 'GTIN-8' ELSE 'Uso Interno' END DESCRICAO_PADRAO,\n"
         "       EMP.RAZAO_SOCIAL\n"
         "  FROM TOREL_VEN.PRODUTO_EAN E\n"
         "  LEFT JOIN TOREL_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
         " WHERE E.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO ORDER BY E.ID_PRODUTO_EAN",
         {"PADRAO", "DESCRICAO_PADRAO"}},
        {"SELECT TO_NUMBER(V.CODIGO_PRODUTO) CODIGO_PRODUTO\n"
         "      ,V.DESCRICAO\n"
         "      ,DECODE(V.ATIVO, 'D', 'Desbloqueado', 'Bloqueado') DESCRICAO_SITUACAO\n"
         "      ,V.CODIGO_FAMILIA || ' - ' || V.DESCRICAO_FAMILIA DESC_FAMILIA\n"
         "      ,INF.DESCRICAO_CERTIFICADO DESCRICAO_CERTIFICADO_INSPECAO\n"
         "  FROM TOREL_VEN.V_PRODUTO V\n"
         "  LEFT JOIN TOREL_PEC.INSPECAO_FEDERAL INF ON INF.ID_INSPECAO_FEDERAL = V.ID_INSPECAO_FEDERAL",
         {"DESCRICAO_SITUACAO", "DESC_FAMILIA"}},
        // A text column read as its number is compared as stored; other
        // conversions are not.
        {"SELECT TO_NUMBER(T.A) A, TO_NUMBER(B, '999') B, TO_NUMBER(C || D) C, TO_NUMBER(E) + 1 E FROM T",
         {"B", "C", "E"}},
        {"SELECT codigo, nome, NVL(padrao, 'UI') padrao FROM legado\n"
         "UNION ALL SELECT codigo, UPPER(nome), padrao FROM outro",
         {"PADRAO"}},
        {"(SELECT a, b + 1 c FROM t) UNION (SELECT NVL(x, 0), y FROM u)", {"C"}},
        {"SELECT a FROM (SELECT NVL(a, 0) a FROM t UNION SELECT 1 FROM u) q", {}},
        {"SELECT /*PRG#7207*/ LEVEL, X.*\n"
         "  FROM (SELECT FI.*, decode(fi.tipo, 'C', f.descricao, fi.descricao) descricao_item\n"
         "          FROM TOREL_PCP.FICHA_TECNICA_ITEM FI, TOREL_PCP.FICHA_TECNICA F\n"
         "         WHERE F.ID_FICHA_TECNICA(+) = FI.ID_FICHA_TECNICA_COMPONENTE) X\n"
         " START WITH id_ficha_tecnica_item_pai IS NULL\n"
         " CONNECT BY PRIOR id_ficha_tecnica_item = id_ficha_tecnica_item_pai ORDER BY LEVEL",
         {}},
        {"SELECT (LEVEL + :PARAMETRO_LEVEL) \"LEVEL#2\", X.* FROM T X CONNECT BY PRIOR A = B", {"LEVEL#2"}},
        {"SELECT A \"Código\", UPPER(B) AS \"x\"\"y\", NVL(C, 0) AS \"Total\", D AS E FROM T", {"x\"y", "Total"}},
        {"SELECT NVL(SUBSTR(A, 1, 2), DECODE(B, 1, 'a,b', (2))) N, C FROM T", {"N"}},
        {"SELECT T.ID, (SELECT MAX(U.X) FROM U WHERE U.ID = T.ID) ULTIMO, T.NOME FROM T", {"ULTIMO"}},
        {"SELECT DISTINCT A, TRIM(B) B FROM T", {"B"}},
        {"SELECT 1 UM, 'x' XIS, CAST(A AS NUMBER(9)) A, A * 2 DOBRO, -A NEG, NULL NADA, SYSDATE AGORA,"
         " s.t.c, T.B BE FROM T",
         {"UM", "XIS", "A", "DOBRO", "NEG", "NADA", "AGORA"}},
        {"WITH W AS (SELECT NVL(A, 0) A FROM T) SELECT W.A, A + 1 B FROM W", {"B"}},
        {"select nvl(:a, 0) a", {"A"}},
        // Without an alias the server's name is not known here.
        {"SELECT NVL(A, 0), CASE WHEN B = 1 THEN 2 END, C FROM T", {}},
        // Not a query, or not one understood: nothing is taken as computed.
        {"UPDATE T SET A = NVL(B, 0)", {}},
        {"SELECT NVL(A, 0 X FROM T", {}},
        {"BEGIN P(:A); END;", {}},
        {"", {}},
    };
    // A statement that is not a query, or that cannot be parsed (an unbalanced parenthesis, a
    // block, an empty text), must give an empty list rather than a guess.
    for (const auto& c : cases) EXPECT_EQ(sql::ComputedColumns(c.sql), c.computed) << c.sql;
}

TEST(Translate, BindsBecomeNumberedOncePerName) {
    // ":a" and ":A" share $1, and ":B" and ":b" share $2. The binds list keeps each name's first
    // spelling. The colon inside 'x:y' is left alone.
    auto t = postgres::TranslateUncached("SELECT :a, :B, :A, 'x:y' FROM T WHERE \"Nome\" = :b");
    EXPECT_EQ(t.text, "SELECT $1, $2, $1, 'x:y' FROM T WHERE \"Nome\" = $2");
    EXPECT_EQ(t.binds, (std::vector<std::string>{"a", "B"}));
    // Quoted names are listed as written, without their quotes.
    EXPECT_EQ(t.quoted, (std::vector<std::string>{"Nome"}));
    // The cache hands back the same translation for the same text.
    EXPECT_EQ(postgres::Translate("SELECT :x FROM T").get(), postgres::Translate("SELECT :x FROM T").get());
}
