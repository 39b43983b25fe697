#include "decimal/Decimal.h"

#include <algorithm>

namespace {

// Hundredths are held in 64 bits, so a value can have at most 18 digits.
constexpr int LargestDigits = 18;

} // namespace

Decimal::Decimal(int digits) noexcept : digits_(std::clamp(digits, 1, LargestDigits)) {}

bool Decimal::Fits(std::int64_t cents) const noexcept {
    const std::int64_t limit = MaxCents();
    return cents >= -limit && cents <= limit;
}

bool Decimal::SetCents(std::int64_t cents) noexcept {
    if (!Fits(cents)) {
        return false;
    }
    cents_ = cents;
    overflowed_ = false;
    undefined_ = false;
    return true;
}

void Decimal::SetOverflowed(std::int64_t cents) noexcept {
    cents_ = std::clamp(cents, -MaxCents(), MaxCents());
    overflowed_ = true;
    undefined_ = false;
}

void Decimal::Clear() noexcept {
    cents_ = 0;
    overflowed_ = false;
    undefined_ = false;
}

std::string Decimal::ToString(std::string_view decimalMark) const {
    // cents_ always fits, so its magnitude is below 10^18 and negating it is safe.
    const std::int64_t magnitude = cents_ < 0 ? -cents_ : cents_;
    const std::int64_t fraction = magnitude % 100;
    std::string text = cents_ < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += decimalMark;
    text += static_cast<char>('0' + fraction / 10);
    text += static_cast<char>('0' + fraction % 10);
    return text;
}
