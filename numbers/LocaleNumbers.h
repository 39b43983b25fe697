#pragma once

#include "numbers/NumericPicture.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace numbers {

// How `locale` writes numbers. The program's locale is QLocale(), which takes its numbers
// from LC_ALL, LC_NUMERIC or LANG, in that order, as the program runs. Every locale reads
// the currency signs and codes of all the locales Qt knows.
NumberConventions ConventionsOf(const QLocale& locale = QLocale());

// What a screen reader says, after the field's name, when a field with `picture` refused
// `text` because it reads two ways: ": 1,500 reads two ways: type 1500 or 1,5". Nothing
// when the text was refused for another reason.
std::optional<QString> TwoWaysSpoken(const NumericPicture& picture, const QString& text,
                                     Quantity quantity, const QLocale& locale = QLocale());

} // namespace numbers
