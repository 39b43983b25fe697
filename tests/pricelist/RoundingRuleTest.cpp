/*
 * Checks how rounding rules are parsed from text and applied to amounts in whole cents.
 * ParseRoundingRule gives either a rule or nothing with a reason in why, and Rounded applies the
 * rule, giving no value where no price fits.
 */
#include "pricelist/RoundingRule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(RoundingRule, EachRuleRoundsInItsDirection) {
    struct Row {
        const char* name;
        const char* rule;
        std::int64_t cents;
        std::optional<std::int64_t> rounded;
    };
    // Steps default to nearest, endings to up. With .95:nearest, 8740 lies 45 above 8695 and 55
    // below 8795, so it goes down; 8750 goes up. Up and down follow the sign: -8774 goes up to
    // -8770.
    const Row rows[] = {
        {"StepNearestDown", "0.05", 8772, 8770},
        {"StepNearestUp", "0.05", 8773, 8775},
        {"StepTieAwayFromZero", "0.10", 8775, 8780},
        {"StepTieAwayFromZeroNegative", "0.10", -8775, -8780},
        {"StepUp", "0.05:up", 8771, 8775},
        {"StepDown", "0.05:down", 8774, 8770},
        {"StepUpNegativeGoesTowardsZero", "0.05:up", -8774, -8770},
        {"StepKeepsAMultiple", "1", 8800, 8800},
        {"WholeStep", "1", 8750, 8800},
        {"OneCentKeeps", "0.01", 8772, 8772},
        {"EndingUpDefault", ".99", 8772, 8799},
        {"EndingKeepsItsOwn", ".99", 8799, 8799},
        {"EndingUpFromJustAbove", ".99", 8800, 8899},
        {"EndingDown", ".99:down", 8772, 8699},
        {"EndingNearestDown", ".95:nearest", 8740, 8695},
        {"EndingNearestUp", ".95:nearest", 8750, 8795},
        {"EndingNinety", ".90", 8791, 8890},
        {"EndingUpFromZero", ".99", 0, 99},
        {"EndingDownBelowFirstHasNone", ".99:down", 50, std::nullopt},
        {"EndingDownNegativeGoesFurther", ".99:down", -8772, -8799},
        {"LastDigitNine", "x9", 8772, 8779},
        {"LastDigitNineDown", "x9:down", 8772, 8769},
        {"LastDigitNineKeeps", "x9", 8779, 8779},
        {"LastDigitNineAcrossTen", "x9", 8780, 8789},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string why;
        const auto rule = pricelist::ParseRoundingRule(row.rule, {}, why);
        // Must stop the test, because the next line dereferences the rule.
        ASSERT_TRUE(rule) << why;
        EXPECT_EQ(pricelist::Rounded(row.cents, *rule), row.rounded);
    }
}

TEST(RoundingRule, RefusesWhatIsNoRule) {
    // An ending takes exactly two digits, a step must be positive and whole cents, and a colon
    // needs text on both sides.
    for (const char* text :
         {"", "0", "-0.05", "0.001", ".9", ".999", "x8", "0.05:sideways", "0.05:", ":up", "abc"}) {
        SCOPED_TRACE(text);
        std::string why;
        EXPECT_FALSE(pricelist::ParseRoundingRule(text, {}, why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(RoundingRule, StepIsReadAsTheLocaleWritesIt) {
    numbers::NumberConventions german;
    german.decimalMark = ",";
    german.groupMark = ".";
    std::string why;
    const auto rule = pricelist::ParseRoundingRule("0,05", german, why);
    ASSERT_TRUE(rule) << why;
    // The unit is held in cents, so 0,05 becomes 5.
    EXPECT_EQ(rule->unit, 5);
}

} // namespace
