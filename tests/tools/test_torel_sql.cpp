#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "tests/support/testdb.h"

namespace {

struct Output {
    std::string text;
    int status;
};

// Runs torel-sql on the test program's database with the given arguments
// and standard input.
Output RunTool(const std::string& args, const std::string& input = "") {
    auto& db = testsupport::TestDatabase::Get();
    setenv("TOREL_DATABASE", db.Name().c_str(), 1);
    // Each test program runs alone in its own process, and several at once.
    std::string inFile = testing::TempDir() + "/torel_sql_input_" + std::to_string(getpid()) + ".sql";
    FILE* f = std::fopen(inFile.c_str(), "w");
    std::fputs(input.c_str(), f);
    std::fclose(f);
    std::string cmd = std::string(TOREL_SQL_BIN) + " " + args + " < " + inFile + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    return {out, WEXITSTATUS(status)};
}

}  // namespace

TEST(TorelSql, PrintsRowsAsTabSeparatedFieldTexts) {
    auto out = RunTool("--params n=5 \"SELECT :n AS N, 1.5 AS F, NULL AS VAZIO, 'ação' AS T FROM DUAL\"");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.text, "N\tF\tVAZIO\tT\n5\t1,5\t\tação\n");
}

TEST(TorelSql, ReadsStatementsFromStandardInputAndStopsAtTheFirstError) {
    auto out = RunTool("",
                       "CREATE TABLE cli (n numeric(9));\n"
                       "INSERT INTO cli VALUES (1);\n"
                       "SELECT n FROM cli\n"
                       "  WHERE n = 1;\n"
                       "SELECT * FROM tabela_inexistente;\n"
                       "SELECT 'not reached' FROM DUAL;\n");
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.text, "N\n1\nrelation \"tabela_inexistente\" does not exist\n");
}
