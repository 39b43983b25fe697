#pragma once

#include "app/CommandLine.h"

#include <iosfwd>

// The calculation the command line asked for, without a window: one row written to `out`
// as six labelled lines, one terse line or a CSV header and row, or a whole price list
// (pricelist::RunPriceList). Numbers are read and written as the locale asked for writes
// them, or as the window's locale does. Returns the exit status: 0 done, 1 a number, the
// calculation or a row refused (the reason on `err`), 2 a locale or rounding rule the
// program does not know.
int RunCalculation(const Calculation& calculation, std::ostream& out, std::ostream& err);
