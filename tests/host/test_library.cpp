// The real shared object, loaded and driven by the host stand-in.

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"
#include "tools/host/host.h"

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
        host.Handle().Connection().Execute("SET torel.clock_fixed = '2026-12-16 10:00:00'", {});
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

TEST(Library, DBSyncTakesTheParameterRowsAndLeavesTheOthers) {
    Host h("2");
    h.host.Handle().Connection().Execute("INSERT INTO TOREL.TOREL_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('OUTRA', 'x', 99)", {});
    EXPECT_EQ(h.Scalar("SELECT count(*) FROM torel.torel_session WHERE name LIKE '*BDE*%'"), "2");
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
