#pragma once
// How a container's children are arranged. Aligned children dock as on the
// platform (the first top one topmost, the first bottom one lowest, the
// client one taking the rest). The others keep the positions the window
// gives them; where it gives none (most windows), they are laid out in the
// order of creation and tab order: each label beside the field it names
// (its FocusControl, else the field that follows it), buttons side by side,
// grids, memos and containers across the whole width, so that the window
// is readable at its natural size. A tool bar puts its buttons side by side
// in the order of their Left.

#include <vector>

#include "platform/ui_qt/binding.h"

namespace ui::qt {

void LayOut(TBinding& container, const std::vector<TBinding*>& children);

}  // namespace ui::qt
