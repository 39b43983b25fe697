/*
 * Checks the reader of typed numbers, in which a parsed picture such as n-11.2 takes a text, a
 * locale's conventions and a quantity and gives hundredths or a refusal. Read says only what the
 * value is, Check adds the reason for a refusal, and Ambiguity gives the two spellings of a number
 * that reads two ways. Most tests are tables walked by one loop, with the row's name or text in
 * the failure trace. Others write a value and read it back, follow the examples of a documentation
 * page, or compare the UTF-8 and QString entry points.
 */
#include "numbers/NumericPicture.h"

#include "decimal/Decimal.h"
#include "numbers/LocaleNumbers.h"
#include "numbers/RefusalWords.h"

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
    // An assertion rather than an expectation, because the lines below dereference the optional
    // and must not run on an empty one.
    ASSERT_TRUE(cost.has_value());
    EXPECT_EQ(cost->Width(), 11);
    EXPECT_EQ(cost->Decimals(), 2);
    EXPECT_TRUE(cost->Signed());

    // The letter may be a capital; the rest of the picture is read the same way.
    const auto upper = NumericPicture::Parse("N-9.2");
    ASSERT_TRUE(upper.has_value());
    EXPECT_EQ(upper->Width(), 9);

    // A leading @ is accepted and skipped. With no minus after the n the picture is unsigned, so
    // Signed() has to be false here.
    const auto plain = NumericPicture::Parse("@n9.2");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->Width(), 9);
    EXPECT_FALSE(plain->Signed());
}

TEST(NumericPicture, RefusesWhatItCannotShowAsTwoDecimals) {
    for (const char* picture :
         {"", "s20", "s9.2", "@s9.2", "9.2", "n-", "n-9", "n-9.3", "n-x.2", "n-123.2"}) {
        SCOPED_TRACE(picture);
        EXPECT_FALSE(NumericPicture::Parse(picture).has_value());
    }
}

// Short names keep a table row on one line. Refused is nullopt, so the expected value of a row
// compares directly with the optional that Read returns.
constexpr auto Amount = Quantity::Amount;
constexpr auto Percent = Quantity::Percent;
constexpr std::nullopt_t Refused = std::nullopt;

// One text and what it must read as in one locale. The quantity comes last and defaults to Amount,
// so that just the percent rows have to name it.
struct ReadRow {
    const char* name;
    const char* locale;
    const char* text;
    // Counted in hundredths: "7.5" expects 750 and "-20" expects -2000. Percentages are counted
    // the same way, 12.5% as 1250. An empty optional means that the text is refused, which is
    // different from 0: a blank field reads as 0.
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
    {"fifteen digits, all it reads", "C",    "123456789012345", 12345678901234500},
    {"leading zeros beyond them",   "C",     "0000000123456789012345", 12345678901234500},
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
    {"en: percent before",          "en_US", "%12",            1200,  Percent},
    {"en: percent both sides",      "en_US", "%12%",           Refused, Percent},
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
    {"eg: own group mark, decimal comma", "ar_EG", "1\u066C" "234,50", 123450},
    {"eg: own group mark, own digits, decimal comma", "ar_EG", "\u0661\u066C\u0662\u0663\u0664,\u0665\u0660", 123450},

    // Digits beyond the Basic Multilingual Plane, each one character of two UTF-16 units.
    {"adlam: own digits",           "ff_Adlm_SN", "\U0001E951\U0001E955\U0001E950", 15000},
    {"adlam: own group mark",       "ff_Adlm_SN", "\U0001E951\u2E41\U0001E952\U0001E953\U0001E954.\U0001E955\U0001E950", 123450},
    {"adlam: Latin digits",         "ff_Adlm_SN", "1\u2E41" "234.50", 123450},
    {"adlam: groups of one",        "ff_Adlm_SN", "5,0,0",   Refused},
    {"adlam: own groups of one",    "ff_Adlm_SN", "\U0001E955\u2E41\U0001E950\u2E41\U0001E950", Refused},
    {"adlam: own groups of three",  "ff_Adlm_SN", "\U0001E951\u2E41\U0001E950\U0001E950\U0001E950\u2E41\U0001E950\U0001E950\U0001E950", 100000000},
    {"adlam: nine",                 "ff_Adlm_SN", "\U0001E959", 900},
    {"adlam: two scripts",          "ff_Adlm_SN", "\U0001E951" "50", Refused},
    {"adlam: beyond the nine",      "ff_Adlm_SN", "\U0001E95A", Refused},
    {"adlam: in another locale",    "en_US", "\U0001E951\U0001E955\U0001E950", Refused},
    {"chakma: own digits",          "ccp_BD", "\U00011137,\U00011138\U00011139\U0001113A.\U0001113B\U00011136", 123450},
    {"chakma: taka after",          "ccp_BD", "\U00011137\U0001113B\U00011136\u09F3", 15000},

    // Fullwidth currency signs fold to their plain ones.
    {"en: fullwidth pound",         "en_US", "\uFFE1" "3",   300},
    {"en: fullwidth won",           "ko_KR", "\uFFE6" "1,500", 150000},
    {"en: fullwidth cent is no currency", "en_US", "12\uFFE0", Refused},
    {"en: cent is no currency",     "en_US", "12\u00A2",     Refused},

    // Forms that CLDR writes.
    {"at: euro before, point groups", "de_AT", "\u20AC 1.500", 150000},
    {"at: euro after, point groups", "de_AT", "1.500 \u20AC", 150000},
    {"at: code, point groups",      "de_AT", "EUR 12.500",    1250000},
    {"at: euro and decimals",       "de_AT", "\u20AC 1.500,50", 150050},
    {"at: as Qt writes an amount",  "de_AT", "-1\u00A0" "500,00\u00A0\u20AC", -150000},
    {"at: euro, comma reads two ways", "de_AT", "\u20AC 1,500", Refused},
    {"fr: euro, point reads two ways", "fr_FR", "1.500 \u20AC", Refused},
    {"ch: francs, comma reads two ways", "de_CH", "CHF 1,500", Refused},
    {"de: dollar, point groups",    "de_DE", "1.500 $",       150000},
    {"en: accounting dollars",      "en_US", "($1,500.00)",   -150000},
    {"en: accounting, no sign",     "en_US", "(1,500.00)",    -150000},
    {"en: accounting, blanks inside", "en_US", "( $ 12.50 )", -1250},
    {"de: accounting euros",        "de_DE", "(1.500,00 \u20AC)", -150000},
    {"ae: as Qt writes it",         "ar_AE", "(\u062F.\u0625.\u200F" "1,500.00)", -150000},
    {"ir: as Qt writes it",         "fa_IR", "\u200E(\u0631\u06CC\u0627\u0644\u00A0\u06F1\u066C\u06F5\u06F0\u06F0)", -150000},
    {"tr: as Qt writes it",         "tr_TR", "(\u20BA" "1.500,00)", -150000},
    {"en: accounting and a minus",  "en_US", "(-5)",          Refused},
    {"en: minus before parentheses", "en_US", "-(5)",         Refused},
    {"en: open parenthesis",        "en_US", "(5",            Refused},
    {"en: close parenthesis",       "en_US", "5)",            Refused},
    {"en: empty parentheses",       "en_US", "()",            Refused},
    {"en: accounting percent",      "en_US", "(12%)",         Refused, Percent},
    {"tr: percent before",          "tr_TR", "%12,5",         1250,  Percent},
    {"tr: percent before, blank",   "tr_TR", "% 12,5",        1250,  Percent},
    {"tr: minus after percent",     "tr_TR", "%-12,5",        -1250, Percent},
    {"eu: percent before",          "eu_ES", "% 12,5",        1250,  Percent},
    {"en: yen of Japan",            "en_US", "JP\u00A5" "1,500", 150000},
    {"en: pound of Britain",        "en_US", "UK\u00A3" "3", 300},
    {"fr: dollar of the US",        "fr_FR", "12,50 $US",     1250},
    {"fr: pound of Britain",        "fr_FR", "3 \u00A3GB",   300},
    {"ca: dollar of the US",        "fr_CA", "12,50 $ US",    1250},
    {"ca: dollar of the US, no-break", "fr_CA", "12,50\u00A0$\u00A0US", 1250},
    {"en: Egyptian pound",          "en_US", "E\u00A3" "150", 15000},
    {"en: Hong Kong dollar",        "en_US", "HK$150",        15000},
    {"en: dollar sign of a code",   "en_US", "150 US$",       15000},
};
// clang-format on

QLocale LocaleNamed(const char* name) {
    // The name is wrapped in a std::string because == between two char pointers would compare
    // addresses, not letters.
    return std::string(name) == "C" ? QLocale::c() : QLocale(QString::fromLatin1(name));
}

// A text that makes no sense in the locale's own notation may still have one other reading: in
// en_US "1.234,50" gives 123450, and in de_DE "1,234.50" gives the same. Where the locale's own
// notation fits, it wins: "12,500" is 1250000 in en_US.
TEST(NumericPicture, ReadsATextAsTheLocaleWritesItOrItsOnlyOtherWay) {
    // Signed, so that the negative rows can be read. The width of 11 does not limit what Read
    // takes: the row of fifteen digits reads as 12345678901234500 hundredths. Whether a text is
    // short enough for the field is a separate question, which Fits answers.
    const auto picture = *NumericPicture::Parse("n-11.2");
    for (const ReadRow& row : ReadRows) {
        SCOPED_TRACE(row.name);
        // The rows are char strings and so go through the UTF-8 entry point, which also has to
        // refuse bytes that are no UTF-8, as in "12\xFF". Comparing optionals keeps a refusal
        // apart from a value of 0.
        EXPECT_EQ(picture.Read(row.text, ConventionsOf(LocaleNamed(row.locale)), row.quantity),
                  row.cents);
    }
}

// Holds three kinds of row: a text that reads one way has cents; one refused because it reads two
// ways has no cents but both spellings; one refused for another reason has neither. "1.234" in
// en_US is of the last kind, since as a decimal it needs a third decimal that is not 0.
struct TwoWayRow {
    const char* name;
    const char* locale;
    const char* text;
    std::optional<std::int64_t> cents;
    // For a text refused because it reads two ways, the two, as the user is told to write them.
    const char* grouped = nullptr;
    // Ends without needless zeros: "1.500" becomes "1.5" and "-1.000" becomes "-1". With its three
    // digits kept, the advice would read two ways again.
    const char* decimal = nullptr;
    // Needed for the advice as well as for the text: "2500%" can be read back as a percentage but
    // is refused as an amount.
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
    {"de: a hundred and twenty-three and a half thousand", "de_DE", "123,500", Refused, "123500", "123,5"},
    {"de: four digits before the comma",  "de_DE", "1234,500",     123450},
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
        // Names the row in each failure below, as the loop makes the same checks for every row.
        SCOPED_TRACE(row.name);
        const auto locale = ConventionsOf(LocaleNamed(row.locale));
        const Quantity quantity = row.quantity;
        // Read has to refuse an ambiguous text outright and not pick the likelier reading: "1,500"
        // in de_DE gives nothing, while "0,500" gives 50, because a first group of 0 rules out
        // thousands.
        EXPECT_EQ(picture.Read(row.text, locale, quantity), row.cents);
        // Asked for every row, also for those that read well, so that a text with a single meaning
        // is shown to give no pair of spellings.
        const auto readings = picture.Ambiguity(row.text, locale, quantity);
        // A null grouped marks a row without two spellings. This must stop the test on a mismatch,
        // since a row with null pointers would otherwise reach the string comparisons below.
        // Stopping here also leaves the later rows of the table unchecked until the mismatch is
        // gone.
        ASSERT_EQ(readings.has_value(), row.grouped != nullptr);
        if (readings) {
            EXPECT_EQ(readings->grouped, row.grouped);
            EXPECT_EQ(readings->decimal, row.decimal);
            // Each is how to write what it means: it reads one way, the way it says.
            const auto grouped = picture.Read(readings->grouped, locale, quantity);
            // Read with the same conventions and quantity as the text itself, because the user
            // would type the advice into the same field.
            const auto decimal = picture.Read(readings->decimal, locale, quantity);
            // Both values are dereferenced on the next line, so a spelling that is itself refused
            // has to end the test here.
            ASSERT_TRUE(grouped && decimal);
            // The same mark with three digits after it means either thousands or decimals, so the
            // readings differ by a factor of 1000. For "1.500" they are 150000 and 150 hundredths,
            // for "-1.000" they are -100000 and -100.
            EXPECT_EQ(*grouped, *decimal * 1000);
        }
    }
}

// Takes one value on the whole round trip: hundredths to plain text, to the locale's digits and
// marks, and back to the same hundredths. A field that showed something it could not read would
// refuse or change a value nobody had touched.
TEST(NumericPicture, AFieldShowsAValueAsItsLocaleWritesItAndReadsItBack) {
    struct Row {
        const char* locale;
        const char* shown; // -1234567.89
    };
    // None of the expected texts holds a group mark; what varies is the digits, the decimal mark,
    // the minus and the direction marks before it. The Arabic, Persian and Hebrew rows begin with
    // such a mark, which is written and must be accepted again.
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
        {"ff_Adlm_SN", "-\U0001E951\U0001E952\U0001E953\U0001E954\U0001E955\U0001E956\U0001E957."
                       "\U0001E958\U0001E959"},
        {"ccp_BD", "-\U00011137\U00011138\U00011139\U0001113A\U0001113B\U0001113C\U0001113D."
                   "\U0001113E\U0001113F"},
        {"he_IL", "\u200E-1234567.89"},
    };
    Decimal value(9);
    // Asserted because each comparison below uses this value; if it were not taken, every row
    // would fail for a reason that has nothing to do with its locale.
    ASSERT_TRUE(value.SetCents(-123456789));
    const auto picture = *NumericPicture::Parse("n-11.2");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        const auto conventions = ConventionsOf(LocaleNamed(row.locale));
        // WrittenNumber starts from the decimal's own text and replaces its characters by those of
        // the locale: in de_DE the point becomes a comma, in fa_IR the digits change too.
        const std::string shown = numbers::WrittenNumber(value.ToString(), conventions);
        EXPECT_EQ(shown, row.shown);
        // The QString overload has to give the same characters as the std::string one, so both are
        // held to the same expected text.
        EXPECT_EQ(numbers::WrittenNumber(QString::fromStdString(value.ToString()), conventions),
                  QString::fromStdString(row.shown));
        // Read back through both entry points: Read takes the UTF-8 bytes, Check on the next line
        // the UTF-16 text.
        EXPECT_EQ(picture.Read(shown, conventions), value.Cents());
        EXPECT_EQ(picture.Check(QString::fromStdString(shown), conventions).cents, value.Cents());
        // Eleven characters as the user sees them, however many bytes or direction marks.
        EXPECT_TRUE(picture.Fits(shown));
        // One character too narrow: the minus, seven digits, the decimal mark and two decimals
        // make 11. The Adlam row shows what must not be counted, since the same 11 characters take
        // 38 bytes in UTF-8 and 20 units in UTF-16.
        EXPECT_FALSE(NumericPicture::Parse("n-10.2")->Fits(shown));
        EXPECT_TRUE(picture.Fits(QString::fromStdString(shown)));
        // The QString overload has to count characters too; counting UTF-16 units would make the
        // Adlam and Chakma rows too long for the width of 11 above.
        EXPECT_FALSE(NumericPicture::Parse("n-10.2")->Fits(QString::fromStdString(shown)));
    }
}

// The examples of docs/numbers.md, which users read as what the fields do: each row of its
// table (locale, field, what is typed, how it is read) is what the reader gives.
TEST(NumericPicture, ReadsTheExamplesOfTheNumbersPage) {
    // The path is compiled in, so the source tree must still be in its place when the test runs.
    QFile page(QStringLiteral(ZENTAVO_SOURCE_DIR "/docs/numbers.md"));
    // Text mode turns CR LF into LF. Without it a page with such line ends would leave a carriage
    // return after the last bar, and the pattern below would match no row.
    ASSERT_TRUE(page.open(QIODevice::ReadOnly | QIODevice::Text));
    // Captures the locale, the quantity, the typed text between backquotes and the reading. The
    // pattern wants exactly one blank beside each bar, at least one character between the
    // backquotes and no bar in the reading. A line of another shape counts as prose, so a new
    // example has to keep this form to be checked.
    const QRegularExpression row(
        QStringLiteral(R"(^\| (\w+) \| (amount|percent) \| `([^`]+)` \| ([^|]+?) \|$)"));
    const auto picture = *NumericPicture::Parse("n-11.2");
    int rows = 0;
    for (const QString& line : QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        // Skips the heading of the table and the text around it.
        if (!match.hasMatch()) {
            continue;
        }
        // Counts the rows that matched, for the check after the loop.
        ++rows;
        SCOPED_TRACE(line.toStdString());
        const auto conventions = ConventionsOf(QLocale(match.captured(1)));
        // The pattern lets through just the two words amount and percent, so whatever is not
        // amount is percent.
        const Quantity quantity =
            match.captured(2) == QLatin1String("amount") ? Quantity::Amount : Quantity::Percent;
        // Taken exactly as it stands between the backquotes, blanks included, since these can
        // decide how a number reads.
        const std::string typed = match.captured(3).toStdString();
        const QString readAs = match.captured(4);
        const std::optional<std::int64_t> read = picture.Read(typed, conventions, quantity);
        // The page tells two refusals apart, and so does the test: a row marked refused must offer
        // no pair of spellings, while one marked as reading two ways must offer one. Read alone
        // gives nullopt for both.
        if (readAs == QLatin1String("refused")) {
            EXPECT_EQ(read, std::nullopt);
            EXPECT_FALSE(picture.Ambiguity(typed, conventions, quantity).has_value());
        } else if (readAs == QLatin1String("reads two ways")) {
            EXPECT_EQ(read, std::nullopt);
            EXPECT_TRUE(picture.Ambiguity(typed, conventions, quantity).has_value());
        } else {
            // Any other word in the last column is the value itself. It is compared as text, so
            // the page has to write it exactly as Decimal::ToString does, with the same point and
            // the same number of decimals.
            Decimal value(9);
            ASSERT_TRUE(read.has_value());
            ASSERT_TRUE(value.SetCents(*read));
            EXPECT_EQ(value.ToString(), readAs.toStdString());
        }
    }
    // If the table were removed or its layout changed, the loop would match nothing and the test
    // would pass without checking anything.
    EXPECT_GT(rows, 0) << "no table of examples found";
}

// A text that must be refused, with the reason and the exact words shown for it. The bound and the
// picture have defaults and come last; a row that needs another picture has to name Unbounded
// first to get to it.
struct RefusalRow {
    const char* name;
    const char* locale;
    const char* text;
    numbers::Refusal refusal;
    // Compared letter by letter, so a change to the wording has to be made here as well.
    const char* words;
    // The largest size in hundredths that the value behind the field can hold. With 9999999, which
    // is 99999.99, the text "123456" is too large because it stands for 12345600. The sign does
    // not matter: "-100000" is refused for the same reason.
    std::int64_t maxCents = numbers::Unbounded;
    // The unsigned rows use n9.2, where "-1" and the accounting form "($5)" are refused as
    // negative although both are well-formed numbers.
    const char* picture = "n-11.2";
};

// Why a refused text was refused, in the words the window and the command line use.
// clang-format off
const RefusalRow RefusalRows[] = {
    {"letters",                     "C",     "abc",     numbers::Refusal::NotANumber, "not a number this field can hold"},
    {"not UTF-8",                   "C",     "12\xFF", numbers::Refusal::NotANumber, "not a number this field can hold"},
    {"percent in an amount",        "en_US", "5%",      numbers::Refusal::NotANumber, "not a number this field can hold"},
    {"beyond a 7-digit value",      "en_US", "123456",  numbers::Refusal::TooLarge,   "too large for this field", 9999999},
    {"grouped, beyond the value",   "de_DE", "100.000,00", numbers::Refusal::TooLarge, "too large for this field", 9999999},
    {"negative beyond the value",   "en_US", "-100000", numbers::Refusal::TooLarge,   "too large for this field", 9999999},
    {"beyond what is read at all",  "C",     "12345678901234567890", numbers::Refusal::TooLarge, "too large for this field"},
    {"sixteen digits, unbounded",   "C",     "1234567890123456", numbers::Refusal::TooLarge, "too large for this field"},
    {"third decimal",               "en_US", "1.2345",  numbers::Refusal::ThirdDecimal, "has more decimals than this field holds"},
    {"two readings",                "de_DE", "1,500",   numbers::Refusal::TwoReadings, "reads two ways: type 1500 or 1,5"},
    {"two readings, one holdable",  "de_DE", "1,234",   numbers::Refusal::TwoReadings, "reads two ways: type 1234 for the whole number"},
    {"minus in an unsigned field",  "C",     "-1",      numbers::Refusal::Negative,   "cannot be negative in this field", numbers::Unbounded, "n9.2"},
    {"two scripts",                 "ar_EG", "\u0661\u0665" "0", numbers::Refusal::MixedDigits, "mixes the digits of two scripts"},
    {"percent sign after the nine, in an amount", "ar_EG", "150\u066A", numbers::Refusal::NotANumber, "not a number this field can hold"},
    {"mark inside",                 "en_US", "12\u200F.50", numbers::Refusal::DirectionMark, "holds a hidden direction mark that reorders it"},
    {"locale's mark inside",        "ar_EG", "\u0661\u061C\u0665\u0660", numbers::Refusal::DirectionMark, "holds a hidden direction mark that reorders it"},
    {"mark another locale writes",  "en_US", "\u200E-12.50", numbers::Refusal::DirectionMark, "holds a hidden direction mark that reorders it"},
    {"first embedding",             "he_IL", "\u202A" "12.50", numbers::Refusal::DirectionMark, "holds a hidden direction mark that reorders it"},
    {"last override",               "he_IL", "\u202E" "12.50", numbers::Refusal::DirectionMark, "holds a hidden direction mark that reorders it"},
    {"first isolate",               "he_IL", "12.50\u2066", numbers::Refusal::DirectionMark, "holds a hidden direction mark that reorders it"},
    {"last isolate",                "he_IL", "12.50\u2069", numbers::Refusal::DirectionMark, "holds a hidden direction mark that reorders it"},
    {"before the embeddings",       "he_IL", "12.50\u2029", numbers::Refusal::NotANumber, "not a number this field can hold"},
    {"before the isolates",         "he_IL", "12.50\u2065", numbers::Refusal::NotANumber, "not a number this field can hold"},
    {"after the isolates",          "he_IL", "12.50\u206A", numbers::Refusal::NotANumber, "not a number this field can hold"},
    {"accounting, unsigned",        "en_US", "($5)",    numbers::Refusal::Negative,   "cannot be negative in this field", numbers::Unbounded, "n9.2"},
    {"Austrian point, no currency", "de_AT", "1.500",   numbers::Refusal::TwoReadings, "reads two ways: type 1500 or 1.5"},
};
// clang-format on

TEST(NumericPicture, SaysWhyATextIsRefused) {
    // The reasons rank as well as differ: sixteen digits are too large even with no bound, and a
    // hidden direction mark is reported as such and not as a text that is no number. The rows just
    // beside the ranges of direction characters, such as U+2065 and U+206A, fix where those ranges
    // end.
    for (const RefusalRow& row : RefusalRows) {
        SCOPED_TRACE(row.name);
        // Parsed anew for each row, as the picture is one of the things that vary.
        const auto picture = *NumericPicture::Parse(row.picture);
        // Every row is read as an amount, which is why "5%" is no number here while the same text
        // is fine as a percentage.
        const auto result =
            picture.Check(row.text, ConventionsOf(LocaleNamed(row.locale)), Amount, row.maxCents);
        // A refusal must leave no value behind that a caller could take by mistake.
        EXPECT_FALSE(result.cents.has_value());
        // TwoReadings does not promise that Ambiguity has a pair to offer. "1,234" in de_DE is
        // refused for this reason, yet as a decimal it would need a third decimal, so Ambiguity
        // gives nothing and the words name the whole number alone.
        EXPECT_EQ(result.refusal, row.refusal);
        // The words are made from the whole result and not just from the reason, because the
        // advice "type 1500 or 1,5" needs the spellings that the result carries.
        EXPECT_EQ(numbers::RefusalWords(result).toStdString(), row.words);
    }
}

// RefusalWords takes either a bare reason or a whole result; both forms are called here, without a
// number having been read.
TEST(NumericPicture, EveryReasonHasItsWords) {
    using numbers::Refusal;
    using numbers::RefusalWords;
    EXPECT_EQ(RefusalWords(Refusal::NotANumber).toStdString(), "not a number this field can hold");
    EXPECT_EQ(RefusalWords(Refusal::TooLarge).toStdString(), "too large for this field");
    // A refusal of two readings made without them still says what it is.
    EXPECT_EQ(RefusalWords(Refusal::TwoReadings).toStdString(), "reads two ways");
    // A result with the reason set and no spellings. The words must then stop after "reads two
    // ways" and not go on to advise typing something empty.
    numbers::ReadResult bare;
    bare.refusal = Refusal::TwoReadings;
    EXPECT_EQ(RefusalWords(bare).toStdString(), "reads two ways");
}

// Fixes the edge of the bound: a value equal to it is accepted, one just beyond it is refused.
TEST(NumericPicture, ANumberWithinTheBoundIsReadAndSaysNothing) {
    const auto picture = *NumericPicture::Parse("n-10.2");
    const auto locale = ConventionsOf(LocaleNamed("en_US"));
    // "99999.99" is 9999999 hundredths, exactly the bound, so it must still be read.
    const auto largest = picture.Check("99999.99", locale, Amount, 9999999);
    EXPECT_EQ(largest.cents, 9999999);
    // After a successful read the words are empty, so a caller can show them without asking first
    // whether there was a refusal.
    EXPECT_TRUE(numbers::RefusalWords(largest).isEmpty());
    // The bound limits the size in both directions, so the same number with a minus is accepted
    // too. This line and the next also go through the QString entry point.
    EXPECT_EQ(picture.Check(QStringLiteral("-99999.99"), locale, Amount, 9999999).cents, -9999999);
    // 100000 stands for 10000000 hundredths, one more than the bound allows.
    EXPECT_EQ(picture.Check(QStringLiteral("100000"), locale, Amount, 9999999).refusal,
              numbers::Refusal::TooLarge);
}

// FoldedMark brings marks that look alike to one form, so that a typed currency sign or blank can
// be compared with the one the locale writes.
TEST(NumericPicture, ComparesMarksFoldedAndWithoutDirectionMarks) {
    struct Row {
        const char* mark;
        const char* folded;
    };
    // The rows stand at the edges of each range. U+FF01 to U+FF5E lie a fixed 0xFEE0 above ASCII,
    // so U+FF04 folds to U+0024, the dollar, while U+FF00 stays as it is. U+FFE0 to U+FFE6 have no
    // common distance to their plain forms, and the neighbours U+FFDF and U+FFE7 must not change.
    // Direction marks vanish, no-break and ideographic blanks become plain ones, a digit of
    // another script stays, and bytes that are no UTF-8 give an empty text.
    const Row rows[] = {
        {"\uFFE0", "\u00A2"},
        {"\uFFE1", "\u00A3"},
        {"\uFFE2", "\u00AC"},
        {"\uFFE3", "\u00AF"},
        {"\uFFE4", "\u00A6"},
        {"\uFFE5", "\u00A5"},
        {"\uFFE6", "\u20A9"},
        {"\uFFE7", "\uFFE7"},
        {"\uFFDF", "\uFFDF"},
        {"\uFF01", "!"},
        {"\uFF00", "\uFF00"},
        {"\uFF04", "$"},
        {"\uFF5E", "~"},
        {"\uFF5F", "\u2985"},
        {"\uFF60", "\u2986"},
        {"\u3000", " "},
        {"\u200E-", "-"},
        {"\u061C-", "-"},
        {"\u062C.\u0645.\u200F", "\u062C.\u0645."},
        {"$\u00A0US", "$ US"},
        {"\U0001E951", "\U0001E951"},
        {"\xFF", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mark);
        // The expected text is compared byte for byte in UTF-8, so a direction mark left in the
        // result shows up although it would be invisible on screen.
        EXPECT_EQ(numbers::FoldedMark(row.mark), row.folded);
    }
}

// A digit beyond the first 65536 characters takes two UTF-16 units, and the reader has to see
// both, in their order, before it counts a digit.
TEST(NumericPicture, ALoneSurrogateIsNoDigit) {
    const auto picture = *NumericPicture::Parse("n-11.2");
    // A locale whose own digits are such pairs, so that a half cannot be refused merely because
    // its script is foreign here.
    const auto adlam = ConventionsOf(LocaleNamed("ff_Adlm_SN"));
    // U+1E951 less 0x10000 is 0xE951; its upper ten bits, 0x3A, give 0xD83A and its lower ten,
    // 0x151, give 0xDD51. The closing 0 ends the text and is not part of it.
    const char16_t whole[] = {0xD83A, 0xDD51, 0}; // U+1E951, the Adlam one
    // The first half with nothing after it: the reader must not look for the second half beyond
    // the end of the text.
    const char16_t lone[] = {0xD83A, 0};
    // Both halves are there but the wrong way round, so they form no pair.
    const char16_t swapped[] = {0xDD51, 0xD83A, 0};
    // The complete pair reads as 1, which is 100 hundredths. It shows that the two refusals below
    // come from the broken pairs and not from the locale or the view.
    EXPECT_EQ(picture.Check(QStringView(whole), adlam).cents, 100);
    EXPECT_EQ(picture.Check(QStringView(lone), adlam).refusal, numbers::Refusal::NotANumber);
    EXPECT_EQ(picture.Check(QStringView(swapped), adlam).refusal, numbers::Refusal::NotANumber);
    // Nor does a surrogate written as UTF-8, which is no UTF-8.
    EXPECT_EQ(picture.Check("\xED\xA0\xBA", adlam).refusal, numbers::Refusal::NotANumber);
    // Fits must say no as well; it has no number of characters to count in bytes that cannot be
    // decoded.
    EXPECT_FALSE(picture.Fits("\xED\xA0\xBA"));
}

// Without a locale the reader reads as the C locale does: groups of three.
TEST(NumericPicture, WithoutALocaleReadsAsTheCLocale) {
    // The calls below leave out both the conventions and the quantity, so they check the defaults.
    const auto picture = *NumericPicture::Parse("n-11.2");
    EXPECT_EQ(picture.Read("1,234.50"), 123450);
    // Two commas with three digits after each can only be groups, so this is a whole number of
    // 1234567.
    EXPECT_EQ(picture.Read("1,234,567"), 123456700);
    // Four digits after the comma make no group, and as decimals they go past the two that the
    // field holds, with digits that are not 0.
    EXPECT_EQ(picture.Read("1,2345"), std::nullopt);
    // The last group is right but the one before it has four digits; every group counts, not just
    // the last.
    EXPECT_EQ(picture.Read("1,2345,678"), std::nullopt);
    // The refusal of a number that reads two ways holds without a locale too: this could be 1.5 or
    // 1500.
    EXPECT_EQ(picture.Read("1.500"), std::nullopt);
}

// Uses the short calls without a locale. Read gives no reason, so this shows just that the minus
// is refused; the table of refusals checks that the reason is Negative.
TEST(NumericPicture, UnsignedPictureRejectsMinus) {
    const auto picture = *NumericPicture::Parse("n9.2");
    EXPECT_EQ(picture.Read("-1"), std::nullopt);
    // The same digit without the minus is read, so the refusal above is due to the sign.
    EXPECT_EQ(picture.Read("1"), 100);
}

} // namespace

// Plain texts ("-1234.50") take a shorter road through the UTF-8 reader; every answer must be
// the one that the whole road, which a QString takes, gives.
TEST(NumericPicture, PlainTextsReadAsTheWholeReaderReadsThem) {
    // The two pictures differ in the sign they allow, so each text with a minus is compared both
    // where it can be read and where it must be refused.
    const auto isSigned = NumericPicture::Parse("n-10.2");
    const auto isUnsigned = NumericPicture::Parse("n10.2");
    ASSERT_TRUE(isSigned && isUnsigned);
    std::vector<std::string> texts;
    // Three signs, nine whole parts and nine fractions make 243 texts, among them the empty one, a
    // sign alone and a mark alone.
    for (const char* sign : {"", "-", "+"}) {
        // The whole parts stand at the limits: nothing before the mark, leading zeros, a value
        // beyond the bound used below, sixteen digits, which is one more than the reader takes,
        // and nineteen digits that are worth just 1.
        for (const char* whole : {"", "0", "7", "007", "150", "1234", "99999999",
                                  "1234567890123456", "0000000000000000001"}) {
            // ".505" has a third decimal that is not 0. ",500" is a group in some of these locales
            // and reads two ways in others, so the short road has to leave it or judge it alike.
            for (const char* fraction : {"", ".", ".5", ".50", ".505", ",", ",5", ",05", ",500"}) {
                texts.push_back(std::string(sign) + whole + fraction);
            }
        }
    }
    // The list mixes locales with Latin digits and point or comma marks with others that have
    // digits of their own, so that the short road is also tried where the locale's notation is not
    // the plain one.
    for (const char* name :
         {"C", "en_US", "de_DE", "fr_FR", "de_CH", "ar_EG", "hi_IN", "fa_IR", "bn_BD", "mr_IN"}) {
        const auto locale = ConventionsOf(QLocale(QString::fromLatin1(name)));
        // The same texts in the locale's own digits, marks and minus, and with digits mixed.
        std::vector<std::string> all = texts;
        // Each text adds two more, so a locale has 729. With two pictures and two bounds that
        // makes 2916 comparisons for each of the ten locales.
        for (const std::string& text : texts) {
            std::string own;
            for (const char c : text) {
                // Works one character at a time. A point becomes the locale's decimal mark and a
                // minus its minus sign, which may be more than one character, as in Arabic, where
                // a direction mark goes with it. A digit goes through WrittenNumber as a text of
                // its own. A plus or a comma stays as it is: "-7.5" becomes "-7,5" in de_DE.
                own += c == '.'               ? locale.decimalMark
                       : c == '-'             ? locale.minus
                       : c >= '0' && c <= '9' ? numbers::WrittenNumber(std::string(1, c), locale)
                                              : std::string(1, c);
            }
            all.push_back(own);
            // Where the locale has its own digits, the Latin 1 in front mixes two scripts.
            // Elsewhere it makes the number longer, or puts a digit before a sign, as in "1-150".
            all.push_back("1" + own);
        }
        for (const NumericPicture& picture : {*isSigned, *isUnsigned}) {
            for (const std::string& text : all) {
                // The -1 is never passed on as a bound. It selects the calls that leave the
                // argument out, so that the default is compared as well as a real limit.
                for (const std::int64_t bound : {std::int64_t{9999999}, std::int64_t{-1}}) {
                    // Holds the locale and the text, as a failure among so many combinations could
                    // not be placed from the line alone.
                    SCOPED_TRACE(std::string(name) + " \"" + text + "\"");
                    const auto utf8 = bound < 0 ? picture.Check(text, locale, Amount)
                                                : picture.Check(text, locale, Amount, bound);
                    // The same characters as a QString, which makes Check take the whole road; its
                    // answer is the measure for the UTF-8 one.
                    const QString qt = QString::fromStdString(text);
                    const auto whole = bound < 0 ? picture.Check(qt, locale, Amount)
                                                 : picture.Check(qt, locale, Amount, bound);
                    EXPECT_EQ(utf8.cents, whole.cents);
                    // Compared for accepted texts too, so both roads must leave the same refusal
                    // in a result that has a value.
                    EXPECT_EQ(utf8.refusal, whole.refusal);
                }
            }
        }
    }
}
