#pragma once
// Currency: the platform's exact fixed-point money type, a 64-bit count of
// ten-thousandths, so that totals carried across pages add up exactly.

#include <cstdint>
#include <compare>

namespace rtl {

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    // From a floating-point value, rounded half away from zero to four
    // decimals on the value as written in decimal (so 2.675 stays 2.675).
    Currency(double value);  // NOLINT: implicit, as the platform converts
    constexpr Currency(int value) : units_(int64_t(value) * Scale) {}  // NOLINT
    static constexpr Currency FromUnits(int64_t units) { Currency c; c.units_ = units; return c; }
    // A whole number of units of money; EOverflow beyond the type's range.
    static Currency FromInteger(int64_t value);

    constexpr int64_t Units() const { return units_; }
    double ToDouble() const { return double(units_) / Scale; }
    explicit operator double() const { return ToDouble(); }

    // Sums, differences and negation raise EOverflow beyond the type's range
    // instead of wrapping round.
    Currency& operator+=(Currency o);
    Currency& operator-=(Currency o);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator-(Currency a) { return Currency() -= a; }
    // Products and quotients are rounded half away from zero to four decimals.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator/(Currency a, Currency b);  // EZeroDivide on 0
    friend constexpr auto operator<=>(Currency a, Currency b) = default;
    friend constexpr bool operator==(Currency a, Currency b) = default;

private:
    int64_t units_ = 0;
};

}  // namespace rtl
