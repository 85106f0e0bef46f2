/*
 * Keeps a date editor's text in a fixed ten-character dd/mm/yyyy shape: digits, Backspace and
 * Delete overwrite or blank single places instead of inserting or removing characters, and the
 * separator places are stepped over. Date reads the text back as 0 when blank or unparsable, and
 * SetDate(0) blanks it.
 */
#include "platform/ui/dateedit.h"

#include "platform/rtl/formats.h"
#include "platform/ui/application.h"

namespace ui {

namespace {

constexpr int kLength = 10;

// Places 2 and 5 hold the separators and are never written by an edit.
bool Literal(int at) { return at == 2 || at == 5; }

}  // namespace

TDateEdit::TDateEdit(rtl::TComponent* owner) : TCustomEdit(owner) {
    TabStop = true;
    Color = clWindow;
    SetText(BlankMask);
}

rtl::TDateTime TDateEdit::Date() const {
    rtl::TDateTime value;
    if (Text() == BlankMask || !rtl::TryStrToDate(Text(), value)) return 0;
    return value;
}

void TDateEdit::SetDate(rtl::TDateTime value) {
    if (value == 0) {
        Clear();
        return;
    }
    SetText(rtl::FormatDateTime("dd/mm/yyyy", rtl::DateOf(value)));
}

void TDateEdit::Clear() { SetText(BlankMask); }

// Turns each selected non-separator place into a space and sets AT to the selection start, where
// the edit continues.
String TDateEdit::BlankSelection(int& at) const {
    String text = Text();
    at = SelStart();
    for (int i = SelStart(); i < SelStart() + SelLength() && i < kLength; ++i)
        if (!Literal(i)) text[size_t(i)] = ' ';
    return text;
}

// Modified is raised only when the text really changed; the caret moves either way.
void TDateEdit::Put(const String& text, int at) {
    if (text != Text()) {
        SetText(text);
        Modified = true;
    }
    SetSelStart(at);
}

void TDateEdit::EditChar(Char key) {
    if (key == 8) {
        if (!EditCanModify()) return;
        int at = 0;
        String text = BlankSelection(at);
        if (SelLength() == 0) {
            // The place before the caret, past a separator.
            while (at > 0 && Literal(at - 1)) --at;
            if (at == 0) return;
            // For example, with the caret at 3 it steps over the '/' at 2, then blanks place 1 and
            // leaves the caret there.
            text[size_t(--at)] = ' ';
        }
        Put(text, at);
        return;
    }
    if (key < 32) {
        // Selecting and copying are harmless; cutting and pasting would
        // break the shape.
        if (key == 1 || key == 3) TCustomEdit::EditChar(key);
        return;
    }
    if (key < '0' || key > '9' || !EditCanModify()) {
        Beep();
        return;
    }
    int at = 0;
    String text = BlankSelection(at);
    while (at < kLength && Literal(at)) ++at;
    if (at >= kLength) {
        Beep();
        return;
    }
    text[size_t(at)] = char(key);
    ++at;
    while (at < kLength && Literal(at)) ++at;
    Put(text, at);
}

void TDateEdit::KeyDown(Word& key, TShiftState shift) {
    if (key != VK_DELETE) {
        TCustomEdit::KeyDown(key, shift);
        return;
    }
    // Delete skips TCustomEdit's handling so its own removal of characters does not run; a handler
    // that zeroes KEY cancels it.
    TWinControl::KeyDown(key, shift);
    if (key == 0 || !EditCanModify()) return;
    int at = 0;
    String text = BlankSelection(at);
    // With no selection, Delete blanks the place under the caret without moving it; on a separator
    // it changes nothing.
    if (SelLength() == 0 && at < kLength && !Literal(at)) text[size_t(at)] = ' ';
    Put(text, at);
}

}  // namespace ui
