#pragma once

#include <QString>

#include <string_view>

namespace toolkit {

// Decodes Windows-1252 bytes, as the definition stores its texts; "\r\n" becomes "\n".
QString FromWindows1252(std::string_view bytes);

// ":/BANNER2_JPG" for "Banner2.jpg": pictures are carried as resources named after their
// file, in upper case with the dot turned into an underscore.
QString ResourcePath(std::string_view fileName);

} // namespace toolkit
