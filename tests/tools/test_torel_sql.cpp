#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/support/growth.h"
#include "tests/support/testdb.h"
#include "tests/tools/program.h"
#include "tools/sql/statements.h"

using testsupport::RunProgram;

namespace {

// torel-sql on the test program's database with the given arguments and
// standard input; what it says on both streams, in order.
testsupport::ProgramRun Sql(const std::string& args, const std::string& input = "") {
    setenv("TOREL_DATABASE", testsupport::TestDatabase::Get().Name().c_str(), 1);
    return RunProgram("{ " + std::string(TOREL_SQL_BIN) + " " + args + " 2>&1; }", input);
}

}  // namespace

TEST(TorelSql, PrintsRowsAsTabSeparatedFieldTexts) {
    auto out = Sql("--params n=5 \"SELECT :n AS N, 1.5 AS F, NULL AS VAZIO, 'ação' AS T FROM DUAL\"");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, "N\tF\tVAZIO\tT\n5\t1,5\t\tação\n");
}

TEST(TorelSql, ReadsStatementsFromStandardInputAndStopsAtTheFirstError) {
    auto out = Sql("",
                   "CREATE TABLE cli (n numeric(9));\n"
                   "INSERT INTO cli VALUES (1);\n"
                   "SELECT n FROM cli\n"
                   "  WHERE n = 1;\n"
                   "SELECT * FROM tabela_inexistente;\n"
                   "SELECT 'not reached' FROM DUAL;\n");
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.out, "N\n1\nrelation \"tabela_inexistente\" does not exist\n");
}

// A ';' or a '/' ends a statement only at the end of a line outside
// literals and comments; a block runs to its line of '/'.
TEST(TorelSql, EndsStatementsOnlyOutsideLiteralsAndBlocks) {
    auto out = Sql("",
                   "SELECT substr('a;\n/\nb', 1, 2) || substr('a;\n/\nb', -1) AS T FROM DUAL; -- the end\n"
                   "BEGIN\n"
                   "  INSERT INTO torel.torel_session (name, c_value, n_value) VALUES ('x', 'y;', 1);\n"
                   "END;\n"
                   "/\n"
                   "/* a comment; */ SELECT count(*) AS N FROM torel.torel_session WHERE c_value = 'y;'\n");
    EXPECT_EQ(out.status, 0) << out.out;
    EXPECT_EQ(out.out, "T\na;b\nN\n1\n");
}

// A parameter is NAME=value with an identifier for name; the statement is
// never taken for one, even when it holds "=". Every bind needs a value,
// and running nothing is an error.
TEST(TorelSql, TakesParametersByNameAndRefusesMissingOnes) {
    setenv("TOREL_SQL_SEGREDO", "s3 cr=t", 1);
    struct Case {
        const char* args;
        const char* input;
        int status;
        const char* out;
    } cases[] = {
        {"--params ID=2 \"SELECT :ID AS X FROM DUAL WHERE 'a' = 'a'\"", "", 0, "X\n2\n"},
        {"--params ID=2 N=a=b \"SELECT :N AS X FROM DUAL\"", "", 0, "X\na=b\n"},
        {"--params-from-env TOREL_SQL_SEGREDO \"SELECT :TOREL_SQL_SEGREDO AS X FROM DUAL\"", "", 0, "X\ns3 cr=t\n"},
        {"\"SELECT 1 AS X FROM DUAL WHERE :ID IS NULL\"", "", 1,
         "the bind :ID has no value (give it with --params ID=value)\n"},
        {"--params ID=2", "SELECT :ID AS X FROM DUAL;\nSELECT :OUTRO AS Y FROM DUAL;\n", 1,
         "X\n2\nthe bind :OUTRO has no value (give it with --params OUTRO=value)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto out = Sql(c.args, c.input);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.out, c.out);
    }
    for (const char* input : {"", "-- only a comment\n", "\n\n"}) {
        auto out = Sql("--params ID=2", input);
        EXPECT_EQ(out.status, 2) << input;
        EXPECT_NE(out.out.find("torel-sql: nothing to run"), std::string::npos) << out.out;
    }
}

namespace {

// One statement of a line per row: SELECT count(*) AS N FROM (VALUES (1), ...).
std::string Longa(size_t lines) {
    std::string input = "SELECT count(*) AS N FROM (VALUES\n";
    for (size_t i = 1; i < lines; ++i) input += "  (" + std::to_string(i) + "),\n";
    return input + "  (" + std::to_string(lines) + ")) v;\n";
}

}  // namespace

// Input is read once, whatever the length of a statement: sixteen times the
// lines cost about sixteen times as much, where reading the statement again
// at every line costs 256 times as much (a statement of 8,000 lines took
// more than a minute so).
TEST(TorelSql, ReadsALongStatementAtOnce) {
    const double growth = testsupport::GrowthRatio(
        [](size_t lines) {
            std::istringstream in(Longa(lines));
            EXPECT_EQ(tools::ReadStatements(in).size(), 1u);
        },
        1000, 16000);
    EXPECT_LT(growth, 16 * 16 / 2);
    EXPECT_EQ(Sql("", Longa(16000)).out, "N\n16000\n");
}
