#include "calc/Calculation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace {

// An independent reference: every assignment written out as one integer quotient in
// hundredths, rounded half away from zero by the floor formula and clamped to the target.
__extension__ typedef __int128 Wide;

constexpr std::int64_t Max7 = 9'999'999;
constexpr std::int64_t Max9 = 999'999'999;

std::int64_t Reduce(Wide numerator, Wide denominator, std::int64_t limit) {
    if (denominator == 0) {
        return 0;
    }
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const Wide magnitude = negative ? -numerator : numerator;
    Wide result = (2 * magnitude + denominator) / (2 * denominator);
    if (result > limit) {
        result = limit;
    }
    return static_cast<std::int64_t>(negative ? -result : result);
}

struct Cents {
    std::int64_t cost = 0, selling = 0, profit = 0, markup = 0, margin = 0, percent = 0;
};

// Hundredths of a x b / 100, of p / q x 100, and of (c x m) / (100 - m).
std::int64_t ProductPercent(Wide a, Wide b, std::int64_t limit) {
    return Reduce(a * b, 10000, limit);
}
std::int64_t QuotientPercent(Wide p, Wide q, std::int64_t limit) {
    return Reduce(p * 10000, q, limit);
}
std::int64_t Sum(Wide a, Wide b, std::int64_t limit) {
    return Reduce(a + b, 1, limit);
}

enum class Pair { SellingMargin, SellingProfit, CostProfit, CostMarkup, CostSelling, CostMargin };

Cents Reference(Pair pair, Cents c) {
    switch (pair) {
    case Pair::SellingMargin:
        c.profit = ProductPercent(c.selling, c.margin, Max7);
        c.cost = Sum(c.selling, -c.profit, Max9);
        c.markup = QuotientPercent(c.profit, c.cost, Max7);
        break;
    case Pair::SellingProfit:
        c.margin = QuotientPercent(c.profit, c.selling, Max7);
        c.cost = Sum(c.selling, -c.profit, Max9);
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
        c.profit = Sum(c.selling, -c.cost, Max7);
        c.markup = QuotientPercent(c.profit, c.cost, Max7);
        c.margin = QuotientPercent(c.profit, c.selling, Max7);
        break;
    case Pair::CostMargin:
        c.profit = Reduce(Wide(c.cost) * c.margin, 10000 - Wide(c.margin), Max7);
        c.selling = Sum(c.cost, c.profit, Max7);
        c.markup = QuotientPercent(c.profit, c.cost, Max7);
        break;
    }
    c.percent = Sum(10000, -c.margin, Max9);
    return c;
}

std::string Text(std::int64_t cents) {
    const std::string sign = cents < 0 ? "-" : "";
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2) {
        fraction.insert(0, "0");
    }
    return sign + std::to_string(magnitude / 100) + "." + fraction;
}

std::array<std::string, 6> Texts(const Cents& c) {
    return {Text(c.cost),   Text(c.selling), Text(c.profit),
            Text(c.markup), Text(c.margin),  Text(c.percent)};
}

std::array<std::string, 6> Texts(const CalculationValues& v) {
    return {v.CostPrice.ToString(), v.SellingPrice.ToString(), v.ProfitLM.ToString(),
            v.GP_Markup.ToString(), v.GP_Margin.ToString(),    v.CostPricePercent.ToString()};
}

// Non-zero, of any length up to `limit`, mostly positive; now and then a value that makes a
// divisor zero or a result overflow.
class Inputs {
public:
    std::int64_t Next(std::int64_t limit) {
        if (Chance(12)) {
            const std::int64_t awkward[] = {10000, -10000, 9999, 10001, 1, -1, limit, -limit};
            return awkward[Pick(0, 7)];
        }
        std::int64_t top = 9;
        for (std::int64_t digits = Pick(1, limit > Max7 ? 9 : 7); digits > 1; --digits) {
            top = top * 10 + 9;
        }
        const std::int64_t value = Pick(1, top);
        return Chance(5) ? -value : value;
    }
    bool Chance(int oneIn) { return Pick(1, oneIn) == 1; }
    std::int64_t Pick(std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(engine_);
    }

private:
    std::mt19937_64 engine_{20240611};
};

void Load(CalculationValues& values, const Cents& c) {
    ASSERT_TRUE(values.CostPrice.SetCents(c.cost));
    ASSERT_TRUE(values.SellingPrice.SetCents(c.selling));
    ASSERT_TRUE(values.ProfitLM.SetCents(c.profit));
    ASSERT_TRUE(values.GP_Markup.SetCents(c.markup));
    ASSERT_TRUE(values.GP_Margin.SetCents(c.margin));
    ASSERT_TRUE(values.CostPricePercent.SetCents(c.percent));
}

TEST(CalculationPropertyTest, EveryValidPairMatchesTheExactReference) {
    Inputs inputs;
    int beeps = 0;
    const BeepService beep = [&beeps](int, int) { ++beeps; };
    for (int i = 0; i < 4000; ++i) {
        const auto pair = static_cast<Pair>(inputs.Pick(0, 5));
        Cents given;
        given.percent = inputs.Chance(3) ? inputs.Next(Max9) : 0;
        switch (pair) {
        case Pair::SellingMargin:
            given.selling = inputs.Next(Max7);
            given.margin = inputs.Next(Max7);
            break;
        case Pair::SellingProfit:
            given.selling = inputs.Next(Max7);
            given.profit = inputs.Chance(10) ? given.selling : inputs.Next(Max7);
            break;
        case Pair::CostProfit:
            given.cost = inputs.Next(Max9);
            given.profit = inputs.Next(Max7);
            if (inputs.Chance(10) && given.cost <= Max7 && given.cost >= -Max7) {
                given.profit = -given.cost;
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
    EXPECT_EQ(beeps, 0);
}

} // namespace
