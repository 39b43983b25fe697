/*
 * Turns a rounding option into a unit, an ending and a direction, and applies them to prices in
 * whole hundredths. ParseRoundingRule splits off the direction and leaves the rest to RuleOf,
 * which knows three forms and gives each its default direction. Rounded deals with the sign and
 * passes the magnitude to RoundedMagnitude, where integer division finds the neighbouring prices.
 */
#include "pricelist/RoundingRule.h"

namespace pricelist {

namespace {

std::optional<Direction> DirectionNamed(std::string_view name) {
    if (name == "up") {
        return Direction::Up;
    }
    if (name == "down") {
        return Direction::Down;
    }
    if (name == "nearest") {
        return Direction::Nearest;
    }
    return std::nullopt;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// ".99" or ",99": an ending of the hundredths.
std::optional<std::int64_t> EndingOf(std::string_view body) {
    // Exactly three characters, so "0.99" is no ending and goes on to be read as a step.
    if (body.size() == 3 && (body[0] == '.' || body[0] == ',') && IsDigit(body[1]) &&
        IsDigit(body[2])) {
        return (body[1] - '0') * 10 + (body[2] - '0');
    }
    return std::nullopt;
}

std::optional<RoundingRule> RuleOf(std::string_view body, const numbers::NumberConventions& locale,
                                   std::string& why) {
    if (body == "x9" || body == "X9") {
        return RoundingRule{.unit = 10, .ending = 9, .direction = Direction::Up};
    }
    // Tried before the refusal of a leading point below, which would otherwise turn ".99" away.
    if (const auto ending = EndingOf(body)) {
        return RoundingRule{.unit = 100, .ending = *ending, .direction = Direction::Up};
    }
    // ".9" would read as a step of 0.90 where an ending was meant.
    if (!body.empty() && (body.front() == '.' || body.front() == ',')) {
        why = "an ending is a point and two digits, such as .99";
        return std::nullopt;
    }
    // A step is an amount like any other: read as the cost price field reads one, unsigned.
    static const auto step = numbers::NumericPicture::Parse("n11.2");
    const auto cents = step->Read(body, locale, numbers::Quantity::Amount);
    // Zero is refused along with negative amounts, since RoundedMagnitude divides by the unit.
    if (!cents || *cents <= 0) {
        why = "a step is a positive amount with at most two decimals, such as 0.05 or 1";
        return std::nullopt;
    }
    return RoundingRule{.unit = *cents, .ending = 0, .direction = Direction::Nearest};
}

// The price of the rule nearest `cents` (not negative) in `direction`.
std::optional<std::int64_t> RoundedMagnitude(std::int64_t cents, const RoundingRule& rule,
                                             Direction direction) {
    const std::int64_t unit = rule.unit;
    const std::int64_t ending = rule.ending;
    // For 8772 with unit 100 and ending 99, up is 99 + (8673 + 99) / 100 * 100 = 8799 and down is
    // 99 + 8673 / 100 * 100 = 8699; nearest takes 8799, 27 away against 73.
    const std::int64_t up =
        cents <= ending ? ending : ending + (cents - ending + unit - 1) / unit * unit;
    // k starts at 0, so no price lies below the ending itself: 50 has no .99 price under it, and
    // nearest then takes the one above.
    const bool hasDown = cents >= ending;
    const std::int64_t down = hasDown ? ending + (cents - ending) / unit * unit : 0;
    switch (direction) {
    case Direction::Up:
        return up;
    case Direction::Down:
        return hasDown ? std::optional(down) : std::nullopt;
    case Direction::Nearest:
        // Choice: a tie goes to the larger magnitude, away from zero, as money rounds.
        return hasDown && cents - down < up - cents ? down : up;
    }
    return up;
}

} // namespace

std::optional<RoundingRule> ParseRoundingRule(std::string_view text,
                                              const numbers::NumberConventions& locale,
                                              std::string& why) {
    std::string_view body = text;
    std::optional<Direction> direction;
    // Splits at the last colon; "1:" is refused, because an empty direction matches no name.
    if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        body = text.substr(0, colon);
        direction = DirectionNamed(text.substr(colon + 1));
        if (!direction) {
            why = "the direction is up, down or nearest";
            return std::nullopt;
        }
    }
    auto rule = RuleOf(body, locale, why);
    if (rule && direction) {
        rule->direction = *direction;
    }
    return rule;
}

std::optional<std::int64_t> Rounded(std::int64_t cents, const RoundingRule& rule) {
    if (cents >= 0) {
        return RoundedMagnitude(cents, rule, rule.direction);
    }
    // -150 rounded up to an ending of .99 is 150 rounded down, 99, and so -99; -50 rounded up
    // finds no price, as 50 has none below it.
    const Direction mirrored = rule.direction == Direction::Up     ? Direction::Down
                               : rule.direction == Direction::Down ? Direction::Up
                                                                   : Direction::Nearest;
    const auto magnitude = RoundedMagnitude(-cents, rule, mirrored);
    return magnitude ? std::optional(-*magnitude) : std::nullopt;
}

} // namespace pricelist
