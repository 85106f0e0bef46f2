#pragma once
// What a person does at a window, one user action each, run through
// Application->Dispatch as a message of the platform's loop would run. The
// test user (testing.h) and the Qt renderer's widgets both act through these
// functions, so a click, a key or a close reaches the model the same way
// from a test and from a real mouse and keyboard.
//
// A click on a windowed control that a click focuses gives it the focus
// first; the exit handling of the control that had it may refuse, and then
// the rest of the click does not happen.

#include <functional>

#include "platform/ui/forms.h"

namespace ui {

class TMenuItem;
class TPageControl;
class TTabSheet;
class TDBGrid;
class TColumn;
class TColumnWidth;
class TTreeList;
class TTreeNode;

namespace user {

// The mouse button going down on a control: the focus moves, then the
// control's OnMouseDown runs. False when the focus was refused.
bool MouseDown(TControl& control);
// The button coming up over the control, before the click it may make.
void MouseUp(TControl& control);
// The pointer coming over the control and leaving it.
void MouseEnter(TControl& control);
void MouseLeave(TControl& control);
// A click: the focus, then a check box toggles, a radio button checks,
// anything else runs Click.
void Click(TControl& control);
void DblClick(TControl& control);
// The mouse over the text of an edit, a memo or a combo box, at character
// At (counted as SelStart counts). The button going down there brings the
// focus; where entering the control selected its text (AutoSelect) that
// stays, otherwise the caret goes to At. In the control that had the focus
// it puts the caret there, or with Extend (Shift) stretches the selection
// to there. Then OnMouseDown. False when the focus was refused.
bool MouseDownAt(TWinControl& control, int at, bool extend);
// The pointer moved to At with the button down since it went down at From:
// the text between them is selected, the caret at At.
void DragSelect(TWinControl& control, int from, int at);
// A double click at At selects the word there, then OnDblClick.
void DblClickAt(TWinControl& control, int at);
void ClickMenuItem(TMenuItem& item);
void Focus(TWinControl& control);
// A key stroke at the window; Typed is the character the keyboard makes of
// it (the platform's own translation when left out).
void Key(TForm& form, Word key, TShiftState shift);
void Key(TForm& form, Word key, TShiftState shift, Char typed);
// A character alone, as typed text arrives.
void Type(TForm& form, Char c);
// The focus goes to Control, then Choose runs while it is still there
// (choosing an item of a list, a tab, a grid's cell).
void Choose(TWinControl& control, const std::function<void()>& choose);
void SelectTab(TPageControl& pages, TTabSheet& page);
void ClickTitle(TDBGrid& grid, TColumn& column);
// The edge of a grid's column title dragged: the column is PIXELS wide.
void SizeColumn(TControl& grid, TColumnWidth& width, int pixels);
// The tree's selected node dragged and dropped on NODE.
void DragDrop(TTreeList& tree, TTreeNode* node);
// The window's close box.
void Close(TForm& form);

}  // namespace user
}  // namespace ui
