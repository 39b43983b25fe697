// What a user types or pastes into an entry field, read through the field's numeric picture
// in one of the locales the program meets and stored into its bound value, as the window
// does. Properties: a text that is accepted stands for exactly the number that the locale's
// own reading gives, or, where the locale cannot read it, the only other reading; a text that
// reads two ways (one point or comma, three digits after it) is refused unless that mark is
// the locale's group mark; a text that reads one way as a number the field can hold is
// accepted; what is stored is within the value's capacity and its display, as QLocale writes
// the number, fits the picture's width; the display of any storable value reads back as
// itself. The reference readings are regular expressions over Qt's Unicode data, written
// apart from the field's reader.
#include "decimal/Decimal.h"
#include "fuzz/Require.h"
#include "numbers/LocaleNumbers.h"
#include "numbers/NumericPicture.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using numbers::NumberConventions;
using numbers::NumericPicture;
using numbers::Quantity;

struct Field {
    const char* picture;
    int digits;
    Quantity quantity;
};

// The input fields of the calculator window.
constexpr Field Fields[] = {{"n-11.2", 9, Quantity::Amount},
                            {"n-10.2", 7, Quantity::Amount},
                            {"n-9.2", 7, Quantity::Percent}};

struct LocaleRow {
    const char* name;
    int groupSize; // as the region writes large numbers
    int higherGroupSize;
};

const LocaleRow Locales[] = {{"C", 3, 3},     {"en_US", 3, 3},      {"de_DE", 3, 3},
                             {"fr_FR", 3, 3}, {"de_CH", 3, 3},      {"en_IN", 3, 2},
                             {"ar_EG", 3, 3}, {"fa_IR", 3, 3},      {"he_IL", 3, 3},
                             {"de_AT", 3, 3}, {"ff_Adlm_SN", 3, 3}, {"ks_IN", 3, 3}};

// Blanks that may stand around a number; those after the line ends also group its digits.
const QString Blank = QStringLiteral("[\\x{09}-\\x{0D} \\x{A0}\\x{202F}\\x{2009}\\x{2007}]");
const QString GroupBlank = QStringLiteral("[ \\x{A0}\\x{202F}\\x{2009}\\x{2007}]");
const QString Apostrophe = QStringLiteral("['\\x{2019}]");

QString Escaped(const QString& mark) {
    return QRegularExpression::escape(mark);
}

// Marks of writing direction: the three marks, and whatever Unicode classes as an
// embedding, override or isolate.
bool IsDirectionMark(char32_t c) {
    static const QChar::Direction Explicit[] = {QChar::DirLRE, QChar::DirRLE, QChar::DirLRO,
                                                QChar::DirRLO, QChar::DirPDF, QChar::DirLRI,
                                                QChar::DirRLI, QChar::DirFSI, QChar::DirPDI};
    return c == U'\u200E' || c == U'\u200F' || c == U'\u061C' ||
           std::find(std::begin(Explicit), std::end(Explicit), QChar::direction(c)) !=
               std::end(Explicit);
}

// `text` with fullwidth forms as their plain ones, and without marks of writing direction
// unless `keepMarks`.
QString Plain(const QString& text, bool keepMarks = false) {
    QString plain;
    for (const char32_t c : text.toUcs4()) {
        if (keepMarks || !IsDirectionMark(c)) {
            plain += QChar::decompositionTag(c) == QChar::Wide ? QChar::decomposition(c)
                                                               : QString::fromUcs4(&c, 1);
        }
    }
    return plain;
}

// The marks of writing direction a locale writes in its signs and its currency sign.
QString OwnDirectionMarks(const QLocale& locale) {
    QString marks;
    const QString written = locale.negativeSign() + locale.positiveSign() + locale.percent() +
                            locale.currencySymbol(QLocale::CurrencySymbol);
    for (const QChar c : written) {
        if (IsDirectionMark(c.unicode()) && !marks.contains(c)) {
            marks += c;
        }
    }
    return marks;
}

// The whole part of a number: no groups, or groups of three, or groups of `higher` after a
// first one and before a last one of `size`, between marks of one of `groups`.
QString WholeWith(const QString& groups, int size, int higher) {
    return QStringLiteral("(?:[0-9]*|[1-9][0-9]{0,2}(?<g>[%1])[0-9]{3}(?:\\k<g>[0-9]{3})*|"
                          "[1-9][0-9]{0,%2}(?<h>[%1])(?:[0-9]{%3}\\k<h>)*[0-9]{%4})")
        .arg(groups)
        .arg(higher - 1)
        .arg(higher)
        .arg(size);
}

QRegularExpression NumberWith(const QString& decimals, const QString& groups, int size,
                              int higher) {
    return QRegularExpression(
        QStringLiteral("\\A(?<whole>%1)(?:(?<mark>[%2])(?<fraction>[0-9]*))?\\z")
            .arg(WholeWith(groups + " '", size, higher), decimals));
}

struct Reader {
    QRegularExpression decorated; // sign, currency sign or percent around a body
    QRegularExpression local;     // the locale's own reading of a body
    QRegularExpression other;     // point and comma the other way round
    QRegularExpression whole;     // a body before the dash of a whole amount
    QChar ownGroup;               // the point or comma the locale groups with, or none
    QChar amountGroup;            // the point or comma that groups amounts, where another
    QString ownMarks;             // the direction marks the locale writes
    bool amount;                  // a field of amounts, not of percents
    char32_t zero;                // the locale's own digit zero
    NumberConventions conventions;
};

// Every currency, the longest first, as alternatives of an expression.
QString CurrencyAlternatives(const NumberConventions& c) {
    QStringList signs;
    for (const std::string& sign : c.currencies) {
        // A blank in a sign ("$ US") is any blank in the text.
        QStringList parts = QString::fromStdString(sign).split(' ');
        for (QString& part : parts) {
            part = Escaped(part);
        }
        signs.append(parts.join(GroupBlank));
    }
    std::stable_sort(signs.begin(), signs.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return "(?:" + signs.join('|') + ")";
}

QRegularExpression DecoratedFor(const QLocale& locale, const NumberConventions& c,
                                Quantity quantity) {
    const QString sign =
        QStringLiteral("(?:-|\\x{2212}|\\+|%1|%2)")
            .arg(Escaped(Plain(locale.negativeSign())), Escaped(Plain(locale.positiveSign())));
    const bool amount = quantity == Quantity::Amount;
    const QString currency = amount ? CurrencyAlternatives(c) : QStringLiteral("(?!)");
    const QString percent = QStringLiteral("(?:%|%1)").arg(Escaped(Plain(locale.percent())));
    // A currency before or after an amount, a percent before or after a percent.
    const QString before = amount ? currency : percent;
    const QString after = amount ? currency : percent;
    const QString dash = amount ? QStringLiteral("(?<dash>[\\.,%1][-\\x{2013}])?")
                                      .arg(Escaped(Plain(locale.decimalPoint())))
                                : QString();
    // Between the marks around the number, blanks and the direction marks the locale writes
    // (no other is left by then).
    const QString b = "(?:" + Blank + "|[\\x{200E}\\x{200F}\\x{061C}])";
    return QRegularExpression("\\A" + b + "*(?:(?<s1>" + sign + ")" + b + "*)?(?:(?<c1>" + before +
                                  ")" + b + "*(?:(?<s2>" + sign + ")" + b + "*)?)?(?<body>.*?)" +
                                  dash + "(?:" + b + "*(?<after>" + after + "))?" + b + "*\\z",
                              QRegularExpression::DotMatchesEverythingOption);
}

Reader MakeReader(const LocaleRow& row, Quantity quantity) {
    const QLocale locale =
        QString(row.name) == "C" ? QLocale::c() : QLocale(QString::fromLatin1(row.name));
    Reader reader{.conventions = numbers::ConventionsOf(locale)};
    reader.decorated = DecoratedFor(locale, reader.conventions, quantity);
    const QString d = locale.decimalPoint();
    const QString g = locale.groupSeparator();
    const bool latin = d == "." || d == ",";
    const QString point = latin ? d : QStringLiteral(".");
    const QString comma = point == "." ? QStringLiteral(",") : QStringLiteral(".");
    const QString ownGroups = Escaped(comma + g);
    reader.local = NumberWith(Escaped(d + point), ownGroups, row.groupSize, row.higherGroupSize);
    reader.other = NumberWith(Escaped(comma), Escaped(point + (g == comma ? QString() : g)),
                              row.groupSize, row.higherGroupSize);
    reader.whole = QRegularExpression(
        "\\A(?<whole>" + WholeWith(Escaped(".," + g) + " '", row.groupSize, row.higherGroupSize) +
        ")\\z");
    reader.ownGroup = g == "." || g == "," ? g.front() : latin ? QChar() : QLatin1Char(',');
    reader.zero = locale.zeroDigit().toUcs4().front();
    reader.ownMarks = OwnDirectionMarks(locale);
    reader.amount = quantity == Quantity::Amount;
    // CLDR's amounts group with a point in Austria, whose other numbers group with a blank.
    reader.amountGroup = QString(row.name) == "de_AT" ? QLatin1Char('.') : QChar();
    for (const QRegularExpression* e :
         {&reader.decorated, &reader.local, &reader.other, &reader.whole}) {
        if (!e->isValid()) {
            std::fprintf(stderr, "%s: %s\n", row.name, qPrintable(e->errorString()));
        }
        Require(e->isValid(), "the reference's expressions are well-formed");
    }
    return reader;
}

// `body` with Latin digits, blanks as spaces and apostrophes as "'"; nothing when it mixes
// two kinds of digits or has digits that are neither Latin nor the locale's.
std::optional<QString> Normalized(const Reader& reader, const QString& body) {
    static const QRegularExpression groupBlank(GroupBlank);
    static const QRegularExpression apostrophe(Apostrophe);
    QString latin;
    std::optional<char32_t> zeroSeen;
    for (const char32_t c : body.toUcs4()) {
        if (QChar::isDigit(c)) {
            const char32_t zero = c - static_cast<char32_t>(QChar::digitValue(c));
            if ((zero != U'0' && zero != reader.zero) || (zeroSeen && *zeroSeen != zero)) {
                return std::nullopt;
            }
            zeroSeen = zero;
            latin += QChar(u'0' + (c - zero));
        } else {
            latin += QString::fromUcs4(&c, 1);
        }
    }
    return latin.replace(groupBlank, " ").replace(apostrophe, "'");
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

// Whether `body` is one to three digits, a point or comma other than the locale's group
// mark, and three digits.
bool ReadsTwoWays(const Reader& reader, const QString& body, bool currency) {
    static const QRegularExpression shape(QStringLiteral("\\A[1-9][0-9]{0,2}([\\.,])[0-9]{3}\\z"));
    const auto match = shape.match(body);
    return match.hasMatch() && match.captured(1).front() != reader.ownGroup &&
           !(currency && match.captured(1).front() == reader.amountGroup);
}

// The number a normalized `body` stands for as the reader's locale reads it.
std::optional<QRegularExpressionMatch> BodyReading(const Reader& reader, const QString& body,
                                                   bool whole, bool currency) {
    if (whole) {
        const auto number = reader.whole.match(body);
        return number.hasMatch() ? std::optional(number) : std::nullopt;
    }
    if (ReadsTwoWays(reader, body, currency)) {
        return std::nullopt;
    }
    auto number = reader.local.match(body);
    if (!number.hasMatch()) {
        number = reader.other.match(body);
        if (!number.hasMatch() ||
            (number.hasCaptured("mark") &&
             (number.capturedLength("fraction") < 1 || number.capturedLength("fraction") > 2))) {
            return std::nullopt;
        }
    }
    return number;
}

// Whether `text` holds a direction mark the locale does not write, or an embedding,
// override or isolate.
bool ForeignMark(const Reader& reader, const QString& text) {
    const auto points = text.toUcs4();
    return std::any_of(points.begin(), points.end(), [&reader](char32_t c) {
        return IsDirectionMark(c) && !reader.ownMarks.contains(QChar(c));
    });
}

// An amount in parentheses: the text inside them, a negative.
std::optional<QString> Parenthesised(const Reader& reader, const QString& text) {
    static const QRegularExpression parentheses(
        "\\A(?:" + Blank + "|[\\x{200E}\\x{200F}\\x{061C}])*\\((.*)\\)(?:" + Blank +
            "|[\\x{200E}\\x{200F}\\x{061C}])*\\z",
        QRegularExpression::DotMatchesEverythingOption);
    const auto match = parentheses.match(text);
    return reader.amount && match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt;
}

// The number that `text` stands for as the reader's locale reads it.
std::optional<std::string> Reading(const Reader& reader, const std::string& text) {
    const QString decoded = QString::fromUtf8(text);
    if (decoded.toUtf8() != QByteArray::fromStdString(text)) {
        return std::nullopt; // not UTF-8
    }
    const QString plain = Plain(decoded, true);
    if (ForeignMark(reader, plain)) {
        return std::nullopt;
    }
    const auto inside = Parenthesised(reader, plain);
    const auto match = reader.decorated.match(inside ? *inside : plain);
    if (!match.hasMatch() || (inside && (match.hasCaptured("s1") || match.hasCaptured("s2")))) {
        return std::nullopt;
    }
    const bool decorated = match.hasCaptured("s1") || match.hasCaptured("c1") ||
                           match.hasCaptured("s2") || match.hasCaptured("after") ||
                           match.hasCaptured("dash");
    if (match.captured("body").isEmpty()) {
        return decorated || inside ? std::nullopt : std::optional<std::string>("0");
    }
    // Inside the number a direction mark reorders it on screen.
    const QString rawBody = match.captured("body");
    if (std::any_of(rawBody.begin(), rawBody.end(),
                    [](QChar c) { return IsDirectionMark(c.unicode()); })) {
        return std::nullopt;
    }
    const bool twoSigns = match.hasCaptured("s1") && match.hasCaptured("s2");
    const bool twoCurrencies = match.hasCaptured("c1") && match.hasCaptured("after");
    const auto body = Normalized(reader, match.captured("body"));
    if (twoSigns || twoCurrencies || !body) {
        return std::nullopt;
    }
    const QString sign = Plain(match.captured("s1") + match.captured("s2"));
    const bool negative =
        inside || (!sign.isEmpty() && sign != "+" &&
                   sign != Plain(QString::fromStdString(reader.conventions.plus)));
    const bool currency = reader.amount && (match.hasCaptured("c1") || match.hasCaptured("after"));
    const auto number = BodyReading(reader, *body, match.hasCaptured("dash"), currency);
    if (!number) {
        return std::nullopt;
    }
    std::string whole;
    for (const QChar c : number->captured("whole")) {
        if (c.isDigit()) {
            whole += static_cast<char>(c.unicode());
        }
    }
    const std::string fraction = number->captured("fraction").toStdString();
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

// Characters as the user sees them: marks of writing direction are not seen.
int SeenCharacters(const std::string& shown) {
    return static_cast<int>(Plain(QString::fromStdString(shown)).toUcs4().size());
}

// `cents` as QLocale writes it for the locale of `index`, without groups.
std::string AsQLocaleWrites(std::size_t index, std::int64_t cents) {
    const LocaleRow& row = Locales[index];
    QLocale locale =
        QString(row.name) == "C" ? QLocale::c() : QLocale(QString::fromLatin1(row.name));
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Exact: hundredths far below 2^53 give the same two decimals back.
    return locale.toString(static_cast<double>(cents) / 100, 'f', 2).toStdString();
}

// What a field shows of `value`, which must read back as it and fit the picture.
void CheckDisplay(const NumericPicture& picture, const Reader& reader, std::size_t locale,
                  const Decimal& value, Quantity quantity) {
    const std::string shown = numbers::WrittenNumber(value.ToString(), reader.conventions);
    Require(shown == AsQLocaleWrites(locale, value.Cents()), "shown as QLocale writes it");
    Require(picture.Read(shown, reader.conventions, quantity) == value.Cents(),
            "display reads back");
    Require(SeenCharacters(shown) <= picture.Width() && picture.Fits(shown),
            "display fits the width");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const std::vector<Reader> readers = [] {
        std::vector<Reader> all;
        for (const LocaleRow& locale : Locales) {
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
    CheckDisplay(*picture, reader, locale, value, field.quantity);

    const std::string typed = data.ConsumeRemainingBytesAsString();
    const std::optional<std::int64_t> cents = picture->Read(typed, conventions, field.quantity);
    const std::optional<std::string> number = Reading(reader, typed);
    // Bound to the value, a number only too large is refused as such, and the text read
    // from Qt's UTF-16 reads as from UTF-8.
    const auto checked = picture->Check(typed, conventions, field.quantity, value.MaxCents());
    const bool within = cents && *cents >= -value.MaxCents() && *cents <= value.MaxCents();
    Require(checked.cents == (within ? cents : std::nullopt), "a bound check reads the same");
    Require(!cents || within || checked.refusal == numbers::Refusal::TooLarge,
            "a number beyond the value is too large");
    const QString decoded = QString::fromUtf8(typed);
    if (decoded.toUtf8() == QByteArray::fromStdString(typed)) {
        Require(picture->Check(decoded, conventions, field.quantity).cents == cents,
                "UTF-16 reads as UTF-8");
    }
    if (!cents) {
        Require(!number || !Holdable(*number), "a number the field can hold is taken");
        if (const auto two = picture->Ambiguity(typed, conventions, field.quantity)) {
            const auto grouped = picture->Read(two->grouped, conventions, field.quantity);
            const auto decimal = picture->Read(two->decimal, conventions, field.quantity);
            Require(grouped && decimal && *grouped == *decimal * 1000,
                    "the two readings told are each written to read one way");
        }
        return 0;
    }
    Require(number.has_value() && *number == CanonicalCents(*cents),
            "read as the locale reads it, or as its only other reading");

    const bool fits = *cents >= -value.MaxCents() && *cents <= value.MaxCents();
    Require(value.SetCents(*cents) == fits, "stored exactly when within the capacity");
    if (fits) {
        Require(value.Cents() == *cents && !value.Overflowed(), "stored as read");
        CheckDisplay(*picture, reader, locale, value, field.quantity);
    }
    return 0;
}
