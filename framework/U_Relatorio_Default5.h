#pragma once
// The report template of the second generation of listings: the title at
// the right and the company logo at the left of the page header, the
// system's name, the printing date and time and the page number in the page
// footer. Listings (U_Listagem5) add their columns to it at run time.

#include "platform/report/report.h"

namespace framework {

class TF_Relatorio_Default5 : public report::TReport {
public:
    explicit TF_Relatorio_Default5(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Relatorio_Default5"; }

    report::TReportBand* QRBand2;  // page header
    report::TReportLabel* QRLabel1;
    report::TReportImage* QRImage1;
    report::TReportShape* QRShape2;
    report::TReportBand* QRBand4;  // page footer
    report::TReportLabel* QRLabel4;
    report::TReportLabel* QRLabel5;
    report::TReportSysData* QRSysData1;
    report::TReportLabel* QRLabel6;
    report::TReportSysData* QRSysData2;
    report::TReportShape* ShapeRodape;

    // Both load the logo; whichever runs first does it.
    void QuickRepBeforePrint(report::TReport* Sender);
    void QRBand2BeforePrint(report::TReportBand* Sender, bool& PrintBand);
};

}  // namespace framework
