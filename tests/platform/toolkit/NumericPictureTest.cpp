/*
 * Checks that a picture string such as n-11.2 parses into a width, decimals and a sign, and that
 * the parsed picture turns typed text into a whole number of hundredths or refuses it. Most
 * reading cases sit in one table: a row names a locale, LocaleNamed builds it, ConventionsOf
 * derives the marks from it, and Read gets those with the row's text and quantity. A round trip
 * then formats a value with a locale's own decimal mark and reads it again. The tests share only
 * constants, so they can run in any order.
 */
#include "platform/toolkit/NumericPicture.h"

#include "decimal/Decimal.h"
#include "platform/toolkit/LocaleNumbers.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <optional>
#include <string>

namespace {

using toolkit::ConventionsOf;
using toolkit::NumericPicture;
using toolkit::Quantity;

// The minus after the n makes the picture signed, the number before the point is the width and the
// one after it the decimals, so n-11.2 gives 11, 2 and signed. The second picture shows that a
// leading @ is accepted and that leaving out the minus gives an unsigned picture.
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

// The strings break the form in different places: nothing at all, another letter than n, no width,
// no decimals, three decimals, a width that is not a number, and a width of three digits. Parse
// answers with an empty optional, so a caller has to test the result before using it.
TEST(NumericPicture, RefusesWhatItCannotShowAsTwoDecimals) {
    for (const char* picture : {"", "s20", "n-", "n-9", "n-9.3", "n-x.2", "n-123.2"}) {
        // All strings go through the same EXPECT line, so the trace is what tells which one
        // failed.
        SCOPED_TRACE(picture);
        EXPECT_FALSE(NumericPicture::Parse(picture).has_value());
    }
}

// Short names keep the table rows readable. Refused stands in the same column as the hundredths
// and converts to an empty optional.
constexpr auto Amount = Quantity::Amount;
constexpr auto Percent = Quantity::Percent;
constexpr std::nullopt_t Refused = std::nullopt;

// The table fills the members by position, so their order here must match the rows. quantity comes
// last and has a default, which lets the rows for an amount leave it out while the percent rows
// name it.
struct ReadRow {
    const char* name;
    const char* locale;
    const char* text;
    // Hundredths of the value, for percents too: "12.5%" is expected as 1250. An empty optional
    // means refusal and is not the same as 0: a blank text reads as 0, while a lone minus is
    // refused.
    std::optional<std::int64_t> cents;
    Quantity quantity = Amount;
};

// What a field of the window takes from a text, in the locales the program meets; every
// refusal is the beep. "\u202F" is a narrow no-break space, "\u00A0" a no-break space.
// clang-format off
const ReadRow ReadRows[] = {
    {"whole",                       "C",     "150",            15000},
    {"decimals",                    "C",     "33.33",          3333},
    {"one decimal",                 "C",     "7.5",            750},
    {"leading point",               "C",     ".5",             50},
    {"trailing point",              "C",     "5.",             500},
    {"blanks around",               "C",     "  42  ",         4200},
    {"empty is zero",               "C",     "",               0},
    {"blank is zero",               "C",     "   ",            0},
    {"negative",                    "C",     "-20",            -2000},
    {"negative zero",               "C",     "-0.00",          0},
    {"thousands",                   "C",     "1,234.50",       123450},
    {"millions",                    "C",     "1,234,567.89",   123456789},
    {"zeros past decimals",         "C",     "1.230",          123},
    {"decimal comma read its only way", "C", "12,50",          1250},
    {"comma and two digits",        "C",     "1,23",           123},
    {"long group",                  "C",     "1,2345",         Refused},
    {"leading comma",               "C",     ",123",           Refused},
    {"trailing comma",              "C",     "123,",           Refused},
    {"double comma",                "C",     "1,,234",         Refused},
    {"first group too long",        "C",     "1234,567",       Refused},
    {"comma in fraction",           "C",     "1.2,3",          Refused},
    {"third decimal",               "C",     "1.234",          Refused},
    {"letters",                     "C",     "abc",            Refused},
    {"trailing letter",             "C",     "12a",            Refused},
    {"exponent",                    "C",     "1e3",            Refused},
    {"plus",                        "C",     "+5",             500},
    {"two signs",                   "C",     "+-5",            Refused},
    {"trailing minus",              "C",     "5-",             Refused},
    {"minus alone",                 "C",     "-",              Refused},
    {"point alone",                 "C",     ".",              Refused},
    {"two points",                  "C",     "1.2.3",          Refused},
    {"blank grouping",              "C",     "1 234",          123400},
    {"blank group of two",          "C",     "12 50",          Refused},
    {"two numbers",                 "C",     "150 20",         Refused},
    {"huge",                        "C",     "12345678901234567890", Refused},
    {"not UTF-8",                   "C",     "12\xFF",         Refused},
    {"line end pasted",             "C",     "12.50\n",        1250},
    {"tab and line end",            "C",     "\t12.50\r\n",    1250},
    {"inner line end",              "C",     "12\n50",         Refused},

    // The misreads of a window that reads every number the English way.
    {"en: point decimal",           "en_US", "2.500",          250},
    {"en: ten point zero",          "en_US", "10.000",         1000},
    {"en: comma groups",            "en_US", "12,500",         1250000},
    {"en: comma group of three",    "en_US", "1,234",          123400},
    {"en: decimal comma",           "en_US", "12,50",          1250},
    {"en: decimal comma, one digit", "en_US", "0,5",           50},
    {"en: comma, one digit",        "en_US", ",5",             50},
    {"en: German grouping",         "en_US", "1.234,50",       123450},
    {"en: German millions",         "en_US", "1.234.567",      123456700},
    {"en: blank grouping",          "en_US", "1 234.50",       123450},
    {"en: no-break blank grouping", "en_US", "1\u00A0234.50",  123450},
    {"en: leading zero group",      "en_US", "0,500",          Refused},
    {"en: decimal comma, four digits", "en_US", "12,5000",     Refused},
    {"en: mixed group marks",       "en_US", "1,234 567",      Refused},
    {"en: short last group",        "en_US", "1,234,56",       Refused},
    {"en: euro before",             "en_US", "\u20AC12.50",    1250},
    {"en: dollar with grouping",    "en_US", "$1,234.50",      123450},
    {"en: pound",                   "en_US", "\u00A3" "3",     300},
    {"en: yen",                     "en_US", "\u00A5" "3",     300},
    {"en: currency after",          "en_US", "12.50 \u20AC",   1250},
    {"en: minus then currency",     "en_US", "-$5",            -500},
    {"en: currency then minus",     "en_US", "$ -5",           -500},
    {"en: two currency signs",      "en_US", "\u20AC\u20AC" "5", Refused},
    {"en: currency both sides",     "en_US", "$5\u20AC",       Refused},
    {"en: currency code",           "en_US", "12.50 USD",      Refused},
    {"en: percent in an amount",    "en_US", "5%",             Refused},
    {"en: percent",                 "en_US", "12.5%",          1250,  Percent},
    {"en: percent after a blank",   "en_US", "12.5 %",         1250,  Percent},
    {"en: percent before",          "en_US", "%12",            Refused, Percent},
    {"en: two percents",            "en_US", "12%%",           Refused, Percent},
    {"en: price in a percent",      "en_US", "$12",            Refused, Percent},

    {"de: point groups",            "de_DE", "2.500",          250000},
    {"de: ten thousand",            "de_DE", "10.000",         1000000},
    {"de: decimal comma",           "de_DE", "12,50",          1250},
    {"de: decimal comma, one digit", "de_DE", "0,5",           50},
    {"de: grouped",                 "de_DE", "1.234,50",       123450},
    {"de: grouped millions",        "de_DE", "1.234.567,89",   123456789},
    {"de: blank grouping",          "de_DE", "1 234,50",       123450},
    {"de: comma and three decimals", "de_DE", "1,234",         Refused},
    {"de: comma, zeros past decimals", "de_DE", "12,500",      1250},
    {"de: decimal point read its only way", "de_DE", "12.50",  1250},
    {"de: point, one digit",        "de_DE", "12.5",           1250},
    {"de: English grouping",        "de_DE", "1,234.50",       123450},
    {"de: English millions",        "de_DE", "1,234,567",      123456700},
    {"de: point, four digits",      "de_DE", "12.5000",        Refused},
    {"de: point, three digits after English grouping", "de_DE", "1,234.567", Refused},
    {"de: euro after",              "de_DE", "12,50 \u20AC",   1250},
    {"de: negative grouped",        "de_DE", "-1.234,50",      -123450},
    {"de: percent",                 "de_DE", "12,5 %",         1250,  Percent},

    {"fr: narrow no-break grouping", "fr_FR", "1\u202F" "234,50", 123450},
    {"fr: no-break grouping",       "fr_FR", "1\u00A0" "234,50", 123450},
    {"fr: blank grouping",          "fr_FR", "1 234 567,89",   123456789},
    {"fr: point groups",            "fr_FR", "2.500",          250000},
    {"fr: decimal comma",           "fr_FR", "12,50",          1250},
    {"fr: decimal point read its only way", "fr_FR", "12.50",  1250},
    {"fr: euro after a narrow blank", "fr_FR", "12,50\u202F\u20AC", 1250},
    {"fr: percent after a narrow blank", "fr_FR", "12,5\u202F%", 1250, Percent},
    {"fr: narrow blank group of two", "fr_FR", "12\u202F" "50", Refused},
};
// clang-format on

QLocale LocaleNamed(const char* name) {
    // QLocale falls back to the C locale for a name it cannot make out and reports no error, so a
    // misspelt name in a row would quietly test other conventions.
    return std::string(name) == "C" ? QLocale::c() : QLocale(QString::fromLatin1(name));
}

// The locale's own reading comes first. "2.500" is 250 hundredths in en_US, where the point is the
// decimal mark and the zero past the second decimal is dropped, but 250000 in de_DE, where the
// point groups three digits. Only a text that cannot follow the locale is read the other way:
// "12.50" in de_DE has two digits after the point, which is no group, so it gives 1250. "1,234" in
// de_DE is refused, because the comma is the decimal mark there and the third decimal is not zero.
TEST(NumericPicture, ReadsATextAsTheLocaleWritesItOrItsOnlyOtherWay) {
    // The optional is dereferenced unchecked, which relies on n-11.2 being a valid picture, as the
    // first test asserts.
    const auto picture = *NumericPicture::Parse("n-11.2");
    for (const ReadRow& row : ReadRows) {
        SCOPED_TRACE(row.name);
        // Both sides are compared as optionals, so one line covers values and refusals: an empty
        // optional equals only another empty one, and a refusal never passes for 0.
        EXPECT_EQ(picture.Read(row.text, ConventionsOf(LocaleNamed(row.locale)), row.quantity),
                  row.cents);
    }
}

TEST(NumericPicture, WhatAFieldShowsReadsBackInItsLocale) {
    Decimal value(9);
    // The test stops here if the value is not taken, since a round trip of some other value would
    // prove nothing. The number is negative and has seven digits before the decimals, so the sign
    // and the size are both exercised.
    ASSERT_TRUE(value.SetCents(-123456789));
    const auto picture = *NumericPicture::Parse("n-11.2");
    for (const char* locale : {"C", "en_US", "de_DE", "fr_FR"}) {
        SCOPED_TRACE(locale);
        const auto conventions = ConventionsOf(LocaleNamed(locale));
        // The mark used for writing and the conventions used for reading must come from the same
        // locale. With a point in de_DE, the text would no longer test the locale's own decimal
        // mark but the fallback that accepts "12.50" there.
        EXPECT_EQ(picture.Read(value.ToString(conventions.decimalMark), conventions),
                  value.Cents());
    }
}

// The second read shows that the picture does take numbers, so the refusal of "-1" is due to the
// sign: "1" gives 100 hundredths. Both calls pass the text alone and so use the default
// conventions and quantity.
TEST(NumericPicture, UnsignedPictureRejectsMinus) {
    const auto picture = *NumericPicture::Parse("n9.2");
    EXPECT_EQ(picture.Read("-1"), std::nullopt);
    EXPECT_EQ(picture.Read("1"), 100);
}

} // namespace
