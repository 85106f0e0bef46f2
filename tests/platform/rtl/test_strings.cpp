/*
 * Checks the rtl string functions, which hold text as UTF-8 bytes but count positions in
 * characters from 1. Any byte that starts no valid sequence counts as a character of its own. The
 * tables pin down length, cutting and searching by character, the utf8 decode and encode helpers,
 * trimming, and ASCII and Unicode case mapping that keeps byte lengths. They also cover
 * replacement, integer parsing and formatting, quoting and comparison, with SCOPED_TRACE naming
 * the failing row.
 */
#include "platform/rtl/strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace rtl {
namespace {

// A valid sequence counts as one character. A sequence cut short, an overlong form, a surrogate or
// a value beyond the last code point counts as many characters as it has bytes.
TEST(Strings, LengthCountsCharactersAndInvalidBytesOneEach) {
    const struct {
        const char* s;
        int length;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"SÃO JOÃO", 8},
        {"AÇÃO", 4},
        {"€ 😀", 3},
        {"a\xFF" "b", 3},          // stray byte
        {"\xC3", 1},               // sequence cut short
        {"\xE2\x82", 2},           // sequence cut short after two bytes
        {"\xC0\x80", 2},           // overlong NUL
        {"\xED\xA0\x80", 3},       // UTF-16 surrogate
        {"\xF4\x90\x80\x80", 4},   // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(Length(c.s), c.length);
    }
}

// Index and count are in characters from 1, and an index below 1 is treated as 1, so -5 with count
// 2 gives ab. A count past the end stops there, even at INT_MAX. An index past the end, or a count
// of zero or below, gives an empty string. An invalid byte is kept as one character.
TEST(Strings, CopyCutsByCharacters) {
    const struct {
        const char* s;
        int index, count;
        const char* expected;
    } cases[] = {
        {"AÇÃO", 2, 2, "ÇÃ"},
        {"SÃO JOÃO", 5, 4, "JOÃO"},
        {"SÃO JOÃO", 2, 1, "Ã"},
        {"abc", 0, 2, "ab"},
        {"abc", -5, 2, "ab"},
        {"abc", 2, 100, "bc"},
        {"abc", 2, INT_MAX, "bc"},
        {"abc", 4, 1, ""},
        {"abc", INT_MAX, 1, ""},
        {"abc", 1, 0, ""},
        {"abc", 1, -1, ""},
        {"a\xFF€b", 2, 2, "\xFF€"},
        {"PICANHA", 1, 7, "PICANHA"},
        {"AÇÃO", 1, 3, "AÇÃ"},
        {"AÇÃO", 1, 4, "AÇÃO"},
        {"AÇÃO", 2, 5, "ÇÃO"},
        {"ab\xE2\x82", 2, 3, "b\xE2\x82"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s << " " << c.index << " " << c.count);
        EXPECT_EQ(Copy(c.s, c.index, c.count), c.expected);
    }
}

// Each byte outside a valid sequence is its own character, so taking one character at a time up to
// Length must give back the bytes exactly, with nothing lost or merged.
TEST(Strings, CopyCharByCharRebuildsDamagedText) {
    const std::string s = "a\xC3\xC3\xA9\xE2\x82z\xFF😀\x80";
    std::string rebuilt;
    for (int i = 1; i <= Length(s); ++i) rebuilt += Copy(s, i, 1);
    EXPECT_EQ(rebuilt, s);
}

// Results are character positions from 1. The result is 0 for no match, for an empty needle, or
// for an offset below 1 or past the end. A match must begin on a character boundary, so a byte
// match inside a multi-byte character is passed over.
TEST(Strings, PosCountsCharacters) {
    const struct {
        const char* sub;
        const char* s;
        int offset;
        int expected;
    } cases[] = {
        {"Ã", "SÃO JOÃO", 1, 2},
        {"Ã", "SÃO JOÃO", 3, 7},
        {"JOÃO", "SÃO JOÃO", 1, 5},
        {"O", "SÃO JOÃO", 9, 0},   // past the end
        {"S", "SÃO", 0, 0},        // offsets start at 1
        {"", "abc", 1, 0},
        {"x", "abc", 1, 0},
        {"b", "\xFF\xFE" "b", 1, 3},
        // The first byte match is inside é (C3 A9); the real one comes later.
        {"\xA9", "\xC3\xA9" "x\xA9", 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sub << " in " << c.s << " from " << c.offset);
        EXPECT_EQ(PosEx(c.sub, c.s, c.offset), c.expected);
        // Pos must agree with PosEx from offset 1.
        if (c.offset == 1) {
            EXPECT_EQ(Pos(c.sub, c.s), c.expected);
        }
    }
}

// Next decodes the character at byte i and moves i past it. For a byte that starts no valid
// sequence it returns that byte's value and moves one byte.
TEST(Utf8, NextDecodesAndAppendEncodes) {
    const struct {
        const char* s;
        char32_t c;
        size_t bytes;
    } cases[] = {
        {"A", U'A', 1},         {"é", U'é', 2},        {"€", U'€', 3},
        {"😀", U'😀', 4},       {"\xFF", 0xFF, 1},     {"\xC3", 0xC3, 1},
        {"\xC0\x80", 0xC0, 1},  {"\xED\xA0\x80", 0xED, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        size_t i = 0;
        EXPECT_EQ(utf8::Next(c.s, i), c.c);
        EXPECT_EQ(i, c.bytes);
    }
    // Append must round-trip each value on either side of the 1-, 2-, 3- and 4-byte boundaries, up
    // to the last code point.
    for (char32_t c : {U'\0', U'A', U'\x7F', U'\x80', U'é', U'\x7FF', U'\x800', U'€', U'\xFFFF',
                       U'\x10000', U'😀', U'\x10FFFF'}) {
        String out;
        utf8::Append(out, c);
        size_t i = 0;
        EXPECT_EQ(utf8::Next(out, i), c);
        EXPECT_EQ(i, out.size());
    }
    String bad;
    // A surrogate or a value above the last code point is written as U+FFFD.
    utf8::Append(bad, 0xD800);
    utf8::Append(bad, 0x110000);
    EXPECT_EQ(bad, "\uFFFD\uFFFD");
}

// Maps a character index from 1 to its byte offset. Index 0 and index 1 both give 0, and index 3
// starts after A and the two-byte Ç. Any index past the last character gives the string's size.
TEST(Utf8, ByteOffset) {
    const std::string s = "AÇÃO";
    EXPECT_EQ(utf8::ByteOffset(s, 0), 0u);
    EXPECT_EQ(utf8::ByteOffset(s, 1), 0u);
    EXPECT_EQ(utf8::ByteOffset(s, 3), 3u);
    EXPECT_EQ(utf8::ByteOffset(s, 5), s.size());
    EXPECT_EQ(utf8::ByteOffset(s, 50), s.size());
}

// Only single bytes up to the space, that is blanks and controls, are trimmed. Multi-byte
// characters and lone high bytes always stay.
TEST(Strings, TrimRemovesBlanksAndControlsOnly) {
    const struct {
        const char* s;
        const char* both;
        const char* left;
        const char* right;
    } cases[] = {
        {" \t a b \r\n", "a b", "a b \r\n", " \t a b"},
        {"\x01x\x1F", "x", "x\x1F", "\x01x"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"\xC2\xA0x\xA0", "\xC2\xA0x\xA0", "\xC2\xA0x\xA0", "\xC2\xA0x\xA0"},  // bytes above blank stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(Trim(c.s), c.both);
        EXPECT_EQ(TrimLeft(c.s), c.left);
        EXPECT_EQ(TrimRight(c.s), c.right);
    }
}

// Only a to z and A to Z change; multi-byte letters and other bytes pass through.
TEST(Strings, UpperLowerCaseTouchAsciiOnly) {
    EXPECT_EQ(UpperCase("abz_ção\xE9"), "ABZ_çãO\xE9");
    EXPECT_EQ(LowerCase("ABZ_ÇÃO\xC9"), "abz_ÇÃo\xC9");
}

// Letters of Latin, Greek, Cyrillic and Vietnamese text map both ways, as do titlecase digraph
// forms. Letters whose partner has a different UTF-8 length, symbols and invalid bytes pass
// through unchanged.
TEST(Strings, AnsiCaseMapsTheLettersOfEveryScript) {
    const struct {
        const char* lower;
        const char* upper;
    } pairs[] = {
        {"ação são joão", "AÇÃO SÃO JOÃO"},
        {"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"},
        {"ÿ", "Ÿ"},
        {"āčęğĳķľłńőœřšůűźżž", "ĀČĘĞĲĶĽŁŃŐŒŘŠŮŰŹŻŽ"},
        {"ψάρι", "ΨΆΡΙ"},
        {"thịt bò", "THỊT BÒ"},
        {"мясо", "МЯСО"},
        {"ǆ", "Ǆ"},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.lower);
        EXPECT_EQ(AnsiUpperCase(p.lower), p.upper);
        EXPECT_EQ(AnsiLowerCase(p.upper), p.lower);
    }
    // One way only, as the database server converts them.
    EXPECT_EQ(AnsiUpperCase("µ ς"), "Μ Σ");
    // No counterpart of the same byte length, not a letter, or an invalid byte.
    for (const char* same : {"ß", "ẞ", "ı", "İ", "ſ", "\u212A", "ȿ", "ĸ", "ŉ", "×÷", "€ 1-_", "\xE9\xC9", "\xC3"}) {
        SCOPED_TRACE(same);
        EXPECT_EQ(AnsiUpperCase(same), same);
        EXPECT_EQ(AnsiLowerCase(same), same);
    }
}

// Tries every code point outside the surrogate range, encoded with Append. ASSERT stops at the
// first length change, so one fault does not flood the output over the million-odd values.
TEST(Strings, AnsiCaseKeepsByteLengthOfEveryCharacter) {
    // StringReplace relies on it to map offsets back to the original text.
    for (char32_t c = 0; c < 0x110000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        String s;
        utf8::Append(s, c);
        ASSERT_EQ(AnsiUpperCase(s).size(), s.size()) << static_cast<unsigned>(c);
        ASSERT_EQ(AnsiLowerCase(s).size(), s.size()) << static_cast<unsigned>(c);
    }
}

// Without rfReplaceAll only the first match changes. rfIgnoreCase matches with the Unicode case
// mapping, so ção finds ÇÃO while invalid bytes stay as they are. Matches do not overlap, so aaa
// with aa gives ba, and an empty pattern replaces nothing.
TEST(Strings, StringReplace) {
    const struct {
        const char* s;
        const char* oldPattern;
        const char* newPattern;
        TReplaceFlags flags;
        const char* expected;
    } cases[] = {
        {"aXbXc", "X", "-", rfReplaceAll, "a-b-c"},
        {"aXbXc", "X", "-", 0, "a-bXc"},
        {"aXbXc", "x", "-", rfReplaceAll, "aXbXc"},
        {"aXbXc", "x", "-", rfReplaceAll | rfIgnoreCase, "a-b-c"},
        {"AÇÃO ação", "ção", "cao", rfReplaceAll | rfIgnoreCase, "Acao acao"},
        {"AÇÃO ação", "ção", "cao", rfIgnoreCase, "Acao ação"},
        {"\xFF" "aÇ\xE9", "ç", "c", rfIgnoreCase, "\xFF" "ac\xE9"},
        {"aaa", "aa", "b", rfReplaceAll, "ba"},
        {"abc", "b", "", rfReplaceAll, "ac"},
        {"abc", "", "x", rfReplaceAll, "abc"},
        {"", "a", "x", rfReplaceAll, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s << " / " << c.oldPattern << " flags " << c.flags);
        EXPECT_EQ(StringReplace(c.s, c.oldPattern, c.newPattern, c.flags), c.expected);
    }
}

TEST(Strings, IntToStr) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    // INT64_MIN has no positive int64 counterpart, yet its digits must come out in full.
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(IntToStr(INT64_MAX), "9223372036854775807");
}

// Leading blanks and a sign are allowed, and $ or 0x introduces hex digits in either case, so -$10
// is -16. Every accepted text must give the same value through all four entry points, the int
// limits included.
TEST(Strings, StrToIntAcceptsDecimalAndHex) {
    const struct {
        const char* s;
        int value;
    } cases[] = {
        {"0", 0},       {"  42", 42},   {"+7", 7},          {"-7", -7},          {"007", 7},
        {"-0", 0},      {"$1F", 31},    {"$ff", 255},       {"0x10", 16},        {"-$10", -16},
        {"2147483647", INT_MAX},        {"-2147483648", INT_MIN}, {"$7FFFFFFF", INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(StrToInt(c.s), c.value);
        EXPECT_EQ(StrToInt64(c.s), c.value);
        EXPECT_EQ(StrToIntDef(c.s, -99), c.value);
        int v = -99;
        EXPECT_TRUE(TryStrToInt(c.s, v));
        EXPECT_EQ(v, c.value);
    }
}

// Trailing blanks, a sign or prefix with no digits, stray characters and values outside int are
// all rejected. $80000000 is refused rather than wrapped. StrToIntDef then returns the default and
// TryStrToInt returns false.
TEST(Strings, StrToIntRejectsWithConvertError) {
    for (const char* s : {"", " ", "+", "-", "$", "0x", "12 ", "1a", "1.5", "--1", "abc", "$G",
                          "2147483648", "-2147483649", "$80000000", "99999999999999999999"}) {
        SCOPED_TRACE(s);
        try {
            StrToInt(s);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "'" + String(s) + "' não é um número inteiro válido");
        }
        EXPECT_EQ(StrToIntDef(s, -99), -99);
        int v = 5;
        EXPECT_FALSE(TryStrToInt(s, v));
    }
}

// StrToInt64 takes the full 64-bit range. One past either end, or hex with the top bit set, raises
// EConvertError.
TEST(Strings, StrToInt64Range) {
    EXPECT_EQ(StrToInt64("3000000000"), 3000000000LL);
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StrToInt64("$7FFFFFFFFFFFFFFF"), INT64_MAX);
    for (const char* s : {"9223372036854775808", "-9223372036854775809", "$8000000000000000",
                          "99999999999999999999"}) {
        EXPECT_THROW(StrToInt64(s), EConvertError) << s;
    }
}

// Each quote is doubled and the whole is wrapped in quotes, so two quotes become six characters.
TEST(Strings, QuotedStrDoublesQuotes) {
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(QuotedStr("''"), "''''''");
}

// Reduces a comparison result to -1, 0 or 1, since only its sign is tested.
int Sign(int v) { return (v > 0) - (v < 0); }

// CompareText folds ASCII only, so ação and AÇÃO differ, while AnsiCompareText folds them equal.
// Each pair is also checked reversed, which must flip the sign.
TEST(Strings, CompareText) {
    const struct {
        const char* a;
        const char* b;
        int ascii;  // sign of CompareText
        int ansi;   // sign of AnsiCompareText
    } cases[] = {
        {"abc", "ABC", 0, 0},
        {"a", "b", -1, -1},
        {"B", "a", 1, 1},
        {"ab", "abc", -1, -1},
        {"_", "a", 1, 1},  // compared upper-cased: '_' sorts after 'A'
        {"ação", "AÇÃO", 1, 0},
        {"", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(Sign(CompareText(c.a, c.b)), c.ascii);
        EXPECT_EQ(Sign(CompareText(c.b, c.a)), -c.ascii);
        EXPECT_EQ(SameText(c.a, c.b), c.ascii == 0);
        EXPECT_EQ(Sign(AnsiCompareText(c.a, c.b)), c.ansi);
        EXPECT_EQ(AnsiSameText(c.a, c.b), c.ansi == 0);
    }
}

// The UTF-8 character is repeated count times; a count of zero or below gives an empty string.
TEST(Strings, StringOfChar) {
    EXPECT_EQ(StringOfChar("é", 3), "ééé");
    EXPECT_EQ(StringOfChar("-", 1), "-");
    EXPECT_EQ(StringOfChar("x", 0), "");
    EXPECT_EQ(StringOfChar("x", -1), "");
}

}  // namespace
}  // namespace rtl
