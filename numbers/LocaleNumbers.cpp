#include "numbers/LocaleNumbers.h"

#include "numbers/RefusalWords.h"

#include <algorithm>
#include <vector>

namespace numbers {

namespace {

// Whether an amount may carry `sign` as its currency.
bool IsCurrencySign(const std::string& sign) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Choice: a lone letter ("K", "R") is not taken: after a number it is as often a
    // multiplier ("150K") as a currency, and a guess could cost a factor of a thousand.
    if (sign.empty() || (sign.size() == 1 && letter(sign.front()))) {
        return false;
    }
    const QString text = QString::fromStdString(sign);
    return !text.front().isSpace() && !text.back().isSpace() &&
           std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// Every currency sign and ISO 4217 code of the locales Qt knows, as the reader compares them.
const std::vector<std::string>& Currencies() {
    static const std::vector<std::string> currencies = [] {
        std::vector<std::string> all;
        const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                      QLocale::AnyTerritory);
        for (const QLocale& locale : locales) {
            for (const auto form : {QLocale::CurrencySymbol, QLocale::CurrencyIsoCode}) {
                const std::string sign = FoldedMark(locale.currencySymbol(form).toStdString());
                if (IsCurrencySign(sign)) {
                    all.push_back(sign);
                }
            }
        }
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return currencies;
}

// The digits in the group before the decimal mark, and in each group before that, as the
// locale groups a large number.
std::pair<int, int> GroupSizesOf(const QLocale& locale) {
    const QStringList groups =
        locale.toString(Q_INT64_C(1234567890123)).split(locale.groupSeparator());
    if (groups.size() < 3 || locale.groupSeparator().isEmpty()) {
        return {3, 3};
    }
    const auto digits = [](const QString& group) {
        return static_cast<int>(
            std::count_if(group.begin(), group.end(), [](QChar c) { return c.isDigit(); }));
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
            .currencies = Currencies()};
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
