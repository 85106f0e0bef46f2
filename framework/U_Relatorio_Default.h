#pragma once
// The report template of the first generation of listings: the company logo
// and the title in the page header, the system's name, the printing date and
// time and the page number in the page footer. Listings (U_Listagem) add
// their columns to it at run time.

#include "platform/report/report.h"

namespace framework {

// Gives the image the current company's logo, once per report: only while
// the image is enabled (visible) and its Tag is 0, and the Tag becomes 1
// first. A company without a logo, or one the report cannot read, leaves
// the image empty; the report prints on without it.
void CarregaLogotipo(report::TReportImage* imagem);

class TF_Relatorio_Default : public report::TReport {
public:
    explicit TF_Relatorio_Default(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Relatorio_Default"; }

    report::TReportBand* QRBand2;  // page header
    report::TReportImage* QRImage1;
    report::TReportLabel* QRLabel1;
    report::TReportShape* QRShape1;
    report::TReportBand* QRBand4;  // page footer
    report::TReportShape* QRShape2;
    report::TReportLabel* QRLabel4;
    report::TReportLabel* QRLabel5;
    report::TReportSysData* QRSysData1;
    report::TReportLabel* QRLabel6;
    report::TReportSysData* QRSysData2;

    void F_Relatorio_DefaultBeforePrint(report::TReport* Sender);
};

}  // namespace framework
