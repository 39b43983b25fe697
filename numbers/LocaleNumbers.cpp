#include "numbers/LocaleNumbers.h"

#include "numbers/RefusalWords.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace numbers {

namespace {

#include "CurrencySigns.inc"

// Whether an amount may carry `sign` (as FoldedMark gives it) as its currency.
bool IsCurrencySign(const std::string& sign) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Choice: a lone letter ("K", "R") is not taken: after a number it is as often a
    // multiplier ("150K") as a currency, and a guess could cost a factor of a thousand.
    if (sign.empty() || (sign.size() == 1 && letter(sign.front()))) {
        return false;
    }
    const QString text = QString::fromStdString(sign);
    // Nothing that is part of a number's text, nor a sign without a letter or a currency
    // symbol in it, which a stray point or comma could be taken for.
    const bool partOfNumber = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.isDigit() || c.category() == QChar::Other_Format ||
               QStringView(u"()+-%\u2212").contains(c);
    });
    const bool namesMoney = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.isLetter() || c.isSurrogate() || c.category() == QChar::Symbol_Currency;
    });
    return !partOfNumber && namesMoney && !text.front().isSpace() && !text.back().isSpace();
}

// Every currency sign and ISO 4217 code of the locales Qt and ICU know, as the reader
// compares them. Gathered on the first read, once.
const std::vector<std::string>& Currencies() {
    static const std::vector<std::string> currencies = [] {
        std::vector<std::string> all;
        const auto add = [&all](std::string_view sign) {
            std::string folded = FoldedMark(sign);
            if (IsCurrencySign(folded)) {
                all.push_back(std::move(folded));
            }
        };
        const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                      QLocale::AnyTerritory);
        for (const QLocale& locale : locales) {
            for (const auto form : {QLocale::CurrencySymbol, QLocale::CurrencyIsoCode}) {
                add(locale.currencySymbol(form).toStdString());
            }
        }
        for (const char* sign : IcuCurrencySigns) {
            add(sign);
        }
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return currencies;
}

// The direction marks `locale` writes in its signs and its currency sign, as UTF-8.
std::string DirectionMarksOf(const QLocale& locale) {
    const QString written = locale.negativeSign() + locale.positiveSign() + locale.percent() +
                            locale.currencySymbol(QLocale::CurrencySymbol);
    QString marks;
    for (const QChar c : written) {
        if ((c == u'\u200E' || c == u'\u200F' || c == u'\u061C') && !marks.contains(c)) {
            marks += c;
        }
    }
    return marks.toStdString();
}

// The mark that groups the locale's amounts, where CLDR gives another one than Qt's group
// mark, as UTF-8; nothing otherwise.
std::string CurrencyGroupMarkOf(const QLocale& locale) {
    const QString territory = QLocale::territoryToCode(locale.territory());
    const QString language = QLocale::languageToCode(locale.language());
    const QString names[] = {language + u'_' + QLocale::scriptToCode(locale.script()) + u'_' +
                                 territory,
                             language + u'_' + territory};
    for (const QString& name : names) {
        const auto* found =
            std::find_if(std::begin(IcuCurrencyGroups), std::end(IcuCurrencyGroups),
                         [&name](const auto& row) { return name == QLatin1StringView(row[0]); });
        if (found != std::end(IcuCurrencyGroups)) {
            const QString mark = QString::fromUtf8((*found)[1]);
            return mark == locale.groupSeparator() ? std::string() : mark.toStdString();
        }
    }
    return {};
}

// The digits in the group before the decimal mark, and in each group before that, as the
// locale groups a large number.
std::pair<int, int> GroupSizesOf(const QLocale& locale) {
    const QStringList groups =
        locale.toString(Q_INT64_C(1234567890123)).split(locale.groupSeparator());
    if (groups.size() < 3 || locale.groupSeparator().isEmpty()) {
        return {3, 3};
    }
    // Code points, not UTF-16 units: an Adlam digit is a pair of surrogates, neither a digit.
    const auto digits = [](const QString& group) {
        const auto points = group.toUcs4();
        return static_cast<int>(std::count_if(points.begin(), points.end(),
                                              [](char32_t c) { return QChar::isDigit(c); }));
    };
    return {digits(groups.back()), digits(groups[groups.size() - 2])};
}

} // namespace

NumberConventions ConventionsOf(const QLocale& locale) {
    const auto [groupSize, higherGroupSize] = GroupSizesOf(locale);
    return {.decimalMark = locale.decimalPoint().toStdString(),
            .groupMark = locale.groupSeparator().toStdString(),
            .minus = locale.negativeSign().toStdString(),
            .plus = locale.positiveSign().toStdString(),
            .percent = locale.percent().toStdString(),
            .zeroDigit = locale.zeroDigit().toStdString(),
            .groupSize = groupSize,
            .higherGroupSize = higherGroupSize,
            .currencies = Currencies(),
            .directionMarks = DirectionMarksOf(locale),
            .currencyGroupMark = CurrencyGroupMarkOf(locale)};
}

std::optional<QString> TwoWaysSpoken(const NumericPicture& picture, const QString& text,
                                     Quantity quantity, const QLocale& locale) {
    const ReadResult result = picture.Check(text, ConventionsOf(locale), quantity);
    if (result.refusal != Refusal::TwoReadings || !result.readings ||
        result.readings->decimal.empty()) {
        return std::nullopt;
    }
    return QStringLiteral(": %1 %2").arg(text.trimmed(), RefusalWords(result));
}

} // namespace numbers
