#include "platform/rtl/currency.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/formats.h"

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

Currency::Currency(double value) : Currency(FloatToCurr(value)) {}

Currency operator*(Currency a, Currency b) {
    return Currency::FromUnits(Checked(RoundedDiv(Wide(a.units_) * b.units_, Currency::Scale)));
}

Currency operator/(Currency a, Currency b) {
    if (b.units_ == 0) throw EZeroDivide("Floating point division by zero");
    return Currency::FromUnits(Checked(RoundedDiv(Wide(a.units_) * Currency::Scale, b.units_)));
}

}  // namespace rtl
