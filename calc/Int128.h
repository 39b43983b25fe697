#pragma once

#include <compare>
#include <cstdint>

// A signed 128-bit integer held in two 64-bit limbs, so that exact intermediate results need
// no compiler extension: 32-bit targets have no built-in 128-bit type. Two's complement;
// +, - and * wrap as unsigned arithmetic does, / and % truncate toward zero as the built-in
// integers do. A division by zero gives a quotient of 0 and leaves the dividend as the rest.
// Only the operations that exact fractions of hundredths need.
class Int128 {
public:
    constexpr Int128() noexcept = default;
    // Implicit: every 64-bit integer is a 128-bit one.
    constexpr Int128(std::int64_t value) noexcept
        : high_(value < 0 ? ~std::uint64_t{0} : 0), low_(static_cast<std::uint64_t>(value)) {}

    // The low 64 bits; exact when the value lies in the 64-bit range.
    constexpr explicit operator std::int64_t() const noexcept {
        return static_cast<std::int64_t>(low_);
    }

    constexpr bool Negative() const noexcept { return (high_ >> 63) != 0; }

    // Inline: fractions make several of these for every figure.
    Int128 operator-() const noexcept { return Int128(0) - *this; }
    friend Int128 operator+(const Int128& a, const Int128& b) noexcept {
        const std::uint64_t low = a.low_ + b.low_;
        const std::uint64_t carry = low < a.low_ ? 1 : 0;
        return Int128(a.high_ + b.high_ + carry, low);
    }
    friend Int128 operator-(const Int128& a, const Int128& b) noexcept {
        const std::uint64_t borrow = a.low_ < b.low_ ? 1 : 0;
        return Int128(a.high_ - b.high_ - borrow, a.low_ - b.low_);
    }
#ifdef __SIZEOF_INT128__
    // Where the compiler has a 128-bit type, its product, inline: the hot path of fractions.
    friend Int128 operator*(const Int128& a, const Int128& b) noexcept {
        __extension__ typedef unsigned __int128 Native;
        const Native product = ((static_cast<Native>(a.high_) << 64) | a.low_) *
                               ((static_cast<Native>(b.high_) << 64) | b.low_);
        return Int128(static_cast<std::uint64_t>(product >> 64),
                      static_cast<std::uint64_t>(product));
    }
#else
    friend Int128 operator*(const Int128& a, const Int128& b) noexcept;
#endif
    friend Int128 operator/(const Int128& a, const Int128& b) noexcept;
    friend Int128 operator%(const Int128& a, const Int128& b) noexcept;

    Int128& operator+=(const Int128& other) noexcept {
        return *this = *this + other;
    }
    Int128& operator-=(const Int128& other) noexcept {
        return *this = *this - other;
    }
    Int128& operator*=(const Int128& other) noexcept {
        return *this = *this * other;
    }
    Int128& operator/=(const Int128& other) noexcept {
        return *this = *this / other;
    }

    friend constexpr bool operator==(const Int128& a, const Int128& b) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(const Int128& a, const Int128& b) noexcept {
        // The sign bit flipped orders two's complement numbers as unsigned ones.
        constexpr std::uint64_t sign = std::uint64_t{1} << 63;
        if (a.high_ != b.high_) {
            return (a.high_ ^ sign) <=> (b.high_ ^ sign);
        }
        return a.low_ <=> b.low_;
    }

private:
    constexpr Int128(std::uint64_t high, std::uint64_t low) noexcept : high_(high), low_(low) {}
    static void DivideMagnitudes(Int128 dividend, Int128 divisor, Int128& quotient,
                                 Int128& rest) noexcept;
    static void Divide(const Int128& a, const Int128& b, Int128& quotient, Int128& rest) noexcept;

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};
