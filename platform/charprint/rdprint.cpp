#include "platform/charprint/rdprint.h"

#include "platform/charprint/charset.h"
#include "platform/charprint/preview.h"
#include "platform/rtl/devices.h"
#include "platform/rtl/settings.h"
#include "platform/ui/dialogs.h"

#include <cstring>

#include <cstdio>
#include <cstdlib>

namespace charprint {

namespace {

// The room a page is laid out in, kept from one page to the next.
struct Folha {
    // A byte a cell, 0 where the cell holds a character of more bytes (no
    // other cell holds 0: control characters print as blanks).
    String bytes;
    // Those characters by cell, on the rows that any text of other
    // characters than plain ASCII reaches.
    std::vector<std::vector<std::string_view>> largos;
    // Past the last cell a text reached on each row only blanks stand.
    std::vector<size_t> fim;
};

// Appends the lines of a page to OUT, each ended by a line feed, from its
// texts in the order placed.
void Linhas(int linhas, int colunas, const std::vector<const TTextoImpresso*>& textos, Folha& folha, String& out) {
    int altura = linhas;
    for (const TTextoImpresso* t : textos) altura = std::max(altura, t->linha);
    const size_t largura = size_t(colunas), rows = size_t(altura);
    folha.bytes.assign(rows * largura, ' ');
    if (folha.largos.size() < rows) folha.largos.resize(rows);
    for (size_t row = 0; row < rows; ++row) folha.largos[row].clear();
    folha.fim.assign(rows, 0);
    for (const TTextoImpresso* t : textos) {
        const size_t row = size_t(t->linha - 1), col = size_t(t->coluna - 1);
        if (col >= largura) continue;
        char* linha = folha.bytes.data() + row * largura;
        size_t c = col;
        if (OneBytePerCell(t->texto)) {
            c += t->texto.copy(linha + col, largura - col);
        } else {
            auto& largos = folha.largos[row];
            if (largos.empty()) largos.resize(largura);
            for (size_t i = 0; i < t->texto.size() && c < largura; ++c) {
                const size_t start = i;
                const char32_t ch = rtl::utf8::Next(t->texto, i);
                if (i - start > 1) {
                    linha[c] = '\0';
                    largos[c] = std::string_view(t->texto).substr(start, i - start);
                } else {
                    linha[c] = ch < 32 || ch == 127 ? ' ' : char(ch);
                }
            }
        }
        folha.fim[row] = std::max(folha.fim[row], c);
    }
    for (size_t row = 0; row < rows; ++row) {
        const std::string_view linha = std::string_view(folha.bytes).substr(row * largura, folha.fim[row]);
        const size_t inicio = out.size();
        // The runs of bytes between the cells of more bytes, each at once.
        for (size_t c = 0;;) {
            const size_t largo = folha.largos[row].empty() ? linha.npos : linha.find('\0', c);
            out.append(linha.substr(c, largo - c));
            if (largo == linha.npos) break;
            out += folha.largos[row][largo];
            c = largo + 1;
        }
        // Without the blanks at its end.
        size_t ate = out.size();
        while (ate > inicio && out[ate - 1] == ' ') --ate;
        out.resize(ate);
        out += '\n';
    }
}

}  // namespace

std::vector<String> TRelatorio::Pagina(int numero) const {
    std::vector<const TTextoImpresso*> daPagina;
    for (const auto& t : textos)
        if (t.pagina == numero) daPagina.push_back(&t);
    Folha folha;
    String texto;
    Linhas(linhas, colunas, daPagina, folha, texto);
    // A line holds no line feed: control characters print as blanks.
    std::vector<String> out;
    for (size_t inicio = 0; inicio < texto.size();) {
        const size_t fim = texto.find('\n', inicio);
        out.emplace_back(texto, inicio, fim - inicio);
        inicio = fim + 1;
    }
    return out;
}

String TRelatorio::Texto() const {
    // Each text is looked at once, whatever the number of pages.
    std::vector<std::vector<const TTextoImpresso*>> porPagina(size_t(std::max(paginas, 0)));
    for (const auto& t : textos)
        if (t.pagina >= 1 && t.pagina <= paginas) porPagina[size_t(t.pagina - 1)].push_back(&t);
    Folha folha;
    String out;
    for (int p = 1; p <= paginas; ++p) {
        if (p > 1) out += '\f';
        Linhas(linhas, colunas, porPagina[size_t(p - 1)], folha, out);
    }
    return out;
}

std::function<bool(TRDprint&)> TRDprint::SetupDialog = [](TRDprint&) {
    ui::TPrinterSetupDialog dialog(nullptr);
    return dialog.Execute();
};
std::function<void(TRDprint&, const TRelatorio&)> TRDprint::ShowPreview = [](TRDprint& printer,
                                                                              const TRelatorio& r) {
    MostraPreview(printer, r);
};
std::function<void(TRDprint&, const TRelatorio&)> TRDprint::Print = [](TRDprint&, const TRelatorio& r) {
    PrintToDevice(r);
};

namespace {

// The installation's character set; pages laid out while it names none the
// system knows are laid out in the default one (their print is refused).
TPrinterCharset& CharsetOfPages() {
    try {
        return InstalledCharset();
    } catch (const rtl::Exception&) {
        static TPrinterCharset padrao("CP850");
        return padrao;
    }
}

}  // namespace

void TRDprint::Erro(const String& message) {
    if (OnErrorEvent) OnErrorEvent(this, message);
}

void TRDprint::Abrir() {
    if (aberto_) {
        Erro("Erro #01 - (ABRIR) Relatório já foi aberto...");
        return;
    }
    aberto_ = true;
    atual_ = TRelatorio{TamanhoQteLinhas, TamanhoQteColunas, 1, {}};
    // Room for as many texts as the last report took: a program prints the
    // same kind of report again and again.
    atual_.textos.reserve(textosAnteriores_);
    // The installation's settings are read once a report, not once a text.
    charset_ = &CharsetOfPages();
}

void TRDprint::Imp(int linha, int coluna, String texto) { ImpF(linha, coluna, std::move(texto), 0); }

void TRDprint::ImpF(int linha, int coluna, String texto, unsigned estilo) {
    if (!aberto_) {
        Erro("Erro #06 - (IMP/IMPF) Relatório não foi aberto...");
        return;
    }
    // Only the first column of the text is checked; lines past the page
    // size are taken.
    if (linha < 1 || linha > 999 || coluna < 1 || coluna > atual_.colunas) {
        Erro("Erro #09 - (POSIÇÃO INVÁLIDA) Linha " + std::to_string(linha) + ", Coluna " + std::to_string(coluna));
        return;
    }
    // Placed as the printer will print it: one of its characters a cell.
    atual_.textos.emplace_back(atual_.paginas, linha, coluna, charset_->Cells(std::move(texto)), estilo);
}

void TRDprint::NovaPagina() {
    if (!aberto_) {
        Erro("Erro #06 - (IMP/IMPF) Relatório não foi aberto...");
        return;
    }
    ++atual_.paginas;
}

bool TRDprint::Setup() {
    bool ok = SetupDialog(*this);
    if (!ok) Abortar();
    return ok;
}

void TRDprint::Fechar() {
    if (!aberto_) return;
    aberto_ = false;
    TRelatorio relatorio = std::move(atual_);
    atual_ = {};
    textosAnteriores_ = relatorio.textos.size();
    // A page started by a last NovaPagina and left empty is not printed.
    int last = 0;
    for (const auto& t : relatorio.textos) last = std::max(last, t.pagina);
    relatorio.paginas = std::max(last, 1);
    if (OpcoesPreview.Preview)
        ShowPreview(*this, relatorio);
    else
        Print(*this, relatorio);
}

void TRDprint::Abortar() {
    aberto_ = false;
    atual_ = {};
}

void PrintToDevice(const TRelatorio& relatorio, FILE* semImpressora) {
    const String target = rtl::InstallationSetting("TOREL_PRINTER").value_or("");
    // A device the setting does not name is refused before anything goes
    // out, rather than printing somewhere the user does not look; so is no
    // device at all, unless the caller says where the pages go then.
    if (target.empty() && !semImpressora) throw rtl::Exception("Nenhuma impressora de notas configurada (TOREL_PRINTER)");
    if (!target.empty() && !rtl::NamesDevice(target))
        throw rtl::Exception("TOREL_PRINTER não indica uma impressora: \"" + target +
                             "\" (use file:CAMINHO ou command:COMANDO)");
    String texto = relatorio.Texto();
    texto += '\f';
    const String bytes = InstalledCharset().Encode(texto);
    const String erro = target.empty() ? rtl::WriteToStream(semImpressora, bytes) : rtl::WriteToDevice(target, bytes);
    // Pages that did not all go out are no print: the caller must not take
    // the note as printed.
    if (!erro.empty())
        throw rtl::Exception("Não foi possível imprimir em " + (target.empty() ? String("a saída padrão") : target) +
                             ": " + erro);
}

}  // namespace charprint
