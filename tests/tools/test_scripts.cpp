// scripts/run and scripts/pg as a user meets them, and who may reach the
// private database cluster.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/testdb.h"
#include "tests/tools/program.h"

using testsupport::RunProgram;
using testsupport::ShellQuoted;

namespace {

const std::string kScripts = std::string(TOREL_SOURCE_DIR) + "/scripts/";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Help comes at once, before any build or database, and names the two
// jobs, the print exports with their demo notes and the settings.
TEST(Scripts, RunTellsHowToUseIt) {
    auto run = RunProgram(kScripts + "run --help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const char* part : {"scripts/run products [--modeless]", "scripts/run print EXPORT NOTE_KEY",
                             "ex_imprime_nota_entrada_velmora          11", "ex_imprime_nota_entrada_quisel           19",
                             "TOREL_PRINTER ", "TOREL_PRINTER_CHARSET", "TOREL_ROLE_PASSWORD", "TOREL_DB_PASSWORD",
                             "TOREL_JOBS"})
        EXPECT_TRUE(Contains(run.out, part)) << part;
    auto bare = RunProgram(kScripts + "run");
    EXPECT_EQ(bare.status, 2);
    EXPECT_EQ(bare.out, "");
    EXPECT_EQ(bare.err, run.out);
}

// The build's and the tests' parallel jobs: the cores, or TOREL_JOBS when it
// is a whole number; anything else is refused with its reason.
TEST(Scripts, TheJobsAreTheCoresOrTheSetting) {
    const std::string cores = RunProgram("nproc").out;
    struct TCase {
        const char* setting;
        int status;
        std::string out;
    };
    for (const TCase& c : {TCase{"", 0, cores}, TCase{"TOREL_JOBS=3 ", 0, "3\n"}, TCase{"TOREL_JOBS=12 ", 0, "12\n"},
                           TCase{"TOREL_JOBS=0 ", 2, ""}, TCase{"TOREL_JOBS=dois ", 2, ""},
                           TCase{"TOREL_JOBS='2;id' ", 2, ""}}) {
        auto run = RunProgram(std::string("env -u TOREL_JOBS ") + c.setting + kScripts + "jobs");
        EXPECT_EQ(run.status, c.status) << c.setting;
        EXPECT_EQ(run.out, c.out) << c.setting;
        if (c.status != 0) {
            EXPECT_TRUE(Contains(run.err, "TOREL_JOBS")) << run.err;
        }
    }
}

// The help and the README list every print export the library has (the
// ones torel-host names when it refuses another), with its demo note.
TEST(Scripts, TheHelpAndTheReadmeNameEveryPrintExport) {
    testsupport::TestDatabase::Get().LoadDemoData();
    auto refusal = RunProgram(std::string(TOREL_HOST_BIN) + " --database " + testsupport::TestDatabase::Get().Name() +
                              " print nenhuma 11");
    ASSERT_EQ(refusal.status, 1) << refusal.err;
    std::vector<std::string> exports;
    for (size_t at = refusal.err.find("\n  "); at != std::string::npos; at = refusal.err.find("\n  ", at + 1)) {
        const size_t begin = at + 3, end = refusal.err.find('\n', begin);
        exports.push_back(refusal.err.substr(begin, end - begin));
    }
    ASSERT_GT(exports.size(), 10u) << refusal.err;
    const std::string help = RunProgram(kScripts + "run --help").out;
    const std::string readme = testsupport::FileText(std::string(TOREL_SOURCE_DIR) + "/README.md");
    for (const std::string& name : exports) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Contains(help, "\n  " + name + " ")) << "not in scripts/run --help";
        EXPECT_TRUE(Contains(readme, "| `" + name + "` | ")) << "not in README.md";
    }
}

// The cluster refuses every local user but its owner and root: the socket's
// folder is theirs alone, and the server checks who connects.
TEST(Scripts, ASecondLocalUserCannotConnect) {
    testsupport::TestDatabase::Get();  // the owner gets in
    const char* host = std::getenv("PGHOST");
    ASSERT_NE(host, nullptr);
    struct stat st {};
    ASSERT_EQ(stat(host, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(testsupport::TestDatabase::Get().Scalar(
                  "SELECT string_agg(DISTINCT auth_method, ',') FROM pg_hba_file_rules"),
              "peer");
    if (getuid() != 0) GTEST_SKIP() << "only root can act as a second local user here";
    for (const char* user : {"postgres", "nobody"}) {
        auto run = RunProgram("runuser -u nobody -- psql -X -h " + ShellQuoted(host) + " -U " + user +
                              " -d postgres -tAc 'SELECT 1'");
        EXPECT_NE(run.status, 0) << user;
        EXPECT_NE(run.out, "1\n") << user;
    }
    // Even where the folders let it pass, the socket (or, on a cluster not
    // restarted since it was closed, the server's check) refuses it.
    const std::filesystem::path dirs[] = {std::filesystem::path(host).parent_path(), host};
    for (const auto& d : dirs)
        std::filesystem::permissions(d, std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    auto run = RunProgram("runuser -u nobody -- psql -X -h " + ShellQuoted(host) +
                          " -U postgres -d postgres -tAc 'SELECT 1'");
    for (const auto& d : dirs)
        std::filesystem::permissions(d, std::filesystem::perms::others_exec, std::filesystem::perm_options::remove);
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(Contains(run.err, "Permission denied") || Contains(run.err, "authentication failed")) << run.err;
}

// A test run stops only a cluster it started itself; one that a user
// started (scripts/run) keeps running.
TEST(Scripts, TheTestsLeaveAClusterTheyDidNotStartRunning) {
    auto base = std::filesystem::path(testing::TempDir()) / ("torel_pg_" + std::to_string(getpid()));
    std::filesystem::remove_all(base);
    std::string pg = "TOREL_PGDATA=" + ShellQuoted(base.string()) + " " + kScripts + "pg ";
    auto ok = [&](const std::string& command) { return RunProgram(pg + command).status == 0; };
    // A cluster made before with open access is closed at its next start.
    ASSERT_TRUE(ok("start"));
    ASSERT_TRUE(ok("stop"));
    ASSERT_EQ(RunProgram("sed -i 's/peer map=owner/trust/' " + ShellQuoted((base / "data/pg_hba.conf").string())).status,
              0);
    ASSERT_TRUE(ok("start"));
    EXPECT_TRUE(ok("test-start"));
    EXPECT_TRUE(ok("test-stop"));
    EXPECT_TRUE(ok("status")) << "the tests stopped a cluster the user started";
    auto rules = RunProgram("psql -X -h " + ShellQuoted((base / "run").string()) +
                            " -U postgres -d postgres -tAc " +
                            ShellQuoted("SELECT string_agg(auth_method, ',') FROM pg_hba_file_rules"));
    EXPECT_EQ(rules.out, "peer\n") << rules.err;
    ASSERT_TRUE(ok("stop"));

    EXPECT_TRUE(ok("test-start"));
    EXPECT_TRUE(ok("test-stop"));
    EXPECT_FALSE(ok("status")) << "the tests left their own cluster running";
    ok("stop");
    std::filesystem::remove_all(base);
}
