/*
 * Manages the PDF document held by the product's technical sheet. The constructor places "+" and
 * "-" buttons on the window's TabGeral page, builds a PDF-only open dialog and makes the document
 * label look and react like a link. Attach and remove first require a sheet code in
 * edtFichaTecnica. They then write CAMINHO_DOCUMENTO straight to FICHA_TECNICA through
 * GravaDocumento, which runs as its own unit. Mostra then copies the result to the label and, only
 * while the product row is edited, to the row. Clicking the label reads the sheet's stored path
 * and opens it, or falls back to attaching when there is none.
 */
#include "products/detail/U_ProdutosDetalheDocumento.h"

#include <memory>

#include "framework/U_Erro.h"
#include "platform/db/database.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/stdctrls.h"
#include "products/sheets/U_DocumentoLink.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"

namespace products {

using namespace ui;
using rtl::String;

namespace {

// Writes the sheet's document (Null removes it) at once, on its own. A code
// that names no sheet stores nothing, and says so rather than pass as done.
void GravaDocumento(const String& codigo, const Variant& caminho) {
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_DocumentoFicha",
                                               "UPDATE TOREL_PCP.FICHA_TECNICA\n"
                                               "   SET CAMINHO_DOCUMENTO = :CAMINHO_DOCUMENTO\n"
                                               " WHERE CODIGO_FICHA_TECNICA = :CODIGO_FICHA_TECNICA"));
    db::TParam* documento = q->ParamByName("CAMINHO_DOCUMENTO");
    // The type is set before the value because the Null passed for a removal carries no type to
    // bind with.
    documento->DataType = db::ftString;
    documento->SetValue(caminho);
    q->ParamByName("CODIGO_FICHA_TECNICA")->SetAsString(codigo);
    q->Database()->RunCommitted([&q, &codigo] {
        q->ExecSQL();
        // The leading space separates this text from "Por favor verifique." when the attach
        // handler appends the error to its message.
        if (q->RowsAffected() == 0) throw rtl::Exception(" Ficha técnica " + codigo + " não encontrada.");
        // Older data may repeat a code: the document would land on sheets
        // the user did not mean.
        if (q->RowsAffected() > 1) throw rtl::Exception(" Mais de uma ficha técnica com o código " + codigo + ".");
    });
}

}  // namespace

TDocumentoFichaTecnica::TDocumentoFichaTecnica(IProdutosDetalhe& produto)
    : rtl::TComponent(&produto.Janela()), produto_(produto) {
    SetName("DocumentoFichaTecnica");
    auto botao = [&produto](const char* nome, const char* caption, const char* dica) {
        // The buttons are owned by the detail window but sit on the TabGeral page.
        auto* b = NewControl<TSpeedButton>(&produto.Janela(), produto.Folha("TabGeral"), nome);
        b->Caption = caption;
        b->Hint = dica;
        b->ShowHint = true;
        return b;
    };
    btnAdicDocumento = botao("btnAdicDocumento", "+", "Anexar documento da ficha técnica");
    btnExcDocumento = botao("btnExcDocumento", "-", "Remover documento da ficha técnica");
    btnAdicDocumento->OnClick = [this](rtl::TComponent* s) { btnAdicDocumentoClick(s); };
    btnExcDocumento->OnClick = [this](rtl::TComponent* s) { btnExcDocumentoClick(s); };
    opdCaminhoDocumento = new TOpenDialog(&produto.Janela());
    opdCaminhoDocumento->SetName("opdCaminhoDocumento");
    opdCaminhoDocumento->Filter = "SomentePDF|*.pdf";
    PareceLink(*produto.Componente<ui::TLabel>("lblNomeDocumento"));
    produto.Componente<ui::TLabel>("lblNomeDocumento")->OnClick = [this](rtl::TComponent* s) { lblNomeDocumentoClick(s); };
}

void TDocumentoFichaTecnica::ExigeFichaTecnica() {
    auto* ficha = produto_.Componente<TDBEdit>("edtFichaTecnica");
    // A missing edit counts as no sheet, and a code made only of spaces counts as empty.
    if (ficha && !rtl::Trim(ficha->Text()).empty()) return;
    if (ficha && ficha->CanFocus()) ficha->SetFocus();
    MessageDlg("É necessário existir uma ficha técnica relacionada ao produto!", mtError, TMsgDlgButtons{mbOK}, 0);
    // The silent abort ends the calling handler after the message, so nothing is written without a
    // sheet.
    rtl::Abort();
}

// The label and the product row's copy of the sheet's document, which is
// shown only: the product's save does not write it.
void TDocumentoFichaTecnica::Mostra(const String& caminho) {
    produto_.Componente<ui::TLabel>("lblNomeDocumento")->Caption = NomeDocumento(caminho);
    db::TQuery* linha = produto_.Produto();
    // Outside edit or insert only the label changes, since writing a field would need the row in
    // edit.
    if (!linha || (linha->State() != db::dsEdit && linha->State() != db::dsInsert)) return;
    db::TField* campo = linha->FieldByName("CAMINHO_DOCUMENTO");
    if (caminho.empty())
        campo->Clear();
    else
        campo->SetAsString(caminho);
}

void TDocumentoFichaTecnica::btnAdicDocumentoClick(rtl::TComponent*) {
    ExigeFichaTecnica();
    const String caminho = EscolheDocumento(*opdCaminhoDocumento);
    // An empty path, with nothing chosen, leaves the label and the sheet as they were.
    if (caminho.empty()) return;
    auto* ficha = produto_.Componente<TDBEdit>("edtFichaTecnica");
    // The label shows the new name before the write; if the write fails, the handler below resets
    // it.
    produto_.Componente<ui::TLabel>("lblNomeDocumento")->Caption = NomeDocumento(caminho);
    try {
        GravaDocumento(rtl::Trim(ficha->Text()), Variant(caminho));
    } catch (const rtl::Exception& e) {
        MessageDlg("Erro ao Anexar o Arquivo. Por favor verifique." + framework::TextoDoErro(e), mtError, TMsgDlgButtons{mbOK}, 0);
        // On a failed write the label and the row's copy are reset with an empty path, even if the
        // sheet held an older document.
        Mostra("");
        return;
    }
    Mostra(caminho);
}

void TDocumentoFichaTecnica::btnExcDocumentoClick(rtl::TComponent*) {
    ExigeFichaTecnica();
    // Removal takes the code from the product row's CODIGO_FICHA_TECNICA, not from the edit's text
    // as attaching does. Without a row the code is empty, and GravaDocumento reports that no sheet
    // was found.
    const String codigo = produto_.Produto() ? produto_.Produto()->FieldByName("CODIGO_FICHA_TECNICA")->AsString() : "";
    GravaDocumento(codigo, Variant::Null());
    // An exception from GravaDocumento is not caught here, so Mostra is skipped and the label
    // keeps the name it had.
    Mostra("");
}

void TDocumentoFichaTecnica::lblNomeDocumentoClick(rtl::TComponent* Sender) {
    TLabel* rotulo = produto_.Componente<ui::TLabel>("lblNomeDocumento");
    try {
        ExigeFichaTecnica();
    } catch (const rtl::EAbort&) {
        // Without a sheet the label returns to "Nenhum" before the abort is passed on.
        rotulo->Caption = "Nenhum";
        throw;
    }
    // "Nenhum" in the label stands for no document, so the click becomes an attach.
    if (rtl::Trim(rotulo->Caption) == "Nenhum") {
        btnAdicDocumentoClick(Sender);
        return;
    }
    // The sheet holds the document: the product row's copy of it may be an
    // older one, undone with the product's changes.
    auto* ficha = produto_.Componente<TDBEdit>("edtFichaTecnica");
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_DocumentoAberto",
                                               "SELECT CAMINHO_DOCUMENTO FROM TOREL_PCP.FICHA_TECNICA\n"
                                               " WHERE CODIGO_FICHA_TECNICA = :CODIGO_FICHA_TECNICA"));
    q->ParamByName("CODIGO_FICHA_TECNICA")->SetAsString(rtl::Trim(ficha->Text()));
    q->Open();
    // A sheet not found and a blank path are treated alike: the copy is cleared and the user is
    // offered an attach.
    const String caminho = q->IsEmpty() ? String() : rtl::Trim(q->FieldByName("CAMINHO_DOCUMENTO")->AsString());
    if (caminho.empty()) {
        Mostra("");
        btnAdicDocumentoClick(Sender);
        return;
    }
    AbreDocumento(caminho);
}

}  // namespace products
