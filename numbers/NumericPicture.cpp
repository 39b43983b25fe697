#include "numbers/NumericPicture.h"

#include "numbers/NumberText.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

namespace numbers {

namespace {

using numbertext::Folded;
using numbertext::FoldedMarkText;
using numbertext::FromQt;
using numbertext::FromUtf8;
using numbertext::IsApostrophe;
using numbertext::IsBlank;
using numbertext::IsDigit;
using numbertext::IsDirectionMark;
using numbertext::IsGroupBlank;
using numbertext::IsPlainDirectionMark;
using numbertext::Text;
using numbertext::ToUtf8;
using numbertext::View;

bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return IsDigit(static_cast<char32_t>(c)); });
}

// A mark of the locale (UTF-8) as the reader compares it.
Text MarkText(std::string_view mark) {
    const auto text = FromUtf8(mark);
    return text ? FoldedMarkText(*text) : Text();
}

// A mark of the locale as one character, or `otherwise` when it is none or several.
char32_t OneCharacter(std::string_view mark, char32_t otherwise) {
    const Text folded = MarkText(mark);
    return folded.size() == 1 ? folded.front() : otherwise;
}

// What may stand between the marks around a number: blanks, and the direction marks the
// locale writes around its signs (the only ones left in a text by then).
bool IsSpacer(char32_t c) {
    return IsBlank(c) || IsDirectionMark(c);
}

View TrimFront(View s) {
    while (!s.empty() && IsSpacer(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

View TrimBack(View s) {
    while (!s.empty() && IsSpacer(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Takes the longest of `tokens` that `s` starts with (or, not `atFront`, ends with) and says
// whether one was.
bool Take(View& s, const std::vector<Text>& tokens, bool atFront) {
    std::size_t longest = 0;
    for (const Text& token : tokens) {
        if (!token.empty() && (atFront ? s.starts_with(token) : s.ends_with(token))) {
            longest = std::max(longest, token.size());
        }
    }
    if (atFront) {
        s.remove_prefix(longest);
    } else {
        s.remove_suffix(longest);
    }
    return longest > 0;
}

// The same with a sorted list of UTF-8 tokens, as the currencies come; any blank in the text
// matches the plain space a token is written with.
bool TakeListed(View& s, std::span<const std::string> sorted, bool atFront) {
    std::size_t longest = 0;
    for (const std::string& token : sorted) {
        longest = std::max(longest, token.size()); // bytes: no fewer than its characters
    }
    std::size_t found = 0;
    for (std::size_t n = 1; n <= std::min(longest, s.size()); ++n) {
        const View part = atFront ? s.substr(0, n) : s.substr(s.size() - n);
        if (IsBlank(part.front()) || IsBlank(part.back())) {
            continue;
        }
        if (std::binary_search(sorted.begin(), sorted.end(), ToUtf8(FoldedMarkText(part)))) {
            found = n;
        }
    }
    if (atFront) {
        s.remove_prefix(found);
    } else {
        s.remove_suffix(found);
    }
    return found > 0;
}

// Each of `marks` as the reader sees it; a mark that could be part of the number is none.
std::vector<Text> MarkTexts(std::initializer_list<std::string_view> marks) {
    std::vector<Text> texts;
    for (const std::string_view mark : marks) {
        const Text folded = MarkText(mark);
        if (std::none_of(folded.begin(), folded.end(),
                         [](char32_t c) { return IsDigit(c) || IsBlank(c); })) {
            texts.push_back(folded);
        }
    }
    return texts;
}

// The marks that may stand around the number of a field holding `quantity`.
struct Marks {
    std::vector<Text> minus;
    std::vector<Text> plus;
    std::vector<Text> percent;
    std::span<const std::string> currencies;
    Text wholeMarks;          // before the dash of a whole amount; none for a percent
    bool parentheses = false; // an accounting negative: "($1,500.00)"
};

Marks MarksFor(const NumberConventions& locale, Quantity quantity) {
    Marks marks;
    marks.minus = MarkTexts({"-", "\u2212", locale.minus});
    marks.plus = MarkTexts({"+", locale.plus});
    // Choice: a percent field takes no currency sign, so that a price typed into it is
    // refused, not taken as a percent; and no price-tag dash or accounting parentheses either.
    if (quantity == Quantity::Amount) {
        marks.currencies = locale.currencies;
        marks.wholeMarks = Text(U".,") + OneCharacter(locale.decimalMark, U'.');
        marks.parentheses = true;
    }
    if (quantity == Quantity::Percent) {
        marks.percent = MarkTexts({"%", locale.percent});
    }
    return marks;
}

// A text taken apart: what stands around the number, and the number.
struct Parts {
    Text text;                 // as the reader sees it, without the blanks around it
    std::size_t bodyStart = 0; // where the number is in it
    std::size_t bodyLength = 0;
    Text body; // the number with Latin digits
    bool negative = false;
    bool currency = false; // a currency sign or code stood before or after it
    bool whole = false;    // written as a whole amount: "150,-"
};

// What stood before the number.
struct FrontMarks {
    bool negative = false;
    bool currency = false;
    bool percent = false;
};

// Takes the marks before the number off `s`: a sign (unless `signed` already by parentheses),
// a currency, a percent, in any order, blanks between.
FrontMarks TakeFrontMarks(View& s, const Marks& marks, bool parenthesised) {
    FrontMarks front{.negative = parenthesised};
    bool signSeen = parenthesised;
    while (true) {
        if (!signSeen && Take(s, marks.minus, true)) {
            front.negative = signSeen = true;
        } else if (!signSeen && Take(s, marks.plus, true)) {
            signSeen = true;
        } else if (!front.currency && TakeListed(s, marks.currencies, true)) {
            front.currency = true;
        } else if (!front.percent && Take(s, marks.percent, true)) {
            front.percent = true;
        } else {
            break;
        }
        s = TrimFront(s);
    }
    return front;
}

// Takes the marks after the number off `s`: a currency or a percent unless one came before,
// and the dash of a whole amount; says whether there was a currency and whether that dash.
std::pair<bool, bool> TakeBackMarks(View& s, const Marks& marks, const FrontMarks& front) {
    const bool currency = !front.currency && TakeListed(s, marks.currencies, false);
    s = TrimBack(s);
    if (!front.percent) {
        Take(s, marks.percent, false);
        s = TrimBack(s);
    }
    const bool dash = s.size() >= 2 && (s.back() == U'-' || s.back() == U'\u2013') &&
                      marks.wholeMarks.find(s[s.size() - 2]) != Text::npos;
    if (dash) {
        s.remove_suffix(2);
    }
    return {currency, dash};
}

// `body` with the locale's digits as Latin ones; std::nullopt when it mixes the two.
std::optional<Text> LatinDigits(View body, char32_t zero) {
    Text latin(body);
    bool latinSeen = false;
    bool localeSeen = false;
    for (char32_t& c : latin) {
        if (IsDigit(c)) {
            latinSeen = true;
        } else if (zero != U'0' && c >= zero && c <= zero + 9) {
            c = U'0' + (c - zero);
            localeSeen = true;
        }
    }
    if (latinSeen && localeSeen) {
        return std::nullopt;
    }
    return latin;
}

// Whether `text` holds a mark of writing direction that may reorder what the field shows:
// an embedding, override or isolate anywhere, or a mark the locale does not write around its
// signs. Those it writes stay, to be read around the number only.
bool HasForeignDirectionMark(View text, const Text& localeMarks) {
    return std::any_of(text.begin(), text.end(), [&localeMarks](char32_t c) {
        return IsDirectionMark(c) &&
               (!IsPlainDirectionMark(c) || localeMarks.find(c) == Text::npos);
    });
}

// The direction marks that `locale` writes in its signs and currency sign.
Text LocaleDirectionMarks(const NumberConventions& locale) {
    const auto marks = FromUtf8(locale.directionMarks);
    return marks ? *marks : Text();
}

// An accounting negative: the whole text in parentheses, which come off `s`.
bool TakeParentheses(View& s, const Marks& marks) {
    if (!marks.parentheses || s.size() < 2 || s.front() != U'(' || s.back() != U')') {
        return false;
    }
    s = TrimBack(TrimFront(s.substr(1, s.size() - 2)));
    return true;
}

std::optional<Parts> Split(View input, const NumberConventions& locale, Quantity quantity,
                           Refusal& why) {
    why = Refusal::NotANumber;
    Parts parts;
    const Text folded = Folded(input);
    if (HasForeignDirectionMark(folded, LocaleDirectionMarks(locale))) {
        why = Refusal::DirectionMark;
        return std::nullopt;
    }
    parts.text = TrimBack(TrimFront(folded));
    View s = parts.text;
    if (s.empty()) {
        return parts;
    }
    const Marks marks = MarksFor(locale, quantity);
    const FrontMarks front = TakeFrontMarks(s, marks, TakeParentheses(s, marks));
    parts.negative = front.negative;
    std::tie(parts.currency, parts.whole) = TakeBackMarks(s, marks, front);
    parts.currency = parts.currency || front.currency;
    // Choice: inside the number a direction mark reorders its digits on screen ("12\u200F.50"
    // shows as 50.12), so it is refused, never dropped.
    if (std::any_of(s.begin(), s.end(), IsDirectionMark)) {
        why = Refusal::DirectionMark;
        return std::nullopt;
    }
    const auto latin = LatinDigits(s, OneCharacter(locale.zeroDigit, U'0'));
    if (!latin) {
        why = Refusal::MixedDigits;
        return std::nullopt;
    }
    parts.bodyStart = static_cast<std::size_t>(s.data() - parts.text.data());
    parts.bodyLength = s.size();
    parts.body = *latin;
    return parts;
}

// How the locale's two conventions write a number: the one it reads first, and the other
// one, point and comma swapped.
struct Convention {
    Text decimals; // marks that end the whole part
    Text groups;   // marks between its groups, besides blanks and apostrophes
};

struct LocaleMarks {
    Convention own;
    Convention other;
    char32_t ownGroup = 0;      // the point or comma the locale groups with; 0 for neither
    char32_t currencyGroup = 0; // the one it groups amounts with, where that is another
    int groupSize = 3;
    int higherGroupSize = 3;
};

LocaleMarks MarksOf(const NumberConventions& locale) {
    const char32_t d = OneCharacter(locale.decimalMark, U'.');
    const char32_t g = OneCharacter(locale.groupMark, 0);
    // Only a mark that cannot be the locale's decimal mark may settle a reading as grouped.
    const char32_t amountGroup = OneCharacter(locale.currencyGroupMark, 0);
    // Where the decimal mark is neither, the point stands beside it and the comma groups.
    const bool latin = d == U'.' || d == U',';
    const char32_t point = latin ? d : U'.';
    const char32_t comma = point == U'.' ? U',' : U'.';
    LocaleMarks marks{.own = {.decimals = Text(1, d), .groups = Text(1, comma)},
                      .other = {.decimals = Text(1, comma), .groups = Text(1, point)},
                      .ownGroup = g == U'.' || g == U',' ? g : (latin ? 0 : U','),
                      .currencyGroup = amountGroup == comma ? amountGroup : 0,
                      .groupSize = std::max(locale.groupSize, 1),
                      .higherGroupSize = std::max(locale.higherGroupSize, 1)};
    if (!latin) {
        marks.own.decimals += point;
    }
    if (g != 0 && g != d && g != comma) {
        marks.own.groups += g;
    }
    if (g != 0 && g != comma && g != point) {
        marks.other.groups += g;
    }
    return marks;
}

// The sign-free number of a body, in Latin digits.
struct Number {
    std::string whole;
    std::string fraction;
    bool hasMark = false;
};

// Choice: grouping counts only when it is well-formed; "1,23" or "0,500" is no grouping.
// Groups of three, or the locale's own sizes; the first group is shorter or as long.
bool WellGrouped(const std::vector<std::size_t>& groups, char firstDigit,
                 const LocaleMarks& marks) {
    if (groups.front() == 0 || firstDigit == '0') {
        return false;
    }
    const auto inSizes = [&groups](std::size_t last, std::size_t higher) {
        return groups.back() == last && groups.front() <= higher &&
               std::all_of(groups.begin() + 1, groups.end() - 1,
                           [higher](std::size_t g) { return g == higher; });
    };
    return inSizes(3, 3) || inSizes(static_cast<std::size_t>(marks.groupSize),
                                    static_cast<std::size_t>(marks.higherGroupSize));
}

// A group mark, every blank counting as one kind and every apostrophe as another.
char32_t KindOf(char32_t c) {
    return IsGroupBlank(c) ? U' ' : IsApostrophe(c) ? U'\'' : c;
}

// `body` written the way of `convention`, with any one kind of its group marks.
std::optional<Number> ReadAs(View body, const Convention& convention, const LocaleMarks& marks) {
    Number number;
    const std::size_t mark = body.find_first_of(convention.decimals);
    if (mark != View::npos) {
        number.hasMark = true;
        for (const char32_t c : body.substr(mark + 1)) {
            if (!IsDigit(c)) {
                return std::nullopt;
            }
            number.fraction += static_cast<char>(c);
        }
    }
    // Choice: any mix of blanks is one group mark, as nobody can see which blank is which.
    char32_t kind = 0;
    std::vector<std::size_t> groups{0};
    for (const char32_t c : body.substr(0, mark)) {
        if (IsDigit(c)) {
            number.whole += static_cast<char>(c);
            ++groups.back();
            continue;
        }
        const bool groupMark =
            IsGroupBlank(c) || IsApostrophe(c) || convention.groups.find(c) != Text::npos;
        if (!groupMark || (kind != 0 && KindOf(c) != kind)) {
            return std::nullopt;
        }
        kind = KindOf(c);
        groups.push_back(0);
    }
    if ((groups.size() > 1 && !WellGrouped(groups, number.whole.front(), marks)) ||
        (number.whole.empty() && number.fraction.empty())) {
        return std::nullopt;
    }
    return number;
}

// Where the only mark of `body` is, when it is a point or a comma with exactly three digits
// after it and one to three before, the first not 0: "1,500", which one convention reads as
// a decimal and the other as a whole number grouped in thousands.
std::optional<std::size_t> TwoWayMark(View body) {
    const std::size_t mark = body.find_first_not_of(U"0123456789");
    const bool shape =
        mark >= 1 && mark <= 3 && body.size() == mark + 4 && body.front() != U'0' &&
        (body[mark] == U'.' || body[mark] == U',') &&
        std::all_of(body.begin() + static_cast<std::ptrdiff_t>(mark) + 1, body.end(), IsDigit);
    return shape ? std::optional(mark) : std::nullopt;
}

// Whether `parts` reads two ways in the locale: unless its one mark is the locale's own
// group mark, grouped and decimal are both what somebody means by it. A currency sign settles it
// where the locale groups amounts with that mark ("€ 1.500" in Austria, whose other numbers group
// with a blank).
bool ReadsTwoWays(const Parts& parts, const LocaleMarks& marks) {
    const auto mark = TwoWayMark(parts.body);
    return !parts.whole && mark && parts.body[*mark] != marks.ownGroup &&
           !(parts.currency && parts.body[*mark] == marks.currencyGroup);
}

// The number of `parts` read the locale's way, or else the other way round.
std::optional<Number> ReadNumber(const Parts& parts, const LocaleMarks& marks) {
    if (parts.whole) {
        // Nothing after the dash: every mark before it groups.
        const Convention whole{.decimals = {}, .groups = marks.own.groups + marks.other.groups};
        return ReadAs(parts.body, whole, marks);
    }
    auto number = ReadAs(parts.body, marks.own, marks);
    if (!number) {
        number = ReadAs(parts.body, marks.other, marks);
        if (!number ||
            (number->hasMark && (number->fraction.empty() || number->fraction.size() > 2))) {
            return std::nullopt;
        }
    }
    return number;
}

// `number` in units of its `decimals`-th decimal place.
std::optional<std::int64_t> ToUnits(const Number& number, int decimals, Refusal& why) {
    std::string_view fraction = number.fraction;
    // Digits past the decimals are accepted only when they change nothing.
    while (fraction.size() > static_cast<std::size_t>(decimals)) {
        if (fraction.back() != '0') {
            why = Refusal::ThirdDecimal;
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
        why = Refusal::TooLarge;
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

// The two ways to write what `parts`, which reads two ways, may mean, with the characters
// the user wrote: their digits, their mark, their signs. The decimal one is empty when it
// has a third decimal that is not 0.
TwoReadings BothReadings(const Parts& parts) {
    const View typed = parts.text;
    const View before = typed.substr(0, parts.bodyStart);
    const View number = typed.substr(parts.bodyStart, parts.bodyLength);
    const View after = typed.substr(parts.bodyStart + parts.bodyLength);
    const std::size_t mark = *TwoWayMark(parts.body);
    Text grouped(number);
    grouped.erase(mark, 1);
    TwoReadings readings{.grouped = ToUtf8(Text(before) + grouped + Text(after)), .decimal = {}};
    if (parts.body.back() != U'0') {
        return readings;
    }
    // As a decimal, without the zeros at its end, nor the mark when nothing is left after it.
    std::size_t kept = number.size();
    while (kept > mark + 1 && parts.body[kept - 1] == U'0') {
        --kept;
    }
    if (kept == mark + 1) {
        kept = mark;
    }
    readings.decimal = ToUtf8(Text(before) + Text(number.substr(0, kept)) + Text(after));
    return readings;
}

ReadResult Accepted(std::int64_t cents) {
    return {.cents = cents, .refusal = Refusal::NotANumber, .readings = std::nullopt};
}

ReadResult Refused(Refusal why) {
    return {.cents = std::nullopt, .refusal = why, .readings = std::nullopt};
}

} // namespace

std::string FoldedMark(std::string_view mark) {
    return ToUtf8(MarkText(mark));
}

QString WrittenNumber(QStringView plain, const NumberConventions& locale) {
    const Text zero = MarkText(locale.zeroDigit);
    const char32_t zeroDigit = zero.size() == 1 ? zero.front() : U'0';
    QString written;
    for (const QChar c : plain) {
        if (c >= u'0' && c <= u'9') {
            written +=
                numbertext::ToQt(Text(1, zeroDigit + static_cast<char32_t>(c.unicode() - u'0')));
        } else if (c == u'.') {
            written += QString::fromStdString(locale.decimalMark);
        } else if (c == u'-') {
            written += QString::fromStdString(locale.minus);
        } else {
            written += c;
        }
    }
    return written;
}

std::string WrittenNumber(std::string_view plain, const NumberConventions& locale) {
    return WrittenNumber(QString::fromUtf8(plain.data(), static_cast<qsizetype>(plain.size())),
                         locale)
        .toStdString();
}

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

ReadResult NumericPicture::CheckText(std::u32string_view text, const NumberConventions& locale,
                                     Quantity quantity, std::int64_t maxCents) const {
    Refusal why = Refusal::NotANumber;
    const auto parts = Split(text, locale, quantity, why);
    if (!parts) {
        return Refused(why);
    }
    if (parts->text.empty()) {
        return Accepted(0);
    }
    if (parts->body.empty()) {
        return Refused(Refusal::NotANumber);
    }
    if (parts->negative && !signed_) {
        return Refused(Refusal::Negative);
    }
    const LocaleMarks marks = MarksOf(locale);
    // Choice: a number that reads two ways is refused, not read the locale's way: a refusal
    // costs a retyped number, a guess a factor of a thousand.
    if (ReadsTwoWays(*parts, marks)) {
        return {.cents = std::nullopt,
                .refusal = Refusal::TwoReadings,
                .readings = BothReadings(*parts)};
    }
    const auto number = ReadNumber(*parts, marks);
    if (!number) {
        return Refused(Refusal::NotANumber);
    }
    const auto cents = ToUnits(*number, decimals_, why);
    if (!cents) {
        return Refused(why);
    }
    if (maxCents != Unbounded && *cents > maxCents) {
        return Refused(Refusal::TooLarge);
    }
    return Accepted(parts->negative ? -*cents : *cents);
}

ReadResult NumericPicture::Check(QStringView text, const NumberConventions& locale,
                                 Quantity quantity, std::int64_t maxCents) const {
    return CheckText(FromQt(text), locale, quantity, maxCents);
}

ReadResult NumericPicture::Check(std::string_view text, const NumberConventions& locale,
                                 Quantity quantity, std::int64_t maxCents) const {
    const auto decoded = FromUtf8(text);
    return decoded ? CheckText(*decoded, locale, quantity, maxCents) : Refused(Refusal::NotANumber);
}

std::optional<std::int64_t> NumericPicture::Read(std::string_view text,
                                                 const NumberConventions& locale,
                                                 Quantity quantity) const {
    return Check(text, locale, quantity).cents;
}

std::optional<TwoReadings> NumericPicture::Ambiguity(std::string_view text,
                                                     const NumberConventions& locale,
                                                     Quantity quantity) const {
    auto result = Check(text, locale, quantity);
    if (result.refusal != Refusal::TwoReadings || !result.readings ||
        result.readings->decimal.empty()) {
        return std::nullopt;
    }
    return std::move(result.readings);
}

bool NumericPicture::Fits(QStringView shown) const {
    const Text text = FromQt(shown);
    return std::count_if(text.begin(), text.end(),
                         [](char32_t c) { return !IsDirectionMark(c); }) <= width_;
}

bool NumericPicture::Fits(std::string_view shown) const {
    const auto text = FromUtf8(shown);
    return text && Fits(numbertext::ToQt(*text));
}

} // namespace numbers
