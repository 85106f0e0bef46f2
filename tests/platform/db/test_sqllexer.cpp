#include <gtest/gtest.h>

#include "platform/db/postgres/translate.h"
#include "platform/db/sqllexer.h"

using namespace db;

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
    for (const auto& c : cases) EXPECT_EQ(sql::BindNames(c.sql), c.binds) << c.sql;
}

TEST(SqlLexer, JoinGivesBackTheTextExactly) {
    const char* texts[] = {
        "SELECT a.x, 1.5e3, .5 FROM t a WHERE a.y >= :p || 'q''r' /* c */ -- d\n",
        "BEGIN TOREL.PKG.PROC(:a); COMMIT; END;",
        "SELECT \"Código\" FROM DUAL WHERE X <> :Y",
    };
    for (const char* t : texts) EXPECT_EQ(sql::Join(sql::Tokenize(t)), t);
}

TEST(SqlLexer, CommentOnlyStatements) {
    EXPECT_TRUE(sql::IsOnlyComment("/* nothing to do */"));
    EXPECT_TRUE(sql::IsOnlyComment("  -- nothing\r\n"));
    EXPECT_TRUE(sql::IsOnlyComment(""));
    EXPECT_FALSE(sql::IsOnlyComment("/*PRG#7206*/ SELECT 1 FROM DUAL"));
}

TEST(Translate, BindsBecomeNumberedOncePerName) {
    auto t = postgres::TranslateUncached("SELECT :a, :B, :A, 'x:y' FROM T WHERE \"Nome\" = :b");
    EXPECT_EQ(t.text, "SELECT $1, $2, $1, 'x:y' FROM T WHERE \"Nome\" = $2");
    EXPECT_EQ(t.binds, (std::vector<std::string>{"a", "B"}));
    EXPECT_EQ(t.quoted, (std::vector<std::string>{"Nome"}));
    // The cache hands back the same translation for the same text.
    EXPECT_EQ(postgres::Translate("SELECT :x FROM T").get(), postgres::Translate("SELECT :x FROM T").get());
}
