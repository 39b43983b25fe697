// What a user types into an entry field, read through the field's numeric picture and stored
// into its bound value, as the window does. Properties: a text that is accepted stands for
// exactly the number it reads as; what is stored is within the value's capacity and its
// display fits the picture's width; the display of any storable value reads back as itself.
#include "decimal/Decimal.h"
#include "fuzz/Require.h"
#include "platform/toolkit/NumericPicture.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using toolkit::NumericPicture;

struct Field {
    const char* picture;
    int digits;
};

// The input fields of the calculator window.
constexpr Field Fields[] = {{"n-11.2", 9}, {"n-10.2", 7}, {"n-9.2", 7}};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number a text stands for, written one way only: "-" only when not zero, no leading
// zeros before the point, no trailing zeros after it ("-1234.5", "0", ".05"), or nothing
// when the text holds anything but blanks around a sign, digits, commas and one point.
std::optional<std::string> Canonical(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    std::string whole;
    std::string fraction;
    bool point = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (IsDigit(c)) {
            (point ? fraction : whole) += c;
        } else if (c != ',' || point) {
            return std::nullopt;
        }
    }
    const std::size_t significant = whole.find_first_not_of('0');
    whole.erase(0, significant == std::string::npos ? whole.size() : significant);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (whole.empty() && fraction.empty()) {
        return std::string("0");
    }
    const std::string number = fraction.empty() ? whole : whole + "." + fraction;
    return negative ? "-" + number : number;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const Field& field = Fields[data.ConsumeIntegralInRange<std::size_t>(0, std::size(Fields) - 1)];
    const auto picture = NumericPicture::Parse(field.picture);
    Require(picture.has_value(), "the window's pictures parse");
    Decimal value(field.digits);

    // Any storable value is shown as a text that reads back as the same value.
    const std::int64_t stored = data.ConsumeIntegralInRange(-value.MaxCents(), value.MaxCents());
    const std::string shown = picture->Format(stored);
    Require(picture->Read(shown) == stored, "display reads back");
    Require(shown.size() <= static_cast<std::size_t>(picture->Width()), "display fits the width");

    const std::string typed = data.ConsumeRemainingBytesAsString();
    const std::optional<std::int64_t> cents = picture->Read(typed);
    if (!cents) {
        return 0;
    }
    const std::optional<std::string> number = Canonical(typed);
    const std::string display = picture->Format(*cents);
    Require(number.has_value() && number == Canonical(display), "read as the number typed");
    Require(picture->Read(display) == cents, "read, display, read again");

    const bool fits = *cents >= -value.MaxCents() && *cents <= value.MaxCents();
    Require(value.SetCents(*cents) == fits, "stored exactly when within the capacity");
    if (fits) {
        Require(value.Cents() == *cents && !value.Overflowed(), "stored as read");
        Require(display.size() <= static_cast<std::size_t>(picture->Width()),
                "what is stored fits the picture");
    }
    return 0;
}
