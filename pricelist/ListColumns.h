#pragma once

#include "pricelist/CsvReader.h"
#include "pricelist/Roles.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace pricelist {

// A header chosen on the command line for a role (--column=cost=EK).
using ColumnChoice = std::pair<Role, std::string>;

// Where each role's figure stands in a list: the column whose header names it, or a column
// appended after the list's own, in the order of the roles.
struct ListColumns {
    std::array<std::size_t, RoleCount> column{};
    std::vector<Role> appended;
};

// The header's fields as roles. A header names a role by its name (NameOf) or by the window's
// label for it (LabelOf), blanks around and case not counting, and blanks inside not counting
// in a label ("Mark Up %" is "Mark Up%"); a choice replaces those names for its role. `given`
// holds the roles that the command line gives every row: a column of one of them is refused,
// as is a role named twice and a choice that names no column.
std::optional<ListColumns> PlaceRoles(std::span<const CsvField> header,
                                      std::span<const ColumnChoice> choices,
                                      const std::array<bool, InputCount>& given, CsvError& error);

} // namespace pricelist
