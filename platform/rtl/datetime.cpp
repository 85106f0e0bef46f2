#include "platform/rtl/datetime.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <mutex>
#include <utility>

namespace rtl {

namespace {

constexpr int64_t MSecsPerDayInt = 86400000;

// Days from 01/01/1970 in the proleptic Gregorian calendar, valid for any year.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

const int64_t DayZero = DaysFromCivil(1899, 12, 30);

// The calendar day and the millisecond of the day of a TDateTime. Before day
// zero the integral part still counts days back while the fraction counts the
// time forward from that midnight (-1.25 is 29/12/1899 06:00). The time is
// rounded to the millisecond, carrying into the next day at 23:59:59.9995.
void Split(TDateTime dt, int64_t& day, int64_t& msec) {
    const double v = std::isfinite(dt.Val) ? std::clamp(dt.Val, -1e9, 1e9) : 0.0;
    const double whole = std::trunc(v);
    day = int64_t(whole);
    msec = std::llround(std::fabs(v - whole) * MSecsPerDay);
    if (msec >= MSecsPerDayInt) {
        msec -= MSecsPerDayInt;
        ++day;
    }
}

// The moment as a plain count of days, increasing with time even before day
// zero, so that differences between moments are durations.
double Linear(TDateTime dt) {
    const double whole = std::trunc(dt.Val);
    return whole + std::fabs(dt.Val - whole);
}

TDateTime Compose(double day, double fraction) {
    return day >= 0 ? day + fraction : day - fraction;
}

TDateTime RealClock() {
    using namespace std::chrono;
    const int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t secs = std::time_t(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    // A leap second is shown as the last second of its minute.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), int(ms % 1000));
}

std::mutex& ClockMutex() {
    static std::mutex m;
    return m;
}

std::function<TDateTime()>& Clock() {
    static std::function<TDateTime()> clock;
    return clock;
}

}  // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
    if (!IsValidDate(year, month, day)) return false;
    out = double(DaysFromCivil(year, month, day) - DayZero);
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 ||
        msec > 999)
        return false;
    out = (((hour * 60 + min) * 60 + sec) * 1000.0 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime dt;
    if (!TryEncodeDate(year, month, day, dt))
        throw EConvertError("Data inválida");
    return dt;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime dt;
    if (!TryEncodeTime(hour, min, sec, msec, dt))
        throw EConvertError("Hora inválida");
    return dt;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
    int64_t days, msec;
    Split(dt, days, msec);
    CivilFromDays(days + DayZero, year, month, day);
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
    int64_t days, ms;
    Split(dt, days, ms);
    msec = int(ms % 1000);
    sec = int(ms / 1000 % 60);
    min = int(ms / 60000 % 60);
    hour = int(ms / 3600000);
}

int DayOfWeek(TDateTime dt) {
    int64_t days, msec;
    Split(dt, days, msec);
    // Day zero was a Saturday.
    return int(((days + 6) % 7 + 7) % 7) + 1;
}

TDateTime Now() {
    std::function<TDateTime()> clock;
    {
        std::lock_guard lock(ClockMutex());
        clock = Clock();
    }
    return clock ? clock() : RealClock();
}

TDateTime Date() { return DateOf(Now()); }

TDateTime Time() {
    int64_t days, msec;
    Split(Now(), days, msec);
    return double(msec) / MSecsPerDay;
}

void SetClock(std::function<TDateTime()> clock) {
    std::lock_guard lock(ClockMutex());
    Clock() = std::move(clock);
}

TDateTime IncDay(TDateTime dt, int days) {
    const double whole = std::trunc(dt.Val);
    return Compose(whole + days, std::fabs(dt.Val - whole));
}

int DaysBetween(TDateTime a, TDateTime b) {
    // Half a millisecond absorbs the error of fractions that should be whole.
    const double halfMSec = 0.5 / MSecsPerDay;
    const double days = std::trunc(std::fabs(Linear(a) - Linear(b)) + halfMSec);
    return days < INT_MAX ? int(days) : INT_MAX;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    return Compose(std::trunc(date.Val), std::fabs(time.Val - std::trunc(time.Val)));
}

TDateTime DateOf(TDateTime dt) {
    int64_t days, msec;
    Split(dt, days, msec);
    return double(days);
}

}  // namespace rtl
