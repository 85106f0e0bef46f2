#pragma once
// Virtual key codes, shift states and menu shortcuts, with the platform's
// numbers and the platform's shortcut texts ("Ctrl+G", "Alt+F4", "Ins").

#include <string_view>

#include "platform/ui/uitypes.h"

namespace ui {

constexpr Word VK_BACK = 8;
constexpr Word VK_TAB = 9;
constexpr Word VK_RETURN = 13;
constexpr Word VK_SHIFT = 16;
constexpr Word VK_CONTROL = 17;
constexpr Word VK_MENU = 18;
constexpr Word VK_ESCAPE = 27;
constexpr Word VK_SPACE = 32;
constexpr Word VK_PRIOR = 33;
constexpr Word VK_NEXT = 34;
constexpr Word VK_END = 35;
constexpr Word VK_HOME = 36;
constexpr Word VK_LEFT = 37;
constexpr Word VK_UP = 38;
constexpr Word VK_RIGHT = 39;
constexpr Word VK_DOWN = 40;
constexpr Word VK_INSERT = 45;
constexpr Word VK_DELETE = 46;
constexpr Word VK_NUMPAD0 = 96;
constexpr Word VK_MULTIPLY = 106;
constexpr Word VK_ADD = 107;
constexpr Word VK_SUBTRACT = 109;
constexpr Word VK_DECIMAL = 110;
constexpr Word VK_DIVIDE = 111;
constexpr Word VK_F1 = 112;
constexpr Word VK_F2 = 113;
constexpr Word VK_F3 = 114;
constexpr Word VK_F4 = 115;
constexpr Word VK_F5 = 116;
constexpr Word VK_F6 = 117;
constexpr Word VK_F7 = 118;
constexpr Word VK_F8 = 119;
constexpr Word VK_F9 = 120;
constexpr Word VK_F10 = 121;
constexpr Word VK_F11 = 122;
constexpr Word VK_F12 = 123;
constexpr Word VK_OEM_COMMA = 188;
constexpr Word VK_OEM_MINUS = 189;
constexpr Word VK_OEM_PERIOD = 190;
// Letters and digits are their upper-case ASCII codes: 'A'..'Z', '0'..'9'.

enum class TShiftStateFlag { ssShift, ssAlt, ssCtrl };
using enum TShiftStateFlag;
using TShiftState = TSet<TShiftStateFlag>;

using TKeyEvent = std::function<void(rtl::TComponent* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(rtl::TComponent* Sender, Char& Key)>;

// A menu shortcut: the key code with the modifier bits.
using TShortCut = uint16_t;
constexpr TShortCut scNone = 0;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

TShortCut ShortCut(Word key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift);
// "Ctrl+Del", "Alt+Enter", "F3", "Esc"; "" for none.
String ShortCutToText(TShortCut shortCut);
// The inverse, without regard to case; 0 for a text that names no shortcut.
TShortCut TextToShortCut(std::string_view text);

// The character a key stroke types (Enter #13, Esc #27, Backspace #8,
// Ctrl+letter the control character), 0 for keys that type none.
Char KeyToChar(Word key, TShiftState shift);

}  // namespace ui
