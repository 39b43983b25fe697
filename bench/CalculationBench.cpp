#include "calc/Calculation.h"

#include <benchmark/benchmark.h>

namespace {

// A price list's usual row: a cost price and the margin asked, as case 6 works it out.
void CostAndMargin(benchmark::State& state) {
    std::int64_t cost = 1;
    for (auto _ : state) {
        CalculationValues values;
        (void)values.CostPrice.SetCents(cost);
        (void)values.GP_Margin.SetCents(4'300);
        CalculateBranch(values, nullptr);
        benchmark::DoNotOptimize(values.CostPricePercent.Cents());
        cost = cost % 9'999'999 + 7;
    }
}
BENCHMARK(CostAndMargin);

} // namespace

BENCHMARK_MAIN();
