/*
 * Turns a Qt key event into the window model's keystroke. VirtualKey maps Qt's key code to the
 * platform's virtual key, using the keypad flag to tell numpad digits and operators from the main
 * keyboard's. TranslateKey adds the shift state and takes the typed character from the event's
 * text, then fills it in for Tab and for Ctrl with a letter.
 */
#include "platform/ui_qt/keymap.h"

#include <QKeyEvent>

namespace ui::qt {

namespace {

Word VirtualKey(int key, bool keypad) {
    // Letters give the upper-case code whatever the shift state, so Shift+a and a both give 'A'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return Word('A' + (key - Qt::Key_A));
    // Keypad 5 gives VK_NUMPAD0 + 5; the main row's 5 gives the character '5'.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return Word(keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return Word(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Comma: return keypad ? VK_DECIMAL : VK_OEM_COMMA;
        case Qt::Key_Period: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
        case Qt::Key_Minus: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
        // Plus, asterisk and slash off the keypad get 0, a key without a code.
        case Qt::Key_Plus: return keypad ? VK_ADD : 0;
        case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY : 0;
        case Qt::Key_Slash: return keypad ? VK_DIVIDE : 0;
        default: return 0;
    }
}

}  // namespace

TKeyStroke TranslateKey(const QKeyEvent& event) {
    TKeyStroke stroke;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::ShiftModifier) stroke.Shift << ssShift;
    if (mods & Qt::ControlModifier) stroke.Shift << ssCtrl;
    if (mods & Qt::AltModifier) stroke.Shift << ssAlt;
    stroke.Key = VirtualKey(event.key(), mods & Qt::KeypadModifier);
    // With Alt the platform types nothing (the key goes to the menus).
    const QString text = event.text();
    if (!stroke.Shift.Contains(ssAlt) && !text.isEmpty()) {
        // Only the first code point of the text is kept.
        const char32_t c = text.toUcs4().value(0);
        // The DEL character is not taken as typed.
        if (c != 0x7F) stroke.Typed = c;
    }
    // Tab types character 9 even where the event's text is empty.
    if (stroke.Key == VK_TAB && !stroke.Shift.Contains(ssCtrl)) stroke.Typed = 9;
    // Where the keyboard gives no text for Ctrl with a letter, the control
    // character the platform makes of it (Ctrl+A selecting all, Ctrl+C copying).
    if (!stroke.Typed && stroke.Shift.Contains(ssCtrl) && stroke.Key >= 'A' && stroke.Key <= 'Z')
        stroke.Typed = KeyToChar(stroke.Key, stroke.Shift);
    return stroke;
}

}  // namespace ui::qt
