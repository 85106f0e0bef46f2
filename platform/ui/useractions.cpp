/*
 * Turns each user action into a call on the model, run inside Application->Dispatch with the
 * control, item or form as its target. Clicks and presses that would focus a control go through
 * FocusForClick first and stop when it reports that the focus did not arrive. The pointer events
 * MouseUp, MouseEnter and MouseLeave and DragSelect never move the focus. The text-aware actions
 * work on the control's TEditBuffer when it has one.
 */
#include "platform/ui/useractions.h"

#include "platform/ui/application.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/menus.h"
#include "platform/ui/treelist.h"

namespace ui::user {

namespace {

// Gives the control the focus when a click would; false when it stays away.
// A disabled control, or one on a disabled container, ignores the mouse as
// the desktop's controls do: the focus stays where it was, with whatever
// was typed there still to be checked when it leaves.
bool FocusForClick(TControl& control) {
    if (!control.EnabledChain()) return false;
    auto* win = dynamic_cast<TWinControl*>(&control);
    // True lets the click go on: a control that is not windowed, is not focused by the mouse, or
    // already has the focus keeps the focus where it is.
    if (!win || !win->MouseFocusable() || win->Focused()) return true;
    win->SetFocus();
    TForm* form = win->ParentForm();
    // Exit handling of the control losing the focus can refuse SetFocus, so the form's active
    // control is checked afterwards; a control with no form counts as refused.
    return form && form->ActiveControl() == win;
}

}  // namespace

bool MouseDown(TControl& control) {
    bool focused = false;
    Application->Dispatch(&control, [&] {
        focused = FocusForClick(control);
        // OnMouseDown also needs the control's own Enabled, since the container chain was already
        // checked by FocusForClick.
        if (focused && control.Enabled() && control.OnMouseDown) control.OnMouseDown(&control);
    });
    return focused;
}

namespace {

// A pointer to member lets the three pointer events share this body, and none of them moves the
// focus.
void Mouse(TControl& control, TNotifyEvent TControl::*event) {
    Application->Dispatch(&control, [&control, event] {
        if (control.Enabled() && control.*event) (control.*event)(&control);
    });
}

}  // namespace

void MouseUp(TControl& control) { Mouse(control, &TControl::OnMouseUp); }
void MouseEnter(TControl& control) { Mouse(control, &TControl::OnMouseEnter); }
void MouseLeave(TControl& control) { Mouse(control, &TControl::OnMouseLeave); }

void Click(TControl& control) {
    Application->Dispatch(&control, [&control] {
        if (!FocusForClick(control)) return;
        if (auto* check = dynamic_cast<TCheckBox*>(&control))
            check->Toggle();
        else if (auto* radio = dynamic_cast<TRadioButton*>(&control))
            radio->SetChecked(true);
        else
            control.Click();
    });
}

void DblClick(TControl& control) {
    Application->Dispatch(&control, [&control] {
        if (FocusForClick(control)) control.DblClick();
    });
}

bool MouseDownAt(TWinControl& control, int at, bool extend) {
    bool focused = false;
    Application->Dispatch(&control, [&] {
        // Whether the control had the focus before the click decides whether Shift may extend the
        // selection, so a first click into an unfocused edit never extends it.
        const bool had = control.Focused();
        focused = FocusForClick(control);
        if (!focused) return;
        // Where entering selected the text (AutoSelect) the click leaves it so.
        if (TEditBuffer* text = control.TextBuffer(); text && (had || text->SelLength() == 0))
            text->MoveTo(at, extend && had);
        if (control.Enabled() && control.OnMouseDown) control.OnMouseDown(&control);
    });
    return focused;
}

void DragSelect(TWinControl& control, int from, int at) {
    Application->Dispatch(&control, [&] {
        // Dragging does nothing in a control without the focus, such as one whose MouseDownAt was
        // refused.
        if (TEditBuffer* text = control.TextBuffer(); text && control.Focused()) text->Select(from, at);
    });
}

void DblClickAt(TWinControl& control, int at) {
    Application->Dispatch(&control, [&] {
        if (!FocusForClick(control)) return;
        // DblClick runs even for controls with no text buffer.
        if (TEditBuffer* text = control.TextBuffer()) text->SelectWord(at);
        control.DblClick();
    });
}

void ClickMenuItem(TMenuItem& item) {
    Application->Dispatch(&item, [&item] { item.Click(); });
}

void Focus(TWinControl& control) {
    Application->Dispatch(&control, [&control] { control.SetFocus(); });
}

void Key(TForm& form, Word key, TShiftState shift) {
    Application->Dispatch(&form, [&form, key, shift] { form.KeyboardKey(key, shift); });
}

void Key(TForm& form, Word key, TShiftState shift, ui::Char typed) {
    Application->Dispatch(&form, [&form, key, shift, typed] { form.KeyboardKey(key, shift, typed); });
}

void Type(TForm& form, ui::Char c) {
    Application->Dispatch(&form, [&form, c] { form.KeyboardChar(c); });
}

void Choose(TWinControl& control, const std::function<void()>& choose) {
    Application->Dispatch(&control, [&control, &choose] {
        if (!control.Focused()) control.SetFocus();
        // Choose is skipped when the focus move was refused, so nothing is chosen in a control
        // that could not be entered.
        if (control.Focused()) choose();
    });
}

void SelectTab(TPageControl& pages, TTabSheet& page) {
    // The tab changes even when the page control cannot take the focus.
    Application->Dispatch(&pages, [&pages, &page] {
        if (pages.CanFocus() && !pages.Focused()) pages.SetFocus();
        pages.SelectTab(&page);
    });
}

void ClickTitle(TDBGrid& grid, TColumn& column) {
    Application->Dispatch(&grid, [&grid, &column] { grid.TitleClick(&column); });
}

void SizeColumn(TControl& grid, TColumnWidth& width, int pixels) {
    // The grid is only the dispatch target; the width object is assigned directly.
    Application->Dispatch(&grid, [&width, pixels] { width = pixels; });
}

void DragDrop(TTreeList& tree, TTreeNode* node) {
    Application->Dispatch(&tree, [&tree, node] { tree.DragDrop(node); });
}

void Close(TForm& form) {
    Application->Dispatch(&form, [&form] { form.Close(); });
}

}  // namespace ui::user
