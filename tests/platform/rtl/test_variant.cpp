/*
 * Checks the rtl Variant in five groups. Each constructor and OfType must give the kind asked for.
 * AsString must follow the format settings in force. Each As conversion must read a number,
 * currency, boolean or date from other kinds, and those that cannot must raise. AsType and
 * operator== must treat kinds in their own ways. The tests share no state, but several
 * expectations hold only under a comma decimal separator and day/month/year dates.
 */
#include <gtest/gtest.h>

#include "platform/rtl/variant.h"

using namespace rtl;

TEST(Variant, KindsAreToldApart) {
    struct Case { Variant v; TVarType type; } cases[] = {
        {Variant(), varEmpty},
        {Null, varNull},
        {Variant(int16_t(1)), varSmallint},
        {Variant(1), varInteger},
        {Variant(int64_t(1)), varInt64},
        {Variant(1.5f), varSingle},
        {Variant(1.5), varDouble},
        {Variant(Currency(1.5)), varCurrency},
        {Variant(TDateTime(45000)), varDate},
        {Variant(true), varBoolean},
        {Variant("x"), varUString},
        {Variant::OfType(varByte, 300), varByte},
        {Variant::OfType(varWord, 1), varWord},
        {Variant::OfType(varLongWord, 1), varLongWord},
        {Variant::OfType(varShortInt, 1), varShortInt},
    };
    for (const auto& c : cases) EXPECT_EQ(VarType(c.v), c.type) << VarTypeName(c.type);
    // 300 does not fit a byte, and 300 − 256 = 44 is what remains.
    EXPECT_EQ(Variant::OfType(varByte, 300).AsInteger(), 44);  // wraps like a cast
    EXPECT_TRUE(VarIsNull(Null));
    EXPECT_FALSE(VarIsNull(Variant()));
}

TEST(Variant, TextOfEachKindUsesTheFormatSettings) {
    // The expected texts use a comma as the decimal separator, day/month/year dates and a 24-hour
    // time.
    EXPECT_EQ(Variant(1.5).AsString(), "1,5");
    EXPECT_EQ(Variant(Currency(2.5)).AsString(), "2,5");
    EXPECT_EQ(Variant(int64_t(-12345678901)).AsString(), "-12345678901");
    EXPECT_EQ(Variant(EncodeDate(2024, 2, 29)).AsString(), "29/02/2024");
    EXPECT_EQ(Variant(TDateTime(EncodeDate(2024, 2, 29) + EncodeTime(8, 5, 0, 0))).AsString(),
              "29/02/2024 08:05:00");
    EXPECT_EQ(Variant(true).AsString(), "True");
    // Empty gives the empty text, but Null.AsString raises, so VarToStr is the way to read a Null
    // as empty.
    EXPECT_EQ(Variant().AsString(), "");
    EXPECT_EQ(VarToStr(Null), "");
}

TEST(Variant, NumbersFromOtherKinds) {
    EXPECT_EQ(Variant("1,5").AsDouble(), 1.5);
    EXPECT_EQ(Variant("42").AsInteger(), 42);
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // half to even, as the platform rounds
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    EXPECT_EQ(Variant(-2.5).AsInteger(), -2);
    EXPECT_EQ(Variant(Currency(2.5)).AsInteger(), 2);
    EXPECT_EQ(Variant(Currency(3.5)).AsInteger(), 4);
    // True reads as -1, not 1.
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_EQ(Variant().AsInteger(), 0);
    // Currency keeps four decimal places in its units, so 1,25 is 12500 and -7 is -70000.
    EXPECT_EQ(Variant("1,25").AsCurrency().Units(), 12500);
    EXPECT_EQ(Variant(int64_t(-7)).AsCurrency().Units(), -70000);
    // 2^62, scaled by 10000 into units, does not fit.
    EXPECT_THROW((void)Variant(int64_t(1) << 62).AsCurrency(), EOverflow);  // no wrap round to a small amount
    EXPECT_TRUE(Variant("true").AsBoolean());
    EXPECT_FALSE(Variant(0).AsBoolean());
    // The text is read as day/month/year, so 01/03 is the first of March.
    EXPECT_EQ(Variant("01/03/2024").AsDateTime(), EncodeDate(2024, 3, 1));
}

TEST(Variant, ImpossibleConversionsSayWhatWasAsked) {
    try {
        (void)Null.AsInteger();
        FAIL();
    } catch (const EVariantTypeCastError& e) {
        // The message names the source kind and then the target kind, each in brackets.
        EXPECT_EQ(e.Message, "Não foi possível converter um valor do tipo (Null) para o tipo (Integer)");
    }
    EXPECT_THROW((void)Null.AsString(), EVariantTypeCastError);
    EXPECT_THROW((void)Variant("abc").AsDouble(), EVariantTypeCastError);
    EXPECT_THROW((void)Variant("abc").AsBoolean(), EVariantTypeCastError);
    // Only the base EVariantError is required here, not the exact subclass.
    EXPECT_THROW((void)Variant(1e12).AsInteger(), EVariantError);
}

TEST(Variant, AsTypeAndEquality) {
    EXPECT_EQ(VarType(Variant("7").AsType(varInteger)), varInteger);
    // AsType keeps a Null as Null instead of raising as AsInteger does.
    EXPECT_EQ(VarType(Null.AsType(varInteger)), varNull);
    EXPECT_EQ(Variant(7).AsType(varUString).AsString(), "7");

    EXPECT_TRUE(Null == Null);
    // Null equals only Null, while Empty equals the empty text, as the last check shows.
    EXPECT_FALSE(Null == Variant());
    EXPECT_FALSE(Null == Variant(0));
    EXPECT_TRUE(Variant(1) == Variant(1.0));
    // Comparison across kinds converts, so "1,5" reads as 1.5, and a text that is no number
    // compares unequal instead of raising.
    EXPECT_TRUE(Variant("1,5") == Variant(1.5));
    EXPECT_FALSE(Variant("abc") == Variant(1));
    EXPECT_TRUE(Variant("a") == Variant("a"));
    EXPECT_FALSE(Variant("a") == Variant("A"));
    EXPECT_TRUE(Variant() == Variant(""));
}
