#pragma once
// The library's shared data module: the one database connection through
// which every query of the library runs ("Data_Base", shared with the host),
// the language dispatcher every window's translations follow, and the
// localiser of the grid pack's own texts.

#include "platform/db/database.h"
#include "platform/i18n/silang.h"
#include "platform/ui/cxlocalizer.h"
#include "platform/ui/datamodule.h"

namespace framework {

using rtl::String;

class TDataModule_Library : public ui::TDataModule {
public:
    explicit TDataModule_Library(rtl::TComponent* owner);
    const char* ClassName() const override { return "TDataModule_Library"; }

    db::TDatabase* Database1;
    i18n::TsiLangDispatcher* siLangDispatcher_Main;
    ui::TcxLocalizer* cxLocalizer;

    // Makes the company current for the connection's log-on.
    void SetEmpresa(double empresa);

    // After a log-on of the connection's own (never when it adopts the
    // host's handle): the application role, the NLS settings, the company.
    void Database1AfterConnect(rtl::TComponent* sender);
    // Loads the grid pack's translations from "traducaodevexpress.ini"
    // beside the host's executable, when that file exists.
    void DataModuleCreate(rtl::TComponent* sender);
};

extern TDataModule_Library* DataModule_Library;

// The folder of the running program (the host's executable, not the
// library), with its final separator.
rtl::String PastaExecutavel();
// The application role's password, the installation's TOREL_ROLE_PASSWORD:
// 29 upper-case letters and digits, checked before it goes into a statement.
rtl::String SenhaPapel();

}  // namespace framework
