// The entry points driven in process, with the library's units linked in.

#include <gtest/gtest.h>

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "host/K40752_DV61830.h"
#include "platform/ui/application.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace framework;
using testsupport::TestDatabase;

namespace {

// Handed to DefineRolePassword at the start of the adopting test, before that test registers its
// administrator log-on.
constexpr const char* kRolePassword = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012";

// The library loaded, and a host connection with its parameter rows.
struct Library {
    // Each Library takes its own handle from the shared test database. DBSync is given this
    // handle, and Database1 is then expected to hold this same handle rather than a connection of
    // its own.
    std::unique_ptr<db::TDBHandle> handle = TestDatabase::Get().NewHandle();

    Library() { host::InicializaBiblioteca(); }
    // LibExit runs here even after a test has called it itself, as the LibExit test does, so in
    // that test it runs twice; it always comes before FinalizaBiblioteca.
    ~Library() {
        LibExit();
        host::FinalizaBiblioteca();
    }
    // The order goes into N_VALUE. DBSync is expected to read the parameter rows by this order,
    // not by the order they were inserted.
    void Row(const std::string& name, const std::string& value, int order) {
        handle->Connection().Execute("INSERT INTO TOREL.TOREL_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:N, :V, :O)",
                                     {{"N", db::ftString, rtl::Variant(name)},
                                      {"V", db::ftString, rtl::Variant(value)},
                                      {"O", db::ftInteger, rtl::Variant(order)}});
    }
    std::string Scalar(const std::string& sql) {
        auto r = handle->Connection().Execute(sql, {});
        // Gives the first column of the first row as text, or an empty string when the result has
        // no rows.
        return r->RowCount() ? rtl::VarToStr(r->Value(0, 0)) : "";
    }
};

// The installation uses the product registry.
void AtivaCadastroProdutos() {
    // The row is inserted only when config_torel is empty, so a later call leaves an existing row
    // and its setting as they are.
    TestDatabase::Get().Exec(
        "INSERT INTO torel.config_torel (ativa_cad_produto_suprimento) "
        "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM torel.config_torel)");
}

}  // namespace

TEST(EntryPoints, DBSyncReadsTheParameterRowsInOrderAndDeletesOnlyThem) {
    Library lib;
    // Inserted with orders 2, 1, 3, so the expected Params text (SERVER NAME, then USER NAME, then
    // LANGUAGE) shows that rows are sorted by order and their prefix is dropped. OUTRA LINHA lacks
    // the prefix and must survive the delete.
    lib.Row("*BDE*USER NAME", "PLANTA", 2);
    lib.Row("*BDE*SERVER NAME", TestDatabase::Get().Name(), 1);
    lib.Row("*BDE*LANGUAGE", "2", 3);
    lib.Row("OUTRA LINHA", "fica", 4);
    DBSync(nullptr, lib.handle.get(), nullptr);
    EXPECT_EQ(DataModule_Library->Database1->Params.Text(),
              "SERVER NAME=" + TestDatabase::Get().Name() + "\r\nUSER NAME=PLANTA\r\nLANGUAGE=2\r\n");
    EXPECT_EQ(lib.Scalar("SELECT string_agg(name, ',') FROM torel.torel_session"), "OUTRA LINHA");
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 2);
    EXPECT_TRUE(DataModule_Library->Database1->Connected());
    EXPECT_EQ(DataModule_Library->Database1->Handle(), lib.handle.get());
}

TEST(EntryPoints, LanguageIsOneUnlessAWholeNumberFromOneToThree) {
    // Of these values only "3" is a whole number from one to three, so it alone selects language
    // 3. The others (empty, "2a", "0", "4") give 1. For the empty value no row is inserted at all.
    for (const char* value : {"", "2a", "0", "4", "3"}) {
        SCOPED_TRACE(value);
        Library lib;
        if (*value) lib.Row("*BDE*LANGUAGE", value, 1);
        DBSync(nullptr, lib.handle.get(), nullptr);
        EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), std::string(value) == "3" ? 3 : 1);
    }
}

TEST(EntryPoints, AdoptingRunsNoLogOnStepsALogOnOfItsOwnRunsAll) {
    TestDatabase::Get().DefineRolePassword(kRolePassword);
    testsupport::RegisterLogOnAsAdministrator();
    {
        Library lib;
        DBSync(nullptr, lib.handle.get(), nullptr);
        // After DBSync adopts the host's handle, the company setting is still unset, so no log-on
        // step ran on that session.
        EXPECT_EQ(lib.Scalar("SELECT coalesce(current_setting('torel.empresa', true), '')"), "");
    }
    for (const char* company : {"3", ""}) {
        SCOPED_TRACE(company);
        Library lib;
        db::TDatabase* database = DataModule_Library->Database1;
        database->Params.Assign(TestDatabase::Get().Params());
        // With no DEFAULT COMPANY parameter the log-on is expected to pick company 1. The session
        // user stays POSTGRES while the current role becomes torel_user.
        if (*company) database->Params.SetValues("DEFAULT COMPANY", company);
        database->Open();
        db::TQuery q;
        q.DatabaseName = "Data_Base";
        q.SQL.SetText("select TOREL.PKG_TOREL.Get_Empresa EMPRESA, current_user PAPEL, session_user LOGON from dual");
        q.Open();
        EXPECT_EQ(q.FieldByName("EMPRESA")->AsString(), *company ? company : "1");
        EXPECT_EQ(q.FieldByName("PAPEL")->AsString(), "torel_user");
        EXPECT_EQ(q.FieldByName("LOGON")->AsString(), "POSTGRES");
        q.Close();
        database->Close();
    }
}

TEST(EntryPoints, ARoleRefusedOrAPasswordNotSetFailsTheLogOn) {
    for (const char* password : {"ERRADA00000000000000000000000", "abc", ""}) {
        SCOPED_TRACE(password);
        // Each password is either a wrong one or absent from the environment, and in every case
        // Open must raise EDatabaseError and leave the database disconnected.
        if (*password)
            setenv("TOREL_ROLE_PASSWORD", password, 1);
        else
            unsetenv("TOREL_ROLE_PASSWORD");
        Library lib;
        db::TDatabase* database = DataModule_Library->Database1;
        database->Params.Assign(TestDatabase::Get().Params());
        try {
            database->Open();
            FAIL();
        } catch (const rtl::EDatabaseError& e) {
            if (*password) {
                EXPECT_EQ(std::string(e.Message).find(password), std::string::npos);  // never shown
            }
        }
        EXPECT_FALSE(database->Connected());
    }
    // The setting again with the role's password, for the log-ons after.
    setenv("TOREL_ROLE_PASSWORD", TestDatabase::Get().RolePassword().c_str(), 1);
}

TEST(EntryPoints, LibExitFreesInOrderAndLeavesTheReportSearchWindow) {
    Library lib;
    std::vector<std::string> freed;
    for (rtl::TComponent* c : std::initializer_list<rtl::TComponent*>{
             F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5, F_Erro, DataModule_Library})
        c->AddFreeHandler([&](rtl::TComponent* gone) { freed.push_back(gone->Name()); });
    TF_PesquisaGlobal5Report* report = F_PesquisaGlobal5Report;
    DBSync(nullptr, lib.handle.get(), nullptr);
    LibExit();
    EXPECT_EQ(freed, (std::vector<std::string>{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_Erro",
                                               "DataModule_Library"}));
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5Report, report);
    EXPECT_EQ(report->Owner(), ui::Application);
    EXPECT_FALSE(ui::Application->OnException);  // nothing leads to the freed error window
}

TEST(EntryPoints, TheRegistryWindowIsFreedWhenTheClockQueryOrTheModalRunFails) {
    // Every modal run fails, as when the window's show handler raises.
    class TFalha : public ui::TBackend {
    public:
        // Fails every modal run, standing in for a show handler that raises.
        void RunModal(ui::TForm&, const std::function<bool()>&) override { throw rtl::Exception("Falhou ao mostrar"); }
    } falha;
    const struct {
        const char* what;
        const char* relogio;  // the server's clock, stopped
        // A shift of 1e300 puts the clock beyond any date, so the server's clock query fails.
        double deslocamento;  // and shifted: beyond any date, its query fails
        bool modal;
    } casos[] = {
        {"the clock query fails, modal", "", 1e300, true},
        {"the clock query fails, modeless", "", 1e300, false},
        {"the modal run fails", "2026-12-16 10:00:00", 0, true},
    };
    // The local clock matches the stopped server clock of the third case, so that case gets past
    // the clock check and fails only in the modal run.
    rtl::SetClock([] { return rtl::EncodeDate(2026, 12, 16) + rtl::EncodeTime(10, 0, 0, 0); });
    AtivaCadastroProdutos();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.what);
        Library lib;
        DBSync(nullptr, lib.handle.get(), nullptr);
        testsupport::SetClock(lib.handle->Connection(), c.relogio, c.deslocamento);
        ui::test::TScript script;  // no dialog expected
        ui::Application->SetBackend(&falha);
        EXPECT_THROW(Ex_F_Produtos(nullptr, c.modal), rtl::Exception);
        // The script backend is put back before the checks, so no later window reaches the failing
        // backend.
        ui::Application->SetBackend(&script);
        EXPECT_EQ(products::F_Produtos, nullptr);
        for (rtl::TComponent* c : ui::Application->ComponentList()) EXPECT_STRNE(c->ClassName(), "TF_Produtos");
    }
    // Clears the fixed clock so later tests read the real time.
    rtl::SetClock(nullptr);
}
