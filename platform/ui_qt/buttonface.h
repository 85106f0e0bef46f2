#pragma once
// What a button shows: its caption; without one, the picture of what it
// does (the desktop's own where its icon theme has one, else drawn here);
// without either, the short part of its hint, so that no button is a blank
// square.

#include <QIcon>

#include "platform/ui/buttons.h"

class QAbstractButton;

namespace ui::qt {

// The picture of a glyph; a null icon for bgNone.
QIcon GlyphIcon(TButtonGlyph glyph);

// Shows CONTROL's caption, else GLYPH, else its hint on BUTTON.
void ShowButtonFace(QAbstractButton* button, const TControl& control, TButtonGlyph glyph);

}  // namespace ui::qt
