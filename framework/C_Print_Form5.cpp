/*
 * Gives the report windows their shared bar, print dialog, translation and export helpers. The
 * constructor builds the bar and binds each button to a virtual handler. FormCreate then wraps the
 * View and Print handlers, whichever a subclass bound, in a guard so only one of them runs at a
 * time. The export paths ask before replacing an existing file and write the rows themselves:
 * exportar_excel2 types cells by field kind and reports its own errors, while exportar_excel types
 * them by how the text parses and lets errors propagate.
 */
#include "framework/C_Print_Form5.h"

#include <filesystem>
#include <memory>

#include "framework/C_Form5.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/export/opener.h"
#include "platform/ui/application.h"

namespace framework {

using namespace ui;
using rtl::String;

namespace {

// Built once, on the first call, and kept for the program's life, so the translator may hold the
// pointer it is given. Each row names a component, a property and three texts. B_Exportar has no
// rows, so it keeps the caption the constructor gives it.
const i18n::TTranslationTable& Traducoes() {
    static const i18n::TTranslationTable tabela({
        {"F_Print_Form5", "Caption", {"Relatorio", "Reporte", "Report"}},
        {"B_Visualiza", "Caption", {"&Visualiza", "&Ver", "&View"}},
        {"B_Imprime", "Caption", {"&Imprime", "&Imprime", "&Print"}},
        {"B_Envia", "Caption", {"&Envia", "&Envia", "&Send"}},
        {"B_Sair", "Caption", {"&Sair", "&Salir", "E&xit"}},
        {"B_Visualiza", "Hint", {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"}},
        {"B_Imprime", "Hint", {"Imprimir o relatório", "Imprimir el informe", "Print the report"}},
        {"B_Envia", "Hint", {"Enviar E-mail", "Enviar correo", "Send E-mail"}},
        {"B_Sair", "Hint", {"Fechar a janela", "Cierre la ventana", "Close the window"}},
    });
    return tabela;
}

// Shared by exportar_excel and exportar_pdf after a successful write.
const char* const kExportado = "Relatório exportado com sucesso";

// Whether the export may write Caminho: yes when there is no such file, or
// when the user agrees to replace it.
bool PodeGravar(const String& caminho) {
    // With the error_code overload a failed check does not throw; exists then returns false, so
    // the path counts as free and is written without asking.
    std::error_code erro;
    if (!std::filesystem::exists(caminho, erro)) return true;
    return MessageDlg("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?", mtWarning, mbYesNo,
                      0) == mrYes;
}

// Frees a window made for one call, also when the call fails.
struct TLibera {
    // Uses Free rather than delete, so the form is released the way the UI library releases its
    // forms.
    void operator()(TForm* form) const { form->Free(); }
};
template <class T>
using TJanela = std::unique_ptr<T, TLibera>;

}  // namespace

// Subclasses override the virtual handlers bound here, and FormCreate later wraps the View and
// Print handlers in the click guard.
TF_Print_Form5::TF_Print_Form5(rtl::TComponent* owner) : TF_Global_Form5(owner) {
    SetName("F_Print_Form5");
    Caption = "Relatorio";
    BorderStyle = bsSingle;
    BorderIcons = TBorderIcons{biSystemMenu};
    Position = poScreenCenter;
    KeyPreview = true;

    // Running left edge of the bar, which the BotaoBarra calls lay the buttons along.
    int esquerda = 0;
    B_Visualiza = BotaoBarra("B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo", esquerda);
    B_Imprime = BotaoBarra("B_Imprime", "&Imprime", "Imprimir o relatório", esquerda);
    B_Exportar = BotaoBarra("B_Exportar", "E&xportar", "Exportar", esquerda);
    B_Envia = BotaoBarra("B_Envia", "&Envia", "Enviar E-mail", esquerda);
    // The hidden buttons take no room on the bar.
    B_Exportar->SetVisible(false);
    B_Envia->SetVisible(false);
    // The separator moves into the slot of the first hidden button, and the left edge is
    // recomputed from it, so B_Sair sits right after the separator with no gap where B_Exportar
    // and B_Envia would be.
    Panel_Separator_1->Left = B_Exportar->Left;
    esquerda = Panel_Separator_1->Left + Panel_Separator_1->Width;
    B_Sair = BotaoBarra("B_Sair", "&Sair", "Fechar a janela", esquerda);

    // Each lambda calls a virtual method, so a subclass's override runs without rebinding OnClick.
    B_Visualiza->OnClick = [this](rtl::TComponent* s) { B_VisualizaClick(s); };
    B_Imprime->OnClick = [this](rtl::TComponent* s) { B_ImprimeClick(s); };
    B_Sair->OnClick = [this](rtl::TComponent* s) { B_SairClick(s); };

    PrintDialog1 = new TPrintDialog(this);
    PrintDialog1->SetName("PrintDialog1");
    siLang_F_Print_Form5 = new i18n::TsiLang(this);
    siLang_F_Print_Form5->SetName("siLang_F_Print_Form5");
    siLang_F_Print_Form5->SetTranslations(&Traducoes());
    // Without the data module the translator gets no dispatcher and keeps only its own table.
    if (DataModule_Library) siLang_F_Print_Form5->SetDispatcher(DataModule_Library->siLangDispatcher_Main);
    XLS = new exporting::TXlsxWorkbook(this);
    XLS->SetName("XLS");

    OnCreate = [this](rtl::TComponent* s) { FormCreate(s); };
    OnShow = [this](rtl::TComponent* s) { FormShow(s); };
    OnKeyPress = [this](rtl::TComponent* s, Char& key) { FormKeyPress(s, key); };
}

// The handlers saved here are whatever OnClick holds at this moment, so a subclass must bind its
// own before this runs or the guard wraps the base's empty ones.
void TF_Print_Form5::FormCreate(rtl::TComponent*) {
    Application->ProcessMessages();
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = [this](rtl::TComponent* s) { ExecutaVisualizaFilho(s); };
    B_Imprime->OnClick = [this](rtl::TComponent* s) { ExecutaImprimeFilho(s); };
    // Starts unlocked, so the first click after creation always runs.
    BotaoClicado = false;
}

void TF_Print_Form5::ExecutaVisualizaFilho(rtl::TComponent* Sender) { ExecutaFilho(EventoVisualizaFilho, Sender); }

void TF_Print_Form5::ExecutaImprimeFilho(rtl::TComponent* Sender) { ExecutaFilho(EventoImprimeFilho, Sender); }

// Lets one guarded handler run at a time: a click that arrives while a report is running (for
// example through message processing inside it) is stopped with rtl::Abort.
void TF_Print_Form5::ExecutaFilho(const TNotifyEvent& evento, rtl::TComponent* Sender) {
    // Clearing the active control makes an edit in progress commit before the report reads it.
    SetActiveControl(nullptr);  // the focused control finishes its editing first
    if (BotaoClicado) rtl::Abort();
    BotaoClicado = true;
    // The flag is cleared on both the normal path and the exception path, so a report that fails
    // does not lock both buttons for the rest of the window's life.
    try {
        if (evento) evento(Sender);
    } catch (...) {
        BotaoClicado = false;
        throw;
    }
    BotaoClicado = false;
}

void TF_Print_Form5::FormShow(rtl::TComponent*) {}

void TF_Print_Form5::FormKeyPress(rtl::TComponent*, Char& Key) { AvancaComEnter(*this, Key); }

void TF_Print_Form5::B_VisualizaClick(rtl::TComponent*) {}

void TF_Print_Form5::B_ImprimeClick(rtl::TComponent*) {}

void TF_Print_Form5::B_SairClick(rtl::TComponent*) { Close(); }

// Only shows the print dialog; what it returns is not used here.
void TF_Print_Form5::B_ConfiguraClick(rtl::TComponent*) { PrintDialog1->Execute(); }

void TF_Print_Form5::ToolButton6Click(rtl::TComponent*) { Close(); }

void TF_Print_Form5::Preview(rtl::TComponent*, report::TReport* Report) {
    VisualizaRelatorio(Report);
}

void TF_Print_Form5::exportar_relatorio(db::TDataSet* Q_Registro, report::TReport* ppRelatorio,
                                        int NumeroTotalColunas) {
    // The export window is freed when this call ends, even if ShowModal throws.
    TJanela<TF_RelatorioExportar> F_RelatorioExportar(CreateForm<TF_RelatorioExportar>(Application));
    // The rows, the report and the column limit are set before ShowModal, so the dialog has them
    // when it opens.
    F_RelatorioExportar->Q_Registro = Q_Registro;
    F_RelatorioExportar->ppRelatorio = ppRelatorio;
    F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
    F_RelatorioExportar->ShowModal();
}

// PodeGravar is inside the try, so a failure while checking or asking is also shown rather than
// raised.
void TF_Print_Form5::exportar_excel2(db::TDataSet* Q_Registro, const String& caminho) {
    try {
        if (!PodeGravar(caminho)) return;
        // Each export starts a workbook of its own: the report's sheet and
        // an empty one after it.
        XLS->Clear();
        exporting::TXlsxSheet& folha = XLS->Sheet(0);
        XLS->FileName = caminho;
        XLS->AddSheet();
        folha.Name = "Relatório";

        // Rewinds to the first record; when this returns, the dataset is left at Eof.
        Q_Registro->First();
        const auto& campos = Q_Registro->FieldList();
        for (int c = 0; c < int(campos.size()); ++c) folha.SetText(0, c, campos[c]->DisplayLabel());
        for (int linha = 1; !Q_Registro->Eof(); ++linha, Q_Registro->Next()) {
            for (int c = 0; c < int(campos.size()); ++c) {
                const db::TField* campo = campos[c];
                // A null value leaves its cell empty instead of writing 0 or an empty text.
                if (campo->IsNull()) continue;
                // Every number is a number cell, whatever its width or
                // scale: a sheet sums, sorts and charts numbers, not texts.
                if (campo->IsNumeric())
                    folha.SetNumber(linha, c, campo->AsFloat());
                else if (campo->DataType() == db::ftDate || campo->DataType() == db::ftDateTime)
                    folha.SetDateTime(linha, c, campo->AsDateTime());
                else
                    folha.SetText(linha, c, campo->DisplayText());
            }
        }
        XLS->SaveToFile(caminho);
        if (MessageBox("Exportação concluída! \r\nDeseja visualizar a planilha?", ".:: Processo Concluído ::.",
                       MB_YESNO | MB_ICONQUESTION) == IDYES)
            AbreArquivoPlanilha(XLS->FileName);
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const rtl::Exception& e) {
        // The cause found, and only it: the file is written here, with no
        // office suite involved, so a missing one is never the reason.
        MessageDlg("Erro ao Gerar Arquivo!\r\n" + TextoDoErro(e), mtInformation, TMsgDlgButtons{mbOK}, 0);
    }
}

// Unlike exportar_excel2, nothing here is caught: an error while reading or saving reaches the
// caller.
void TF_Print_Form5::exportar_excel(db::TDataSet* Q_Registro, const String& caminho, int NumeroTotalColunas) {
    if (!PodeGravar(caminho)) return;
    exporting::TXlsxWorkbook planilha;
    exporting::TXlsxSheet& folha = planilha.Sheet(0);
    // 0 means every field; otherwise the limit is capped at the field count, e.g. 12 asked with 8
    // fields gives 8 columns.
    const int colunas = NumeroTotalColunas == 0 ? Q_Registro->FieldCount()
                                                : std::min(NumeroTotalColunas, Q_Registro->FieldCount());
    // Restores the previous cursor on every exit from this call, thrown ones included; it is set
    // after PodeGravar, so the overwrite question appears with the normal cursor.
    struct TCursorEspera {
        TForm& janela;
        TCursor antes = janela.Cursor;
        ~TCursorEspera() { janela.Cursor = antes; }
    } espera{*this};
    Cursor = crSQLWait;

    Q_Registro->First();
    for (int linha = 1; !Q_Registro->Eof(); ++linha, Q_Registro->Next()) {
        for (int c = 0; c < colunas; ++c) {
            const db::TField* campo = Q_Registro->Fields(c);
            // Labels are written while the first record is read, so a dataset with no records
            // gives a sheet with no header row.
            if (linha == 1) {
                const String& rotulo = campo->DisplayLabel();
                folha.SetText(0, c, rotulo);
                // A label longer than the column widens it to its length plus 3; e.g. a
                // 7-character label in a column 5 wide makes it 10.
                if (folha.ColumnWidth(c) < rtl::Length(rotulo)) folha.SetColumnWidth(c, rtl::Length(rotulo) + 3);
            }
            const String texto = campo->AsString();
            // A non-null value longer than the column widens it to its length plus 5.
            if (!campo->IsNull() && rtl::Length(texto) > folha.ColumnWidth(c))
                folha.SetColumnWidth(c, rtl::Length(texto) + 5);
            double numero = 0;
            rtl::TDateTime data;
            // The cell kind follows what the text parses as, and the value is then read again from
            // the field: a text that parses as a number becomes a number cell, then one that
            // parses as a date a date cell, and anything else is written as text.
            if (rtl::TryStrToFloat(texto, numero)) folha.SetNumber(linha, c, campo->AsFloat());
            else if (rtl::TryStrToDateTime(texto, data)) folha.SetDateTime(linha, c, campo->AsDateTime());
            else folha.SetText(linha, c, texto);
        }
    }
    planilha.SaveToFile(caminho);
    MessageDlg(kExportado, mtInformation, TMsgDlgButtons{mbOK}, 0);
}

void TF_Print_Form5::exportar_pdf(report::TReport* ppRelatorio, const String& caminho) {
    if (!PodeGravar(caminho)) return;
    ppRelatorio->ExportToPdf(caminho);
    MessageDlg(kExportado, mtInformation, TMsgDlgButtons{mbOK}, 0);
}

// A failure to open the saved file becomes a warning box; EAbort still passes through.
void TF_Print_Form5::AbreArquivoPlanilha(const String& arquivo) {
    try {
        exporting::OpenDocument(arquivo);
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const rtl::Exception&) {
        MessageBox("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                   "Verifique se algum destes softwares estão instalado!",
                   ".:: Advertência ::.", MB_OK | MB_ICONWARNING);
    }
}

}  // namespace framework
