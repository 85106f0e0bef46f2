/*
 * Lays out the bar: a white top panel holding a thin strip above, a line below and a flat toolbar
 * filling the rest, whose first child is a blank separator. BotaoBarra then lines buttons up from
 * a running left edge, each sized as the toolbar's buttons.
 */
#include "framework/C_Global_Form5.h"

namespace framework {

using namespace ui;

TF_Global_Form5::TF_Global_Form5(rtl::TComponent* owner) : TForm(owner) {
    Caption = "<Inserir um Título>";
    BorderStyle = bsSingle;
    Position = poScreenCenter;

    Panel_ToolBar = NewControl<TPanel>(this, this, "Panel_ToolBar");
    Panel_ToolBar->Align = alTop;
    Panel_ToolBar->Color = clWhite;
    Panel_ToolBar->BevelOuter = bvNone;
    Panel_ToolBar->Height = 36;

    Bevel_Panel = NewControl<TBevel>(this, Panel_ToolBar, "Bevel_Panel");
    Bevel_Panel->Align = alBottom;
    Bevel_Panel->Shape = bsBottomLine;
    Bevel_Panel->Height = 2;

    Panel_TopToolBar = NewControl<TPanel>(this, Panel_ToolBar, "Panel_TopToolBar");
    Panel_TopToolBar->Align = alTop;
    Panel_TopToolBar->Color = clWhite;
    Panel_TopToolBar->BevelOuter = bvNone;
    Panel_TopToolBar->Height = 4;

    // Aligned to fill what the strip and the line leave, the toolbar gets 36 - 4 - 2 = 30 pixels
    // of height.
    ToolBar1 = NewControl<TToolBar>(this, Panel_ToolBar, "ToolBar1");
    ToolBar1->Align = alClient;
    ToolBar1->ButtonHeight = 26;
    ToolBar1->ButtonWidth = 70;
    ToolBar1->Flat = true;
    ToolBar1->ShowCaptions = true;
    ToolBar1->Color = clWhite;

    Panel_Separator_1 = NewControl<TPanel>(this, ToolBar1, "Panel_Separator_1");
    Panel_Separator_1->BevelOuter = bvNone;
    Panel_Separator_1->Color = clWhite;
    Panel_Separator_1->Width = 8;
    Panel_Separator_1->Height = ToolBar1->ButtonHeight;
}

ui::TSpeedButton* TF_Global_Form5::BotaoBarra(const char* nome, const char* caption, const char* hint, int& left) {
    auto* b = ui::NewControl<ui::TSpeedButton>(this, ToolBar1, nome);
    b->Caption = caption;
    b->Hint = hint;
    b->ShowHint = true;
    b->Flat = true;
    b->Left = left;
    b->Width = ToolBar1->ButtonWidth;
    b->Height = ToolBar1->ButtonHeight;
    // Example: left 8 and width 70 place the button at 8 and leave left at 78 for the next one.
    left += b->Width;
    return b;
}

}  // namespace framework
