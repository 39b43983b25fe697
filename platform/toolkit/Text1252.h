#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <string_view>

namespace toolkit {

// 0x80..0x9F of Windows-1252; the five unassigned bytes keep their own value, as the
// system does. Every other byte is the character of the same number.
inline constexpr std::array<char16_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes Windows-1252 bytes, as the definition stores its texts; "\r\n" becomes "\n".
QString FromWindows1252(std::string_view bytes);

// ":/BANNER2_JPG" for "Banner2.jpg": pictures are carried as resources named after their
// file, in upper case with the dot turned into an underscore. The one statement of the rule:
// the build names the resources by it as well.
QString ResourcePath(std::string_view fileName);

// A UTF-8 text turned into Windows-1252 bytes at compile time, for a definition text that
// comes from elsewhere (a build setting). `ok` is false when the text is not valid UTF-8
// or holds a character that Windows-1252 has no byte for; the bytes are then empty.
template <std::size_t N> struct Windows1252Text {
    std::array<char, N> bytes{};
    std::size_t size = 0;
    bool ok = false;
    constexpr std::string_view View() const { return {bytes.data(), size}; }
};

namespace detail {

constexpr int Windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<int>(c);
    }
    for (std::size_t i = 0; i < Windows1252High.size(); ++i) {
        if (Windows1252High[i] == c) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

} // namespace detail

// `utf8` is a string literal: its last byte is the terminating NUL, which is not converted.
template <std::size_t N> constexpr Windows1252Text<N> Windows1252FromUtf8(const char (&utf8)[N]) {
    Windows1252Text<N> text;
    const std::size_t end = N - 1;
    for (std::size_t i = 0; i < end;) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Choice: no character above U+FFFF has a Windows-1252 byte, so four-byte
        // sequences are refused like any other character it lacks.
        const std::size_t length = lead < 0x80             ? 1
                                   : (lead & 0xE0) == 0xC0 ? 2
                                   : (lead & 0xF0) == 0xE0 ? 3
                                                           : 0;
        if (length == 0 || i + length > end) {
            return {};
        }
        char32_t c = length == 1 ? lead : (length == 2 ? lead & 0x1F : lead & 0x0F);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                return {};
            }
            c = (c << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 2 && c < 0x80) || (length == 3 && c < 0x800);
        const int byte = overlong ? -1 : detail::Windows1252Byte(c);
        if (byte < 0) {
            return {};
        }
        text.bytes[text.size++] = static_cast<char>(byte);
        i += length;
    }
    text.ok = true;
    return text;
}

} // namespace toolkit
