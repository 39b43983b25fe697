#include "platform/toolkit/NumericPicture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using toolkit::NumericPicture;

TEST(NumericPicture, ReadsWidthDecimalsAndSign) {
    const auto cost = NumericPicture::Parse("n-11.2");
    ASSERT_TRUE(cost.has_value());
    EXPECT_EQ(cost->Width(), 11);
    EXPECT_EQ(cost->Decimals(), 2);
    EXPECT_TRUE(cost->Signed());

    const auto plain = NumericPicture::Parse("@n9.2");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->Width(), 9);
    EXPECT_FALSE(plain->Signed());
}

TEST(NumericPicture, RefusesWhatItCannotShowAsTwoDecimals) {
    for (const char* picture : {"", "s20", "n-", "n-9", "n-9.3", "n-x.2", "n-123.2"}) {
        SCOPED_TRACE(picture);
        EXPECT_FALSE(NumericPicture::Parse(picture).has_value());
    }
}

TEST(NumericPicture, FormatsTwoDecimalsWithLeadingMinusAndNoGrouping) {
    const auto picture = *NumericPicture::Parse("n-9.2");
    EXPECT_EQ(picture.Format(0), "0.00");
    EXPECT_EQ(picture.Format(5), "0.05");
    EXPECT_EQ(picture.Format(-5), "-0.05");
    EXPECT_EQ(picture.Format(-2000), "-20.00");
    EXPECT_EQ(picture.Format(3333), "33.33");
    // Wider than the picture: shown whole, never cut to a different number.
    EXPECT_EQ(picture.Format(99999999999), "999999999.99");
}

struct ReadRow {
    const char* name;
    const char* text;
    std::optional<std::int64_t> cents;
};

class NumericPictureRead : public ::testing::TestWithParam<ReadRow> {};

TEST_P(NumericPictureRead, TypedTextBecomesHundredthsOrIsRejected) {
    const auto picture = *NumericPicture::Parse("n-11.2");
    EXPECT_EQ(picture.Read(GetParam().text), GetParam().cents);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NumericPictureRead,
    ::testing::Values(
        ReadRow{"whole", "150", 15000}, ReadRow{"decimals", "33.33", 3333},
        ReadRow{"one_decimal", "7.5", 750}, ReadRow{"leading_point", ".5", 50},
        ReadRow{"trailing_point", "5.", 500}, ReadRow{"blanks", "  42  ", 4200},
        ReadRow{"empty_is_zero", "", 0}, ReadRow{"blank_is_zero", "   ", 0},
        ReadRow{"negative", "-20", -2000}, ReadRow{"negative_zero", "-0.00", 0},
        ReadRow{"thousands", "1,234.50", 123450}, ReadRow{"millions", "1,234,567.89", 123456789},
        ReadRow{"zeros_past_decimals", "1.230", 123},
        ReadRow{"decimal_comma", "12,50", std::nullopt},
        ReadRow{"short_group", "1,23", std::nullopt}, ReadRow{"long_group", "1,2345", std::nullopt},
        ReadRow{"leading_comma", ",123", std::nullopt},
        ReadRow{"trailing_comma", "123,", std::nullopt},
        ReadRow{"double_comma", "1,,234", std::nullopt},
        ReadRow{"first_group_too_long", "1234,567", std::nullopt},
        ReadRow{"comma_in_fraction", "1.2,3", std::nullopt},
        ReadRow{"third_decimal", "1.234", std::nullopt}, ReadRow{"letters", "abc", std::nullopt},
        ReadRow{"trailing_letter", "12a", std::nullopt}, ReadRow{"exponent", "1e3", std::nullopt},
        ReadRow{"plus", "+5", std::nullopt}, ReadRow{"minus_alone", "-", std::nullopt},
        ReadRow{"point_alone", ".", std::nullopt}, ReadRow{"two_points", "1.2.3", std::nullopt},
        ReadRow{"inner_blank", "1 234", std::nullopt},
        ReadRow{"huge", "12345678901234567890", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumericPicture, UnsignedPictureRejectsMinus) {
    const auto picture = *NumericPicture::Parse("n9.2");
    EXPECT_EQ(picture.Read("-1"), std::nullopt);
    EXPECT_EQ(picture.Read("1"), 100);
}

} // namespace
