/*
 * Drives a numeric edit box through a simulated user, on a small form that also holds a plain edit
 * to move the focus to and from. Each test builds a fresh Window, sets places, value or range on
 * the box, replays keystrokes through Keys, then checks the text, caret, selection, beeps and the
 * value read back. Unfocused, the box shows a quoted view text grouped by periods; focused, it
 * shows the plain number with all of it selected, so most cases focus it before typing. The
 * expected texts use the comma as the decimal separator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/NumEdit.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "tests/support/uitest.h"

using namespace ui;
using framework::TNumEdit;
using ui::test::TUser;

namespace {

// The form under test: the numeric box and a plain edit, named as the tests look them up through
// Focus.
class TF_Numero : public TForm {
public:
    explicit TF_Numero(rtl::TComponent* owner) : TForm(owner) {
        SetName("F_Numero");
        NumEdit1 = NewControl<TNumEdit>(this, this, "NumEdit1");
        Edit1 = NewControl<TEdit>(this, this, "Edit1");
    }
    const char* ClassName() const override { return "TF_Numero"; }
    TNumEdit* NumEdit1;
    TEdit* Edit1;
};

struct Window {
    // Members are built in declaration order, so owner exists before the form it owns; focusing
    // Edit1 here leaves the box unfocused, so a later Focus on NumEdit1 is a real change of focus.
    Window() : form(CreateForm<TF_Numero>(&owner)), user(*form) {
        form->Show();
        user.Focus("Edit1");
    }
    TNumEdit& box() const { return *form->NumEdit1; }
    rtl::TComponent owner;
    TF_Numero* form;
    TUser user;
};

// Keys as a person presses them: ^ Home, $ End, < Left, > Right,
// # Backspace, ~ Ctrl+V; any other character is typed.
void Keys(TUser& user, std::string_view keys) {
    for (char k : keys) {
        switch (k) {
            case '^': user.Press(VK_HOME); break;
            case '$': user.Press(VK_END); break;
            case '<': user.Press(VK_LEFT); break;
            case '>': user.Press(VK_RIGHT); break;
            case '#': user.Press(VK_BACK); break;
            case '~': user.Press('V', {ssCtrl}); break;
            // Any other character goes in as one typed character, so digits, '.', ',', '-' and
            // letters reach the box as a user's typing would.
            default: user.Type(String(1, k));
        }
    }
}

}  // namespace

TEST(NumEdit, TypingIntoTheBox) {
    // One row per case: places and starting value, keys pressed after the focus, then the expected
    // text, caret start and selection length, beeps raised and the value read back. For example,
    // 12345 at two places focuses as 12345,00; End and three Backspaces leave 12345, Home and
    // Right put the caret after the 1, and the comma gives 1,23.
    struct Case {
        const char* what;
        int decimals;
        double value;
        const char* keys;  // after the box takes the focus, all its text selected
        const char* text;
        int selStart, selLength;
        int beeps;
        double after;
    } cases[] = {
        {"the focus shows the plain number, all selected", 2, 1234.5, "", "1234,50", 0, 7, 0, 1234.5},
        {"a separator inside a text that has one moves the caret after it", 2, 12.34, "^>.", "12,34", 3, 0, 0, 12.34},
        {"a separator with all selected replaces the text", 2, 12.34, ".", ",", 1, 0, 0, 0},
        {"a digit after full decimals at the end beeps", 2, 12.34, "$5", "12,34", 5, 0, 1, 12.34},
        {"a digit inside full decimals takes the last place", 2, 12.34, "$<9", "12,39", 5, 0, 0, 12.39},
        {"minus makes a positive number negative", 2, 15, "^>-", "-15,00", 2, 0, 0, -15},
        {"minus makes a negative number positive", 2, -15, "^>>-", "15,00", 1, 0, 0, 15},
        {"minus leaves zero alone", 2, 0, "^>-", "0,00", 1, 0, 0, 0},
        {"minus with all selected replaces the text", 2, 15, "-7", "-7", 2, 0, 0, -7},
        {"minus at the very start toggles too", 2, -15, "^-", "15,00", 0, 0, 0, 15},
        {"nothing is typed before the minus", 2, -15, "^1", "-15,00", 0, 0, 1, -15},
        {"letters beep and are dropped", 2, 15, "$a", "15,00", 5, 0, 1, 15},
        {"letters beep with all selected too", 2, 15, "x", "15,00", 0, 5, 1, 15},
        {"no separator without decimals", 0, 15, "$,", "15", 2, 0, 1, 15},
        {"a separator cuts the digits beyond the places", 2, 12345, "$###^>,", "1,23", 2, 0, 0, 1.23},
        {"a fresh number: the period is the comma, the third place beeps", 2, 0, "1234.567", "1234,56", 7, 0, 1, 1234.56},
        {"pasted letters stay; the value reads digits and the first comma", 2, 0, "~", "1a2,3,4", 7, 0, 0, 12.34},
    };
    // The clipboard is filled once for the whole table; only the last case pastes it, with '~'.
    Clipboard()->SetAsText("1a2,3,4");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Window per case, so no text, focus or selection carries over from the case
        // before.
        Window w;
        w.box().SetDecimals(uint8_t(c.decimals));
        w.box().SetValue(c.value);
        // The count is read before the focus and the keys, so only beeps raised by those count
        // against the case.
        const int beeps = Application->BeepCount();
        w.user.Focus("NumEdit1");
        Keys(w.user, c.keys);
        EXPECT_EQ(w.box().Text(), c.text);
        EXPECT_EQ(w.box().SelStart(), c.selStart);
        EXPECT_EQ(w.box().SelLength(), c.selLength);
        EXPECT_EQ(Application->BeepCount() - beeps, c.beeps);
        EXPECT_DOUBLE_EQ(w.box().Value(), c.after);
    }
}

TEST(NumEdit, ValueReadsDigitsAndTheFirstSeparator) {
    // Each text is set directly on the unfocused box, with the value it reads: periods are
    // skipped, the first comma is the decimal point, later commas and letters are skipped, the
    // minus may stand apart from the digits, and the control's own name as its text reads 0.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1.234,56", 1234.56}, {"-5", -5},      {"", 0},        {"-", 0},          {"1a2,3,4", 12.34},
        {"12,", 12},           {",5", 0.5},     {"- 7", -7},    {"NumEdit1", 0},   // the designer's text
    };
    // One Window serves every case, since SetText replaces the whole text each time.
    Window w;
    for (const Case& c : cases) {
        w.box().SetText(c.text);
        EXPECT_DOUBLE_EQ(w.box().Value(), c.value) << c.text;
    }
    // The next check is needed because EXPECT_EQ against 0 also passes for a negative zero.
    w.box().SetText("-0,00");
    EXPECT_EQ(w.box().Value(), 0);
    EXPECT_FALSE(std::signbit(w.box().Value()));  // no negative zero to show as "-0,00"
}

TEST(NumEdit, FocusedAndUnfocusedTexts) {
    Window w;
    w.box().SetValue(1234.5);
    // Unfocused, 1234.5 at the default two places shows padded and grouped, inside quotes.
    EXPECT_EQ(w.box().ViewText(), "\"1.234,50\"");
    w.box().SetShowSeparator(false);
    EXPECT_EQ(w.box().ViewText(), "\"1234,50\"");
    w.box().SetShowSeparator(true);
    // -1234567.891 rounds to two places and groups every three digits, the minus in front.
    w.box().SetValue(-1234567.891);
    EXPECT_EQ(w.box().ViewText(), "\"-1.234.567,89\"");

    w.box().SetText("1.234,5");  // as a caller might set it
    // Focusing rewrites what the caller set: the grouping period goes, 1.234,5 gains its second
    // place, and all 7 characters are selected.
    w.user.Focus("NumEdit1");
    EXPECT_EQ(w.box().Text(), "1234,50");
    // While focused, the view text is the plain focused text, still quoted.
    EXPECT_EQ(w.box().ViewText(), "\"1234,50\"");
    EXPECT_EQ(w.box().SelLength(), 7);

    // More places rewrite the text, still all selected while focused.
    w.box().SetDecimals(3);
    EXPECT_EQ(w.box().Text(), "1234,500");
    EXPECT_EQ(w.box().SelLength(), 8);
    // Zero places round 1234,500 to 1235, the half going up; after the focus leaves, the view
    // groups it as 1.235.
    w.box().SetDecimals(0);
    EXPECT_EQ(w.box().Text(), "1235");
    w.user.Focus("Edit1");
    EXPECT_EQ(w.box().ViewText(), "\"1.235\"");
}

// The box holds a decimal of its places: every digit of a long number
// survives the focus, the display and a change of places, where a
// floating-point value would keep some sixteen of them.
TEST(NumEdit, ALongNumberKeepsEveryDigit) {
    // Each case types a number, leaves to see the grouped view, comes back to compare the focused
    // text with DecimalValue, then changes the places and checks both again. Rounding carries
    // through every digit: 99999999999999,9999 at three places becomes 100000000000000,000, and
    // ...678,99 at one place becomes ...679,0.
    struct Case {
        int decimals;
        const char* typed;  // into the focused box, all its text selected
        const char* focused, *shown;
        int places;  // then the places change to these
        const char* after;
    } cases[] = {
        {2, "123456789012345678", "123456789012345678,00", "123.456.789.012.345.678,00", 2, "123456789012345678,00"},
        {2, "-123456789012345678,99", "-123456789012345678,99", "-123.456.789.012.345.678,99", 1,
         "-123456789012345679,0"},
        {4, "99999999999999,9999", "99999999999999,9999", "99.999.999.999.999,9999", 3, "100000000000000,000"},
        {0, "987654321098765432", "987654321098765432", "987.654.321.098.765.432", 2, "987654321098765432,00"},
        // An exact half rounds up: 1,005 is no 1,00499... here.
        {3, "1,005", "1,005", "1,005", 2, "1,01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Window w;
        w.box().SetDecimals(uint8_t(c.decimals));
        w.user.Focus("NumEdit1");
        Keys(w.user, c.typed);
        // Leaving the box gives the grouped view text; coming back gives the plain text that
        // DecimalValue must equal digit for digit.
        w.user.Focus("Edit1");
        EXPECT_EQ(w.box().ViewText(), "\"" + std::string(c.shown) + "\"");
        w.user.Focus("NumEdit1");
        EXPECT_EQ(w.box().Text(), c.focused);
        EXPECT_EQ(w.box().DecimalValue(), c.focused);
        w.box().SetDecimals(uint8_t(c.places));
        EXPECT_EQ(w.box().DecimalValue(), c.after);
        EXPECT_EQ(w.box().Text(), c.after);
    }
    Window w;
    // Leading zeros drop and the places pad to the default two, so ...678,5 comes back as
    // ...678,50.
    w.box().SetDecimalValue("-000123456789012345678,5");
    EXPECT_EQ(w.box().DecimalValue(), "-123456789012345678,50");
}

TEST(NumEdit, LeavingOutOfRangeKeepsTheFocus) {
    // One row per case: bounds, keys typed over the selected value, whether OnOutOfRange is
    // assigned, whether Tab leaves the box, and the beeps and events that Tab raises.
    struct Case {
        const char* what;
        double minValue, maxValue;
        const char* typed;
        bool handler;  // OnOutOfRange assigned
        bool leaves;
        int beeps, outOfRange;
    } cases[] = {
        {"above the range beeps", 1, 10, "11", false, false, 1, 0},
        {"below the range beeps", 1, 10, "0", false, false, 1, 0},
        {"out of range raises the event instead", 1, 10, "11", true, false, 0, 1},
        {"the bounds are inside", 1, 10, "10", true, true, 0, 0},
        {"no range when both bounds are 0", 0, 0, "999", false, true, 0, 0},
        {"a negative range", -5, -1, "-3", false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        TNumEdit& box = w.box();
        box.MinValue = c.minValue;
        box.MaxValue = c.maxValue;
        // The focus selects all of this 5, so the typed keys replace it and only the typed value
        // meets the range on leaving.
        box.SetValue(5);
        int exits = 0, outOfRange = 0;
        box.OnExit = [&](rtl::TComponent*) { ++exits; };
        if (c.handler) box.OnOutOfRange = [&](rtl::TComponent*) { ++outOfRange; };
        w.user.Focus("NumEdit1");
        Keys(w.user, c.typed);
        // Beeps are counted only from the Tab on, so nothing raised while typing counts.
        const int beeps = Application->BeepCount();
        w.user.Press(VK_TAB);
        // The cast gives both branches of the conditional one pointer type to compare with
        // ActiveControl.
        EXPECT_EQ(w.form->ActiveControl(), c.leaves ? static_cast<TWinControl*>(w.form->Edit1) : &box);
        EXPECT_EQ(exits, c.leaves ? 1 : 0);
        EXPECT_EQ(Application->BeepCount() - beeps, c.beeps);
        EXPECT_EQ(outOfRange, c.outOfRange);
        if (!c.leaves) {
            EXPECT_EQ(box.Text(), c.typed);  // kept as typed, all selected
            EXPECT_EQ(box.SelLength(), rtl::Length(c.typed));
        }
    }
}

TEST(NumEdit, AReadOnlyBoxKeepsItsValue) {
    Window w;
    w.box().SetValue(15);
    w.box().ReadOnly = true;
    w.user.Focus("NumEdit1");
    // End, minus, Left, a digit, Backspace and a separator are all tried; none of them changes the
    // text or the value.
    Keys(w.user, "$-<9#.");
    EXPECT_EQ(w.box().Text(), "15,00");
    EXPECT_DOUBLE_EQ(w.box().Value(), 15);
}
