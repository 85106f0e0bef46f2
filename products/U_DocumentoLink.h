#pragma once
// What the windows showing a technical sheet's document share: the label
// with the document's file name works as a link.

#include "platform/ui/stdctrls.h"

namespace products {

// The link's look on LABEL: underlined navy text, bold with the hand pointer
// while the mouse is over it, red while the button is pressed on it.
void PareceLink(ui::TLabel& rotulo);

}  // namespace products
