/*
 * Tests the number and date conversions that follow FormatSettings. By default these settings
 * write a comma as the decimal separator, a dot between thousands, and dates as day/month/year.
 * Masked and general number formatting are checked against tables, and so are the fast paths that
 * take a number or moment as the database writes it; each fast path must either write the same
 * text as the double-based conversion or decline. The parsers must accept and refuse exactly the
 * listed texts, with their messages. Tests that change the process-wide settings restore them
 * through SettingsGuard, and others pass their own TFormatSettings to a single call.
 */
#include "platform/rtl/formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

using namespace rtl;

namespace {

// Tests that change the process-wide settings put them back on the way out.
struct SettingsGuard {
    // The whole settings object is copied when the guard is created, before the test changes
    // anything.
    TFormatSettings saved = FormatSettings();
    // Restoring through the reference FormatSettings returns puts back every field the test
    // touched, even after a failed assertion.
    ~SettingsGuard() { FormatSettings() = saved; }
};

// ---------------------------------------------------------------------------
// FormatFloat

struct FloatCase {
    const char* mask;
    double value;
    const char* expected;
};

// Each row gives a mask, a value and the exact text expected. In the mask, a comma asks for
// grouping and a point for decimals, but the output uses the settings' separators. Rounding works
// on the value's shortest decimal digits: 2.675 is stored slightly below 2.675, yet with two
// decimals it gives 2,68. A # prints a digit only when one is needed, so # with 0.4 gives an empty
// string, while a 0 always prints a digit. A mask with no decimal placeholders, such as a lone
// point, rounds 12.5 to 13.
const FloatCase kFormatFloat[] = {
    // Grouping and placeholders.
    {"###,###,##0.00", 1234.5, "1.234,50"},
    {"###,###,##0.00", 0, "0,00"},
    {"###,###,##0.00", -1234.567, "-1.234,57"},
    {"###,###,##0.00", 1234567.891, "1.234.567,89"},
    {"#,##0", 1234567890, "1.234.567.890"},  // more digits than placeholders
    {"#,##0", 999.5, "1.000"},               // the carry opens a new group
    {"#,##0.00", 123456789012.34, "123.456.789.012,34"},
    {"0", 1e15, "1000000000000000"},
    {"#,##0", 1e20, "100.000.000.000.000.000.000"},
    {"00", 12345, "12345"},
    {"00#.###", 5, "005"},
    {"00#.###", 5.25, "005,25"},
    {"#0.0", 12, "12,0"},
    {"000000", 123, "000123"},
    {"#.##", 0.5, ",5"},
    {"###", 0, ""},
    {"#", 0.4, ""},
    {"0.0#", 1.2, "1,2"},
    {"0.0#", 1.234, "1,23"},
    {".00", 12.5, "12,50"},
    {".", 12.5, "13"},
    {",", 5, ""},               // no placeholder: no digits
    {"#.##.#", 1.2345, "1,235"},  // a later point is dropped, its placeholders stay
    // Rounding half away from zero on the decimal form.
    {"0.00", 2.675, "2,68"},
    {"0.00", 1.005, "1,01"},
    {"0.00", 9.995, "10,00"},
    {"0.00", -9.995, "-10,00"},
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0.00", 0.125, "0,13"},
    // Sections.
    {"0.00;(0.00)", -5, "(5,00)"},
    {"0.00;(0.00)", 5, "5,00"},
    {"0.00;(0.00);zero", 0.001, "zero"},
    {"0.00;(0.00);zero", -0.004, "zero"},
    {"0.00;(0.00);zero", 0, "zero"},
    {"0.00;(0.00)", -0.001, "0,00"},  // zero is not negative
    {"0.00;;zero", -0.001, "zero"},
    {"0.00;;zero", -1, "-1,00"},     // an empty negative section adds the sign
    {"0.00;(0.00);", 0, "0,00"},     // an empty zero section is not used
    {"0.0;(0.0)", 5.55, "5,6"},
    {"0.00", -0.001, "0,00"},
    {"#,##0", -0.4, "0"},
    {"0;-0;z;ignored", 0, "z"},
    // Empty sections read in general format; zero still takes its own.
    {";; ", 0, " "},
    {";; ", 93.5, "93,5"},
    {";; ", -0.8, "-0,8"},
    {";; ", -1234.5, "-1234,5"},  // no grouping
    {";; ", 1500, "1500"},
    {";; ", 2.675, "2,675"},
    {";; ", 0.0001, "0,0001"},
    {";; ", -0.00012, "-0,00012"},
    {";; ", 0.00001, "1E-5"},
    {";; ", 999999999999999, "999999999999999"},
    {";; ", -1e15, "-1E15"},
    {";; ", 12345678901234.56, "12345678901234,6"},  // fifteen digits kept
    {";; ", 0.1 + 0.2, "0,3"},
    {";", 0, "0"},
    {";(0.00)", -5, "(5,00)"},
    {";(0.00)", 5.25, "5,25"},
    // Literals.
    {"\"R$ \"#,##0.00", 1234.5, "R$ 1.234,50"},
    {"\"R$ \"#,##0.00", -2, "-R$ 2,00"},
    {"000-000", 123456, "123-456"},
    {"'x;y' 0", 3, "x;y 3"},
    {"0 %", 15, "15 %"},
    {"#,##0.00 'un'", -2.5, "-2,50 un"},
    {"\"0.#,\"0", 7, "0.#,7"},
    // Minus zero, and values too small to show, print without a sign.
    {"###,###,##0.00", -0.0, "0,00"},
    {"0.00;(0.00)", -0.0, "0,00"},
    {"0.00;(0.00);zero", -0.0, "zero"},
    {"0.00", -1e-300, "0,00"},
    // Every digit of the shortest form, and the zeros past it.
    {"0.00000000000000000", 0.1 + 0.2, "0,30000000000000004"},
    {"0", 123456789012345680.0, "123456789012345680"},
    {"0.00", 4503599627370497.0, "4503599627370497,00"},
    {"#,##0", 1e21, "1.000.000.000.000.000.000.000"},
    {"00#.###", 0.001, "000,001"},
    {"0.0", 4503599627370495.5, "4503599627370495,5"},
    {"0.0000000000000000", 1.0000000000000002, "1,0000000000000002"},
    {"0.0000000", 1e-7, "0,0000001"},
    {"0.000", 123.456, "123,456"},
    {"0.00", 0.015, "0,02"},
    {"0.0", -0.05, "-0,1"},
    {"###,###,##0.00", 999999.995, "1.000.000,00"},
    {"#0.0", 99.95, "100,0"},
    {"###,###,##0.00", 20.5, "20,50"},
    {"###,###,##0.00", -225.5, "-225,50"},
    // Values of few decimals on masks of placeholders alone: rounded on the
    // digits as written, carried, and shown in the section they fall in.
    {"0.00;0.00", -5.5, "5,50"},
    {"#,##0.00;#,##0.0", -1234.56, "1.234,6"},
    {"#,##0.##", 1234.5, "1.234,5"},
    {"#,##0.##", -1234.004, "-1.234"},
    {"0.000", 0.0005, "0,001"},
    {"0.000", 0.00049, "0,000"},
    {"0.0", 0.95, "1,0"},
    {"#", 0.5, "1"},
    {"000000", 0.4, "000000"},
    {"#,##0.00", 999999.999, "1.000.000,00"},
    {"00#.###", 12.3456, "012,346"},
    {"#0.0", -7.25, "-7,3"},
    {"0.0000", 123.45678, "123,4568"},
    // Empty mask: general format.
    {"", 1234.5, "1234,5"},
    {"", -1e20, "-1E20"},
};

// A section is chosen after rounding: -0.004 on 0.00;(0.00);zero becomes zero at two decimals and
// takes the third section. Without a zero section, a value that rounds to zero prints with no
// sign. An empty section falls back to general format, which keeps up to fifteen significant
// digits and switches to an exponent below 0.0001 or from 10^15 upward.
TEST(FormatFloatTest, Table) {
    for (const auto& c : kFormatFloat) {
        SCOPED_TRACE(testing::Message() << "mask '" << c.mask << "' value " << c.value);
        EXPECT_EQ(FormatFloat(c.mask, c.value), c.expected);
    }
}

// A program that writes more formats than are kept gets each as written,
// the ones read again after the others too.
TEST(FormatFloatTest, ManyFormatsInTurnEachReadAsWritten) {
    // Each pass formats 600 different masks, each carrying its own number as a literal, so by the
    // second pass the early masks are read afresh. A fixed mask between them checks that one
    // mask's result never turns up for another.
    for (int volta = 0; volta < 2; ++volta)
        for (int i = 0; i < 600; ++i) {
            const std::string n = std::to_string(i);
            // 7.25 with one decimal rounds half away from zero to 7,3.
            ASSERT_EQ(FormatFloat("'" + n + ":' 0.0", 7.25), n + ": 7,3");
            ASSERT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");
        }
}

TEST(FormatFloatTest, NotANumberAndInfinities) {
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and infinities ignore the mask and print fixed texts. -INF keeps its minus even though
    // the mask's negative section uses parentheses.
    EXPECT_EQ(FormatFloat("0.00", std::nan("")), "NAN");
    EXPECT_EQ(FormatFloat("0.00", inf), "INF");
    EXPECT_EQ(FormatFloat("0.00;(0.00)", -inf), "-INF");
    EXPECT_EQ(FloatToStr(-inf), "-INF");
}

TEST(FormatFloatTest, SeparatorsComeFromTheSettingsNotTheMask) {
    TFormatSettings us;
    us.DecimalSeparator = '.';
    us.ThousandSeparator = ',';
    // A settings object passed to the call is used only for that call. The mask's comma and point
    // keep their meaning as grouping and decimal point.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.5, us), "1,234,567.50");
    EXPECT_EQ(FloatToStr(1.5e-5, us), "1.5E-5");

    SettingsGuard guard;
    // Without a settings argument, each call reads the process-wide settings as they are at that
    // moment.
    FormatSettings().DecimalSeparator = '.';
    FormatSettings().ThousandSeparator = ' ';
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1 234.50");
}

// ---------------------------------------------------------------------------
// FormatCurr

TEST(FormatCurrTest, Table) {
    const struct {
        const char* mask;
        int64_t units;
        const char* expected;
    } cases[] = {
        {"#,##0.00", 12345678, "1.234,57"},
        {"0.00", 26750, "2,68"},
        {"0.00", -26750, "-2,68"},
        {"0.0000", INT64_MAX, "922337203685477,5807"},
        {"#,##0.00", INT64_MIN, "-922.337.203.685.477,58"},
        {"#,##0.00", 9999999999999995, "1.000.000.000.000,00"},
        {"0.00;(0.00);zero", -49, "zero"},
        {"0.00;(0.00)", -1000000, "(100,00)"},
        {"\"R$ \"#,##0.00", 0, "R$ 0,00"},
        {"", 15000, "1,5"},
        {"", INT64_MAX, "922337203685477,5807"},
    };
    // INT64_MIN units is -922337203685477.5808, and its fifth and sixth digits 08 round down to
    // ,58. 9999999999999995 units is 999999999999.9995, which carries into a new group. -49 units
    // is -0.0049, which is zero at two decimals and so takes the zero section. The empty mask
    // drops trailing zeros, so 15000 units becomes 1,5.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask '" << c.mask << "' units " << c.units);
        EXPECT_EQ(FormatCurr(c.mask, Currency::FromUnits(c.units)), c.expected);
    }
}

// ---------------------------------------------------------------------------
// FloatToStr and CurrToStr

TEST(FloatToStrTest, Table) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0,3"},
        {1234.5, "1234,5"},
        {-7, "-7"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {1e14, "100000000000000"},
        {999999999999999.9, "1E15"},  // rounding to 15 digits reaches the exponent
        {-1e15, "-1E15"},
        {1e20, "1E20"},
        {123456789012345678.0, "1,23456789012346E17"},
        {0.0001, "0,0001"},
        {1.5e-5, "1,5E-5"},
        {-2.5e-300, "-2,5E-300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value);
        EXPECT_EQ(FloatToStr(c.value), c.expected);
    }
}

// A number as the database writes it comes out as FloatToStr writes its
// double, or is left to the conversion.
TEST(PlainDecimalToStrTest, WritesWhatFloatToStrWritesOrDeclines) {
    const struct {
        const char* text;
        const char* expected;  // nullptr: declined
    } cases[] = {
        {"0", "0"},
        {"-0.00", "0"},
        {"2.60", "2,6"},
        {"-1234.50", "-1234,5"},
        {"1000", "1000"},
        {"007.50", "7,5"},
        {".5", "0,5"},
        {"-.25", "-0,25"},
        {"5.", "5"},
        {"-12.", "-12"},
        {"0.0001", "0,0001"},
        {"-0.000123", "-0,000123"},
        {"123456789012345", "123456789012345"},
        {"0.123456789012345", "0,123456789012345"},
        {"12345678.9012345000", "12345678,9012345"},
        {"0.00001", nullptr},            // written with an exponent
        {"1000000000000000", nullptr},   // likewise
        {"1234567890123456", nullptr},   // more digits than a double keeps
        {"0.1234567890123456", nullptr},
        {"1.5e-07", nullptr},
        {"NaN", nullptr},
        {"", nullptr},
        {".", nullptr},
        {"-", nullptr},
        {"1.2.3", nullptr},
        {"+1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        String out = "antes";
        const bool written = PlainDecimalToStr(c.text, out);
        ASSERT_EQ(written, c.expected != nullptr);
        // A declined text is not checked further. Only accepted texts are compared with the double
        // path.
        if (!written) continue;
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(out, FloatToStr(std::strtod(c.text, nullptr)));
    }
    SettingsGuard guard;
    FormatSettings().DecimalSeparator = '.';
    String out;
    EXPECT_TRUE(PlainDecimalToStr("2.50", out));
    // The output follows the settings: with a point as decimal separator, 2.50 comes out as 2.5.
    EXPECT_EQ(out, "2.5");
}

// A number as the database writes it, laid out on a mask from its own
// digits, comes out as FormatFloat writes its double, or is left to it.
TEST(FormatPlainDecimalTest, WritesWhatFormatFloatWritesOrDeclines) {
    const struct {
        const char* mask;
        const char* text;
        const char* expected;  // nullptr: declined
    } cases[] = {
        {"###,###,##0.00", "20.50", "20,50"},
        {"###,###,##0.00", "1234567.891", "1.234.567,89"},
        {"###,###,##0.00", "999999.995", "1.000.000,00"},  // the carry opens a group
        {"###,###,##0.00", "-225.5", "-225,50"},
        {"00#.###", "0012.3456", "012,346"},
        {"00#.###", "5", "005"},
        {"#0.0", "12.00", "12,0"},
        {"#0.0", "0.05", "0,1"},
        {"0.00", "2.675", "2,68"},  // half away from zero on the digits as written
        {"0.00", "1.005", "1,01"},
        {"0.00;0.00", "-5.5", "5,50"},
        {"#,##0.##", "1234.5", "1.234,5"},
        {"0.000000000", "123456.789012345", "123456,789012345"},
        {"0.00", "0.05", "0,05"},                // digits as written, none to round
        {"###,###,##0.00", "123456789012345", "123.456.789.012.345,00"},
        {"0.00", "-0.5", "-0,50"},
        {"00#.###", "007.100", "007,1"},
        {"#.##", "0.5", ",5"},
        {"#,##0.00", "1000", "1.000,00"},
        {"0.00", "-0.000", nullptr},
        {"0.00", "0.004", nullptr},             // zero once rounded
        {"0.00", "0.000", nullptr},
        {"0.00;(0.00)", "-5", nullptr},         // not a mask of placeholders alone
        {"\"R$ \"0.00", "5", nullptr},
        {"0.00", "1234567890123456", nullptr},  // more digits than a double keeps
        {"0.00", "0.00001", nullptr},
        {"0.00", "1.5e-07", nullptr},
        {"0.00", "NaN", nullptr},
        {"0.00", "", nullptr},
        {"0.00", "1.2.3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask '" << c.mask << "' text " << c.text);
        String out;
        const bool written = FormatPlainDecimal(c.mask, c.text, out);
        ASSERT_EQ(written, c.expected != nullptr);
        // The same through the format read once.
        String once;
        // NumberFormat reads the mask once, and its PlainDecimal must agree with the one-call form
        // on both the verdict and the text.
        EXPECT_EQ(NumberFormat(c.mask).PlainDecimal(c.text, once), written);
        if (!written) continue;
        EXPECT_EQ(once, c.expected);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(out, FormatFloat(c.mask, std::strtod(c.text, nullptr)));
    }
}

// A moment as the database writes it comes out as DateTimeToStr and
// DateToStr write it, or is left to the conversion.
TEST(IsoDateTimeToStrTest, WritesWhatTheConversionsWriteOrDeclines) {
    const struct {
        const char* text;
        int y, mo, d, h, mi, s, ms;
        const char* expected;  // of DateTimeToStr; nullptr: declined
    } cases[] = {
        {"2024-03-01", 2024, 3, 1, 0, 0, 0, 0, "01/03/2024"},
        {"2024-03-01 00:00:00", 2024, 3, 1, 0, 0, 0, 0, "01/03/2024"},
        {"2024-03-01 10:20:30", 2024, 3, 1, 10, 20, 30, 0, "01/03/2024 10:20:30"},
        {"0999-12-31 23:59:59.999", 999, 12, 31, 23, 59, 59, 999, "31/12/0999 23:59:59"},
        {"2024-03-01 00:00:00.0004", 2024, 3, 1, 0, 0, 0, 0, "01/03/2024"},
        {"2024-03-01 00:00:00.25", 2024, 3, 1, 0, 0, 0, 250, "01/03/2024 00:00:00"},
        {"12024-03-01", 0, 0, 0, 0, 0, 0, 0, nullptr},
        {"2024-03-01 BC", 0, 0, 0, 0, 0, 0, 0, nullptr},
        {"2024-03-01 10:20", 0, 0, 0, 0, 0, 0, 0, nullptr},
        {"2024-03-01T10:20:30", 0, 0, 0, 0, 0, 0, 0, nullptr},
        {"2024-03-01 10:20:30+03", 0, 0, 0, 0, 0, 0, 0, nullptr},
        {"infinity", 0, 0, 0, 0, 0, 0, 0, nullptr},
        {"", 0, 0, 0, 0, 0, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        String out;
        ASSERT_EQ(IsoDateTimeToStr(c.text, false, out), c.expected != nullptr);
        if (!c.expected) continue;
        const TDateTime moment = ComposeDateTime(EncodeDate(c.y, c.mo, c.d), EncodeTime(c.h, c.mi, c.s, c.ms));
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(out, DateTimeToStr(moment));
        // Passing true asks for the date only, which must match DateToStr.
        ASSERT_TRUE(IsoDateTimeToStr(c.text, true, out));
        EXPECT_EQ(out, DateToStr(moment));
    }
    SettingsGuard guard;
    FormatSettings().ShortDateFormat = "yyyy-mm-dd";
    String out;
    // Once ShortDateFormat is changed, here to yyyy-mm-dd, the fast path declines even a plain
    // date.
    EXPECT_FALSE(IsoDateTimeToStr("2024-03-01", true, out));
}

// Every place of a moment's text is checked: a byte just outside the
// digits, or a letter of more than one byte, where a digit stands; a digit
// where a separator stands.
TEST(IsoDateTimeToStrTest, DeclinesAWrongByteAtAnyPlace) {
    const std::string moment = "2024-03-01 10:20:30";
    String out;
    ASSERT_TRUE(IsoDateTimeToStr(moment, false, out));
    for (size_t i = 0; i < moment.size(); ++i) {
        const bool digit = moment[i] >= '0' && moment[i] <= '9';
        // A digit position gets a slash, a colon, the single byte \xC3 and a space in turn. A
        // separator position gets a 0.
        for (char wrong : digit ? std::string("/:\xC3 ") : std::string("0")) {
            std::string text = moment;
            text[i] = wrong;
            SCOPED_TRACE(text);
            EXPECT_FALSE(IsoDateTimeToStr(text, false, out));
            if (i < 10) {
                // The first ten bytes are the date alone, so changes within them are also tried on
                // the date-only form.
                EXPECT_FALSE(IsoDateTimeToStr(text.substr(0, 10), true, out));
            }
        }
    }
}

TEST(CurrToStrTest, Table) {
    const struct {
        int64_t units;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {10000, "1"},
        {12345, "1,2345"},
        {15000, "1,5"},
        {-5, "-0,0005"},
        {INT64_MAX, "922337203685477,5807"},
        {INT64_MIN, "-922337203685477,5808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(CurrToStr(Currency::FromUnits(c.units)), c.expected);
    }
}

// ---------------------------------------------------------------------------
// StrToFloat and StrToCurr

TEST(StrToFloatTest, AcceptedTexts) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1,5", 1.5},        {",5", 0.5},           {"5,", 5},
        {"  -2,25 ", -2.25}, {"+3", 3},             {"0,1", 0.1},
        {"1e3", 1000},       {"1,5E-2", 0.015},     {"-1E+2", -100},
        {"007", 7},          {"123456789012,34", 123456789012.34},
        {"0,30000000000000004", 0.1 + 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 0,30000000000000004 must give exactly the double of 0.1 + 0.2, so parsing has to round
        // correctly.
        EXPECT_EQ(StrToFloat(c.text), c.value);  // exact, not approximately
        double out = 0;
        EXPECT_TRUE(TryStrToFloat(c.text, out));
        EXPECT_EQ(out, c.value);
    }
}

TEST(StrToFloatTest, RefusedTexts) {
    const char* const bad[] = {"",    "   ", "abc", "1.234,5", "1.5", "1,2,3", "-",  ",",
                               "1e",  "1e+", "e5",  "1 5",     "--1", "1,5x",  "1E5,5",
                               "1e400", "\t"};
    for (const char* s : bad) {
        SCOPED_TRACE(s);
        double out = 42;
        EXPECT_FALSE(TryStrToFloat(s, out));
        EXPECT_EQ(StrToFloatDef(s, 7.5), 7.5);
        try {
            StrToFloat(s);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            // The message quotes the refused text as given, spaces included.
            EXPECT_EQ(e.Message, "'" + String(s) + "' não é um número válido");
        }
    }
}

TEST(StrToFloatTest, TheDecimalSeparatorComesFromTheSettings) {
    TFormatSettings us;
    us.DecimalSeparator = '.';
    EXPECT_EQ(StrToFloat("1.5", us), 1.5);
    // Once a point is the separator, a comma is refused.
    EXPECT_THROW(StrToFloat("1,5", us), EConvertError);
}

TEST(StrToCurrTest, ExactToFourDecimals) {
    const struct {
        const char* text;
        int64_t units;
    } cases[] = {
        {"2,675", 26750},
        {"1,23456", 12346},    // half away from zero
        {"-1,23455", -12346},  //
        {"1,23454", 12345},
        {"0,00005", 1},
        {"922337203685477,5807", INT64_MAX},
        {"-922337203685477,5808", INT64_MIN},
        {"1,5e2", 1500000},
        {"-0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToCurr(c.text).Units(), c.units);
    }
    // One unit past INT64_MAX, and 1e20, are refused with the same message as malformed text.
    for (const char* s : {"922337203685477,5808", "1e20", "1.5", ""}) {
        SCOPED_TRACE(s);
        try {
            StrToCurr(s);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "'" + String(s) + "' não é um número válido");
        }
    }
}

// ---------------------------------------------------------------------------
// FormatDateTime

TEST(FormatDateTimeTest, Table) {
    // Friday 01/03/2024 14:05:09.007
    const TDateTime dt = EncodeDate(2024, 3, 1) + EncodeTime(14, 5, 9, 7);
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy", "01/03/2024"},
        {"d/m/yy", "1/3/24"},
        {"ddd, dddd", "sex, sexta-feira"},
        {"mmm mmmm", "mar março"},
        {"ddddd", "01/03/2024"},
        {"dddddd", "sexta-feira, 1 de março de 2024"},
        {"y yyy", "24 2024"},
        {"YYYY-MM-DD", "2024-03-01"},
        // m right after an hour code is the minute, elsewhere the month.
        {"hh:mm:ss", "14:05:09"},
        {"h:m", "14:5"},
        {"hh 'h' mm", "14 h 05"},
        {"mm hh", "03 14"},
        {"hh dd mm", "14 01 03"},
        {"hh:nn:ss.zzz", "14:05:09.007"},
        {"h:n:s z", "14:5:9 7"},
        // 12-hour clock, am/pm in the case written.
        {"hh:nn am/pm", "02:05 pm"},
        {"h:nn AM/PM", "2:05 PM"},
        {"h A/P", "2 P"},
        {"h a/p", "2 p"},
        {"h", "14"},
        {"a", "a"},
        // Compound codes.
        {"c", "01/03/2024 14:05:09"},
        {"", "01/03/2024 14:05:09"},
        {"t", "14:05"},
        {"tt", "14:05:09"},
        // Literals.
        {"\"dd\" dd", "dd 01"},
        {"'hoje é' dddd", "hoje é sexta-feira"},
        {"dd 'de' mmmm", "01 de março"},
        {"[dd]", "[01]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatDateTime(c.format, dt), c.expected);
    }
}

TEST(FormatDateTimeTest, MidnightAndNoonOnTheTwelveHourClock) {
    const TDateTime midnight = EncodeDate(2024, 3, 1);
    // At midnight the time part is zero, so c prints only the date.
    EXPECT_EQ(FormatDateTime("c", midnight), "01/03/2024");
    // On the 12-hour clock hour 0 prints as 12 am, and noon as 12 pm.
    EXPECT_EQ(FormatDateTime("h am/pm", midnight), "12 am");
    EXPECT_EQ(FormatDateTime("h am/pm", midnight + 0.5), "12 pm");
    EXPECT_EQ(FormatDateTime("hh:nn", midnight), "00:00");
}

TEST(FormatDateTimeTest, SeparatorsAndNamesComeFromTheSettings) {
    TFormatSettings fs;
    fs.DateSeparator = '-';
    fs.TimeSeparator = '.';
    const TDateTime dt = EncodeDate(2024, 3, 1) + EncodeTime(14, 5, 0, 0);
    // The / and : in the format are written as the settings' DateSeparator and TimeSeparator.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", dt, fs), "01-03-2024 14.05");
    // yyyy pads the year to four digits, so year 5 prints as 0005.
    EXPECT_EQ(FormatDateTime("yyyy", EncodeDate(5, 1, 1), fs), "0005");
}

TEST(FormatDateTimeTest, DateAndTimeToStr) {
    const TDateTime day = EncodeDate(2024, 12, 25);
    // A fraction of 0.75 is 18:00, and DateToStr leaves it out.
    EXPECT_EQ(DateToStr(day + 0.75), "25/12/2024");
    EXPECT_EQ(TimeToStr(day + 0.75), "18:00:00");
    EXPECT_EQ(DateTimeToStr(day + EncodeTime(9, 3, 0, 0)), "25/12/2024 09:03:00");
    // A moment with no time part prints as the date alone.
    EXPECT_EQ(DateTimeToStr(day), "25/12/2024");
}

// ---------------------------------------------------------------------------
// Date and time parsing

TEST(StrToDateTest, AcceptedTexts) {
    const struct {
        const char* text;
        int year, month, day;
    } cases[] = {
        {"01/03/2024", 2024, 3, 1},  {"1/3/2024", 2024, 3, 1},     {" 29/02/2024 ", 2024, 2, 29},
        {"31/12/9999", 9999, 12, 31}, {"01/01/0001", 1, 1, 1},     {"29/02/2000", 2000, 2, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToDate(c.text).Val, EncodeDate(c.year, c.month, c.day).Val);
    }
}

TEST(StrToDateTest, RefusedTexts) {
    const char* const bad[] = {
        "",           "31/02/2024",  "29/02/2023",   "29/02/1900",       "00/01/2024",
        "01/13/2024", "01/03/24",    "01/03/02024",  "001/03/2024",      "01-03-2024",
        "01/03",      "01/03/2024x", "+1/03/2024",   "01 /03/2024",      "01/03/2024 10:00",
        "1/3/0000",   "abc",         "01//03/2024",  "01/03/2024/",
    };
    const TDateTime def = 7;
    for (const char* s : bad) {
        SCOPED_TRACE(s);
        TDateTime out = 1;
        EXPECT_FALSE(TryStrToDate(s, out));
        // A failed parse leaves out untouched.
        EXPECT_EQ(out.Val, 1.0);
        EXPECT_EQ(StrToDateDef(s, def).Val, def.Val);
        try {
            StrToDate(s);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "'" + String(s) + "' não é uma data válida");
        }
    }
}

TEST(StrToDateTest, FollowsTheOrderAndSeparatorOfTheSettings) {
    SettingsGuard guard;
    FormatSettings().ShortDateFormat = "yyyy-mm-dd";
    FormatSettings().DateSeparator = '-';
    // The fields are read in the order of ShortDateFormat and split on DateSeparator, so day-first
    // text is refused even when its separator is right.
    EXPECT_EQ(StrToDate("2024-3-1").Val, EncodeDate(2024, 3, 1).Val);
    EXPECT_THROW(StrToDate("01/03/2024"), EConvertError);
    EXPECT_THROW(StrToDate("01-03-2024"), EConvertError);
}

TEST(StrToDateTimeTest, AcceptedAndRefused) {
    const TDateTime day = EncodeDate(2024, 3, 1);
    EXPECT_EQ(StrToDateTime("01/03/2024").Val, day.Val);
    // The seconds are optional.
    EXPECT_EQ(StrToDateTime("01/03/2024 14:05").Val, day + EncodeTime(14, 5, 0, 0));
    EXPECT_EQ(StrToDateTime(" 01/03/2024   23:59:59 ").Val, day + EncodeTime(23, 59, 59, 0));
    // Before 30/12/1899 the day count is negative and the time of day is
    // taken away from it: 29/12/1899 06:00 is -1.25, and reads back so.
    struct Case {
        const char* text;
        double value;
    } const early[] = {
        {"29/12/1899 06:00", -1.25},
        {"28/12/1899 18:00", -2.75},
        {"30/12/1899 06:00", 0.25},
        {"01/01/1800 12:00", -36522.5},
    };
    // -2.75 is day -2 (28/12/1899) plus 0.75 (18:00), and -36522.5 is day -36522 plus 12:00.
    // Formatting each value must give back the text it was read from.
    for (const auto& c : early) {
        EXPECT_EQ(StrToDateTime(c.text).Val, c.value) << c.text;
        EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", StrToDateTime(c.text)), c.text);
    }

    // Refused: hour 24, minute 60 or second 60, a time without minutes, a time stuck to the year,
    // trailing characters, an invalid date, and a time with no date.
    const char* const bad[] = {"01/03/2024 24:00",  "01/03/2024 14:60", "01/03/2024 14:05:60",
                               "01/03/2024 14",     "01/03/202414:05",  "01/03/2024 14:05:",
                               "01/03/2024 14:05x", "31/02/2024 10:00", "14:05"};
    for (const char* s : bad) {
        SCOPED_TRACE(s);
        TDateTime out;
        EXPECT_FALSE(TryStrToDateTime(s, out));
        try {
            StrToDateTime(s);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "'" + String(s) + "' não é uma data e hora válida");
        }
    }
}

TEST(StrToTimeTest, AcceptedAndRefused) {
    EXPECT_DOUBLE_EQ(StrToTime("14:05"), EncodeTime(14, 5, 0, 0));
    EXPECT_DOUBLE_EQ(StrToTime(" 7:30:15 "), EncodeTime(7, 30, 15, 0));
    // StrToTime needs at least hours and minutes, refuses a leading date, and refuses a colon with
    // no seconds after it.
    for (const char* s : {"25:00", "14", "14:05 x", "", "01/03/2024 14:05", "14:5:"}) {
        SCOPED_TRACE(s);
        try {
            StrToTime(s);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "'" + String(s) + "' não é uma hora válida");
        }
    }
}

}  // namespace
