#pragma once

#include "decimal/Decimal.h"

#include <array>
#include <functional>

// The six values of one calculation; zero means "not given".
struct CalculationValues {
    Decimal CostPrice{9};
    Decimal SellingPrice{7};
    Decimal ProfitLM{7};
    Decimal GP_Markup{7};
    Decimal GP_Margin{7};
    Decimal CostPricePercent{9};
};

// The toolkit's warning beep, supplied by the window; its sound is the toolkit's business.
using BeepService = std::function<void()>;

// Sets all six values to zero.
void ClearBranch(CalculationValues& values);

// Fills in the values that the two given ones determine, or sounds the warning beep
// and clears all six when the given values match no supported pair. A result that does not
// fit its value, and every later result computed from an overflowed value, is stored
// overflowed (Decimal::Overflowed); an overflowed value counts as given, not as zero. A
// result that comes from a division by zero, and every later result computed from it, is
// stored undefined (Decimal::Undefined) with the number the division left.
void CalculateBranch(CalculationValues& values, const BeepService& beep);

// The solving cases by their numbers, for callers that know which two values were given, a
// given zero included, and so need no test of which values are zero: 1 selling price and
// margin, 2 selling price and profit, 3 cost price and profit, 4 cost price and mark-up,
// 5 cost price and selling price, 6 cost price and margin.
inline constexpr int SolvingCaseCount = 6;

// Runs the four steps of case `number` (1..SolvingCaseCount) on the values as they stand,
// exactly as CalculateBranch runs it, and returns true; any other number changes nothing and
// returns false. The values the case does not read should be zero.
bool RunSolvingCase(int number, CalculationValues& values);

// The values that case `number` computes, in the order it computes them, so that a caller
// can name the first that went wrong; nulls for any other number.
std::array<Decimal CalculationValues::*, 4> SolvingCaseTargets(int number);
