#pragma once

#include "platform/toolkit/WindowDefinition.h"

#include <array>
#include <cstddef>
#include <string_view>

// The one window definition of the toolkit tests. On the left, fields and a button: a label,
// three entries (bound in this order: ?Amount, ?Big, ?Result), a button, a line and a group
// frame around them. On the right, apart from everything else so that their pixels can be
// sampled, six orange lines running from (x, y) to (x + w, y + h) in every direction and a
// box. Identifiers are looked up by name, as the program's own window does.
namespace toolkit_test {

using toolkit::ControlDef;
using toolkit::ControlKind;

inline constexpr std::uint32_t Orange = 0xF77B03;
inline constexpr std::uint32_t Lemon = 0xFFFACD;
inline constexpr std::uint32_t Khaki = 0xD9D7A3;
inline constexpr std::uint32_t White = 0xFFFFFF;
inline constexpr std::uint32_t Red = 0xC62828;

// The drawings start this far to the right.
inline constexpr int Right = 150;

constexpr ControlDef Drawn(std::string_view name, int x, int y, int w, int h) {
    return {.kind = ControlKind::Line,
            .name = name,
            .x = Right + x,
            .y = y,
            .w = w,
            .h = h,
            .color = Orange,
            .lineWidth = 2};
}

// clang-format off
inline constexpr std::array<ControlDef, 14> TestControls = {{
    {.kind = ControlKind::Text, .name = "?Label", .x = 4, .y = 4, .text = "Amount"},
    {.kind = ControlKind::Entry, .name = "?Amount", .x = 4, .y = 16, .w = 60, .h = 12,
     .color = White, .focusColor = White, .focusBackground = Orange, .picture = "n-9.2"},
    {.kind = ControlKind::Entry, .name = "?Big", .x = 70, .y = 16, .w = 60, .h = 12, .picture = "n-11.2"},
    {.kind = ControlKind::Button, .name = "?Go", .x = 4, .y = 40, .w = 60, .h = 22, .text = "Go"},
    {.kind = ControlKind::Entry, .name = "?Result", .x = 70, .y = 40, .w = 60, .h = 12,
     .picture = "n-9.2", .readOnly = true, .skip = true},
    {.kind = ControlKind::Line, .name = "?Line", .x = 4, .y = 70, .w = 100, .h = 0, .color = Orange, .lineWidth = 2},
    {.kind = ControlKind::Group, .name = "?Group", .x = 0, .y = 0, .w = 140, .h = 80},
    Drawn("?DownRight", 10, 10, 40, 20),
    Drawn("?UpLeft", 120, 30, -40, -20),
    Drawn("?UpRight", 10, 80, 40, -20),
    Drawn("?DownLeft", 120, 60, -40, 20),
    Drawn("?Left", 140, 45, -40, 0),
    Drawn("?Up", 5, 55, 0, -15),
    {.kind = ControlKind::Box, .name = "?Box", .x = Right + 60, .y = 36, .w = 30, .h = 16,
     .color = Lemon, .borderColor = Orange, .lineWidth = 2},
}};
// clang-format on

inline constexpr toolkit::WindowDef TestWindow{.label = "TestWindow",
                                               .title = "Test",
                                               .font = {.typeface = "MS Sans Serif", .points = 8},
                                               .background = Khaki,
                                               .warningColor = White,
                                               .warningBackground = Red,
                                               .w = Right + 150,
                                               .h = 90,
                                               .controls = TestControls};

consteval int Id(std::string_view name) {
    for (std::size_t i = 0; i < TestControls.size(); ++i) {
        if (TestControls[i].name == name) {
            return static_cast<int>(i) + 1;
        }
    }
    throw "no control of the test window has this name";
}

inline constexpr int Label = Id("?Label");
inline constexpr int Amount = Id("?Amount");
inline constexpr int Big = Id("?Big");
inline constexpr int Go = Id("?Go");
inline constexpr int Result = Id("?Result");
inline constexpr int Line = Id("?Line");
inline constexpr int Group = Id("?Group");
// The drawn lines are the controls from FirstDrawn up to the box.
inline constexpr int FirstDrawn = Id("?DownRight");
inline constexpr int Box = Id("?Box");

constexpr const ControlDef& DefOf(int id) {
    return TestControls[static_cast<std::size_t>(id) - 1];
}

} // namespace toolkit_test
