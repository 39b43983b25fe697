/*
 * Checks a value in cents with a fixed digit capacity: how its range follows from the digit count,
 * how it prints, and which calls change its number and its two marks, overflowed and undefined.
 * The marks sit beside the number, so a marked value still prints one. A successful store or a
 * clear removes them, while a refused store must leave both number and marks as they were.
 */
#include "decimal/Decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(DecimalTest, MaxCentsFollowsTheDigitCapacity) {
    // The largest amount is ten to the power of the digits, less one: seven digits give 10'000'000
    // - 1 cents, which prints as 99999.99.
    EXPECT_EQ(Decimal(7).MaxCents(), 9'999'999);
    EXPECT_EQ(Decimal(9).MaxCents(), 999'999'999);
    EXPECT_EQ(Decimal(7).Digits(), 7);
    EXPECT_EQ(Decimal(9).Digits(), 9);
}

TEST(DecimalTest, ANewValueIsZero) {
    const Decimal value(7);
    EXPECT_TRUE(value.IsZero());
    EXPECT_EQ(value.ToString(), "0.00");
}

TEST(DecimalTest, ToStringShowsTwoDecimalsAndALeadingMinus) {
    struct Row {
        const char* name;
        std::int64_t cents;
        const char* text;
    };
    const Row rows[] = {
        {"zero", 0, "0.00"},
        {"one cent", 1, "0.01"},
        {"minus one cent", -1, "-0.01"},
        {"ten cents", 10, "0.10"},
        {"minus twenty", -2000, "-20.00"},
        {"minus below one", -99, "-0.99"},
        {"largest of nine digits", 999'999'999, "9999999.99"},
        {"most negative of nine digits", -999'999'999, "-9999999.99"},
        {"no grouping", 123'456'789, "1234567.89"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh value for each row, so that no row depends on what the one before it stored.
        Decimal value(9);
        ASSERT_TRUE(value.SetCents(row.cents));
        EXPECT_EQ(value.ToString(), row.text);
    }
}

TEST(DecimalTest, ToStringPutsTheGivenDecimalMark) {
    Decimal value(9);
    ASSERT_TRUE(value.SetCents(-333'333));
    EXPECT_EQ(value.ToString(","), "-3333,33");
    // U+066B takes more than one byte in UTF-8, so the mark has to be handled as a string and not
    // as a single char.
    EXPECT_EQ(value.ToString("\u066B"), "-3333\u066B33");
}

TEST(DecimalTest, SetCentsRefusesWhatDoesNotFitAndKeepsTheValue) {
    Decimal value(7);
    ASSERT_TRUE(value.SetCents(-12345));

    // 10'000'000 is one cent past seven digits. The smallest std::int64_t further down has no
    // positive counterpart, so a range check that negated it first would overflow.
    EXPECT_FALSE(value.SetCents(10'000'000));
    EXPECT_FALSE(value.SetCents(-10'000'000));
    EXPECT_FALSE(value.SetCents(std::numeric_limits<std::int64_t>::max()));
    EXPECT_FALSE(value.SetCents(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(value.ToString(), "-123.45");

    EXPECT_TRUE(value.SetCents(9'999'999));
    EXPECT_EQ(value.ToString(), "99999.99");
    EXPECT_TRUE(value.SetCents(-9'999'999));
    EXPECT_EQ(value.ToString(), "-99999.99");
}

TEST(DecimalTest, FitsIsSymmetricAroundZero) {
    const Decimal value(9);
    EXPECT_TRUE(value.Fits(999'999'999));
    EXPECT_TRUE(value.Fits(-999'999'999));
    EXPECT_FALSE(value.Fits(1'000'000'000));
    EXPECT_FALSE(value.Fits(-1'000'000'000));
}

TEST(DecimalTest, ClearMakesTheValueZero) {
    Decimal value(7);
    ASSERT_TRUE(value.SetCents(-5));
    value.Clear();
    EXPECT_TRUE(value.IsZero());
    EXPECT_EQ(value.ToString(), "0.00");
}

TEST(DecimalTest, AnOverflowedValueKeepsAStandInWithinItsCapacity) {
    struct Row {
        const char* name;
        std::int64_t given;
        const char* standIn;
    };
    const Row rows[] = {
        {"beyond the capacity", 123'456'789, "99999.99"},
        {"beyond the capacity, negative", -123'456'789, "-99999.99"},
        {"most negative", std::numeric_limits<std::int64_t>::min(), "-99999.99"},
        {"inside the capacity", 4200, "42.00"},
        {"zero", 0, "0.00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Decimal value(7);
        value.SetOverflowed(row.given);
        EXPECT_TRUE(value.Overflowed());
        // Even the row that stores 0 is not zero here: the mark counts, so an overflowed value
        // cannot be taken for a real 0.00. The number itself is held at the capacity, 123'456'789
        // becoming 9'999'999, while 4200 fits and is kept.
        EXPECT_FALSE(value.IsZero());
        EXPECT_EQ(value.ToString(), row.standIn);
    }
}

TEST(DecimalTest, StoringANumberRemovesTheOverflowMarkAndARefusedOneKeepsIt) {
    Decimal value(7);
    EXPECT_FALSE(value.Overflowed());
    value.SetOverflowed(10'000'000);

    EXPECT_FALSE(value.SetCents(10'000'000));
    EXPECT_TRUE(value.Overflowed());
    EXPECT_EQ(value.ToString(), "99999.99");

    EXPECT_TRUE(value.SetCents(9'999'999));
    EXPECT_FALSE(value.Overflowed());

    // -1 fits into seven digits, yet the value is marked: the mark comes from the call and not
    // from the size of the number.
    value.SetOverflowed(-1);
    EXPECT_TRUE(value.SetCents(0));
    EXPECT_FALSE(value.Overflowed());
    EXPECT_TRUE(value.IsZero());

    value.SetOverflowed(-1);
    value.Clear();
    EXPECT_FALSE(value.Overflowed());
    EXPECT_TRUE(value.IsZero());
}

TEST(DecimalTest, TheUndefinedMarkKeepsTheNumberUntilANumberIsStored) {
    Decimal value(7);
    ASSERT_TRUE(value.SetCents(15'000));
    value.SetUndefined();
    EXPECT_TRUE(value.Undefined());
    EXPECT_EQ(value.ToString(), "150.00");

    EXPECT_FALSE(value.SetCents(10'000'000));
    EXPECT_TRUE(value.Undefined()) << "a refused number leaves the value as it was";
    EXPECT_TRUE(value.SetCents(100));
    EXPECT_FALSE(value.Undefined());

    value.SetUndefined();
    value.SetOverflowed(10'000'000);
    EXPECT_FALSE(value.Undefined()) << "an overflow stored anew is not from a division";
    value.SetUndefined();
    value.Clear();
    EXPECT_FALSE(value.Undefined());
}

TEST(DecimalTest, ACapacityBeyondSixtyFourBitsIsLimitedToEighteenDigits) {
    // Eighteen nines lie below the largest std::int64_t, about 9.22 * 10^18, and nineteen lie
    // above it. At the other end a capacity of 0 is raised to one digit.
    EXPECT_EQ(Decimal(40).Digits(), 18);
    EXPECT_EQ(Decimal(40).MaxCents(), 999'999'999'999'999'999);
    EXPECT_EQ(Decimal(0).Digits(), 1);
    EXPECT_EQ(Decimal(0).MaxCents(), 9);
}

} // namespace
