#pragma once
// TF_Print_Form5: the base of the report windows. Its bar's "&Visualiza"
// and "&Imprime" run the subclass's report code under a guard, so that a
// click that arrives while a report is being produced is ignored. It also
// gives the report windows the preview and the exports: a result set to a
// spreadsheet file, a report to a PDF file, and the dialog that asks for
// the path and the format.

#include "framework/C_Global_Form5.h"
#include "platform/db/dataset.h"
#include "platform/export/xlsx.h"
#include "platform/i18n/silang.h"
#include "platform/report/report.h"
#include "platform/ui/dialogs.h"

namespace framework {

class TF_Print_Form5 : public TF_Global_Form5 {
public:
    explicit TF_Print_Form5(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Print_Form5"; }

    ui::TSpeedButton* B_Visualiza;
    ui::TSpeedButton* B_Imprime;
    ui::TSpeedButton* B_Exportar;
    ui::TSpeedButton* B_Envia;
    ui::TSpeedButton* B_Sair;
    ui::TPrintDialog* PrintDialog1;
    i18n::TsiLang* siLang_F_Print_Form5;
    exporting::TXlsxWorkbook* XLS;

    // Subclasses call it as the inherited step of their own create
    // handler, after their buttons' handlers are bound: it wraps them in
    // the guard.
    virtual void FormCreate(rtl::TComponent* Sender);
    virtual void FormShow(rtl::TComponent* Sender);
    virtual void FormKeyPress(rtl::TComponent* Sender, ui::Char& Key);
    // Empty here: the subclass's report code.
    virtual void B_VisualizaClick(rtl::TComponent* Sender);
    virtual void B_ImprimeClick(rtl::TComponent* Sender);
    virtual void B_SairClick(rtl::TComponent* Sender);
    // For the subclasses' forms.
    void B_ConfiguraClick(rtl::TComponent* Sender);
    void ToolButton6Click(rtl::TComponent* Sender);

    // The report in the preview window, modally; the window is freed after.
    void Preview(rtl::TComponent* Sender, report::TReport* Report);

    // The export dialog for these rows and this report.
    void exportar_relatorio(db::TDataSet* Q_Registro, report::TReport* ppRelatorio, int NumeroTotalColunas);
    // The rows to a spreadsheet: the fields' labels, then one row per
    // record, each value as its field's kind; offers to open it after.
    // A failure is shown, never raised.
    void exportar_excel2(db::TDataSet* Q_Registro, const rtl::String& caminho);
    // The rows (the first NumeroTotalColunas fields, all for 0) to a
    // spreadsheet, each value as what its text reads as, columns as wide as
    // their texts.
    void exportar_excel(db::TDataSet* Q_Registro, const rtl::String& caminho, int NumeroTotalColunas);
    void exportar_pdf(report::TReport* ppRelatorio, const rtl::String& caminho);

private:
    void ExecutaVisualizaFilho(rtl::TComponent* Sender);
    void ExecutaImprimeFilho(rtl::TComponent* Sender);
    void ExecutaFilho(const ui::TNotifyEvent& evento, rtl::TComponent* Sender);
    void AbreArquivoPlanilha(const rtl::String& arquivo);

    bool BotaoClicado = false;
    ui::TNotifyEvent EventoVisualizaFilho;
    ui::TNotifyEvent EventoImprimeFilho;
};

}  // namespace framework
