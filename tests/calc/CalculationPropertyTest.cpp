/*
 * Feeds 4000 pseudo-random pairs of figures to CalculateBranch and compares all six results with a
 * second calculation done here in plain integers. Inputs draws the two given values, Load copies
 * them into the real structure, and Reference derives the others from the same start. Both sides
 * are turned into text before the comparison, so sign, digits and overflow mark are checked
 * together. The run stops at the first mismatch and prints the row.
 */
#include "calc/Calculation.h"
#include "calc/Int128.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace {

// An independent reference: every assignment written out as one integer quotient in
// hundredths, rounded half away from zero by the floor formula. A result beyond its target
// is overflowed and holds the target's capacity with its sign; a result computed from an
// overflowed value is overflowed whatever its size.
using Wide = Int128;

// Limits in hundredths: 99,999.99 here and 9,999,999.99 below. Cost and percent have the wider
// one, the other four figures this one.
constexpr std::int64_t Max7 = 9'999'999;
constexpr std::int64_t Max9 = 999'999'999;

// Percentages are held in hundredths too, so 25.00% is 2500.
struct Value {
    std::int64_t cents = 0;
    bool overflowed = false;
};

Value Reduce(Wide numerator, Wide denominator, std::int64_t limit, bool fromOverflow) {
    // Dividing by zero gives 0 and is not an overflow in itself; only a mark from the operands is
    // passed on.
    if (denominator == 0) {
        return {0, fromOverflow};
    }
    // The sign moves to the numerator, so that the rounding below works on two positive numbers.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const Wide magnitude = negative ? -numerator : numerator;
    // Adding half the divisor before the division rounds halves up: 5 / 2 becomes (10 + 2) / 4 =
    // 3. As the sign is put back afterwards, -5 / 2 becomes -3.
    Wide result = (2 * magnitude + denominator) / (2 * denominator);
    bool overflowed = fromOverflow;
    // Tested after rounding, so a quotient of 9,999,999.5 already overflows the smaller limit.
    if (result > limit) {
        result = limit;
        overflowed = true;
    }
    return {static_cast<std::int64_t>(negative ? -result : result), overflowed};
}

struct Values {
    Value cost, selling, profit, markup, margin, percent;
};

// Hundredths of a x b / 100, of p / q x 100, of a + b, of a - b and of (c x m) / (100 - m).
Value ProductPercent(Value a, Value b, std::int64_t limit) {
    // Both factors are in hundredths, hence 10000: 200.00 at 25.00% is 20000 * 2500 / 10000 =
    // 5000, or 50.00.
    return Reduce(Wide(a.cents) * b.cents, 10000, limit, a.overflowed || b.overflowed);
}
Value QuotientPercent(Value p, Value q, std::int64_t limit) {
    // The reverse: 50.00 of 200.00 is 5000 * 10000 / 20000 = 2500, or 25.00%.
    return Reduce(Wide(p.cents) * 10000, q.cents, limit, p.overflowed || q.overflowed);
}
Value Sum(Value a, Value b, std::int64_t limit) {
    return Reduce(Wide(a.cents) + b.cents, 1, limit, a.overflowed || b.overflowed);
}
Value Difference(Value a, Value b, std::int64_t limit) {
    return Reduce(Wide(a.cents) - b.cents, 1, limit, a.overflowed || b.overflowed);
}
Value MarginProfit(Value c, Value m, std::int64_t limit) {
    // A cost of 100.00 at a margin of 20.00% gives 10000 * 2000 / 8000 = 2500, or 25.00. A margin
    // of 100.00% makes the divisor zero and the profit 0; a higher one turns the profit negative.
    return Reduce(Wide(c.cents) * m.cents, 10000 - Wide(m.cents), limit,
                  c.overflowed || m.overflowed);
}

// The test picks a pair by casting a number from 0 to 5, so a new entry needs a wider range there.
enum class Pair { SellingMargin, SellingProfit, CostProfit, CostMarkup, CostSelling, CostMargin };

// Works on its own copy of the given values. Each step uses the rounded and capped results of
// earlier steps, so their order matters and an overflow mark spreads to whatever is derived from
// it.
Values Reference(Pair pair, Values c) {
    switch (pair) {
    case Pair::SellingMargin:
        c.profit = ProductPercent(c.selling, c.margin, Max7);
        c.cost = Difference(c.selling, c.profit, Max9);
        c.markup = QuotientPercent(c.profit, c.cost, Max7);
        break;
    case Pair::SellingProfit:
        c.margin = QuotientPercent(c.profit, c.selling, Max7);
        c.cost = Difference(c.selling, c.profit, Max9);
        c.markup = QuotientPercent(c.profit, c.cost, Max7);
        break;
    case Pair::CostProfit:
        c.selling = Sum(c.cost, c.profit, Max7);
        c.markup = QuotientPercent(c.profit, c.cost, Max7);
        c.margin = QuotientPercent(c.profit, c.selling, Max7);
        break;
    case Pair::CostMarkup:
        c.profit = ProductPercent(c.cost, c.markup, Max7);
        c.selling = Sum(c.cost, c.profit, Max7);
        c.margin = QuotientPercent(c.profit, c.selling, Max7);
        break;
    case Pair::CostSelling:
        // A cost of 200,000.00 with a selling price of 0.01 caps the profit at -99,999.99. The
        // mark-up is then computed from the capped figure, giving -50.00 with the overflow mark.
        c.profit = Difference(c.selling, c.cost, Max7);
        c.markup = QuotientPercent(c.profit, c.cost, Max7);
        c.margin = QuotientPercent(c.profit, c.selling, Max7);
        break;
    case Pair::CostMargin:
        c.profit = MarginProfit(c.cost, c.margin, Max7);
        c.selling = Sum(c.cost, c.profit, Max7);
        c.markup = QuotientPercent(c.profit, c.cost, Max7);
        break;
    }
    // Replaces any percent that was given: a margin of 20.00 leaves 80.00. The margin's limit is
    // too small for this to exceed Max9, so only an inherited mark can appear.
    c.percent = Difference(Value{10000}, c.margin, Max9);
    return c;
}

// "#" in front marks an overflowed value.
std::string Text(Value value) {
    const std::string mark = value.overflowed ? "#" : "";
    // The sign is written separately because -5 hundredths has a whole part of 0, which would lose
    // it: the text is "-0.05".
    const std::string sign = value.cents < 0 ? "-" : "";
    const std::int64_t magnitude = value.cents < 0 ? -value.cents : value.cents;
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2) {
        fraction.insert(0, "0");
    }
    return mark + sign + std::to_string(magnitude / 100) + "." + fraction;
}

std::string Text(const Decimal& value) {
    return Text(Value{value.Cents(), value.Overflowed()});
}

// The order must be the same as in the overload below, since the arrays are compared entry by
// entry.
std::array<std::string, 6> Texts(const Values& c) {
    return {Text(c.cost),   Text(c.selling), Text(c.profit),
            Text(c.markup), Text(c.margin),  Text(c.percent)};
}

std::array<std::string, 6> Texts(const CalculationValues& v) {
    return {Text(v.CostPrice), Text(v.SellingPrice), Text(v.ProfitLM),
            Text(v.GP_Markup), Text(v.GP_Margin),    Text(v.CostPricePercent)};
}

// Non-zero, of any length up to `limit`, mostly positive; now and then a value that makes a
// divisor zero or a result overflow, or one left overflowed by an earlier Calculate (whose
// number may then be anything within `limit`, zero included).
class Inputs {
public:
    Value Next(std::int64_t limit) {
        if (Chance(15)) {
            return {Pick(-limit, limit), true};
        }
        return {Number(limit)};
    }
    std::int64_t Number(std::int64_t limit) {
        if (Chance(12)) {
            // 10000 is a margin of 100.00%, which makes a divisor zero; its neighbours fall just
            // short of and just past that.
            const std::int64_t awkward[] = {10000, -10000, 9999, 10001, 1, -1, limit, -limit};
            return awkward[Pick(0, 7)];
        }
        std::int64_t top = 9;
        // The length is drawn first, because a plain draw up to the limit would hardly yield short
        // numbers. Three digits give a top of 999, and the longest top equals the limit itself.
        for (std::int64_t digits = Pick(1, limit > Max7 ? 9 : 7); digits > 1; --digits) {
            top = top * 10 + 9;
        }
        const std::int64_t value = Pick(1, top);
        return Chance(5) ? -value : value;
    }
    bool Chance(int oneIn) { return Pick(1, oneIn) == 1; }
    // Both ends are included.
    std::int64_t Pick(std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(engine_);
    }

private:
    // The fixed seed makes a failing row come back on the next run with the same standard library.
    // An added or removed draw changes the values after it.
    std::mt19937_64 engine_{20240611};
};

void Load(Decimal& target, Value value) {
    if (value.overflowed) {
        target.SetOverflowed(value.cents);
    } else {
        // A failed ASSERT leaves only this function; the test is marked as failed but carries on.
        ASSERT_TRUE(target.SetCents(value.cents));
    }
    ASSERT_EQ(target.Cents(), value.cents);
}

void Load(CalculationValues& values, const Values& c) {
    Load(values.CostPrice, c.cost);
    Load(values.SellingPrice, c.selling);
    Load(values.ProfitLM, c.profit);
    Load(values.GP_Markup, c.markup);
    Load(values.GP_Margin, c.margin);
    Load(values.CostPricePercent, c.percent);
}

TEST(CalculationPropertyTest, EveryValidPairMatchesTheExactReference) {
    Inputs inputs;
    int beeps = 0;
    const BeepService beep = [&beeps] { ++beeps; };
    for (int i = 0; i < 4000; ++i) {
        const auto pair = static_cast<Pair>(inputs.Pick(0, 5));
        Values given;
        // A leftover percent is given in about a third of the rows and must not influence the
        // result.
        given.percent = inputs.Chance(3) ? inputs.Next(Max9) : Value{};
        switch (pair) {
        case Pair::SellingMargin:
            given.selling = inputs.Next(Max7);
            given.margin = inputs.Next(Max7);
            break;
        case Pair::SellingProfit:
            given.selling = inputs.Next(Max7);
            // Equal figures make the cost 0, so the mark-up has a zero divisor.
            given.profit = inputs.Chance(10) ? given.selling : inputs.Next(Max7);
            break;
        case Pair::CostProfit:
            given.cost = inputs.Next(Max9);
            given.profit = inputs.Next(Max7);
            // A profit that cancels the cost makes the selling price 0 and with it the margin's
            // divisor. The check is needed because a cost may have nine digits and a profit only
            // seven.
            if (inputs.Chance(10) && given.cost.cents <= Max7 && given.cost.cents >= -Max7) {
                given.profit = {-given.cost.cents, given.profit.overflowed};
            }
            break;
        case Pair::CostMarkup:
            given.cost = inputs.Next(Max9);
            given.markup = inputs.Next(Max7);
            break;
        case Pair::CostSelling:
            given.cost = inputs.Next(Max9);
            given.selling = inputs.Next(Max7);
            break;
        case Pair::CostMargin:
            given.cost = inputs.Next(Max9);
            given.margin = inputs.Next(Max7);
            break;
        }
        CalculationValues values;
        Load(values, given);
        // The call is not told which pair was chosen; it gets only the loaded values, the
        // remaining ones being zero, and writes its results over them.
        CalculateBranch(values, beep);

        const auto expected = Texts(Reference(pair, given));
        const auto actual = Texts(values);
        if (actual != expected) {
            ADD_FAILURE() << "row " << i << ": given " << ::testing::PrintToString(Texts(given))
                          << "\n  expected " << ::testing::PrintToString(expected)
                          << "\n  actual   " << ::testing::PrintToString(actual);
            break;
        }
    }
    // Every row holds a valid pair, so the beep must stay silent throughout.
    EXPECT_EQ(beeps, 0);
}

} // namespace
