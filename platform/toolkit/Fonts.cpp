/*
 * Turns the typeface names and font settings of a definition into Qt fonts and colours. Typeface
 * and InstallFontSubstitutes share one table, so a name resolved here and a name Qt looks up
 * itself lead to the same face. ResolveFont and ResolveColor fall back setting by setting, so a
 * control may give its own size and still take the window's face.
 */
#include "platform/toolkit/Fonts.h"

namespace toolkit {

namespace {

constexpr auto SansSerif = "Liberation Sans";
constexpr auto Handwriting = "Comic Neue";

// The typefaces a definition may name, and the installed face that stands for each.
struct Substitute {
    const char* name;
    const char* face;
};
constexpr Substitute Substitutes[] = {
    {"MS Sans Serif", SansSerif},
    {"Microsoft Sans Serif", SansSerif},
    {"Segoe Print", Handwriting},
};

} // namespace

QString Typeface(std::string_view name) {
    const QString face = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (const Substitute& substitute : Substitutes) {
        // Only the whole name matches, in any case: "segoe print" gives Comic Neue, while "Segoe
        // Print Bold" comes back unchanged.
        if (face.compare(QLatin1String(substitute.name), Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(substitute.face);
        }
    }
    return face;
}

void InstallFontSubstitutes() {
    static const bool installed = [] {
        for (const Substitute& substitute : Substitutes) {
            QFont::insertSubstitution(QString::fromLatin1(substitute.name),
                                      QString::fromLatin1(substitute.face));
        }
        return true;
    }();
    (void)installed;
}

QFont ResolveFont(const FontSpec& own, const FontSpec& window) {
    const std::string_view face = own.typeface.empty() ? window.typeface : own.typeface;
    QFont font(Typeface(face));
    // Zero means not given: 0 with a window size of 10 gives 10, and 0 in both gives 8.
    font.setPointSize(own.points != 0 ? own.points : (window.points != 0 ? window.points : 8));
    const int weight =
        own.weight != 0 ? own.weight : (window.weight != 0 ? window.weight : Regular);
    font.setWeight(static_cast<QFont::Weight>(weight));
    // Whole-pixel glyph placement keeps the rendering the same from run to run.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// With no colour in either, the result is NoColor, as there is no default here.
std::uint32_t ResolveColor(const FontSpec& own, const FontSpec& window) {
    return own.color != NoColor ? own.color : window.color;
}

} // namespace toolkit
