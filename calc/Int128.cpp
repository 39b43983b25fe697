#include "calc/Int128.h"

#include <limits>

namespace {

#ifndef __SIZEOF_INT128__
constexpr std::uint64_t Low32 = 0xFFFF'FFFF;

// The full 128-bit product of two 64-bit numbers, from four 32-bit partial products.
void MultiplyWide(std::uint64_t a, std::uint64_t b, std::uint64_t& high,
                  std::uint64_t& low) noexcept {
    const std::uint64_t aLow = a & Low32;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & Low32;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    // The middle column, with the carry out of the low half; none of these sums overflows.
    const std::uint64_t middle = (lowLow >> 32) + (highLow & Low32) + (lowHigh & Low32);
    low = (middle << 32) | (lowLow & Low32);
    high = highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32);
}
#endif

} // namespace

#ifndef __SIZEOF_INT128__
Int128 operator*(const Int128& a, const Int128& b) noexcept {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    MultiplyWide(a.low_, b.low_, high, low);
    // The cross terms only reach the high limb; their own high halves fall off the top.
    high += a.high_ * b.low_ + a.low_ * b.high_;
    return Int128(high, low);
}
#endif

// Both numbers are read as unsigned magnitudes. Long division one bit at a time, from the
// dividend's highest set bit; two numbers that fit 64 bits take the machine's division.
void Int128::DivideMagnitudes(Int128 dividend, Int128 divisor, Int128& quotient,
                              Int128& rest) noexcept {
    if (divisor.high_ == 0 && divisor.low_ == 0) {
        quotient = Int128();
        rest = dividend;
        return;
    }
    if (dividend.high_ == 0 && divisor.high_ == 0) {
        quotient = Int128(0, dividend.low_ / divisor.low_);
        rest = Int128(0, dividend.low_ % divisor.low_);
        return;
    }
#ifdef __SIZEOF_INT128__
    // Where the compiler has a 128-bit type, its division; the long division below is for
    // the targets without one (the tests of the 32-bit build run it).
    __extension__ typedef unsigned __int128 Native;
    const Native a = (static_cast<Native>(dividend.high_) << 64) | dividend.low_;
    const Native b = (static_cast<Native>(divisor.high_) << 64) | divisor.low_;
    const Native q = a / b;
    const Native r = a % b;
    quotient = Int128(static_cast<std::uint64_t>(q >> 64), static_cast<std::uint64_t>(q));
    rest = Int128(static_cast<std::uint64_t>(r >> 64), static_cast<std::uint64_t>(r));
    return;
#endif
    const auto below = [](const Int128& a, const Int128& b) {
        return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
    };
    quotient = Int128();
    rest = Int128();
    for (int bit = 127; bit >= 0; --bit) {
        const std::uint64_t limb = bit >= 64 ? dividend.high_ : dividend.low_;
        const std::uint64_t next = (limb >> (bit % 64)) & 1;
        rest = Int128((rest.high_ << 1) | (rest.low_ >> 63), (rest.low_ << 1) | next);
        if (!below(rest, divisor)) {
            rest = rest - divisor;
            if (bit >= 64) {
                quotient.high_ |= std::uint64_t{1} << (bit - 64);
            } else {
                quotient.low_ |= std::uint64_t{1} << bit;
            }
        }
    }
}

void Int128::Divide(const Int128& a, const Int128& b, Int128& quotient, Int128& rest) noexcept {
    // Nearly every number of a calculation fits 64 bits: the machine's division is exact for
    // them, but for the one quotient it cannot hold and for a divisor of zero.
    constexpr std::int64_t Smallest = std::numeric_limits<std::int64_t>::min();
    const auto small = static_cast<std::int64_t>(a);
    const auto smallDivisor = static_cast<std::int64_t>(b);
    if (a == Int128(small) && b == Int128(smallDivisor) && smallDivisor != 0 &&
        !(small == Smallest && smallDivisor == -1)) {
        quotient = Int128(small / smallDivisor);
        rest = Int128(small % smallDivisor);
        return;
    }
    DivideMagnitudes(a.Negative() ? -a : a, b.Negative() ? -b : b, quotient, rest);
    // Truncation toward zero: the quotient takes the signs' product, the rest the dividend's.
    if (a.Negative() != b.Negative()) {
        quotient = -quotient;
    }
    if (a.Negative()) {
        rest = -rest;
    }
}

Int128 operator/(const Int128& a, const Int128& b) noexcept {
    Int128 quotient;
    Int128 rest;
    Int128::Divide(a, b, quotient, rest);
    return quotient;
}

Int128 operator%(const Int128& a, const Int128& b) noexcept {
    Int128 quotient;
    Int128 rest;
    Int128::Divide(a, b, quotient, rest);
    return rest;
}
