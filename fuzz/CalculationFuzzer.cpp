// Calculate and Clear on six fuzzed values, any of them left overflowed, against an exact
// reference written here from the rules of the calculation: quotients of hundredths in 128
// bits, rounded half away from zero; a division by zero gives zero; a result beyond its
// target holds the capacity with its sign and is marked overflowed, and the mark passes to
// every result computed from a marked value. Decimal is checked on any capacity against any
// 64-bit number.
#include "calc/Calculation.h"
#include "calc/Int128.h"
#include "decimal/Decimal.h"
#include "fuzz/Require.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using Wide = Int128;

// The order is shared: it indexes Capacity and Six, and the pointers in Value stand in the same
// order, so a field moved here must move there too.
enum Field { Cost, Selling, Profit, Markup, Margin, Percent, FieldCount };

// Largest magnitudes in hundredths: 9'999'999 is 99,999.99. The harness requires SetCents to take
// any value within them, so none may exceed what its Decimal holds.
constexpr std::array<std::int64_t, FieldCount> Capacity{999'999'999, 9'999'999, 9'999'999,
                                                        9'999'999,   9'999'999, 999'999'999};

struct Number {
    Wide cents = 0;
    bool overflowed = false;
    // Compares the mark as well as the cents, so a right number with a wrong mark still fails the
    // final check.
    bool operator==(const Number&) const = default;
};

using Six = std::array<Number, FieldCount>;

// An exact result before it is stored: numerator / denominator hundredths.
struct Exact {
    Wide numerator;
    // May be zero or negative; Set deals with both.
    Wide denominator;
    bool fromOverflow;
};

// Both factors are hundredths, so 12.00 x 25.00 gives 1200 * 2500 / 10000 = 300, which is 3.00.
Exact Times(Number a, Number b) { // a x b / 100
    return {a.cents * b.cents, 10000, a.overflowed || b.overflowed};
}
// A profit of 25.00 on a cost of 75.00 gives 2500 * 10000 / 7500, which Set rounds to 3333, or
// 33.33.
Exact Ratio(Number a, Number b) { // a / b x 100
    return {a.cents * 10000, b.cents, a.overflowed || b.overflowed};
}
Exact Plus(Number a, Number b) {
    return {a.cents + b.cents, 1, a.overflowed || b.overflowed};
}
Exact Minus(Number a, Number b) {
    return {a.cents - b.cents, 1, a.overflowed || b.overflowed};
}
// A margin of 100.00 makes the denominator zero and a larger one makes it negative.
Exact OverRest(Number cost, Number margin) { // (cost x margin) / (100 - margin)
    return {cost.cents * margin.cents, 10000 - margin.cents, cost.overflowed || margin.overflowed};
}
Exact HundredMinus(Number margin) {
    return {10000 - margin.cents, 1, margin.overflowed};
}

void Set(Six& v, Field field, Exact exact) {
    Wide cents = 0;
    if (exact.denominator != 0) {
        cents = exact.numerator / exact.denominator;
        const Wide rest = exact.numerator % exact.denominator;
        const Wide twiceRest = rest < 0 ? -2 * rest : 2 * rest;
        const Wide divisor = exact.denominator < 0 ? -exact.denominator : exact.denominator;
        if (twiceRest >= divisor) {
            // The sign comes from the operands because the truncated quotient may be 0: -5000 /
            // 10000 leaves a rest of -5000, twice that reaches the divisor, and the result is -1,
            // not 1.
            cents += (exact.numerator < 0) == (exact.denominator < 0) ? 1 : -1;
        }
    }
    const Wide limit = Capacity[field];
    // The field's old mark is replaced, not kept: only the operands and this result's size decide
    // the new one.
    v[field] = {std::clamp(cents, -limit, limit),
                exact.fromOverflow || cents > limit || cents < -limit};
}

// A marked value counts as filled even when its cents are 0, the same rule as Decimal::IsZero.
bool Empty(const Six& v, Field a, Field b, Field c) {
    const auto empty = [&v](Field f) { return v[f].cents == 0 && !v[f].overflowed; };
    return empty(a) && empty(b) && empty(c);
}

// The first matching case wins, so the order of the tests matters: with only Selling filled,
// several cases match and the first is taken. Within a case each Set reads what earlier ones
// stored, already rounded and limited, so reordering dependent steps changes the results. Percent
// plays no part in the choice.
void Calculate(Six& v, int& beeps) {
    if (Empty(v, Cost, Profit, Markup)) {
        Set(v, Profit, Times(v[Selling], v[Margin]));
        Set(v, Cost, Minus(v[Selling], v[Profit]));
        Set(v, Markup, Ratio(v[Profit], v[Cost]));
    } else if (Empty(v, Cost, Markup, Margin)) {
        Set(v, Margin, Ratio(v[Profit], v[Selling]));
        Set(v, Cost, Minus(v[Selling], v[Profit]));
        Set(v, Markup, Ratio(v[Profit], v[Cost]));
    } else if (Empty(v, Selling, Markup, Margin)) {
        Set(v, Selling, Plus(v[Cost], v[Profit]));
        Set(v, Markup, Ratio(v[Profit], v[Cost]));
        Set(v, Margin, Ratio(v[Profit], v[Selling]));
    } else if (Empty(v, Selling, Profit, Margin)) {
        Set(v, Profit, Times(v[Cost], v[Markup]));
        Set(v, Selling, Plus(v[Cost], v[Profit]));
        Set(v, Margin, Ratio(v[Profit], v[Selling]));
    } else if (Empty(v, Profit, Markup, Margin)) {
        Set(v, Profit, Minus(v[Selling], v[Cost]));
        Set(v, Markup, Ratio(v[Profit], v[Cost]));
        Set(v, Margin, Ratio(v[Profit], v[Selling]));
    } else if (Empty(v, Selling, Profit, Markup)) {
        Set(v, Profit, OverRest(v[Cost], v[Margin]));
        Set(v, Selling, Plus(v[Cost], v[Profit]));
        Set(v, Markup, Ratio(v[Profit], v[Cost]));
    } else {
        // Returns before the common last step, so Percent ends at 0 here and not at 100.00.
        ++beeps;
        v = Six{};
        return;
    }
    // Every case ends the same way.
    Set(v, Percent, HundredMinus(v[Margin]));
}

Decimal& Value(CalculationValues& values, Field field) {
    Decimal* const fields[FieldCount] = {&values.CostPrice, &values.SellingPrice,
                                         &values.ProfitLM,  &values.GP_Markup,
                                         &values.GP_Margin, &values.CostPricePercent};
    return *fields[field];
}

Number Given(FuzzedDataProvider& data, Field field) {
    const std::int64_t limit = Capacity[field];
    // Values that make a divisor zero or a result reach the capacity.
    const std::int64_t awkward[] = {10000, -10000, 9999, 10001, 1, -1, limit, -limit};
    // Once the input is used up the provider returns the lower bound, 0, so short inputs leave the
    // remaining fields empty.
    switch (data.ConsumeIntegralInRange(0, 3)) {
    case 1:
        return {data.ConsumeIntegralInRange(-limit, limit), false};
    case 2:
        return {data.ConsumeIntegralInRange(-limit, limit), true};
    case 3:
        return {awkward[data.ConsumeIntegralInRange<std::size_t>(0, std::size(awkward) - 1)],
                false};
    default:
        return {};
    }
}

std::string TextOf(Wide cents) {
    std::string digits;
    // Runs until there are at least three digits, so that one stands before the point: 5 becomes
    // "005" and then "0.05".
    for (Wide rest = cents < 0 ? -cents : cents; rest != 0 || digits.size() < 3; rest /= 10) {
        digits.insert(digits.begin(),
                      static_cast<char>('0' + static_cast<std::int64_t>(rest % 10)));
    }
    digits.insert(digits.size() - 2, ".");
    return cents < 0 ? "-" + digits : digits;
}

void CheckDecimal(FuzzedDataProvider& data) {
    // The range passes both ends of 1..18 so that the constructor's limiting is exercised too.
    const int digits = data.ConsumeIntegralInRange(-2, 40);
    const std::int64_t cents = data.ConsumeIntegral<std::int64_t>();
    Decimal value(digits);
    const int held = std::clamp(digits, 1, 18);
    Wide limit = 1;
    for (int i = 0; i < held; ++i) {
        limit *= 10;
    }
    limit -= 1;
    const bool fits = cents >= -limit && cents <= limit;
    Require(value.Digits() == held && value.MaxCents() == limit, "capacity");
    Require(value.Fits(cents) == fits, "Fits");
    Require(value.SetCents(cents) == fits, "SetCents takes what fits");
    // A refused number leaves the fresh Decimal at its initial 0.
    const Wide kept = fits ? cents : 0;
    Require(value.Cents() == kept && value.ToString() == TextOf(kept), "stored number");
    Require(!value.Overflowed() && value.IsZero() == (kept == 0), "normal value");
    value.SetOverflowed(cents);
    const Wide standIn = std::clamp<Wide>(cents, -limit, limit);
    Require(value.Overflowed() && !value.IsZero() && value.Cents() == standIn, "overflowed");
    Require(value.ToString() == TextOf(standIn), "stand-in text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const int presses = data.ConsumeIntegralInRange(0, 2); // Clear, Calculate, twice
    Six expected;
    CalculationValues values;
    for (int f = 0; f < FieldCount; ++f) {
        const auto field = static_cast<Field>(f);
        expected[field] = Given(data, field);
        const auto cents = static_cast<std::int64_t>(expected[field].cents);
        if (expected[field].overflowed) {
            // Given stays within the capacity, so limiting changes nothing and both sides start
            // with the same cents.
            Value(values, field).SetOverflowed(cents);
        } else {
            Require(Value(values, field).SetCents(cents), "a given value fits");
        }
    }

    int beeps = 0;
    int expectedBeeps = 0;
    const BeepService beep = [&beeps] { ++beeps; };
    if (presses == 0) {
        ClearBranch(values);
        expected = Six{};
    }
    // The second press works on the first one's results. Selling 100.00 with margin 25.00 fills
    // every field, so a second press beeps and clears them.
    for (int i = 0; i < presses; ++i) {
        CalculateBranch(values, beep);
        Calculate(expected, expectedBeeps);
    }
    Require(beeps == expectedBeeps, "beeps");
    for (int f = 0; f < FieldCount; ++f) {
        const auto field = static_cast<Field>(f);
        const Decimal& value = Value(values, field);
        Require(Number{value.Cents(), value.Overflowed()} == expected[field], "the six values");
    }

    CheckDecimal(data);
    return 0;
}
