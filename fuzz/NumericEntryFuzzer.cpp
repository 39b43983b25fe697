// What a user types or pastes into an entry field, read through the field's numeric picture
// in one of the locales the program meets and stored into its bound value, as the window
// does. Properties: a text that is accepted stands for exactly the number that the locale's
// own reading gives, or, where the locale cannot read it, the only other reading; a text that
// either reads as a number the field can hold is accepted; what is stored is within the
// value's capacity and its display fits the picture's width; the display of any storable
// value reads back as itself. The reference readings are regular expressions, written apart
// from the field's reader.
#include "decimal/Decimal.h"
#include "fuzz/Require.h"
#include "platform/toolkit/LocaleNumbers.h"
#include "platform/toolkit/NumericPicture.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using toolkit::NumberConventions;
using toolkit::NumericPicture;
using toolkit::Quantity;

struct Field {
    const char* picture;
    int digits;
    Quantity quantity;
};

// The input fields of the calculator window.
constexpr Field Fields[] = {{"n-11.2", 9, Quantity::Amount},
                            {"n-10.2", 7, Quantity::Amount},
                            {"n-9.2", 7, Quantity::Percent}};

const char* const Locales[] = {"C", "en_US", "de_DE", "fr_FR"};

// Blanks that may stand around a number; the last three also group its digits.
const QString Blank = QStringLiteral("[\\x{09}-\\x{0D} \\x{A0}\\x{202F}]");
const QString GroupBlank = QStringLiteral("[ \\x{A0}\\x{202F}]");

QString Escaped(const std::string& mark) {
    return QRegularExpression::escape(QString::fromStdString(mark));
}

// A number written with `decimal` and one kind of the `groups` marks (or of group blanks).
QRegularExpression NumberWith(const QString& decimal, const QString& groups) {
    const QString group = QStringLiteral("(?:[%1]|%2)").arg(groups, GroupBlank);
    return QRegularExpression(
        QStringLiteral("\\A(?<whole>[0-9]*|[1-9][0-9]{0,2}(?<g>%1)[0-9]{3}(?:\\k<g>[0-9]{3})*)"
                       "(?:(?<mark>%2)(?<fraction>[0-9]*))?\\z")
            .arg(group, decimal));
}

struct Reader {
    QRegularExpression decorated; // sign, currency sign or percent around a body
    QRegularExpression local;     // the locale's own reading of a body
    QRegularExpression other;     // point and comma the other way round
    NumberConventions conventions;
};

Reader MakeReader(const char* name, Quantity quantity) {
    const QLocale locale = QString(name) == "C" ? QLocale::c() : QLocale(QString::fromLatin1(name));
    Reader reader{.conventions = toolkit::ConventionsOf(locale)};
    const NumberConventions& c = reader.conventions;
    const QString sign = QStringLiteral("(?:-|\\+|%1|%2)").arg(Escaped(c.minus), Escaped(c.plus));
    const QString currency =
        quantity == Quantity::Amount
            ? QStringLiteral("(?:\\x{20AC}|\\$|\\x{A3}|\\x{A5}%1)")
                  .arg(c.currency.empty() ? QString() : "|" + Escaped(c.currency))
            : QStringLiteral("(?!)");
    const QString after = quantity == Quantity::Amount ? currency : QStringLiteral("%");
    const QString& b = Blank;
    reader.decorated = QRegularExpression("\\A" + b + "*(?:(?<s1>" + sign + ")" + b +
                                              "*)?(?:(?<c1>" + currency + ")" + b + "*(?:(?<s2>" +
                                              sign + ")" + b + "*)?)?(?<body>.*?)(?:" + b +
                                              "*(?<after>" + after + "))?" + b + "*\\z",
                                          QRegularExpression::DotMatchesEverythingOption);
    const bool comma = c.decimalMark == ",";
    const QString point = QStringLiteral("\\.");
    const QString own = Escaped(c.groupMark);
    reader.local = NumberWith(comma ? "," : point, (comma ? point : ",") + own);
    reader.other = NumberWith(comma ? point : ",", comma ? "," : point);
    return reader;
}

// "-1234.5", "0", ".05": the number one way only, or nothing when `text` reads as none.
std::optional<std::string> Canonical(bool negative, std::string whole, std::string fraction) {
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (whole.empty() && fraction.empty()) {
        return std::string("0");
    }
    const std::string number = fraction.empty() ? whole : whole + "." + fraction;
    return negative ? "-" + number : number;
}

// The number that `text` stands for as the reader's locale reads it.
std::optional<std::string> Reading(const Reader& reader, const std::string& text) {
    const QString decoded = QString::fromUtf8(text);
    if (decoded.toUtf8() != QByteArray::fromStdString(text)) {
        return std::nullopt; // not UTF-8
    }
    const auto match = reader.decorated.match(decoded);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString body = match.captured("body");
    const bool decorated = match.hasCaptured("s1") || match.hasCaptured("c1") ||
                           match.hasCaptured("s2") || match.hasCaptured("after");
    if (body.isEmpty()) {
        return decorated ? std::nullopt : std::optional<std::string>("0");
    }
    const bool twoSigns = match.hasCaptured("s1") && match.hasCaptured("s2");
    const bool twoCurrencies = match.hasCaptured("c1") && match.hasCaptured("after");
    if (twoSigns || twoCurrencies) {
        return std::nullopt;
    }
    const QString sign = match.captured("s1") + match.captured("s2");
    const bool negative =
        !sign.isEmpty() && sign != "+" && sign != QString::fromStdString(reader.conventions.plus);
    auto number = reader.local.match(body);
    if (!number.hasMatch()) {
        number = reader.other.match(body);
        if (!number.hasMatch() ||
            (number.hasCaptured("mark") &&
             (number.capturedLength("fraction") < 1 || number.capturedLength("fraction") > 2))) {
            return std::nullopt;
        }
    }
    std::string whole;
    for (const QChar c : number.captured("whole")) {
        if (c.isDigit()) {
            whole += static_cast<char>(c.unicode());
        }
    }
    const std::string fraction = number.captured("fraction").toStdString();
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    return Canonical(negative, whole, fraction);
}

// The same number from the field's value.
std::string CanonicalCents(std::int64_t cents) {
    const bool negative = cents < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    std::string fraction = std::to_string(magnitude % 100);
    fraction.insert(0, 2 - fraction.size(), '0');
    return *Canonical(negative, std::to_string(magnitude / 100), fraction);
}

// Whether the field can take the number: two decimals at most, digits far from overflow.
bool Holdable(const std::string& number) {
    const std::size_t point = number.find('.');
    const std::size_t decimals = point == std::string::npos ? 0 : number.size() - point - 1;
    const std::size_t whole =
        (point == std::string::npos ? number.size() : point) - (number.front() == '-' ? 1 : 0);
    return decimals <= 2 && whole <= 15;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const std::vector<Reader> readers = [] {
        std::vector<Reader> all;
        for (const char* locale : Locales) {
            all.push_back(MakeReader(locale, Quantity::Amount));
            all.push_back(MakeReader(locale, Quantity::Percent));
        }
        return all;
    }();
    FuzzedDataProvider data(bytes, size);
    const Field& field = Fields[data.ConsumeIntegralInRange<std::size_t>(0, std::size(Fields) - 1)];
    const auto picture = NumericPicture::Parse(field.picture);
    Require(picture.has_value(), "the window's pictures parse");
    Decimal value(field.digits);

    // Any storable value is shown as a text that reads back as the same value.
    const std::int64_t stored = data.ConsumeIntegralInRange(-value.MaxCents(), value.MaxCents());
    const std::size_t locale = data.ConsumeIntegralInRange<std::size_t>(0, std::size(Locales) - 1);
    const Reader& reader = readers[2 * locale + (field.quantity == Quantity::Percent ? 1 : 0)];
    const NumberConventions& conventions = reader.conventions;
    Require(value.SetCents(stored), "a value within the capacity is stored");
    const std::string shown = value.ToString(conventions.decimalMark);
    Require(picture->Read(shown, conventions, field.quantity) == stored, "display reads back");
    Require(shown.size() <= static_cast<std::size_t>(picture->Width()), "display fits the width");

    const std::string typed = data.ConsumeRemainingBytesAsString();
    const std::optional<std::int64_t> cents = picture->Read(typed, conventions, field.quantity);
    const std::optional<std::string> number = Reading(reader, typed);
    if (!cents) {
        Require(!number || !Holdable(*number), "a number the field can hold is taken");
        return 0;
    }
    Require(number.has_value() && *number == CanonicalCents(*cents),
            "read as the locale reads it, or as its only other reading");

    const bool fits = *cents >= -value.MaxCents() && *cents <= value.MaxCents();
    Require(value.SetCents(*cents) == fits, "stored exactly when within the capacity");
    if (fits) {
        const std::string display = value.ToString(conventions.decimalMark);
        Require(value.Cents() == *cents && !value.Overflowed(), "stored as read");
        Require(picture->Read(display, conventions, field.quantity) == cents,
                "read, display, read again");
        Require(display.size() <= static_cast<std::size_t>(picture->Width()),
                "what is stored fits the picture");
    }
    return 0;
}
