/*
 * Helpers for the windows that show a technical sheet's document: they make a label look and react
 * like a link, let the user pick an existing file, derive the name the link shows, and open the
 * document. A stored path is opened through a copy. An http or https address is downloaded into a
 * stored copy under a cancellable progress window, and the copy is opened only after the download
 * returns. NomeDocumento and AbreDocumento both use NomeArquivo and the same address test.
 */
#include "products/sheets/U_DocumentoLink.h"

#include <filesystem>

#include "framework/U_TOREL.h"
#include "platform/export/storedcopy.h"
#include "platform/http/http.h"
#include "platform/ui/progress.h"

namespace products {

using namespace ui;
using rtl::String;

namespace {

// Case-insensitive prefix test: only TEXTO is lowered, so INICIO must already be lower case.
bool ComecaSemCaixa(const String& texto, const char* inicio) {
    const size_t n = std::char_traits<char>::length(inicio);
    if (texto.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(texto[i])) != inicio[i]) return false;
    return true;
}

bool Endereco(const String& caminho) {
    return ComecaSemCaixa(caminho, "http://") || ComecaSemCaixa(caminho, "https://");
}

// The file name of the document: for an address, of its path alone.
String NomeArquivo(const String& caminho) {
    if (!Endereco(caminho)) return exporting::BaseName(caminho);
    String semConsulta = caminho.substr(0, caminho.find_first_of("?#"));
    // The host starts two characters after the first "//", which the scheme test guarantees is
    // present.
    const size_t servidor = semConsulta.find("//") + 2;
    if (semConsulta.find('/', servidor) == String::npos) return {};
    return exporting::BaseName(semConsulta);
}

}  // namespace

void PareceLink(TLabel& rotulo) {
    TLabel* l = &rotulo;
    l->Font.Style = TFontStyles{fsUnderline};
    l->Font.Color = clNavy;
    // The handlers capture the label's own pointer, so they act only on the label they are
    // installed on.
    l->OnMouseEnter = [l](rtl::TComponent*) {
        l->Cursor = crHandPoint;
        l->Font.Style = TFontStyles{fsBold, fsUnderline};
    };
    l->OnMouseLeave = [l](rtl::TComponent*) {
        l->Cursor = crDefault;
        l->Font.Style = TFontStyles{fsUnderline};
    };
    l->OnMouseDown = [l](rtl::TComponent*) { l->Font.Color = clRed; };
    l->OnMouseUp = [l](rtl::TComponent*) { l->Font.Color = clNavy; };
}

rtl::String EscolheDocumento(TOpenDialog& dialogo) {
    if (!dialogo.Execute()) return {};
    std::error_code erro;
    // Only an existing regular file passes; a directory or a missing path is refused, and the
    // filesystem error code is ignored.
    if (!std::filesystem::is_regular_file(dialogo.FileName, erro)) framework::Recusa("O arquivo não foi encontrado!");
    return dialogo.FileName;
}

String NomeDocumento(const String& caminho) {
    const String nome = rtl::Trim(NomeArquivo(rtl::Trim(caminho)));
    // Blank input, or an address with no path, shows "Nenhum".
    return nome.empty() ? String("Nenhum") : nome;
}

void AbreDocumento(const String& caminho) {
    const String documento = rtl::Trim(caminho);
    if (!Endereco(documento)) {
        exporting::OpenCopyOfFile(documento, exporting::TViewable::Pdf);
        return;
    }
    http::TDownload pedido;
    pedido.Url = documento;
    // The download is bounded by the same size limit as stored copies.
    pedido.MaxBytes = exporting::kLargestStoredCopy;
    const String nome = NomeArquivo(documento);
    // The document goes straight into its copy as it arrives, on a thread of
    // its own: the window shows how far it got and may cancel it.
    exporting::TStoredCopy copia(nome.empty() ? String("documento.pdf") : nome, exporting::TViewable::Pdf);
    try {
        ui::RunWithProgress("Documento", "Aguardando o servidor...", [&](ui::TProgress& progresso) {
            http::Get(
                pedido, [&copia](const char* dados, size_t tamanho) { copia.Write({dados, tamanho}); },
                [&progresso](size_t recebidos, size_t anunciados) {
                    // Progress is reported in KB (bytes >> 10): 1536000 bytes received of 3072000
                    // announced reads "Recebidos 1500 KB de 3000 KB"; a zero announced size omits
                    // the "de" part.
                    if (recebidos > 0)
                        progresso.Report("Recebidos " + std::to_string(recebidos >> 10) + " KB" +
                                         (anunciados > 0 ? " de " + std::to_string(anunciados >> 10) + " KB" : String()) +
                                         " do documento...");
                    // Returning false stops the transfer once the user cancels.
                    return !progresso.Cancelled();
                });
        });
    } catch (const http::EHttpTransport& e) {
        // Only transport failures are rewrapped with a user message; anything else passes through
        // unchanged.
        throw rtl::Exception("Não foi possível obter o documento. " + e.Message);
    }
    // Reached only after the download finished without an exception, so a failed or cancelled
    // fetch opens nothing.
    copia.Open();
}

}  // namespace products
