#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A signed fixed-point number with exactly two digits after the point and room for
// `digits` digits in all, held as a whole number of hundredths. No floating point.
//
// A value can be overflowed: it holds a result that did not fit it, or one computed from
// such a result. The mark travels with the value so that whoever shows it can show it as
// too large instead of as a number. An overflowed value is never zero; its hundredths are
// only a stand-in (see SetOverflowed). Storing a number with SetCents or Clear removes it.
//
// A value can also be undefined: it holds a result that came from a division by zero, or one
// computed from such a result. Its number stays what the calculation stored, but it is no
// figure anyone can act on, so whoever shows it shows it as undefined. SetCents and Clear
// remove that mark as well.
class Decimal {
public:
    static constexpr int FractionDigits = 2;

    // `digits` is limited to 1..18, all that 64-bit hundredths can hold.
    explicit Decimal(int digits) noexcept;

    int Digits() const noexcept { return digits_; }
    std::int64_t Cents() const noexcept { return cents_; }
    // Largest magnitude this value can hold, in hundredths: 10^digits - 1.
    std::int64_t MaxCents() const noexcept { return LargestOf[digits_]; }
    bool Fits(std::int64_t cents) const noexcept;
    // Stores `cents` as a normal value and returns true, or leaves the value (and its mark)
    // as it was and returns false.
    [[nodiscard]] bool SetCents(std::int64_t cents) noexcept;
    // Marks the value overflowed, holding `cents` limited to the capacity with its sign, and
    // not undefined.
    void SetOverflowed(std::int64_t cents) noexcept;
    bool Overflowed() const noexcept { return overflowed_; }
    // Marks the value undefined; its number and overflow mark stay.
    void SetUndefined() noexcept { undefined_ = true; }
    bool Undefined() const noexcept { return undefined_; }
    bool IsZero() const noexcept { return cents_ == 0 && !overflowed_; }
    void Clear() noexcept;
    // "-20.00", "0.00", "1234567.89": no grouping, leading minus for negatives, and
    // `decimalMark` (UTF-8) between the whole part and the hundredths ("33,33"). An overflowed
    // value gives its stand-in; ask Overflowed() before showing it.
    std::string ToString(std::string_view decimalMark = ".") const;

private:
    // 10^n - 1 for n digits, looked up: a price list asks for it for every figure it reads.
    static constexpr auto LargestOf = [] {
        std::array<std::int64_t, 19> largest{};
        std::int64_t power = 1;
        for (std::size_t n = 1; n < largest.size(); ++n) {
            power *= 10;
            largest[n] = power - 1;
        }
        return largest;
    }();

    int digits_;
    std::int64_t cents_ = 0;
    bool overflowed_ = false;
    bool undefined_ = false;
};
