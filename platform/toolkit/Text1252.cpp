#include "platform/toolkit/Text1252.h"

#include <array>
#include <cctype>

namespace toolkit {

namespace {

// 0x80..0x9F; the five unassigned bytes keep their own value, as the system does.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString FromWindows1252(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        if (byte >= 0x80 && byte <= 0x9F) {
            text.append(QChar(High[byte - 0x80]));
        } else {
            text.append(QChar(static_cast<char16_t>(byte)));
        }
    }
    return text;
}

QString ResourcePath(std::string_view fileName) {
    QString path = QStringLiteral(":/");
    for (char c : fileName) {
        path.append(c == '.' ? '_'
                             : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return path;
}

} // namespace toolkit
