#include "platform/rtl/currency.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/rtl/exceptions.h"

namespace rtl {

namespace {

// Products of two amounts need more than 64 bits before they are scaled back.
__extension__ typedef __int128 Wide;

constexpr Wide kMaxUnits = INT64_MAX;

int64_t Checked(Wide units) {
    if (units > kMaxUnits || units < -kMaxUnits) throw EOverflow("Floating point overflow");
    return static_cast<int64_t>(units);
}

// Quotient rounded half away from zero.
Wide RoundedDiv(Wide num, Wide den) {
    Wide q = num / den, r = num % den;
    if (r < 0) r = -r;
    if (2 * r >= (den < 0 ? -den : den)) q += ((num < 0) != (den < 0)) ? -1 : 1;
    return q;
}

}  // namespace

Currency::Currency(double value) {
    if (!std::isfinite(value)) throw EOverflow("Floating point overflow");
    // The shortest text that reads back as the same double is the value as a
    // person wrote it; rounding that text keeps 2.675 at 2.675.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    std::string text(buf, res.ptr);
    size_t dot = text.find('.');
    std::string whole = text.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);
    if (whole.size() > 16) throw EOverflow("Floating point overflow");
    frac.resize(5, '0');
    Wide units = 0;
    for (char c : whole) units = units * 10 + (c - '0');
    for (int i = 0; i < 4; ++i) units = units * 10 + (frac[i] - '0');
    if (frac[4] >= '5') ++units;
    units_ = Checked(value < 0 ? -units : units);
}

Currency operator*(Currency a, Currency b) {
    return Currency::FromUnits(Checked(RoundedDiv(Wide(a.units_) * b.units_, Currency::Scale)));
}

Currency operator/(Currency a, Currency b) {
    if (b.units_ == 0) throw EZeroDivide("Floating point division by zero");
    return Currency::FromUnits(Checked(RoundedDiv(Wide(a.units_) * Currency::Scale, b.units_)));
}

}  // namespace rtl
