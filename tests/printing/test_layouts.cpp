// The single-sheet entry-note layouts printed from fixture notes on the
// test database, their pages compared as text with expected pages.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/charprint/rdprint.h"
#include "platform/ui/testing.h"
#include "printing/U_ImpressaoNotaEntradaCalvessa.h"
#include "printing/U_ImpressaoNotaEntradaFerim.h"
#include "printing/U_Impressao_Nota_Entrada.h"
#include "printing/U_Impressao_Nota_Entrada_BrundelKV.h"
#include "printing/U_Impressao_Nota_Entrada_Dovrel.h"
#include "printing/U_Impressao_Nota_Entrada_Quisel.h"
#include "printing/U_Impressao_Nota_Entrada_Tarvesco.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Continuo.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Olvena.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Umbrosa.h"
#include "printing/U_Impressao_Nota_Entrada_Zelcora.h"
#include "tests/printing/layout_fixture.h"
#include "tests/support/testdb.h"

using namespace printing;
using namespace layouttest;
using testsupport::TestDatabase;

namespace {

class Layouts : public ::testing::Test {
protected:
    // The notes are written once per suite, and the tests depend on their keys. Later tests add
    // keys of their own: 21, 60 to 64, 71, 72 and 101 onward.
    static void SetUpTestSuite() {
        Cadastros();
        Nota{10}.Grava();                                    // supplier, farm, carrier
        Nota{.chave = 11, .usoInterno = "'I'"}.Grava();      // brundelKV, already numbered
        Nota{.chave = 20, .cliente = true}.Grava();          // client's return
        Nota{.chave = 30, .empresa = 3}.Grava();
        Nota{.chave = 40, .empresa = 4, .cliente = true}.Grava();
        Nota{.chave = 50, .empresa = 5, .cliente = true}.Grava();
    }

    void SetUp() override {
        // Fixes the database clock for this test's connection, so any time the forms print is the
        // same on every run and matches the expected pages.
        testsupport::SetClock(conexao.Database().Connection(), "2025-04-02 09:30:00");
    }

    // ColunaDaNota gives "" for NULL, so "" after a refused print means no mark was stored, while
    // "I" is the printed mark.
    std::string UsoInterno(int chave) { return ColunaDaNota(chave, "uso_interno"); }
    std::string Numero(int chave) { return ColunaDaNota(chave, "nota_entrada"); }

    testsupport::TestConnection conexao;
};

}  // namespace

TEST_F(Layouts, EachFormPrintsTheNoteAtItsPositions) {
    struct Caso {
        const char* golden;
        TRotinaImpressao rotina;
        int nota;
    } casos[] = {
        {"velmora", imprime_nota_entrada_velmora, 20},
        {"olvena", imprime_nota_entrada_velmora_olvena, 20},
        {"umbrosa", imprime_nota_entrada_velmora_umbrosa, 20},
        {"calvessa", ImpressaoNotaEntradaCalvessa, 10},
        {"brundelkv", imprime_nota_entrada_brundelKV, 11},
        {"dovrel", imprime_nota_entrada_dovrel, 10},
        {"tarvesco", imprime_nota_entrada_tarvesco, 10},
        {"ferim", ImprimeNotaEntradaFerim, 10},
        {"quisel", imprime_nota_entrada_quisel, 10},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.golden);
        ui::test::TScript script;  // no message expected
        Impressora impressora;
        // Each routine gets a null first argument and the catching printer, and each must produce
        // exactly one page.
        c.rotina(nullptr, &impressora.printer, c.nota);
        ASSERT_EQ(impressora.paginas.size(), 1u);
        ComparaComGolden(c.golden, impressora.paginas[0]);
        EXPECT_TRUE(impressora.erros.empty()) << impressora.erros[0];
        // Every form stores the mark "I" on the note it printed. Note 11 already had it, and it
        // stays.
        EXPECT_EQ(UsoInterno(c.nota), "I");
    }
}

// A name of any characters prints one printer character per cell: every
// line keeps its width and every field after the name its column. The page
// expected is the form's page with the supplier's name in the cells the
// printer gives it, padded to the old name's length.
TEST_F(Layouts, ANameOfAnyCharactersKeepsEveryFieldAtItsColumn) {
    const std::string antigo = "Agropecuária São Tomé Ltda";  // 26 characters
    const struct {
        const char* nome;
        const char* celulas;
    } nomes[] = {
        {"CAFÉ € BAR LTDA", "CAFÉ ? BAR LTDA"},
        {"Agropecuária… Ltda™", "Agropecuária. Ltda?"},
        {"Sul—Norte “Aves”", "Sul-Norte \"Aves\""},
        {"Zero\u200BLargura Ltda", "ZeroLargura Ltda"},
        {"JOSE\u0301 E\u0301LIO C\u0327A", "JOSÉ ÉLIO ÇA"},
        {"Łódź Москва 東京", "Lódz ?????? ??"},
    };
    const struct {
        const char* golden;
        TRotinaImpressao rotina;
    } formas[] = {
        {"calvessa", ImpressaoNotaEntradaCalvessa},
        {"tarvesco", imprime_nota_entrada_tarvesco},
        {"ferim", ImprimeNotaEntradaFerim},
        {"quisel", imprime_nota_entrada_quisel},
    };
    // Writes the name straight into entity 1, the supplier of note 10, which every form here
    // prints.
    auto nome = [](const std::string& n) {
        TestDatabase::Get().Exec("UPDATE torel_ven.entidade SET nome = '" + Nota::Escapa(n) + "' WHERE id_entidade = 1");
    };
    // Restaura puts the old name back when the test leaves, even when an ASSERT returns early, so
    // later tests print the original name.
    struct Restaura {
        std::function<void()> f;
        ~Restaura() { f(); }
    } restaura{[&] { nome(antigo); }};
    for (const auto& n : nomes) {
        nome(n.nome);
        std::string novo = n.celulas;
        // Padding is counted in characters, while the replace below removes all of antigo's bytes.
        // "ZeroLargura Ltda" has 16 characters, so 10 blanks bring it to the old name's 26.
        novo += std::string(size_t(rtl::Length(antigo) - rtl::Length(novo)), ' ');
        for (const auto& f : formas) {
            SCOPED_TRACE(std::string(f.golden) + ": " + n.nome);
            std::ifstream in(std::string(TOREL_GOLDEN_DIR) + "/" + f.golden + ".txt", std::ios::binary);
            std::stringstream golden;
            golden << in.rdbuf();
            std::string esperado = golden.str();
            // The expected page is the expected file with its first occurrence of the old name
            // replaced, so that file must contain the name.
            const size_t onde = esperado.find(antigo);
            ASSERT_NE(onde, std::string::npos);
            esperado.replace(onde, antigo.size(), novo);
            Impressora impressora;
            f.rotina(nullptr, &impressora.printer, 10);
            ASSERT_EQ(impressora.paginas.size(), 1u);
            EXPECT_EQ(impressora.paginas[0], esperado);
        }
    }
}

TEST_F(Layouts, ANoteWithoutCarrierPrintsTheSameAsItsCarrierWithTheNotesPlate) {
    // A client's note with carrier NULL, so only the carrier block differs from note 20.
    Nota{.chave = 21, .cliente = true, .transportadora = "NULL"}.Grava();
    Impressora impressora;
    imprime_nota_entrada_velmora(nullptr, &impressora.printer, 21);
    ASSERT_EQ(impressora.paginas.size(), 1u);
    std::istringstream in(impressora.paginas[0]);
    std::vector<std::string> linhas;
    for (std::string l; std::getline(in, l);) linhas.push_back(l);
    // At least 65 lines are needed, because index 62 is the page's 63rd line and index 64 its
    // 65th.
    ASSERT_GE(linhas.size(), 65u);
    // Name at 2, freight type at 95, plate at 100, document (the person
    // mask of nothing) at 126; no address line.
    EXPECT_EQ(linhas[62], " O Mesmo" + std::string(86, ' ') + "2" + std::string(4, ' ') + "NJX-7C40" +
                              std::string(18, ' ') + "..-");
    EXPECT_EQ(linhas[64], "");
}

TEST_F(Layouts, CompaniesWithAFormOfTheirOwnPrintInItAndTheCallEndsInTheSilentAbort) {
    struct Caso {
        TRotinaImpressao chamada, destino;
        int nota;
    } casos[] = {
        {imprime_nota_entrada_velmora, imprime_nota_entrada_velmora_olvena, 40},
        {imprime_nota_entrada_velmora, imprime_nota_entrada_velmora_umbrosa, 50},
        {imprime_nota_entrada_tarvesco, imprime_nota_entrada_dovrel, 30},
        {ImprimeNotaEntradaFerim, imprime_nota_entrada_dovrel, 30},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nota);
        Impressora impressora;
        // The company's own routine prints first and gives the reference page.
        c.destino(nullptr, &impressora.printer, c.nota);
        // Called through another form, the note is printed in its company's form and then EAbort
        // is thrown.
        EXPECT_THROW(c.chamada(nullptr, &impressora.printer, c.nota), rtl::EAbort);
        ASSERT_EQ(impressora.paginas.size(), 2u);
        // The page printed through the other routine equals the company's own page.
        EXPECT_EQ(impressora.paginas[1], impressora.paginas[0]);
    }
    // Other companies print in the caller's own form.
    Impressora impressora;
    // Company 1 has no form of its own, so the two routines give different pages for note 10.
    imprime_nota_entrada_tarvesco(nullptr, &impressora.printer, 10);
    imprime_nota_entrada_dovrel(nullptr, &impressora.printer, 10);
    ASSERT_EQ(impressora.paginas.size(), 2u);
    EXPECT_NE(impressora.paginas[0], impressora.paginas[1]);
}

TEST_F(Layouts, EachSheetHoldsItsLimitOfLinesAboveTheTotalsAndRefusesOneMore) {
    // Each form: its limit, whether observation lines count against it (else
    // they stand on fixed lines and the items count alone), the width of an
    // observation line, and the line of its totals.
    struct Forma {
        const char* nome;
        TRotinaImpressao rotina;
        bool cliente;
        int limite;
        bool contaObservacoes;
        int largura;
        int linhaTotais;
    } formas[] = {
        {"velmora", imprime_nota_entrada_velmora, true, 20, true, 80, 56},
        {"olvena", imprime_nota_entrada_velmora_olvena, true, 20, true, 122, 43},
        {"umbrosa", imprime_nota_entrada_velmora_umbrosa, true, 18, true, 122, 39},
        {"calvessa", ImpressaoNotaEntradaCalvessa, false, 13, true, 80, 41},
        {"brundelKV", imprime_nota_entrada_brundelKV, false, 13, false, 80, 39},
        {"dovrel", imprime_nota_entrada_dovrel, false, 20, true, 80, 66},
        {"tarvesco", imprime_nota_entrada_tarvesco, false, 20, true, 133, 57},
        {"ferim", ImprimeNotaEntradaFerim, false, 20, true, 133, 58},
        {"quisel", imprime_nota_entrada_quisel, false, 13, false, 80, 45},
    };
    struct Caso {
        int itens;
        std::string observacoes;
        bool imprime;
    };
    // Keys start above 100 and rise by one per case, so each case prints a new unmarked note.
    // Seven forms of five cases and two of three use keys 101 to 141.
    int chave = 100;
    // One printer serves every case, so each case compares the page count with the count taken
    // before it.
    Impressora impressora;
    for (const auto& f : formas) {
        const int n = f.limite;
        // duasLinhas is one character wider than an observation line, so it needs two lines.
        const std::string umaLinha = "uma linha", duasLinhas(size_t(f.largura + 1), 'x');
        // Every form gets two cases: exactly the limit prints, and one item more is refused.
        std::vector<Caso> casos = {{n, "", true}, {n + 1, "", false}};
        if (f.contaObservacoes) {
            // With a limit of 20, 19 items and one observation line print. Twenty items with one
            // line, or 19 with two lines, is one line too many.
            casos.push_back({n - 1, umaLinha, true});
            casos.push_back({n, umaLinha, false});
            casos.push_back({n - 1, duasLinhas, false});
        } else {
            // With observations on fixed lines, three lines' worth beside a full sheet of items
            // still prints.
            casos.push_back({n, std::string(size_t(3 * f.largura), 'o'), true});
        }
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(f.nome) + ", " + std::to_string(c.itens) + " items, observations of " +
                         std::to_string(c.observacoes.size()));
            ++chave;
            // titulos 0 keeps these notes free of payables. An empty observation string is stored
            // as '' rather than NULL.
            Nota{.chave = chave, .cliente = f.cliente, .itens = c.itens, .titulos = 0,
                 .observacoes = c.observacoes.c_str()}
                .Grava();
            const size_t antes = impressora.paginas.size();
            ui::test::TScript script;
            if (c.imprime) {
                f.rotina(nullptr, &impressora.printer, chave);
                ASSERT_EQ(impressora.paginas.size(), antes + 1);
                EXPECT_EQ(UsoInterno(chave), "I");
                // The last item, and an observation after it, stay above the totals.
                const std::string& pagina = impressora.paginas.back();
                char ultimo[32];
                // Items carry two-digit numbers, so a limit of 13 looks for "MATERIAL DE TESTE
                // 13".
                std::snprintf(ultimo, sizeof ultimo, "MATERIAL DE TESTE %02d", c.itens);
                EXPECT_GT(LinhaDe(pagina, ultimo), 0);
                // Both LinhaDe and the totals line of the table count from 1.
                EXPECT_LT(LinhaDe(pagina, ultimo), f.linhaTotais);
                if (c.observacoes == umaLinha) {
                    EXPECT_LT(LinhaDe(pagina, umaLinha), f.linhaTotais);
                }
            } else {
                // A refusal must show this message, which the script answers with OK, before
                // EAbort.
                script.Message("A nota possui mais itens que o permitido!").Answer(ui::mrOk);
                EXPECT_THROW(f.rotina(nullptr, &impressora.printer, chave), rtl::EAbort);
                EXPECT_EQ(impressora.paginas.size(), antes);
                EXPECT_EQ(UsoInterno(chave), "");
                EXPECT_FALSE(impressora.printer.Aberto());  // abandoned: the next print is not refused
            }
        }
    }
    // No case may have reported a printer error.
    EXPECT_TRUE(impressora.erros.empty());
}

TEST_F(Layouts, TheSetUpDialogShowsOncePerPrinterAndTheMarkIsCommitted) {
    Impressora impressora;
    impressora.aceitaSetup = false;  // cancelled: nothing printed, the note still marked
    imprime_nota_entrada_velmora(nullptr, &impressora.printer, 20);
    EXPECT_EQ(impressora.setups, 1);
    EXPECT_TRUE(impressora.paginas.empty());
    EXPECT_EQ(UsoInterno(20), "I");
    // Tag becomes 1 once the set-up has been shown, even when it was cancelled.
    EXPECT_EQ(impressora.printer.Tag, 1);

    impressora.aceitaSetup = true;
    imprime_nota_entrada_velmora(nullptr, &impressora.printer, 20);
    ImpressaoNotaEntradaCalvessa(nullptr, &impressora.printer, 10);
    // Neither print asks again, not even through another form, because this printer has already
    // had its dialog.
    EXPECT_EQ(impressora.setups, 1);
    EXPECT_EQ(impressora.paginas.size(), 2u);

    // The Quisel form asks after opening, on every print.
    Impressora nova;
    imprime_nota_entrada_quisel(nullptr, &nova.printer, 10);
    imprime_nota_entrada_quisel(nullptr, &nova.printer, 10);
    // Two prints give three dialogs, so this form's own asking is not held back by the printer
    // having had its set-up.
    EXPECT_EQ(nova.setups, 3);
    EXPECT_EQ(nova.paginas.size(), 2u);
}

TEST_F(Layouts, EachFormStoresTheMarkBeforeItsPaperAndANoteDeletedAtTheSetUpGetsNone) {
    struct Caso {
        const char* nome;
        TRotinaImpressao rotina;
        int nota;      // printed
        int excluida;  // deleted by another station at the set-up dialog (0: the form shows none)
    } casos[] = {{"single sheet", imprime_nota_entrada_velmora, 20, 71},
                 {"continuous", imprime_nota_entrada_velmora_continuo, 20, 72},
                 {"goods and services", imprime_nota_entrada_zelcora, 10, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The mark is cleared first, so an "I" at printing time can only come from this print.
        TestDatabase::Get().Exec("UPDATE torel_mat.nota_entrada SET uso_interno = NULL"
                                 " WHERE sequencial_nota_entrada = " + std::to_string(c.nota));
        Impressora impressora;
        std::string naImpressao;
        // naImpressao keeps the mark as read at the moment the pages are handed to the printer.
        impressora.aoImprimir = [&] { naImpressao = UsoInterno(c.nota); };
        c.rotina(nullptr, &impressora.printer, c.nota);
        EXPECT_EQ(impressora.paginas.size(), 1u);
        EXPECT_EQ(naImpressao, "I");
        if (c.excluida == 0) continue;

        Nota{.chave = c.excluida, .cliente = true}.Grava();
        Impressora outra;
        // The note and every row that refers to it are deleted while the set-up dialog is open.
        outra.noSetup = [&] { TestDatabase::Get().Exec(SqlExcluiNota(c.excluida)); };
        ui::test::TScript script;
        script.Message("A nota de entrada foi excluída por outra estação: nada foi numerado nem impresso.")
            .Answer(ui::mrOk);
        EXPECT_THROW(c.rotina(nullptr, &outra.printer, c.excluida), rtl::EAbort);
        // Verify requires that the scripted message was actually shown.
        script.Verify();
        EXPECT_TRUE(outra.paginas.empty());
        EXPECT_FALSE(outra.printer.Aberto());
    }
}

TEST_F(Layouts, AnUnknownNotePrintsNothingAndLeavesThePrinterFree) {
    Impressora impressora;
    // 999 is not a note of the fixture.
    imprime_nota_entrada_velmora(nullptr, &impressora.printer, 999);
    EXPECT_TRUE(impressora.paginas.empty());
    EXPECT_EQ(impressora.setups, 0);
    EXPECT_FALSE(impressora.printer.Aberto());
    // Tag stays 0 because no set-up was shown.
    EXPECT_EQ(impressora.printer.Tag, 0);
}

TEST_F(Layouts, BrundelKVStoresTheNumberItPrintsSoEachNoteTakesTheNextAndReprintsShowIt) {
    // Company 1's notes of species NF go up to 4521; two new notes unmarked.
    Nota{.chave = 60, .titulos = 0, .numero = 0}.Grava();
    Nota{.chave = 61, .titulos = 0, .numero = 0}.Grava();
    Impressora impressora;
    // By the set-up dialog the number is taken and stored, and the company's
    // numbering is free again for the other stations.
    bool travada = false;
    std::string numeroNoSetup, usoNoSetup;
    // While the dialog is open, this probes company 1's parameter row with NOWAIT. If the printing
    // still held the row, the probe would throw and travada would be set.
    impressora.noSetup = [&] {
        try {
            TestDatabase::Get().Exec("SELECT 1 FROM torel_ven.parametros WHERE codigo_empresa = 1 FOR UPDATE NOWAIT");
        } catch (const std::runtime_error&) {
            travada = true;
        }
        numeroNoSetup = Numero(60);
        usoNoSetup = UsoInterno(60);
    };
    imprime_nota_entrada_brundelKV(nullptr, &impressora.printer, 60);
    EXPECT_FALSE(travada);
    // 4521 is company 1's highest number, so the first new note gets 4522 and mark "N" before the
    // dialog closes.
    EXPECT_EQ(numeroNoSetup, "4522");
    EXPECT_EQ(usoNoSetup, "N");
    EXPECT_EQ(UsoInterno(60), "I");
    imprime_nota_entrada_brundelKV(nullptr, &impressora.printer, 61);
    // The reprint of note 60 keeps 4522, and note 61 has already taken 4523.
    imprime_nota_entrada_brundelKV(nullptr, &impressora.printer, 60);
    EXPECT_EQ(Numero(60), "4522");
    EXPECT_EQ(Numero(61), "4523");
    EXPECT_EQ(UsoInterno(61), "I");
    ASSERT_EQ(impressora.paginas.size(), 3u);
    // linha returns the given 1-based line from its 144th column on, and "" for shorter lines.
    auto linha = [&](int pagina, int numero) {
        std::istringstream in(impressora.paginas[size_t(pagina)]);
        std::string l;
        for (int i = 0; i < numero; ++i) std::getline(in, l);
        return l.size() >= 143 ? l.substr(143) : std::string();
    };
    // The number is zero-padded to six digits, so 4522 prints as "004522".
    EXPECT_EQ(linha(0, 4), "004522");
    EXPECT_EQ(linha(0, 62), "004522");  // the stub
    EXPECT_EQ(linha(1, 4), "004523");
    EXPECT_EQ(linha(2, 4), "004522");  // the reprint
    // The printing leaves no transaction open on the test's connection.
    EXPECT_FALSE(conexao.Database().InTransaction());

    // Company 3 numbers its own species and series apart: none of series 2 yet.
    Nota{.chave = 63, .empresa = 3, .titulos = 0, .numero = 0}.Grava();
    imprime_nota_entrada_brundelKV(nullptr, &impressora.printer, 63);
    // Series 2 has no notes yet, so its first number is 1.
    EXPECT_EQ(Numero(63), "1");

    // Refused by the sheet's limit: no number taken.
    Nota{.chave = 62, .itens = 14, .titulos = 0, .numero = 0}.Grava();
    ui::test::TScript script;
    script.Message("A nota possui mais itens que o permitido!").Answer(ui::mrOk);
    EXPECT_THROW(imprime_nota_entrada_brundelKV(nullptr, &impressora.printer, 62), rtl::EAbort);
    // The number stays the 0 it was written with.
    EXPECT_EQ(Numero(62), "0");
    EXPECT_FALSE(conexao.Database().InTransaction());
}

TEST_F(Layouts, BrundelKVInsideTheHostsTransactionStoresTheNumberForEveryoneBeforeThePaperIsWritten) {
    Nota{.chave = 60, .titulos = 0, .numero = 0}.Grava();
    Nota{.chave = 61, .titulos = 0, .numero = 0}.Grava();
    // The test's own connection stands for the host's session.
    db::TDatabase& base = conexao.Database();
    Impressora impressora;
    std::string naImpressao;
    bool travada = false;
    int nota = 0;
    // Runs as the pages go out: it reads mark and number joined, for example "I4522", and probes
    // the numbering lock.
    impressora.aoImprimir = [&] {
        naImpressao = UsoInterno(nota) + Numero(nota);
        try {
            TestDatabase::Get().Exec("SELECT 1 FROM torel_ven.parametros WHERE codigo_empresa = 1 FOR UPDATE NOWAIT");
        } catch (const std::runtime_error&) {
            travada = true;
        }
    };
    for (const auto& [chave, numero] : {std::pair{60, "4522"}, std::pair{61, "4523"}}) {
        SCOPED_TRACE(chave);
        nota = chave;
        // Each note is printed inside a transaction of the host, which is rolled back afterwards.
        base.StartTransaction();
        imprime_nota_entrada_brundelKV(nullptr, &impressora.printer, chave);
        // Number and printed mark are stored before the paper.
        EXPECT_EQ(naImpressao, std::string("I") + numero);
        EXPECT_FALSE(travada);
        // The host lets its transaction go: the printed number stays taken.
        base.Rollback();
        // After the rollback the mark and number are still there, so they did not depend on the
        // host's transaction.
        EXPECT_EQ(UsoInterno(chave) + Numero(chave), std::string("I") + numero);
    }
    EXPECT_EQ(impressora.paginas.size(), 2u);
}

TEST_F(Layouts, BrundelKVNumbersNothingOfANoteThatAnotherStationDeletedWhileItWaitedForTheNumbering) {
    Nota{.chave = 64, .titulos = 0, .numero = 0}.Grava();
    // Another station holds the company's numbering while this one reaches it.
    auto outra = TestDatabase::Get().NewHandle();
    db::DriverConnection& estacao = outra->Connection();
    estacao.StartTransaction();
    // The other station holds company 1's parameter row until it commits.
    estacao.Execute("SELECT codigo_empresa FROM torel_ven.parametros WHERE codigo_empresa = 1 FOR UPDATE", {});
    Impressora impressora;
    ui::test::TScript script;
    script.Message("A nota de entrada foi excluída por outra estação: nada foi numerado nem impresso.")
        .Answer(ui::mrOk);
    bool abortou = false;
    // The printing runs in a thread of its own, because it blocks on that lock.
    std::thread impressao([&] {
        try {
            imprime_nota_entrada_brundelKV(nullptr, &impressora.printer, 64);
        } catch (const rtl::EAbort&) {
            abortou = true;
        }
    });
    // WaitFor polls until exactly one session of this database waits on a lock, which is the
    // printing thread, so the delete below happens while it waits.
    TestDatabase::Get().WaitFor("SELECT count(*) FROM pg_stat_activity"
                                " WHERE datname = current_database() AND wait_event_type = 'Lock'",
                                "1");
    TestDatabase::Get().Exec(SqlExcluiNota(64));
    // Commit releases the row. The printing then finds its note gone, shows the scripted message
    // and aborts.
    estacao.Commit();
    // The thread is joined before the flags and pages it set are read.
    impressao.join();
    script.Verify();
    EXPECT_TRUE(abortou);
    EXPECT_TRUE(impressora.paginas.empty());
    EXPECT_FALSE(impressora.printer.Aberto());
    // Nothing was stored under the number it would have taken.
    EXPECT_EQ(TestDatabase::Get().Scalar("SELECT max(nota_entrada) FROM torel_mat.nota_entrada WHERE codigo_empresa = 1"),
              "4521");
    EXPECT_FALSE(conexao.Database().InTransaction());
}

TEST_F(Layouts, AnItemThatAnotherStationAddsAtTheSetUpPrintsWithTheTotalsThatCountIt) {
    Impressora impressora;
    // The Quisel form asks right after opening the report, before its pages.
    bool primeiro = true;
    impressora.noSetup = [&] {
        // Only the first dialog adds the item, because a second insert would repeat key 1005.
        if (!primeiro) return;
        primeiro = false;
        // Key 1005 is note 10 times 100 plus 5, next after the fixed items 1001 to 1004. The
        // totals rise by the new item's 1000: 97785.43 becomes 98785.43 and 197785.43 becomes
        // 198785.43.
        TestDatabase::Get().Exec(
            "INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,"
            " quantidade_und, unidade_entrada, valor_unitario_item, valor_total, codigo_situacao_tributaria, icms)"
            " VALUES (1005, 10, 3001, 1, 'UN', 1000, 1000, '000', 12);"
            "UPDATE torel_mat.nota_entrada SET total_produtos = 98785.43, valor_total = 198785.43"
            " WHERE sequencial_nota_entrada = 10");
    };
    imprime_nota_entrada_quisel(nullptr, &impressora.printer, 10);
    ASSERT_EQ(impressora.paginas.size(), 1u);
    const std::string& pagina = impressora.paginas[0];
    // The page holds the added item, so the items are read after the dialog.
    EXPECT_NE(pagina.find("MATERIAL DE TESTE 01"), std::string::npos);
    EXPECT_NE(pagina.find("98.785,43"), std::string::npos);
    EXPECT_NE(pagina.find("198.785,43"), std::string::npos);
}

TEST_F(Layouts, QuiselMarksTheEntryOnlyWhenTheCompanyPrintsTheKindOfNote) {
    Impressora impressora;
    // The kinds come from the parameter rows of Cadastros: imprime_tipo_nota is 2 for company 1
    // and 1 for company 3.
    imprime_nota_entrada_quisel(nullptr, &impressora.printer, 10);  // company 1: kind 2
    imprime_nota_entrada_quisel(nullptr, &impressora.printer, 30);  // company 3: kind 1
    ASSERT_EQ(impressora.paginas.size(), 2u);
    // linha8 returns the page's eighth line.
    auto linha8 = [&](size_t pagina) {
        std::istringstream in(impressora.paginas[pagina]);
        std::string l;
        for (int i = 0; i < 8; ++i) std::getline(in, l);
        return l;
    };
    // On company 1's page "XX" fills columns 119 and 120, and on company 3's page that line is
    // empty.
    EXPECT_EQ(linha8(0), std::string(118, ' ') + "XX");
    EXPECT_EQ(linha8(1), "");
}
