#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

// The characters of a number's text as the numeric reader sees them (NumericPicture.cpp):
// code points, as Qt decodes them, so that a digit beyond the Basic Multilingual Plane (Adlam,
// Chakma) is one character like any other.
namespace numbers::numbertext {

using Text = std::u32string;
using View = std::u32string_view;

// A surrogate pair is one code point; a lone surrogate is U+FFFD, which no number holds.
Text FromQt(QStringView text);
// Well-formed UTF-8 only; anything else is no text a field takes.
std::optional<Text> FromUtf8(std::string_view bytes);
QString ToQt(View text);
std::string ToUtf8(View text);

// `text` with fullwidth forms folded to their plain ones: what the reader compares.
Text Folded(View text);
// The same without marks of writing direction, and with every blank a plain space: a mark of
// the locale (a sign, a currency) as the reader compares it.
Text FoldedMarkText(View text);

// Every mark that sets the direction of writing: the three marks below, and the embeddings,
// overrides and isolates.
bool IsDirectionMark(char32_t c);

// Left-to-right, right-to-left and Arabic letter marks: what locales write around their signs.
inline bool IsPlainDirectionMark(char32_t c) {
    return c == U'\u200E' || c == U'\u200F' || c == U'\u061C';
}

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
