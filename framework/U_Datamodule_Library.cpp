/*
 * Builds the library's data module and runs the setup of every log-on. The constructor creates the
 * Oracle connection under the name "Data_Base", the language dispatcher and the grid localiser,
 * and it wires AfterConnect and OnCreate to the methods below. On each log-on, the connection
 * turns on the application role with the password that SenhaPapel has checked, applies the NLS
 * settings and makes a company current. Each of these statements runs through Executa. On
 * creation, the localiser loads its translations from the executable's folder.
 */
#include "framework/U_Datamodule_Library.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/db/query.h"

namespace framework {

TDataModule_Library* DataModule_Library = nullptr;

namespace {

// Each call builds its own query under the name "Data_Base", so the statement runs over whatever
// connection has that name. The :empresa parameter is bound only when comEmpresa is true, so only
// statements that declare it pass true.
void Executa(const String& sql, double empresa = 0, bool comEmpresa = false) {
    db::TQuery q;
    q.DatabaseName = "Data_Base";
    q.SQL.Add(sql);
    if (comEmpresa) q.ParamByName("empresa")->SetAsFloat(empresa);
    q.ExecSQL();
}

}  // namespace

String SenhaPapel() {
    auto senha = rtl::InstallationSetting("TOREL_ROLE_PASSWORD");
    // The password must be exactly 29 characters, each one 'A'–'Z' or '0'–'9'. A setting that is
    // missing, has 28 characters or contains any lower-case letter raises instead.
    bool valida = senha && senha->size() == 29 &&
                  std::all_of(senha->begin(), senha->end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
    if (!valida)
        throw rtl::EDatabaseError("A senha do papel da aplicação (TOREL_ROLE_PASSWORD) não está configurada corretamente.");
    return *senha;
}

TDataModule_Library::TDataModule_Library(rtl::TComponent* owner) : ui::TDataModule(owner) {
    SetName("DataModule_Library");
    Database1 = new db::TDatabase(this);
    Database1->SetName("Database1");
    Database1->SetDatabaseName("Data_Base");
    Database1->DriverName = "ORACLE";
    Database1->LoginPrompt = false;
    Database1->SessionName = "Default";
    Database1->AfterConnect = [this](rtl::TComponent* sender) { Database1AfterConnect(sender); };

    siLangDispatcher_Main = new i18n::TsiLangDispatcher(this);
    siLangDispatcher_Main->SetName("siLangDispatcher_Main");
    siLangDispatcher_Main->LangNames.SetCommaText("Portuguese,Spanish,English");

    cxLocalizer = new ui::TcxLocalizer(this);
    cxLocalizer->SetName("cxLocalizer");

    OnCreate = [this](rtl::TComponent* sender) { DataModuleCreate(sender); };
}

void TDataModule_Library::SetEmpresa(double empresa) {
    Executa("BEGIN TOREL.PKG_TOREL.SET_EMPRESA(:empresa); END;", empresa, true);
}

void TDataModule_Library::Database1AfterConnect(rtl::TComponent*) {
    Executa("SET ROLE TOREL_USER IDENTIFIED BY " + SenhaPapel());
    Executa("BEGIN TOREL.SET_NLS_PARAMETERS; END;");
    // When the connection's DEFAULT COMPANY parameter is missing or not a number, company 1 is
    // made current.
    SetEmpresa(rtl::StrToFloatDef(Database1->Params.Values("DEFAULT COMPANY"), 1));
}

void TDataModule_Library::DataModuleCreate(rtl::TComponent*) {
    const String arquivo = PastaExecutavel() + "traducaodevexpress.ini";
    if (!std::filesystem::exists(arquivo)) return;
    cxLocalizer->FileName = arquivo;
    cxLocalizer->LoadFromFile();
    cxLocalizer->SetLanguageIndex(1);
    cxLocalizer->SetActive(true);
}

String PastaExecutavel() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the relative folder "./" is returned instead, still with its
    // final separator.
    return ec ? String("./") : exe.parent_path().string() + "/";
}

}  // namespace framework
