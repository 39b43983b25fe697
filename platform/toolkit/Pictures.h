#pragma once

#include <QIcon>
#include <QImage>

#include <span>
#include <string_view>

// The pictures a definition names by file name ("Banner2.jpg"), read from the program's
// resources (ResourcePath). Icons in 32-bit colour, the kind the definitions carry, are
// decoded here so that opening a window loads no image plugin; any other picture goes
// through Qt's reader told the format by the file name's suffix, which loads that one
// plugin instead of asking every plugin to recognise the data. A picture that cannot be
// read is a null image (an empty icon), as Qt gives one.
namespace toolkit {

QImage LoadPicture(std::string_view fileName);
QIcon LoadIcon(std::string_view fileName);

// The first image of an icon file when it is an uncompressed 32-bit bitmap, as
// non-premultiplied ARGB with the file's own alpha; a null image for any other data.
QImage DecodeIcon32(std::span<const unsigned char> data);

} // namespace toolkit
