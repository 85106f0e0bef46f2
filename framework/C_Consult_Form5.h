#pragma once
// TF_Consult_Form5: the base of the consultation windows. Adds to the single
// window the buttons of a consultation (locate, details, print, and a
// hidden chart button whose actions the subclasses give) and the title-click
// sort of their data grids.

#include "framework/C_Form5.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/dialogs.h"

namespace framework {

class TF_Consult_Form5 : public TF_Single_Form5 {
public:
    explicit TF_Consult_Form5(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Consult_Form5"; }

    ui::TSpeedButton* B_Localiza;
    ui::TSpeedButton* b_detalhe;
    ui::TSpeedButton* b_imprime;
    ui::TSpeedButton* b_grafico;
    ui::TPrintDialog* PrintDialog1;

    // Takes the focus away, so that the control that had it delivers its
    // text and runs its exit handler (a search edit filters there).
    virtual void B_LocalizaClick(rtl::TComponent* Sender);
    // Subclasses bind their grids' title click to it.
    virtual void CliqueTitulo(ui::TColumn* Column);
};

}  // namespace framework
