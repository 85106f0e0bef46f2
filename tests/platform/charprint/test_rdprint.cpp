/*
 * Tests of the character printer: a TRDprint is driven through Abrir, Imp or ImpF, NovaPagina and
 * Fechar, and the TRelatorio it builds is checked as text, one "\n"-ended line per row and "\f"
 * between pages. Capture swaps the printer's process-wide SetupDialog, ShowPreview and Print hooks
 * for recorders, so no dialog or device is reached unless a test puts one back. PrintToDevice is
 * tested on its own: TOREL_PRINTER names a "file:" or "command:" device and TOREL_PRINTER_CHARSET
 * the bytes written. Both variables are process-wide, so each test sets them per case and unsets
 * them before it ends.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/charprint/charset.h"
#include "platform/charprint/rdprint.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/testing.h"
#include "tests/support/uitest.h"

using namespace charprint;

namespace {

// One text placed on page `pagina` (1-based) of a report built by hand.
struct TTexto {
    // Passed as they stand to the page's Coloca, so they are 1-based like the printer's Imp, and a
    // line past the report's size is allowed.
    int pagina, linha, coluna;
    String texto;
};

// Lays the texts out on the report's pages, in order, as the printer does
// with texts it takes as they stand.
void Coloca(TRelatorio& r, const std::vector<TTexto>& textos) {
    // The report's linhas and colunas must be set first, since every page added here takes them; a
    // text on page 3 of an empty report adds three pages.
    for (const TTexto& t : textos) {
        while (r.folhas.size() < size_t(t.pagina)) r.folhas.emplace_back(r.linhas, r.colunas);
        // The sheet is told whether the text is one byte per cell; these texts skip the printer's
        // conversion to its character set.
        r.folhas[size_t(t.pagina - 1)].Coloca(t.linha, t.coluna, t.texto, OneBytePerCell(t.texto));
    }
}

// Catches what the component shows and prints.
struct Capture {
    // errors holds each OnErrorEvent message; previews and prints hold the Texto() of each report
    // handed to the hooks, in order.
    std::vector<std::string> errors, previews, prints;
    // setups counts calls to the setup dialog hook, and setupAnswer is what it returns: false
    // stands for a cancelled dialog.
    int setups = 0;
    bool setupAnswer = true;
    TRDprint printer;

    // The hooks are static, so while a Capture lives every TRDprint uses its recorders, not only
    // its own member printer; the saved originals are taken before the constructor body replaces
    // them.
    decltype(TRDprint::SetupDialog) savedSetup = TRDprint::SetupDialog;
    decltype(TRDprint::ShowPreview) savedPreview = TRDprint::ShowPreview;
    decltype(TRDprint::Print) savedPrint = TRDprint::Print;

    Capture() {
        printer.OnErrorEvent = [this](TRDprint*, const String& m) { errors.push_back(m); };
        // The lambdas keep this, so a Capture must outlive every print it catches.
        TRDprint::SetupDialog = [this](TRDprint&) {
            ++setups;
            return setupAnswer;
        };
        TRDprint::ShowPreview = [this](TRDprint&, const TRelatorio& r) { previews.push_back(r.Texto()); };
        TRDprint::Print = [this](TRDprint&, const TRelatorio& r) { prints.push_back(r.Texto()); };
    }
    // Restoring here also undoes a test's own later swap of a hook, such as the Print set by
    // EachTextTakesOnePrinterCharacterPerCell.
    ~Capture() {
        TRDprint::SetupDialog = savedSetup;
        TRDprint::ShowPreview = savedPreview;
        TRDprint::Print = savedPrint;
    }
};

}  // namespace

// Every refusal comes out as an OnErrorEvent message and the call does nothing else: no exception,
// and the report goes on after it.
TEST(RDprint, RefusalsGoThroughTheErrorEventOnly) {
    Capture c;
    c.printer.TamanhoQteLinhas = 66;
    c.printer.TamanhoQteColunas = 160;
    // Imp before Abrir gives Erro #06, and the second Abrir gives Erro #01 without closing the
    // report already open.
    c.printer.Imp(1, 1, "antes de abrir");
    c.printer.Abrir();
    c.printer.Abrir();
    c.printer.Imp(120, 1, "linha 120 passa");
    c.printer.Imp(1, 161, "coluna 161 não");
    c.printer.Imp(1000, 1, "linha 1000 não");
    c.printer.Imp(0, 5, "linha 0 não");
    // A text that starts inside the margin is not refused: it is cut at the last column instead.
    c.printer.Imp(2, 159, "começa dentro e passa da margem");
    EXPECT_EQ(c.errors, (std::vector<std::string>{
                            "Erro #06 - (IMP/IMPF) Relatório não foi aberto...",
                            "Erro #01 - (ABRIR) Relatório já foi aberto...",
                            "Erro #09 - (POSIÇÃO INVÁLIDA) Linha 1, Coluna 161",
                            "Erro #09 - (POSIÇÃO INVÁLIDA) Linha 1000, Coluna 1",
                            "Erro #09 - (POSIÇÃO INVÁLIDA) Linha 0, Coluna 5",
                        }));
    c.printer.Fechar();
    ASSERT_EQ(c.prints.size(), 1u);
    std::string page = c.prints[0];
    // "começa" at column 159 of 160 keeps only cells 159 and 160: 158 blanks, then "co".
    EXPECT_NE(page.find(std::string(158, ' ') + "co\n"), std::string::npos);  // cut at the last column
    EXPECT_NE(page.find("linha 120 passa"), std::string::npos);

    // Without an event nothing is shown and nothing is thrown.
    TRDprint quiet;
    EXPECT_NO_THROW(quiet.Imp(1, 1, "x"));
}

// The page is 3 rows of 12 columns; ImpF's NEGRITO and COMP12 flags leave no mark in the text.
TEST(RDprint, PagesAreTextGridsWithLaterTextsOverwritingCellByCell) {
    Capture c;
    c.printer.TamanhoQteLinhas = 3;
    c.printer.TamanhoQteColunas = 12;
    c.printer.Abrir();
    c.printer.Imp(1, 1, "AAAAAAAAAA");
    // ÇÃO at column 3 takes cells 3 to 5 of the ten A's, one character a cell, giving
    // "AAÇÃOAAAAA".
    c.printer.ImpF(1, 3, "ÇÃO", NEGRITO | COMP12);
    // Tab and \x01 each take one cell as a blank, so the row reads " a b c" from column 2.
    c.printer.Imp(2, 2, "a\tb\x01" "c");
    c.printer.NovaPagina();
    c.printer.Imp(3, 10, "fim");
    c.printer.NovaPagina();  // the closing page stays empty and is not printed
    c.printer.Fechar();
    ASSERT_EQ(c.prints.size(), 1u);
    EXPECT_EQ(c.prints[0], "AAÇÃOAAAAA\n a b c\n\n\f\n\n         fim\n");
}

// A page as its lines, whether a row holds texts of a byte a cell only,
// other characters, or both.
TEST(RDprint, EachRowOfAPageIsItsTextsCellByCell) {
    // Each report is built by hand through Coloca, and both its whole Texto() and its page 1
    // lines, joined with "\n", must read the same.
    struct Caso {
        const char* nome;
        int linhas, colunas;
        std::vector<TTexto> textos;
        const char* pagina;
    } casos[] = {
        {"a later text over part of an earlier one", 1, 10, {{1, 1, 1, "ABCDEFGH"}, {1, 1, 3, "xy"}}, "ABxyEFGH\n"},
        {"cut at the last column", 2, 5, {{1, 1, 3, "123456"}}, "  123\n\n"},
        {"blanks at the end dropped, at the start kept", 1, 10, {{1, 1, 2, "ab   "}}, " ab\n"},
        {"blanks over a text", 1, 10, {{1, 1, 1, "ABCDEF"}, {1, 1, 4, "   "}}, "ABC\n"},
        {"plain letters over accented ones", 1, 10, {{1, 1, 1, "ÇÇÇÇ"}, {1, 1, 2, "ab"}}, "ÇabÇ\n"},
        {"an accented letter over plain ones", 1, 10, {{1, 1, 1, "abcd"}, {1, 1, 2, "é"}}, "aécd\n"},
        {"accented letters cut at the last column", 1, 3, {{1, 1, 2, "ÁÉÍ"}}, " ÁÉ\n"},
        {"control characters as blanks", 1, 10, {{1, 1, 1, "a\tb\x7F" "c"}}, "a b c\n"},
        {"control characters in long texts", 2, 24,
         {{1, 1, 1, "Rua das Flores ~ 1200\x7F" "A"}, {1, 2, 1, "Rua das Flores\x1F" "fundos"}},
         "Rua das Flores ~ 1200 A\nRua das Flores fundos\n"},
        {"control characters at the end of texts of eight bytes and more", 2, 20,
         {{1, 1, 1, "ABCDEFG\x01"}, {1, 2, 1, "ABCDEFGHIJKLMNOPQ\x7F"}}, "ABCDEFG\nABCDEFGHIJKLMNOPQ\n"},
        {"an accented letter at the end of a text of nine bytes", 1, 8, {{1, 1, 1, "ABCDEFGÉ"}}, "ABCDEFGÉ\n"},
        {"a byte that starts no character over accented letters", 1, 10,
         {{1, 1, 1, "ÁÉÍÓÚ"}, {1, 1, 2, "a\xC3" "b"}}, "Áa\xC3" "bÚ\n"},
        {"rows no text reaches", 3, 10, {{1, 3, 2, "x"}}, "\n\n x\n"},
        {"a row past the page size", 1, 10, {{1, 1, 1, "a"}, {1, 3, 1, "b"}}, "a\n\nb\n"},
        {"rows of both kinds", 2, 10, {{1, 2, 1, "São"}, {1, 1, 1, "Sao"}, {1, 2, 2, "x"}}, "Sao\nSxo\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TRelatorio r;
        r.linhas = c.linhas;
        r.colunas = c.colunas;
        // paginas is set to 1 to match the single page that Coloca grows in folhas.
        r.paginas = 1;
        Coloca(r, c.textos);
        EXPECT_EQ(r.Texto(), c.pagina);
        String linhas;
        for (const String& l : r.Pagina(1)) linhas += l + "\n";
        EXPECT_EQ(linhas, c.pagina);
    }
}

// Pages as the printer lays its texts out, one by one as they are placed:
// each step a text at its line and column, or (line 0) a new page.
TEST(RDprint, TextsPlacedOnThePrinterMakeItsPagesCellByCell) {
    struct Passo {
        int linha, coluna;
        const char* texto;
    };
    struct Caso {
        const char* nome;
        const char* charset;
        int linhas, colunas;
        std::vector<Passo> passos;
        const char* paginas;
    } casos[] = {
        {"a later text over part of an earlier one", "CP850", 1, 10, {{1, 1, "ABCDEFGH"}, {1, 3, "xy"}}, "ABxyEFGH\n"},
        {"texts apart on the same row", "CP850", 1, 10, {{1, 6, "CD"}, {1, 1, "AB"}}, "AB   CD\n"},
        {"cut at the last column", "CP850", 2, 6, {{1, 4, "123456"}, {2, 6, "XYZ"}}, "   123\n     X\n"},
        {"blanks over a text", "CP850", 1, 10, {{1, 1, "ABCDEF"}, {1, 4, "   "}}, "ABC\n"},
        {"accented letters over plain ones and back", "CP850", 2, 10,
         {{1, 1, "abcd"}, {1, 2, "éÇ"}, {2, 1, "ÇÃO"}, {2, 2, "a"}}, "aéÇd\nÇaO\n"},
        {"accented letters cut at the last column", "CP850", 1, 3, {{1, 2, "ÁÉÍ"}}, " ÁÉ\n"},
        {"a sign of three bytes among plain letters", "CP850", 1, 10, {{1, 1, "a░b░c"}, {1, 3, "x"}}, "a░x░c\n"},
        {"characters of four bytes and three", "UTF-8", 1, 10, {{1, 1, "a𝄞b𝄞"}, {1, 2, "€"}}, "a€b𝄞\n"},
        {"control characters as blanks", "CP850", 1, 12, {{1, 1, "XXXXXXXXXX"}, {1, 2, "a\tb\x7F" "c\x01"}},
         "Xa b c XXX\n"},
        {"a row past the page size", "CP850", 1, 10, {{1, 1, "a"}, {3, 2, "b"}}, "a\n\n b\n"},
        {"a page left empty between two, the last one not printed", "CP850", 1, 10,
         {{1, 1, "um"}, {0, 0, ""}, {0, 0, ""}, {1, 1, "três"}, {0, 0, ""}}, "um\n\f\n\ftrês\n"},
        {"an empty text keeps its page", "CP850", 1, 10, {{1, 1, "a"}, {0, 0, ""}, {1, 1, ""}}, "a\n\f\n"},
        {"no text at all", "CP850", 2, 10, {}, "\n\n"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The charset is set before the Capture and Abrir, so the printer converts each text to it
        // as the text is placed.
        setenv("TOREL_PRINTER_CHARSET", caso.charset, 1);
        Capture c;
        c.printer.TamanhoQteLinhas = caso.linhas;
        c.printer.TamanhoQteColunas = caso.colunas;
        c.printer.Abrir();
        // In "characters of four bytes and three", € at column 2 replaces only the first 𝄞: one
        // cell holds one character, whatever its byte count.
        for (const Passo& passo : caso.passos) {
            if (passo.linha == 0)
                c.printer.NovaPagina();
            else
                c.printer.Imp(passo.linha, passo.coluna, passo.texto);
        }
        // A last NovaPagina with nothing placed after it is dropped, but an empty page between two
        // is printed as its blank rows.
        c.printer.Fechar();
        ASSERT_EQ(c.prints.size(), 1u);
        EXPECT_EQ(c.prints[0], caso.paginas);
        EXPECT_TRUE(c.errors.empty());
    }
    unsetenv("TOREL_PRINTER_CHARSET");
}

// One printer, one report after another of other sizes: each report's
// pages hold only its own texts.
TEST(RDprint, EachReportOfAPrinterStartsFromBlankPages) {
    // Each report reuses the one printer and Capture, with new sizes, so leftovers from an earlier
    // report would show in a later one's pages.
    struct Relatorio {
        int linhas, colunas;
        std::vector<std::pair<int, const char*>> textos;  // (column on line 1, or 0: a new page)
        int linhaDosTextos;
        const char* paginas;
    } relatorios[] = {
        {3, 12, {{1, "XXXXXXXXXXXX"}, {3, "ÇÃOÇÃO"}, {0, ""}, {1, "ÉÉÉÉÉÉÉÉÉÉÉÉ"}}, 3,
         "\n\nXXÇÃOÇÃOXXXX\n\f\n\nÉÉÉÉÉÉÉÉÉÉÉÉ\n"},
        {3, 12, {{10, "ab"}}, 3, "\n\n         ab\n"},
        {1, 20, {{15, "ÉÉ"}}, 1, "              ÉÉ\n"},
        {2, 5, {{4, "ab"}}, 2, "\n   ab\n"},
        {4, 20, {{1, "um"}, {0, ""}, {0, ""}, {18, "fim"}}, 4, "\n\n\num\n\f\n\n\n\n\f\n\n\n                 fim\n"},
        {1, 8, {{2, "a"}}, 1, " a\n"},
    };
    // Unset, so the printer works with its default character set in this test.
    unsetenv("TOREL_PRINTER_CHARSET");
    Capture c;
    for (const auto& r : relatorios) {
        SCOPED_TRACE(r.paginas);
        // prints is cleared because the Capture is shared, so prints[0] is always the report just
        // closed.
        c.prints.clear();
        c.printer.TamanhoQteLinhas = r.linhas;
        c.printer.TamanhoQteColunas = r.colunas;
        c.printer.Abrir();
        for (const auto& [coluna, texto] : r.textos) {
            if (coluna == 0)
                c.printer.NovaPagina();
            else
                c.printer.Imp(r.linhaDosTextos, coluna, texto);
        }
        c.printer.Fechar();
        ASSERT_EQ(c.prints.size(), 1u);
        EXPECT_EQ(c.prints[0], r.paginas);
    }
}

// With Preview set, Fechar hands the report to ShowPreview and not to Print; Setup returns what
// the dialog hook answered.
TEST(RDprint, PreviewOrPrintAndACancelledSetupPrintsNothing) {
    Capture c;
    c.printer.OpcoesPreview.Preview = true;
    c.printer.Abrir();
    c.printer.Imp(1, 1, "ver");
    EXPECT_TRUE(c.printer.Setup());
    c.printer.Fechar();
    EXPECT_EQ(c.previews.size(), 1u);
    EXPECT_TRUE(c.prints.empty());

    c.printer.OpcoesPreview.Preview = false;
    // A cancelled setup abandons the report: Fechar prints nothing and leaves the printer closed.
    c.setupAnswer = false;
    c.printer.Abrir();
    c.printer.Imp(1, 1, "cancelado");
    EXPECT_FALSE(c.printer.Setup());
    c.printer.Fechar();
    EXPECT_TRUE(c.prints.empty());
    EXPECT_FALSE(c.printer.Aberto());
    EXPECT_EQ(c.setups, 2);

    // Abandoned, the instance opens the next report without refusal.
    c.printer.Abrir();
    // Abortar closes the open report, so the next Abrir gives no Erro #01.
    c.printer.Abortar();
    c.printer.Abrir();
    EXPECT_TRUE(c.errors.empty());
}

// Sizes, line spacing, font and Tag stay set across Abrir and Fechar; "123456" is cut to five
// columns in both reports.
TEST(RDprint, PagePropertiesStayOnTheInstanceBetweenReports) {
    Capture c;
    c.printer.TamanhoQteLinhas = 2;
    c.printer.TamanhoQteColunas = 5;
    c.printer.TamanhoQteLPP = Oito;
    c.printer.FonteTamanhoPadrao = S17cpp;
    c.printer.Tag = 1;
    for (int i = 0; i < 2; ++i) {
        c.printer.Abrir();
        c.printer.Imp(1, 1, "123456");
        c.printer.Fechar();
    }
    EXPECT_EQ(c.prints, (std::vector<std::string>{"12345\n\n", "12345\n\n"}));
    EXPECT_EQ(c.printer.TamanhoQteLPP, Oito);
    EXPECT_EQ(c.printer.FonteTamanhoPadrao, S17cpp);
    EXPECT_EQ(c.printer.Tag, 1);
}

TEST(RDprint, ThePrintDeviceWritesThePrintersCharacterSet) {
    std::string path = testing::TempDir() + "/rdprint_device_" + std::to_string(getpid()) + ".txt";
    setenv("TOREL_PRINTER", ("file:" + path).c_str(), 1);
    setenv("TOREL_PRINTER_CHARSET", "ISO-8859-1", 1);
    TRelatorio r;
    r.linhas = 1;
    r.colunas = 10;
    r.paginas = 2;
    Coloca(r, {{1, 1, 1, "AÇÃO"}, {2, 1, 1, "€"}});
    // The device writes ISO-8859-1 bytes, Ç as 0xC7 and Ã as 0xC3, and a form feed after every
    // page, the last one too.
    PrintToDevice(r);
    // Unset before the checks below, so a failed ASSERT does not leave them set for the tests that
    // follow.
    unsetenv("TOREL_PRINTER");
    unsetenv("TOREL_PRINTER_CHARSET");
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[64];
    size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    std::remove(path.c_str());
    // A character the set lacks takes its one cell as "?", never more.
    EXPECT_EQ(std::string(buf, n), "A\xC7\xC3O\n\f?\n\f");
}

// Each text becomes its printer characters when it is placed, one a cell:
// composed, then a character the printer lacks as one that reads like it
// or "?", a character of no width in no cell. The text between two marks
// keeps the width of its cells, on the page and on the paper.
TEST(RDprint, EachTextTakesOnePrinterCharacterPerCell) {
    // Which texts go out as their bytes: printable ASCII alone, of any
    // length (the check reads eight bytes a step), and no text at all.
    for (const char* ascii : {"", "A", "LTDA 123", "NOTA DE ENTRADA 0042", "~ !"})
        EXPECT_TRUE(charprint::OneBytePerCell(ascii)) << ascii;
    // Cases for false: a non-ASCII letter, DEL at the end of an eight-byte run, a leading tab, and
    // \x01 at the end of a 16-byte text.
    for (const char* other : {"CAFÉ", "NOTA DE ENTRADA 004\x7f", "\tA", "ABCDEFGHIJKLMNO\x01"})
        EXPECT_FALSE(charprint::OneBytePerCell(other)) << other;
    // An empty view with no data counts as one byte per cell, like the empty string.
    EXPECT_TRUE(charprint::OneBytePerCell(std::string_view()));
    // texto is what Imp gets and celulas what the page must hold after conversion to charset.
    struct Caso {
        const char* charset;
        const char* texto;
        const char* celulas;
    } casos[] = {
        {"CP850", "CAFÉ € BAR LTDA", "CAFÉ ? BAR LTDA"},
        {"CP850", "Loja… Ltda", "Loja. Ltda"},
        {"CP850", "Marca™ Ltda", "Marca? Ltda"},
        {"CP850", "Sul—Norte – Leste", "Sul-Norte - Leste"},
        {"CP850", "“Aspas” ‘simples’", "\"Aspas\" 'simples'"},
        {"CP850", "Zero\u200BLargura\uFEFF\u00AD", "ZeroLargura"},
        {"CP850", "JOSE\u0301 E\u0301LIO C\u0327A", "JOSÉ ÉLIO ÇA"},
        {"CP850", "Łódź Ćevapi Şişli Ő", "Lódz Cevapi Sisli O"},
        {"CP850", "Москва Ltda", "?????? Ltda"},
        {"CP850", "東京 Ltda", "?? Ltda"},
        {"CP850", "q\u0303 \uFF21\uFF22", "q AB"},
        {"CP850", "Tab\tfim", "Tab fim"},
        {"CP850", "Rua das Flores\t~ 12\x7F" "A", "Rua das Flores ~ 12 A"},
        {"CP850", "Av. Brasil 1200\x1F" "fundos", "Av. Brasil 1200 fundos"},
        {"ASCII", "Açaí Ñandú ª", "Acai Nandu a"},
        {"ISO-8859-1", "São € Œ", "São ? ?"},
        {"UTF-8", "Łódź € E\u0301\u200B", "Łódź € É"},
    };
    const std::string path = testing::TempDir() + "/rdprint_celulas_" + std::to_string(getpid()) + ".txt";
    setenv("TOREL_PRINTER", ("file:" + path).c_str(), 1);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.charset) + " " + c.texto);
        setenv("TOREL_PRINTER_CHARSET", c.charset, 1);
        // The closing "]" goes at column 2 + largura, right after the expected cells, so a text
        // taking more or fewer cells moves the "]" out of place or overwrites it.
        const int largura = rtl::Length(c.celulas);
        Capture capture;
        TRelatorio pagina;
        // Swapped after the Capture saved the hooks, so its destructor still restores the original
        // Print; this one keeps the page and also sends it to the device file.
        TRDprint::Print = [&](TRDprint&, const TRelatorio& r) {
            pagina = r;
            PrintToDevice(r);
        };
        // One row only, so the page and the file hold a single line.
        capture.printer.TamanhoQteLinhas = 1;
        capture.printer.Abrir();
        capture.printer.Imp(1, 1, "[");
        capture.printer.Imp(1, 2, c.texto);
        capture.printer.Imp(1, 2 + largura, "]");
        capture.printer.Fechar();
        EXPECT_EQ(pagina.Pagina(1), std::vector<String>{"[" + std::string(c.celulas) + "]"});
        // On the paper: a character a byte, the line as wide as its cells.
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buf[256];
        const size_t n = std::fread(buf, 1, sizeof buf, f);
        std::fclose(f);
        const std::string linha(buf, n);
        // In UTF-8 a character can take several bytes, so the one-byte-per-cell count of the file
        // holds only for the other sets.
        if (std::string(c.charset) != "UTF-8") {
            // Two bytes for "[" and "]", two for the "\n" and "\f" that end the page.
            EXPECT_EQ(linha.size(), size_t(largura) + 2 + 2) << linha;  // "\n\f"
        }
    }
    unsetenv("TOREL_PRINTER");
    unsetenv("TOREL_PRINTER_CHARSET");
    std::remove(path.c_str());
}

TEST(RDprint, APrintWhosePagesDidNotAllGoOutFails) {
    const std::string path = testing::TempDir() + "/rdprint_fila_" + std::to_string(getpid()) + ".txt";
    TRelatorio r;
    r.linhas = 2;
    r.colunas = 80;
    // The x's and the page number take 74 columns at most, under the 80-column width.
    r.paginas = 2000;  // more than a pipe holds, so a command that reads nothing breaks the write
    for (int p = 1; p <= r.paginas; ++p) Coloca(r, {{p, 1, 1, std::string(70, 'x') + std::to_string(p)}});
    struct Caso {
        std::string device;
        bool imprime;
    } casos[] = {
        {"command:cat > " + path, true},
        {"command:exit 3", false},         // stops reading at once
        {"command:cat > /dev/null; false", false},  // reads everything, then fails
        {"command:kill -9 $$", false},
        {"command:head -c 10 > /dev/null", false},  // reads a little, then ends well
        {"file:/dev/full", false},           // a full disk
        {"file:" + testing::TempDir() + "/sem_pasta/x.txt", false},
        {"file:" + path, true},
    };
    setenv("TOREL_PRINTER_CHARSET", "UTF-8", 1);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.device);
        // Removed first, so a success case cannot pass on a file left by an earlier case.
        std::remove(path.c_str());
        setenv("TOREL_PRINTER", c.device.c_str(), 1);
        if (c.imprime) {
            PrintToDevice(r);
            FILE* f = std::fopen(path.c_str(), "rb");
            ASSERT_NE(f, nullptr);
            std::fseek(f, 0, SEEK_END);
            // Texto() puts "\f" only between the 2000 pages, 1999 of them, while the device writes
            // one after each, hence one byte more.
            EXPECT_EQ(std::ftell(f), long(r.Texto().size() + 1));
            std::fclose(f);
        } else {
            try {
                PrintToDevice(r);
                ADD_FAILURE() << "printed";
            } catch (const rtl::Exception& e) {
                // rfind at position 0 checks that the message starts with the device's prefix,
                // whatever reason follows it.
                EXPECT_EQ(e.Message.rfind("Não foi possível imprimir em " + c.device + ": ", 0), 0u) << e.Message;
            }
        }
    }
    std::remove(path.c_str());
    unsetenv("TOREL_PRINTER");
    unsetenv("TOREL_PRINTER_CHARSET");
}

// No printer set up is no print: the pages go to the stream the caller
// gives for that case (the host stand-in's standard output), else the
// print is refused, as are settings that cannot be read.
TEST(RDprint, WithoutAPrinterThePagesGoOnlyWhereTheCallerSays) {
    TRelatorio r;
    r.linhas = 1;
    r.colunas = 20;
    r.paginas = 1;
    Coloca(r, {{1, 1, 1, "NOTA 000123"}});
    const std::string conf = testing::TempDir() + "/rdprint_sem_conf_" + std::to_string(getpid());
    const std::string saida = testing::TempDir() + "/rdprint_saida_" + std::to_string(getpid()) + ".txt";
    setenv("TOREL_PRINTER_CHARSET", "UTF-8", 1);
    // Each case combines the printer variable, a settings file, and the stream passed to
    // PrintToDevice.
    const struct {
        const char* printer;   // nullptr: not set
        const char* settings;  // nullptr: not named
        const char* stream;    // the caller's stream for no printer; nullptr: none
        std::string error;     // the message's start; empty: printed to the stream
    } casos[] = {
        {nullptr, nullptr, nullptr, "Nenhuma impressora de notas configurada (TOREL_PRINTER)"},
        {"", nullptr, nullptr, "Nenhuma impressora de notas configurada (TOREL_PRINTER)"},
        {nullptr, conf.c_str(), saida.c_str(),
         "Não foi possível ler o arquivo de configurações da instalação " + conf + ": o arquivo não existe"},
        {nullptr, nullptr, "/dev/full", "Não foi possível imprimir em a saída padrão: o disco está cheio"},
        {nullptr, nullptr, saida.c_str(), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.printer ? c.printer : "(unset)") + " " + (c.stream ? c.stream : "(no stream)"));
        if (c.printer)
            setenv("TOREL_PRINTER", c.printer, 1);
        else
            unsetenv("TOREL_PRINTER");
        if (c.settings)
            setenv("TOREL_SETTINGS", c.settings, 1);
        else
            unsetenv("TOREL_SETTINGS");
        // Removed before the stream reopens it, so the read below sees only this case's bytes.
        std::remove(saida.c_str());
        FILE* stream = c.stream ? std::fopen(c.stream, "wb") : nullptr;
        try {
            PrintToDevice(r, stream);
            // A print that returns when an error was expected fails here.
            EXPECT_EQ(c.error, "") << "printed";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message.rfind(c.error, 0), 0u) << e.Message;
            // An empty prefix matches any message at position 0, so this check makes an unexpected
            // exception fail.
            EXPECT_NE(c.error, "") << e.Message;
        }
        // Closed before the read below, so all the written bytes are in the file.
        if (stream) std::fclose(stream);
        if (c.error.empty()) {
            FILE* f = std::fopen(saida.c_str(), "rb");
            ASSERT_NE(f, nullptr);
            char buf[64];
            const size_t n = std::fread(buf, 1, sizeof buf, f);
            std::fclose(f);
            // One row of 20 columns, trailing blanks dropped, then the page's form feed.
            EXPECT_EQ(std::string(buf, n), "NOTA 000123\n\f");
        }
    }
    std::remove(saida.c_str());
    unsetenv("TOREL_PRINTER");
    unsetenv("TOREL_SETTINGS");
    unsetenv("TOREL_PRINTER_CHARSET");
}

// The real setup dialog and preview window run under the script: an OK makes Setup true, and
// Fechar opens TRDpreview.
TEST(RDprint, SetupAsksThePrinterDialogAndThePreviewIsAWindow) {
    TRDprint printer;
    printer.OpcoesPreview.Preview = true;
    ui::test::TScript script;
    // Script steps are queued before the actions they answer; the page memo joins rows with
    // "\r\n".
    script.PrinterSetup().Answer(ui::mrOk);
    script.Window("TRDpreview").Do("reads the page", [](ui::test::TUser& user) {
        EXPECT_EQ(user.Find<ui::TMemo>("MemoPagina").Lines.Text(), "NOTA 000123\r\n");
    }).Close();
    printer.TamanhoQteLinhas = 1;
    printer.Abrir();
    printer.Imp(1, 1, "NOTA 000123");
    EXPECT_TRUE(printer.Setup());
    printer.Fechar();

    // A cancelled dialog makes Setup false and abandons the report, so no TRDpreview window is
    // queued for this Fechar.
    script.PrinterSetup().Cancel();
    printer.Abrir();
    EXPECT_FALSE(printer.Setup());
    printer.Fechar();  // abandoned: no preview window opens
}

// The preview a layout's Fechar shows: one page at a time, paging, and
// "Imprimir" sending the pages to the installation's printer with the
// checks of a direct print (a printer that cannot take them says so and the
// preview stays open to try again); Esc ends it.
TEST(RDprint, ThePreviewPagesPrintsAsADirectPrintDoesAndClosesWithEsc) {
    const std::string saida = testing::TempDir() + "/rdprint_preview_" + std::to_string(getpid()) + ".txt";
    std::remove(saida.c_str());
    setenv("TOREL_PRINTER_CHARSET", "UTF-8", 1);
    // A device in a folder that does not exist, so the first Imprimir in the preview fails.
    setenv("TOREL_PRINTER", ("file:" + testing::TempDir() + "/sem_pasta/x.txt").c_str(), 1);
    TRDprint printer;
    printer.TamanhoQteLinhas = 2;
    printer.TamanhoQteColunas = 20;
    printer.OpcoesPreview.Preview = true;
    ui::test::TScript script;
    auto pagina = [](ui::test::TUser& u) { return u.Find<ui::TMemo>("MemoPagina").Lines.Text(); };
    auto rotulo = [](ui::test::TUser& u) { return u.Find<ui::TLabel>("L_Pagina").Caption; };
    script.Window("TRDpreview")
        .Do("reads page 1", [&](ui::test::TUser& u) {
            EXPECT_EQ(pagina(u), "NOTA 000123\r\n\r\n");
            EXPECT_EQ(rotulo(u), "Página 1 de 3");
            // On page 1 the previous-page button is off, as the next-page button is on the last
            // page.
            EXPECT_FALSE(u.Find<ui::TButton>("B_Anterior").Enabled());
        })
        .Click("B_Ultima")
        .Do("reads page 3", [&](ui::test::TUser& u) {
            EXPECT_EQ(pagina(u), "FIM\r\n\r\n");
            EXPECT_EQ(rotulo(u), "Página 3 de 3");
            EXPECT_FALSE(u.Find<ui::TButton>("B_Proxima").Enabled());
        })
        .Click("B_Anterior")
        .Do("reads page 2", [&](ui::test::TUser& u) { EXPECT_EQ(pagina(u), "\r\n      AÇÃO\r\n"); })
        .Click("B_Imprimir")
        .Do("a printer that is there", [&](ui::test::TUser&) { setenv("TOREL_PRINTER", ("file:" + saida).c_str(), 1); })
        .Click("B_Imprimir")
        .Press(ui::VK_ESCAPE);
    // Answers the error message of the first Imprimir; the preview stays open for the second, made
    // after TOREL_PRINTER points at saida.
    script.MessageContaining("Não foi possível imprimir em file:").Answer(ui::mrOk);
    printer.Abrir();
    printer.Imp(1, 1, "NOTA 000123");
    printer.NovaPagina();
    // AÇÃO at row 2, column 7 of page 2: six blanks before it.
    printer.Imp(2, 7, "AÇÃO");
    printer.NovaPagina();
    printer.Imp(1, 1, "FIM");
    printer.Fechar();
    // Checks that every scripted window, click and message came, in order.
    script.Verify();
    // Unset before reading the file, so a failed ASSERT does not leave them set.
    unsetenv("TOREL_PRINTER");
    unsetenv("TOREL_PRINTER_CHARSET");
    FILE* f = std::fopen(saida.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[256];
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    std::remove(saida.c_str());
    // Written by hand: the three pages, each followed by a form feed.
    EXPECT_EQ(std::string(buf, n), "NOTA 000123\n\n\f\n      AÇÃO\n\fFIM\n\n\f");
    // Closing the preview with Esc also ends the report.
    EXPECT_FALSE(printer.Aberto());
}
