#pragma once
// The binding of a report's page viewer (TppViewer): the page the model
// shows, drawn at the model's zoom and scroll position with the dead space
// around it; the wheel scrolls it through the model, and the viewer's size
// on the screen is the model's.

#include "platform/ui_qt/binding.h"

namespace ui::qt {

// nullptr when the control is no page viewer.
TBinding* MakeViewerBinding(TControl& control, QWidget* parent);

}  // namespace ui::qt
