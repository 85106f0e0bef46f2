#pragma once
// TNumEdit: a single-line edit box for one decimal number with a fixed
// number of decimal places.
//
// The value lives in the text and is parsed from it on every read, as a
// decimal of Decimals places: a long number keeps every digit. While
// the box has the focus its text is the plain number ("1234,50"); without
// the focus it shows the number with thousands separators ("1.234,50"),
// which only the display (ViewText) carries. Typing is filtered: digits,
// one decimal separator ("," and "." both give the settings' separator),
// "-" toggling the sign, Backspace and the clipboard keys; anything else
// beeps. With a range set (MinValue and MaxValue not both 0) the focus
// cannot leave while the value is outside it.

#include <cstdint>

#include "platform/ui/stdctrls.h"

namespace framework {

class TNumEdit : public ui::TCustomEdit {
public:
    explicit TNumEdit(rtl::TComponent* owner);
    const char* ClassName() const override { return "TNumEdit"; }

    ui::TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(ui::TAlignment alignment);
    uint8_t Decimals() const { return FDecimals; }
    // Rewrites the text with the new number of places.
    void SetDecimals(uint8_t decimals);
    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool show) { FShowSeparator = show; }
    double MaxValue = 0;
    double MinValue = 0;

    // The digits of the text and its first decimal separator, negative when
    // the text starts with "-"; 0 for a text that is the control's name.
    double Value() const;
    // The text becomes the value with Decimals places, all selected when
    // the box has the focus.
    void SetValue(double x);
    // The same number as a decimal of exactly Decimals places ("-1234,50"),
    // every digit kept however long the number: the value the box holds,
    // which the display, the focus and a change of places take as it is.
    rtl::String DecimalValue() const;
    // The text becomes the number of VALUE (read as the box reads its text)
    // with Decimals places.
    void SetDecimalValue(const rtl::String& value);

    // When the focus tries to leave with the value out of range; without
    // it the box beeps. Either way the focus stays.
    ui::TNotifyEvent OnOutOfRange;

    // The number as the box shows it without the focus.
    rtl::String DisplayText() const;

    void DoEnter() override;
    void DoExit() override;
    rtl::String ViewText() const override;
    // The text is no published property: translations leave it alone.
    bool GetTextProperty(std::string_view name, rtl::String& value) const override;
    bool SetTextProperty(std::string_view name, const rtl::String& value) override;

protected:
    void EditChar(ui::Char key) override;

private:
    bool AllSelected() const { return SelLength() == rtl::Length(Text()); }
    bool OutOfRange() const;
    // Replaces Count characters from Start as the user's typing would,
    // then puts the caret at Caret.
    void ReplaceText(int start, int count, const rtl::String& text, int caret);

    ui::TAlignment FAlignment = ui::taRightJustify;
    uint8_t FDecimals = 2;
    bool FShowSeparator = true;
};

}  // namespace framework
