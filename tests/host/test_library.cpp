// The real shared object, loaded and driven by the host stand-in.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/testing.h"
#include "tests/support/testdb.h"
#include "tests/tools/program.h"
#include "tools/host/host.h"

using testsupport::ProgramRun;
using testsupport::RunProgram;
using testsupport::TestDatabase;

namespace {

struct Host {
    hoststandin::THost host;

    explicit Host(const std::string& language = "") : host(Options(language)) {
        // The installation uses the product registry.
        TestDatabase::Get().Exec(
            "INSERT INTO torel.config_torel (ativa_cad_produto_suprimento) "
            "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM torel.config_torel)");
        host.Connect();
        host.Load();
    }
    ~Host() {
        rtl::SetClock(nullptr);
        host.Unload();
    }
    static hoststandin::TOptions Options(const std::string& language) {
        hoststandin::TOptions o;
        o.database = TestDatabase::Get().Name();
        o.language = language;
        o.library = TOREL_LIBRARY_PATH;
        return o;
    }
    std::string Scalar(const std::string& sql) {
        auto r = host.Handle().Connection().Execute(sql, {});
        return r->RowCount() ? rtl::VarToStr(r->Value(0, 0)) : "";
    }
    // The server's clock stopped at a moment, the local one that far from it.
    void Clocks(int localBehindSeconds) {
        testsupport::SetClock(host.Handle().Connection(), "2026-12-16 10:00:00");
        rtl::TDateTime server = rtl::EncodeDate(2026, 12, 16) + rtl::EncodeTime(10, 0, 0, 0);
        rtl::TDateTime local = server - localBehindSeconds / rtl::SecsPerDay;
        rtl::SetClock([local] { return local; });
    }
    std::vector<std::string> Owned() const {
        std::vector<std::string> names;
        for (rtl::TComponent* c : ui::Application->ComponentList()) names.push_back(c->ClassName());
        return names;
    }
};

}  // namespace

TEST(Library, EndsCleanlyAndReallyUnloadsWhateverTheHostDoes) {
    const struct {
        const char* what;
        const char* host;
        const char* args;
        const char* output;
    } cases[] = {
        {"linking the platform, exit without unloading", TOREL_TINY_HOST, "", ""},
        {"linking the platform, unload then exit", TOREL_TINY_HOST, "--unload", "unloaded\n"},
        {"alone, exit without unloading", TOREL_TINY_HOST_ALONE, "", ""},
        {"alone, unload then exit", TOREL_TINY_HOST_ALONE, "--unload", "unloaded\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun r = RunProgram(std::string(c.host) + " " + TOREL_LIBRARY_PATH + " " + c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.output);
        EXPECT_EQ(r.err, "");
    }
}

// Whatever else the library showed, the platform library would bind to it
// and keep it loaded; a unique symbol would keep it loaded too.
TEST(Library, ExportsItsEntryPointsOnly) {
    const ProgramRun r = RunProgram(std::string("readelf -W --dyn-syms ") + TOREL_LIBRARY_PATH);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> others;
    int entryPoints = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string num, value, size, type, bind, vis, ndx, name;
        if (!(fields >> num >> value >> size >> type >> bind >> vis >> ndx >> name) || ndx == "UND" || ndx == "Ndx") continue;
        const bool entryPoint =
            name == "DBSync" || name == "Ex_F_Produtos" || name == "LibExit" || name.starts_with("ex_");
        if (entryPoint && bind == "GLOBAL")
            ++entryPoints;
        else
            others.push_back(bind + " " + name);
    }
    EXPECT_EQ(others, std::vector<std::string>{});
    EXPECT_GE(entryPoints, 4);
}

TEST(Library, AMalformedTranslationFileBesideTheHostIsAnErrorNotAnAbort) {
    // The host alone in a folder of its own, with the file beside it.
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(testing::TempDir()) / ("tiny_host_" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::copy_file(TOREL_TINY_HOST, folder / "tiny_host", fs::copy_options::overwrite_existing);
    std::ofstream(folder / "traducaodevexpress.ini") << "[Español]\nsem sinal de igual\n";

    const ProgramRun r = RunProgram((folder / "tiny_host").string() + " " + TOREL_LIBRARY_PATH + " --unload");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err,
              "error: Arquivo de tradução inválido: " + (folder / "traducaodevexpress.ini").string() + ", linha 2\n");
    EXPECT_EQ(r.out, "unloaded\n");
    fs::remove_all(folder);
}

TEST(Library, DBSyncTakesTheParameterRowsAndLeavesTheOthers) {
    Host h("2");
    h.host.Handle().Connection().Execute("INSERT INTO TOREL.TOREL_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('OUTRA', 'x', 99)", {});
    EXPECT_EQ(h.Scalar("SELECT count(*) FROM torel.torel_session WHERE name LIKE '*BDE*%'"),
              std::to_string(h.host.Parameters().size()));
    h.host.DBSync();
    EXPECT_EQ(h.Scalar("SELECT string_agg(name, ',') FROM torel.torel_session"), "OUTRA");
    h.host.LibExit();
}

TEST(Library, TheModalRegistryChecksTheServerClock) {
    struct Case {
        int localBehind;
        bool opens;
    } cases[] = {{3 * 3600, true}, {-3 * 3600, true}, {3 * 3600 + 1, false}, {-(3 * 3600 + 1), false}, {0, true}};
    Host h;
    h.host.DBSync();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.localBehind);
        h.Clocks(c.localBehind);
        ui::test::TScript script;
        if (c.opens)
            script.Window("TF_Produtos").Close();
        else
            script.Message("Data/hora do servidor é muito diferente do computador local.").Answer(ui::mrOk);
        h.host.ExProdutos(true);
    }
    h.host.LibExit();
}

TEST(Library, TheModelessRegistryNeverWarnsAndStays) {
    Host h;
    h.host.DBSync();
    h.Clocks(10 * 3600);
    ui::test::TScript script;  // no dialog expected
    h.host.ExProdutos(false);
    bool shown = false;
    for (int i = 0; i < ui::Screen->FormCount(); ++i)
        shown = shown || (std::string(ui::Screen->Forms(i)->ClassName()) == "TF_Produtos" && ui::Screen->Forms(i)->Visible());
    EXPECT_TRUE(shown);
    h.host.LibExit();
}

TEST(Library, LibExitLeavesTheReportSearchWindowUntilTheLibraryUnloads) {
    {
        Host h;
        h.host.DBSync();
        h.host.LibExit();
        EXPECT_EQ(h.Owned(), (std::vector<std::string>{"TF_PesquisaGlobal5Report"}));
    }
    EXPECT_TRUE(ui::Application->ComponentList().empty());  // unloading took it
}

TEST(Library, AHostUnloadingWithoutLibExitIsLeftWithNothingOfTheLibrary) {
    Host h;
    h.host.DBSync();
    h.host.Unload();
    EXPECT_TRUE(ui::Application->ComponentList().empty());
    EXPECT_FALSE(ui::Application->OnException);  // it would lead into code that is gone
}

// A hundred times in one process: the library loaded, attached, the product
// list shown (modal, or modeless and left open), a product's detail window
// shown on every tab and closed, LibExit, unloaded. Each time nothing of the
// library is left: no window, no component, no server cursor, no
// connection, and the host's connection is not left inside a transaction.
TEST(Library, AHundredLoadsAndUnloadsLeaveNothingBehind) {
    TestDatabase::Get().LoadDemoData();
    Host h;
    h.host.Unload();
    // The server's own workers (autovacuum's among them) visit the database
    // whenever they choose, and a busy machine keeps them there longer: only
    // the clients' sessions are connections.
    const std::string conexoes = "SELECT count(*) FROM pg_stat_activity WHERE datname = '" + TestDatabase::Get().Name() +
                                 "' AND backend_type = 'client backend'";
    const long componentes = rtl::TComponent::LiveCount();
    const std::string sessoes = TestDatabase::Get().Scalar(conexoes);
    auto altera = [](ui::test::TUser& u) {
        ASSERT_TRUE(u.Find<db::TQuery>("Q_Produto").Locate("SEQUENCIAL_PRODUTO", rtl::Variant(5)));
        u.Click("B_Altera");
    };
    for (int ciclo = 1; ciclo <= 100; ++ciclo) {
        const bool modal = ciclo % 2 == 1;
        SCOPED_TRACE("cycle " + std::to_string(ciclo) + (modal ? ", modal" : ", modeless"));
        h.host.Load();
        h.host.DBSync();
        ui::test::TScript script;
        if (modal) script.Window("TF_Produtos").Do("the product's detail", altera).Close();
        script.Window("TF_ProdutosDetalhe")
            .Do("every tab",
                [](ui::test::TUser& u) {
                    for (rtl::TComponent* c : std::vector<rtl::TComponent*>(u.Form().ComponentList()))
                        if (auto* paginas = dynamic_cast<ui::TPageControl*>(c))
                            for (int i = 0; i < paginas->PageCount(); ++i) paginas->SelectTab(paginas->Pages(i));
                })
            .Close();
        h.host.ExProdutos(modal);
        if (!modal) {
            ASSERT_EQ(std::string(ui::Screen->ActiveForm()->ClassName()), "TF_Produtos");
            ui::test::TUser lista(*ui::Screen->ActiveForm());
            altera(lista);
        }
        script.Verify();
        h.host.LibExit();
        h.host.Unload();
        EXPECT_EQ(ui::Screen->FormCount(), 0);
        EXPECT_TRUE(ui::Application->ComponentList().empty());
        EXPECT_EQ(rtl::TComponent::LiveCount(), componentes);
        // The statement asking is a cursor of its own, without a name.
        EXPECT_EQ(h.Scalar("SELECT string_agg(statement, ' | ') FROM pg_cursors WHERE name <> ''"), "");
        EXPECT_FALSE(h.host.Handle().Connection().InTransaction());
        // A session whose client left ends on the server a moment later; one
        // the library kept open would hold the wait.
        TestDatabase::Get().WaitFor(conexoes, sessoes);
        if (HasFailure()) break;
    }
}
