#pragma once

#include <cstdint>
#include <string>

// A signed fixed-point number with exactly two digits after the point and room for
// `digits` digits in all, held as a whole number of hundredths. No floating point.
class Decimal {
public:
    static constexpr int FractionDigits = 2;

    // `digits` is limited to 1..18, all that 64-bit hundredths can hold.
    explicit Decimal(int digits) noexcept;

    int Digits() const noexcept { return digits_; }
    std::int64_t Cents() const noexcept { return cents_; }
    // Largest magnitude this value can hold, in hundredths: 10^digits - 1.
    std::int64_t MaxCents() const noexcept;
    bool Fits(std::int64_t cents) const noexcept;
    // Stores `cents` and returns true, or leaves the value as it was and returns false.
    bool SetCents(std::int64_t cents) noexcept;
    bool IsZero() const noexcept { return cents_ == 0; }
    void Clear() noexcept { cents_ = 0; }
    // "-20.00", "0.00", "1234567.89": no grouping, leading minus for negatives.
    std::string ToString() const;

private:
    int digits_;
    std::int64_t cents_ = 0;
};
