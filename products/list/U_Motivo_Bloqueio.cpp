/*
 * Builds the reason dialog's controls and popup menu, and wires them to its handlers. Every way of
 * taking a number (leaving the edit, Enter, a pick through F3 or the button, and OK) goes through
 * LocalizaMotivoBloqueio, which fills the description label or aborts. The caller can therefore
 * read edtMotivo as a known reason once the dialog returns OK. Both the search and the lookup
 * filter on tipoMotivo, so it must be set before the dialog is shown.
 */
#include "products/list/U_Motivo_Bloqueio.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_TOREL.h"
#include "platform/rtl/strings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"

namespace products {

using namespace ui;
using rtl::Variant;

TF_Motivo_Bloqueio::TF_Motivo_Bloqueio(rtl::TComponent* owner) : TFilter(owner) {
    SetName("F_Motivo_Bloqueio");
    Caption = "Informe o motivo...";
    Width = 460;
    Height = 110;

    lblMotivo = NewControl<TLabel>(this, this, "lblMotivo");
    lblMotivo->Caption = "Motivo";
    lblMotivo->Left = 8;
    lblMotivo->Top = 48;
    edtMotivo = NewControl<framework::TNumEdit>(this, this, "edtMotivo");
    edtMotivo->SetDecimals(0);
    edtMotivo->Left = 8;
    edtMotivo->Top = 64;
    edtMotivo->Width = 80;
    lblMotivo->SetFocusControl(edtMotivo);
    btnMotivo = NewControl<TSpeedButton>(this, this, "btnMotivo");
    btnMotivo->Caption = "...";
    btnMotivo->Left = 90;
    btnMotivo->Top = 64;
    btnMotivo->Width = 23;
    btnMotivo->Height = 21;
    txtMotivo = NewControl<TLabel>(this, this, "txtMotivo");
    txtMotivo->Caption = "";
    txtMotivo->Left = 118;
    txtMotivo->Top = 68;

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    // Each popup item only clicks its button, so Enter and Escape act exactly as the base dialog's
    // OK and Cancel buttons do.
    auto item = [this](const char* nome, const char* caption, Word tecla, TSpeedButton* botao) {
        auto* m = new TMenuItem(this);
        m->SetName(nome);
        m->Caption = caption;
        m->ShortCut = ShortCut(tecla, {});
        m->OnClick = [botao](rtl::TComponent*) { botao->Click(); };
        PopupMenu1->Items()->Add(m);
        return m;
    };
    OK1 = item("OK1", "&OK", VK_RETURN, B_OK);
    Cancela1 = item("Cancela1", "&Cancela", VK_ESCAPE, B_Cancela);
    SetPopupMenu(PopupMenu1);

    OnShow = [this](rtl::TComponent* s) { FormShow(s); };
    btnMotivo->OnClick = [this](rtl::TComponent* s) { btnMotivoClick(s); };
    edtMotivo->OnExit = [this](rtl::TComponent* s) { edtMotivoExit(s); };
    edtMotivo->OnKeyDown = [this](rtl::TComponent* s, Word& k, TShiftState sh) { edtMotivoKeyDown(s, k, sh); };
}

// Each showing starts empty: 0 is the edit's value for no reason, and the label is cleared to
// match.
void TF_Motivo_Bloqueio::FormShow(rtl::TComponent*) {
    edtMotivo->SetValue(0);
    txtMotivo->Caption = "";
}

void TF_Motivo_Bloqueio::btnMotivoClick(rtl::TComponent*) {
    framework::FocaControle(edtMotivo);
    // The search lists only active reasons of the dialog's kind; a Null result, nothing chosen,
    // leaves the edit as it was.
    const Variant escolhido = framework::F_PesquisaGlobal5->Open(
        "SELECT MBM.ID_MOTIVO_BLOQUEIO_MATERIAL \"Código\",        MBM.DESCRICAO \"Descrição\"   FROM "
        "TOREL_MAT.MOTIVO_BLOQUEIO_MATERIAL MBM  WHERE MBM.ATIVO = 1    AND MBM.TIPO = " +
            rtl::QuotedStr(tipoMotivo),
        1, 2, 3, framework::pgWordSearch, "");
    if (escolhido.IsNull()) return;
    edtMotivo->SetValue(escolhido.AsDouble());
    // The picked reason is looked up at once, so its description shows without leaving the edit.
    LocalizaMotivoBloqueio(edtMotivo->Value());
}

void TF_Motivo_Bloqueio::edtMotivoExit(rtl::TComponent*) { LocalizaMotivoBloqueio(edtMotivo->Value()); }

void TF_Motivo_Bloqueio::edtMotivoKeyDown(rtl::TComponent* Sender, Word& Key, TShiftState) {
    if (Key == VK_RETURN) LocalizaMotivoBloqueio(edtMotivo->Value());
    else if (Key == VK_F3) btnMotivoClick(Sender);
}

void TF_Motivo_Bloqueio::LocalizaMotivoBloqueio(double Motivo) {
    // 0 means no reason typed, so there is nothing to look up and nothing to refuse.
    if (Motivo == 0) {
        txtMotivo->Caption = "";
        return;
    }
    // Only an active reason of the same kind is found, so a reason of the other kind or an
    // inactive one counts as not found.
    const Variant descricao =
        framework::RetornaValorCampo("TOREL_MAT.MOTIVO_BLOQUEIO_MATERIAL", "DESCRICAO", "ID_MOTIVO_BLOQUEIO_MATERIAL",
                                     "ATIVO = 1 AND TIPO = " + rtl::QuotedStr(tipoMotivo), Variant(Motivo));
    if (descricao.IsNull()) {
        MessageDlg("Atenção! Motivo não localizado. Por favor verifique!", mtWarning, {mbOK}, 0);
        txtMotivo->Caption = "";
        // Abort raises a silent exception, which stops the exit, key or OK handler that called
        // this; on OK the dialog stays open.
        rtl::Abort();
    }
    txtMotivo->Caption = rtl::VarToStr(descricao);
}

void TF_Motivo_Bloqueio::B_OKClick(rtl::TComponent* Sender) {
    // 0 is the empty edit, so OK is refused until a reason is typed or picked.
    if (edtMotivo->Value() == 0) {
        MessageDlg("Atenção! É obrigatório informar o motivo. Por favor verifique!", mtWarning, {mbOK}, 0);
        rtl::Abort();
    }
    // Checked again, since a number may have been typed without leaving the edit; an unknown one
    // aborts before the dialog can close.
    LocalizaMotivoBloqueio(edtMotivo->Value());
    TFilter::B_OKClick(Sender);
    ModalResult = mrOk;
}

}  // namespace products
