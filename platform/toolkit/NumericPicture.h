#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A numeric display picture such as "n-11.2": the width of the shown text in characters,
// the number of decimal places and whether negatives show a leading minus.
namespace toolkit {

// How the user's locale writes numbers, each mark as UTF-8. The defaults are the C locale's.
struct NumberConventions {
    std::string decimalMark = ".";
    std::string groupMark = ",";
    std::string minus = "-";
    std::string plus = "+";
    std::string currency; // the locale's own currency sign; none in the C locale
};

// What a field holds: an amount of money, or a percent.
enum class Quantity : std::uint8_t { Amount, Percent };

class NumericPicture {
public:
    // An unreadable picture gives std::nullopt.
    [[nodiscard]] static std::optional<NumericPicture> Parse(std::string_view picture);

    int Width() const { return width_; }
    int Decimals() const { return decimals_; }
    bool Signed() const { return signed_; }

    // The UTF-8 text typed or brought into a field holding `quantity`, as hundredths, or
    // std::nullopt when it is not a number this picture can hold. Pure: the same text, locale
    // and quantity always give the same answer.
    //
    // - Blanks, tabs and line ends around the text are ignored; an empty text is zero.
    // - A leading sign: the locale's minus or "-" (only when the picture is signed), or a plus.
    // - An amount takes one currency sign (the locale's own, or one of € $ £ ¥) before or
    //   after the number; a percent takes one "%" after it.
    // - The locale reads the number first: its decimal mark, and as group marks its own, the
    //   other one of point and comma, a space, a no-break space or a narrow no-break space;
    //   one kind of group mark in a number, groups of three after a first group of one to
    //   three digits that does not start with 0, and only before the decimal mark.
    // - Only when the locale cannot read it is the text read the other way round (point and
    //   comma swapped), and then only with one or two digits after that decimal mark: so
    //   "12,50" is 12.50 in an English locale and "12.5" is 12.50 in a German one, but a text
    //   that both read ("1,234", "2.500") is always the locale's number.
    // - Digits past the decimals are accepted only when they are zeros: never rounded.
    [[nodiscard]] std::optional<std::int64_t> Read(std::string_view text,
                                                   const NumberConventions& locale = {},
                                                   Quantity quantity = Quantity::Amount) const;

private:
    NumericPicture(int width, int decimals, bool isSigned)
        : width_(width), decimals_(decimals), signed_(isSigned) {}

    int width_;
    int decimals_;
    bool signed_;
};

} // namespace toolkit
