// Entry notes of the demo data printed end to end: the host stand-in loads
// the library and calls a print export by its name with its entry-note
// window and printer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/testdb.h"
#include "tests/support/uitest.h"
#include "tools/host/host.h"

using testsupport::TestDatabase;

namespace {

std::string Arquivo(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Host {
    hoststandin::THost host{Options()};
    std::string saida = testing::TempDir() + "/print_host.txt";

    Host() {
        static bool demo = [] {
            for (const auto& f : {"010_empresa_usuarios.sql", "020_cadastros.sql", "030_notas_entrada.sql",
                                  "040_notas_layouts.sql"})
                TestDatabase::Get().Exec(Arquivo(std::filesystem::path(TOREL_DEMO_DIR) / f));
            return true;
        }();
        (void)demo;
        setenv("TOREL_PRINTER", ("file:" + saida).c_str(), 1);
        setenv("TOREL_PRINTER_CHARSET", "UTF-8", 1);
        host.Connect();
        // The forms print the server's time; stopped, two prints compare.
        host.Handle().Connection().Execute("SET torel.clock_fixed = '2025-04-16 10:00:00'", {});
        host.Load();
        host.DBSync();
    }
    ~Host() {
        host.LibExit();
        host.Unload();
        unsetenv("TOREL_PRINTER");
        unsetenv("TOREL_PRINTER_CHARSET");
    }
    static hoststandin::TOptions Options() {
        hoststandin::TOptions o;
        o.database = TestDatabase::Get().Name();
        o.library = TOREL_LIBRARY_PATH;
        return o;
    }
    std::string Imprime(const std::string& exportName, double nota) {
        std::filesystem::remove(saida);
        host.Print(exportName, nota, false);
        return Arquivo(saida);
    }
    std::string Scalar(const std::string& sql) { return TestDatabase::Get().Scalar(sql); }
};

}  // namespace

TEST(PrintHost, TheDemoNotesPrintThroughTheirExports) {
    Host h;
    ui::test::TScript script;  // the set-up dialog is the host's, accepted; nothing else shows
    std::string velmora = h.Imprime("ex_imprime_nota_entrada_velmora", 11);
    EXPECT_NE(velmora.find("Açougue e Mercearia Irmãos Araújo Ltda"), std::string::npos);
    EXPECT_NE(velmora.find("QUATRO MIL OITOCENTOS E TRINTA REAIS"), std::string::npos);
    EXPECT_EQ(velmora.back(), '\f');
    EXPECT_EQ(h.Scalar("SELECT uso_interno FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada = 11"), "I");

    // Company 4 prints in its own form through the same export; the
    // silent abort that ends the call is the host's to drop.
    std::string olvena = h.Imprime("ex_imprime_nota_entrada_velmora", 12);
    EXPECT_EQ(olvena, h.Imprime("ex_imprime_nota_entrada_velmora_olvena", 12));

    std::string brundel = h.Imprime("ex_imprime_nota_entrada_brundelKV", 15);
    EXPECT_NE(brundel.find("000001"), std::string::npos);
    EXPECT_EQ(h.Scalar("SELECT nota_entrada FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada = 15"), "1");

    struct Caso {
        const char* exportacao;
        int nota;
        const char* numero;
    } casos[] = {{"ex_imprime_nota_entrada_velmora_umbrosa", 13, "003318"},
                 {"ex_ImpressaoNotaEntradaCalvessa", 14, "004602"},
                 {"ex_imprime_nota_entrada_tarvesco", 17, "118990"},
                 {"ex_ImprimeNotaEntradaFerim", 18, "056120"},
                 {"ex_imprime_nota_entrada_quisel", 19, "119004"},
                 {"ex_ImprimeNotaEntradaFerim", 16, "061877"}};  // company 3: the Dovrel form
    for (const auto& c : casos)
        EXPECT_NE(h.Imprime(c.exportacao, c.nota).find(c.numero), std::string::npos) << c.nota;
}

TEST(PrintHost, AnExportTheLibraryLacksIsReported) {
    Host h;
    try {
        h.host.Print("ex_imprime_nota_entrada_inexistente", 11, false);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message, "A biblioteca não exporta ex_imprime_nota_entrada_inexistente");
    }
}
