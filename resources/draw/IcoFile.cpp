#include "resources/draw/IcoFile.h"

#include <QByteArray>
#include <QImage>
#include <QSaveFile>
#include <QString>

#include <cstdint>

namespace pictures {

namespace {

void PutU8(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
}

void PutU16(QByteArray& out, int value) {
    PutU8(out, value);
    PutU8(out, value >> 8);
}

void PutU32(QByteArray& out, std::uint32_t value) {
    PutU16(out, static_cast<int>(value & 0xFFFF));
    PutU16(out, static_cast<int>(value >> 16));
}

constexpr int IconDirSize = 6;
constexpr int IconEntrySize = 16;
constexpr int InfoHeaderSize = 40;

// Rows of the AND mask are 1 bit a pixel, padded to whole 32-bit words.
int MaskStride(int width) {
    return (width + 31) / 32 * 4;
}

// The icon directory with its one entry, then the bitmap's info header.
void PutHeaders(QByteArray& out, int width, int height) {
    const int maskStride = MaskStride(width);
    const auto bitmapSize =
        static_cast<std::uint32_t>(InfoHeaderSize + width * height * 4 + maskStride * height);

    PutU16(out, 0); // reserved
    PutU16(out, 1); // type: icon
    PutU16(out, 1); // one image

    PutU8(out, width == 256 ? 0 : width);
    PutU8(out, height == 256 ? 0 : height);
    PutU8(out, 0); // no palette
    PutU8(out, 0);
    PutU16(out, 1);  // planes
    PutU16(out, 32); // bits a pixel
    PutU32(out, bitmapSize);
    PutU32(out, IconDirSize + IconEntrySize);

    // The bitmap's height counts the colour rows and the mask rows together.
    PutU32(out, InfoHeaderSize);
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height * 2));
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, 0); // uncompressed
    PutU32(out, static_cast<std::uint32_t>(width * height * 4 + maskStride * height));
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
}

// Bottom row first, each pixel as B, G, R, A.
void PutColours(QByteArray& out, const QImage& argb) {
    for (int y = argb.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            PutU8(out, qBlue(row[x]));
            PutU8(out, qGreen(row[x]));
            PutU8(out, qRed(row[x]));
            PutU8(out, qAlpha(row[x]));
        }
    }
}

// A set mask bit marks a transparent pixel for readers that ignore the alpha bytes.
void PutMask(QByteArray& out, const QImage& argb) {
    const int maskStride = MaskStride(argb.width());
    for (int y = argb.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QByteArray mask(maskStride, '\0');
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) == 0) {
                mask[x / 8] = static_cast<char>(mask[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.append(mask);
    }
}

} // namespace

bool WriteIco(const QImage& image, const QString& path) {
    const int width = image.width();
    const int height = image.height();
    if (width < 1 || height < 1 || width > 256 || height > 256) {
        return false;
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);

    QByteArray out;
    PutHeaders(out, width, height);
    PutColours(out, argb);
    PutMask(out, argb);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(out);
    return file.commit();
}

} // namespace pictures
