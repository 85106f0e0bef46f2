#include <gtest/gtest.h>

#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"

using namespace rtl;

TEST(Currency, FromDoubleRoundsTheDecimalTextHalfAwayFromZero) {
    struct Case { double value; int64_t units; } cases[] = {
        {2.675, 26750},          {1.00005, 10001},   {-1.00005, -10001},
        {0.1 + 0.2, 3000},       {1234.56785, 12345679}, {-0.00004, 0},
        {922337203685477.0, 9223372036854770000},
    };
    for (const auto& c : cases) EXPECT_EQ(Currency(c.value).Units(), c.units) << c.value;
}

TEST(Currency, TotalsOfManyLinesAddUpExactly) {
    // A column of 0.1 added 1000 times drifts as doubles; as money it must not.
    Currency total;
    double drift = 0;
    for (int i = 0; i < 1000; ++i) {
        total += Currency(0.1);
        drift += 0.1;
    }
    EXPECT_EQ(total, Currency(100));
    EXPECT_NE(drift, 100.0);
}

TEST(Currency, ProductAndQuotientRoundToFourDecimals) {
    EXPECT_EQ((Currency(1.5) * Currency(2.25)).Units(), 33750);
    EXPECT_EQ((Currency(0.0001) * Currency(0.5)).Units(), 1);    // 0.00005 -> 0.0001
    EXPECT_EQ((Currency(-0.0001) * Currency(0.5)).Units(), -1);
    EXPECT_EQ((Currency(10) / Currency(3)).Units(), 33333);
    EXPECT_EQ((Currency(20) / Currency(3)).Units(), 66667);
    EXPECT_THROW(Currency(1) / Currency(0), EZeroDivide);
}

TEST(Currency, OutOfRangeIsRefused) {
    EXPECT_THROW(Currency(1e16), EOverflow);
    EXPECT_THROW(Currency(-1e300), EOverflow);
    EXPECT_THROW(Currency::FromUnits(INT64_MAX) * Currency(2), EOverflow);
}
