#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A numeric display picture such as "n-11.2": the width of the shown text in characters,
// the number of decimal places and whether negatives show a leading minus.
namespace toolkit {

class NumericPicture {
public:
    // An unreadable picture gives std::nullopt.
    static std::optional<NumericPicture> Parse(std::string_view picture);

    int Width() const { return width_; }
    int Decimals() const { return decimals_; }
    bool Signed() const { return signed_; }

    // "1234.50", "-20.00", "0.00": never grouped and never cut to the width, so that a
    // value always shows whole and as itself.
    std::string Format(std::int64_t cents) const;

    // The typed text as hundredths, or std::nullopt when it is not a number this picture
    // can hold. Blanks around the number are ignored and an empty field is zero; commas
    // are accepted only as thousands separators ("1,234.50"), digits past the decimals
    // only when they are zeros, and a minus only when the picture is signed.
    std::optional<std::int64_t> Read(std::string_view text) const;

private:
    NumericPicture(int width, int decimals, bool isSigned)
        : width_(width), decimals_(decimals), signed_(isSigned) {}

    int width_;
    int decimals_;
    bool signed_;
};

} // namespace toolkit
