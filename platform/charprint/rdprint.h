#pragma once
// TRDprint: the host's character-printer component. A report is a set of
// pages of TamanhoQteLinhas lines by TamanhoQteColunas columns; the layouts
// place texts at a line and column, start new pages, and close the report,
// which then shows the preview or prints. The page properties stay on the
// instance from one report to the next. Refusals are reported through
// OnErrorEvent when the host assigned one, silently otherwise, never as an
// exception.

#include <array>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/rtl/rtl.h"

namespace charprint {

using rtl::String;

enum class TLPP { Seis, Oito };
enum class TFonteTamanho { S05cpp, S10cpp, S12cpp, S17cpp, S20cpp, S15cpp };
using enum TLPP;
using enum TFonteTamanho;

// Style bits of ImpF.
enum TEstilo : unsigned {
    NEGRITO = 1, ITALICO = 2, SUBLINHADO = 4, EXPANDIDO = 8,
    COMP10 = 16, COMP12 = 32, COMP17 = 64, COMP20 = 128, COMP15 = 256,
};

// A page as its texts were placed on it: a later text overwrites an earlier
// one cell by cell, control characters stand as blanks, texts past the last
// column are cut; lines past the page size are kept.
class TFolha {
public:
    TFolha(int linhas, int colunas);
    // Blank again, of that size, in the memory it holds.
    void Limpa(int linhas, int colunas);
    // The text at the line and column (1-based) from that cell on, its
    // characters one a cell; `umBytePorCelula` when it is printable ASCII
    // only (OneBytePerCell).
    void Coloca(int linha, int coluna, std::string_view texto, bool umBytePorCelula);
    // Appends the page's lines, each without the blanks at its end and
    // ended by a line feed.
    void Linhas(String& out) const;
    // No fewer bytes than Linhas appends.
    size_t TamanhoMaximo() const;

private:
    size_t largura_ = 0;
    // A byte a cell, 0 where the cell holds a character of more bytes (no
    // other cell holds 0: control characters stand as blanks).
    String bytes_;
    // Those characters' bytes by cell, on the rows that any text of other
    // characters than plain ASCII reaches (temLargos_).
    std::vector<std::vector<std::array<char, 4>>> largos_;
    std::vector<bool> temLargos_;
    // Past the last cell a text reached on each row only blanks stand.
    std::vector<size_t> fim_;
};

// A finished report: its page size and its pages as the printer laid them
// out.
struct TRelatorio {
    int linhas = 66;
    int colunas = 80;
    int paginas = 0;
    // The first pages, as laid out; the others are blank.
    std::vector<TFolha> folhas;

    // Page N (1-based) as lines of text.
    std::vector<String> Pagina(int numero) const;
    // Every page, a form feed between pages.
    String Texto() const;
};

class TPrinterCharset;

class TRDprint : public rtl::TComponent {
public:
    explicit TRDprint(rtl::TComponent* owner = nullptr) : rtl::TComponent(owner) {}
    const char* ClassName() const override { return "TRDprint"; }

    int TamanhoQteLinhas = 66;
    int TamanhoQteColunas = 80;
    TLPP TamanhoQteLPP = Seis;
    TFonteTamanho FonteTamanhoPadrao = S10cpp;
    bool UsaGerenciadorImpr = false;
    struct { bool Preview = false; } OpcoesPreview;

    // Called with the message of each refusal ("Erro #09 - ...").
    std::function<void(TRDprint* sender, const String& message)> OnErrorEvent;

    void Abrir();
    void Imp(int linha, int coluna, std::string_view texto);
    void ImpF(int linha, int coluna, std::string_view texto, unsigned estilo);
    void NovaPagina();
    // The printer set-up dialog over the open report: true on OK; on Cancel
    // the report is abandoned and Fechar prints nothing.
    bool Setup();
    // Ends the report: the preview when set so, else the printing.
    void Fechar();
    void Abortar();

    bool Aberto() const { return aberto_; }

    // How a closed report reaches a person. Tests and the host stand-in
    // replace them; by default the preview window (preview.h) shows the
    // pages, and the print, from there or direct, goes to the print device
    // of the installation's settings.
    static std::function<bool(TRDprint&)> SetupDialog;
    static std::function<void(TRDprint&, const TRelatorio&)> ShowPreview;
    static std::function<void(TRDprint&, const TRelatorio&)> Print;

private:
    void Erro(const String& message);
    bool aberto_ = false;
    TRelatorio atual_;
    int ultimaComTexto_ = 0;  // the last page a text was placed on
    // The pages of the last report, taken again by the next one: a program
    // prints the same kind of report again and again.
    std::vector<TFolha> livres_;
    TPrinterCharset* charset_ = nullptr;  // the pages' character set, while open
};

// Writes the report's pages as plain text in the printer's character set to
// the device of the installation: TOREL_PRINTER "file:PATH" or
// "command:CMD" (a print queue command reading the pages on its input);
// TOREL_PRINTER_CHARSET (default CP850); both are installation settings.
// Without TOREL_PRINTER the pages go to SEMIMPRESSORA when the caller gives
// one (the host stand-in's standard output), else the print is refused.
// Throws when the pages did not all go out: no printer, a setting that
// names no device or no known character set, the device not opened, a
// write or the close failing (a full disk), the command ending with an
// error.
void PrintToDevice(const TRelatorio& relatorio, FILE* semImpressora = nullptr);

}  // namespace charprint
