#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// A window as constant data: the window's own attributes and its controls in declaration
// order. A control's identifier is its position in `controls` plus one; a group's members
// are the `members` controls declared right after it. Geometry is in dialog units; texts
// are Windows-1252 bytes.
namespace toolkit {

// Region is never declared: it is the invisible area a program lays over a control at run
// time (Window::CreateRegion).
enum class ControlKind : std::uint8_t {
    Text,
    Prompt,
    Entry,
    Button,
    Line,
    Box,
    Group,
    Image,
    Region
};

enum class Justify : std::uint8_t { Left, Center, Right };

// Colours are 0xRRGGBB; NoColor leaves the colour to the window or the toolkit.
inline constexpr std::uint32_t NoColor = 0xFFFFFFFF;
// Choice: the toolkit's own colours, for whatever the definition leaves without one. They
// are fixed, never the desktop's, so that every text stays readable on the colours the
// definition does give, whatever theme the desktop uses.
inline constexpr std::uint32_t DefaultTextColor = 0x000000;
inline constexpr std::uint32_t DisabledTextColor = 0x808080;
inline constexpr std::uint32_t DefaultFace = 0xF0F0F0;            // window and button face
inline constexpr std::uint32_t DefaultFieldBackground = 0xFFFFFF; // entry
// A width or height the definition leaves out: the control takes the size of its content.
// A line has none, so for a line it is 0: a line cannot run exactly one unit left or up.
inline constexpr int Natural = -1;
// The thinnest line the screen can draw.
inline constexpr int Thinnest = 0;

inline constexpr int Regular = 400;
inline constexpr int Bold = 700;

// Whatever a control's font leaves out (empty typeface, zero size or weight, NoColor) is
// taken from the window's font.
struct FontSpec {
    std::string_view typeface{};
    int points = 0;
    int weight = 0;
    std::uint32_t color = NoColor;
};

struct ControlDef {
    ControlKind kind = ControlKind::Text;
    std::string_view name{}; // "?CostPrice": the control's object name
    int x = 0;
    int y = 0;
    int w = Natural;
    int h = Natural;
    std::string_view text{};
    FontSpec font{};
    // text, prompt, entry: background; button: face; line: colour; box: fill
    std::uint32_t color = NoColor;
    // box: border colour
    std::uint32_t borderColor = NoColor;
    // line width or box border width
    int lineWidth = Thinnest;
    // entry: text and background while the field has the input focus
    std::uint32_t focusColor = NoColor;
    std::uint32_t focusBackground = NoColor;
    // entry: display picture such as "n-11.2"
    std::string_view picture{};
    // image: picture; button: icon; both by file name ("Banner2.jpg"), which the toolkit
    // maps to the resource carrying it (BANNER2_JPG)
    std::string_view image{};
    std::string_view tooltip{};
    // entry: the name a screen reader announces (the text of the field's label)
    std::string_view accessibleName{};
    std::string_view statusMessage{};
    Justify justify = Justify::Left;
    bool transparent = false;
    bool readOnly = false;
    bool skip = false;    // left out of the Tab order
    bool percent = false; // entry: the value is a percent, which may be typed with a "%"
    int members = 0;      // group: number of member controls that follow it
};

struct WindowDef {
    std::string_view label{};
    std::string_view title{};
    std::string_view icon{}; // icon by file name, as for `image`
    FontSpec font{};
    std::uint32_t background = NoColor;
    // Text and background of a field that refused its input or of every field after a
    // refused request, for a moment (Window::Warn); NoColor: no flash. A field that refused
    // what it was given keeps them, with a border of the text colour, until it is edited or
    // given the focus (Window's entries).
    std::uint32_t warningColor = NoColor;
    std::uint32_t warningBackground = NoColor;
    int w = 0;
    int h = 0;
    std::span<const ControlDef> controls{};
};

} // namespace toolkit
