#pragma once
// TF_Global_Form5: the white button bar that the single, consult and export
// windows share. It only lays the bar out; the buttons come with the
// subclasses.

#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"

namespace framework {

class TF_Global_Form5 : public ui::TForm {
public:
    explicit TF_Global_Form5(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Global_Form5"; }

    ui::TPanel* Panel_ToolBar;
    ui::TBevel* Bevel_Panel;
    ui::TPanel* Panel_TopToolBar;
    ui::TToolBar* ToolBar1;
    ui::TPanel* Panel_Separator_1;

protected:
    // A flat button of the bar with its hint, placed at Left, which then
    // moves past it.
    ui::TSpeedButton* BotaoBarra(const char* nome, const char* caption, const char* hint, int& left);
};

}  // namespace framework
