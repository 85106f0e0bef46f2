/*
 * Copies a technical sheet into a new one under a new description. The source is named by its
 * code, either typed or picked through the global search (button or F3). Leaving the field, or
 * picking a sheet, shows that sheet's description beside it. The confirm handler overrides the
 * filter's SpeedButton2Click: it rereads that description for the question, turns the code into
 * the sheet's key, and refuses a bad code or a blank description. It then runs the package's copy
 * procedure and only after that passes the click to the base window.
 */
#include "products/sheets/U_FichaTecnicaCopia.h"

#include <memory>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_TOREL.h"
#include "platform/db/database.h"
#include "platform/rtl/formats.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"
#include "products/consulta.h"

namespace products {

using namespace ui;
using rtl::Variant;

using framework::Recusa;

namespace {

// Codes are numbers: a text that is none names no sheet.
Variant CodigoFicha(const String& texto) {
    // Example: " 12 " gives the text "12", while "", "  " and "12a" give Null. The parsed number
    // is thrown away: it only decides validity, and the trimmed text is what comes back.
    const String codigo = rtl::Trim(texto);
    double valor = 0;
    if (codigo.empty() || !rtl::TryStrToFloat(codigo, valor)) return Variant::Null();
    return Variant(codigo);
}

}  // namespace

TF_FichaTecnicaCopiar::TF_FichaTecnicaCopiar(rtl::TComponent* owner) : TFilter5(owner) {
    SetName("F_FichaTecnicaCopiar");
    Caption = "Copiar Ficha Técnica...";
    lblFichaOrigem = NewControl<TLabel>(this, this, "lblFichaOrigem");
    lblFichaOrigem->Caption = "Ficha Técnica Origem";
    EdFichaOrigem = NewControl<TEdit>(this, this, "EdFichaOrigem");
    lblFichaOrigem->SetFocusControl(EdFichaOrigem);
    btnFichaOrigem = NewControl<TSpeedButton>(this, this, "btnFichaOrigem");
    btnFichaOrigem->Caption = "...";
    lbDescricaoFicha = NewControl<TLabel>(this, this, "lbDescricaoFicha");
    lblDescricaoNova = NewControl<TLabel>(this, this, "lblDescricaoNova");
    lblDescricaoNova->Caption = "Descrição Nova Ficha Técnica";
    EdDescricaoNova = NewControl<TEdit>(this, this, "EdDescricaoNova");
    lblDescricaoNova->SetFocusControl(EdDescricaoNova);

    btnFichaOrigem->OnClick = [this](rtl::TComponent* s) { btnFichaOrigemClick(s); };
    EdFichaOrigem->OnKeyDown = [this](rtl::TComponent* s, Word& k, TShiftState sh) { EdFichaOrigemKeyDown(s, k, sh); };
    EdFichaOrigem->OnExit = [this](rtl::TComponent* s) { EdFichaOrigemExit(s); };
}

void TF_FichaTecnicaCopiar::btnFichaOrigemClick(rtl::TComponent*) {
    framework::FocaControle(EdFichaOrigem);
    const Variant escolhido = framework::F_PesquisaGlobal5->Open(
        "SELECT /*PRG#7218*/ codigo_ficha_tecnica \"Código\", descricao \"Descrição\" FROM TOREL_PCP.FICHA_TECNICA", 1,
        2, 3, framework::pgWordSearch, "");
    if (escolhido.IsNull()) return;
    EdFichaOrigem->SetText(rtl::VarToStr(escolhido));
    // Called directly so the description label follows a picked code just as it does when the user
    // leaves the field.
    EdFichaOrigemExit(EdFichaOrigem);
}

void TF_FichaTecnicaCopiar::EdFichaOrigemKeyDown(rtl::TComponent* Sender, Word& Key, TShiftState) {
    if (Key == VK_F3) btnFichaOrigemClick(Sender);
}

void TF_FichaTecnicaCopiar::EdFichaOrigemExit(rtl::TComponent*) {
    // A code that is not a number clears the label without touching the database.
    const Variant codigo = CodigoFicha(EdFichaOrigem->Text());
    const Variant descricao = codigo.IsNull() ? Variant::Null()
                                              : framework::RetornaValorCampo("torel_pcp.ficha_tecnica", "descricao",
                                                                             "codigo_ficha_tecnica", "", codigo);
    lbDescricaoFicha->Caption = rtl::VarToStr(descricao);
}

void TF_FichaTecnicaCopiar::SpeedButton2Click(rtl::TComponent* Sender) {
    // Refreshed first so the question names the sheet of the code now in the field, not a label
    // left from before.
    EdFichaOrigemExit(EdFichaOrigem);
    if (MessageDlg("Deseja copiar a ficha técnica " + lbDescricaoFicha->Caption + " ?", mtConfirmation, mbYesNo, 0) !=
        mrYes)
        rtl::Abort();
    const Variant codigo = CodigoFicha(EdFichaOrigem->Text());
    Variant origem = Variant::Null();
    if (!codigo.IsNull()) {
        std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_FichaOrigem",
                                                   "select /*PRG#7218*/ id_ficha_tecnica from torel_pcp.ficha_tecnica \n"
                                                   " where codigo_ficha_tecnica = :codigo_ficha_tecnica "));
        q->ParamByName("codigo_ficha_tecnica")->SetValue(codigo);
        q->Open();
        if (!q->IsEmpty()) origem = q->FieldByName("ID_FICHA_TECNICA")->Value();
    }
    // Both refusals come before the copy is prepared; an unknown code and a non-numeric one meet
    // the same message.
    if (origem.IsNull()) Recusa("Ficha técnica inválida !", EdFichaOrigem);
    if (rtl::Trim(EdDescricaoNova->Text()).empty()) Recusa("Informe a descrição da nova ficha técnica !", EdDescricaoNova);
    std::unique_ptr<db::TQuery> copia(
        NovaConsulta(nullptr, "Q_Copiar",
                     "BEGIN\n"
                     "  torel_pcp.pkg_ficha_tecnica.copiar(:p_id_ficha_tecnica_origem, :p_descricao_nova_ficha); \n"
                     "END;"));
    copia->ParamByName("p_id_ficha_tecnica_origem")->SetAsFloat(origem.AsDouble());
    // The description goes as typed; the trim above only decides whether it is blank.
    copia->ParamByName("p_descricao_nova_ficha")->SetAsString(EdDescricaoNova->Text());
    copia->Database()->RunCommitted([&] { copia->ExecSQL(); });
    TFilter5::SpeedButton2Click(Sender);
}

}  // namespace products
