#pragma once
// TFilter5: the newer frame of the registry's OK/Cancel dialogs, with the
// same tool bar as TFilter. OK and Cancela take the focus away first, so
// the focused control delivers its text and runs its exit check; when that
// raises, no result is set and the dialog stays open. Subclasses call
// SpeedButton2Click as the inherited handler at the end of their own OK.
// Enter moves on from every control but a data grid, memos included.

#include "framework/C_Filter.h"

namespace framework {

class TFilter5 : public ui::TForm, public TDialogToolBar {
public:
    explicit TFilter5(rtl::TComponent* owner);
    const char* ClassName() const override { return "TFilter5"; }

    ui::TSpeedButton* SpeedButton2;  // &OK
    ui::TSpeedButton* SpeedButton1;  // &Cancela

    virtual void SpeedButton2Click(rtl::TComponent* Sender);
    virtual void SpeedButton1Click(rtl::TComponent* Sender);
    virtual void FormKeyPress(rtl::TComponent* Sender, ui::Char& Key);
};

}  // namespace framework
