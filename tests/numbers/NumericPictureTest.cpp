#include "numbers/NumericPicture.h"

#include "decimal/Decimal.h"
#include "numbers/LocaleNumbers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <optional>
#include <string>

namespace {

using numbers::ConventionsOf;
using numbers::NumericPicture;
using numbers::Quantity;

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

constexpr auto Amount = Quantity::Amount;
constexpr auto Percent = Quantity::Percent;
constexpr std::nullopt_t Refused = std::nullopt;

struct ReadRow {
    const char* name;
    const char* locale;
    const char* text;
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
    {"zeros past decimals",         "C",     "1.2300",         123},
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
    {"en: point decimal",           "en_US", "2.5",            250},
    {"en: ten point zero",          "en_US", "10.0",           1000},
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
    {"en: currency code after",     "en_US", "12.50 USD",      1250},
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
    {"de: comma, zeros past decimals", "de_DE", "12,5000",     1250},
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
    {"fr: point groups",            "fr_FR", "2.500.000",      250000000},
    {"fr: decimal comma",           "fr_FR", "12,50",          1250},
    {"fr: decimal point read its only way", "fr_FR", "12.50",  1250},
    {"fr: euro after a narrow blank", "fr_FR", "12,50\u202F\u20AC", 1250},
    {"fr: percent after a narrow blank", "fr_FR", "12,5\u202F%", 1250, Percent},
    {"fr: narrow blank group of two", "fr_FR", "12\u202F" "50", Refused},

    // The everyday forms of whole regions.
    {"ch: apostrophe groups",       "de_CH", "1'234.50",       123450},
    {"ch: typographic apostrophe",  "de_CH", "1\u2019" "234.50", 123450},
    {"ch: both apostrophes, one kind", "de_CH", "1'234\u2019" "567.50", 123456750},
    {"ch: francs before",           "de_CH", "CHF 1'234.50",   123450},
    {"ch: whole francs",            "de_CH", "150.-",          15000},
    {"ch: comma decimal",           "de_CH", "12,50",          1250},
    {"en: apostrophe groups",       "en_US", "1'234.50",       123450},
    {"de: apostrophe groups",       "de_DE", "1'234,50",       123450},

    {"in: lakh groups",             "en_IN", "1,23,456.50",    12345650},
    {"in: rupees, lakh",            "en_IN", "\u20B9" "1,50,000.00", 15000000},
    {"in: crore",                   "en_IN", "1,23,45,678",    1234567800},
    {"in: threes too",              "en_IN", "1,234,567",      123456700},
    {"in: groups mixed",            "en_IN", "1,23,4567",      Refused},
    {"in: lakh in Hindi",           "hi_IN", "1,23,456.50",    12345650},
    {"en: no lakh groups",          "en_US", "1,23,456",       Refused},

    {"de: whole amount",            "de_DE", "150,-",          15000},
    {"de: whole amount, en dash",   "de_DE", "150,\u2013",     15000},
    {"de: whole amount, point",     "de_DE", "150.-",          15000},
    {"de: whole amount, grouped",   "de_DE", "1.500,- \u20AC", 150000},
    {"de: whole amount, negative",  "de_DE", "-150,-",         -15000},
    {"de: dash alone",              "de_DE", ",-",             Refused},
    {"de: dash after decimals",     "de_DE", "150,50-",        Refused},
    {"de: whole percent",           "de_DE", "12,-",           Refused, Percent},

    {"de: real",                    "de_DE", "R$ 12,50",       1250},
    {"de: zloty after",             "de_DE", "12,50 z\u0142",  1250},
    {"de: kronor",                  "de_DE", "12,50 kr",       1250},
    {"de: rouble",                  "de_DE", "12,50 \u20BD",   1250},
    {"de: francs",                  "de_DE", "CHF 12,50",      1250},
    {"de: euro code",               "de_DE", "EUR 12,50",      1250},
    {"de: code without a blank",    "de_DE", "12,50EUR",       1250},
    {"de: unknown code",            "de_DE", "12,50 XYZ",      Refused},
    {"de: code and sign",           "de_DE", "EUR 12,50 \u20AC", Refused},
    {"de: lone letter",             "de_DE", "K 150",          Refused},
    {"de: letter after",            "de_DE", "150K",           Refused},
    {"de: code in a percent",       "de_DE", "EUR 12",         Refused, Percent},

    {"fr: thin space groups",       "fr_FR", "1\u2009" "234,50", 123450},
    {"en: figure space groups",     "en_US", "1\u2007" "234.50", 123450},
    {"en: thin spaces around",      "en_US", "\u2009" "150\u2009", 15000},
    {"fr: any blanks, one mark",    "fr_FR", "1 241\u202F" "240", 124124000},
    {"fr: euro after a thin space", "fr_FR", "12,50\u2009\u20AC", 1250},
    {"en: fullwidth digits",        "en_US", "\uFF11\uFF15\uFF10", 15000},
    {"en: fullwidth point",         "en_US", "\uFF11\uFF12\uFF0E\uFF15\uFF10", 1250},
    {"jp: fullwidth yen and comma", "ja_JP", "\uFFE5\uFF11\uFF0C\uFF15\uFF10\uFF10", 150000},
    {"jp: fullwidth percent",       "ja_JP", "\uFF11\uFF12\uFF0E\uFF15\uFF05", 1250, Percent},
    {"jp: ideographic space",       "ja_JP", "\u3000" "150", 15000},

    {"eg: own digits",              "ar_EG", "\u0661\u0665\u0660", 15000},
    {"eg: own marks",               "ar_EG", "\u0661\u066C\u0662\u0663\u0664\u066B\u0665\u0660", 123450},
    {"eg: as Qt writes a negative", "ar_EG", "\u061C-\u0661\u0665\u0660\u066B\u0660\u0660", -15000},
    {"eg: Latin point",             "ar_EG", "150.5",          15050},
    {"eg: Latin digits, own mark",  "ar_EG", "12\u066B" "50",  1250},
    {"eg: comma decimal",           "ar_EG", "12,50",          1250},
    {"eg: English grouping",        "ar_EG", "1,234.50",       123450},
    {"eg: two scripts",             "ar_EG", "\u0661\u0665" "0", Refused},
    {"eg: percent",                 "ar_EG", "12.5 %",         1250,  Percent},
    {"eg: Arabic percent",          "ar_EG", "\u0661\u0662\u066B\u0665\u066A", 1250, Percent},
    {"eg: pounds after",            "ar_EG", "\u0661\u0665\u0660 \u062C.\u0645.\u200F", 15000},
    {"eg: pounds code",             "ar_EG", "EGP 150",        15000},
    {"eg: direction marks",         "ar_EG", "\u200F\u0661\u0665\u0660\u200F", 15000},
    {"ir: own digits",              "fa_IR", "\u06F1\u06F5\u06F0", 15000},
    {"ir: own marks",               "fa_IR", "\u06F1\u066C\u06F2\u06F3\u06F4\u066B\u06F5\u06F0", 123450},
    {"ir: minus sign",              "fa_IR", "\u2212\u06F1\u06F5\u06F0", -15000},
    {"ir: as Qt writes a negative", "fa_IR", "\u200E\u2212\u06F1\u06F5\u06F0\u066B\u06F0\u06F0", -15000},
    {"ir: Latin point",             "fa_IR", "12.5",           1250},
    {"ir: Arabic percent",          "fa_IR", "\u06F1\u06F2\u066B\u06F5\u066A", 1250, Percent},
    {"en: minus sign",              "en_US", "\u2212" "5",     -500},
    {"in: Devanagari in Marathi",   "mr_IN", "\u0967,\u0968\u0969\u096A.\u096B\u0966", 123450},
    {"de: digits of another locale", "de_DE", "\u0661\u0665\u0660", Refused},
};
// clang-format on

QLocale LocaleNamed(const char* name) {
    return std::string(name) == "C" ? QLocale::c() : QLocale(QString::fromLatin1(name));
}

TEST(NumericPicture, ReadsATextAsTheLocaleWritesItOrItsOnlyOtherWay) {
    const auto picture = *NumericPicture::Parse("n-11.2");
    for (const ReadRow& row : ReadRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(picture.Read(row.text, ConventionsOf(LocaleNamed(row.locale)), row.quantity),
                  row.cents);
    }
}

struct TwoWayRow {
    const char* name;
    const char* locale;
    const char* text;
    std::optional<std::int64_t> cents;
    // For a text refused because it reads two ways, the two, as the user is told to write them.
    const char* grouped = nullptr;
    const char* decimal = nullptr;
    Quantity quantity = Amount;
};

// One point or comma with exactly three digits after it is a decimal to some and thousands
// to others: refused, unless it is the locale's own group mark or the text settles it.
// clang-format off
const TwoWayRow TwoWayRows[] = {
    {"C: point, three digits",            "C",     "1.500",        Refused, "1500", "1.5"},
    {"C: comma is its group mark",        "C",     "1,500",        150000},
    {"C: a second mark settles it",       "C",     "1,234.500",    123450},
    {"C: third decimal not 0",            "C",     "1.234",        Refused},

    {"en: point, three digits",           "en_US", "1.500",        Refused, "1500", "1.5"},
    {"en: a currency sign settles nothing", "en_US", "$1.500",     Refused, "$1500", "$1.5"},
    {"en: negative, zeros",               "en_US", "-1.000",       Refused, "-1000", "-1"},
    {"en: percent",                       "en_US", "2.500%",       Refused, "2500%", "2.5%", Percent},
    {"en: comma groups",                  "en_US", "1,500",        150000},
    {"en: second mark",                   "en_US", "1,234.500",    123450},
    {"en: first group 0",                 "en_US", "0.500",        50},
    {"en: first group of four",           "en_US", "1500.500",     150050},
    {"en: German millions",               "en_US", "1.500.000",    150000000},
    {"en: whole amount",                  "en_US", "1.500,-",      150000},
    {"en: third decimal not 0",           "en_US", "1.234",        Refused},

    {"de: comma, three digits",           "de_DE", "1,500",        Refused, "1500", "1,5"},
    {"de: comma, 230",                    "de_DE", "1,230",        Refused, "1230", "1,23"},
    {"de: euro after",                    "de_DE", "1,500 \u20AC", Refused, "1500 \u20AC", "1,5 \u20AC"},
    {"de: dollar before",                 "de_DE", "$1,500",       Refused, "$1500", "$1,5"},
    {"de: yen before",                    "de_DE", "\u00A5" "1,500", Refused, "\u00A5" "1500", "\u00A5" "1,5"},
    {"de: twelve and a half thousand",    "de_DE", "12,500",       Refused, "12500", "12,5"},
    {"de: point is its group mark",       "de_DE", "2.500",        250000},
    {"de: second mark",                   "de_DE", "1.234,500",    123450},
    {"de: first group 0",                 "de_DE", "0,500",        50},
    {"de: nothing before the comma",      "de_DE", ",500",         50},
    {"de: third decimal not 0",           "de_DE", "1,234",        Refused},
    {"de: English, four decimals",        "de_DE", "1,234.5000",   Refused},

    {"fr: point, three digits",           "fr_FR", "1.500",        Refused, "1500", "1.5"},
    {"fr: comma, three digits",           "fr_FR", "1,500",        Refused, "1500", "1,5"},
    {"fr: blank groups",                  "fr_FR", "1 500",        150000},
    {"fr: two points",                    "fr_FR", "1.500.000",    150000000},
    {"fr: German grouping",               "fr_FR", "1.234,50",     123450},

    {"ch: point, three digits",           "de_CH", "1.500",        Refused, "1500", "1.5"},
    {"ch: comma, three digits",           "de_CH", "1,500",        Refused, "1500", "1,5"},
    {"ch: apostrophe groups",             "de_CH", "1'500",        150000},

    {"in: point, three digits",           "en_IN", "1.500",        Refused, "1500", "1.5"},
    {"in: comma groups",                  "en_IN", "1,500",        150000},

    {"eg: point, three digits",           "ar_EG", "1.500",        Refused, "1500", "1.5"},
    {"eg: own digits, point",             "ar_EG", "\u0661.\u0665\u0660\u0660", Refused, "\u0661\u0665\u0660\u0660", "\u0661.\u0665"},
    {"eg: comma groups",                  "ar_EG", "1,500",        150000},
    {"eg: Arabic decimal mark",           "ar_EG", "\u0661\u066B\u0665\u0660\u0660", 150},
    {"eg: Arabic group mark",             "ar_EG", "\u0661\u066C\u0665\u0660\u0660", 150000},

    {"ir: point, three digits",           "fa_IR", "\u06F1.\u06F5\u06F0\u06F0", Refused, "\u06F1\u06F5\u06F0\u06F0", "\u06F1.\u06F5"},
    {"ir: Arabic decimal mark",           "fa_IR", "\u06F1\u066B\u06F5\u06F0\u06F0", 150},
};
// clang-format on

TEST(NumericPicture, ANumberThatReadsTwoWaysIsRefusedWithBothReadings) {
    const auto picture = *NumericPicture::Parse("n-11.2");
    for (const TwoWayRow& row : TwoWayRows) {
        SCOPED_TRACE(row.name);
        const auto locale = ConventionsOf(LocaleNamed(row.locale));
        const Quantity quantity = row.quantity;
        EXPECT_EQ(picture.Read(row.text, locale, quantity), row.cents);
        const auto readings = picture.Ambiguity(row.text, locale, quantity);
        ASSERT_EQ(readings.has_value(), row.grouped != nullptr);
        if (readings) {
            EXPECT_EQ(readings->grouped, row.grouped);
            EXPECT_EQ(readings->decimal, row.decimal);
            // Each is how to write what it means: it reads one way, the way it says.
            const auto grouped = picture.Read(readings->grouped, locale, quantity);
            const auto decimal = picture.Read(readings->decimal, locale, quantity);
            ASSERT_TRUE(grouped && decimal);
            EXPECT_EQ(*grouped, *decimal * 1000);
        }
    }
}

TEST(NumericPicture, AFieldShowsAValueAsItsLocaleWritesItAndReadsItBack) {
    struct Row {
        const char* locale;
        const char* shown; // -1234567.89
    };
    const Row rows[] = {
        {"C", "-1234567.89"},
        {"en_US", "-1234567.89"},
        {"de_DE", "-1234567,89"},
        {"fr_FR", "-1234567,89"},
        {"de_CH", "-1234567.89"},
        {"en_IN", "-1234567.89"},
        {"ar_EG", "\u061C-\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u066B\u0668\u0669"},
        {"fa_IR", "\u200E\u2212\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u066B\u06F8\u06F9"},
        {"mr_IN", "-\u0967\u0968\u0969\u096A\u096B\u096C\u096D.\u096E\u096F"},
        {"bn_BD", "-\u09E7\u09E8\u09E9\u09EA\u09EB\u09EC\u09ED.\u09EE\u09EF"},
    };
    Decimal value(9);
    ASSERT_TRUE(value.SetCents(-123456789));
    const auto picture = *NumericPicture::Parse("n-11.2");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        const auto conventions = ConventionsOf(LocaleNamed(row.locale));
        const std::string shown = numbers::WrittenNumber(value.ToString(), conventions);
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(picture.Read(shown, conventions), value.Cents());
        // Eleven characters as the user sees them, however many bytes or direction marks.
        EXPECT_TRUE(picture.Fits(shown));
        EXPECT_FALSE(NumericPicture::Parse("n-10.2")->Fits(shown));
    }
}

// The examples of docs/numbers.md, which users read as what the fields do: each row of its
// table (locale, field, what is typed, how it is read) is what the reader gives.
TEST(NumericPicture, ReadsTheExamplesOfTheNumbersPage) {
    QFile page(QStringLiteral(ZENTAVO_SOURCE_DIR "/docs/numbers.md"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly | QIODevice::Text));
    const QRegularExpression row(
        QStringLiteral(R"(^\| (\w+) \| (amount|percent) \| `([^`]+)` \| ([^|]+?) \|$)"));
    const auto picture = *NumericPicture::Parse("n-11.2");
    int rows = 0;
    for (const QString& line : QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        if (!match.hasMatch()) {
            continue;
        }
        ++rows;
        SCOPED_TRACE(line.toStdString());
        const auto conventions = ConventionsOf(QLocale(match.captured(1)));
        const Quantity quantity =
            match.captured(2) == QLatin1String("amount") ? Quantity::Amount : Quantity::Percent;
        const std::string typed = match.captured(3).toStdString();
        const QString readAs = match.captured(4);
        const std::optional<std::int64_t> read = picture.Read(typed, conventions, quantity);
        if (readAs == QLatin1String("refused")) {
            EXPECT_EQ(read, std::nullopt);
            EXPECT_FALSE(picture.Ambiguity(typed, conventions, quantity).has_value());
        } else if (readAs == QLatin1String("reads two ways")) {
            EXPECT_EQ(read, std::nullopt);
            EXPECT_TRUE(picture.Ambiguity(typed, conventions, quantity).has_value());
        } else {
            Decimal value(9);
            ASSERT_TRUE(read.has_value());
            ASSERT_TRUE(value.SetCents(*read));
            EXPECT_EQ(value.ToString(), readAs.toStdString());
        }
    }
    EXPECT_GT(rows, 0) << "no table of examples found";
}

TEST(NumericPicture, UnsignedPictureRejectsMinus) {
    const auto picture = *NumericPicture::Parse("n9.2");
    EXPECT_EQ(picture.Read("-1"), std::nullopt);
    EXPECT_EQ(picture.Read("1"), 100);
}

} // namespace
