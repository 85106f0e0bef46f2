#pragma once
// The binding of the tree with columns (TTreeList): its nodes as the rows
// of a Qt tree, the columns with their headers, widths and alignments. A
// click selects a node, a double-click is the tree's, and a button pressed
// on one node and let go over another drops the selected node there, as
// the tree's automatic drag does; the model decides every one of them.

#include "platform/ui_qt/binding.h"

namespace ui::qt {

// nullptr when the control is no tree list.
TBinding* MakeTreeBinding(TControl& control, QWidget* parent);

}  // namespace ui::qt
