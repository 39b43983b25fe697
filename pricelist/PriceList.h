#pragma once

#include "numbers/NumericPicture.h"
#include "pricelist/Roles.h"
#include "pricelist/RoundingRule.h"

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A CSV price list worked out row by row: what the command line asks for, handed over whole.
namespace pricelist {

struct PriceListJob {
    std::string input;                 // a file name, or "-" for standard input
    std::optional<std::string> output; // a file to write whole at the end; none: `out`
    // --column=ROLE=HEADER, in the order given: another header that names the role.
    std::vector<std::pair<Role, std::string>> columns;
    std::optional<char> delimiter; // none: the locale's (';' where it writes a decimal comma)
    bool keepGoing = false;
    bool verbose = false;
    // A value given on the command line, by role (Cost .. Margin): the input of every row
    // that has no column of that role.
    std::array<std::optional<std::string>, InputCount> values;
    numbers::NumberConventions locale;
    std::optional<RoundingRule> rounding;
};

// Reads, works out and writes the list; errors go to `err` as "zentavo: FILE:LINE:COLUMN:
// reason". Returns the exit status: 0 every row done, 1 otherwise.
int RunPriceList(const PriceListJob& job, std::ostream& out, std::ostream& err);

} // namespace pricelist
