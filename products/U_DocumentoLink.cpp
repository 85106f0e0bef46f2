/*
 * Handles a document path that is either a local file or an http(s) address. It gives the name
 * shown for it, a file chooser that refuses missing files, and opening: a local copy of a file, or
 * a size-capped download opened as a stored copy. PareceLink gives a label the link's look and
 * mouse feedback.
 */
#include "products/U_DocumentoLink.h"

#include <filesystem>

#include "framework/U_TOREL.h"
#include "platform/export/storedcopy.h"
#include "platform/http/http.h"

namespace products {

using namespace ui;
using rtl::String;

namespace {

// Lowers only the text's characters, so `inicio` must be written in lower case; a text shorter
// than `inicio` never matches.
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
    const size_t servidor = semConsulta.find("//") + 2;
    if (semConsulta.find('/', servidor) == String::npos) return {};
    return exporting::BaseName(semConsulta);
}

}  // namespace

void PareceLink(TLabel& rotulo) {
    TLabel* l = &rotulo;
    l->Font.Style = TFontStyles{fsUnderline};
    l->Font.Color = clNavy;
    // The handlers capture the label's address; they keep working only while that label exists.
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
    // A cancelled dialog gives an empty path.
    if (!dialogo.Execute()) return {};
    std::error_code erro;
    // The error_code overload reports a failed check as false, so an unreadable path is refused
    // like a missing one.
    if (!std::filesystem::is_regular_file(dialogo.FileName, erro)) framework::Recusa("O arquivo não foi encontrado!");
    return dialogo.FileName;
}

String NomeDocumento(const String& caminho) {
    const String nome = rtl::Trim(NomeArquivo(rtl::Trim(caminho)));
    // The path is trimmed before its name is taken and the name after, so a blank path, or an
    // address with no path, shows as "Nenhum".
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
    // The download is capped at kLargestStoredCopy bytes. Only transport errors get the message
    // prefix; other exceptions pass through unchanged.
    pedido.MaxBytes = exporting::kLargestStoredCopy;
    String bytes;
    try {
        bytes = http::Get(pedido);
    } catch (const http::EHttpTransport& e) {
        throw rtl::Exception("Não foi possível obter o documento. " + e.Message);
    }
    String nome = NomeArquivo(documento);
    // An address with no file name opens as "documento.pdf".
    exporting::OpenStoredCopy(nome.empty() ? String("documento.pdf") : nome, bytes, exporting::TViewable::Pdf);
}

}  // namespace products
