/*
 * Checks the calculation of a single row, from the texts given to the six figures or to the error
 * and the role it belongs to. A Given holds the texts, Inputs turns them into views for
 * RowCalculator::Calculate, and Terse joins the resulting figures into one line to compare. Check
 * does this for the tables of plain rows; the rounding cases pass a rule to the calculator and
 * also look at the note for a shelf price below what was asked. The last case compares the
 * calculator's own number writer with the one in numbers.
 */
#include "pricelist/RowCalculator.h"

#include "numbers/LocaleNumbers.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <string>

namespace {

using pricelist::Problem;
using pricelist::Role;
using pricelist::RowCalculator;
using pricelist::RowInputs;

// The C locale as the program takes it: a point, and no group mark of its own.
numbers::NumberConventions C() {
    numbers::NumberConventions c = numbers::ConventionsOf(QLocale::c());
    c.groupMark.clear();
    return c;
}

// Here the point groups thousands and the comma marks decimals, so 1.500 is 1500 but 1,500 still
// reads two ways.
numbers::NumberConventions German() {
    return numbers::ConventionsOf(QLocale(QLocale::German, QLocale::Germany));
}

// "cost=50 margin=43" as the texts of a row.
struct Given {
    // An absent text differs from an empty one: nullopt is not counted as given, while "" counts
    // and fails as unreadable. The defaults let a row name just the values it gives.
    std::optional<std::string> cost = std::nullopt;
    std::optional<std::string> price = std::nullopt;
    std::optional<std::string> profit = std::nullopt;
    std::optional<std::string> markup = std::nullopt;
    std::optional<std::string> margin = std::nullopt;
    // The views point into this object's strings, so the Given must live until the calculation is
    // done.
    RowInputs Inputs() const {
        const auto view = [](const std::optional<std::string>& text) {
            return text ? std::optional<std::string_view>(*text) : std::nullopt;
        };
        // The values are matched by position, so this order has to follow that of RowInputs.
        return {view(cost), view(price), view(profit), view(markup), view(margin)};
    }
};

struct Row {
    const char* name;
    Given given;
    const char* figures; // the six as the locale writes them, or "" for an error
    // Empty for faults of the row as a whole, such as a wrong number of values or an unsupported
    // pair, which belong to no single role.
    std::optional<Role> errorRole = std::nullopt;
    Problem problem = Problem::Unreadable;
};

// The order is that of AllRoles: cost, price, profit, markup, margin, cost share. ValueOf gives a
// pointer to member, which picks the matching figure out of v.
std::string Terse(const RowCalculator& calculator, const CalculationValues& v) {
    std::string out;
    for (const Role role : pricelist::AllRoles) {
        out += out.empty() ? "" : " ";
        calculator.AppendWritten(out, v.*pricelist::ValueOf(role));
    }
    return out;
}

void Check(const RowCalculator& calculator, const Row& row) {
    SCOPED_TRACE(row.name);
    const auto result = calculator.Calculate(row.given.Inputs());
    if (*row.figures != '\0') {
        // A fatal failure leaves only this helper; the calling loop goes on with the next row.
        ASSERT_TRUE(result.ok) << result.error.reason;
        EXPECT_EQ(Terse(calculator, result.figures), row.figures);
    } else {
        ASSERT_FALSE(result.ok) << Terse(calculator, result.figures);
        EXPECT_EQ(result.error.problem, row.problem) << result.error.reason;
        EXPECT_EQ(result.error.role, row.errorRole) << result.error.reason;
    }
}

// Cost 150 with markup 33.33 gives 199.995, written 200.00. The error role is the figure that
// could not be worked out: cost 0 with price 100 has a profit but fails at markup, 100 / 0,
// whereas cost 0 with markup 10 gives price and profit 0 and fails at margin, 0 / 0. Cost 1000
// with margin 99.99 would need a price of 10000000, and the error names the profit.
const Row CRows[] = {
    {"Case1SellingAndMargin",
     {.price = "200", .margin = "25"},
     "150.00 200.00 50.00 33.33 25.00 75.00"},
    {"Case2SellingAndProfit",
     {.price = "200", .profit = "50"},
     "150.00 200.00 50.00 33.33 25.00 75.00"},
    {"Case3CostAndProfit",
     {.cost = "150", .profit = "50"},
     "150.00 200.00 50.00 33.33 25.00 75.00"},
    {"Case4CostAndMarkup", {.cost = "80", .markup = "25"}, "80.00 100.00 20.00 25.00 20.00 80.00"},
    {"Case5CostAndSelling",
     {.cost = "150", .price = "200"},
     "150.00 200.00 50.00 33.33 25.00 75.00"},
    {"Case6CostAndMargin", {.cost = "50", .margin = "43"}, "50.00 87.72 37.72 75.44 43.00 57.00"},
    {"NegativeProfitFlowsThrough",
     {.cost = "100", .price = "80"},
     "100.00 80.00 -20.00 -20.00 -25.00 125.00"},
    {"NegativeCost", {.cost = "-10", .profit = "30"}, "-10.00 20.00 30.00 -300.00 150.00 -50.00"},
    {"MarkupOfAThirdIsCarriedExactly",
     {.cost = "150", .markup = "33.33"},
     "150.00 200.00 50.00 33.33 25.00 75.00"},
    {"CurrencyAndPercentSigns",
     {.cost = "$150", .margin = "25%"},
     "150.00 200.00 50.00 33.33 25.00 75.00"},
    {"AGivenZeroIsGiven", {.cost = "0", .price = "100"}, "", Role::Markup, Problem::Undefined},
    {"ZeroCostAndMarkupDividesByZero",
     {.cost = "0", .markup = "10"},
     "",
     Role::Margin,
     Problem::Undefined},
    {"MarginOfAHundredDividesByZero",
     {.cost = "50", .margin = "100"},
     "",
     Role::Profit,
     Problem::Undefined},
    {"ProfitTooLarge", {.cost = "1000", .margin = "99.99"}, "", Role::Profit, Problem::Overflowed},
    {"LargestCostIsReadButItsLossIsTooLarge",
     {.cost = "9999999.99", .price = "99999.99"},
     "",
     Role::Profit,
     Problem::Overflowed},
    {"LargestPricesFit",
     {.cost = "-99999.99", .price = "-99999.99"},
     "-99999.99 -99999.99 0.00 0.00 0.00 100.00"},
    {"CostBeyondItsField", {.cost = "10000000", .price = "10"}, "", Role::Cost, Problem::TooLarge},
    {"PriceBeyondItsField", {.cost = "10", .price = "100000"}, "", Role::Price, Problem::TooLarge},
    {"SellingPriceWithMarkupIsRefused",
     {.price = "100", .markup = "25"},
     "",
     std::nullopt,
     Problem::UnsupportedPair},
    {"ProfitWithMarginIsRefused",
     {.profit = "10", .margin = "25"},
     "",
     std::nullopt,
     Problem::UnsupportedPair},
    {"MarkupWithMarginIsRefused",
     {.markup = "10", .margin = "25"},
     "",
     std::nullopt,
     Problem::UnsupportedPair},
    {"ProfitWithMarkupIsRefused",
     {.profit = "10", .markup = "25"},
     "",
     std::nullopt,
     Problem::UnsupportedPair},
    {"OneValueIsTooFew", {.cost = "10"}, "", std::nullopt, Problem::InputCount},
    {"ThreeValuesAreTooMany",
     {.cost = "10", .price = "20", .profit = "10"},
     "",
     std::nullopt,
     Problem::InputCount},
    {"ThirdDecimalIsRefused", {.cost = "0.125", .price = "2"}, "", Role::Cost, Problem::Unreadable},
    {"AWordIsRefused", {.cost = "ten", .price = "2"}, "", Role::Cost, Problem::Unreadable},
    {"AnEmptyGivenTextIsRefused", {.cost = "", .price = "2"}, "", Role::Cost, Problem::Unreadable},
    {"CommaThousandsReadTwoWaysInC",
     {.cost = "1,500", .price = "2000"},
     "",
     Role::Cost,
     Problem::ReadsTwoWays},
    {"GroupedWithDecimalsReadsOneWay",
     {.cost = "1,500.00", .price = "2000"},
     "1500.00 2000.00 500.00 33.33 25.00 75.00"},
};

TEST(RowCalculator, EveryPairGivesTheWindowsFiguresAndEveryFaultItsReason) {
    const RowCalculator calculator(C());
    for (const Row& row : CRows) {
        Check(calculator, row);
    }
}

// 12,50 at margin 20 gives 15,625, rounded to 15,63, and a profit of 3,13. The markup is taken
// from that rounded profit, 3,13 / 12,50 = 25,04, while the margin stays at the 20,00 given.
const Row GermanRows[] = {
    {"DecimalComma", {.cost = "12,50", .margin = "20"}, "12,50 15,63 3,13 25,04 20,00 80,00"},
    {"PointThousandsAreTheLocalesOwn",
     {.cost = "1.500", .price = "2000"},
     "1500,00 2000,00 500,00 33,33 25,00 75,00"},
    {"CommaThousandsReadTwoWays",
     {.cost = "1,500", .price = "2000"},
     "",
     Role::Cost,
     Problem::ReadsTwoWays},
    {"EuroSign", {.cost = "150 €", .price = "200,00 €"}, "150,00 200,00 50,00 33,33 25,00 75,00"},
};

TEST(RowCalculator, GermanReadsAndWritesDecimalCommas) {
    const RowCalculator calculator(German());
    for (const Row& row : GermanRows) {
        Check(calculator, row);
    }
}

// The rule applies to a calculated price only; a price given in the row stays, as 200 does under
// .99. After rounding, profit and percentages are worked out again, the asked margin or markup
// included.
TEST(RowCalculator, ShelfPriceIsRoundedAndTheRestWorkedOutFromIt) {
    struct Rounding {
        const char* name;
        const char* rule;
        Given given;
        const char* figures;
        // True where rounding brought the margin or markup under the one asked. Rounding up leaves
        // it false, as the result is then at least what was asked.
        bool belowAsked = false;
    };
    // The step 0.05 takes 87.72 to 87.70, and 37.70 / 87.70 = 42.99 falls just short of 43. Markup
    // 26 on 80 gives 100.80, cut to 100, which leaves a markup of 25.
    const Rounding rows[] = {
        {"EndingNinetyNineUp",
         ".99",
         {.cost = "50", .margin = "43"},
         "50.00 87.99 37.99 75.98 43.18 56.82"},
        {"EndingNinetyNineDownGoesBelowTheMargin",
         ".99:down",
         {.cost = "50", .margin = "43"},
         "50.00 86.99 36.99 73.98 42.52 57.48",
         true},
        {"StepNearest",
         "0.05",
         {.cost = "50", .margin = "43"},
         "50.00 87.70 37.70 75.40 42.99 57.01",
         true},
        {"StepUp",
         "0.50:up",
         {.cost = "50", .margin = "43"},
         "50.00 88.00 38.00 76.00 43.18 56.82"},
        {"OneCentKeepsThePrice",
         "0.01",
         {.cost = "50", .margin = "43"},
         "50.00 87.72 37.72 75.44 43.00 57.00"},
        {"LastDigitNine",
         "x9",
         {.cost = "50", .margin = "43"},
         "50.00 87.79 37.79 75.58 43.05 56.95"},
        {"MarkupBelowAsked",
         "1:down",
         {.cost = "80", .markup = "26"},
         "80.00 100.00 20.00 25.00 20.00 80.00",
         true},
        {"AGivenPriceStays",
         ".99",
         {.cost = "150", .price = "200"},
         "150.00 200.00 50.00 33.33 25.00 75.00"},
    };
    for (const Rounding& row : rows) {
        SCOPED_TRACE(row.name);
        std::string why;
        const auto rule = pricelist::ParseRoundingRule(row.rule, C(), why);
        ASSERT_TRUE(rule) << why;
        const RowCalculator calculator(C(), rule);
        const auto result = calculator.Calculate(row.given.Inputs());
        ASSERT_TRUE(result.ok) << result.error.reason;
        EXPECT_EQ(Terse(calculator, result.figures), row.figures);
        EXPECT_EQ(result.belowAsked.has_value(), row.belowAsked);
    }
}

TEST(RowCalculator, NoteSaysWhatTheShelfPriceGives) {
    std::string why;
    const RowCalculator calculator(C(), pricelist::ParseRoundingRule(".99:down", C(), why));
    // The temporary Given lasts until the end of this statement, so its views hold while Calculate
    // runs.
    const auto result = calculator.Calculate(Given{.cost = "50", .margin = "43"}.Inputs());
    // Stops the test before the empty optional would be dereferenced.
    ASSERT_TRUE(result.belowAsked);
    EXPECT_EQ(calculator.Note(*result.belowAsked),
              "the shelf price 86.99 gives Margin % 42.52, below the 43.00 asked (computed "
              "price 87.72)");
}

TEST(RowCalculator, FastWriterWritesAsTheLocalesWriterDoes) {
    const RowCalculator calculator(German());
    Decimal value(18);
    // The values cover zero, amounts under one unit that need leading zeros, such as 1 cent as
    // 0,01, both signs and a number of many digits.
    for (const std::int64_t cents : {0LL, 1LL, -1LL, 99LL, -100LL, 123456LL, -999999999999LL}) {
        ASSERT_TRUE(value.SetCents(cents));
        EXPECT_EQ(calculator.Written(value),
                  numbers::WrittenNumber(value.ToString(), calculator.Conventions()));
    }
    const RowCalculator egyptian(numbers::ConventionsOf(QLocale(QLocale::Arabic, QLocale::Egypt)));
    ASSERT_TRUE(value.SetCents(-123450));
    // -123450 cents is -1234.50; the closing zero must be written, and the sign, digits and
    // decimal mark must match the locale's.
    EXPECT_EQ(egyptian.Written(value), numbers::WrittenNumber("-1234.50", egyptian.Conventions()));
}

} // namespace
