/*
 * Divides an amount in cents by a whole number, rounds the quotient to whole cents and checks the
 * pair that comes back: the amount, held within plus or minus a capacity, and a flag that tells
 * whether it fitted. A table supplies the cases and its names become the test names, so each must
 * be unique and made of letters, digits and underscores.
 */
#include "calc/Fraction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

constexpr std::int64_t SevenDigits = 9'999'999;  // 99999.99: selling price, profit, ...
constexpr std::int64_t NineDigits = 999'999'999; // 9999999.99: cost price, cost price %

// The value (cents / divisor) hundredths, rounded to a capacity of `maxCents`.
struct Row {
    const char* name;
    std::int64_t maxCents;
    std::int64_t cents;
    std::int64_t divisor;
    // The fit is judged after rounding. With a capacity of 9'999'999, 19'999'999 / 2 is
    // 9'999'999.5 and rounds to 10'000'000, so it is limited and `fits` is false; 49'999'997 / 5
    // is 9'999'999.4, rounds to 9'999'999 and fits.
    std::int64_t expected;
    bool fits;
};

// clang-format off
const Row Rows[] = {
    {"SevenDigitsAtTheCapacity",           SevenDigits, SevenDigits,          1, SevenDigits,  true},
    {"SevenDigitsOneCentPast",             SevenDigits, SevenDigits + 1,      1, SevenDigits,  false},
    {"SevenDigitsOneCentPastBelow",        SevenDigits, -SevenDigits - 1,     1, -SevenDigits, false},
    {"SevenDigitsHalfACentPastRoundsPast", SevenDigits, 2 * SevenDigits + 1,  2, SevenDigits,  false},
    {"SevenDigitsLessThanHalfPastFits",    SevenDigits, 5 * SevenDigits + 2,  5, SevenDigits,  true},
    {"NineDigitsAtTheCapacityBelow",       NineDigits,  -NineDigits,          1, -NineDigits,  true},
    {"NineDigitsOneCentPast",              NineDigits,  NineDigits + 1,       1, NineDigits,   false},
    {"NineDigitsOneCentPastBelow",         NineDigits,  -NineDigits - 1,      1, -NineDigits,  false},
};
// clang-format on

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class FractionCentsTest : public ::testing::TestWithParam<Row> {};

TEST_P(FractionCentsTest, LimitsToTheCapacityAndSaysWhenItDid) {
    const Row& row = GetParam();
    const Fraction value = Fraction::FromCents(row.cents) / Fraction::Whole(row.divisor);
    const Fraction::Cents rounded = value.ToCents(row.maxCents);
    EXPECT_EQ(rounded.cents, row.expected);
    EXPECT_EQ(rounded.fits, row.fits);
}

INSTANTIATE_TEST_SUITE_P(Rows, FractionCentsTest, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

} // namespace
