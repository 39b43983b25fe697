#pragma once

#include "platform/toolkit/NumericPicture.h"

#include <QLocale>

namespace toolkit {

// How `locale` writes numbers. The program's locale is QLocale(), which takes its numbers
// from LC_ALL, LC_NUMERIC or LANG, in that order, as the program runs.
NumberConventions ConventionsOf(const QLocale& locale = QLocale());

} // namespace toolkit
