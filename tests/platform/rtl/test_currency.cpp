/*
 * Tests Currency, a fixed-point money type that holds a signed 64-bit count of ten-thousandths,
 * read through Units. A double is rounded at the fourth decimal of its decimal text, half away
 * from zero. Products and quotients are rounded the same way. A result outside the int64 range
 * throws EOverflow instead of wrapping, and division by zero throws EZeroDivide.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"

using namespace rtl;

TEST(Currency, FromDoubleRoundsTheDecimalTextHalfAwayFromZero) {
    struct Case { double value; int64_t units; } cases[] = {
        {2.675, 26750},          {1.00005, 10001},   {-1.00005, -10001},
        {0.1 + 0.2, 3000},       {1234.56785, 12345679}, {-0.00004, 0},
        {922337203685477.0, 9223372036854770000},
    };
    // 1.00005 has a 5 exactly at the fifth decimal, so it becomes 10001 units and -1.00005 becomes
    // -10001. -0.00004 rounds to 0 units. 922337203685477 times 10000 is 9223372036854770000, just
    // under INT64_MAX.
    for (const auto& c : cases) EXPECT_EQ(Currency(c.value).Units(), c.units) << c.value;
}

TEST(Currency, TotalsOfManyLinesAddUpExactly) {
    // A column of 0.1 added 1000 times drifts as doubles; as money it must not.
    Currency total;
    double drift = 0;
    for (int i = 0; i < 1000; ++i) {
        // Each Currency(0.1) is exactly 1000 units, so 1000 of them make exactly 1000000 units,
        // which equals Currency(100).
        total += Currency(0.1);
        drift += 0.1;
    }
    EXPECT_EQ(total, Currency(100));
    EXPECT_NE(drift, 100.0);
}

TEST(Currency, ProductAndQuotientRoundToFourDecimals) {
    // 1.5 times 2.25 is exactly 3.375, which is 33750 units.
    EXPECT_EQ((Currency(1.5) * Currency(2.25)).Units(), 33750);
    EXPECT_EQ((Currency(0.0001) * Currency(0.5)).Units(), 1);    // 0.00005 -> 0.0001
    // Half away from zero also applies to negatives: -0.00005 goes to -0.0001.
    EXPECT_EQ((Currency(-0.0001) * Currency(0.5)).Units(), -1);
    // 10/3 is 3.33333..., and the fifth decimal 3 rounds down to 33333. 20/3 is 6.66666..., and
    // its fifth decimal 6 rounds up to 66667.
    EXPECT_EQ((Currency(10) / Currency(3)).Units(), 33333);
    EXPECT_EQ((Currency(20) / Currency(3)).Units(), 66667);
    EXPECT_THROW(Currency(1) / Currency(0), EZeroDivide);
}

TEST(Currency, OutOfRangeIsRefused) {
    // 1e16 is far above the largest value that fits, about 9.22e14 as whole money.
    EXPECT_THROW(Currency(1e16), EOverflow);
    EXPECT_THROW(Currency(-1e300), EOverflow);
    // INT64_MAX units times 2 cannot fit in int64.
    EXPECT_THROW(Currency::FromUnits(INT64_MAX) * Currency(2), EOverflow);
}

TEST(Currency, SumsAndWholeNumbersBeyondTheRangeRaiseOverflow) {
    const Currency top = Currency::FromUnits(INT64_MAX), bottom = Currency::FromUnits(INT64_MIN);
    struct Case {
        const char* what;
        // Each expression is wrapped in a function so that it throws inside EXPECT_THROW, not
        // while the table is being built.
        std::function<Currency()> compute;
    } const refused[] = {
        {"top += 0.0001", [&] { Currency c = top; return c += Currency::FromUnits(1); }},
        {"bottom -= 0.0001", [&] { Currency c = bottom; return c -= Currency::FromUnits(1); }},
        {"top - bottom", [&] { return top - bottom; }},
        {"-bottom", [&] { return -bottom; }},
        {"10^15 units of money", [] { return Currency::FromInteger(1000000000000000); }},
        {"-10^15 units of money", [] { return Currency::FromInteger(-1000000000000000); }},
        {"INT64_MIN units of money", [] { return Currency::FromInteger(INT64_MIN); }},
    };
    for (const auto& c : refused) EXPECT_THROW(c.compute(), EOverflow) << c.what;

    // A refused sum leaves the total as it was; the edges themselves are fine.
    Currency total = top;
    EXPECT_THROW(total += Currency(1), EOverflow);
    EXPECT_EQ(total, top);
    // Going one unit below top and then back up stays in range at every step.
    EXPECT_EQ((top - Currency::FromUnits(1) + Currency::FromUnits(1)), top);
    // -INT64_MAX fits in int64, so negating top succeeds. Only negating bottom overflows.
    EXPECT_EQ((-top).Units(), -INT64_MAX);
    // FromInteger counts whole money units. 922337203685477 times 10000 still fits, while 10^15
    // times 10000 does not.
    EXPECT_EQ(Currency::FromInteger(922337203685477).Units(), 9223372036854770000);
    EXPECT_EQ(Currency::FromInteger(-922337203685477).Units(), -9223372036854770000);
}
