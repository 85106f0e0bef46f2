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

bool IsDigit(ui::Char key) { return key >= '0' && key <= '9'; }

// The number of a text as a decimal of DECIMALS places, digit by digit, so
// that no digit of a long number is lost on the way: the digits of the text
// and its first decimal separator (anything else skipped), negative when the
// text starts with "-" and the number is not zero, a place beyond the last
// one rounding half away from zero. FIXED without thousands separators.
String Decimal(const String& text, int decimals, bool grouped) {
    const char separator = Separator();
    std::string whole, fraction;
    bool separatorSeen = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            (separatorSeen ? fraction : whole) += c;
        else if (c == separator)
            separatorSeen = true;
    }
    const size_t places = size_t(decimals);
    const bool roundUp = fraction.size() > places && fraction[places] >= '5';
    fraction.resize(places, '0');
    std::string digits = whole + fraction;
    if (roundUp) {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    const size_t first = std::min(digits.find_first_not_of('0'), digits.size() - std::min(digits.size(), places));
    whole = digits.substr(first, digits.size() - places - first);
    if (whole.empty()) whole = "0";
    const bool negative = !text.empty() && text[0] == '-' && digits.find_first_not_of('0') != std::string::npos;
    String out = negative ? "-" : "";
    const char thousands = rtl::FormatSettings().ThousandSeparator;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (grouped && i > 0 && (whole.size() - i) % 3 == 0) out += thousands;
        out += whole[i];
    }
    if (places > 0) out += separator + digits.substr(digits.size() - places);
    return out;
}

}  // namespace

TNumEdit::TNumEdit(rtl::TComponent* owner) : ui::TCustomEdit(owner) {}

void TNumEdit::SetAlignment(ui::TAlignment alignment) {
    if (alignment == FAlignment) return;
    FAlignment = alignment;
    if (Focused()) SelectAll();
}

void TNumEdit::SetDecimals(uint8_t decimals) {
    const String value = DecimalValue();
    FDecimals = decimals;
    SetDecimalValue(value);
}

String TNumEdit::DecimalValue() const {
    return Text() == Name() ? Decimal("0", FDecimals, false) : Decimal(Text(), FDecimals, false);
}

double TNumEdit::Value() const {
    double value = 0;
    if (!rtl::TryStrToFloat(DecimalValue(), value)) return 0;
    return value;
}

void TNumEdit::SetValue(double x) {
    SetText(FormatFixed(x, FDecimals));
    if (Focused()) SelectAll();
}

void TNumEdit::SetDecimalValue(const String& value) {
    SetText(Decimal(value, FDecimals, false));
    if (Focused()) SelectAll();
}

String TNumEdit::DisplayText() const { return Decimal(DecimalValue(), FDecimals, FShowSeparator); }

void TNumEdit::DoEnter() {
    SetText(DecimalValue());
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
