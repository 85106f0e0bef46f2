#pragma once
// TF_Preview: a report on screen before it is printed. The page viewer
// fills the window; the bar pages through the report, takes a page number
// and a zoom, prints and closes. The page-number box is where the keyboard
// pages and scrolls: it takes the focus when the window opens, and the
// report is produced then, once per showing.

#include "framework/NumEdit.h"
#include "platform/report/report.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/ppviewer.h"
#include "platform/ui/stdctrls.h"

namespace framework {

class TF_Preview : public ui::TForm {
public:
    explicit TF_Preview(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Preview"; }

    ui::TToolBar* ToolBar1;
    ui::TSpeedButton* B_Sair;
    ui::TSpeedButton* B_Imprime;
    ui::TBevel* ToolButton1;  // the divider
    ui::TGroupBox* GroupBox1;  // "Paginação"
    ui::TSpeedButton* SpeedButton3;
    ui::TSpeedButton* SpeedButton4;
    ui::TSpeedButton* SpeedButton5;
    ui::TSpeedButton* SpeedButton6;
    TNumEdit* NumEdit1;
    ui::TGroupBox* GroupBox2;  // "Zoom"
    ui::TComboBox* AdrockComboBox1;
    ui::TPanel* Panel1;
    ui::TLabel* L_Status;
    ui::TppViewer* ppViewer1;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Imprime1;
    ui::TMenuItem* Irparapgina1;
    ui::TMenuItem* Zoom1;
    ui::TMenuItem* Sair1;

    // Shows the report modally; returns when the window closes.
    void Execute(report::TReport* Report);

    void FormShow(rtl::TComponent* Sender);
    void NumEdit1Enter(rtl::TComponent* Sender);
    void NumEdit1Exit(rtl::TComponent* Sender);
    void NumEdit1KeyDown(rtl::TComponent* Sender, ui::Word& Key, ui::TShiftState Shift);
    void AdrockComboBox1Change(rtl::TComponent* Sender);
    void ppViewer1PageChange(rtl::TComponent* Sender);
    void ppViewer1StatusChange(rtl::TComponent* Sender);

private:
    bool Executed = false;
};

// Shows the report in a preview window of its own (owned by the
// application object), modally, and frees the window afterwards, also when
// the showing fails. The user prints or leaves from there.
void VisualizaRelatorio(report::TReport* Report);

}  // namespace framework
