// torel-host, the host application's stand-in, run as a user runs it on
// the demo notes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/testdb.h"
#include "tests/tools/program.h"

using testsupport::FileText;
using testsupport::RunProgram;
using testsupport::TestDatabase;

namespace {

testsupport::ProgramRun Host(const std::string& args, const std::string& dir = "") {
    TestDatabase::Get().LoadDemoData();
    // Without a display, as on a server: on one the windows would wait for
    // their user.
    return RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(TOREL_HOST_BIN) +
                          " --database " + TestDatabase::Get().Name() + " " + args,
                      "", dir);
}

const std::string kExports = "ex_imprime_nota_entrada_velmora\n  ex_imprime_nota_entrada_velmora_olvena\n";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Only the library's print exports are called; any other symbol it can
// reach (an entry point, the C library) is refused with the list.
TEST(TorelHost, CallsOnlyThePrintExports) {
    for (const char* name : {"DBSync", "LibExit", "abort", "printf", "ex_imprime_nota_entrada_inexistente"}) {
        SCOPED_TRACE(name);
        auto run = Host(std::string("print ") + name + " 11");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        std::string refusal =
            std::string(name) + " não é uma exportação de impressão da biblioteca. As que ela tem:\n  " + kExports;
        EXPECT_EQ(run.err.substr(0, refusal.size()), refusal);
    }
    // The list names every print export the library has.
    auto run = Host("print ex_imprime_nota_entrada_inexistente 11");
    for (const auto& name : testsupport::PrintExportsOf(TOREL_LIBRARY_PATH))
        EXPECT_TRUE(Contains(run.err, "\n  " + name + "\n")) << name;
}

TEST(TorelHost, RefusesAKeyThatIsNotAWholeNumber) {
    for (const char* key : {"11.5", "11,5", "abc", "-11", "0", "1e3", "+11", "011x"}) {
        SCOPED_TRACE(key);
        auto run = Host(std::string("print ex_imprime_nota_entrada_velmora '") + key + "'");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(Contains(run.err, "torel-host: the note key must be a whole number above zero")) << run.err;
    }
}

// Nothing printed is told, with how the host knows it, and fails.
TEST(TorelHost, SaysWhyNothingWasPrinted) {
    // A note without category or counterpart: the layouts' header query
    // finds no row for it.
    TestDatabase::Get().LoadDemoData();
    TestDatabase::Get().Exec(
        "INSERT INTO torel_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa) VALUES (90, 1)");
    // Note 11 again with 21 items: one more than its form holds.
    TestDatabase::Get().Exec(
        "CREATE TEMP TABLE copia AS SELECT * FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada = 11;"
        "UPDATE copia SET sequencial_nota_entrada = 91;"
        "INSERT INTO torel_mat.nota_entrada SELECT * FROM copia;"
        "INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,"
        "                                    quantidade_und, valor_total)"
        "  SELECT 9000 + g, 91, (SELECT min(codigo_material) FROM torel_mat.material), 1, 1"
        "    FROM generate_series(1, 21) g");
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"print ex_imprime_nota_entrada_velmora 999", "Nada foi impresso: não há nota de entrada com a chave 999.\n"},
        {"print ex_imprime_nota_entrada_quisel 90",
         "Nada foi impresso: o layout não achou a linha de cabeçalho da nota 90 (falta à nota a empresa, a "
         "categoria ou a contraparte que ele lê).\n"},
        {"print ex_imprime_nota_entrada_velmora 90 --preview",
         "Nada foi impresso: o layout não achou a linha de cabeçalho da nota 90 (falta à nota a empresa, a "
         "categoria ou a contraparte que ele lê).\n"},
        {"print ex_imprime_nota_entrada_velmora 91",
         "[Informação] A nota possui mais itens que o permitido!\n"
         "Nada foi impresso: o layout interrompeu a impressão da nota 91.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto run = Host(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
    EXPECT_EQ(TestDatabase::Get().Scalar(
                  "SELECT string_agg(coalesce(uso_interno, '-'), ',' ORDER BY sequencial_nota_entrada) "
                  "FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada IN (90, 91)"),
              "-,-");
}

// Without a display the preview shows the pages themselves: velmora's
// sheet is 86 lines of 160 columns, the note number at line 4, column 117
// and the entry mark at line 6, column 116.
TEST(TorelHost, ThePreviewShowsThePages) {
    auto run = Host("print ex_imprime_nota_entrada_velmora 11 --preview");
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(run.out.substr(start, end - start));
    ASSERT_EQ(lines.size(), 88u) << run.out;
    EXPECT_EQ(lines[0], "+-- Visualização: página 1 de 1 " + std::string(160 - 31, '-') + "+");
    EXPECT_EQ(lines[4], "|" + std::string(116, ' ') + "008812" + std::string(38, ' ') + "|");
    EXPECT_EQ(lines[6], "|" + std::string(115, ' ') + "XX" + std::string(43, ' ') + "|");
    EXPECT_EQ(lines[87], "+" + std::string(160, '-') + "+");
    EXPECT_FALSE(Contains(run.out, "TMemo"));
    EXPECT_EQ(TestDatabase::Get().Scalar(
                  "SELECT uso_interno FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada = 11"),
              "I");
}

// --out writes where the user is, in the printer's character set; it and
// --preview exclude each other.
TEST(TorelHost, PrintsToAFileNamedFromTheCurrentFolder) {
    auto dir = std::filesystem::path(testing::TempDir()) / ("torel_host_out_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    unsetenv("TOREL_PRINTER_CHARSET");
    auto run = Host("print ex_imprime_nota_entrada_velmora 11 --out nota.txt", dir.string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    std::string printed = FileText((dir / "nota.txt").string());
    EXPECT_TRUE(Contains(printed, "A\x87ougue e Mercearia Irm\xC6os Ara\xA3jo Ltda")) << "not CP850";
    EXPECT_EQ(printed.back(), '\f');

    run = Host("print ex_imprime_nota_entrada_velmora 11 --out outra.txt --preview", dir.string());
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "--out and --preview exclude each other"));
    EXPECT_FALSE(std::filesystem::exists(dir / "outra.txt"));
    std::filesystem::remove_all(dir);
}

TEST(TorelHost, HelpGoesToTheStandardOutput) {
    auto run = RunProgram(std::string(TOREL_HOST_BIN) + " --help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(Contains(run.out, "torel-host [options] print EXPORT NOTE_KEY [--out FILE | --preview]"));
    EXPECT_TRUE(Contains(run.out, "in the printer's character set"));
    run = RunProgram(std::string(TOREL_HOST_BIN));
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "usage: torel-host"));
}

// Started by hand, without the environment of the scripts, the program
// finds the build tree's cluster (the one the tests run on).
TEST(TorelHost, FindsTheBuildTreesClusterByItself) {
    auto run = Host("print ex_imprime_nota_entrada_velmora 11", "");
    EXPECT_EQ(run.status, 0);
    TestDatabase::Get().LoadDemoData();
    run = RunProgram("env -u PGHOST -u PGUSER -u PGPORT -u TOREL_PRINTER " + std::string(TOREL_HOST_BIN) +
                     " --database " + TestDatabase::Get().Name() + " print ex_imprime_nota_entrada_velmora 11");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "Açougue e Mercearia Irmãos Araújo Ltda"));
}

// The parameter rows hold the database password: a host that fails before
// the library took them leaves none behind.
TEST(TorelHost, LeavesNoParameterRowsWhenItFails) {
    TestDatabase::Get().LoadDemoData();
    auto run = RunProgram("TOREL_LIBRARY=/nonexistent/K40752_DV61830.so TOREL_DB_PASSWORD=segredo " +
                          std::string(TOREL_HOST_BIN) + " --database " + TestDatabase::Get().Name() +
                          " print ex_imprime_nota_entrada_velmora 11");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, "Não foi possível carregar a biblioteca")) << run.err;
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT count(*) FROM torel.torel_session_dados"), "0");
}

// The printer's settings come from the environment or the settings file; a
// value that names no device or no character set is refused, and nothing
// prints; the note's mark, stored before any paper, is told of.
TEST(TorelHost, RefusesAPrinterSettingItCannotUse) {
    TestDatabase::Get().LoadDemoData();
    const std::string marca =
        "SELECT coalesce(uso_interno, '-') FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada = 14";
    const std::string antes = TestDatabase::Get().Scalar(marca);
    ASSERT_NE(antes, "I");
    struct Case {
        const char* env;
        const char* message;
    } cases[] = {
        {"TOREL_PRINTER=/tmp/nota.txt",
         "TOREL_PRINTER não indica uma impressora: \"/tmp/nota.txt\" (use file:CAMINHO ou command:COMANDO)\n"},
        {"TOREL_PRINTER=lpt1", "TOREL_PRINTER não indica uma impressora: \"lpt1\" (use file:CAMINHO ou command:COMANDO)\n"},
        {"TOREL_PRINTER_CHARSET=CP-NENHUM", "TOREL_PRINTER_CHARSET não é um conjunto de caracteres conhecido: CP-NENHUM\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        auto run = RunProgram(std::string(c.env) + " " + TOREL_HOST_BIN + " --database " + TestDatabase::Get().Name() +
                              " print ex_ImpressaoNotaEntradaCalvessa 14");
        EXPECT_EQ(run.status, 1);
        // The library's error window tells it, as the host hands it there.
        std::string lido = c.message;
        lido.pop_back();
        lido += " (a nota de entrada já está marcada como impressa)";
        EXPECT_EQ(run.out.rfind("TF_Erro F_Erro \"Mensagem\"", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("\"" + lido + "\""), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(TestDatabase::Get().Scalar(marca), "I");

    // A settings file that was moved away leaves no printer unset: nothing
    // goes to the standard output as if none were set up.
    const std::string base = testing::TempDir() + "/torel_host_settings_" + std::to_string(getpid());
    auto movido = RunProgram("env -u TOREL_PRINTER -u TOREL_PRINTER_CHARSET TOREL_SETTINGS=" + base + ".movido " +
                             TOREL_HOST_BIN + " --database " + TestDatabase::Get().Name() +
                             " print ex_ImpressaoNotaEntradaCalvessa 14");
    EXPECT_EQ(movido.status, 1);
    EXPECT_EQ(movido.out, "");
    EXPECT_EQ(movido.err.rfind("Não foi possível ler o arquivo de configurações da instalação " + base +
                                   ".movido: o arquivo não existe",
                               0),
              0u)
        << movido.err;
    EXPECT_EQ(TestDatabase::Get().Scalar(marca), "I");

    std::ofstream(base + ".conf") << "TOREL_PRINTER = file:" << base << ".txt\nTOREL_PRINTER_CHARSET=UTF-8\n";
    auto run = RunProgram("env -u TOREL_PRINTER -u TOREL_PRINTER_CHARSET TOREL_SETTINGS=" + base + ".conf " +
                          TOREL_HOST_BIN + " --database " + TestDatabase::Get().Name() +
                          " print ex_ImpressaoNotaEntradaCalvessa 14");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Contains(FileText(base + ".txt"), "004602"));
    std::remove((base + ".conf").c_str());
    std::remove((base + ".txt").c_str());
}
