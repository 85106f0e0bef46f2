#pragma once
// The real shared object, loaded by the host stand-in on the test's
// database and attached as the host attaches it, for the tests that show
// its windows on Qt.

#include <memory>

#include "tests/support/testdb.h"
#include "tools/host/host.h"

namespace windowtest {

inline std::unique_ptr<hoststandin::THost> HostLigado() {
    testsupport::TestDatabase::Get().Exec(
        "INSERT INTO torel.config_torel (ativa_cad_produto_suprimento) "
        "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM torel.config_torel)");
    hoststandin::TOptions options;
    options.database = testsupport::TestDatabase::Get().Name();
    options.library = TOREL_LIBRARY_PATH;
    auto host = std::make_unique<hoststandin::THost>(options);
    host->Connect();
    host->Load();
    host->DBSync();
    return host;
}

}  // namespace windowtest
