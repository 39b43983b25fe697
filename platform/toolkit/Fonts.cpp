#include "platform/toolkit/Fonts.h"

namespace toolkit {

namespace {

constexpr auto SansSerif = "Liberation Sans";
constexpr auto Handwriting = "Comic Neue";

} // namespace

QString Typeface(std::string_view name) {
    const QString face = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (face.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0 ||
        face.compare(QLatin1String("Microsoft Sans Serif"), Qt::CaseInsensitive) == 0) {
        return QString::fromLatin1(SansSerif);
    }
    if (face.compare(QLatin1String("Segoe Print"), Qt::CaseInsensitive) == 0) {
        return QString::fromLatin1(Handwriting);
    }
    return face;
}

void InstallFontSubstitutes() {
    static const bool installed = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QString::fromLatin1(SansSerif));
        QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"),
                                  QString::fromLatin1(SansSerif));
        QFont::insertSubstitution(QStringLiteral("Segoe Print"), QString::fromLatin1(Handwriting));
        return true;
    }();
    (void)installed;
}

QFont ResolveFont(const FontSpec& own, const FontSpec& window) {
    const std::string_view face = own.typeface.empty() ? window.typeface : own.typeface;
    QFont font(Typeface(face));
    font.setPointSize(own.points != 0 ? own.points : (window.points != 0 ? window.points : 8));
    const int weight =
        own.weight != 0 ? own.weight : (window.weight != 0 ? window.weight : Regular);
    font.setWeight(static_cast<QFont::Weight>(weight));
    // Whole-pixel glyph placement keeps the rendering the same from run to run.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

std::uint32_t ResolveColor(const FontSpec& own, const FontSpec& window) {
    return own.color != NoColor ? own.color : window.color;
}

} // namespace toolkit
