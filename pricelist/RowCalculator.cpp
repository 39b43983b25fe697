/*
 * Works out one price row from exactly two given figures. Calculate is the way in: Read finds the
 * two, reads their texts and runs the solving case for the pair, Checked looks for a result that
 * is undefined or too large, and RoundPrice, when a rule applies, replaces the computed price and
 * solves again from it. Each step stops at its first fault with the error filled in, and the
 * result is marked ok only after the last. The constructor prepares the field pictures by role, so
 * that reading a row needs no parsing of pictures.
 */
#include "pricelist/RowCalculator.h"

#include "numbers/RefusalWords.h"
#include "pricelist/WindowFields.h"

#include <utility>

namespace pricelist {

namespace {

// The solving case for the two roles given (the lower first), 0 for a pair the window does
// not calculate.
int CaseFor(Role first, Role second) {
    // Each pair is listed in one order only, so the roles must come in the order of Role; (Margin,
    // Price) would give 0. Read collects them that way.
    constexpr std::pair<std::pair<Role, Role>, int> Cases[] = {
        {{Role::Price, Role::Margin}, 1}, {{Role::Price, Role::Profit}, 2},
        {{Role::Cost, Role::Profit}, 3},  {{Role::Cost, Role::Markup}, 4},
        {{Role::Cost, Role::Price}, 5},   {{Role::Cost, Role::Margin}, 6},
    };
    for (const auto& [pair, number] : Cases) {
        if (pair == std::pair(first, second)) {
            return number;
        }
    }
    return 0;
}

// The window's rule for the pairs it calculates nothing from, as its instructions and the
// mark-up field's tip state it.
std::string UnsupportedReason(Role first, Role second) {
    // Selling price with mark-up is the one refused pair that does contain a price, so the general
    // sentence would be untrue for it.
    const std::string why = first == Role::Price && second == Role::Markup
                                ? "a Mark Up% needs a Cost Price"
                                : "the Cost Price or the Selling Price must always be one of "
                                  "the two values";
    return "nothing calculated from " + std::string(LabelOf(first)) + " and " +
           std::string(LabelOf(second)) + ": " + why;
}

// The reverse of ValueOf, to name the figure a solving case's target stands for. A target that no
// role holds is reported as the cost price %.
Role RoleOf(Decimal CalculationValues::*value) {
    for (const Role role : AllRoles) {
        if (ValueOf(role) == value) {
            return role;
        }
    }
    return Role::CostPercent;
}

bool IsBlankText(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

RowError ErrorOf(Problem problem, std::optional<Role> role, std::string reason) {
    return {.problem = problem, .role = role, .reason = std::move(reason)};
}

} // namespace

// `latinDigits_` looks at `locale_` and not at the parameter, which has been moved from by then;
// this relies on `locale_` being declared before it.
RowCalculator::RowCalculator(numbers::NumberConventions locale,
                             std::optional<RoundingRule> rounding)
    : locale_(std::move(locale)), rounding_(rounding), latinDigits_(locale_.zeroDigit == "0") {
    fields_.reserve(RoleCount);
    // Filled in the order of AllRoles, because ReadOne finds a role's field by IndexOf.
    for (const Role role : AllRoles) {
        const WindowField& field = WindowFieldOf(role);
        // The definition's pictures are fixed; the window reads them the same way.
        fields_.push_back({*numbers::NumericPicture::Parse(field.picture),
                           field.percent ? numbers::Quantity::Percent : numbers::Quantity::Amount});
    }
}

// Reads one text into `value` through the picture of the role's field. On a refusal it sorts the
// reader's reason into one of three problems, and adds the largest amount allowed when the number
// was too large.
bool RowCalculator::ReadOne(Role role, std::string_view text, Decimal& value,
                            RowError& error) const {
    const Field& field = fields_[IndexOf(role)];
    // Empty text counts as blank too, and is refused here before the reader sees it.
    if (IsBlankText(text)) {
        error = ErrorOf(Problem::Unreadable, role, "no number given");
        return false;
    }
    const numbers::ReadResult read =
        field.picture.Check(text, locale_, field.quantity, value.MaxCents());
    if (read && value.SetCents(*read.cents)) {
        return true;
    }
    // The bound given keeps a number that is read within what the value holds.
    const numbers::Refusal refusal = read ? numbers::Refusal::TooLarge : read.refusal;
    const Problem problem = refusal == numbers::Refusal::TwoReadings ? Problem::ReadsTwoWays
                            : refusal == numbers::Refusal::TooLarge  ? Problem::TooLarge
                                                                     : Problem::Unreadable;
    std::string reason =
        (read ? numbers::RefusalWords(refusal) : numbers::RefusalWords(read)).toStdString();
    if (problem == Problem::TooLarge) {
        reason += ": at most " + WrittenCents(value.MaxCents());
    }
    error = ErrorOf(problem, role, std::move(reason));
    return false;
}

int RowCalculator::Read(const RowInputs& inputs, CalculationValues& values, RowError& error) const {
    std::array<Role, 2> given{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < InputCount; ++i) {
        if (inputs[i]) {
            // A third or later value overwrites the second slot while the count goes on rising.
            // With three given, `given` stays within its two places and the message still says "(3
            // given)".
            given[count < 2 ? count : 1] = AllRoles[i];
            ++count;
        }
    }
    if (count != 2) {
        error = ErrorOf(Problem::InputCount, std::nullopt,
                        "give exactly two of cost price, selling price, profit, mark-up and "
                        "margin (" +
                            std::to_string(count) + " given)");
        return 0;
    }
    const int solvingCase = CaseFor(given[0], given[1]);
    if (solvingCase == 0) {
        error =
            ErrorOf(Problem::UnsupportedPair, std::nullopt, UnsupportedReason(given[0], given[1]));
        return 0;
    }
    // Both texts are read before the case runs. If both are bad, the error names the role that
    // comes first in Role, whatever the order of the columns.
    for (const Role role : given) {
        if (!ReadOne(role, *inputs[IndexOf(role)], values.*ValueOf(role), error)) {
            return 0;
        }
    }
    RunSolvingCase(solvingCase, values);
    return solvingCase;
}

// The first result of the case that is undefined or too large names the fault: the results
// after it are marked because they were computed from it.
bool RowCalculator::Checked(const CalculationValues& values, int solvingCase,
                            RowError& error) const {
    // Goes through the targets in the order SolvingCaseTargets gives them, on which naming the
    // right figure depends.
    for (const auto target : SolvingCaseTargets(solvingCase)) {
        const Decimal& value = values.*target;
        const Role role = RoleOf(target);
        if (value.Undefined()) {
            error = ErrorOf(Problem::Undefined, role,
                            "cannot be calculated: it comes from a division by zero");
            return false;
        }
        if (value.Overflowed()) {
            error = ErrorOf(Problem::Overflowed, role,
                            "too large to calculate: at most " + WrittenCents(value.MaxCents()));
            return false;
        }
    }
    return true;
}

// Rounds a computed selling price, then works the row out again from the cost price and
// that price, as the window's cost-and-price case does.
bool RowCalculator::RoundPrice(CalculationValues& values, RowResult& result,
                               const RowInputs& inputs) const {
    const std::int64_t computed = values.SellingPrice.Cents();
    const auto shelf = Rounded(computed, *rounding_);
    // Starts from fresh values and takes over only the cost price, so that no figure worked out
    // from the unrounded price stays behind.
    CalculationValues realised;
    realised.CostPrice = values.CostPrice;
    if (!shelf) {
        result.error =
            ErrorOf(Problem::NoRoundedPrice, Role::Price,
                    "no price of the rounding rule lies that way from " + WrittenCents(computed));
        return false;
    }
    // Rounding up can carry a price that fitted past the largest the value holds.
    if (!realised.SellingPrice.SetCents(*shelf)) {
        result.error = ErrorOf(Problem::Overflowed, Role::Price,
                               "too large to calculate: at most " +
                                   WrittenCents(realised.SellingPrice.MaxCents()));
        return false;
    }
    const int costAndPrice = CaseFor(Role::Cost, Role::Price);
    RunSolvingCase(costAndPrice, realised);
    if (!Checked(realised, costAndPrice, result.error)) {
        return false;
    }
    // Calculate comes here only when the cost price and no selling price was given, so at most one
    // of these three was asked for. With cost 50.00 and margin 43.00 the computed price is 87.72;
    // a shelf price of 87.00 realises 4253, below 4300, and is noted.
    for (const Role asked : {Role::Profit, Role::Markup, Role::Margin}) {
        const std::int64_t realisedCents = (realised.*ValueOf(asked)).Cents();
        if (inputs[IndexOf(asked)] && realisedCents < (values.*ValueOf(asked)).Cents()) {
            result.belowAsked = BelowAsked{.role = asked,
                                           .askedCents = (values.*ValueOf(asked)).Cents(),
                                           .realisedCents = realisedCents,
                                           .computedPriceCents = computed,
                                           .shelfPriceCents = *shelf};
        }
    }
    // Replaced only now, since the comparison above needs the asked figures still in `values`.
    values = realised;
    return true;
}

RowResult RowCalculator::Calculate(const RowInputs& inputs) const {
    RowResult result;
    // A reference into the result, so what Read and RoundPrice store is what the caller gets.
    // After a fault the figures may be half filled; they count only when `ok` is set.
    CalculationValues& values = result.figures;
    const int solvingCase = Read(inputs, values, result.error);
    if (solvingCase == 0 || !Checked(values, solvingCase, result.error)) {
        return result;
    }
    // Only a price the row computed is rounded; a given one is the price asked for.
    if (rounding_ && inputs[IndexOf(Role::Cost)] && !inputs[IndexOf(Role::Price)] &&
        !RoundPrice(values, result, inputs)) {
        return result;
    }
    result.ok = true;
    return result;
}

// Adds to the end of `out` and leaves what it holds, so a caller can build a longer text in one
// string.
void RowCalculator::AppendWritten(std::string& out, const Decimal& value) const {
    if (!latinDigits_) {
        out += numbers::WrittenNumber(value.ToString(), locale_);
        return;
    }
    // The same text as WrittenNumber gives, without its detour through code points.
    std::int64_t cents = value.Cents();
    if (cents < 0) {
        out += locale_.minus;
    }
    // Negated as unsigned, because the lowest std::int64_t has no positive counterpart.
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    std::uint64_t whole = magnitude / 100;
    // Filled from the back, as the division yields the last digit first. The whole part has at
    // most 17 digits, so 24 places are enough.
    char digits[24];
    char* end = digits + sizeof digits;
    char* begin = end;
    // Runs at least once, so that 5 cents are written with a leading zero: "0", the decimal mark,
    // then "05".
    do {
        *--begin = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    out.append(begin, end);
    out += locale_.decimalMark;
    const auto hundredths = static_cast<unsigned>(magnitude % 100);
    out += static_cast<char>('0' + hundredths / 10);
    out += static_cast<char>('0' + hundredths % 10);
}

std::string RowCalculator::Written(const Decimal& value) const {
    std::string out;
    AppendWritten(out, value);
    return out;
}

// Puts bare cents into a Decimal so that the amounts in messages are written just as the figures
// of a row are.
std::string RowCalculator::WrittenCents(std::int64_t cents) const {
    Decimal value(18);
    (void)value.SetCents(cents);
    return Written(value);
}

// Takes its numbers from `below` alone: by the time a row is returned, its figures hold the shelf
// price and no longer the computed price or the asked figure.
std::string RowCalculator::Note(const BelowAsked& below) const {
    return "the shelf price " + WrittenCents(below.shelfPriceCents) + " gives " +
           std::string(LabelOf(below.role)) + " " + WrittenCents(below.realisedCents) +
           ", below the " + WrittenCents(below.askedCents) + " asked (computed price " +
           WrittenCents(below.computedPriceCents) + ")";
}

} // namespace pricelist
