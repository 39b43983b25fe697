#include "platform/toolkit/Text1252.h"

namespace toolkit {

QString FromWindows1252(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Only the first byte of a "\r\n" pair is dropped; a lone "\r" stays.
        if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        if (byte >= 0x80 && byte <= 0x9F) {
            // Byte 0x85 takes entry 5, U+2026.
            text.append(QChar(Windows1252High[byte - 0x80]));
        } else {
            text.append(QChar(static_cast<char16_t>(byte)));
        }
    }
    return text;
}

QString ResourcePath(std::string_view fileName) {
    QString path = QStringLiteral(":/");
    for (char c : fileName) {
        // Only a to z: the C library's toupper follows the locale, and in Turkish or
        // Azerbaijani leaves "i" as it is ("CLEAR_iCO"), as its capital is no ASCII letter.
        path.append(c == '.' ? '_' : (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c));
    }
    return path;
}

} // namespace toolkit
