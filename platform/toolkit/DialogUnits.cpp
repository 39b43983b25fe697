/*
 * Measures a font once, then converts units to whole pixels in integer arithmetic.
 */
#include "platform/toolkit/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QRect>

namespace toolkit {

namespace {

// a * b / c rounded half away from zero, without floating point.
int MulDiv(int a, int b, int c) {
    // Widened first, so the product of two ints cannot overflow.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // Division truncates toward zero, so half is added away from it: -3 * 6 / 4 gives (-18 - 2) /
    // 4 = -5.
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Adding half of 52 rounds: 339 gives 365 / 52 = 7.
    charWidth_ = (letters + 26) / 52;
    charHeight_ = metrics.height();
}

int DialogUnits::ToPixelsX(int units) const {
    return MulDiv(units, charWidth_, 4);
}

int DialogUnits::ToPixelsY(int units) const {
    return MulDiv(units, charHeight_, 8);
}

QRect DialogUnits::ToPixels(int x, int y, int w, int h) const {
    return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(w), ToPixelsY(h));
}

} // namespace toolkit
