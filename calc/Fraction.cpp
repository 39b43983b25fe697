#include "calc/Fraction.h"

#include <cstdint>
#include <limits>
#include <numeric>

namespace {

Fraction::Wide Magnitude(Fraction::Wide value) noexcept {
    return value < 0 ? -value : value;
}

Fraction::Wide CommonDivisor(Fraction::Wide a, Fraction::Wide b) noexcept {
    a = Magnitude(a);
    b = Magnitude(b);
    // Most terms fit 64 bits, where the machine's binary method needs no division at all.
    const Fraction::Wide narrow = std::numeric_limits<std::int64_t>::max();
    if (a <= narrow && b <= narrow) {
        return static_cast<std::int64_t>(
            std::gcd(static_cast<std::uint64_t>(static_cast<std::int64_t>(a)),
                     static_cast<std::uint64_t>(static_cast<std::int64_t>(b))));
    }
    while (b != 0) {
        const Fraction::Wide rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

} // namespace

Fraction::Fraction(Wide numerator, Wide denominator, Marks marks) noexcept
    : numerator_(numerator), denominator_(denominator), marks_(marks) {
    if (denominator_ < 0) {
        numerator_ = -numerator_;
        denominator_ = -denominator_;
    }
    // Kept in lowest terms so that the size bound in the header holds with room to spare.
    // Terms below 2^40 may stay as they are: any product of two terms still fits with room,
    // and each larger one is reduced, so the bound holds all the same.
    const Wide small = std::int64_t{1} << 40;
    if (Magnitude(numerator_) < small && denominator_ < small) {
        return;
    }
    const Wide divisor = CommonDivisor(numerator_, denominator_);
    if (divisor > 1) {
        numerator_ /= divisor;
        denominator_ /= divisor;
    }
}

Fraction Fraction::operator+(const Fraction& other) const noexcept {
    return Fraction(numerator_ * other.denominator_ + other.numerator_ * denominator_,
                    denominator_ * other.denominator_, marks_ | other.marks_);
}

Fraction Fraction::operator-(const Fraction& other) const noexcept {
    return Fraction(numerator_ * other.denominator_ - other.numerator_ * denominator_,
                    denominator_ * other.denominator_, marks_ | other.marks_);
}

Fraction Fraction::operator*(const Fraction& other) const noexcept {
    return Fraction(numerator_ * other.numerator_, denominator_ * other.denominator_,
                    marks_ | other.marks_);
}

Fraction Fraction::operator/(const Fraction& other) const noexcept {
    const Marks marks = marks_ | other.marks_;
    // Choice: a division by zero yields zero marked undefined, and the calculation goes on
    // with it, so every value computed from it is marked too and none is shown as a figure.
    if (other.numerator_ == 0) {
        return Fraction(0, 1, marks | Marks{false, true});
    }
    return Fraction(numerator_ * other.denominator_, denominator_ * other.numerator_, marks);
}

Fraction::Cents Fraction::ToCents(std::int64_t maxCents) const noexcept {
    const Wide scaled = numerator_ * 100;
    Wide cents;
    Wide rest;
    Wide::Divide(scaled, denominator_, cents, rest);
    // Choice: round half away from zero (49.995 is stored as 50.00, -49.995 as -50.00).
    if (2 * Magnitude(rest) >= denominator_) {
        cents += scaled < 0 ? -1 : 1;
    }
    // Limited with its sign, so that what is too large still has a number to store.
    if (cents > maxCents) {
        return {maxCents, false};
    }
    if (cents < -maxCents) {
        return {-maxCents, false};
    }
    return {static_cast<std::int64_t>(cents), true};
}
