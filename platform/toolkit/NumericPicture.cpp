#include "platform/toolkit/NumericPicture.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace toolkit {

namespace {

using Text = std::u32string;
using View = std::u32string_view;

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return IsDigit(static_cast<char32_t>(c)); });
}

// The code points of well-formed UTF-8; anything else is no text a field takes.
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

// A mark of the locale as one character, or `otherwise` when it is none or several.
char32_t OneCharacter(std::string_view mark, char32_t otherwise) {
    const auto text = Decode(mark);
    return text && text->size() == 1 ? text->front() : otherwise;
}

// Blanks that write a number's groups: a space, a no-break space, a narrow no-break space.
bool IsGroupBlank(char32_t c) {
    return c == U' ' || c == U'\u00A0' || c == U'\u202F';
}

// What may stand around a number: those, tabs and line ends.
bool IsBlank(char32_t c) {
    return IsGroupBlank(c) || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f';
}

View TrimFront(View s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

View TrimBack(View s) {
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Takes the longest of `tokens` that `s` starts with (or ends with) and says whether one was.
bool TakeFront(View& s, const std::vector<Text>& tokens) {
    std::size_t longest = 0;
    for (const Text& token : tokens) {
        if (!token.empty() && s.starts_with(token)) {
            longest = std::max(longest, token.size());
        }
    }
    s.remove_prefix(longest);
    return longest > 0;
}

bool TakeBack(View& s, const std::vector<Text>& tokens) {
    std::size_t longest = 0;
    for (const Text& token : tokens) {
        if (!token.empty() && s.ends_with(token)) {
            longest = std::max(longest, token.size());
        }
    }
    s.remove_suffix(longest);
    return longest > 0;
}

// The sign-free number `body` written with `decimal` as its decimal mark and any of
// `groupMarks` (and the group blanks) between the groups of its whole part.
struct Number {
    std::string whole;
    std::string fraction;
    bool hasMark = false;
};

std::optional<Number> ReadAs(View body, char32_t decimal, View groupMarks) {
    Number number;
    const std::size_t mark = body.find(decimal);
    if (mark != View::npos) {
        number.hasMark = true;
        for (const char32_t c : body.substr(mark + 1)) {
            if (!IsDigit(c)) {
                return std::nullopt;
            }
            number.fraction += static_cast<char>(c);
        }
    }
    // Choice: grouping counts only when it is well-formed; "1,23" or "0,500" is no grouping.
    char32_t kind = 0; // the group mark in use, every group blank counting as a space
    std::size_t group = 0;
    for (const char32_t c : body.substr(0, mark)) {
        if (IsDigit(c)) {
            number.whole += static_cast<char>(c);
            ++group;
            continue;
        }
        const char32_t seen = IsGroupBlank(c) ? U' ' : c;
        if ((seen != U' ' && groupMarks.find(c) == View::npos) || (kind != 0 && seen != kind)) {
            return std::nullopt;
        }
        const bool first = kind == 0;
        if (first ? (group < 1 || group > 3 || number.whole.front() == '0') : group != 3) {
            return std::nullopt;
        }
        kind = seen;
        group = 0;
    }
    if ((kind != 0 && group != 3) || (number.whole.empty() && number.fraction.empty())) {
        return std::nullopt;
    }
    return number;
}

// Each of `marks` decoded; a mark that could be part of the number is none.
std::vector<Text> DecodeMarks(std::initializer_list<std::string_view> marks) {
    std::vector<Text> decodedMarks;
    for (const std::string_view mark : marks) {
        const auto m = Decode(mark);
        if (m && std::none_of(m->begin(), m->end(),
                              [](char32_t c) { return IsDigit(c) || IsBlank(c); })) {
            decodedMarks.push_back(*m);
        }
    }
    return decodedMarks;
}

// The marks that may stand around the number of a field holding `quantity`.
struct Marks {
    std::vector<Text> minus;
    std::vector<Text> plus;
    std::vector<Text> currency;
    std::vector<Text> percent;
};

Marks MarksFor(const NumberConventions& locale, Quantity quantity) {
    Marks marks;
    marks.minus = DecodeMarks({"-", locale.minus});
    marks.plus = DecodeMarks({"+", locale.plus});
    // Choice: a percent field takes no currency sign, so that a price typed into it is
    // refused, not taken as a percent.
    if (quantity == Quantity::Amount) {
        marks.currency = DecodeMarks({"\u20AC", "$", "\u00A3", "\u00A5", locale.currency});
    }
    if (quantity == Quantity::Percent) {
        marks.percent = DecodeMarks({"%"});
    }
    return marks;
}

// Takes the marks around the number off `s` and says whether its sign was a minus.
bool TakeMarks(View& s, const Marks& marks) {
    // Before the number a sign and a currency sign, in either order, blanks between.
    bool negative = false;
    bool signSeen = false;
    bool currencySeen = false;
    while (true) {
        if (!signSeen && TakeFront(s, marks.minus)) {
            negative = signSeen = true;
        } else if (!signSeen && TakeFront(s, marks.plus)) {
            signSeen = true;
        } else if (!currencySeen && TakeFront(s, marks.currency)) {
            currencySeen = true;
        } else {
            break;
        }
        s = TrimFront(s);
    }
    if (!currencySeen) {
        TakeBack(s, marks.currency);
    }
    TakeBack(s, marks.percent);
    s = TrimBack(s);
    return negative;
}

// The number in `s` read the locale's way, or else the other way round.
std::optional<Number> ReadNumber(View s, const NumberConventions& locale) {
    const char32_t decimal = OneCharacter(locale.decimalMark, U'.');
    const char32_t group = OneCharacter(locale.groupMark, 0);
    const bool pointOrComma = decimal == U'.' || decimal == U',';
    const char32_t other = decimal == U',' ? U'.' : U',';
    Text localeGroups;
    Text otherGroups;
    if (group != 0 && group != decimal) {
        localeGroups += group;
    }
    if (group != 0 && group != other) {
        otherGroups += group;
    }
    if (pointOrComma) {
        localeGroups += other;
        otherGroups += decimal;
    }
    auto number = ReadAs(s, decimal, localeGroups);
    if (!number) {
        number = ReadAs(s, other, otherGroups);
        if (!number ||
            (number->hasMark && (number->fraction.empty() || number->fraction.size() > 2))) {
            return std::nullopt;
        }
    }
    return number;
}

// `number` in units of its `decimals`-th decimal place.
std::optional<std::int64_t> ToUnits(const Number& number, int decimals) {
    std::string_view fraction = number.fraction;
    // Digits past the decimals are accepted only when they change nothing.
    while (fraction.size() > static_cast<std::size_t>(decimals)) {
        if (fraction.back() != '0') {
            return std::nullopt;
        }
        fraction.remove_suffix(1);
    }
    std::string_view significant = number.whole;
    while (!significant.empty() && significant.front() == '0') {
        significant.remove_prefix(1);
    }
    // Far beyond any bound value; keeps the sum below from overflowing.
    if (significant.size() > 15) {
        return std::nullopt;
    }
    std::int64_t units = 0;
    for (char c : significant) {
        units = units * 10 + (c - '0');
    }
    for (int i = 0; i < decimals; ++i) {
        units *= 10;
        if (static_cast<std::size_t>(i) < fraction.size()) {
            units += fraction[static_cast<std::size_t>(i)] - '0';
        }
    }
    return units;
}

} // namespace

std::optional<NumericPicture> NumericPicture::Parse(std::string_view picture) {
    if (!picture.empty() && picture.front() == '@') {
        picture.remove_prefix(1);
    }
    if (picture.empty() || (picture.front() != 'n' && picture.front() != 'N')) {
        return std::nullopt;
    }
    picture.remove_prefix(1);
    const bool isSigned = !picture.empty() && picture.front() == '-';
    if (isSigned) {
        picture.remove_prefix(1);
    }
    const std::size_t point = picture.find('.');
    const std::string_view width = picture.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view("0") : picture.substr(point + 1);
    if (width.empty() || width.size() > 2 || !AllDigits(width) || decimals != "2") {
        // Bound values are hundredths: a picture with other decimals would show them as
        // a different number.
        return std::nullopt;
    }
    return NumericPicture(std::atoi(std::string(width).c_str()), 2, isSigned);
}

std::optional<std::int64_t> NumericPicture::Read(std::string_view text,
                                                 const NumberConventions& locale,
                                                 Quantity quantity) const {
    const auto decoded = Decode(text);
    if (!decoded) {
        return std::nullopt;
    }
    View s = TrimBack(TrimFront(*decoded));
    if (s.empty()) {
        return 0;
    }
    const bool negative = TakeMarks(s, MarksFor(locale, quantity));
    if (s.empty() || (negative && !signed_)) {
        return std::nullopt;
    }
    const auto number = ReadNumber(s, locale);
    if (!number) {
        return std::nullopt;
    }
    const auto cents = ToUnits(*number, decimals_);
    if (!cents) {
        return std::nullopt;
    }
    return negative ? -*cents : *cents;
}

} // namespace toolkit
