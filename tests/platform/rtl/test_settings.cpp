#include "platform/rtl/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace rtl {
namespace {

// A setting comes from the environment, else from the settings file; a
// file that is named or there and cannot be read is an error naming it and
// the cause, never a setting left unset.
TEST(InstallationSettings, AnUnreadableSettingsFileIsAnErrorNotAnAbsentSetting) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("settings_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "pasta.conf");
    const std::string conf = (dir / "torel.conf").string();
    std::ofstream(conf) << "# impressoras\nTOREL_PRINTER = file:/dev/lp0\n\nTOREL_OUTRA=x=y";
    unsetenv("TOREL_PRINTER");
    unsetenv("TOREL_OUTRA");

    setenv("TOREL_SETTINGS", conf.c_str(), 1);
    EXPECT_EQ(InstallationSetting("TOREL_PRINTER"), "file:/dev/lp0");
    EXPECT_EQ(InstallationSetting("TOREL_OUTRA"), "x=y");
    EXPECT_EQ(InstallationSetting("TOREL_NENHUMA"), std::nullopt);
    setenv("TOREL_PRINTER", "command:lp", 1);
    EXPECT_EQ(InstallationSetting("TOREL_PRINTER"), "command:lp");
    unsetenv("TOREL_PRINTER");

    const struct {
        std::string file;
        const char* cause;
    } unreadable[] = {
        {(dir / "movido.conf").string(), "o arquivo não existe ("},
        {(dir / "pasta.conf").string(), "o caminho é uma pasta, não um arquivo ("},
        {(dir / "torel.conf" / "x").string(), "uma parte do caminho não é uma pasta ("},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.file);
        setenv("TOREL_SETTINGS", c.file.c_str(), 1);
        try {
            InstallationSetting("TOREL_PRINTER");
            ADD_FAILURE() << "read";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message.rfind("Não foi possível ler o arquivo de configurações da instalação " + c.file +
                                          ": " + c.cause,
                                      0),
                      0u)
                << e.Message;
        }
        // What the environment sets needs no file.
        setenv("TOREL_PRINTER", "command:lp", 1);
        EXPECT_EQ(InstallationSetting("TOREL_PRINTER"), "command:lp");
        unsetenv("TOREL_PRINTER");
    }
    // Without a file named, an installation without the default file keeps
    // its settings in the environment alone.
    unsetenv("TOREL_SETTINGS");
    if (!std::filesystem::exists("/etc/torel/torel.conf")) {
        EXPECT_EQ(InstallationSetting("TOREL_NENHUMA"), std::nullopt);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rtl
