/*
 * Tests the serial date model, where TDateTime.Val counts days from 30/12/1899 as day 0 and the
 * fraction is the time of day. Dates before day 0 have negative serials, and their fraction is
 * still read as the time of that day. The tests cover encoding and decoding against known serials,
 * leap-year rules, refusal of invalid dates and times with their messages, rounding to the
 * millisecond, day arithmetic across day 0, and a replaceable clock behind Now, Date and Time.
 */
#include "platform/rtl/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

using namespace rtl;

namespace {

// One row of known answers: a civil date, its serial day count and its weekday.
struct CalendarDay {
    int year, month, day;
    double serial;
    int dayOfWeek;  // 1 = Sunday
};

// Day 0 and its neighbours, then 01/03/1900 at serial 61: 28/02/1900 is day 60, so 1900 gets no
// 29th of February. The rows also include the first supported day, 01/01/0001, and the last,
// 31/12/9999.
const CalendarDay kCalendar[] = {
    {1899, 12, 30, 0, 7},       {1899, 12, 31, 1, 1},     {1900, 1, 1, 2, 2},
    {1900, 3, 1, 61, 5},        {1899, 12, 29, -1, 6},    {1600, 3, 1, -109511, 4},
    {1, 1, 1, -693593, 2},      {2000, 2, 29, 36585, 3},  {2024, 3, 1, 45352, 6},
    {9999, 12, 31, 2958465, 6},
};

TEST(DateTimeTest, EncodeDateGivesTheSerialAndDecodesBack) {
    for (const auto& c : kCalendar) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const TDateTime dt = EncodeDate(c.year, c.month, c.day);
        // An exact comparison is used, because a whole-day serial has no fraction that could
        // round.
        EXPECT_EQ(dt.Val, c.serial);
        EXPECT_EQ(DayOfWeek(dt), c.dayOfWeek);
        int y = 0, m = 0, d = 0;
        DecodeDate(dt, y, m, d);
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(d, c.day);
    }
}

TEST(DateTimeTest, EveryDayAcrossCenturyBoundariesRoundTrips) {
    // Walks day by day across two century boundaries (1900 not leap, 2000 leap).
    for (double serial = EncodeDate(1899, 1, 1); serial <= EncodeDate(2001, 12, 31); ++serial) {
        int y = 0, m = 0, d = 0;
        DecodeDate(serial, y, m, d);
        ASSERT_TRUE(IsValidDate(y, m, d)) << serial;
        // Re-encoding each decoded day must give back the same serial, which exposes any slip at
        // the end of a month or at 29/02/2000.
        ASSERT_EQ(EncodeDate(y, m, d).Val, serial);
    }
}

TEST(DateTimeTest, CalendarRules) {
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DaysInMonth(2023, 12), 31);
    // A month out of range gives 0 days instead of throwing.
    EXPECT_EQ(DaysInMonth(2023, 13), 0);
}

TEST(DateTimeTest, InvalidDatesAreRefused) {
    const int bad[][3] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 4, 31}, {2024, 1, 0},
                          {2024, 0, 1},  {2024, 13, 1}, {0, 12, 31},   {10000, 1, 1}};
    for (const auto& b : bad) {
        SCOPED_TRACE(testing::Message() << b[0] << "-" << b[1] << "-" << b[2]);
        EXPECT_FALSE(IsValidDate(b[0], b[1], b[2]));
        // out starts at a non-zero value, and only the false result of TryEncodeDate is checked.
        TDateTime out = 123;
        EXPECT_FALSE(TryEncodeDate(b[0], b[1], b[2], out));
        try {
            EncodeDate(b[0], b[1], b[2]);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "Data inválida");
        }
    }
}

TEST(DateTimeTest, InvalidTimesAreRefused) {
    const int bad[][4] = {
        {24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
    for (const auto& b : bad) {
        SCOPED_TRACE(testing::Message() << b[0] << ":" << b[1] << ":" << b[2] << "." << b[3]);
        TDateTime out;
        EXPECT_FALSE(TryEncodeTime(b[0], b[1], b[2], b[3], out));
        try {
            EncodeTime(b[0], b[1], b[2], b[3]);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "Hora inválida");
        }
    }
}

TEST(DateTimeTest, TimesDecodeToTheExactMillisecondOnAnyDay) {
    const int times[][4] = {{0, 0, 0, 1}, {12, 0, 0, 0}, {6, 30, 15, 500}, {23, 59, 59, 999}};
    // The days 0, 45352 (01/03/2024) and 2958465 (31/12/9999) have growing integer parts, which
    // leaves a double fewer bits for the fraction. Every millisecond must still decode exactly at
    // each of them.
    const double days[] = {0, 45352, 2958465};
    for (double day : days) {
        for (const auto& t : times) {
            SCOPED_TRACE(testing::Message() << day << " " << t[0] << ":" << t[1] << ":" << t[2]
                                            << "." << t[3]);
            const TDateTime dt = day + EncodeTime(t[0], t[1], t[2], t[3]);
            int h = 0, n = 0, s = 0, z = 0, y = 0, m = 0, d = 0;
            DecodeTime(dt, h, n, s, z);
            DecodeDate(dt, y, m, d);
            EXPECT_EQ(h, t[0]);
            EXPECT_EQ(n, t[1]);
            EXPECT_EQ(s, t[2]);
            EXPECT_EQ(z, t[3]);
            // Adding the time must not move the date part.
            EXPECT_EQ(EncodeDate(y, m, d).Val, day);
        }
    }
}

TEST(DateTimeTest, ALastHalfMillisecondRoundsIntoTheNextDay) {
    // The fraction falls 0.4 ms short of a whole day. Decoding rounds to the nearest millisecond,
    // which is the whole day, so both date and time roll over to 01/03/2024 00:00:00.000.
    const TDateTime dt = EncodeDate(2024, 2, 29) + (MSecsPerDay - 0.4) / MSecsPerDay;
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, z = 0;
    DecodeDate(dt, y, m, d);
    DecodeTime(dt, h, n, s, z);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240301);
    EXPECT_EQ(h + n + s + z, 0);
    // DateOf applies the same rounding instead of simply dropping the fraction.
    EXPECT_EQ(DateOf(dt).Val, EncodeDate(2024, 3, 1).Val);
}

TEST(DateTimeTest, BeforeDayZeroTheFractionIsTheTimeOfDay) {
    // -1.25 is 29/12/1899 06:00, not 18:00.
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, z = 0;
    // For a negative serial the integer part is the day and the fraction is the time: -1.25 is day
    // -1 plus 0.25 of a day.
    DecodeDate(-1.25, y, m, d);
    DecodeTime(-1.25, h, n, s, z);
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(n, 0);
    // Weekday 6 matches the table row for serial -1.
    EXPECT_EQ(DayOfWeek(-1.25), 6);
    // The result is day -1.0, not -2.0 as a plain floor of -1.25 would give.
    EXPECT_EQ(DateOf(-1.25).Val, -1.0);
    // Within day zero the sign does not change the day.
    DecodeDate(-0.75, y, m, d);
    DecodeTime(-0.75, h, n, s, z);
    // -0.75 is still day 0, at 0.75 of a day, which is 18:00.
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991230);
    EXPECT_EQ(h, 18);
}

// IncDay moves the day part and keeps the time, even across day 0. For example, -0.25 (30/12/1899
// 06:00) plus one day is 1.25, not 0.75.
TEST(DateTimeTest, IncDayKeepsTheTimeAcrossDayZero) {
    struct Case {
        double from;
        int days;
        double to;
    } const cases[] = {
        {45352.75, 30, 45382.75},  // 01/03/2024 18:00 -> 31/03/2024 18:00
        {45352.75, -1, 45351.75},  //
        {-0.25, 1, 1.25},          // 30/12/1899 06:00 -> 31/12/1899 06:00
        {1.25, -2, -1.25},         // 31/12/1899 06:00 -> 29/12/1899 06:00
        {-1.25, 1, 0.25},          // 29/12/1899 06:00 -> 30/12/1899 06:00
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " + " << c.days);
        EXPECT_DOUBLE_EQ(IncDay(c.from, c.days), c.to);
    }
    // Without a count, IncDay moves by one day.
    EXPECT_DOUBLE_EQ(IncDay(45352.5), 45353.5);
}

TEST(DateTimeTest, DaysBetweenCountsWholeDaysEitherWay) {
    const TDateTime start = EncodeDate(2024, 3, 1) + EncodeTime(16, 48, 0, 0);
    // These two moments are three days apart, but their difference comes out
    // a hair below 3 in binary.
    const TDateTime early = EncodeDate(1899, 12, 31) + EncodeTime(0, 3, 3, 39);
    const TDateTime late = EncodeDate(1900, 1, 3) + EncodeTime(0, 3, 3, 39);
    struct Case {
        TDateTime a, b;
        int days;
    } const cases[] = {
        {early, late, 3},
        {start, IncDay(start, 3), 3},
        {IncDay(start, 3), start, 3},
        {start, IncDay(start, 3) - EncodeTime(0, 0, 1, 0), 2},
        {start, start + EncodeTime(23, 59, 59, 999), 0},
        {EncodeDate(2024, 1, 1), EncodeDate(2025, 1, 1), 366},
        // 29/12/1899 18:00 to 31/12/1899 06:00 is a day and a half.
        {-1.75, 1.25, 1},
    };
    // In the last row, -1.75 is 29/12/1899 18:00 and 1.25 is 31/12/1899 06:00. Their Val
    // difference is 3.0, but the expected count is 1, so the result cannot be the plain difference
    // of the two values.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.Val << " .. " << c.b.Val);
        // Whole days are counted in either order, and a remainder below a day is dropped, as in
        // the rows giving 2 and 0.
        EXPECT_EQ(DaysBetween(c.a, c.b), c.days);
    }
}

// Puts the real clock back even when an assertion fails.
struct ClockGuard {
    // Passing nullptr to SetClock brings back the real clock, which the next test checks.
    ~ClockGuard() { SetClock(nullptr); }
};

TEST(DateTimeTest, SetClockReplacesNowDateAndTime) {
    ClockGuard guard;
    const TDateTime fixed = EncodeDate(2024, 3, 1) + EncodeTime(14, 5, 9, 7);
    // Date and Time split the fixed moment into its day, 45352.0, and its time fraction.
    SetClock([fixed] { return fixed; });
    EXPECT_EQ(Now().Val, fixed.Val);
    EXPECT_EQ(Date().Val, 45352.0);
    EXPECT_DOUBLE_EQ(Time(), EncodeTime(14, 5, 9, 7));
}

TEST(DateTimeTest, TheRealClockIsLocalTime) {
    // A fake clock is installed and then removed, so the check shows that nullptr really restores
    // local time.
    SetClock([] { return TDateTime(1.0); });
    SetClock(nullptr);
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const TDateTime expected = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                               EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
    // The two-second margin covers a tick of the clock between std::time and Now, plus the
    // milliseconds that expected leaves out.
    EXPECT_LT(std::fabs(Now() - expected), 2.0 / SecsPerDay);
}

}  // namespace
