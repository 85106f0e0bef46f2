#pragma once
// A Qt key event as the window model takes it: the platform's virtual key,
// the shift state, and the character the keyboard made of it.

#include "platform/ui/keys.h"

class QKeyEvent;

namespace ui::qt {

struct TKeyStroke {
    Word Key = 0;       // 0: a key the platform has no code for
    TShiftState Shift;
    Char Typed = 0;     // 0: the key types nothing
};

TKeyStroke TranslateKey(const QKeyEvent& event);

}  // namespace ui::qt
