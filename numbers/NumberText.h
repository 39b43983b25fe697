#pragma once

#include <optional>
#include <string>
#include <string_view>

// The characters of a number's text as the numeric reader sees them (NumericPicture.cpp).
namespace numbers::numbertext {

using Text = std::u32string;
using View = std::u32string_view;

// The code points of well-formed UTF-8; anything else is no text a field takes.
std::optional<Text> Decode(std::string_view bytes);
std::string Encode(View text);

// `text` with fullwidth forms folded to their plain ones and marks of writing direction
// dropped: what the reader compares.
Text Folded(View text);

bool IsDirectionMark(char32_t c);

inline bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Blanks that write a number's groups: space, no-break, narrow no-break, thin, figure space.
inline bool IsGroupBlank(char32_t c) {
    return c == U' ' || c == U'\u00A0' || c == U'\u202F' || c == U'\u2009' || c == U'\u2007';
}

// What may stand around a number: those, tabs and line ends.
inline bool IsBlank(char32_t c) {
    return IsGroupBlank(c) || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f';
}

// The typewriter's apostrophe and the typographic one, which group thousands in Switzerland.
inline bool IsApostrophe(char32_t c) {
    return c == U'\'' || c == U'\u2019';
}

} // namespace numbers::numbertext
