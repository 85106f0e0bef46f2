/*
 * Same tool bar as TFilter, but on a sizeable window whose two buttons set ModalResult directly,
 * mrOk or mrCancel, after clearing the focus.
 */
#include "framework/C_Filter5.h"

#include "framework/C_Form5.h"

namespace framework {

TFilter5::TFilter5(rtl::TComponent* owner) : ui::TForm(owner) {
    Caption = "Filter5";
    BorderStyle = ui::bsSizeable;
    Position = ui::poDesigned;
    CreateDialogToolBar(*this, *this, SpeedButton2, "SpeedButton2", SpeedButton1, "SpeedButton1");
    SpeedButton2->OnClick = [this](rtl::TComponent* sender) { SpeedButton2Click(sender); };
    SpeedButton1->OnClick = [this](rtl::TComponent* sender) { SpeedButton1Click(sender); };
    OnKeyPress = [this](rtl::TComponent* sender, ui::Char& key) { FormKeyPress(sender, key); };
}

void TFilter5::SpeedButton2Click(rtl::TComponent*) {
    SetActiveControl(nullptr);
    ModalResult = ui::mrOk;
}

void TFilter5::SpeedButton1Click(rtl::TComponent*) {
    SetActiveControl(nullptr);
    ModalResult = ui::mrCancel;
}

void TFilter5::FormKeyPress(rtl::TComponent*, ui::Char& Key) {
    // With no focused control there is nothing to advance from, so the key is left as it is.
    if (!ActiveControl()) return;
    try {
        AvancaComEnter(*this, Key, TEnterNoMemo::Avanca);
    } catch (const rtl::Exception&) {
        // An Enter that cannot move on leaves the focus where it is.
    }
}

}  // namespace framework
