#include "numbers/NumberText.h"

#include <QList>
#include <QStringDecoder>

#include <array>

namespace numbers::numbertext {

namespace {

// Choice: only the fullwidth forms, which the input methods of East Asia type, are folded
// (as Unicode's compatibility mapping folds them); nothing else is, so "1²" never reads 12.
char32_t FoldedCharacter(char32_t c) {
    static constexpr std::array<char32_t, 7> FullwidthSigns = {
        U'\u00A2', U'\u00A3', U'\u00AC', U'\u00AF', U'\u00A6', U'\u00A5', U'\u20A9'};
    if (c == U'\u3000') {
        return U' ';
    }
    if (c >= U'\uFF01' && c <= U'\uFF5E') {
        return c - (U'\uFF01' - U'!');
    }
    if (c == U'\uFF5F' || c == U'\uFF60') {
        return c - (U'\uFF5F' - U'\u2985');
    }
    if (c >= U'\uFFE0' && c <= U'\uFFE6') {
        return FullwidthSigns[c - U'\uFFE0'];
    }
    return c;
}

} // namespace

Text FromQt(QStringView text) {
    const QList<uint> points = text.toUcs4();
    return {points.begin(), points.end()};
}

std::optional<Text> FromUtf8(std::string_view bytes) {
    // A byte order mark is a character like any other here, not a header to drop.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QString text =
        decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return FromQt(text);
}

QString ToQt(View text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(View text) {
    return ToQt(text).toStdString();
}

bool IsDirectionMark(char32_t c) {
    return IsPlainDirectionMark(c) || (c >= U'\u202A' && c <= U'\u202E') ||
           (c >= U'\u2066' && c <= U'\u2069');
}

Text Folded(View text) {
    Text folded;
    folded.reserve(text.size());
    for (const char32_t c : text) {
        folded.push_back(FoldedCharacter(c));
    }
    return folded;
}

Text FoldedMarkText(View text) {
    Text folded;
    folded.reserve(text.size());
    for (const char32_t c : text) {
        if (!IsDirectionMark(c)) {
            const char32_t f = FoldedCharacter(c);
            folded.push_back(IsGroupBlank(f) ? U' ' : f);
        }
    }
    return folded;
}

} // namespace numbers::numbertext
