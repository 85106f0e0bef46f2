#pragma once
// TF_Single_Form5: the base of the windows that are neither lists nor
// record editors. Adds to the bar the close button, Esc closing the window
// through the window's menu, and Enter moving through the fields.

#include "framework/C_Global_Form5.h"
#include "platform/ui/buttons.h"
#include "platform/ui/menus.h"

namespace framework {

// What Enter does in a memo.
enum class TEnterNoMemo {
    QuebraLinha,  // a line break (single, detail and older dialog windows)
    Avanca        // moves on as from any other control
};

// Enter moving through the window's fields (KEY is the typed character): in
// a data grid (TDBGrid) the next column, from the last back to the first; in
// a memo as MEMO says; anywhere else the key is swallowed and the focus
// moves to the next control in tab order.
void AvancaComEnter(ui::TForm& form, ui::Char& key, TEnterNoMemo memo = TEnterNoMemo::QuebraLinha);

class TF_Single_Form5 : public TF_Global_Form5 {
public:
    explicit TF_Single_Form5(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Single_Form5"; }

    ui::TSpeedButton* B_Sair;
    ui::TPopupMenu* PopupMenu3;
    ui::TMenuItem* Sair1;

    // Subclasses call these from their own handlers as the inherited steps.
    virtual void B_SairClick(rtl::TComponent* Sender);
    virtual void Sair1Click(rtl::TComponent* Sender);
    virtual void FormCreate(rtl::TComponent* Sender);
    virtual void FormShow(rtl::TComponent* Sender);
    virtual void FormDestroy(rtl::TComponent* Sender);
    virtual void FormKeyPress(rtl::TComponent* Sender, ui::Char& Key);
};

}  // namespace framework
