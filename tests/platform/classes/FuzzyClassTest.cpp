/*
 * Checks that FuzzyClass maps numbered options to two switches: option 1 drives NoCase, option 2
 * drives WordOnly, a nonzero value means on, and the other numbers tried change nothing.
 */
#include "platform/classes/FuzzyClass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct OptionRow {
    std::string_view name;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> options;
    bool noCase;
    bool wordOnly;
};

TEST(FuzzyClass, OptionsAfterInit) {
    const OptionRow rows[] = {
        {"InitLeavesBothOff", {}, false, false},
        {"AsTheFrameSetsThem", {{1, 1}, {2, 0}}, true, false},
        {"AnyNonZeroValueIsOn", {{1, 7}, {2, 255}}, true, true},
        {"ZeroSwitchesOff", {{1, 1}, {2, 1}, {1, 0}}, false, true},
        {"OtherNumbersIgnored", {{0, 1}, {3, 1}, {255, 1}}, false, false},
    };
    for (const OptionRow& row : rows) {
        SCOPED_TRACE(row.name);
        FuzzyClass matcher;
        // Both switches go on before Init, so the row without options passes only if Init turns
        // them off.
        matcher.SetOption(1, 1);
        matcher.SetOption(2, 1);
        matcher.Init();
        // Options apply in order and the last value wins: {1,1}, {2,1}, {1,0} ends with NoCase off
        // and WordOnly on.
        for (auto [option, value] : row.options) {
            matcher.SetOption(option, value);
        }
        EXPECT_EQ(matcher.NoCase(), row.noCase);
        EXPECT_EQ(matcher.WordOnly(), row.wordOnly);
        matcher.Kill();
    }
}

} // namespace
