#pragma once
// TFilter: the older frame of the registry's OK/Cancel dialogs. A white tool
// bar with "&OK" and "&Cancela" on top, Enter moving through the fields as
// Tab does (a memo keeps its Enter as a line break, a data grid moves to its
// next column). A dialog derives from it, adds its controls and overrides
// the handlers, calling these as the inherited ones.
//
// OK only closes the window, which for a modal run means mrCancel: a
// subclass that accepts the input validates, calls B_OKClick and then sets
// ModalResult = mrOk itself. Callers take only mrOk as acceptance.

#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"

namespace framework {

// The tool-bar frame the dialog windows carry; they derive from it, so its
// parts are members of the window under their own names.
struct TDialogToolBar {
    ui::TPanel* Panel_ToolBar;
    ui::TPanel* Panel_TopToolBar;
    ui::TToolBar* ToolBar1;
    ui::TBevel* Bevel_Panel;
};
// Builds the frame on Form into Bar; OkName and CancelName are its two buttons.
void CreateDialogToolBar(ui::TForm& form, TDialogToolBar& bar, ui::TSpeedButton*& ok, const rtl::String& okName,
                         ui::TSpeedButton*& cancel, const rtl::String& cancelName);

class TFilter : public ui::TForm, public TDialogToolBar {
public:
    explicit TFilter(rtl::TComponent* owner);
    const char* ClassName() const override { return "TFilter"; }

    ui::TSpeedButton* B_OK;
    ui::TSpeedButton* B_Cancela;

    virtual void B_OKClick(rtl::TComponent* Sender);
    virtual void B_CancelaClick(rtl::TComponent* Sender);
    virtual void FormKeyPress(rtl::TComponent* Sender, ui::Char& Key);
};

}  // namespace framework
