#include "products/U_DocumentoLink.h"

#include <filesystem>

#include "framework/U_TOREL.h"
#include "platform/export/storedcopy.h"

namespace products {

using namespace ui;

void PareceLink(TLabel& rotulo) {
    TLabel* l = &rotulo;
    l->Font.Style = TFontStyles{fsUnderline};
    l->Font.Color = clNavy;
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

rtl::String NomeDocumento(const rtl::String& caminho) {
    const rtl::String nome = rtl::Trim(exporting::BaseName(rtl::Trim(caminho)));
    return nome.empty() ? rtl::String("Nenhum") : nome;
}

rtl::String EscolheDocumento(TOpenDialog& dialogo) {
    if (!dialogo.Execute()) return {};
    std::error_code erro;
    if (!std::filesystem::is_regular_file(dialogo.FileName, erro)) framework::Recusa("O arquivo não foi encontrado!");
    return dialogo.FileName;
}

}  // namespace products
