/*
 * Keeps what belongs to each role in tables indexed by IndexOf, so that a lookup is one array
 * access and only RoleNamed searches. The window's fields are matched to the roles at compile
 * time, by comparing member pointers of CalculationValues. A role left without a picture or a
 * label stops the build.
 */
#include "pricelist/Roles.h"

#include "pricelist/WindowFields.h"
#include "ui/Zentavo003Window.h"

namespace pricelist {

namespace {

using V = CalculationValues;

// Must stay in the order of Role: WindowFields and ValueOf take the entry at a role's index.
constexpr std::array<Decimal V::*, RoleCount> Values = {&V::CostPrice, &V::SellingPrice,
                                                        &V::ProfitLM,  &V::GP_Markup,
                                                        &V::GP_Margin, &V::CostPricePercent};

constexpr std::array<std::string_view, RoleCount> Names = {"cost",   "price",  "profit",
                                                           "markup", "margin", "cost_pct"};

// The window definition's entry rows, found by the value each one shows.
constexpr std::array<WindowField, RoleCount> WindowFields = [] {
    std::array<WindowField, RoleCount> fields{};
    for (std::size_t i = 0; i < RoleCount; ++i) {
        for (const zentavo003::ControlRow& row : zentavo003::ControlRows) {
            // A row whose value belongs to no role is passed over; of two rows showing the same
            // value, the later would win.
            if (row.value == Values[i]) {
                fields[i] = {row.def.picture, row.def.percent, row.def.accessibleName};
            }
        }
    }
    return fields;
}();

// An unmatched role keeps the empty views of its default WindowField, which is what this looks
// for.
constexpr bool EveryRoleHasAField() {
    for (const WindowField& field : WindowFields) {
        if (field.picture.empty() || field.label.empty()) {
            return false;
        }
    }
    return true;
}
static_assert(EveryRoleHasAField(), "every figure of a row is a field of the window");

} // namespace

std::string_view NameOf(Role role) {
    return Names[IndexOf(role)];
}

std::optional<Role> RoleNamed(std::string_view name) {
    for (const Role role : AllRoles) {
        if (Names[IndexOf(role)] == name) {
            return role;
        }
    }
    return std::nullopt;
}

std::string_view LabelOf(Role role) {
    return WindowFields[IndexOf(role)].label;
}

Decimal CalculationValues::*ValueOf(Role role) {
    return Values[IndexOf(role)];
}

const WindowField& WindowFieldOf(Role role) {
    return WindowFields[IndexOf(role)];
}

} // namespace pricelist
