#include "platform/rtl/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace rtl {

namespace {

// The settings file's text. Only the default file may be absent (the
// installation keeps its settings in the environment); a file that is
// there or named and cannot be read is an error: taking its settings as
// unset would print to nowhere or log on without the role's password.
String SettingsText() {
    const char* named = std::getenv("TOREL_SETTINGS");
    const bool nomeado = named && *named;
    const String path = nomeado ? named : "/etc/torel/torel.conf";
    errno = 0;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in && !nomeado && (errno == ENOENT || errno == ENOTDIR)) return {};
    int erro = in ? 0 : errno;
    String text;
    if (in) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
        if (std::ferror(in)) erro = errno ? errno : EIO;
        std::fclose(in);
    }
    if (erro != 0)
        throw Exception("Não foi possível ler o arquivo de configurações da instalação " + path + ": " +
                        CausaDaLeitura(erro));
    return text;
}

}  // namespace

std::optional<String> InstallationSetting(const String& name) {
    if (const char* v = std::getenv(name.c_str())) return String(v);
    const String text = SettingsText();
    const std::string_view all = text;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == String::npos) end = all.size();
        const String line = Trim(all.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq != String::npos && Trim(std::string_view(line).substr(0, eq)) == name) return Trim(std::string_view(line).substr(eq + 1));
    }
    return std::nullopt;
}

}  // namespace rtl
