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

TFolha::TFolha(int linhas, int colunas) { Limpa(linhas, colunas); }

void TFolha::Limpa(int linhas, int colunas) {
    const size_t rows = size_t(std::max(linhas, 0)), largura = size_t(std::max(colunas, 0));
    if (largura == largura_) {
        // Past the last cell a text reached on a row only blanks stand: the
        // cells before it are blanked, the rest are blank already.
        for (size_t row = 0; row < std::min(rows, fim_.size()); ++row)
            std::memset(bytes_.data() + row * largura_, ' ', fim_[row]);
        bytes_.resize(rows * largura_, ' ');
    } else {
        largura_ = largura;
        bytes_.assign(rows * largura_, ' ');
    }
    // The cells' bytes of characters of more bytes stay: only a cell that
    // holds 0 is read there, and it is written with them.
    largos_.resize(rows);
    fim_.assign(rows, 0);
    temLargos_.assign(rows, false);
}

void TFolha::Coloca(int linha, int coluna, std::string_view texto, bool umBytePorCelula) {
    if (linha < 1 || coluna < 1) return;
    const size_t row = size_t(linha - 1), col = size_t(coluna - 1);
    if (col >= largura_) return;
    if (row >= fim_.size()) {
        bytes_.resize((row + 1) * largura_, ' ');
        largos_.resize(row + 1);
        fim_.resize(row + 1, 0);
        temLargos_.resize(row + 1, false);
    }
    char* cells = bytes_.data() + row * largura_;
    size_t c = col;
    if (umBytePorCelula) {
        const size_t n = std::min(texto.size(), largura_ - col);
        std::memcpy(cells + col, texto.data(), n);
        c += n;
    } else {
        auto& largos = largos_[row];
        if (largos.size() < largura_) largos.resize(largura_);
        temLargos_[row] = true;
        for (size_t i = 0; i < texto.size() && c < largura_; ++c) {
            // A plain ASCII byte is a character of its own.
            if (const unsigned char b = static_cast<unsigned char>(texto[i]); b < 0x80) {
                cells[c] = b < 32 || b == 127 ? ' ' : char(b);
                ++i;
                continue;
            }
            const size_t start = i;
            const char32_t ch = rtl::utf8::Next(texto, i);
            if (i - start > 1) {
                cells[c] = '\0';
                largos[c] = {};
                texto.copy(largos[c].data(), std::min<size_t>(i - start, 4), start);
            } else {
                cells[c] = ch < 32 || ch == 127 ? ' ' : char(ch);
            }
        }
    }
    fim_[row] = std::max(fim_[row], c);
}

void TFolha::Linhas(String& out) const {
    for (size_t row = 0; row < fim_.size(); ++row) {
        const std::string_view linha = std::string_view(bytes_).substr(row * largura_, fim_[row]);
        const size_t inicio = out.size();
        // The runs of bytes between the cells of more bytes, each at once.
        for (size_t c = 0;;) {
            const size_t largo = temLargos_[row] ? linha.find('\0', c) : linha.npos;
            out.append(linha.substr(c, largo - c));
            if (largo == linha.npos) break;
            const auto& bytes = largos_[row][largo];
            out.append(bytes.data(), strnlen(bytes.data(), bytes.size()));
            c = largo + 1;
        }
        // Without the blanks at its end.
        size_t ate = out.size();
        while (ate > inicio && out[ate - 1] == ' ') --ate;
        out.resize(ate);
        out += '\n';
    }
}

size_t TFolha::TamanhoMaximo() const {
    size_t n = 0;
    for (size_t row = 0; row < fim_.size(); ++row) n += fim_[row] * (temLargos_[row] ? 4 : 1) + 1;
    return n;
}

namespace {

// Appends page N of the report to OUT as laid out; a page past those laid
// out is blank.
void EscrevePagina(const TRelatorio& r, int numero, String& out) {
    if (numero >= 1 && size_t(numero) <= r.folhas.size())
        r.folhas[size_t(numero - 1)].Linhas(out);
    else
        TFolha(r.linhas, r.colunas).Linhas(out);
}

}  // namespace

std::vector<String> TRelatorio::Pagina(int numero) const {
    String texto;
    EscrevePagina(*this, numero, texto);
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
    String out;
    size_t tamanho = size_t(std::max(paginas, 0));
    for (const TFolha& folha : folhas) tamanho += folha.TamanhoMaximo();
    out.reserve(tamanho);
    for (int p = 1; p <= paginas; ++p) {
        if (p > 1) out += '\f';
        EscrevePagina(*this, p, out);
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
    ultimaComTexto_ = 0;
    atual_.folhas.reserve(livres_.size());
    // The installation's settings are read once a report, not once a text.
    charset_ = &CharsetOfPages();
}

void TRDprint::Imp(int linha, int coluna, std::string_view texto) { ImpF(linha, coluna, texto, 0); }

void TRDprint::ImpF(int linha, int coluna, std::string_view texto, unsigned) {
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
    // Laid out on its page at once, as the printer will print it: one of
    // its characters a cell.
    auto& folhas = atual_.folhas;
    while (folhas.size() < size_t(atual_.paginas)) {
        if (livres_.empty()) {
            folhas.emplace_back(atual_.linhas, atual_.colunas);
        } else {
            folhas.push_back(std::move(livres_.back()));
            livres_.pop_back();
            folhas.back().Limpa(atual_.linhas, atual_.colunas);
        }
    }
    if (OneBytePerCell(texto))
        folhas.back().Coloca(linha, coluna, texto, true);
    else
        folhas.back().Coloca(linha, coluna, charset_->Cells(String(texto)), false);
    ultimaComTexto_ = atual_.paginas;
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
    // A page started by a last NovaPagina and left empty is not printed.
    relatorio.paginas = std::max(ultimaComTexto_, 1);
    if (OpcoesPreview.Preview)
        ShowPreview(*this, relatorio);
    else
        Print(*this, relatorio);
    // Kept for the next report, up to a bound on the memory held.
    constexpr size_t kPaginasGuardadas = 100;
    for (TFolha& folha : relatorio.folhas)
        if (livres_.size() < kPaginasGuardadas) livres_.push_back(std::move(folha));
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
