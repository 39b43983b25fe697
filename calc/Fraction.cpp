#include "calc/Fraction.h"

Fraction::Fraction(Wide numerator, Wide denominator, Marks marks) noexcept
    : numerator_(numerator), denominator_(denominator), marks_(marks) {
    // Choice: not reduced to lowest terms. Every expression is short enough that its terms
    // stay within the bound in the header anyway, and reducing cost most of a row's time.
    if (denominator_ < 0) {
        numerator_ = -numerator_;
        denominator_ = -denominator_;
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
    const Wide rest = scaled - cents * denominator_;
    // Choice: round half away from zero (49.995 is stored as 50.00, -49.995 as -50.00).
    if (2 * (rest < 0 ? -rest : rest) >= denominator_) {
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
