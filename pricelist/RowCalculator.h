#pragma once

#include "calc/Calculation.h"
#include "numbers/NumericPicture.h"
#include "pricelist/Roles.h"
#include "pricelist/RoundingRule.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One price row worked out as the window works it out: the given texts read by the window's
// number reader with the window's field pictures and limits, the window's solving case for
// the pair given, and the window's limits on every result. Built once for a locale and a
// rounding rule, then asked for any number of rows; it keeps no state between rows.
namespace pricelist {

// The texts of a row by role (Cost .. Margin); nothing means not given. A given text is a
// number to read, so a given "0" is a given zero and a given empty text is refused.
using RowInputs = std::array<std::optional<std::string_view>, InputCount>;

enum class Problem : std::uint8_t {
    Unreadable,      // the reader refused the text
    ReadsTwoWays,    // ... because two conventions read it differently
    TooLarge,        // read, but more than the value holds
    InputCount,      // not exactly two values given
    UnsupportedPair, // two values the window calculates nothing from
    Undefined,       // a result from a division by zero
    Overflowed,      // a result too large for its value
    NoRoundedPrice,  // the rounding rule has no price in its direction
};

// Why a row gives no figures. `role` names the value (none for the count and the pair);
// `reason` is the sentence to show after it, in the window's words where it has them.
struct RowError {
    Problem problem = Problem::Unreadable;
    std::optional<Role> role;
    std::string reason;
};

// The shelf price gave less than was asked: the realised figure of `role` (mark-up,
// margin or profit) is below the given one.
struct BelowAsked {
    Role role;
    std::int64_t askedCents;
    std::int64_t realisedCents;
    std::int64_t computedPriceCents; // the selling price before rounding
    std::int64_t shelfPriceCents;    // and after
};

struct RowResult {
    bool ok = false;
    CalculationValues figures; // all six, when ok
    RowError error;            // when not ok
    std::optional<BelowAsked> belowAsked;
};

class RowCalculator {
public:
    explicit RowCalculator(numbers::NumberConventions locale,
                           std::optional<RoundingRule> rounding = std::nullopt);

    const numbers::NumberConventions& Conventions() const { return locale_; }

    RowResult Calculate(const RowInputs& inputs) const;

    // `value` as the locale writes it ("-1234,50", "١٢٣٤٫٥٠"): never grouped, two decimals.
    std::string Written(const Decimal& value) const;
    void AppendWritten(std::string& out, const Decimal& value) const;
    std::string WrittenCents(std::int64_t cents) const;

    // "the shelf price 87.00 gives Margin % 42.53, below the 43.00 asked (computed price
    // 87.72)".
    std::string Note(const BelowAsked& below) const;

private:
    struct Field {
        numbers::NumericPicture picture;
        numbers::Quantity quantity;
    };

    // The solving case run, or 0 with `error` set.
    int Read(const RowInputs& inputs, CalculationValues& values, RowError& error) const;
    bool ReadOne(Role role, std::string_view text, Decimal& value, RowError& error) const;
    bool Checked(const CalculationValues& values, int solvingCase, RowError& error) const;
    bool RoundPrice(CalculationValues& values, RowResult& result, const RowInputs& inputs) const;

    numbers::NumberConventions locale_;
    std::optional<RoundingRule> rounding_;
    std::vector<Field> fields_; // by role, Cost .. CostPercent
    bool latinDigits_;          // the locale writes 0-9: written without a detour
};

} // namespace pricelist
