#pragma once
// The text rendering of a window, as a person would read it: one line per
// visible control, indented under its parent, in creation order:
//
//   TForm F_Teste "Produtos"
//     TPanel Panel_ToolBar
//       TSpeedButton B_Grava [Grava] (disabled)
//     TLabel Label1 "Código"
//     TDBEdit DBEdit1 "12" (focused)
//     TCheckBox CheckBox1 [x] "Ativo"
//     TDBGrid DBGrid1
//       |   | CODIGO | [DESCRICAO] |
//       | > |      1 | Alcatra     |
//
// A line holds the class name, the component name, what the control shows
// (captions in quotes with the "&" removed, buttons in brackets, the text of
// edits, check marks, the chosen item) and its states in parentheses:
// disabled, read-only, focused. Hidden controls are left out with what they
// hold, or marked (hidden) when asked. Grids show their title line and
// their visible rows (">" on the current row, the selected column's title
// in brackets). The text is the same for the same model, line by line.

#include "platform/ui/uitypes.h"

namespace ui {

class TForm;

struct TRenderOptions {
    // Show hidden controls too, marked (hidden).
    bool ShowHidden = false;
};

String RenderForm(const TForm& form, const TRenderOptions& options = {});

}  // namespace ui
