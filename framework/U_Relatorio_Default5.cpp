/*
 * Builds the second-generation listing template with the same header and footer layout as the
 * first, and titles the report Visualização. The logo comes from CarregaLogotipo, which is hooked
 * to both the report's BeforePrint and the header band's BeforePrint. Because of the Tag mark,
 * whichever hook runs first does the load, and every later call returns at once.
 */
#include "framework/U_Relatorio_Default5.h"

#include "framework/U_Relatorio_Default.h"

namespace framework {

using namespace report;

TF_Relatorio_Default5::TF_Relatorio_Default5(rtl::TComponent* owner) : TReport(owner) {
    ReportTitle = "Visualização";
    FirstPageHeader = true;
    LastPageFooter = true;

    QRBand2 = AddBand(rbPageHeader, Px(60), "QRBand2");
    // The title spans 130 to 718 and the image spans 0 to 120, so the two never overlap.
    QRLabel1 = QRBand2->AddLabel("Título do Relatório", {Px(130), Px(12), Px(588), Px(24)}, "QRLabel1");
    QRLabel1->Alignment = taRightJustify;
    QRLabel1->AutoSize = false;
    QRLabel1->Font.Size = 14;
    QRLabel1->Font.Bold = true;
    QRImage1 = QRBand2->AddImage({0, 0, Px(120), Px(50)}, "QRImage1");
    QRImage1->Stretch = true;
    QRShape2 = QRBand2->AddShape({0, Px(54), Px(718), Px(4)}, "QRShape2");
    QRShape2->Shape = stHorLine;

    QRBand4 = AddBand(rbPageFooter, Px(26), "QRBand4");
    QRLabel4 = QRBand4->AddLabel(" TOREL - Sistemas Corporativos", {0, Px(6), Px(300), Px(16)}, "QRLabel4");
    QRLabel5 = QRBand4->AddLabel("Emissão:", {Px(380), Px(6), Px(60), Px(16)}, "QRLabel5");
    QRSysData1 = QRBand4->AddSysData(sdDateTime, {Px(442), Px(6), Px(150), Px(16)}, "QRSysData1");
    QRLabel6 = QRBand4->AddLabel("Página:", {Px(610), Px(6), Px(58), Px(16)}, "QRLabel6");
    QRSysData2 = QRBand4->AddSysData(sdPageNumber, {Px(670), Px(6), Px(48), Px(16)}, "QRSysData2");
    QRSysData2->Alignment = taRightJustify;
    // This rule is added last, but it sits at the band's top, above the footer texts at 6.
    ShapeRodape = QRBand4->AddShape({0, 0, Px(718), Px(4)}, "ShapeRodape");
    ShapeRodape->Shape = stHorLine;
    for (TReportText* t : {static_cast<TReportText*>(QRLabel4), static_cast<TReportText*>(QRLabel5),
                           static_cast<TReportText*>(QRSysData1), static_cast<TReportText*>(QRLabel6),
                           static_cast<TReportText*>(QRSysData2)})
        t->Font.Size = 8;

    BeforePrint = [this](TReport* sender) { QuickRepBeforePrint(sender); };
    QRBand2->BeforePrint = [this](TReportBand* sender, bool& printBand) { QRBand2BeforePrint(sender, printBand); };
}

// Loads the logo before the first page.
void TF_Relatorio_Default5::QuickRepBeforePrint(TReport*) { CarregaLogotipo(QRImage1); }

// PrintBand is left untouched, so the header still prints on every page.
void TF_Relatorio_Default5::QRBand2BeforePrint(TReportBand*, bool&) { CarregaLogotipo(QRImage1); }

}  // namespace framework
