/*
 * Matches header fields to roles and gives every role a column index. PlaceRoles asks Named about
 * each field, which compares it with the choice made for a role or, without one, with the role's
 * own names. Three passes follow each other: the header's fields, the choices that matched none of
 * them, and the roles left to append.
 */
#include "pricelist/ListColumns.h"

#include <algorithm>

namespace pricelist {

namespace {

// Folds ASCII letters only, whatever the locale; the bytes of a UTF-8 letter pass unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Squeezed(std::string_view text) {
    std::string squeezed;
    for (const char c : text) {
        if (c != ' ' && c != '\t') {
            squeezed += Lower(c);
        }
    }
    return squeezed;
}

std::string Trimmed(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) {
        return {};
    }
    // A non-blank character was found above, so the search from the end finds one too.
    text = text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    return lowered;
}

const ColumnChoice* ChoiceFor(Role role, std::span<const ColumnChoice> choices) {
    const auto found = std::find_if(choices.begin(), choices.end(),
                                    [role](const ColumnChoice& c) { return c.first == role; });
    return found == choices.end() ? nullptr : &*found;
}

// The role a header names, if any.
std::optional<Role> Named(std::string_view header, std::span<const ColumnChoice> choices) {
    for (const Role role : AllRoles) {
        // A role with a choice is compared with that alone; its usual names no longer count.
        if (const ColumnChoice* choice = ChoiceFor(role, choices)) {
            if (Trimmed(header) == Trimmed(choice->second)) {
                return role;
            }
        } else if (Trimmed(header) == NameOf(role) || Squeezed(header) == Squeezed(LabelOf(role))) {
            return role;
        }
    }
    return std::nullopt;
}

std::string OptionName(Role role) {
    return "--" + std::string(NameOf(role));
}

} // namespace

std::optional<ListColumns> PlaceRoles(std::span<const CsvField> header,
                                      std::span<const ColumnChoice> choices,
                                      const std::array<bool, InputCount>& given, CsvError& error) {
    // The largest size_t marks a role without a column; 0 could not, being the first column's
    // index.
    constexpr std::size_t None = ~std::size_t{0};
    ListColumns columns;
    columns.column.fill(None);
    for (std::size_t i = 0; i < header.size(); ++i) {
        const auto role = Named(header[i].value, choices);
        if (!role) {
            continue;
        }
        const std::size_t r = IndexOf(*role);
        const std::string label(LabelOf(*role));
        if (columns.column[r] != None) {
            error = {header[i].line, header[i].column,
                     "a second column of " + label + " (the first is at column " +
                         std::to_string(header[columns.column[r]].column) + ")"};
            return std::nullopt;
        }
        // Only roles with an index below InputCount have an entry in `given`, so the range is
        // tested first.
        if (r < InputCount && given[r]) {
            error = {header[i].line, header[i].column,
                     label + " comes from this column and from " + OptionName(*role) +
                         ": give one of them"};
            return std::nullopt;
        }
        columns.column[r] = i;
    }
    for (const auto& [role, name] : choices) {
        if (columns.column[IndexOf(role)] == None) {
            // There is no field to point at, so the message gives the start of the header's line.
            // The header must have at least one field.
            error = {header.front().line, 1,
                     "no column \"" + name + "\" for --column=" + std::string(NameOf(role)) + "=" +
                         name};
            return std::nullopt;
        }
    }
    for (const Role role : AllRoles) {
        if (columns.column[IndexOf(role)] == None) {
            // Appended columns are numbered on from the header: with three fields and two roles
            // missing, those get 3 and 4.
            columns.column[IndexOf(role)] = header.size() + columns.appended.size();
            columns.appended.push_back(role);
        }
    }
    return columns;
}

} // namespace pricelist
