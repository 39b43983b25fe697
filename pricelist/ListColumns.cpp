#include "pricelist/ListColumns.h"

#include <algorithm>

namespace pricelist {

namespace {

struct FigureNames {
    std::string_view role;
    std::string_view label; // the window's, without blanks, lower case
};

// clang-format off
constexpr std::array<FigureNames, FigureCount> Names{{
    {"cost", "costprice"},
    {"price", "sellingprice"},
    {"profit", "profit"},
    {"markup", "markup%"},
    {"margin", "margin%"},
    {"cost_pct", "costprice%"},
}};
// clang-format on

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Blanks and case do not count in a header: "Mark Up %" is "markup%".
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
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    return lowered;
}

const ColumnChoice* ChoiceFor(Figure figure, std::span<const ColumnChoice> choices) {
    const auto found = std::find_if(choices.begin(), choices.end(),
                                    [figure](const ColumnChoice& c) { return c.figure == figure; });
    return found == choices.end() ? nullptr : &*found;
}

// The figure a header names, if any.
std::optional<Figure> Named(std::string_view header, std::span<const ColumnChoice> choices) {
    for (std::size_t i = 0; i < FigureCount; ++i) {
        const auto figure = static_cast<Figure>(i);
        if (const ColumnChoice* choice = ChoiceFor(figure, choices)) {
            if (Trimmed(header) == Trimmed(choice->header)) {
                return figure;
            }
            continue;
        }
        const std::string squeezed = Squeezed(header);
        if (squeezed == Names[i].label || Trimmed(header) == Names[i].role) {
            return figure;
        }
    }
    return std::nullopt;
}

} // namespace

std::string_view FigureName(Figure figure) {
    return Names[static_cast<std::size_t>(figure)].role;
}

std::optional<Figure> FigureNamed(std::string_view name) {
    for (std::size_t i = 0; i < FigureCount; ++i) {
        if (Trimmed(name) == Names[i].role) {
            return static_cast<Figure>(i);
        }
    }
    return std::nullopt;
}

std::optional<ListColumns> PlaceFigures(std::span<const CsvField> header,
                                        std::span<const ColumnChoice> choices,
                                        const std::array<bool, InputCount>& given,
                                        CsvError& error) {
    ListColumns columns;
    columns.column.fill(-1);
    columns.ownColumns = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        const auto figure = Named(header[i].value, choices);
        if (!figure) {
            continue;
        }
        const auto f = static_cast<std::size_t>(*figure);
        const std::string name(FigureName(*figure));
        if (columns.column[f] >= 0) {
            error = {header[i].line, header[i].column,
                     "a second column for the " + name + " (the first is column " +
                         std::to_string(columns.column[f] + 1) + ")"};
            return std::nullopt;
        }
        if (f < InputCount && given[f]) {
            error = {header[i].line, header[i].column,
                     "the " + name + " comes from this column and from --" + name +
                         "; give one of them"};
            return std::nullopt;
        }
        columns.column[f] = static_cast<int>(i);
    }
    for (const ColumnChoice& choice : choices) {
        if (columns.column[static_cast<std::size_t>(choice.figure)] < 0) {
            error = {1, 1,
                     "no column \"" + choice.header + "\" for --column=" +
                         std::string(FigureName(choice.figure)) + "=" + choice.header};
            return std::nullopt;
        }
    }
    for (std::size_t f = 0; f < FigureCount; ++f) {
        if (columns.column[f] < 0) {
            columns.column[f] = static_cast<int>(columns.ownColumns + columns.appended.size());
            columns.appended.push_back(static_cast<Figure>(f));
        }
    }
    return columns;
}

} // namespace pricelist
