// The entry-note layouts of several pages, printed from fixture notes on
// the test database: the continuous forms with their carried-forward
// totals, and the form of goods and services in two areas.

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <sstream>

#include "platform/ui/testing.h"
#include "platform/charprint/rdprint.h"
#include "printing/U_ImpressaoNotaEntradaNorbelTavelia.h"
#include "printing/U_Impressao_Nota_Entrada.h"
#include "printing/U_Impressao_Nota_Entrada_Continua.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Astrelo.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Continuo.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Olvena.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Quenlar.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Umbrosa.h"
#include "printing/U_Impressao_Nota_Entrada_Zelcora.h"
#include "tests/printing/layout_fixture.h"
#include "tests/support/testdb.h"

using namespace printing;
using namespace layouttest;
using testsupport::TestDatabase;

namespace {

// 260 characters on one line: two observation pieces of 130.
const std::string kObservacoes260 = [] {
    std::string s;
    while (s.size() < 260) s += "Carga conferida na recepcao, lacres 4471 a 4480 intactos. ";
    // The loop appends the sentence until the string holds at least 260 characters, and substr
    // cuts the last copy short, so the length is exactly 260 whatever the sentence's length.
    return s.substr(0, 260);
}();

// Fixture for every test below: Cadastros runs once for the whole suite before the first test, and
// each test first pins the database clock through its own connection, so every print reads the
// same clock value.
class Transporte : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Cadastros(); }
    void SetUp() override {
        // The member connection is built in the constructor, before SetUp runs, so it is usable
        // here.
        testsupport::SetClock(conexao.Database().Connection(), "2025-04-02 09:30:00");
    }
    // A client's return with `itens` test items and no titles.
    static int NotaContinua(int itens, const char* observacoes = nullptr) {
        // The counter is static, so it is shared by all tests in the run: keys go 1001, 1002, …
        // and each call writes a note under a key no earlier call used.
        static int chave = 1000;
        // The key is incremented before Grava writes the note, so the value returned is the key
        // just written.
        Nota{.chave = ++chave, .cliente = true, .itens = itens, .titulos = 0, .observacoes = observacoes}.Grava();
        return chave;
    }
    // A supplier's note of goods (test items) and services.
    static int NotaZelcora(int bens, int servicos, const char* iss = nullptr, int numero = 4521,
                           const char* valorUnitario = "2.5") {
        // This counter is kept apart from the client-note counter, so supplier notes get keys
        // 3001, 3002, …
        static int chave = 3000;
        Nota{.chave = ++chave, .itens = bens, .titulos = 0, .numero = numero, .valorUnitario = valorUnitario,
             .servicos = servicos, .iss = iss}
            .Grava();
        return chave;
    }
    testsupport::TestConnection conexao;
};

// The pages of a report (form feeds between them).
std::vector<std::string> Paginas(const std::string& relatorio) {
    // Starts with one empty page so text before the first form feed lands in page 0; "a\fb" gives
    // {"a", "b"}, an empty report gives one empty page, and a trailing form feed gives a final
    // empty page.
    std::vector<std::string> paginas(1);
    for (char c : relatorio) {
        if (c == '\f')
            paginas.emplace_back();
        else
            paginas.back() += c;
    }
    return paginas;
}

// Line `numero` (1-based) of a page; "" past its end.
std::string Linha(const std::string& pagina, int numero) {
    // Lines are counted from 1 as getline reads them, so a number of zero or less, or one past the
    // last line, falls through to "".
    std::istringstream in(pagina);
    std::string l;
    for (int i = 1; std::getline(in, l); ++i)
        if (i == numero) return l;
    return "";
}

// The text of a line from a column (1-based, a column per character) on;
// with a width, only that many characters.
std::string Desde(const std::string& pagina, int linha, int coluna, size_t largura = std::string::npos) {
    const std::string l = Linha(pagina, linha);
    // Advances from byte offset `from` over `chars` UTF-8 characters, skipping continuation bytes
    // (10xxxxxx), so columns count characters rather than bytes; in "aé b", column 3 starts at
    // byte 3 because é takes two bytes. It stops at the line's end.
    auto byte = [&l](size_t from, size_t chars) {
        size_t i = from;
        for (size_t n = 0; i < l.size() && n < chars; ++n)
            do ++i;
            while (i < l.size() && (static_cast<unsigned char>(l[i]) & 0xC0) == 0x80);
        return i;
    };
    // Column 1 skips nothing; a column past the line's end yields l.size(), so substr returns "".
    const size_t inicio = byte(0, size_t(coluna - 1));
    // Without a width, npos goes straight to substr and the rest of the line is taken; with one,
    // the width in characters is turned into a byte count from the start.
    return l.substr(inicio, largura == std::string::npos ? largura : byte(inicio, largura) - inicio);
}

// Prints the note with the routine and gives its pages (the one report).
std::vector<std::string> Imprime(TRotinaImpressao rotina, int nota) {
    ui::test::TScript script;  // no message expected
    Impressora impressora;
    rotina(nullptr, &impressora.printer, nota);
    // EXPECT rather than ASSERT, so the helper still returns: with no report it returns an empty
    // vector instead of indexing paginas[0].
    EXPECT_EQ(impressora.paginas.size(), 1u);
    // The streamed message is only evaluated when the expectation fails, that is when erros is not
    // empty, so erros[0] is never read on an empty list.
    EXPECT_TRUE(impressora.erros.empty()) << impressora.erros[0];
    return impressora.paginas.empty() ? std::vector<std::string>{} : Paginas(impressora.paginas[0]);
}

}  // namespace

// Each case prints a fresh note on a fresh Impressora and compares the whole report with its
// golden file. The case then checks that the note was marked "I" and that the set-up dialog was
// counted once for that printer.
TEST_F(Transporte, VelmoraContinuoFillsItsPagesAndCarriesTheItemTotalsForward) {
    const std::string obs = kObservacoes260;
    struct Caso {
        const char* golden;
        int itens;
        const char* observacoes;
    } casos[] = {
        {"velmora_continuo_25", 25, nullptr},  // one page, no carried line
        {"velmora_continuo_26", 26, nullptr},
        {"velmora_continuo_24_observacoes", 24, obs.c_str()},  // item 24 goes on with its observations
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.golden);
        const int nota = NotaContinua(c.itens, c.observacoes);
        ui::test::TScript script;
        Impressora impressora;
        imprime_nota_entrada_velmora_continuo(nullptr, &impressora.printer, nota);
        // ASSERT inside the loop returns from the test, so a missing report also skips the
        // remaining cases.
        ASSERT_EQ(impressora.paginas.size(), 1u);
        ComparaComGolden(c.golden, impressora.paginas[0]);
        EXPECT_TRUE(impressora.erros.empty()) << impressora.erros[0];
        // Read back from the database: printing stores the mark on the note itself.
        EXPECT_EQ(ColunaDaNota(nota, "uso_interno"), "I");
        EXPECT_EQ(impressora.setups, 1);
    }
}

// An item's quantity, prices and tax rate print only when positive, each
// as its mask writes it: rounded half away from zero, carried, grouped.
TEST_F(Transporte, AnItemsAmountsPrintWhenPositiveAsTheirMasksWriteThem) {
    // Worked cases: negatives and zeros print nothing. A quantity of 0.001 prints "000,001". A
    // unit price of 0.0049 is positive, so it prints, rounded to "0,00". A rate of 99.95 with one
    // decimal rounds to "100,0". In the last row the unit price rounds 12345678901.2345 to ",23",
    // and the zero rate leaves the total last on the line.
    const struct {
        const char *quantidade, *unitario, *total, *icms;
        const char *q, *u, *t, *a;  // from columns 100, 120, 140 and 153, without blanks after them
    } casos[] = {
        {"1250.5", "18.4", "23009.2", "12", "1250,5", "     18,40", " 23.009,20", "12,0"},
        {"-3", "-2.5", "-7.5", "-1", "", "", "", ""},
        {"0", "0", "0", "0", "", "", "", ""},
        {"0.001", "0.0049", "999999.99", "99.95", "000,001", "      0,00", "999.999,99", "100,0"},
        {"123456789012.345", "12345678901.2345", "1234567890123.45", "0", "123456789012,345", "12.345.678.901,23",
         "1.234.567.890.123,45", ""},
    };
    // When the string is all blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // everything is erased and "" is compared.
    auto semBrancosAoFim = [](std::string t) { return t.erase(t.find_last_not_of(' ') + 1); };
    // One note with one item is reused: each case rewrites that item and prints the note again,
    // though the first print has already marked it.
    const int nota = NotaContinua(1);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quantidade);
        // The values are spliced in as SQL numeric literals, so they keep the dot as decimal
        // separator; the comma form only appears on the page.
        TestDatabase::Get().Exec(std::string("UPDATE torel_mat.item_entrada SET quantidade_und = ") + c.quantidade +
                                 ", valor_unitario_item = " + c.unitario + ", valor_total = " + c.total +
                                 ", icms = " + c.icms + " WHERE sequencial_nota_entrada = " + std::to_string(nota));
        const auto paginas = Imprime(imprime_nota_entrada_velmora_continuo, nota);
        ASSERT_EQ(paginas.size(), 1u);
        EXPECT_EQ(semBrancosAoFim(Desde(paginas[0], 28, 100, 20)), c.q);
        EXPECT_EQ(semBrancosAoFim(Desde(paginas[0], 28, 120, 20)), c.u);
        // The line ends with the tax rate, or with the total where there is none.
        if (*c.a) {
            EXPECT_EQ(semBrancosAoFim(Desde(paginas[0], 28, 140, 13)), c.t);
            EXPECT_EQ(Desde(paginas[0], 28, 153), c.a);
        } else {
            EXPECT_EQ(Desde(paginas[0], 28, 140), c.t);
        }
    }
}

// Items of the same amounts, one after another, each print them and each
// counts in the carried total.
TEST_F(Transporte, ItemsOfTheSameAmountsEachPrintThemAndCountInTheCarriedTotal) {
    const int nota = NotaContinua(26);
    TestDatabase::Get().Exec("UPDATE torel_mat.item_entrada SET quantidade_und = 2, valor_unitario_item = 2.5, "
                             "valor_total = 5, icms = 12 WHERE sequencial_nota_entrada = " + std::to_string(nota));
    const auto paginas = Imprime(imprime_nota_entrada_velmora_continuo, nota);
    ASSERT_EQ(paginas.size(), 2u);
    const std::pair<int, int> linhas[] = {{0, 28}, {0, 40}, {0, 52}, {1, 29}};  // page, line
    for (const auto& [pagina, linha] : linhas) {
        SCOPED_TRACE(linha);
        // The same expected text on every checked line shows that equal rows are neither merged
        // nor dropped.
        EXPECT_EQ(Desde(paginas[size_t(pagina)], linha, 100), "002                       2,50                5,00   12,0");
    }
    EXPECT_EQ(Desde(paginas[0], 53, 10), "A TRANSPORTAR....           125,00");
    EXPECT_EQ(Desde(paginas[1], 28, 10), "DE TRANSPORTE....           125,00");
}

TEST_F(Transporte, QuenlarAndNorbelTaveliaPrintTheirOwnLastPageFieldsAndTheFootNumberOnEveryPage) {
    struct Caso {
        const char* golden;
        TRotinaImpressao rotina;
        int itens;  // one more than the first page takes
    } casos[] = {
        {"quenlar_26", imprime_nota_entrada_velmora_quenlar, 26},
        {"norbeltavelia_33", ImpressaoNotaEntradaNorbelTavelia, 33},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.golden);
        const int nota = NotaContinua(c.itens);
        Impressora impressora;
        c.rotina(nullptr, &impressora.printer, nota);
        ASSERT_EQ(impressora.paginas.size(), 1u);
        ComparaComGolden(c.golden, impressora.paginas[0]);
        EXPECT_TRUE(impressora.erros.empty()) << impressora.erros[0];
        EXPECT_EQ(ColunaDaNota(nota, "uso_interno"), "I");
    }
    // Astrelo's pages take 24 item lines, its item code from column 1.
    auto paginas = Imprime(imprime_nota_entrada_velmora_astrelo, NotaContinua(25));
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(Desde(paginas[0], 51, 1, 4), "3024");
    EXPECT_EQ(Desde(paginas[0], 52, 10), "A TRANSPORTAR....           750,00");
    EXPECT_EQ(Desde(paginas[1], 28, 10), "DE TRANSPORTE....           750,00");
    EXPECT_EQ(Desde(paginas[1], 29, 1, 4), "3025");
    // The foot number is zero-padded to six digits on both pages, not only the last.
    for (const auto& p : paginas) EXPECT_EQ(Desde(p, 81, 147), "004521");
}

// Key 2001 lies outside both counters' ranges. A unit price of "0" gives a carried amount of zero,
// yet both carry lines still print with 0,00. The total field holds asterisks on the first page
// and the amount only on the last.
TEST_F(Transporte, ACarriedAmountOfZeroStillPrintsBothLinesAndTheTotalsStandOnlyOnTheLastPage) {
    Nota{.chave = 2001, .cliente = true, .itens = 26, .titulos = 0, .valorUnitario = "0"}.Grava();
    auto paginas = Imprime(imprime_nota_entrada_velmora_continuo, 2001);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(Desde(paginas[0], 53, 10), "A TRANSPORTAR....           0,00");
    EXPECT_EQ(Desde(paginas[1], 28, 10), "DE TRANSPORTE....           0,00");
    EXPECT_EQ(Desde(paginas[0], 59, 145), "********");
    EXPECT_EQ(Desde(paginas[1], 59, 145), "197.785,43");
    EXPECT_EQ(Desde(paginas[0], 84, 147), "004521");
}

TEST_F(Transporte, ObservationsLongerThanTheItemAreaGoOnOnANewPageAboveItsTotals) {
    // Thirty pieces of 130 characters, each telling its number.
    std::string observacoes;
    for (int i = 1; i <= 30; ++i) {
        char peca[131];
        // "Peca %02d" is 7 characters and %123s pads the empty string to 123 blanks, so each piece
        // is exactly 130 characters; the buffer holds 131 for the terminating NUL.
        std::snprintf(peca, sizeof peca, "Peca %02d%123s", i, "");
        observacoes += peca;
    }
    Nota{.chave = 2002, .cliente = true, .itens = 3, .titulos = 0, .observacoes = observacoes.c_str()}.Grava();
    auto paginas = Imprime(imprime_nota_entrada_velmora_continuo, 2002);
    ASSERT_EQ(paginas.size(), 3u);
    // The last item takes its page with the room the observations leave.
    EXPECT_EQ(Desde(paginas[0], 30, 10), "A TRANSPORTAR....           7,50");
    EXPECT_EQ(Desde(paginas[1], 29, 2, 4), "3003");
    EXPECT_EQ(Desde(paginas[1], 30, 11), "Peca 01");
    EXPECT_EQ(Desde(paginas[1], 52, 11), "Peca 23");
    EXPECT_EQ(Desde(paginas[1], 53, 10), "A TRANSPORTAR....           15,00");
    EXPECT_EQ(Desde(paginas[1], 57, 145), "********");
    EXPECT_EQ(Desde(paginas[2], 28, 10), "DE TRANSPORTE....           15,00");
    EXPECT_EQ(Desde(paginas[2], 29, 11), "Peca 24");
    EXPECT_EQ(Desde(paginas[2], 35, 11), "Peca 30");
    EXPECT_EQ(Desde(paginas[2], 57, 145), " 97.785,43");
    // No piece stands below the item area.
    for (const auto& p : paginas)
        for (int linha = 53; linha <= 88; ++linha) EXPECT_EQ(Desde(p, linha, 11).find("Peca"), std::string::npos);
}

TEST_F(Transporte, ANoteWithoutItemsPrintsNoObservationsAndItsTotalsOnTheFirstPage) {
    Nota{.chave = 2003, .cliente = true, .itens = 0, .titulos = 0}.Grava();
    auto paginas = Imprime(ImpressaoNotaEntradaNorbelTavelia, 2003);
    ASSERT_EQ(paginas.size(), 1u);
    for (int linha = 24; linha <= 56; ++linha) EXPECT_EQ(Linha(paginas[0], linha), "") << linha;
    EXPECT_EQ(Desde(paginas[0], 61, 145), "197.785,43");
}

// For each note of company 4 or 5, the company routine prints first. The generic routine then must
// throw EAbort after handing the printer a second report identical to the first, and must leave
// the printer closed. NorbelTavelia instead prints company 4's note in its own form.
TEST_F(Transporte, NotesOfCompanies4And5PrintInThoseFormsExceptThroughNorbelTavelia) {
    Nota{.chave = 2004, .empresa = 4, .cliente = true, .itens = 3, .titulos = 0}.Grava();
    Nota{.chave = 2005, .empresa = 5, .cliente = true, .itens = 3, .titulos = 0}.Grava();
    for (TRotinaImpressao rotina : {imprime_nota_entrada_velmora_continuo, imprime_nota_entrada_velmora_astrelo,
                                    imprime_nota_entrada_velmora_quenlar}) {
        for (auto [nota, destino] : {std::pair<int, TRotinaImpressao>{2004, imprime_nota_entrada_velmora_olvena},
                                     std::pair<int, TRotinaImpressao>{2005, imprime_nota_entrada_velmora_umbrosa}}) {
            SCOPED_TRACE(nota);
            Impressora impressora;
            destino(nullptr, &impressora.printer, nota);
            EXPECT_THROW(rotina(nullptr, &impressora.printer, nota), rtl::EAbort);
            ASSERT_EQ(impressora.paginas.size(), 2u);
            EXPECT_EQ(impressora.paginas[1], impressora.paginas[0]);
            EXPECT_FALSE(impressora.printer.Aberto());
        }
    }
    auto paginas = Imprime(ImpressaoNotaEntradaNorbelTavelia, 2004);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(Desde(paginas[0], 83, 100, 13), "Valor Total: ");
}

TEST_F(Transporte, AMarkThatCannotBeStoredSendsNoPaperAndPaperThatFailsAfterItSaysTheNoteIsMarked) {
    // The printed mark of these notes is refused by the database.
    TestDatabase::Get().Exec(R"SQL(
CREATE OR REPLACE FUNCTION torel_mat.recusa_marca() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.sequencial_nota_entrada IN (2006, 2007) AND NEW.uso_interno = 'I' THEN
    RAISE EXCEPTION 'marca recusada';
  END IF;
  RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS recusa_marca ON torel_mat.nota_entrada;
CREATE TRIGGER recusa_marca BEFORE UPDATE ON torel_mat.nota_entrada
  FOR EACH ROW EXECUTE FUNCTION torel_mat.recusa_marca();
)SQL");
    // 2006 is a client's note of 30 items, printed in the continuous form. 2007 has no client flag
    // and 12 items, and is printed by the Zelcora routine.
    Nota{.chave = 2006, .cliente = true, .itens = 30, .titulos = 0}.Grava();
    Nota{.chave = 2007, .itens = 12, .titulos = 0}.Grava();
    struct Caso {
        TRotinaImpressao rotina;
        int nota;
        int setups;
    } casos[] = {{imprime_nota_entrada_velmora_continuo, 2006, 1}, {imprime_nota_entrada_zelcora, 2007, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nota);
        Impressora impressora;
        try {
            c.rotina(nullptr, &impressora.printer, c.nota);
            ADD_FAILURE() << "no failure";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(e.Message.find("marca recusada"), std::string::npos) << e.Message;
        }
        // The pages wait for the mark: none went out.
        EXPECT_TRUE(impressora.paginas.empty());
        EXPECT_EQ(impressora.setups, c.setups);
        // The refused mark leaves the column empty, and no page was sent, so the note can be
        // printed again.
        EXPECT_EQ(ColunaDaNota(c.nota, "uso_interno"), "");
        EXPECT_FALSE(impressora.printer.Aberto());
    }
    // Only the trigger is dropped, the function stays, and now the mark can be stored for the
    // second part.
    TestDatabase::Get().Exec("DROP TRIGGER recusa_marca ON torel_mat.nota_entrada");

    // Pages that cannot go out after the mark was stored: the failure says
    // the note is marked, and the printer is free for the next print.
    Impressora impressora;
    // Print is swapped for a hook that always throws, so the failure comes after the mark is
    // stored; the message gets the marked-note notice appended, and the mark stays "I".
    TRDprint::Print = [](TRDprint&, const charprint::TRelatorio&) { throw rtl::Exception("impressora sem papel"); };
    try {
        imprime_nota_entrada_velmora_continuo(nullptr, &impressora.printer, 2006);
        ADD_FAILURE() << "no failure";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message, "impressora sem papel (a nota de entrada já está marcada como impressa)");
    }
    EXPECT_FALSE(impressora.printer.Aberto());
    EXPECT_EQ(ColunaDaNota(2006, "uso_interno"), "I");
}

TEST_F(Transporte, AFormThatFailsHalfwaySendsNoneOfItsPagesAndTheNextPrintIsNotRefused) {
    const int nota = NotaContinua(30);
    // A continuous form set up by hand with despachaEmpresa off. Its last-page step throws, so
    // with 30 items the first page is laid out and the failure comes on the second.
    TFormaContinua forma = NovaFormaContinua();
    forma.despachaEmpresa = false;
    // The first page laid out, the last one fails.
    forma.ultimaPagina = [](TLayoutNotaEntrada::TImpressao&) { throw rtl::Exception("falha na última página"); };
    Impressora impressora;
    try {
        ImprimeNotaContinua(forma, nullptr, &impressora.printer, nota);
        ADD_FAILURE() << "no failure";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message, "falha na última página");
    }
    EXPECT_TRUE(impressora.paginas.empty());
    // The failure comes before the set-up dialog and before the mark, so nothing is counted or
    // stored.
    EXPECT_EQ(impressora.setups, 0);
    EXPECT_FALSE(impressora.printer.Aberto());
    EXPECT_EQ(ColunaDaNota(nota, "uso_interno"), "");

    // The same note then prints normally as one report of two pages, so the failed attempt left
    // nothing that refuses it.
    imprime_nota_entrada_velmora_continuo(nullptr, &impressora.printer, nota);
    ASSERT_EQ(impressora.paginas.size(), 1u);
    EXPECT_EQ(Paginas(impressora.paginas[0]).size(), 2u);
}

TEST_F(Transporte, TheSetUpDialogShowsOncePerPrinterAndZelcoraNeverAsksAndPreviews) {
    // Both notes come from the fixture counters, so their keys differ.
    const int continua = NotaContinua(3), zelcora = NotaZelcora(3, 2);
    Impressora impressora;
    imprime_nota_entrada_velmora_continuo(nullptr, &impressora.printer, continua);
    ImpressaoNotaEntradaNorbelTavelia(nullptr, &impressora.printer, continua);
    // Two routines on one printer count one set-up, and neither turns preview on.
    EXPECT_EQ(impressora.setups, 1);
    EXPECT_FALSE(impressora.printer.OpcoesPreview.Preview);

    Impressora outra;
    // On a separate printer, Zelcora shows no dialog, leaves Tag at 0, turns preview on, and still
    // sends one report and marks the note.
    imprime_nota_entrada_zelcora(nullptr, &outra.printer, zelcora);
    EXPECT_EQ(outra.setups, 0);
    EXPECT_EQ(outra.printer.Tag, 0);
    EXPECT_TRUE(outra.printer.OpcoesPreview.Preview);
    EXPECT_EQ(outra.paginas.size(), 1u);
    EXPECT_EQ(ColunaDaNota(zelcora, "uso_interno"), "I");
}

TEST_F(Transporte, ZelcoraPagesGoodsAndServicesInTheirTwoAreas) {
    struct Caso {
        const char* golden;
        int bens, servicos;
        const char* iss;
    } casos[] = {
        {"zelcora_12_bens", 12, 0, nullptr},
        {"zelcora_3_bens_5_servicos", 3, 5, "12.5"},
        {"zelcora_20_servicos", 0, 20, nullptr},  // no row of the tax: 0,00
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.golden);
        // Each case gets a fresh key from 3001 on, with the fixture's default number 4521 and unit
        // price 2.5.
        const int nota = NotaZelcora(c.bens, c.servicos, c.iss);
        ui::test::TScript script;
        Impressora impressora;
        imprime_nota_entrada_zelcora(nullptr, &impressora.printer, nota);
        ASSERT_EQ(impressora.paginas.size(), 1u);
        ComparaComGolden(c.golden, impressora.paginas[0]);
        EXPECT_TRUE(impressora.erros.empty()) << impressora.erros[0];
        EXPECT_EQ(ColunaDaNota(nota, "uso_interno"), "I");
    }
}

TEST_F(Transporte, ZelcoraPrintsAMaterialThatProductsOfTwoCompaniesStockOnce) {
    // Two products in companies 1 and 3 stock material 3001. Comparing with the golden of the same
    // note printed without such products shows the material's row is printed once, not once per
    // product.
    TestDatabase::Get().Exec(
        "INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material, descricao,"
        " id_classificacao_fiscal) VALUES (3001, 1, '3001', 3001, 'MATERIAL DE TESTE 01', 2),"
        " (3301, 3, '3001', 3001, 'MATERIAL DE TESTE 01', 1)");
    const int nota = NotaZelcora(3, 5, "12.5");
    ui::test::TScript script;
    Impressora impressora;
    imprime_nota_entrada_zelcora(nullptr, &impressora.printer, nota);
    ASSERT_EQ(impressora.paginas.size(), 1u);
    // The page of the same note whose materials no product stocks.
    ComparaComGolden("zelcora_3_bens_5_servicos", impressora.paginas[0]);
}

TEST_F(Transporte, ZelcoraObservationsStopAboveTheServicesArea) {
    std::string observacoes;
    for (int i = 1; i <= 20; ++i) {
        char linha[40];
        std::snprintf(linha, sizeof linha, "Observação %02d da carga.", i);
        // The lines are joined by "\n" with none before the first, giving 20 observation lines;
        // each is about 25 bytes with the accented letters, within the 40-byte buffer.
        observacoes += std::string(i > 1 ? "\n" : "") + linha;
    }
    Nota{.chave = 3901, .itens = 10, .titulos = 0, .observacoes = observacoes.c_str()}.Grava();
    ui::test::TScript script;
    Impressora impressora;
    imprime_nota_entrada_zelcora(nullptr, &impressora.printer, 3901);
    ASSERT_EQ(impressora.paginas.size(), 1u);
    ComparaComGolden("zelcora_10_bens_20_observacoes", impressora.paginas[0]);
}

TEST_F(Transporte, ZelcoraFootNumberShowsSixDigitsOnAContinuedPageAndTheWholePaddedNumberOnTheLast) {
    struct Caso {
        int numero;
        const char* continuada;
        const char* ultima;
    } casos[] = {{1234567, "234567", "1234567"}, {4521, "4521", "004521"}};
    for (const auto& c : casos) {
        auto paginas = Imprime(imprime_nota_entrada_zelcora, NotaZelcora(12, 0, nullptr, c.numero));
        ASSERT_EQ(paginas.size(), 2u);
        EXPECT_EQ(Desde(paginas[0], 84, 87), c.continuada);
        EXPECT_EQ(Desde(paginas[1], 84, 87), c.ultima);
    }
}

TEST_F(Transporte, ZelcoraAreaWithAZeroTotalCarriesNoLineAndItsPageCountsItsGoodsAfresh) {
    auto paginas = Imprime(imprime_nota_entrada_zelcora, NotaZelcora(12, 0, nullptr, 4521, "0"));
    ASSERT_EQ(paginas.size(), 2u);
    for (const auto& p : paginas) EXPECT_EQ(p.find("TRANSPORT"), std::string::npos);
    EXPECT_EQ(Desde(paginas[0], 35, 11, 20), "MATERIAL DE TESTE 10");
    EXPECT_EQ(Desde(paginas[1], 26, 11, 20), "MATERIAL DE TESTE 11");
    EXPECT_EQ(Desde(paginas[1], 27, 11, 20), "MATERIAL DE TESTE 12");
    EXPECT_EQ(Desde(paginas[1], 28, 2), "Nota referente à compra conforme pedido nº 2025/0417.");
}

TEST_F(Transporte, ZelcoraLastGoodsRowWaitingForManyServicesLetsTheServicesPageOut) {
    auto paginas = Imprime(imprime_nota_entrada_zelcora, NotaZelcora(1, 13));
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(Linha(paginas[0], 26), "");
    EXPECT_EQ(Desde(paginas[0], 42, 5, 19), "SERVIÇO DE TESTE 01");
    EXPECT_EQ(Desde(paginas[0], 53, 5, 19), "SERVIÇO DE TESTE 12");
    EXPECT_EQ(Desde(paginas[0], 54, 28), "A TRANSPORTAR....    780,00");
    EXPECT_EQ(Desde(paginas[1], 42, 2), "DE TRANSPORTE ..... 780,00");
    EXPECT_EQ(Desde(paginas[1], 26, 11, 20), "MATERIAL DE TESTE 01");
    EXPECT_EQ(Desde(paginas[1], 43, 5, 19), "SERVIÇO DE TESTE 13");
}

TEST_F(Transporte, ZelcoraEndsEveryMixOfGoodsAndServicesWithEachRowPrintedOnce) {
    // Up to two pages of goods and three of services, written at once.
    constexpr int kBens = 12, kServicos = 27, kPrimeira = 5000;
    std::string sql;
    // Keys are 5000 + goods × 100 + services, unique because services stay below 100; 3 goods and
    // 5 services give 5305. All 13 × 28 = 364 notes go to the database in one Exec.
    for (int bens = 0; bens <= kBens; ++bens)
        for (int servicos = 0; servicos <= kServicos; ++servicos)
            sql += Nota{.chave = kPrimeira + bens * 100 + servicos, .itens = bens, .titulos = 0, .servicos = servicos}
                       .Sql();
    TestDatabase::Get().Exec(sql);
    int notas = 0;
    for (int bens = 0; bens <= kBens; ++bens)
        for (int servicos = 0; servicos <= kServicos; ++servicos) {
            SCOPED_TRACE(std::to_string(bens) + " goods, " + std::to_string(servicos) + " services");
            auto paginas = Imprime(imprime_nota_entrada_zelcora, kPrimeira + bens * 100 + servicos);
            ++notas;
            int vistosBens = 0, vistosServicos = 0;
            for (size_t p = 0; p < paginas.size(); ++p)
                for (int linha = 1; linha <= 88; ++linha) {
                    const std::string l = Linha(paginas[p], linha);
                    if (l.find("MATERIAL DE TESTE") != std::string::npos) {
                        ++vistosBens;
                        EXPECT_TRUE(linha >= 26 && linha <= 41) << "page " << p + 1 << ", line " << linha;
                    }
                    if (l.find("SERVIÇO DE TESTE") != std::string::npos) {
                        ++vistosServicos;
                        EXPECT_TRUE(linha >= 42 && linha <= 55) << "page " << p + 1 << ", line " << linha;
                    }
                }
            EXPECT_EQ(vistosBens, bens);
            EXPECT_EQ(vistosServicos, servicos);
        }
    // 13 × 28 = 364, so the loops printed every combination.
    EXPECT_EQ(notas, (kBens + 1) * (kServicos + 1));
}

TEST_F(Transporte, ANoteWhoseCompanyCannotBeReadIsWarnedOfBeforeTheFormGoesOn) {
    // A key no statement takes: the company's statement fails first and is
    // only warned of; the form's own header statement then fails, before
    // any report is opened.
    const double chave = std::numeric_limits<double>::infinity();
    for (TRotinaImpressao rotina : {imprime_nota_entrada_velmora_continuo, ImpressaoNotaEntradaNorbelTavelia}) {
        ui::test::TScript script;
        script.Message("Nota Fiscal não encontrada para impressão.").Answer(ui::mrOk);
        Impressora impressora;
        try {
            rotina(nullptr, &impressora.printer, chave);
            ADD_FAILURE() << "printed";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(e.Message.find("SEQUENCIAL_NOTA_ENTRADA"), std::string::npos) << e.Message;
        }
        EXPECT_TRUE(impressora.paginas.empty());
        EXPECT_EQ(impressora.setups, 0);
        EXPECT_FALSE(impressora.printer.Aberto());
    }
}
