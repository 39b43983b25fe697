#include "numbers/NumberText.h"

#include <array>

namespace numbers::numbertext {

namespace {

// Choice: only the fullwidth forms, which the input methods of East Asia type, are folded
// (as Unicode's compatibility mapping folds them); nothing else is, so "1²" never reads 12.
char32_t FoldedCharacter(char32_t c) {
    static constexpr std::array<char32_t, 7> FullwidthSigns = {
        U'\u00A2', U'\u00A3', U'\u00AC', U'\u00AF', U'\u00A6', U'\u00A5', U'\u20A9'};
    if (c == U'\u3000') {
        return U' ';
    }
    if (c >= U'\uFF01' && c <= U'\uFF5E') {
        return c - (U'\uFF01' - U'!');
    }
    if (c == U'\uFF5F' || c == U'\uFF60') {
        return c - (U'\uFF5F' - U'\u2985');
    }
    if (c >= U'\uFFE0' && c <= U'\uFFE6') {
        return FullwidthSigns[c - U'\uFFE0'];
    }
    return c;
}

void Append(std::string& bytes, char32_t c) {
    if (c < 0x80) {
        bytes += static_cast<char>(c);
        return;
    }
    const int extra = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    static constexpr std::array<unsigned, 4> Lead = {0, 0xC0, 0xE0, 0xF0};
    bytes += static_cast<char>(Lead[static_cast<std::size_t>(extra)] | (c >> (6 * extra)));
    for (int k = extra - 1; k >= 0; --k) {
        bytes += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
    }
}

} // namespace

std::optional<Text> Decode(std::string_view bytes) {
    static constexpr std::array<char32_t, 5> Least = {0, 0, 0x80, 0x800, 0x10000};
    Text text;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x06 ? 2
                                   : (lead >> 4) == 0x0E ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || bytes.size() - i < length) {
            return std::nullopt;
        }
        char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            c = (c << 6) | (next & 0x3Fu);
        }
        if (c < Least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return std::nullopt;
        }
        text.push_back(c);
        i += length;
    }
    return text;
}

std::string Encode(View text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text) {
        Append(bytes, c);
    }
    return bytes;
}

// Put in by the locale's own minus and currency signs, or by whatever a number was copied
// from; nobody sees them, so they say nothing about the number.
bool IsDirectionMark(char32_t c) {
    return c == U'\u061C' || c == U'\u200E' || c == U'\u200F' ||
           (c >= U'\u202A' && c <= U'\u202E') || (c >= U'\u2066' && c <= U'\u2069');
}

Text Folded(View text) {
    Text folded;
    folded.reserve(text.size());
    for (const char32_t c : text) {
        if (!IsDirectionMark(c)) {
            folded.push_back(FoldedCharacter(c));
        }
    }
    return folded;
}

} // namespace numbers::numbertext
