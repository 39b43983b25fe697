#pragma once

#include "numbers/NumericPicture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How a computed selling price becomes a shelf price. Every rule picks from a set of prices
// (the multiples of a step, or the prices with a given ending) the one at or above the
// price (up), at or below it (down), or the closer of the two (nearest; a tie goes away from
// zero). A negative price is rounded as its magnitude is, with up and down meaning away from
// and towards zero the other way round, so the rule reads the same on both sides of zero.
namespace pricelist {

enum class Direction : std::uint8_t { Up, Down, Nearest };

struct RoundingRule {
    // The prices the rule picks from are unit × k + ending, k = 0, 1, 2 ..., in hundredths:
    // a step of 0.05 is {5, 0}, the ending .99 {100, 99}, last digit 9 {10, 9}.
    std::int64_t unit = 1;
    std::int64_t ending = 0;
    Direction direction = Direction::Nearest;
};

// "0.05", "1:up", ".99", ".95:nearest", "x9:down": STEP[:DIRECTION] with STEP a positive
// amount as `locale` writes it (nearest by default), ".NN" an ending of the hundredths and
// "x9" a last digit of 9 (up by default). On a refusal, std::nullopt and `why` says why.
std::optional<RoundingRule> ParseRoundingRule(std::string_view text,
                                              const numbers::NumberConventions& locale,
                                              std::string& why);

// `cents` rounded by `rule`, or std::nullopt when no price of the rule lies in that
// direction (nothing at or below 0.50 ends in .99; such a price would be negative).
std::optional<std::int64_t> Rounded(std::int64_t cents, const RoundingRule& rule);

} // namespace pricelist
