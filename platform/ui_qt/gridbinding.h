#pragma once
// The bindings of the data grids (TDBGrid, and the grid pack's TcxGrid with
// its table or banded view). A grid shows what the model's grid shows: the
// rows that fit around the current record, read through the model's row
// access (the dataset is never copied), the titles, the bands, the footer.
// The scroll bar tells the current record among all; moving it, the wheel,
// a click on a row move the dataset as the model's grid would.

#include "platform/ui_qt/binding.h"

namespace ui::qt {

// nullptr when the control is no grid.
TBinding* MakeGridBinding(TControl& control, QWidget* parent);

}  // namespace ui::qt
