#pragma once

#include "calc/Calculation.h"
#include "platform/toolkit/Text1252.h"
#include "platform/toolkit/WindowDefinition.h"
#include "ui/Website.h"

#include <array>
#include <cstddef>
#include <string_view>

// The calculator window as data: the window and its 34 controls, texts in Windows-1252.
//
// The control table is the one source of two facts the rest of the program needs:
// - identifiers: a control's identifier is its row, 1.. (a group's members are declared
//   right after the group); Zentavo003Controls.h derives the named constants from the
//   rows at compile time, so moving or renaming a control leaves no stale number behind.
// - bindings: each entry row names the calculation value it shows and edits, and
//   Bindings() lists those values in entry order, the form toolkit::Window takes them in.
//   Every entry is bound and no value twice; the build fails otherwise.
namespace zentavo003 {

struct ControlRow {
    toolkit::ControlDef def;
    // entry: the value the field shows and edits; nothing for every other kind
    Decimal CalculationValues::*value = nullptr;
};

// The colours, styles and row shapes the table is written in.
namespace rows {

using toolkit::Bold;
using toolkit::ControlKind;
using toolkit::FontSpec;
using toolkit::Justify;
using toolkit::Thinnest;

inline constexpr std::uint32_t Orange = 0xF77B03;
inline constexpr std::uint32_t Grey = 0x808080;
inline constexpr std::uint32_t White = 0xFFFFFF;
inline constexpr std::uint32_t Black = 0x000000;
inline constexpr std::uint32_t DarkGreen = 0x006400;
inline constexpr std::uint32_t DarkGoldenrod = 0xB8860B;
inline constexpr std::uint32_t DarkKhaki = 0xBDB76B;
inline constexpr std::uint32_t PaleLemon = 0xFFFACD;
inline constexpr std::uint32_t LightKhaki = 0xD9D7A3;
// A refused entry or calculation flashes its fields white on this red.
inline constexpr std::uint32_t WarningRed = 0xC62828;

inline constexpr auto Website = toolkit::Windows1252FromUtf8(ZentavoWebsiteUtf8);
static_assert(Website.ok, "ZENTAVO_WEBSITE must be UTF-8 that Windows-1252 can show");

inline constexpr FontSpec LabelFont{.weight = Bold};
inline constexpr FontSpec WhiteFieldFont{.points = 8, .color = Black};
inline constexpr FontSpec GreenFieldFont{
    .typeface = "Microsoft Sans Serif", .weight = Bold, .color = White};
inline constexpr FontSpec GoldFieldFont = GreenFieldFont;
inline constexpr FontSpec CaptionFont{
    .typeface = "Segoe Print", .points = 14, .weight = Bold, .color = White};
inline constexpr FontSpec PromptBoldFont{.typeface = "Microsoft Sans Serif", .weight = Bold};

constexpr ControlRow Line(std::string_view name, int x, int y, int w, int h, std::uint32_t color,
                          int width) {
    return {.def = {.kind = ControlKind::Line,
                    .name = name,
                    .x = x,
                    .y = y,
                    .w = w,
                    .h = h,
                    .color = color,
                    .lineWidth = width}};
}

constexpr ControlRow Label(std::string_view name, int x, int y, std::string_view text) {
    return {.def = {.kind = ControlKind::Text,
                    .name = name,
                    .x = x,
                    .y = y,
                    .text = text,
                    .font = LabelFont}};
}

// The two styles of the fields that take input; both turn white on orange with the focus.
struct FieldStyle {
    FontSpec font;
    std::uint32_t background;
};
inline constexpr FieldStyle WhiteFieldStyle{WhiteFieldFont, White};
inline constexpr FieldStyle GreenFieldStyle{GreenFieldFont, DarkGreen};

constexpr ControlRow Field(std::string_view name, Decimal CalculationValues::*value, int x, int y,
                           std::string_view picture, const FieldStyle& style,
                           std::string_view spoken, std::string_view tooltip = {}) {
    return {.def = {.kind = ControlKind::Entry,
                    .name = name,
                    .x = x,
                    .y = y,
                    .w = 60,
                    .h = 12,
                    .font = style.font,
                    .color = style.background,
                    .focusColor = White,
                    .focusBackground = Orange,
                    .picture = picture,
                    .tooltip = tooltip,
                    .accessibleName = spoken,
                    .justify = Justify::Center},
            .value = value};
}

// A field whose value is a percent.
constexpr ControlRow Percent(ControlRow field) {
    field.def.percent = true;
    return field;
}

constexpr ControlRow Button(std::string_view name, int x, std::string_view text,
                            std::string_view icon, std::string_view tip) {
    return {.def = {.kind = ControlKind::Button,
                    .name = name,
                    .x = x,
                    .y = 222,
                    .w = 60,
                    .h = 22,
                    .text = text,
                    .color = DarkKhaki,
                    .image = icon,
                    .tooltip = tip,
                    .statusMessage = tip}};
}

inline constexpr std::string_view Instructions =
    "Enter a value in any two variables that are linked together with an orange line and then "
    "press Calculate. The system will calculate Cost Price, Profit and Selling Price in your "
    "country's currency, exclusive of any Purchase or Sales Taxes.   The Cost Price or the "
    "Selling Price must always be one of the two variables selected."
    "\r\n\r\n"
    "Zentavo is free and provided as is: use it at your own discretion and risk. Its maker "
    "and the maker's officers, agents or employees are not liable for any punitive, "
    "incidental, indirect or consequential damage arising from its use.";

inline constexpr std::string_view MarkupTip =
    "The Mark Up% calculated as a % of the Cost Price.  If you enter a value in this field, then "
    "you must insert a value in the Cost Price field.";

using V = CalculationValues;

} // namespace rows

// clang-format off
inline constexpr auto ControlRows = [] {
    using namespace rows;
    return std::to_array<ControlRow>({
    Line("?Line1", 193, 59, 204, 0, Orange, 2),
    Line("?Line2", 397, 59, 0, 16, Orange, 2),
    // Texts are the program's own, blanks included: "Cost Price " ends in one.
    Label("?String1", 173, 81, "Cost Price "),
    Field("?CostPrice", &V::CostPrice, 163, 93, "n-11.2", WhiteFieldStyle, "Cost Price"),
    Field("?ProfitLM", &V::ProfitLM, 262, 93, "n-10.2", GreenFieldStyle, "Profit"),
    Label("?String2", 372, 80, "Selling Price"),
    Field("?SellingPrice", &V::SellingPrice, 366, 93, "n-10.2", WhiteFieldStyle, "Selling Price"),
    Line("?Line4", 230, 100, 26, 0, Orange, 2),
    Line("?Line5", 331, 100, 28, 0, Orange, 2),
    Line("?Line6", 193, 110, 0, 38, Orange, 2),
    Line("?Line7", 227, 106, 137, 40, Orange, 2),
    Line("?Line1:2", 293, 132, 0, 41, Grey, Thinnest),
    Line("?Line8", 397, 110, 0, 37, Orange, 2),
    Label("?String3", 277, 80, "Profit"),
    // Shows nothing, but holds its identifier: every later control keeps its number.
    {.def = {.kind = ControlKind::Prompt, .name = "?Prompt1", .x = 234, .y = 128}},
    Label("?String4", 173, 164, "Mark Up%"),
    Percent(Field("?GP_Markup", &V::GP_Markup, 162, 149, "n-9.2", GreenFieldStyle, "Mark Up%", MarkupTip)),
    Percent(Field("?GP_Margin", &V::GP_Margin, 366, 149, "n-9.2", GreenFieldStyle, "Margin %")),
    Label("?String5", 379, 164, "Margin %"),
    Line("?Line2:2", 229, 154, 133, 0, Grey, Thinnest),
    // The three leading blanks of Close and Clear, none for Calculate, and the icon name
    // "claculator.ico" are the program's own; the tests pin them.
    Button("?Close", 200, "   Close", "BRuleNo.ico", "Close this window"),
    Button("?Button2", 263, "   Clear", "clear.ico", "Clear all the fields to compute another calculation"),
    Button("?Button3", 325, "Calculate", "claculator.ico", "Calculate all values"),
    {.def = {.kind = ControlKind::Image, .name = "?Image1", .x = 0, .y = 0, .h = 37,
             .image = "Banner2.jpg"}},
    {.def = {.kind = ControlKind::Text, .name = "?String6", .x = 9, .y = 8, .text = "Zentavo",
             .font = CaptionFont, .transparent = true}},
    {.def = {.kind = ControlKind::Prompt, .name = "?CostPricePercent:Prompt", .x = 268, .y = 194,
             .text = "Cost Price %", .font = PromptBoldFont}},
    {.def = {.kind = ControlKind::Entry, .name = "?CostPricePercent", .x = 262, .y = 178, .w = 60,
             .h = 12, .font = GoldFieldFont, .color = DarkGoldenrod, .picture = "n-9.2",
             .accessibleName = "Cost Price %", .justify = Justify::Center, .readOnly = true,
             .skip = true, .percent = true},
     .value = &V::CostPricePercent},
    {.def = {.kind = ControlKind::Box, .name = "?Box1", .x = 6, .y = 44, .w = 137, .h = 167,
             .color = PaleLemon, .borderColor = Orange, .lineWidth = 2}},
    {.def = {.kind = ControlKind::Prompt, .name = "?Prompt3", .x = 14, .y = 52, .w = 120, .h = 156,
             .text = Instructions, .color = PaleLemon}},
    {.def = {.kind = ControlKind::Group, .name = "?Group1", .x = 148, .y = 44, .w = 290, .h = 167,
             .members = 1}},
    {.def = {.kind = ControlKind::Text, .name = "?String7", .x = 271, .y = 66,
             .text = "(\x80, $, \xA3, etc.)"}},
    Line("?Line2:3", 193, 59, 0, 15, Orange, 2),
    {.def = {.kind = ControlKind::Text, .name = "?String8", .x = 27, .y = 228,
             .text = Website.View()}},
    {.def = {.kind = ControlKind::Group, .name = "?Group2", .x = 6, .y = 215, .w = 137, .h = 35}},
    });
}();
// clang-format on

// The rows as the toolkit reads them.
inline constexpr auto ControlDefs = [] {
    std::array<toolkit::ControlDef, ControlRows.size()> defs{};
    for (std::size_t i = 0; i < defs.size(); ++i) {
        defs[i] = ControlRows[i].def;
    }
    return defs;
}();

inline constexpr std::size_t EntryCount = [] {
    std::size_t entries = 0;
    for (const ControlRow& row : ControlRows) {
        entries += row.def.kind == toolkit::ControlKind::Entry ? 1 : 0;
    }
    return entries;
}();

constexpr bool EveryEntryBoundToItsOwnValue() {
    for (std::size_t i = 0; i < ControlRows.size(); ++i) {
        const ControlRow& row = ControlRows[i];
        if ((row.def.kind == toolkit::ControlKind::Entry) != (row.value != nullptr)) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (row.value != nullptr && row.value == ControlRows[j].value) {
                return false;
            }
        }
    }
    return true;
}
static_assert(EveryEntryBoundToItsOwnValue(),
              "every entry shows a calculation value, and no value is shown twice");

// The entries' values in declaration order; the window reads and writes them, `values`
// must outlive it.
std::array<Decimal*, EntryCount> Bindings(CalculationValues& values);

} // namespace zentavo003

inline constexpr toolkit::WindowDef ZENTAVO003_RSC{
    .label = "Window",
    .title = "Zentavo",
    .icon = "greenpepper.ico",
    .font = {.typeface = "MS Sans Serif", .points = 8, .weight = toolkit::Regular},
    .background = zentavo003::rows::LightKhaki,
    .warningColor = zentavo003::rows::White,
    .warningBackground = zentavo003::rows::WarningRed,
    .w = 447,
    .h = 252,
    .controls = zentavo003::ControlDefs,
};
