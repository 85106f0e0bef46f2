#pragma once
// TDateTime: days since 30/12/1899, the time of day as the fraction.
// Converts to and from double, so date arithmetic reads as on the platform
// (Now() - server > 0.125), while overloads can still tell a date apart.

#include <cstdint>
#include <functional>

#include "platform/rtl/exceptions.h"

namespace rtl {

struct TDateTime {
    double Val = 0;
    constexpr TDateTime() = default;
    constexpr TDateTime(double v) : Val(v) {}  // NOLINT: implicit by design
    constexpr operator double() const { return Val; }
};

constexpr double MSecsPerDay = 86400000.0;
constexpr double SecsPerDay = 86400.0;

bool IsValidDate(int year, int month, int day);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// EConvertError for a date outside 1..9999 or not in the calendar.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime dt);

// The local clock. Tests replace it with SetClock and restore it with
// SetClock(nullptr).
TDateTime Now();
TDateTime Date();
TDateTime Time();
void SetClock(std::function<TDateTime()> clock);

TDateTime IncDay(TDateTime dt, int days = 1);
// Whole days between the two moments, ignoring which comes first.
int DaysBetween(TDateTime a, TDateTime b);
// The date part (midnight of the same day).
TDateTime DateOf(TDateTime dt);
// The moment at that time of day on that date. Before day zero the time is
// taken away from the (negative) day count: 29/12/1899 06:00 is -1.25.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

}  // namespace rtl
