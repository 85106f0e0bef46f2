/*
 * Implements Currency arithmetic on 64-bit ten-thousandths. Sums and differences are checked with
 * overflow builtins. Products and quotients go through 128 bits, are rounded half away from zero
 * and are checked back into 64-bit range.
 */
#include "platform/rtl/currency.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/formats.h"

namespace rtl {

namespace {

// Products of two amounts need more than 64 bits before they are scaled back.
__extension__ typedef __int128 Wide;

constexpr Wide kMaxUnits = INT64_MAX;

[[noreturn]] void Overflow() { throw EOverflow("Número grande demais"); }

int64_t Checked(Wide units) {
    // INT64_MIN is rejected too, so negating any checked result cannot overflow.
    if (units > kMaxUnits || units < -kMaxUnits) Overflow();
    return static_cast<int64_t>(units);
}

// Quotient rounded half away from zero.
Wide RoundedDiv(Wide num, Wide den) {
    Wide q = num / den, r = num % den;
    if (r < 0) r = -r;
    // For -25 / 10, q = -2 and |r| = 5; since 10 >= 10, q becomes -3, so -2.5 rounds to -3.
    if (2 * r >= (den < 0 ? -den : den)) q += ((num < 0) != (den < 0)) ? -1 : 1;
    return q;
}

}  // namespace

Currency::Currency(double value) : Currency(FloatToCurr(value)) {}

Currency Currency::FromInteger(int64_t value) {
    int64_t units = 0;
    if (__builtin_mul_overflow(value, Scale, &units)) Overflow();
    return FromUnits(units);
}

Currency& Currency::operator+=(Currency o) {
    int64_t sum = 0;
    if (__builtin_add_overflow(units_, o.units_, &sum)) Overflow();
    units_ = sum;
    return *this;
}

Currency& Currency::operator-=(Currency o) {
    int64_t difference = 0;
    if (__builtin_sub_overflow(units_, o.units_, &difference)) Overflow();
    units_ = difference;
    return *this;
}

Currency operator*(Currency a, Currency b) {
    // 1.5 × 2.0001 gives 15000 × 20001 / 10000 = 30001.5 units, rounded to 30002, which is 3.0002.
    return Currency::FromUnits(Checked(RoundedDiv(Wide(a.units_) * b.units_, Currency::Scale)));
}

Currency operator/(Currency a, Currency b) {
    if (b.units_ == 0) throw EZeroDivide("Divisão por zero");
    // The dividend is scaled first: 1 / 3 gives 10000 × 10000 / 30000 = 3333.3 units, rounded to
    // 3333.
    return Currency::FromUnits(Checked(RoundedDiv(Wide(a.units_) * Currency::Scale, b.units_)));
}

}  // namespace rtl
