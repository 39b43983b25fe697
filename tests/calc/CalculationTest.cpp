/*
 * Checks the profit calculation by loading six money values, pressing Calculate or Clear, and
 * comparing all six values and the number of beeps with what is expected. Amounts are written as
 * decimal text in the tables, turned into whole cents on the way in, and turned back into text on
 * the way out, with a mark in front for an overflowed or undefined value. One table drives the
 * parameterized fixture, which is built anew for every row. The tests after it cover what a table
 * row can't show: the moment of the beep, an empty beep service, the capacity of each value, and a
 * case run by its number.
 */
#include "calc/Calculation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

namespace {

// In the order of the window: CostPrice, SellingPrice, ProfitLM, GP_Markup, GP_Margin,
// CostPricePercent.
using Six = std::array<std::string, 6>;

// "-20.00" -> -2000; the rows always write two decimals.
std::int64_t CentsOf(const std::string& text) {
    // The sign is taken off first and put back at the end, because the whole part of "-0.01" is
    // "-0", which parses to plain 0 and would lose it. With the sign apart, "0.01" gives 0 * 100 +
    // 1 = 1, returned as -1.
    const bool negative = !text.empty() && text.front() == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const auto point = digits.find('.');
    // For "20.00" the point is at 2 and the size is 5, so the point and its two decimals make 3.
    // This is EXPECT because ASSERT can't be used in a function that returns a value; a malformed
    // text is reported and parsing still goes on.
    EXPECT_TRUE(point != std::string::npos && digits.size() - point == 3) << text;
    // Both parts are read in base 10, so decimals with a leading zero are safe to write: "33.08"
    // gives 3300 + 8 = 3308.
    const std::int64_t cents =
        std::stoll(digits.substr(0, point)) * 100 + std::stoll(digits.substr(point + 1));
    return negative ? -cents : cents;
}

// A leading '#' marks an overflowed value; the number after it is what the value holds.
constexpr char OverflowMark = '#';

// Sets all six values, so nothing from before the call remains. A failed ASSERT leaves only this
// function, not the test that called it, so the values after the failing one stay unset and the
// test body still runs. A '?' is not understood here: it would reach the number parser, which
// throws, so undefined values belong in expected results only.
void Load(CalculationValues& values, const Six& texts) {
    // The same order as Six and Texts; a swap here alone would load a number into the wrong value.
    Decimal* const targets[] = {&values.CostPrice, &values.SellingPrice, &values.ProfitLM,
                                &values.GP_Markup, &values.GP_Margin,    &values.CostPricePercent};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Reading the first character needs a non-empty text, so a row has to spell out all six
        // values, zeros included.
        if (texts[i].front() == OverflowMark) {
            // Reading the text back shows that the value holds exactly the number in the row, so
            // "#-1.00" must come back as "-1.00" before anything is calculated from it.
            targets[i]->SetOverflowed(CentsOf(texts[i].substr(1)));
            ASSERT_EQ(targets[i]->ToString(), texts[i].substr(1)) << "beyond the capacity";
        } else {
            // A number too large for its value is refused, which stops a row from starting with an
            // input that the value can't hold.
            ASSERT_TRUE(targets[i]->SetCents(CentsOf(texts[i]))) << texts[i];
        }
    }
}

// A leading '?' marks a value that came from a division by zero, before any '#'.
constexpr char UndefinedMark = '?';

// The overflow mark goes on first and the undefined mark in front of it, so a value with both
// reads "?#0.00". The expected texts must use that order, since they are compared as plain
// strings.
std::string Text(const Decimal& value) {
    std::string text = value.Overflowed() ? OverflowMark + value.ToString() : value.ToString();
    return value.Undefined() ? UndefinedMark + text : text;
}

// The counterpart of Load for reading; it also shows the undefined mark, which Load can't set.
Six Texts(const CalculationValues& values) {
    return {Text(values.CostPrice), Text(values.SellingPrice), Text(values.ProfitLM),
            Text(values.GP_Markup), Text(values.GP_Margin),    Text(values.CostPricePercent)};
}

// CalculateTwice presses again on the results of the first press, without loading the row anew.
enum class Press { Calculate, CalculateTwice, Clear };

// One scenario of the table. A result is marked only if something it was computed from is. With
// cost price 99999.99 and profit 0.01, the selling price comes to 100000.00 and is cut to
// "#99999.99". The margin is computed from it and becomes "#0.00", and the percent, 100 minus the
// margin, "#100.00". The markup uses only profit and cost price, so it stays a plain "0.00".
struct Row {
    const char* name;
    // An unmarked zero means not given, which is how Calculate finds the case to run: 0.00 and
    // 200.00 with a margin of 25.00 leaves selling price and margin as the pair.
    Six given;
    Press press;
    Six expected;
    // The total over all presses of the row, so a 1 with CalculateTwice means that only one of the
    // two presses was rejected.
    int beeps;
};

// What a rejection and a Clear both leave. The zeros carry no marks, so comparing with this also
// shows that old overflow and undefined marks are gone.
const Six Empty{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};
// Profit is 200 - 150 = 50, markup 50 / 150 = 33.33 %, margin 50 / 200 = 25 %, and the percent 100
// - 25 = 75. Several pairs of inputs lead to these same six, so their rows share it.
const Six Standard{"150.00", "200.00", "50.00", "33.33", "25.00", "75.00"};

// clang-format off
const Row Rows[] = {
    // The five ways to the same six values.
    {"Case5CostAndSellingPrice",  {"150.00", "200.00", "0.00", "0.00", "0.00", "0.00"}, Press::Calculate, Standard, 0},
    {"Case1SellingPriceAndMargin", {"0.00", "200.00", "0.00", "0.00", "25.00", "0.00"}, Press::Calculate, Standard, 0},
    {"Case2SellingPriceAndProfit", {"0.00", "200.00", "50.00", "0.00", "0.00", "0.00"}, Press::Calculate, Standard, 0},
    {"Case3CostPriceAndProfit",    {"150.00", "0.00", "50.00", "0.00", "0.00", "0.00"}, Press::Calculate, Standard, 0},
    {"Case6CostPriceAndMargin",    {"150.00", "0.00", "0.00", "0.00", "25.00", "0.00"}, Press::Calculate, Standard, 0},
    {"Case4CostPriceAndMarkup",    {"80.00", "0.00", "0.00", "25.00", "0.00", "0.00"},
     Press::Calculate, {"80.00", "100.00", "20.00", "25.00", "20.00", "80.00"}, 0},
    {"PercentFromTheStoredMargin", {"100.00", "150.00", "0.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"100.00", "150.00", "50.00", "50.00", "33.33", "66.67"}, 0},
    {"QuotientRoundsUpAboveHalf",  {"150.00", "250.00", "0.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"150.00", "250.00", "100.00", "66.67", "40.00", "60.00"}, 0},
    {"NegativeProfitFlowsThrough", {"100.00", "80.00", "0.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"100.00", "80.00", "-20.00", "-20.00", "-25.00", "125.00"}, 0},
    // Rounding on store: 150.00 x 33.33 / 100 is 49.995.
    {"HalfCentRoundsAwayFromZero", {"150.00", "0.00", "0.00", "33.33", "0.00", "0.00"}, Press::Calculate, Standard, 0},
    {"NegativeHalfCentRoundsAwayFromZero", {"150.00", "0.00", "0.00", "-33.33", "0.00", "0.00"},
     Press::Calculate, {"150.00", "100.00", "-50.00", "-33.33", "-50.00", "150.00"}, 0},

    // Pairs that no case takes, and more than two inputs.
    {"RejectsSellingPriceWithMarkup", {"0.00", "200.00", "0.00", "25.00", "0.00", "0.00"}, Press::Calculate, Empty, 1},
    {"RejectsProfitWithMarkup",       {"0.00", "0.00", "50.00", "25.00", "0.00", "0.00"},  Press::Calculate, Empty, 1},
    {"RejectsProfitWithMargin",       {"0.00", "0.00", "50.00", "0.00", "25.00", "0.00"},  Press::Calculate, Empty, 1},
    {"RejectsMarkupWithMargin",       {"0.00", "0.00", "0.00", "25.00", "25.00", "0.00"},  Press::Calculate, Empty, 1},
    {"RejectsBothPricesWithProfit",   {"150.00", "200.00", "50.00", "0.00", "0.00", "0.00"}, Press::Calculate, Empty, 1},
    {"RejectsThreeWithAPercentLeftOver", {"0.00", "200.00", "50.00", "0.00", "25.00", "75.00"}, Press::Calculate, Empty, 1},
    {"RejectsAllFiveInputs", {"150.00", "200.00", "50.00", "33.33", "25.00", "75.00"}, Press::Calculate, Empty, 1},

    // A single input, or none, still runs a case.
    {"OnlyCostPriceRunsCase3",    {"150.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"150.00", "150.00", "0.00", "0.00", "0.00", "100.00"}, 0},
    {"OnlySellingPriceRunsCase1", {"0.00", "200.00", "0.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"200.00", "200.00", "0.00", "0.00", "0.00", "100.00"}, 0},
    {"OnlyProfitRunsCase2",       {"0.00", "0.00", "50.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"-50.00", "0.00", "50.00", "-100.00", "?0.00", "?100.00"}, 0},
    {"OnlyMarkupRunsCase4",       {"0.00", "0.00", "0.00", "25.00", "0.00", "0.00"},
     Press::Calculate, {"0.00", "0.00", "0.00", "25.00", "?0.00", "?100.00"}, 0},
    {"OnlyMarginRunsCase1",       {"0.00", "0.00", "0.00", "0.00", "25.00", "0.00"},
     Press::Calculate, {"0.00", "0.00", "0.00", "?0.00", "25.00", "75.00"}, 0},
    {"EmptyWindowRunsCase1",      Empty, Press::Calculate, {"0.00", "0.00", "0.00", "?0.00", "0.00", "100.00"}, 0},

    // CostPricePercent is never read.
    {"PercentLeftOverHasNoEffect", {"0.00", "200.00", "0.00", "0.00", "25.00", "12.34"}, Press::Calculate, Standard, 0},
    {"PercentAloneIsIgnored",      {"0.00", "0.00", "0.00", "0.00", "0.00", "-42.00"},
     Press::Calculate, {"0.00", "0.00", "0.00", "?0.00", "0.00", "100.00"}, 0},

    // A second press finds the earlier results.
    {"CalculateTwiceRejects", {"150.00", "200.00", "0.00", "0.00", "0.00", "0.00"}, Press::CalculateTwice, Empty, 1},
    {"CalculateTwiceAfterZeroResultsRunsCase5", {"150.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
     Press::CalculateTwice, {"150.00", "150.00", "0.00", "0.00", "0.00", "100.00"}, 0},

    // Division by zero yields zero marked undefined, the case goes on, and every value
    // computed from it is marked too.
    {"Case1MarginOfHundredDividesByZero", {"0.00", "200.00", "0.00", "0.00", "100.00", "0.00"},
     Press::Calculate, {"0.00", "200.00", "200.00", "?0.00", "100.00", "0.00"}, 0},
    {"Case2ProfitEqualToSellingPriceDividesByZero", {"0.00", "200.00", "200.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"0.00", "200.00", "200.00", "?0.00", "100.00", "0.00"}, 0},
    {"Case3ProfitOfMinusCostDividesByZero", {"150.00", "0.00", "-150.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"150.00", "0.00", "-150.00", "-100.00", "?0.00", "?100.00"}, 0},
    {"Case4MarkupOfMinusHundredDividesByZero", {"150.00", "0.00", "0.00", "-100.00", "0.00", "0.00"},
     Press::Calculate, {"150.00", "0.00", "-150.00", "-100.00", "?0.00", "?100.00"}, 0},
    {"Case6MarginOfHundredDividesByZero", {"150.00", "0.00", "0.00", "0.00", "100.00", "0.00"},
     Press::Calculate, {"150.00", "?150.00", "?0.00", "?0.00", "100.00", "0.00"}, 0},

    // A result beyond its target's capacity is overflowed and holds the capacity with its
    // sign; a later result computed from an overflowed value is overflowed and holds what it
    // comes to; the others are as usual.
    {"Case6ProfitOverflows", {"1000.00", "0.00", "0.00", "0.00", "99.99", "0.00"},
     Press::Calculate, {"1000.00", "#99999.99", "#99999.99", "#10000.00", "99.99", "0.01"}, 0},
    {"Case6NegativeProfitOverflows", {"1000.00", "0.00", "0.00", "0.00", "100.01", "0.00"},
     Press::Calculate, {"1000.00", "#-98999.99", "#-99999.99", "#-10000.00", "100.01", "-0.01"}, 0},
    {"Case3SellingPriceOverflows", {"9999999.99", "0.00", "1000.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"9999999.99", "#99999.99", "1000.00", "0.01", "#1.00", "#99.00"}, 0},
    {"Case1CostPriceThatFitsIsMarkedWhenFromAnOverflow", {"0.00", "-99999.99", "0.00", "0.00", "-99999.99", "0.00"},
     Press::Calculate, {"#-199999.98", "-99999.99", "#99999.99", "#-50.00", "-99999.99", "100099.99"}, 0},
    {"LargestProductOverflows", {"9999999.99", "0.00", "0.00", "99999.99", "0.00", "0.00"},
     Press::Calculate, {"9999999.99", "#99999.99", "#99999.99", "99999.99", "#100.00", "#0.00"}, 0},
    {"LargestNegativeCostOverflows", {"-9999999.99", "0.00", "0.00", "-99999.99", "0.00", "0.00"},
     Press::Calculate, {"-9999999.99", "#-99999.99", "#99999.99", "-99999.99", "#-100.00", "#200.00"}, 0},

    // One cent past a result's capacity overflows it, as far past does. (The cost price and
    // the cost price % hold 9 digits, more than any result from values that fit can reach.)
    {"Case5ProfitAtItsCapacityFits", {"-0.01", "99999.98", "0.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"-0.01", "99999.98", "99999.99", "#-99999.99", "100.00", "0.00"}, 0},
    {"Case5ProfitOneCentPastItsCapacity", {"-0.01", "99999.99", "0.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"-0.01", "99999.99", "#99999.99", "#-99999.99", "#100.00", "#0.00"}, 0},
    {"Case5NegativeProfitOneCentPastItsCapacity", {"0.01", "-99999.99", "0.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"0.01", "-99999.99", "#-99999.99", "#-99999.99", "#100.00", "#0.00"}, 0},
    {"Case3SellingPriceOneCentPastItsCapacity", {"99999.99", "0.00", "0.01", "0.00", "0.00", "0.00"},
     Press::Calculate, {"99999.99", "#99999.99", "0.01", "0.00", "#0.00", "#100.00"}, 0},
    {"Case3MarkupOneCentPastItsCapacity", {"0.01", "0.00", "10.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"0.01", "10.01", "10.00", "#99999.99", "99.90", "0.10"}, 0},
    {"Case5MarginOneCentPastItsCapacity", {"-9.99", "0.01", "0.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"-9.99", "0.01", "10.00", "-100.10", "#99999.99", "#-99899.99"}, 0},

    // An overflowed value left from an earlier Calculate counts as given, never as zero.
    {"OverflowedInputOverflowsWhatFollows", {"1000.00", "#99999.99", "0.00", "0.00", "0.00", "0.00"},
     Press::Calculate, {"1000.00", "#99999.99", "#98999.99", "#9900.00", "#99.00", "#1.00"}, 0},
    {"OverflowedZeroIsNotEmpty", {"150.00", "200.00", "#0.00", "0.00", "0.00", "0.00"}, Press::Calculate, Empty, 1},
    {"DivisionByZeroOfAnOverflowStaysOverflowed", {"0.00", "99999.99", "#99999.99", "0.00", "0.00", "0.00"},
     Press::Calculate, {"#0.00", "99999.99", "#99999.99", "?#0.00", "#100.00", "#0.00"}, 0},
    {"CalculateTwiceAfterAnOverflowRejects", {"1000.00", "0.00", "0.00", "0.00", "99.99", "0.00"},
     Press::CalculateTwice, Empty, 1},
    {"ClearRemovesTheOverflowMarks", {"#1000.00", "#-1.00", "#0.00", "33.33", "#99999.99", "#0.00"}, Press::Clear, Empty, 0},

    {"ClearEmptiesEverything", {"-150.00", "200.00", "50.00", "-33.33", "25.00", "75.00"}, Press::Clear, Empty, 0},
    {"ClearOfAnEmptyWindow", Empty, Press::Clear, Empty, 0},
};
// clang-format on

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// Each row gets its own fixture object, so neither values nor the beep count carry over from one
// row to the next.
class CalculationTableTest : public ::testing::TestWithParam<Row> {
protected:
    CalculationValues values;
    int beeps = 0;
    // Counts into this fixture through the captured pointer, so the service must not be used after
    // the fixture is gone.
    BeepService beep = [this] { ++beeps; };
};

TEST_P(CalculationTableTest, GivesTheSixValues) {
    const Row& row = GetParam();
    Load(values, row.given);
    switch (row.press) {
    case Press::Calculate:
        CalculateBranch(values, beep);
        break;
    case Press::CalculateTwice:
        // From 150.00 and 200.00 the first press fills in the other values, and the second finds
        // too many inputs and rejects them. From 150.00 alone the first press leaves 150.00 and
        // 150.00 with zero profit, markup and margin, so the second sees just the two prices and
        // gives the same results again.
        CalculateBranch(values, beep);
        CalculateBranch(values, beep);
        break;
    case Press::Clear:
        // Clear is given no beep service, so its rows expect a count of 0.
        ClearBranch(values);
        break;
    }
    // Comparing texts checks the number and both marks of every value at once, and a failure
    // prints them in the form the table uses.
    EXPECT_EQ(Texts(values), row.expected);
    EXPECT_EQ(beeps, row.beeps);
}

// The row name becomes part of the test name, so GoogleTest needs it to be unique in the table and
// made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Rows, CalculationTableTest, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

// The order matters to whoever listens to the beep: at that moment the rejected input must still
// be there in full. The callback takes a snapshot in the middle of the call, which a check after
// the call couldn't do.
TEST(CalculationRejectTest, BeepsOnceBeforeEmptyingTheValues) {
    CalculationValues values;
    // Selling price with markup is a pair that no case takes. The percent of 75.00 plays no part
    // in the rejection but must still be seen at the beep and emptied after it.
    Load(values, {"0.00", "200.00", "0.00", "25.00", "0.00", "75.00"});
    int beeps = 0;
    // Starts as six empty strings, which no value reads as, so the comparison below fails if the
    // callback never runs.
    Six seenAtBeep;
    CalculateBranch(values, [&] {
        ++beeps;
        seenAtBeep = Texts(values);
    });
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(seenAtBeep, (Six{"0.00", "200.00", "0.00", "25.00", "0.00", "75.00"}));
    EXPECT_EQ(Texts(values), Empty);
}

// Uses a rejected pair because that is the path that beeps; input that can be solved would never
// reach the empty service.
TEST(CalculationRejectTest, WithoutABeepServiceStillEmptiesTheValues) {
    CalculationValues values;
    Load(values, {"0.00", "200.00", "0.00", "25.00", "0.00", "0.00"});
    CalculateBranch(values, BeepService());
    EXPECT_EQ(Texts(values), Empty);
}

// What each value can hold: its largest magnitude either way, and not one cent more. A number
// typed into a field that its value refuses is the beep, and the value keeps what it had.
TEST(CalculationValuesTest, EachValueTakesItsCapacityAndRefusesOneCentMore) {
    // The member pointer lets one loop run the same checks on each of the six values.
    struct CapacityRow {
        const char* name;
        Decimal CalculationValues::*value;
        const char* largest;
    };
    const CapacityRow rows[] = {
        {"Cost Price", &CalculationValues::CostPrice, "9999999.99"},
        {"Selling Price", &CalculationValues::SellingPrice, "99999.99"},
        {"Profit", &CalculationValues::ProfitLM, "99999.99"},
        {"Mark Up%", &CalculationValues::GP_Markup, "99999.99"},
        {"Margin %", &CalculationValues::GP_Margin, "99999.99"},
        {"Cost Price %", &CalculationValues::CostPricePercent, "9999999.99"},
    };
    for (const CapacityRow& row : rows) {
        SCOPED_TRACE(row.name);
        CalculationValues values;
        Decimal& value = values.*row.value;
        const std::int64_t largest = CentsOf(row.largest);
        // The order of these steps carries the check. The last refusal comes right after the
        // negative limit was stored, so reading that limit back shows that a refused number
        // changes nothing. For the selling price, 9999999 cents is taken, 10000000 refused,
        // -9999999 taken, -10000000 refused, and "-99999.99" must remain.
        EXPECT_TRUE(value.SetCents(largest));
        EXPECT_FALSE(value.SetCents(largest + 1));
        EXPECT_TRUE(value.SetCents(-largest));
        EXPECT_FALSE(value.SetCents(-largest - 1));
        EXPECT_EQ(value.ToString(), std::string("-") + row.largest);
    }
}

// A caller that knows which two values were given runs their case even when one is zero,
// where CalculateBranch, which finds the pair by its zeros, runs another.
TEST(SolvingCaseByNumberTest, RunsTheNamedCaseWhateverIsZero) {
    CalculationValues byNumber;
    Load(byNumber, {"0.00", "100.00", "0.00", "0.00", "0.00", "0.00"});
    // Copied before the first run, so that both ways start from the same input; afterwards
    // byNumber holds results.
    CalculationValues byZeros = byNumber;
    // Case 5 takes the cost price of 0.00 as given: the profit is 100.00 - 0.00 = 100.00, or 10000
    // cents, the markup divides by the zero cost price and is undefined, and the margin is 100.00
    // / 100.00, or 100 %.
    ASSERT_TRUE(RunSolvingCase(5, byNumber));
    EXPECT_EQ(byNumber.ProfitLM.Cents(), 10000);
    EXPECT_TRUE(byNumber.GP_Markup.Undefined());
    EXPECT_EQ(byNumber.GP_Margin.Cents(), 10000);
    // Here only the selling price counts as given, so the margin is taken as 0 %, which makes the
    // cost price the full 100.00 and the profit zero.
    CalculateBranch(byZeros, BeepService());
    EXPECT_EQ(byZeros.ProfitLM.Cents(), 0); // case 1: the cost price as not given
    EXPECT_EQ(byZeros.CostPrice.Cents(), 10000);
}

TEST(SolvingCaseByNumberTest, AnyOtherNumberChangesNothing) {
    CalculationValues values;
    // A pair that case 5 could solve, so a number wrongly taken as a case would show, for instance
    // as a profit of 50.00.
    Load(values, {"150.00", "200.00", "0.00", "0.00", "0.00", "0.00"});
    // 0 and 7 lie just outside the cases 1 to 6, and -1 stands for negative numbers. The values
    // are loaded once for all three, so a change made by one number would also show in the rounds
    // after it.
    for (const int number : {0, 7, -1}) {
        EXPECT_FALSE(RunSolvingCase(number, values));
        EXPECT_EQ(Texts(values), (Six{"150.00", "200.00", "0.00", "0.00", "0.00", "0.00"}));
    }
}

} // namespace
