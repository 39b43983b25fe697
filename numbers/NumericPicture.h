#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A numeric display picture such as "n-11.2": the width of the shown text in characters,
// the number of decimal places and whether negatives show a leading minus.
namespace numbers {

// How the user's locale writes numbers, each mark as UTF-8. The defaults are the C locale's.
struct NumberConventions {
    std::string decimalMark = ".";
    std::string groupMark = ",";
    std::string minus = "-";
    std::string plus = "+";
    std::string percent = "%";
    std::string zeroDigit = "0"; // the locale's digits are the ten from this one on
    int groupSize = 3;           // digits in the group just before the decimal mark
    int higherGroupSize = 3;     // in each group before that: 2 in India
    // Every currency sign and code an amount may carry, as FoldedMark gives them, sorted.
    std::span<const std::string> currencies;
    // The direction marks the locale writes around its signs and currency sign ("\u200E" in
    // Israel): read around a number, never inside it. Any other is refused.
    std::string directionMarks;
    // The mark that groups amounts, where it is another than groupMark: "." in Austria.
    std::string currencyGroupMark;
};

// What a field holds: an amount of money, or a percent.
enum class Quantity : std::uint8_t { Amount, Percent };

// `mark` as the reader compares it: fullwidth forms folded to their plain ones ("＄" is "$"),
// marks of writing direction dropped.
std::string FoldedMark(std::string_view mark);

// "-1234.50" (a number as Decimal writes it) as `locale` writes it: its digits, its decimal
// mark and its minus sign, never grouped ("١٢٣٤٫٥٠" in Egypt).
std::string WrittenNumber(std::string_view plain, const NumberConventions& locale);
QString WrittenNumber(QStringView plain, const NumberConventions& locale);

// The two ways a refused text reads, each written so that it reads one way only: for "1,500"
// in German "1500" and "1,5", with whatever stood around the number kept.
struct TwoReadings {
    std::string grouped;
    std::string decimal;
};

// Why a field refused a text. RefusalWords (numbers/RefusalWords.h) says it in words.
enum class Refusal : std::uint8_t {
    NotANumber,    // nothing this field can read as a number
    TooLarge,      // a number, only larger than the field holds
    ThirdDecimal,  // digits past the field's decimals that are not zeros
    TwoReadings,   // one point or comma that some read as a decimal, others as thousands
    Negative,      // a minus in a field that holds no negative
    MixedDigits,   // digits of two scripts in one number
    DirectionMark, // a mark of writing direction inside the number, which reorders it on screen
};

// What a field makes of a text: its hundredths, or why it refused it.
struct ReadResult {
    std::optional<std::int64_t> cents;
    Refusal refusal = Refusal::NotANumber; // only when there are no cents
    // For Refusal::TwoReadings, the two ways to write what the text may mean. `decimal` is
    // empty when that reading has more decimals than the field holds.
    std::optional<TwoReadings> readings;

    explicit operator bool() const { return cents.has_value(); }
};

// No bound beyond what the reader itself takes.
inline constexpr std::int64_t Unbounded = -1;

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
    // - Fullwidth forms read as their plain ones, and blanks (spaces, no-break, narrow, thin
    //   and figure spaces, tabs, line ends) around the text are ignored; an empty text is zero.
    // - Marks of writing direction: only those the locale writes around its signs and its
    //   currency sign (NumberConventions::directionMarks), and only around the number; any
    //   other, and any inside the number, is refused (Refusal::DirectionMark), as it can
    //   reorder on screen what is read.
    // - Digits: Latin ones or the locale's own, one kind in a number.
    // - A leading sign: "-", U+2212 or the locale's minus (only when the picture is signed),
    //   or a plus. An amount in parentheses is negative: "($1,500.00)".
    // - An amount takes one currency sign or code (NumberConventions::currencies) before or
    //   after the number, and may end in ",-", ".-" or ",–" for a whole amount ("150,-");
    //   a percent takes "%" or the locale's percent sign before or after it ("%12,5").
    // - Marks: the locale's decimal mark (and the point where that is neither point nor
    //   comma); as group marks its own, the other one of point and comma, an apostrophe,
    //   and blanks (any mix of them counting as one mark). One kind of group mark in a number,
    //   only before the decimal mark, in groups of three after a first group of one to three
    //   digits that does not start with 0, or in the locale's own group sizes.
    // - Two readings: a number whose only mark is a point or a comma followed by exactly three
    //   digits after one to three digits ("1,500") reads as a decimal in one convention and as
    //   thousands in the other, and is refused unless that mark is the locale's own group
    //   mark ("1,500" in English, "1.500" in German), or a currency sign stands beside it and
    //   it is the mark that groups the locale's amounts ("€ 1.500" in Austria). See Ambiguity.
    // - Only when the locale cannot read it is the text read the other way round (point and
    //   comma swapped), and then only with one or two digits after that decimal mark: so
    //   "12,50" is 12.50 in an English locale and "12.5" is 12.50 in a German one.
    // - Digits past the decimals are accepted only when they are zeros: never rounded.
    //
    // Check says why a text is refused; `maxCents`, when given, is the largest magnitude the
    // field's value holds, and a number beyond it is refused as too large.
    [[nodiscard]] ReadResult Check(std::string_view text, const NumberConventions& locale = {},
                                   Quantity quantity = Quantity::Amount,
                                   std::int64_t maxCents = Unbounded) const;
    [[nodiscard]] ReadResult Check(QStringView text, const NumberConventions& locale = {},
                                   Quantity quantity = Quantity::Amount,
                                   std::int64_t maxCents = Unbounded) const;
    [[nodiscard]] std::optional<std::int64_t> Read(std::string_view text,
                                                   const NumberConventions& locale = {},
                                                   Quantity quantity = Quantity::Amount) const;

    // When Read refuses `text` only because it reads two ways, those two; otherwise (it is
    // read, or refused for another reason, such as a third decimal that is not 0)
    // std::nullopt.
    std::optional<TwoReadings> Ambiguity(std::string_view text,
                                         const NumberConventions& locale = {},
                                         Quantity quantity = Quantity::Amount) const;

    // Whether `shown` (UTF-8) fits the picture's width: each character counts once, marks of
    // writing direction, which nobody sees, not at all.
    bool Fits(std::string_view shown) const;
    bool Fits(QStringView shown) const;

private:
    ReadResult CheckText(std::u32string_view text, const NumberConventions& locale,
                         Quantity quantity, std::int64_t maxCents) const;

    NumericPicture(int width, int decimals, bool isSigned)
        : width_(width), decimals_(decimals), signed_(isSigned) {}

    int width_;
    int decimals_;
    bool signed_;
};

} // namespace numbers
