#include "framework/NumEdit.h"

#include <algorithm>

#include "platform/ui/application.h"

namespace framework {

using rtl::String;

namespace {

char Separator() { return rtl::FormatSettings().DecimalSeparator; }

String Places(int decimals) { return decimals > 0 ? "." + String(size_t(decimals), '0') : String(); }

// Exactly Decimals places, no thousands separators.
String FormatFixed(double value, int decimals) { return rtl::FormatFloat("0" + Places(decimals), value); }

// The same with thousands separators.
String FormatNumber(double value, int decimals) { return rtl::FormatFloat("#,##0" + Places(decimals), value); }

bool IsDigit(ui::Char key) { return key >= '0' && key <= '9'; }

}  // namespace

TNumEdit::TNumEdit(rtl::TComponent* owner) : ui::TCustomEdit(owner) {}

void TNumEdit::SetAlignment(ui::TAlignment alignment) {
    if (alignment == FAlignment) return;
    FAlignment = alignment;
    if (Focused()) SelectAll();
}

void TNumEdit::SetDecimals(uint8_t decimals) {
    FDecimals = decimals;
    SetValue(Value());
}

double TNumEdit::Value() const {
    const String text = Text();
    if (text == Name()) return 0;
    const char separator = Separator();
    String number = "0";
    bool separatorSeen = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            number += c;
        } else if (c == separator && !separatorSeen) {
            number += c;
            separatorSeen = true;
        }
    }
    if (number == "0") return 0;
    if (number.back() == separator) number.pop_back();
    double value = 0;
    if (!rtl::TryStrToFloat(number, value)) return 0;
    // No negative zero: "-0,00" reads as 0, as a lone "-" does.
    return text[0] == '-' && value != 0 ? -value : value;
}

void TNumEdit::SetValue(double x) {
    SetText(FormatFixed(x, FDecimals));
    if (Focused()) SelectAll();
}

String TNumEdit::DisplayText() const {
    return FShowSeparator ? FormatNumber(Value(), FDecimals) : FormatFixed(Value(), FDecimals);
}

void TNumEdit::DoEnter() {
    SetText(FormatFixed(Value(), FDecimals));
    ui::TCustomEdit::DoEnter();
    SelectAll();
}

bool TNumEdit::OutOfRange() const {
    if (MinValue == 0 && MaxValue == 0) return false;
    const double value = Value();
    return value < MinValue || value > MaxValue;
}

void TNumEdit::DoExit() {
    if (OutOfRange()) {
        if (OnOutOfRange)
            OnOutOfRange(this);
        else
            ui::Beep();
        SelectAll();
        // Asked for while the focus is leaving, this keeps it here.
        if (CanFocus()) SetFocus();
        return;
    }
    ui::TCustomEdit::DoExit();
}

String TNumEdit::ViewText() const { return "\"" + (Focused() ? Text() : DisplayText()) + "\""; }

bool TNumEdit::GetTextProperty(std::string_view name, String& value) const {
    return name != "Text" && ui::TWinControl::GetTextProperty(name, value);
}

bool TNumEdit::SetTextProperty(std::string_view name, const String& value) {
    return name != "Text" && ui::TWinControl::SetTextProperty(name, value);
}

void TNumEdit::ReplaceText(int start, int count, const String& text, int caret) {
    SetSelStart(start);
    SetSelLength(count);
    TypeText(text);
    SetSelStart(caret);
}

void TNumEdit::EditChar(ui::Char key) {
    const ui::Char separator = ui::Char(Separator());
    if (key == ',' || key == '.') key = separator;
    const bool accepted =
        IsDigit(key) || key == '-' || key == separator || key == 8 || key == 1 || key == 3 || key == 22 || key == 24;
    // Selecting and copying leave the text as it is, wherever the caret.
    const bool beforeMinus = key != '-' && key != 1 && key != 3 && SelStart() == 0 && SelLength() == 0 && Value() < 0;
    if (!accepted || beforeMinus || (key == separator && FDecimals == 0)) {
        ui::Beep();
        return;
    }
    // A box the user may not change takes no edits of its own (copying
    // still works through the edit).
    if (!CanEditText() || AllSelected()) {
        ui::TCustomEdit::EditChar(key);
        return;
    }
    const int length = rtl::Length(Text());
    const int caret = SelStart();
    const int separatorPos = rtl::Pos(String(1, char(separator)), Text());  // 1-based, 0 for none

    if (key == '-') {
        const double value = Value();
        if (value > 0)
            ReplaceText(0, 0, "-", caret + 1);
        else if (value < 0)
            ReplaceText(0, 1, "", std::max(caret - 1, 0));
        return;
    }
    if (key == separator) {
        if (separatorPos > 0) {
            SetSelStart(separatorPos);
            return;
        }
        if (length - caret > FDecimals) ReplaceText(caret + FDecimals, length - caret - FDecimals, "", caret);
    } else if (IsDigit(key) && separatorPos > 0 && caret >= separatorPos && SelLength() == 0 &&
               length - separatorPos >= FDecimals) {
        if (caret == length) {
            ui::Beep();
            return;
        }
        // The new digit takes the place of the last one.
        ReplaceText(length - 1, 1, "", caret);
    }
    ui::TCustomEdit::EditChar(key);
}

}  // namespace framework
