/*
 * Builds the white tool bar that the OK/Cancela dialogs share, and wires TFilter's window to it.
 * The constructor lays the frame out through CreateDialogToolBar, then routes both buttons and the
 * window's key presses to virtual handlers that a subclass overrides. Both buttons only close the
 * window, and Enter handling is left to AvancaComEnter.
 */
#include "framework/C_Filter.h"

#include "framework/C_Form5.h"

namespace framework {

void CreateDialogToolBar(ui::TForm& form, TDialogToolBar& bar, ui::TSpeedButton*& ok, const rtl::String& okName,
                         ui::TSpeedButton*& cancel, const rtl::String& cancelName) {
    using namespace ui;
    // The outer panel is aligned to the top and is 36 high. Every other part of the frame is
    // parented to it, so the whole bar moves as one.
    bar.Panel_ToolBar = NewControl<TPanel>(&form, &form, "Panel_ToolBar");
    bar.Panel_ToolBar->Align = alTop;
    bar.Panel_ToolBar->Color = clWhite;
    bar.Panel_ToolBar->BevelOuter = bvNone;
    bar.Panel_ToolBar->Height = 36;

    // A 4-high white strip aligned to the top inside the bar.
    bar.Panel_TopToolBar = NewControl<TPanel>(&form, bar.Panel_ToolBar, "Panel_TopToolBar");
    bar.Panel_TopToolBar->Align = alTop;
    bar.Panel_TopToolBar->Color = clWhite;
    bar.Panel_TopToolBar->BevelOuter = bvNone;
    bar.Panel_TopToolBar->Height = 4;

    bar.ToolBar1 = NewControl<TToolBar>(&form, bar.Panel_ToolBar, "ToolBar1");
    bar.ToolBar1->ButtonWidth = 67;
    bar.ToolBar1->ButtonHeight = 25;
    bar.ToolBar1->Flat = true;
    bar.ToolBar1->ShowCaptions = true;
    bar.ToolBar1->Color = clWhite;

    bar.Bevel_Panel = NewControl<TBevel>(&form, bar.Panel_ToolBar, "Bevel_Panel");
    bar.Bevel_Panel->Align = alBottom;
    bar.Bevel_Panel->Shape = bsBottomLine;
    bar.Bevel_Panel->Height = 2;

    // Each button takes the tool bar's button size, so every button is 67 by 25.
    auto button = [&](const rtl::String& name, const char* caption) {
        auto* b = NewControl<TSpeedButton>(&form, bar.ToolBar1, name);
        b->Caption = caption;
        b->Flat = true;
        b->Width = bar.ToolBar1->ButtonWidth;
        b->Height = bar.ToolBar1->ButtonHeight;
        return b;
    };
    ok = button(okName, "&OK");
    cancel = button(cancelName, "&Cancela");
    // KeyPreview hands keys to the window's OnKeyPress before the focused control gets them, which
    // is how Enter reaches FormKeyPress.
    form.KeyPreview = true;
}

TFilter::TFilter(rtl::TComponent* owner) : ui::TForm(owner) {
    Caption = "Filter";
    BorderStyle = ui::bsSingle;
    Position = ui::poScreenCenter;
    CreateDialogToolBar(*this, *this, B_OK, "B_OK", B_Cancela, "B_Cancela");
    B_OK->OnClick = [this](rtl::TComponent* sender) { B_OKClick(sender); };
    B_Cancela->OnClick = [this](rtl::TComponent* sender) { B_CancelaClick(sender); };
    OnKeyPress = [this](rtl::TComponent* sender, ui::Char& key) { FormKeyPress(sender, key); };
}

void TFilter::B_OKClick(rtl::TComponent*) { Close(); }

void TFilter::B_CancelaClick(rtl::TComponent*) { Close(); }

// Enter moves on as in the single windows: a memo keeps it as a new line, a
// grid goes to its next column.
void TFilter::FormKeyPress(rtl::TComponent*, ui::Char& Key) { AvancaComEnter(*this, Key); }

}  // namespace framework
