/*
 * Tests the keyboard helpers. Shortcuts are converted between a key with its shift state, a packed
 * value and their text, and each key with shift is mapped to the character it types.
 */
#include <gtest/gtest.h>

#include "platform/ui/keys.h"

using namespace ui;

TEST(UiKeys, ShortcutTextsAsThePlatformSpellsThem) {
    struct Case {
        Word key;
        TShiftState shift;
        const char* text;
    };
    const Case cases[] = {
        {'G', {ssCtrl}, "Ctrl+G"},        {VK_F4, {ssAlt}, "Alt+F4"},     {VK_INSERT, {}, "Ins"},
        {VK_DELETE, {ssCtrl}, "Ctrl+Del"}, {VK_RETURN, {ssAlt}, "Alt+Enter"}, {VK_ESCAPE, {}, "Esc"},
        {VK_F3, {}, "F3"},                {'S', {ssShift, ssCtrl}, "Shift+Ctrl+S"}, {VK_RETURN, {}, "Enter"},
    };
    // Each case is checked in three directions: from the value to its text, from the text back to
    // the value, and from the value back to the key and shift state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TShortCut sc = ShortCut(c.key, c.shift);
        EXPECT_EQ(ShortCutToText(sc), c.text);
        EXPECT_EQ(TextToShortCut(c.text), sc);
        Word key = 0;
        TShiftState shift;
        ShortCutToKey(sc, key, shift);
        EXPECT_EQ(key, c.key);
        EXPECT_TRUE(shift == c.shift);
    }
    // Parsing ignores letter case. A dangling or unknown modifier gives scNone.
    EXPECT_EQ(TextToShortCut("ctrl+g"), ShortCut('G', {ssCtrl}));
    EXPECT_EQ(TextToShortCut("Ctrl+"), scNone);
    EXPECT_EQ(TextToShortCut("Hyper+X"), scNone);
    // This fixes the packed value of one shortcut.
    EXPECT_EQ(ShortCut(VK_F4, {ssAlt}), 0x8000 + 115);
}

TEST(UiKeys, TheCharacterAKeyTypes) {
    struct Case {
        Word key;
        TShiftState shift;
        Char typed;
    };
    const Case cases[] = {
        {'A', {}, 'a'},        {'A', {ssShift}, 'A'}, {'7', {}, '7'},        {VK_NUMPAD0 + 3, {}, '3'},
        {VK_RETURN, {}, 13},   {VK_ESCAPE, {}, 27},   {VK_BACK, {}, 8},      {VK_SPACE, {}, ' '},
        {'C', {ssCtrl}, 3},    {'V', {ssCtrl}, 22},   {'X', {ssAlt}, 0},     {VK_F3, {}, 0},
        {VK_DELETE, {}, 0},    {VK_OEM_COMMA, {}, ','}, {VK_SUBTRACT, {}, '-'},
    };
    // Keys that type nothing give 0. Ctrl with a letter gives a control code, for example Ctrl+C
    // gives 3.
    for (const Case& c : cases) EXPECT_EQ(KeyToChar(c.key, c.shift), c.typed) << "key " << c.key;
}
