#pragma once

#include "pricelist/CsvReader.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pricelist {

// What a column of a list holds: one of the six figures, or text of the user's own.
enum class Figure { Cost, Price, Profit, Markup, Margin, CostPercent };
constexpr std::size_t FigureCount = 6;
// The five a row can give; the cost price percent is only ever computed.
constexpr std::size_t InputCount = 5;

// "cost", "price", "profit", "markup", "margin", "cost_pct": the names of roles on the command
// line and of the columns a list gets appended.
std::string_view FigureName(Figure figure);
std::optional<Figure> FigureNamed(std::string_view name);

// A header chosen on the command line for a figure (--column=cost=EK).
struct ColumnChoice {
    Figure figure;
    std::string header;
};

// Where each figure stands in a list: the column of the header that names it, or a column
// appended after the list's own, in the order of Figure.
struct ListColumns {
    std::array<int, FigureCount> column{}; // index into the record; -1 until placed
    std::vector<Figure> appended;
    std::size_t ownColumns = 0;
};

// The header's fields as figures. A header names a figure by its role name, any case, or by
// the window's label for it ("Cost Price", "Selling Price", "Profit", "Mark Up%", "Margin %",
// "Cost Price %"), blanks and case not counting; a choice replaces those names for its figure.
// `given` holds the figures that the command line gives every row: a column that names one
// of them is refused, as is a figure named twice and a choice that names no column.
std::optional<ListColumns> PlaceFigures(std::span<const CsvField> header,
                                        std::span<const ColumnChoice> choices,
                                        const std::array<bool, InputCount>& given,
                                        CsvError& error);

} // namespace pricelist
