#include "calc/Calculation.h"

#include "calc/Fraction.h"

#include <array>

namespace {

using Value = Decimal CalculationValues::*;
using Expression = Fraction (*)(const CalculationValues&);

Fraction Exact(const Decimal& value) {
    return Fraction::FromCents(value.Cents(), {value.Overflowed(), value.Undefined()});
}

Fraction Hundred() {
    return Fraction::Whole(100);
}

// The assignments of the cases. Each is evaluated exactly from the values as stored and
// reduced to two decimals only when it is stored, so a quotient times 100 keeps its decimals.
Fraction ProfitFromSellingAndMargin(const CalculationValues& v) {
    return Exact(v.SellingPrice) * Exact(v.GP_Margin) / Hundred();
}
Fraction ProfitFromCostAndMarkup(const CalculationValues& v) {
    return Exact(v.CostPrice) * Exact(v.GP_Markup) / Hundred();
}
Fraction ProfitFromPrices(const CalculationValues& v) {
    return Exact(v.SellingPrice) - Exact(v.CostPrice);
}
Fraction ProfitFromCostAndMargin(const CalculationValues& v) {
    return (Exact(v.CostPrice) * Exact(v.GP_Margin)) / (Hundred() - Exact(v.GP_Margin));
}
Fraction CostFromSellingAndProfit(const CalculationValues& v) {
    return Exact(v.SellingPrice) - Exact(v.ProfitLM);
}
Fraction SellingFromCostAndProfit(const CalculationValues& v) {
    return Exact(v.CostPrice) + Exact(v.ProfitLM);
}
Fraction MarkupFromProfit(const CalculationValues& v) {
    return Exact(v.ProfitLM) / Exact(v.CostPrice) * Hundred();
}
Fraction MarginFromProfit(const CalculationValues& v) {
    return Exact(v.ProfitLM) / Exact(v.SellingPrice) * Hundred();
}
Fraction PercentFromMargin(const CalculationValues& v) {
    return Hundred() - Exact(v.GP_Margin);
}

struct Step {
    Value target;
    Expression expression;
};

struct SolvingCase {
    std::array<Value, 3> mustBeZero;
    std::array<Step, 4> steps;
};

using V = CalculationValues;

// clang-format off
// Tried in this order; the first case whose three tested values are all zero runs. Each row:
// the three values that must be zero, then its four steps. The tests name the cases by these
// numbers (Case5CostAndSellingPrice).
constexpr std::array<SolvingCase, SolvingCaseCount> SolvingCases{{
    // Case 1: selling price and margin
    {{&V::CostPrice, &V::ProfitLM, &V::GP_Markup},
     {{{&V::ProfitLM, ProfitFromSellingAndMargin}, {&V::CostPrice, CostFromSellingAndProfit},
       {&V::GP_Markup, MarkupFromProfit}, {&V::CostPricePercent, PercentFromMargin}}}},
    // Case 2: selling price and profit
    {{&V::CostPrice, &V::GP_Markup, &V::GP_Margin},
     {{{&V::GP_Margin, MarginFromProfit}, {&V::CostPrice, CostFromSellingAndProfit},
       {&V::GP_Markup, MarkupFromProfit}, {&V::CostPricePercent, PercentFromMargin}}}},
    // Case 3: cost price and profit
    {{&V::SellingPrice, &V::GP_Markup, &V::GP_Margin},
     {{{&V::SellingPrice, SellingFromCostAndProfit}, {&V::GP_Markup, MarkupFromProfit},
       {&V::GP_Margin, MarginFromProfit}, {&V::CostPricePercent, PercentFromMargin}}}},
    // Case 4: cost price and mark-up
    {{&V::SellingPrice, &V::ProfitLM, &V::GP_Margin},
     {{{&V::ProfitLM, ProfitFromCostAndMarkup}, {&V::SellingPrice, SellingFromCostAndProfit},
       {&V::GP_Margin, MarginFromProfit}, {&V::CostPricePercent, PercentFromMargin}}}},
    // Case 5: cost price and selling price
    {{&V::ProfitLM, &V::GP_Markup, &V::GP_Margin},
     {{{&V::ProfitLM, ProfitFromPrices}, {&V::GP_Markup, MarkupFromProfit},
       {&V::GP_Margin, MarginFromProfit}, {&V::CostPricePercent, PercentFromMargin}}}},
    // Case 6: cost price and margin
    {{&V::SellingPrice, &V::ProfitLM, &V::GP_Markup},
     {{{&V::ProfitLM, ProfitFromCostAndMargin}, {&V::SellingPrice, SellingFromCostAndProfit},
       {&V::GP_Markup, MarkupFromProfit}, {&V::CostPricePercent, PercentFromMargin}}}},
}};
// clang-format on

bool Applies(const SolvingCase& solvingCase, const CalculationValues& values) {
    for (const Value tested : solvingCase.mustBeZero) {
        if (!(values.*tested).IsZero()) {
            return false;
        }
    }
    return true;
}

// Choice: a result that does not fit, or that was computed from an overflowed value, is
// stored overflowed with the number it is limited to (its largest magnitude with its sign
// when it is too large). Later steps compute from that number, and their results are
// overflowed in turn, so what it is never reaches the user but stays deterministic. A value
// that the target refuses is overflowed too, so no earlier number can stay in its place.
void Store(const Fraction& result, Decimal& target) {
    const Fraction::Cents rounded = result.ToCents(target.MaxCents());
    if (!rounded.fits || result.Overflowed() || !target.SetCents(rounded.cents)) {
        target.SetOverflowed(rounded.cents);
    }
    if (result.Undefined()) {
        target.SetUndefined();
    }
}

void Run(const SolvingCase& solvingCase, CalculationValues& values) {
    for (const Step& step : solvingCase.steps) {
        Store(step.expression(values), values.*step.target);
    }
}

} // namespace

void ClearBranch(CalculationValues& values) {
    values.CostPrice.Clear();
    values.SellingPrice.Clear();
    values.ProfitLM.Clear();
    values.GP_Markup.Clear();
    values.GP_Margin.Clear();
    values.CostPricePercent.Clear();
}

bool RunSolvingCase(int number, CalculationValues& values) {
    if (number < 1 || number > SolvingCaseCount) {
        return false;
    }
    Run(SolvingCases[static_cast<std::size_t>(number) - 1], values);
    return true;
}

std::array<Decimal CalculationValues::*, 4> SolvingCaseTargets(int number) {
    std::array<Decimal CalculationValues::*, 4> targets{};
    if (number >= 1 && number <= SolvingCaseCount) {
        const SolvingCase& solvingCase = SolvingCases[static_cast<std::size_t>(number) - 1];
        for (std::size_t i = 0; i < targets.size(); ++i) {
            targets[i] = solvingCase.steps[i].target;
        }
    }
    return targets;
}

void CalculateBranch(CalculationValues& values, const BeepService& beep) {
    for (const SolvingCase& solvingCase : SolvingCases) {
        if (Applies(solvingCase, values)) {
            Run(solvingCase, values);
            return;
        }
    }
    // No supported pair: the warning beep first, while the fields still show the input.
    if (beep) {
        beep();
    }
    ClearBranch(values);
}
