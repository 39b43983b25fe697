#pragma once

#include "ui/Zentavo003Window.h"

#include <cstddef>
#include <string_view>

// Named identifiers of the calculator window's controls, derived from its control table at
// compile time. A constant is the control's name without "?" and with ":" turned into "_"
// (?Line1:2 is Line1_2); its value is the control's row, 1.. in declaration order. A
// constant whose control the table lacks does not compile.
namespace zentavo003 {

// Whether two control names make the same constant: "?Line1:2", "Line1:2" and "Line1_2" do.
constexpr bool SameConstant(std::string_view a, std::string_view b) {
    const auto bare = [](std::string_view name) {
        return name.starts_with('?') ? name.substr(1) : name;
    };
    const auto constantChar = [](char c) { return c == ':' ? '_' : c; };
    a = bare(a);
    b = bare(b);
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (constantChar(a[i]) != constantChar(b[i])) {
            return false;
        }
    }
    return true;
}

// The identifier of the control whose constant is `constant`, or 0 when there is none.
constexpr int IdOf(std::string_view constant) {
    for (std::size_t i = 0; i < ControlRows.size(); ++i) {
        if (SameConstant(ControlRows[i].def.name, constant)) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

consteval int RequireId(std::string_view constant) {
    const int id = IdOf(constant);
    if (id == 0) {
        throw "no control of the calculator window has this constant";
    }
    return id;
}

constexpr bool ConstantsAreUnique() {
    for (std::size_t i = 0; i < ControlRows.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (SameConstant(ControlRows[i].def.name, ControlRows[j].def.name)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(ConstantsAreUnique(), "two controls would share one constant");

} // namespace zentavo003

// Choice: a macro, so that a constant's spelling is the very name it is looked up by.
#define ZENTAVO003_CONTROL(constant)                                                               \
    inline constexpr int constant = zentavo003::RequireId(#constant)

namespace Controls {
ZENTAVO003_CONTROL(Line1);
ZENTAVO003_CONTROL(Line2);
ZENTAVO003_CONTROL(String1);
ZENTAVO003_CONTROL(CostPrice);
ZENTAVO003_CONTROL(ProfitLM);
ZENTAVO003_CONTROL(String2);
ZENTAVO003_CONTROL(SellingPrice);
ZENTAVO003_CONTROL(Line4);
ZENTAVO003_CONTROL(Line5);
ZENTAVO003_CONTROL(Line6);
ZENTAVO003_CONTROL(Line7);
ZENTAVO003_CONTROL(Line1_2);
ZENTAVO003_CONTROL(Line8);
ZENTAVO003_CONTROL(String3);
ZENTAVO003_CONTROL(Prompt1);
ZENTAVO003_CONTROL(String4);
ZENTAVO003_CONTROL(GP_Markup);
ZENTAVO003_CONTROL(GP_Margin);
ZENTAVO003_CONTROL(String5);
ZENTAVO003_CONTROL(Line2_2);
ZENTAVO003_CONTROL(Close);
ZENTAVO003_CONTROL(Button2); // Clear
ZENTAVO003_CONTROL(Button3); // Calculate
ZENTAVO003_CONTROL(Image1);
ZENTAVO003_CONTROL(String6);
ZENTAVO003_CONTROL(CostPricePercent_Prompt);
ZENTAVO003_CONTROL(CostPricePercent);
ZENTAVO003_CONTROL(Box1);
ZENTAVO003_CONTROL(Prompt3);
ZENTAVO003_CONTROL(Group1);
ZENTAVO003_CONTROL(String7);
ZENTAVO003_CONTROL(Line2_3);
ZENTAVO003_CONTROL(String8); // the website address
ZENTAVO003_CONTROL(Group2);
} // namespace Controls

#undef ZENTAVO003_CONTROL
