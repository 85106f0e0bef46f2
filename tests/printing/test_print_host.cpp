// Entry notes of the demo data printed end to end: the host stand-in loads
// the library and calls a print export by its name with its entry-note
// window and printer.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/ui/stdctrls.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"
#include "tools/host/host.h"

using testsupport::TestDatabase;

// `environ` is declared so that `posix_spawn` in `Estacao` hands each station the test's own
// environment. That environment includes the `TOREL_PRINTER` and `TOREL_PRINTER_CHARSET` values
// that `Host` sets.
extern char** environ;

namespace {

// Reads the whole file as bytes. A test uses it just after a print, and `Imprime` and `Estacao`
// remove the file beforehand, so what it returns holds only that print's pages.
std::string Arquivo(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Member order matters: `host` is built from `Options()` and `saida` is built before the
// constructor body runs, which then uses both.
struct Host {
    // `Options()` is static so that it can run in this member initializer before any other member
    // of `Host` exists.
    hoststandin::THost host{Options()};
    // Each test program prints to a file of its own: CTest runs them at once.
    std::string saida = testing::TempDir() + "/print_host_" + std::to_string(getpid()) + ".txt";

    // The steps run in this order: demo data, printer variables, connection, frozen clock, `Load`,
    // `DBSync`. The printer settings and the clock are already in place when the library is loaded
    // and synchronized.
    Host() {
        TestDatabase::Get().LoadDemoData();
        // The `file:` scheme sends every page to `saida`. The failing-command test swaps this for
        // a `command:` value and then sets it back.
        setenv("TOREL_PRINTER", ("file:" + saida).c_str(), 1);
        setenv("TOREL_PRINTER_CHARSET", "UTF-8", 1);
        host.Connect();
        // The forms print the server's time; stopped, two prints compare.
        testsupport::SetClock(host.Handle().Connection(), "2025-04-16 10:00:00");
        host.Load();
        host.DBSync();
    }
    // Teardown runs in the reverse order of setup. `LibExit` runs before `Unload`, and the
    // variables are removed so that later tests in the same process start without them.
    ~Host() {
        host.LibExit();
        host.Unload();
        unsetenv("TOREL_PRINTER");
        unsetenv("TOREL_PRINTER_CHARSET");
    }
    // The database is the shared test database, and the library path comes from the build-time
    // macro `TOREL_LIBRARY_PATH`.
    static hoststandin::TOptions Options() {
        hoststandin::TOptions o;
        o.database = TestDatabase::Get().Name();
        o.library = TOREL_LIBRARY_PATH;
        return o;
    }
    // Removing the file first means the returned text holds only this print's pages, never an
    // earlier print's. The third argument, `false`, is passed to `Print` just as the tests pass it
    // directly.
    std::string Imprime(const std::string& exportName, double nota) {
        std::filesystem::remove(saida);
        host.Print(exportName, nota, false);
        return Arquivo(saida);
    }
    // Queries go through `TestDatabase`, not through `host`, to check what the print left stored.
    std::string Scalar(const std::string& sql) { return TestDatabase::Get().Scalar(sql); }
};

// The text that starts at a column of a line of the page (1-based).
std::string Em(const std::string& pagina, int linha, int coluna, size_t largura) {
    std::istringstream in(pagina);
    std::string l;
    for (int i = 0; i < linha; ++i) std::getline(in, l);
    return l.size() >= size_t(coluna) ? l.substr(size_t(coluna - 1), largura) : std::string();
}

// A station printing the note through the export in a process of its own,
// its pages to the file.
pid_t Estacao(const std::string& exportacao, int nota, const std::string& saida, bool transacaoDoHost = false) {
    // Each station's output file is cleared first, so its page can only come from this run.
    std::filesystem::remove(saida);
    // The station is given the database name, the export, the note and the output path. `argv`
    // points into the strings in `args`, which live until the spawn returns.
    std::vector<std::string> args = {TOREL_PRINT_STATION, TestDatabase::Get().Name(), exportacao,
                                     std::to_string(nota), saida};
    if (transacaoDoHost) args.push_back("--host-transaction");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // A failed spawn is recorded as a test failure rather than aborting the test, because the
    // function must return a pid.
    EXPECT_EQ(posix_spawn(&pid, TOREL_PRINT_STATION, nullptr, nullptr, argv.data(), environ), 0);
    return pid;
}

// Until that many connections of the database wait for a lock.
void Esperando(int quantos) {
    // This counts every connection of the current database that is waiting on a lock. The count is
    // compared as text, which is why `quantos` is passed as its decimal string.
    TestDatabase::Get().WaitFor(
        "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock'",
        std::to_string(quantos));
}

}  // namespace

// Each demo note is printed through its export, and the test checks that the page text appears and
// that the note is marked.
TEST(PrintHost, TheDemoNotesPrintThroughTheirExports) {
    Host h;
    ui::test::TScript script;  // the set-up dialog is the host's, accepted; nothing else shows
    std::string velmora = h.Imprime("ex_imprime_nota_entrada_velmora", 11);
    EXPECT_NE(velmora.find("Açougue e Mercearia Irmãos Araújo Ltda"), std::string::npos);
    EXPECT_NE(velmora.find("QUATRO MIL OITOCENTOS E TRINTA REAIS"), std::string::npos);
    // The last byte is a form feed, so the page was closed.
    EXPECT_EQ(velmora.back(), '\f');
    // `uso_interno` set to `I` is the printed mark.
    EXPECT_EQ(h.Scalar("SELECT uso_interno FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada = 11"), "I");

    // Company 4 prints in its own form through the same export; the
    // silent abort that ends the call is the host's to drop.
    std::string olvena = h.Imprime("ex_imprime_nota_entrada_velmora", 12);
    // Note 12 gives byte-identical pages through the generic export and through its company's own
    // export. The frozen clock is what lets the two be compared.
    EXPECT_EQ(olvena, h.Imprime("ex_imprime_nota_entrada_velmora_olvena", 12));

    std::string brundel = h.Imprime("ex_imprime_nota_entrada_brundelKV", 15);
    // The print took number 1 for note 15 and shows it zero-padded to six digits; the next line
    // checks that the number was stored.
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
    // Each case only checks that its six-digit number appears somewhere on the pages. `nota`
    // labels a failure.
    for (const auto& c : casos)
        EXPECT_NE(h.Imprime(c.exportacao, c.nota).find(c.numero), std::string::npos) << c.nota;
}

// Only the print exports are called: another entry point of the library,
// or a symbol it reaches, would run with the print's arguments.
TEST(PrintHost, OnlyThePrintExportsAreCalled) {
    Host h;
    // The three names are one unknown name, another entry point the host itself calls, and a
    // symbol from outside the library. Each one must throw, so reaching `ADD_FAILURE` means the
    // call went through.
    for (const char* name : {"ex_imprime_nota_entrada_inexistente", "DBSync", "free"}) {
        try {
            h.host.Print(name, 11, false);
            ADD_FAILURE() << name;
        } catch (const rtl::Exception& e) {
            // Only the first line of the message is compared exactly; the lines after it list the
            // library's print exports.
            EXPECT_EQ(e.Message.substr(0, e.Message.find('\n')),
                      std::string(name) + " não é uma exportação de impressão da biblioteca. As que ela tem:");
            // Each export is listed on its own line, indented by two spaces.
            EXPECT_NE(e.Message.find("\n  ex_imprime_nota_entrada_velmora\n"), std::string::npos);
        }
    }
    // The export list starts with the generic entry-note export.
    EXPECT_EQ(h.host.PrintExports().front(), "ex_imprime_nota_entrada_velmora");
}

TEST(PrintHost, APrinterCommandThatFailsReportsTheFailureSayingTheNoteIsMarkedAlready) {
    Host h;
    // This command reads all of its input and then exits with code 1, so the pages are produced
    // but the print fails.
    setenv("TOREL_PRINTER", "command:cat > /dev/null; exit 1", 1);
    for (const auto& [exportacao, nota] : {std::pair{"ex_imprime_nota_entrada_velmora", 11},
                                           std::pair{"ex_imprime_nota_entrada_brundelKV", 15},
                                           std::pair{"ex_imprime_nota_entrada_velmora_continuo", 21}}) {
        SCOPED_TRACE(exportacao);
        try {
            h.host.Print(exportacao, nota, false);
            ADD_FAILURE() << "printed";
        } catch (const rtl::Exception& e) {
            // The message names the printer setting and the exit code, and it warns that the note
            // is already marked.
            EXPECT_EQ(e.Message, "Não foi possível imprimir em command:cat > /dev/null; exit 1: "
                                 "o comando terminou com o código 1 (a nota de entrada já está marcada como impressa)");
        }
    }
    // The goods-and-services form always previews: its preview failing
    // is its print failing.
    auto antes = charprint::TRDprint::ShowPreview;
    // The static preview hook is replaced so that opening a preview throws. The previous hook is
    // saved in `antes` and put back afterwards.
    charprint::TRDprint::ShowPreview = [](charprint::TRDprint&, const charprint::TRelatorio&) {
        throw rtl::Exception("A visualização não abriu");
    };
    EXPECT_THROW(h.host.Print("ex_imprime_nota_entrada_zelcora", 25, false), rtl::Exception);
    charprint::TRDprint::ShowPreview = antes;
    // Each mark was stored before its paper was written.
    EXPECT_EQ(h.Scalar("SELECT count(uso_interno) FROM torel_mat.nota_entrada "
                       "WHERE sequencial_nota_entrada IN (11, 21, 25) AND uso_interno = 'I'"),
              "3");
    // The number the failed print took stays the note's; the next print
    // shows it.
    EXPECT_EQ(h.Scalar("SELECT uso_interno || nota_entrada FROM torel_mat.nota_entrada "
                       "WHERE sequencial_nota_entrada = 15"),
              "I1");
    // The file printer is set back so that note 15 can be printed again.
    setenv("TOREL_PRINTER", ("file:" + h.saida).c_str(), 1);
    EXPECT_EQ(Em(h.Imprime("ex_imprime_nota_entrada_brundelKV", 15), 4, 144, 6), "000001");
    EXPECT_EQ(h.Scalar("SELECT uso_interno || nota_entrada FROM torel_mat.nota_entrada "
                       "WHERE sequencial_nota_entrada = 15"),
              "I1");
}

// The host's session ends as the note's printed mark is stored: the
// library's error window tells the user, in the system's words, and the
// print fails with the raw text behind; no paper is written and the note
// stays unmarked.
TEST(PrintHost, APrintWhoseSessionEndedIsToldByTheErrorWindow) {
    Host h;
    // The trigger ends the updating session itself when note 11 is set to `I`. This happens at the
    // moment the mark is stored.
    TestDatabase::Get().Exec(R"SQL(
CREATE FUNCTION torel_mat.encerra_sessao() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$
BEGIN
  PERFORM pg_terminate_backend(pg_backend_pid());
  RETURN NEW;
END $$;
CREATE TRIGGER encerra_sessao BEFORE UPDATE ON torel_mat.nota_entrada
  FOR EACH ROW WHEN (NEW.sequencial_nota_entrada = 11 AND NEW.uso_interno = 'I')
  EXECUTE FUNCTION torel_mat.encerra_sessao();
)SQL");
    // `papel` records whether the print hook was ever reached, which would mean paper was written.
    bool papel = false;
    auto antes = charprint::TRDprint::Print;
    charprint::TRDprint::Print = [&](charprint::TRDprint&, const charprint::TRelatorio&) { papel = true; };
    rtl::String lido;
    ui::test::TScript script;
    // The script expects the `TF_Erro` window, reads its memo and closes it with `SpeedButton1`.
    script.Window("TF_Erro")
        .Do("the message", [&](ui::test::TUser& u) { lido = u.Find<ui::TMemo>("Memo1").Text(); })
        .Click("SpeedButton1");
    // `EShownFailure` marks a failure that has already been shown to the user.
    EXPECT_THROW(h.host.Print("ex_imprime_nota_entrada_velmora", 11, false), hoststandin::EShownFailure);
    charprint::TRDprint::Print = antes;
    // `Verify` checks that the scripted error window actually appeared and was handled.
    script.Verify();
    // `rfind` with position 0 checks that the memo's text starts with the lost-connection
    // sentence.
    EXPECT_EQ(lido.rfind("A conexão com o banco de dados foi perdida.", 0), 0u) << lido;
    EXPECT_FALSE(papel);
    // The trigger is dropped once the scenario is done, so no further update ends a session.
    TestDatabase::Get().Exec("DROP TRIGGER encerra_sessao ON torel_mat.nota_entrada");
    // A count of `0` means the mark is still null: the update died with the session.
    EXPECT_EQ(h.Scalar("SELECT count(uso_interno) FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada = 11"),
              "0");
}

TEST(PrintHost, StationsPrintingOneUnmarkedNoteAtOnceAllPrintTheOneNumberItStores) {
    Host h;
    constexpr int kEstacoes = 8;
    // The company's numbering is held until every station waits for it, so
    // all of them read the note before any has numbered it.
    auto trava = TestDatabase::Get().NewHandle();
    trava->Connection().StartTransaction();
    trava->Connection().Execute("SELECT codigo_empresa FROM torel_ven.parametros WHERE codigo_empresa = 1 FOR UPDATE", {});

    std::vector<pid_t> estacoes;
    std::vector<std::string> saidas;
    for (int i = 0; i < kEstacoes; ++i) {
        saidas.push_back(h.saida + ".estacao_" + std::to_string(i));
        estacoes.push_back(Estacao("ex_imprime_nota_entrada_brundelKV", 15, saidas.back()));
    }
    // The commit waits until all eight connections are blocked on a lock, so every station has
    // read the unmarked note.
    Esperando(kEstacoes);
    trava->Connection().Commit();

    for (size_t i = 0; i < estacoes.size(); ++i) {
        int status = 0;
        ASSERT_EQ(waitpid(estacoes[i], &status, 0), estacoes[i]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "station " << i;
        const std::string pagina = Arquivo(saidas[i]);
        EXPECT_EQ(Em(pagina, 4, 144, 6), "000001") << "station " << i;
        EXPECT_EQ(Em(pagina, 62, 144, 6), "000001") << "station " << i;  // the stub
    }
    // `I1` means one mark and one number were stored for all eight stations.
    EXPECT_EQ(h.Scalar("SELECT uso_interno || nota_entrada FROM torel_mat.nota_entrada "
                       "WHERE sequencial_nota_entrada = 15"),
              "I1");
}

TEST(PrintHost, TheFormsOfAClientsNoteReadTheClientFromTheWindowAndShowThePreview) {
    Host h;
    std::vector<std::string> previstas;
    // The preview hook records each report's text instead of showing it. The check at the end
    // expects one preview per print.
    auto salvo = charprint::TRDprint::ShowPreview;
    charprint::TRDprint::ShowPreview = [&](charprint::TRDprint&, const charprint::TRelatorio& r) {
        previstas.push_back(r.Texto());
    };
    h.host.Print("ex_imprime_nota_entrada_ostrane", 31, false);
    h.host.Print("ex_imprime_nota_entrada_pelvaro", 32, false);
    charprint::TRDprint::ShowPreview = salvo;
    ASSERT_EQ(previstas.size(), 2u);
    EXPECT_EQ(Em(previstas[0], 14, 2, 25), "Supermercados Pantanal Co");
    EXPECT_EQ(Em(previstas[1], 15, 2, 8), "Açougue");
    // `string_agg` gives `II` only if both notes were marked.
    EXPECT_EQ(h.Scalar("SELECT string_agg(uso_interno, '' ORDER BY 1) FROM torel_mat.nota_entrada "
                       "WHERE sequencial_nota_entrada IN (31, 32)"),
              "II");
}

TEST(PrintHost, TheLongDemoNotesPrintOnSeveralPagesThroughTheirExports) {
    Host h;
    ui::test::TScript script;
    struct Caso {
        const char* exportacao;
        int nota;
        size_t paginas;
    } casos[] = {{"ex_imprime_nota_entrada_velmora_continuo", 21, 2},
                 {"ex_imprime_nota_entrada_velmora_continuo", 27, 1},
                 {"ex_imprime_nota_entrada_velmora_astrelo", 22, 2},
                 {"ex_imprime_nota_entrada_velmora_quenlar", 23, 3},
                 {"ex_ImpressaoNotaEntradaNorbelTavelia", 24, 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.exportacao + std::string(" ") + std::to_string(c.nota));
        // The form feeds are counted, one for each page. For example, note 21 must give exactly 2.
        const std::string paginas = h.Imprime(c.exportacao, c.nota);
        // Each page ends with a form feed.
        EXPECT_EQ(size_t(std::count(paginas.begin(), paginas.end(), '\f')), c.paginas);
        EXPECT_EQ(h.Scalar("SELECT uso_interno FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada = " +
                           std::to_string(c.nota)),
                  "I");
    }

    // The goods-and-services form always shows its preview.
    std::vector<int> previstas;
    auto antes = charprint::TRDprint::ShowPreview;
    charprint::TRDprint::ShowPreview = [&](charprint::TRDprint&, const charprint::TRelatorio& r) {
        // Only the page count of each preview is kept.
        previstas.push_back(r.paginas);
    };
    h.host.Print("ex_imprime_nota_entrada_zelcora", 25, false);
    h.host.Print("ex_imprime_nota_entrada_zelcora", 26, false);
    charprint::TRDprint::ShowPreview = antes;
    // Note 25 previews on two pages and note 26 on one.
    EXPECT_EQ(previstas, (std::vector<int>{2, 1}));
    EXPECT_EQ(h.Scalar("SELECT string_agg(uso_interno, '' ORDER BY 1) FROM torel_mat.nota_entrada "
                       "WHERE sequencial_nota_entrada IN (25, 26)"),
              "II");
}

TEST(PrintHost, StationsNumberingNotesOfOneCompanyAtOnceGiveEachNoteOneNumberAndNoNumberTwice) {
    Host h;
    constexpr int kEstacoes = 8;
    // The numbering is held until every station waits for it, so all of
    // them read their note before any has numbered it.
    auto trava = TestDatabase::Get().NewHandle();
    trava->Connection().StartTransaction();
    // The exclusive table lock blocks every station that reaches the numbering until `Commit`.
    trava->Connection().Execute("LOCK TABLE torel_mat.nota_saida_sequencia IN EXCLUSIVE MODE", {});
    // Stations take the notes in turn by `i % 3`. Stations 0, 3 and 6 print note 33, stations 1, 4
    // and 7 print note 34, and stations 2 and 5 print note 35.
    const std::pair<const char*, int> notas[] = {{"ex_imprime_nota_entrada_morvane", 33},
                                                 {"ex_ImprimeNotaEntradaMorvaneNovo", 34},
                                                 {"ex_imprime_nota_entrada_lumbrisa", 35}};
    std::vector<pid_t> estacoes;
    std::vector<std::string> saidas;
    for (int i = 0; i < kEstacoes; ++i) {
        saidas.push_back(h.saida + ".numerada_" + std::to_string(i));
        estacoes.push_back(Estacao(notas[i % 3].first, notas[i % 3].second, saidas.back()));
    }
    Esperando(kEstacoes);
    trava->Connection().Commit();

    auto numero = [&](int nota) {
        return h.Scalar("SELECT nota_entrada FROM torel_mat.nota_entrada WHERE sequencial_nota_entrada = " +
                        std::to_string(nota));
    };
    for (size_t i = 0; i < estacoes.size(); ++i) {
        int status = 0;
        ASSERT_EQ(waitpid(estacoes[i], &status, 0), estacoes[i]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "station " << i;
        // The Morvane forms print the number in the page header.
        if (notas[i % 3].second != 35) {
            EXPECT_EQ(Em(Arquivo(saidas[i]), 3, 130, 6), numero(notas[i % 3].second)) << "station " << i;
        }
    }
    // Both aggregates are sorted by number. `III 4891 4892 4893` means each note is marked once
    // and numbered once with consecutive numbers, even though two or three stations printed it.
    EXPECT_EQ(h.Scalar("SELECT string_agg(uso_interno, '' ORDER BY nota_entrada) || ' ' || "
                       "string_agg(nota_entrada::text, ' ' ORDER BY nota_entrada) FROM torel_mat.nota_entrada "
                       "WHERE sequencial_nota_entrada IN (33, 34, 35)"),
              "III 4891 4892 4893");
    // The company's sequence ends at the last number given out, so eight prints took exactly three
    // numbers.
    EXPECT_EQ(h.Scalar("SELECT sequencia_nota FROM torel_mat.nota_saida_sequencia WHERE codigo_empresa = 1"), "4893");
}

TEST(PrintHost, StationsWhoseHostHoldsATransactionAndRollsItBackNeverPrintOneNumberTwice) {
    Host h;
    constexpr int kEstacoes = 8;
    // Eight unnumbered notes of company 1 like demo note 33.
    TestDatabase::Get().Exec(
        "INSERT INTO torel_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,"
        " codigo_cliente, sequencial_categoria_entrada, id_propriedade_rural, sequencial_transportadora,"
        " codigo_natureza_operacao, data_emissao, data_entrada, total_produtos, valor_total, frete,"
        " despesas_acessorias, descontos, observacoes, especie_volumes, peso_bruto, peso_liquido, origem)"
        " SELECT 900 + k, codigo_empresa, 0, serie, especie, codigo_cliente, sequencial_categoria_entrada,"
        " id_propriedade_rural, sequencial_transportadora, codigo_natureza_operacao, data_emissao, data_entrada,"
        " total_produtos, valor_total, frete, despesas_acessorias, descontos, observacoes, especie_volumes,"
        " peso_bruto, peso_liquido, origem"
        " FROM torel_mat.nota_entrada, generate_series(1, 8) k WHERE sequencial_nota_entrada = 33");
    const char* formas[] = {"ex_imprime_nota_entrada_morvane", "ex_ImprimeNotaEntradaMorvaneNovo"};
    std::vector<pid_t> estacoes;
    std::vector<std::string> saidas;
    for (int i = 0; i < kEstacoes; ++i) {
        saidas.push_back(h.saida + ".transacao_" + std::to_string(i));
        // Each station prints its own note, alternating between the two forms, and runs inside a
        // host transaction because of the `--host-transaction` flag. No lock is held beforehand,
        // so the stations race freely.
        estacoes.push_back(Estacao(formas[i % 2], 901 + i, saidas.back(), true));
    }
    std::set<std::string> impressos;
    for (size_t i = 0; i < estacoes.size(); ++i) {
        int status = 0;
        ASSERT_EQ(waitpid(estacoes[i], &status, 0), estacoes[i]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "station " << i;
        const std::string numero = Em(Arquivo(saidas[i]), 3, 130, 6);
        // `insert(...).second` is false when a number was already printed by another station.
        EXPECT_TRUE(impressos.insert(numero).second) << "station " << i << " printed " << numero << " again";
        // What the station printed is what the note stores.
        EXPECT_EQ(h.Scalar("SELECT uso_interno || nota_entrada FROM torel_mat.nota_entrada "
                           "WHERE sequencial_nota_entrada = " + std::to_string(901 + i)),
                  "I" + numero)
            << "station " << i;
    }
    // The previous test's numbers start at 4891, so the sequence starts at 4890. Eight notes bring
    // it to 4898, which means the rollbacks left no number given out twice.
    EXPECT_EQ(h.Scalar("SELECT sequencia_nota FROM torel_mat.nota_saida_sequencia WHERE codigo_empresa = 1"), "4898");
}
