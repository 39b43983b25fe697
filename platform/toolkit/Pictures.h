#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

#include <span>
#include <string_view>

// The pictures a definition names by file name ("Banner2.jpg"), read from the program's
// resources (ResourcePath), so that opening a window loads no image plugin:
// - beside a picture the build may carry its pixels, ready to show (PixelsResourcePath,
//   scale 1), which are read in place and win over the picture's own file;
// - icons in 32-bit colour, the kind the definitions carry, are decoded here;
// - any other picture goes through Qt's reader told the format by the file name's suffix,
//   which loads that one plugin instead of asking every plugin to recognise the data.
// For a screen of higher density the build may carry the picture drawn at a larger scale
// (PixelsResourcePath, scale 2), which LoadSharpPicture and LoadIcon offer. A picture that
// cannot be read is a null image (an empty icon), as Qt gives one.
namespace toolkit {

QImage LoadPicture(std::string_view fileName);
// The picture drawn at `scale` times its size, or a null image when the build has none.
QImage LoadSharpPicture(std::string_view fileName, int scale);
// The picture, with its sharper pixels for a screen of twice the density when there are.
QIcon LoadIcon(std::string_view fileName);

// ":/BANNER2_JPG@2x": the picture's pixels at `scale`, beside ResourcePath's name.
QString PixelsResourcePath(std::string_view fileName, int scale);
// Pixels ready to show: a 16-byte header ("ZPIX", then width, height and QImage format as
// 32-bit little-endian numbers) and the rows, top first, of 32-bit pixels, each a QRgb
// in little-endian order. Formats: RGB32, ARGB32, ARGB32_Premultiplied.
QByteArray EncodePixels(const QImage& image);
// A null image for any other data. The image may share `data`, which must outlive it.
QImage DecodePixels(std::span<const unsigned char> data);

// The first image of an icon file when it is an uncompressed 32-bit bitmap, as
// non-premultiplied ARGB with the file's own alpha; a null image for any other data.
QImage DecodeIcon32(std::span<const unsigned char> data);

} // namespace toolkit
