#pragma once
// The document of the product's technical sheet, on the "Geral" tab: the
// label beside the sheet code shows the PDF's file name and opens it, "+"
// attaches one and "-" removes it. The document belongs to the sheet, so a
// change is written to the sheet at once, whatever becomes of the
// product's own pending changes, and holds for every product of the sheet.

#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"

namespace products {

class IProdutosDetalhe;

// Owned by the detail window; the sheet code's edit and the label must
// exist first.
class TDocumentoFichaTecnica : public rtl::TComponent {
public:
    explicit TDocumentoFichaTecnica(IProdutosDetalhe& produto);
    const char* ClassName() const override { return "TDocumentoFichaTecnica"; }

    ui::TSpeedButton* btnAdicDocumento;
    ui::TSpeedButton* btnExcDocumento;
    ui::TOpenDialog* opdCaminhoDocumento;

    void btnAdicDocumentoClick(rtl::TComponent* Sender);
    void btnExcDocumentoClick(rtl::TComponent* Sender);
    // Opens the document, or attaches one when there is none.
    void lblNomeDocumentoClick(rtl::TComponent* Sender);

private:
    void ExigeFichaTecnica();
    void Mostra(const rtl::String& caminho);
    IProdutosDetalhe& produto_;
};

}  // namespace products
