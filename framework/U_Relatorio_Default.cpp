/*
 * Builds the first-generation listing template in code. The page header holds a logo image, a
 * title and a rule. The page footer holds a rule, the system name, the date and time, and the page
 * number, all in size 8. The logo is loaded just before printing by CarregaLogotipo, which uses
 * the image's Tag as a once-only mark.
 */
#include "framework/U_Relatorio_Default.h"

#include "framework/U_TOREL.h"

namespace framework {

using namespace report;

void CarregaLogotipo(TReportImage* imagem) {
    // Returns at once for a null image, a hidden one, or one whose Tag is already set.
    if (!imagem || !imagem->Visible || imagem->Tag != 0) return;
    // The Tag is set before loading, so a load that fails is not tried again. The image stays
    // empty for later printings too.
    imagem->Tag = 1;
    try {
        // A null result from RetornaLogotipoEmpresa leaves the picture as it was.
        if (auto logo = RetornaLogotipoEmpresa()) imagem->SetPicture(logo->Data);
    } catch (...) {
        // A listing without its logo is still a listing.
    }
}

TF_Relatorio_Default::TF_Relatorio_Default(rtl::TComponent* owner) : TReport(owner) {
    // Keeps the header on the first page and the footer on the last.
    FirstPageHeader = true;
    LastPageFooter = true;

    QRBand2 = AddBand(rbPageHeader, Px(60), "QRBand2");
    QRImage1 = QRBand2->AddImage({0, 0, Px(120), Px(50)}, "QRImage1");
    QRImage1->Stretch = true;
    QRLabel1 = QRBand2->AddLabel("Título do Relatório", {Px(130), Px(12), Px(588), Px(24)}, "QRLabel1");
    QRLabel1->Alignment = taRightJustify;
    QRLabel1->AutoSize = false;
    QRLabel1->Font.Size = 14;
    QRLabel1->Font.Bold = true;
    // The image spans 0 to 50 and the title 12 to 36, so the rule at 54 lies below both.
    QRShape1 = QRBand2->AddShape({0, Px(54), Px(718), Px(4)}, "QRShape1");
    QRShape1->Shape = stHorLine;

    QRBand4 = AddBand(rbPageFooter, Px(26), "QRBand4");
    QRShape2 = QRBand4->AddShape({0, 0, Px(718), Px(4)}, "QRShape2");
    QRShape2->Shape = stHorLine;
    QRLabel4 = QRBand4->AddLabel("TOREL - Sistemas Corporativos", {0, Px(6), Px(300), Px(16)}, "QRLabel4");
    QRLabel5 = QRBand4->AddLabel("Emissão:", {Px(380), Px(6), Px(60), Px(16)}, "QRLabel5");
    QRSysData1 = QRBand4->AddSysData(sdDateTime, {Px(442), Px(6), Px(150), Px(16)}, "QRSysData1");
    QRLabel6 = QRBand4->AddLabel("Página:", {Px(610), Px(6), Px(58), Px(16)}, "QRLabel6");
    QRSysData2 = QRBand4->AddSysData(sdPageNumber, {Px(670), Px(6), Px(48), Px(16)}, "QRSysData2");
    QRSysData2->Alignment = taRightJustify;
    for (TReportText* t : {static_cast<TReportText*>(QRLabel4), static_cast<TReportText*>(QRLabel5),
                           static_cast<TReportText*>(QRSysData1), static_cast<TReportText*>(QRLabel6),
                           static_cast<TReportText*>(QRSysData2)})
        t->Font.Size = 8;

    // The report calls this hook before printing, which is where the logo gets loaded.
    BeforePrint = [this](TReport* sender) { F_Relatorio_DefaultBeforePrint(sender); };
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(TReport*) { CarregaLogotipo(QRImage1); }

}  // namespace framework
