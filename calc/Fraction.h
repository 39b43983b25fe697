#pragma once

#include <cstdint>

// An exact rational number, used to evaluate one assignment of the calculation without
// losing a digit before its result is stored.
//
// Contract on size: the calculation builds each expression from stored values of at most
// 9 digits with at most three operations, so numerators and denominators stay below 10^22,
// far inside 128 bits. Fraction does not check for overflow beyond that use.
class Fraction {
public:
    __extension__ typedef __int128 Wide;

    static Fraction FromCents(std::int64_t cents) noexcept { return Fraction(cents, 100); }
    static Fraction Whole(std::int64_t value) noexcept { return Fraction(value, 1); }

    Fraction operator+(const Fraction& other) const noexcept;
    Fraction operator-(const Fraction& other) const noexcept;
    Fraction operator*(const Fraction& other) const noexcept;
    Fraction operator/(const Fraction& other) const noexcept;

    // The value in hundredths, rounded and limited to [-maxCents, maxCents].
    std::int64_t ToCents(std::int64_t maxCents) const noexcept;

private:
    Fraction(Wide numerator, Wide denominator) noexcept;

    Wide numerator_;
    Wide denominator_; // always > 0
};
