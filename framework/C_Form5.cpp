/*
 * Implements Enter moving through the fields, and the base of the plain windows. The constructor
 * adds the Sair button right after the bar's separator and an Esc item on the window's menu that
 * clicks it. It also routes the form's events to virtual handlers. With KeyPreview set, each key
 * reaches FormKeyPress before the focused control, and FormKeyPress passes it to AvancaComEnter so
 * that memos keep Enter as a line break.
 */
#include "framework/C_Form5.h"

#include "platform/ui/application.h"
#include "platform/ui/dbgrids.h"

namespace framework {

using namespace ui;

void AvancaComEnter(TForm& form, Char& key, TEnterNoMemo memo) {
    if (key != '\r') return;
    TWinControl* active = form.ActiveControl();
    // In a grid the key is not cleared and only the selected column moves. Example: with 4
    // columns, index 3 goes back to 0.
    if (auto* grid = dynamic_cast<TDBGrid*>(active)) {
        const int next = grid->SelectedIndex() + 1;
        grid->SetSelectedIndex(next < grid->Columns.Count() ? next : 0);
        return;
    }
    if (memo == TEnterNoMemo::QuebraLinha && dynamic_cast<TMemo*>(active)) return;
    // Clearing the key stops the control from also handling the Enter that moved the focus.
    key = 0;
    form.SelectNext(active, true, true);
}

TF_Single_Form5::TF_Single_Form5(rtl::TComponent* owner) : TF_Global_Form5(owner) {
    BorderStyle = bsSizeable;
    BorderIcons = TBorderIcons{biSystemMenu, biMinimize};
    KeyPreview = true;

    int esquerda = Panel_Separator_1->Left + Panel_Separator_1->Width;
    B_Sair = BotaoBarra("B_Sair", "&Sair", "Fechar a tela", esquerda);
    B_Sair->OnClick = [this](rtl::TComponent* sender) { B_SairClick(sender); };

    // The window's own menu, so that Esc closes it wherever the focus is.
    PopupMenu3 = new TPopupMenu(this);
    PopupMenu3->SetName("PopupMenu3");
    Sair1 = new TMenuItem(this);
    Sair1->SetName("Sair1");
    Sair1->Caption = "&Sair";
    Sair1->ShortCut = ShortCut(VK_ESCAPE, {});
    Sair1->OnClick = [this](rtl::TComponent* sender) { Sair1Click(sender); };
    PopupMenu3->Items()->Add(Sair1);
    SetPopupMenu(PopupMenu3);

    OnCreate = [this](rtl::TComponent* sender) { FormCreate(sender); };
    OnShow = [this](rtl::TComponent* sender) { FormShow(sender); };
    OnDestroy = [this](rtl::TComponent* sender) { FormDestroy(sender); };
    OnKeyPress = [this](rtl::TComponent* sender, Char& key) { FormKeyPress(sender, key); };
}

void TF_Single_Form5::B_SairClick(rtl::TComponent*) { Close(); }

// Going through Click runs B_Sair's OnClick, so an override of B_SairClick handles Esc too.
void TF_Single_Form5::Sair1Click(rtl::TComponent*) { B_Sair->Click(); }

// The screen catches up before a subclass's slow set-up.
void TF_Single_Form5::FormCreate(rtl::TComponent*) { Application->ProcessMessages(); }

void TF_Single_Form5::FormShow(rtl::TComponent*) {}

void TF_Single_Form5::FormDestroy(rtl::TComponent*) {}

void TF_Single_Form5::FormKeyPress(rtl::TComponent*, Char& Key) { AvancaComEnter(*this, Key); }

}  // namespace framework
