#pragma once

#include "calc/Int128.h"

#include <cstdint>

// An exact rational number, used to evaluate one assignment of the calculation without
// losing a digit before its result is stored.
//
// A fraction made from an overflowed value is overflowed too, and so is every fraction
// computed from one: the mark passes through every operation, a division by zero included.
// A division by zero gives an undefined fraction (its number is zero), and that mark passes
// through every later operation in the same way.
//
// Contract on size: the calculation builds each expression from stored values of at most
// 9 digits with at most three operations, so numerators and denominators stay below 10^21
// even unreduced (the largest: cost times margin over 100 less the margin, times 100 for
// the hundredths), far inside 128 bits. Fraction does not check for overflow beyond that use.
class Fraction {
public:
    using Wide = Int128;

    // The value rounded to hundredths and limited to a capacity; `fits` is false when the
    // limit changed it.
    struct Cents {
        std::int64_t cents;
        bool fits;
    };

    // What a stored value carries besides its number.
    struct Marks {
        bool overflowed = false;
        bool undefined = false;

        Marks operator|(Marks other) const noexcept {
            return {overflowed || other.overflowed, undefined || other.undefined};
        }
    };

    static Fraction FromCents(std::int64_t cents) noexcept { return Fraction(cents, 100, Marks{}); }
    static Fraction FromCents(std::int64_t cents, Marks marks) noexcept {
        return Fraction(cents, 100, marks);
    }
    static Fraction Whole(std::int64_t value) noexcept { return Fraction(value, 1, Marks{}); }

    bool Overflowed() const noexcept { return marks_.overflowed; }
    bool Undefined() const noexcept { return marks_.undefined; }

    Fraction operator+(const Fraction& other) const noexcept;
    Fraction operator-(const Fraction& other) const noexcept;
    Fraction operator*(const Fraction& other) const noexcept;
    Fraction operator/(const Fraction& other) const noexcept;

    // The value in hundredths, rounded and limited to [-maxCents, maxCents].
    [[nodiscard]] Cents ToCents(std::int64_t maxCents) const noexcept;

private:
    Fraction(Wide numerator, Wide denominator, Marks marks) noexcept;

    Wide numerator_;
    Wide denominator_; // always > 0
    Marks marks_;
};
