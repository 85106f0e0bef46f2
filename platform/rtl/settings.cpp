#include "platform/rtl/settings.h"

#include <cstdlib>
#include <fstream>

#include "platform/rtl/strings.h"

namespace rtl {

std::optional<String> InstallationSetting(const String& name) {
    if (const char* v = std::getenv(name.c_str())) return String(v);
    const char* file = std::getenv("TOREL_SETTINGS");
    std::ifstream in(file && *file ? file : "/etc/torel/torel.conf");
    String line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq != String::npos && Trim(line.substr(0, eq)) == name) return Trim(line.substr(eq + 1));
    }
    return std::nullopt;
}

}  // namespace rtl
