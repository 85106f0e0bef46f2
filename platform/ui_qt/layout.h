#pragma once
// How a container's children are arranged. Aligned children dock as on the
// platform (the first top one topmost, the first bottom one lowest, the
// client one taking the rest). The others keep the positions the window
// gives them only where those are complete (every one with a size) and no
// two of them overlap; otherwise (most windows) they are laid out in the
// order of creation and tab order, in lines: each label beside the field it
// names (its FocusControl, else the field that follows it), with the
// field's search button and its looked-up name on the same line; a long run
// of such lines in columns side by side; buttons side by side; containers
// across the whole width; grids, memos and page controls under all of
// these, sharing the room left. A tool bar puts its buttons side
// by side in the order of their Left.

#include <QScrollArea>
#include <vector>

#include "platform/ui_qt/binding.h"

namespace ui::qt {

void LayOut(TBinding& container, const std::vector<TBinding*>& children);

// A frameless area that scrolls Content when it gets less room than the
// content asks for, and otherwise asks for the content's own size.
class TScrollArea : public QScrollArea {
public:
    TScrollArea(QWidget* parent, QWidget* content);
    QSize sizeHint() const override;
};

}  // namespace ui::qt
