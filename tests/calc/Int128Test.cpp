/*
 * Checks a 128-bit integer mostly by turning results into decimal text and comparing the digits. A
 * table covers the border of 64 bits, signs, division and wrapping, and a second test covers order
 * and narrowing. Where the compiler offers __int128, 20000 random pairs are compared with it, one
 * Text overload for each type. The overload for Int128 uses the division under test, so an error
 * there shows in these texts as well.
 */
#include "calc/Int128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>

namespace {

// Takes digits from the low end. The rest of a negative number is negative too, so the sign is
// dropped digit by digit and the number is never negated as a whole, which the most negative one
// could not bear. For -42 it takes 2, then 4, then adds the minus. The do loop runs once for zero
// and yields "0".
std::string Text(Int128 value) {
    const bool negative = value < 0;
    std::string digits;
    do {
        const auto digit = static_cast<std::int64_t>(value % 10);
        digits.insert(digits.begin(), static_cast<char>('0' + (digit < 0 ? -digit : digit)));
        value /= 10;
    } while (value != 0);
    return negative ? "-" + digits : digits;
}

// There is no overflow check: 10 to the 38 is the largest power of ten below 2^127.
Int128 Power(std::int64_t base, int exponent) {
    Int128 result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

constexpr std::int64_t Max64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min64 = std::numeric_limits<std::int64_t>::min();
// Added as Int128, since the same sum would overflow in 64 bits: 2 * (2^63 - 1) + 2 is 2^64.
const Int128 TwoTo64 = Int128(Max64) + Int128(Max64) + 2;

TEST(Int128Test, ArithmeticAcrossTheLimbs) {
    struct Row {
        const char* name;
        Int128 value;
        const char* text;
    };
    // The row with every low bit set relies on arithmetic modulo 2^128: (2^64 - 1)^2 is 2^128 -
    // 2^65 + 1 and TwoTo64 squared is 2^128, so -2^65 + 1 is left.
    const Row rows[] = {
        {"carry into the high limb", Int128(Max64) + Int128(Max64) + 2, "18446744073709551616"},
        {"borrow from the high limb", TwoTo64 - 1, "18446744073709551615"},
        {"negative across the limbs", Int128(Min64) + Int128(Min64), "-18446744073709551616"},
        {"negation of the 64-bit minimum", -Int128(Min64), "9223372036854775808"},
        {"product beyond 64 bits", Int128(999'999'999'999) * 99'999'999'999,
         "99999999998900000000001"},
        {"negative product", Int128(-4'000'000'000) * 5'000'000'000, "-20000000000000000000"},
        {"two negatives", Int128(-4'000'000'000) * -5'000'000'000, "20000000000000000000"},
        {"low limbs with every bit", (TwoTo64 - 1) * (TwoTo64 - 1) - TwoTo64 * TwoTo64,
         "-36893488147419103231"},
        {"ten to the 38", Power(10, 38), "100000000000000000000000000000000000000"},
        {"wide by wide", Power(10, 38) / Power(10, 19), "10000000000000000000"},
        {"wide by narrow", Power(10, 22) / 3, "3333333333333333333333"},
        {"wide rest", Power(10, 22) % 7, "4"},
        {"wide negative by narrow", -Power(10, 22) / 3, "-3333333333333333333333"},
        {"wide negative rest", -Power(10, 22) % 7, "-4"},
        {"truncates toward zero", Int128(-7) / 2, "-3"},
        {"rest takes the dividend's sign", Int128(-7) % 2, "-1"},
        {"negative divisor", Int128(7) / -2, "-3"},
        {"rest of a negative divisor", Int128(7) % -2, "1"},
        {"by zero gives zero", Power(10, 30) / 0, "0"},
        {"rest by zero is the dividend", -Power(10, 30) % 0, "-1000000000000000000000000000000"},
        {"compound operators",
         [] {
             Int128 v = 5;
             v += Power(10, 20);
             v -= 6;
             v *= -3;
             v /= 7;
             return v;
         }(),
         "-42857142857142857142"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Text(row.value), row.text);
    }
}

TEST(Int128Test, OrderAndNarrowing) {
    EXPECT_LT(Int128(-1), Int128(0));
    EXPECT_LT(-TwoTo64, Int128(Min64));
    EXPECT_GT(TwoTo64, Int128(Max64));
    // The low 64 bits of 2^64 - 1 are all ones; compared as a signed number they would be -1 and
    // the order would turn around.
    EXPECT_LT(Int128(Max64), TwoTo64 - 1);
    EXPECT_GT(-Int128(1), -TwoTo64);
    EXPECT_EQ(Int128(Min64), -Int128(Max64) - 1);
    EXPECT_NE(TwoTo64, Int128(0));
    EXPECT_EQ(static_cast<std::int64_t>(Int128(Min64)), Min64);
    EXPECT_EQ(static_cast<std::int64_t>(Int128(-12345)), -12345);
    EXPECT_EQ(static_cast<std::int64_t>(Power(10, 20) / Power(10, 3)), 100'000'000'000'000'000);
    EXPECT_TRUE((-TwoTo64).Negative());
    EXPECT_FALSE(TwoTo64.Negative());
}

#if defined(__SIZEOF_INT128__)
// Where the compiler has a 128-bit type of its own, every operation agrees with it on random
// numbers of every length.
__extension__ typedef __int128 Native;
__extension__ typedef unsigned __int128 NativeUnsigned;

std::string Text(Native value) {
    const bool negative = value < 0;
    NativeUnsigned rest = negative ? -static_cast<NativeUnsigned>(value) : value;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
        rest /= 10;
    } while (rest != 0);
    return negative ? "-" + digits : digits;
}

TEST(Int128Test, AgreesWithTheCompilersType) {
    std::mt19937_64 engine(20261218);
    const auto number = [&engine] {
        const int bits = static_cast<int>(engine() % 127);
        const auto high = static_cast<std::int64_t>(engine());
        const std::uint64_t low = engine();
        Native native = (static_cast<Native>(high) << 64) | low;
        // The shift leaves a number from -2^bits up to just below 2^bits, so short and long ones
        // both occur. Zero bits is set apart, since a shift by 127 would turn a negative number
        // into -1 and not 0.
        native = bits == 0 ? 0 : native >> (127 - bits);
        // Built from 32-bit pieces through the operations under test.
        const auto raw = static_cast<NativeUnsigned>(native);
        // Negative numbers arrive by wrapping: the four pieces of -1 are 2^32 - 1 each and build
        // up to 2^128 - 1, which is -1 modulo 2^128.
        Int128 ours = 0;
        for (int shift = 96; shift >= 0; shift -= 32) {
            ours = ours * (std::int64_t{1} << 32) +
                   static_cast<std::int64_t>((raw >> shift) & 0xFFFF'FFFF);
        }
        return std::pair{native, ours};
    };
    for (int i = 0; i < 20000; ++i) {
        const auto [a, ourA] = number();
        const auto [b, ourB] = number();
        SCOPED_TRACE(Text(a) + " and " + Text(b));
        ASSERT_EQ(Text(ourA), Text(a));
        // Signed overflow is undefined for the built-in type, so the expected values are worked
        // out unsigned, modulo 2^128, and converted back.
        const auto wrap = [](NativeUnsigned v) { return static_cast<Native>(v); };
        EXPECT_EQ(Text(ourA + ourB), Text(wrap(NativeUnsigned(a) + NativeUnsigned(b))));
        EXPECT_EQ(Text(ourA - ourB), Text(wrap(NativeUnsigned(a) - NativeUnsigned(b))));
        EXPECT_EQ(Text(ourA * ourB), Text(wrap(NativeUnsigned(a) * NativeUnsigned(b))));
        EXPECT_EQ(ourA < ourB, a < b);
        // Division by zero is undefined for the built-in type; the table above covers it for
        // Int128.
        if (b != 0) {
            EXPECT_EQ(Text(ourA / ourB), Text(a / b));
            EXPECT_EQ(Text(ourA % ourB), Text(a % b));
        }
    }
}
#endif

} // namespace
