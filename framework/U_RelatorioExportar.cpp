/*
 * Lays out an export window on the consult form: a path box with a button that opens a save
 * dialog, a format list, and the bar's find button relabelled Salvar. FormCreate creates the print
 * helper that does the exports, and FormDestroy frees it. Saving checks the path first. It then
 * exports Q_Registro as a spreadsheet or ppRelatorio as a PDF, so the opener must set whichever
 * one the chosen format uses.
 */
#include "framework/U_RelatorioExportar.h"

#include "platform/ui/application.h"

namespace framework {

using namespace ui;

namespace {

// Sets position and size in one call.
void Posiciona(TControl& control, int left, int top, int width, int height) {
    control.Left = left;
    control.Top = top;
    control.Width = width;
    control.Height = height;
}

}  // namespace

TF_RelatorioExportar::TF_RelatorioExportar(rtl::TComponent* owner) : TF_Consult_Form5(owner) {
    SetName("F_RelatorioExportar");
    Caption = "Exportar";
    Width = 480;
    Height = 150;
    B_Localiza->Caption = "&Salvar";
    B_Localiza->Hint = "Salvar";
    b_detalhe->SetVisible(false);
    b_imprime->SetVisible(false);
    // The hidden buttons take no room on the bar.
    b_detalhe->Left = b_imprime->Left = b_grafico->Left = B_Localiza->Left + B_Localiza->Width;
    // For example, with B_Localiza at Left 0 and Width 60, the separator starts at 60, and B_Sair
    // starts at 60 plus the separator's width.
    Panel_Separator_1->Left = b_grafico->Left;
    B_Sair->Left = Panel_Separator_1->Left + Panel_Separator_1->Width;

    Label1 = NewControl<TLabel>(this, this, "Label1");
    Label1->Caption = "Caminho";
    Posiciona(*Label1, 8, 48, 60, 13);
    caminho = NewControl<TEdit>(this, this, "caminho");
    Posiciona(*caminho, 8, 64, 420, 21);
    Label1->SetFocusControl(caminho);
    b_arquivo = NewControl<TButton>(this, this, "b_arquivo");
    b_arquivo->Caption = "...";
    Posiciona(*b_arquivo, 432, 63, 25, 23);
    b_arquivo->OnClick = [this](rtl::TComponent* s) { b_arquivoClick(s); };
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName("SaveDialog1");
    // Only names chosen in the dialog get the default extension. A path typed into the box is used
    // exactly as typed.
    SaveDialog1->DefaultExt = "xlsx";

    Label2 = NewControl<TLabel>(this, this, "Label2");
    Label2->Caption = "Formato";
    Posiciona(*Label2, 8, 92, 60, 13);
    cxComboFormaExportar = NewControl<TComboBox>(this, this, "cxComboFormaExportar");
    cxComboFormaExportar->Style = csDropDownList;
    cxComboFormaExportar->Items.Add("Excel");
    cxComboFormaExportar->Items.Add("PDF");
    Posiciona(*cxComboFormaExportar, 8, 108, 120, 21);
    Label2->SetFocusControl(cxComboFormaExportar);
}

void TF_RelatorioExportar::FormCreate(rtl::TComponent* Sender) {
    TF_Consult_Form5::FormCreate(Sender);
    F_Print_Form5 = CreateForm<TF_Print_Form5>(Application);
}

void TF_RelatorioExportar::FormShow(rtl::TComponent* Sender) {
    TF_Consult_Form5::FormShow(Sender);
    // Each showing starts with Excel selected.
    cxComboFormaExportar->SetItemIndex(0);
}

void TF_RelatorioExportar::FormDestroy(rtl::TComponent* Sender) {
    TF_Consult_Form5::FormDestroy(Sender);
    // Frees the helper only if it exists, and clears the pointer so the window never keeps a freed
    // one.
    if (F_Print_Form5) F_Print_Form5->Free();
    F_Print_Form5 = nullptr;
}

void TF_RelatorioExportar::b_arquivoClick(rtl::TComponent*) {
    if (SaveDialog1->Execute()) caminho->SetText(SaveDialog1->FileName);
}

void TF_RelatorioExportar::B_LocalizaClick(rtl::TComponent* Sender) {
    TF_Consult_Form5::B_LocalizaClick(Sender);
    const rtl::String arquivo = caminho->Text();
    // An empty path, or one of spaces only, shows the message, returns the focus to the box and
    // exports nothing.
    if (rtl::Trim(arquivo).empty()) {
        MessageDlg("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!", mtInformation,
                   TMsgDlgButtons{mbOK}, 0);
        caminho->SetFocus();
        return;
    }
    // The choice is made by matching the item text. PDF adds ".pdf" to the path as written, so
    // "c:\a.pdf" becomes "c:\a.pdf.pdf". Excel passes the path unchanged.
    if (cxComboFormaExportar->Text() == "PDF") F_Print_Form5->exportar_pdf(ppRelatorio, arquivo + ".pdf");
    else if (cxComboFormaExportar->Text() == "Excel") F_Print_Form5->exportar_excel2(Q_Registro, arquivo);
}

}  // namespace framework
