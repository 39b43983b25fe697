/*
 * Copies a Qt locale's number marks as UTF-8, the encoding NumericPicture decodes; a mark may be
 * longer than one character.
 */
#include "platform/toolkit/LocaleNumbers.h"

namespace toolkit {

NumberConventions ConventionsOf(const QLocale& locale) {
    return {.decimalMark = locale.decimalPoint().toStdString(),
            .groupMark = locale.groupSeparator().toStdString(),
            .minus = locale.negativeSign().toStdString(),
            .plus = locale.positiveSign().toStdString(),
            .currency = locale.currencySymbol(QLocale::CurrencySymbol).toStdString()};
}

} // namespace toolkit
