/*
 * Points a program at the build tree's cluster and settings file unless the environment already
 * names them; PGUSER defaults only when PGHOST was unset too.
 */
#include "tools/builddefaults.h"

#include <cstdlib>
#include <filesystem>

namespace tools {

void UseBuildTreeDefaults() {
    if (!std::getenv("PGHOST")) {
        setenv("PGHOST", TOREL_BUILD_PGHOST, 1);
        if (!std::getenv("PGUSER")) setenv("PGUSER", "postgres", 1);
    }
    std::error_code ec;
    if (!std::getenv("TOREL_SETTINGS") && std::filesystem::exists(TOREL_BUILD_SETTINGS, ec))
        setenv("TOREL_SETTINGS", TOREL_BUILD_SETTINGS, 1);
}

}  // namespace tools
