#include "platform/toolkit/NumericPicture.h"

#include <cstdlib>

namespace toolkit {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view s) {
    for (char c : s) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// The integer part without its separators, or nullopt when a comma stands anywhere but
// between groups of three digits.
std::optional<std::string> IntegerDigits(std::string_view whole) {
    if (whole.find(',') == std::string_view::npos) {
        return AllDigits(whole) ? std::optional<std::string>(whole) : std::nullopt;
    }
    std::string digits;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const std::size_t comma = whole.find(',', start);
        const std::string_view group = whole.substr(start, comma - start);
        const bool sizeOk = first ? (group.size() >= 1 && group.size() <= 3) : group.size() == 3;
        if (!sizeOk || !AllDigits(group)) {
            return std::nullopt;
        }
        digits.append(group);
        if (comma == std::string_view::npos) {
            return digits;
        }
        start = comma + 1;
        first = false;
    }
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

std::string NumericPicture::Format(std::int64_t cents) const {
    const bool negative = cents < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2) {
        fraction.insert(0, "0");
    }
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

std::optional<std::int64_t> NumericPicture::Read(std::string_view text) const {
    text = Trim(text);
    if (text.empty()) {
        return 0;
    }
    bool negative = false;
    if (text.front() == '-') {
        if (!signed_) {
            return std::nullopt;
        }
        negative = true;
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    const auto digits = whole.empty() ? std::optional<std::string>("") : IntegerDigits(whole);
    if (!digits || !AllDigits(fraction)) {
        return std::nullopt;
    }
    // Digits past the decimals are accepted only when they change nothing.
    while (fraction.size() > static_cast<std::size_t>(decimals_)) {
        if (fraction.back() != '0') {
            return std::nullopt;
        }
        fraction.remove_suffix(1);
    }
    std::string_view significant = *digits;
    while (!significant.empty() && significant.front() == '0') {
        significant.remove_prefix(1);
    }
    // Far beyond any bound value; keeps the sum below from overflowing.
    if (significant.size() > 15) {
        return std::nullopt;
    }
    std::int64_t cents = 0;
    for (char c : significant) {
        cents = cents * 10 + (c - '0');
    }
    for (int i = 0; i < decimals_; ++i) {
        cents *= 10;
        if (static_cast<std::size_t>(i) < fraction.size()) {
            cents += fraction[static_cast<std::size_t>(i)] - '0';
        }
    }
    return negative ? -cents : cents;
}

} // namespace toolkit
