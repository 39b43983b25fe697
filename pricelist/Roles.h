#pragma once

#include "calc/Calculation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The six figures of a price row, in the order they are written everywhere: cost price,
// selling price, profit, mark-up %, margin %, cost price %. The first five can be given.
namespace pricelist {

enum class Role : std::uint8_t { Cost, Price, Profit, Markup, Margin, CostPercent };

inline constexpr std::size_t RoleCount = 6;
inline constexpr std::size_t InputCount = 5;

inline constexpr std::array<Role, RoleCount> AllRoles = {
    Role::Cost, Role::Price, Role::Profit, Role::Markup, Role::Margin, Role::CostPercent};

constexpr std::size_t IndexOf(Role role) {
    return static_cast<std::size_t>(role);
}

// The name an option and a column header give the role: "cost", "price", "profit",
// "markup", "margin", "cost_pct".
std::string_view NameOf(Role role);
// The role `name` gives (exactly as NameOf writes it), if any.
std::optional<Role> RoleNamed(std::string_view name);
// What the window calls the role's field: "Cost Price", "Selling Price", "Profit",
// "Mark Up%", "Margin %", "Cost Price %".
std::string_view LabelOf(Role role);
// The calculation value that holds the role's figure.
Decimal CalculationValues::*ValueOf(Role role);

} // namespace pricelist
