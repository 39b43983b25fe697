#include "numbers/LocaleNumbers.h"
#include "numbers/NumericPicture.h"

#include <gtest/gtest.h>

#include <unicode/ubidi.h>

#include <QLocale>
#include <QString>

#include <optional>
#include <string>

namespace {

using numbers::Refusal;

// `text` as a field that runs the way of `locale` shows it, from left to right: the Unicode
// bidirectional algorithm as ICU implements it, direction marks left out, mirrored
// characters as they are drawn.
std::string Shown(const QString& text, const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_open();
    const UBiDiLevel level = locale.textDirection() == Qt::RightToLeft ? 1 : 0;
    ubidi_setPara(bidi, reinterpret_cast<const UChar*>(text.utf16()),
                  static_cast<int32_t>(text.size()), level, nullptr, &status);
    QString shown(text.size() * 2, QChar());
    const int32_t length = ubidi_writeReordered(
        bidi, reinterpret_cast<UChar*>(shown.data()), static_cast<int32_t>(shown.size()),
        UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS, &status);
    ubidi_close(bidi);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    shown.truncate(U_SUCCESS(status) ? length : 0);
    // ICU keeps U+061C, which is no control to it, but nobody sees it either.
    shown.remove(QChar(0x061C));
    return shown.toStdString();
}

struct PlacementRow {
    const char* name;
    const char* locale;
    const char* text;
    const char* shown; // left to right, as the field draws it
    std::optional<std::int64_t> cents;
    Refusal refusal = Refusal::DirectionMark; // when it is refused
};

constexpr std::nullopt_t Refused = std::nullopt;

// Where a direction mark stands in a typed or pasted number, per locale: read only where the
// locale itself writes it, around the sign or the currency sign; refused inside the number,
// where it reorders the digits on screen, and wherever the locale writes none.
// clang-format off
const PlacementRow PlacementRows[] = {
    {"en: no mark",                        "en_US", "12.50",               "12.50",  1250},
    {"en: mark inside",                    "en_US", "12\u200F.50",         "1250.",  Refused},
    {"en: mark before",                    "en_US", "\u200F" "12.50",      "12.50",  Refused},
    {"en: mark before the minus",          "en_US", "\u200F-12.50",        "12.50-", Refused},
    {"en: override",                       "en_US", "\u202E" "150",        "051",    Refused},
    {"he: as Qt writes a negative",        "he_IL", "\u200E-12.50",        "-12.50", -1250},
    {"he: mark inside",                    "he_IL", "12\u200F.50",         "50.12",  Refused},
    {"he: own mark inside",                "he_IL", "1\u200E" "2.50",      "12.50",  Refused},
    {"he: own mark after the shekel",      "he_IL", "12.50\u00A0\u20AA\u200E", "\u20AA\u00A0" "12.50", 1250},
    {"he: isolate",                        "he_IL", "\u2067" "150\u2069",   "150",    Refused},
    {"ir: as Qt writes a negative",        "fa_IR", "\u200E\u2212\u06F1\u06F2\u066B\u06F5\u06F0", "\u2212\u06F1\u06F2\u066B\u06F5\u06F0", -1250},
    {"ir: as Qt writes an accounting negative", "fa_IR", "\u200E(\u0631\u06CC\u0627\u0644\u00A0\u06F1\u066C\u06F5\u06F0\u06F0)", "(\u06F1\u066C\u06F5\u06F0\u06F0\u00A0\u0644\u0627\u06CC\u0631)", -150000},
    {"eg: as Qt writes a negative",        "ar_EG", "\u061C-\u0661\u0665\u0660\u066B\u0660\u0660", "\u0661\u0665\u0660\u066B\u0660\u0660-", -15000},
    {"eg: as Qt writes an amount",         "ar_EG", "\u0661\u0665\u0660\u00A0\u062C.\u0645.\u200F", ".\u0645.\u062C\u00A0\u0661\u0665\u0660", 15000},
    {"eg: own mark inside",                "ar_EG", "\u0661\u200F\u0665\u0660", "\u0665\u0660\u0661", Refused},
    {"eg: Arabic letter mark inside",      "ar_EG", "\u0661\u066B\u061C\u0665\u0660", "\u0665\u0660\u0661\u066B", Refused},
    {"ae: as Qt writes an accounting negative", "ar_AE", "(\u062F.\u0625.\u200F" "1,500.00)", "(1,500.00.\u0625.\u062F)", -150000},
    {"in: marks both sides of the minus",  "ks_IN", "\u200E-\u200E\u06F1\u06F2", "-\u06F1\u06F2", -1200},
    {"de: a mark the locale writes nowhere", "de_DE", "1.500,00\u200E \u20AC", "1.500,00 \u20AC", Refused},
};
// clang-format on

TEST(DirectionMarks, ReadWhereTheLocaleWritesThemAndShowWhatTheyRead) {
    const auto picture = *numbers::NumericPicture::Parse("n-11.2");
    for (const PlacementRow& row : PlacementRows) {
        SCOPED_TRACE(row.name);
        const QLocale locale(QString::fromLatin1(row.locale));
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(Shown(text, locale), row.shown);
        const auto result = picture.Check(text, numbers::ConventionsOf(locale));
        EXPECT_EQ(result.cents, row.cents);
        if (!row.cents) {
            EXPECT_EQ(result.refusal, row.refusal);
        }
    }
}

} // namespace
