#include "calc/Fraction.h"

namespace {

Fraction::Wide Magnitude(Fraction::Wide value) noexcept {
    return value < 0 ? -value : value;
}

Fraction::Wide CommonDivisor(Fraction::Wide a, Fraction::Wide b) noexcept {
    a = Magnitude(a);
    b = Magnitude(b);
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
    Wide cents = scaled / denominator_;
    // Choice: round half away from zero (49.995 is stored as 50.00, -49.995 as -50.00).
    if (2 * Magnitude(scaled % denominator_) >= denominator_) {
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
