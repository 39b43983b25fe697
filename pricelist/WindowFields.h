#pragma once

#include "pricelist/Roles.h"

#include <string_view>

namespace pricelist {

// What the window's entry field of a role is: its display picture, whether it holds a
// percent, and its spoken name. Taken from the window definition, so a row is read with
// the same limits as a field.
struct WindowField {
    std::string_view picture;
    bool percent = false;
    std::string_view label;
};

const WindowField& WindowFieldOf(Role role);

} // namespace pricelist
