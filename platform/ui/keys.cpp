/*
 * Converts between key codes with modifier sets, packed 16-bit menu shortcuts, their texts, and
 * the character a key stroke types. A shortcut keeps the key in the low 12 bits and Shift, Ctrl
 * and Alt in the top bits, so ShortCut and ShortCutToKey undo each other. Texts go through the
 * file-local KeyName and KeyOfName, which share the kKeyNames table, so a name that ShortCutToText
 * writes is one that TextToShortCut reads back.
 */
#include "platform/ui/keys.h"

#include <array>
#include <utility>

namespace ui {

namespace {

// Names of the keys that are no letter or digit, as shortcut texts spell them.
constexpr std::array<std::pair<Word, std::string_view>, 16> kKeyNames{{
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"}, {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"},
    {VK_HOME, "Home"}, {VK_LEFT, "Left"}, {VK_UP, "Up"}, {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"}, {VK_INSERT, "Ins"}, {VK_DELETE, "Del"}, {VK_OEM_COMMA, ","},
}};

String KeyName(Word key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return String(1, char(key));
    // F keys are numbered from VK_F1: VK_F4 (115) gives 115 - 112 + 1, so "F4".
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    for (const auto& [code, name] : kKeyNames)
        if (code == key) return String(name);
    // An empty name tells ShortCutToText that the key has no text.
    return "";
}

Word KeyOfName(std::string_view name) {
    if (name.size() == 1) {
        char c = name[0];
        // A single letter matches in either case: "g" gives 'G' (71).
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return Word(c);
    }
    // F-key names are found by building each one with KeyName, so both directions spell them the
    // same way.
    for (Word f = VK_F1; f <= VK_F12; ++f)
        if (rtl::SameText(name, KeyName(f))) return f;
    for (const auto& [code, keyName] : kKeyNames)
        if (rtl::SameText(name, keyName)) return code;
    return 0;
}

}  // namespace

TShortCut ShortCut(Word key, TShiftState shift) {
    // A code using the top four bits would collide with the modifier bits, so it makes no
    // shortcut.
    if (key & 0xF000) return scNone;
    TShortCut sc = key;
    // Example: 'G' (0x47) with Ctrl gives 0x4047.
    if (shift.Contains(ssShift)) sc |= scShift;
    if (shift.Contains(ssCtrl)) sc |= scCtrl;
    if (shift.Contains(ssAlt)) sc |= scAlt;
    return sc;
}

void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift) {
    key = Word(shortCut & 0x0FFF);
    shift = {};
    if (shortCut & scShift) shift << ssShift;
    if (shortCut & scCtrl) shift << ssCtrl;
    if (shortCut & scAlt) shift << ssAlt;
}

String ShortCutToText(TShortCut shortCut) {
    String name = KeyName(Word(shortCut & 0x0FFF));
    // A key without a name makes the whole text empty, modifiers included.
    if (name.empty()) return "";
    String text;
    if (shortCut & scShift) text += "Shift+";
    if (shortCut & scCtrl) text += "Ctrl+";
    if (shortCut & scAlt) text += "Alt+";
    return text + name;
}

TShortCut TextToShortCut(std::string_view text) {
    TShortCut modifiers = 0;
    for (;;) {
        // Prefixes match without regard to case and may come in any order or repeat. A prefix is
        // taken only when text follows it, so "Ctrl+" alone stays the key name and yields scNone.
        auto take = [&](std::string_view prefix, TShortCut bit) {
            if (text.size() > prefix.size() && rtl::SameText(text.substr(0, prefix.size()), prefix)) {
                text.remove_prefix(prefix.size());
                modifiers |= bit;
                return true;
            }
            return false;
        };
        if (!take("Shift+", scShift) && !take("Ctrl+", scCtrl) && !take("Alt+", scAlt)) break;
    }
    Word key = KeyOfName(text);
    // Example: "ctrl+del" takes Ctrl (0x4000), then "del" gives VK_DELETE (46), so the result is
    // 0x402E.
    return key ? TShortCut(key | modifiers) : scNone;
}

Char KeyToChar(Word key, TShiftState shift) {
    if (shift.Contains(ssAlt)) return 0;
    // Ctrl with a letter gives that letter's control code, so 'G' becomes 7; with any other key,
    // Ctrl types nothing.
    if (shift.Contains(ssCtrl)) return key >= 'A' && key <= 'Z' ? Char(key - 'A' + 1) : 0;
    if (key >= 'A' && key <= 'Z') return shift.Contains(ssShift) ? Char(key) : Char(key - 'A' + 'a');
    // A digit with Shift falls through to the switch below and yields 0.
    if (key >= '0' && key <= '9' && !shift.Contains(ssShift)) return Char(key);
    // Numpad keys type their digit with or without Shift.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return Char('0' + key - VK_NUMPAD0);
    switch (key) {
        case VK_BACK: return 8;
        case VK_TAB: return 9;
        case VK_RETURN: return 13;
        case VK_ESCAPE: return 27;
        case VK_SPACE: return ' ';
        case VK_OEM_COMMA: return ',';
        case VK_OEM_PERIOD: return '.';
        case VK_OEM_MINUS: case VK_SUBTRACT: return '-';
        case VK_ADD: return '+';
        case VK_MULTIPLY: return '*';
        case VK_DIVIDE: return '/';
        default: return 0;
    }
}

}  // namespace ui
