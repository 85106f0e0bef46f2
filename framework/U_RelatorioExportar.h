#pragma once
// TF_RelatorioExportar: asks for a path and a format and exports there:
// the rows to a spreadsheet ("Excel") or the report to a PDF file ("PDF",
// the path with ".pdf" added). The window stays open after an export.

#include "framework/C_Consult_Form5.h"
#include "framework/C_Print_Form5.h"
#include "platform/ui/stdctrls.h"

namespace framework {

class TF_RelatorioExportar : public TF_Consult_Form5 {
public:
    explicit TF_RelatorioExportar(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_RelatorioExportar"; }

    ui::TLabel* Label1;
    ui::TEdit* caminho;
    ui::TButton* b_arquivo;
    ui::TSaveDialog* SaveDialog1;
    ui::TLabel* Label2;
    ui::TComboBox* cxComboFormaExportar;

    // Set by the opener.
    db::TDataSet* Q_Registro = nullptr;
    report::TReport* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    // Lends its exports; lives as long as this window.
    TF_Print_Form5* F_Print_Form5 = nullptr;

    void FormCreate(rtl::TComponent* Sender) override;
    void FormShow(rtl::TComponent* Sender) override;
    void FormDestroy(rtl::TComponent* Sender) override;
    void B_LocalizaClick(rtl::TComponent* Sender) override;
    void b_arquivoClick(rtl::TComponent* Sender);
};

}  // namespace framework
