#include "platform/toolkit/Pictures.h"

#include "platform/toolkit/Text1252.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QResource>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>

namespace toolkit {

namespace {

std::uint32_t Little(std::span<const unsigned char> data, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | data[at + static_cast<std::size_t>(i)];
    }
    return value;
}

std::string_view Suffix(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : fileName.substr(dot + 1);
}

bool IsIcon(std::string_view fileName) {
    const std::string_view suffix = Suffix(fileName);
    return suffix.size() == 3 && (suffix[0] | 0x20) == 'i' && (suffix[1] | 0x20) == 'c' &&
           (suffix[2] | 0x20) == 'o';
}

constexpr char PixelsMagic[] = {'Z', 'P', 'I', 'X'};
constexpr std::size_t PixelsHeader = 16;

bool IsPixelFormat(std::uint32_t format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

void AppendLittle(QByteArray& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.append(static_cast<char>(value >> (8 * i) & 0xFF));
    }
}

// The build's pixels of `fileName` at `scale`, read where the resource lies when it is
// stored as it is, unpacked into an image of its own when it is compressed.
QImage ResourcePixels(std::string_view fileName, int scale) {
    const QResource resource(PixelsResourcePath(fileName, scale));
    if (!resource.isValid()) {
        return {};
    }
    if (resource.compressionAlgorithm() == QResource::NoCompression) {
        return DecodePixels(std::span(resource.data(), static_cast<std::size_t>(resource.size())));
    }
    const QByteArray bytes = resource.uncompressedData();
    return DecodePixels(std::span(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                  static_cast<std::size_t>(bytes.size())))
        .copy();
}

} // namespace

QString PixelsResourcePath(std::string_view fileName, int scale) {
    return ResourcePath(fileName) + QStringLiteral("@%1x").arg(scale);
}

QByteArray EncodePixels(const QImage& image) {
    if (image.isNull() || !IsPixelFormat(static_cast<std::uint32_t>(image.format()))) {
        return {};
    }
    QByteArray bytes(PixelsMagic, sizeof PixelsMagic);
    AppendLittle(bytes, static_cast<std::uint32_t>(image.width()));
    AppendLittle(bytes, static_cast<std::uint32_t>(image.height()));
    AppendLittle(bytes, static_cast<std::uint32_t>(image.format()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            AppendLittle(bytes, line[x]);
        }
    }
    return bytes;
}

QImage DecodePixels(std::span<const unsigned char> data) {
    if (data.size() < PixelsHeader ||
        !std::equal(std::begin(PixelsMagic), std::end(PixelsMagic), data.begin())) {
        return {};
    }
    const std::uint32_t width = Little(data, 4, 4);
    const std::uint32_t height = Little(data, 8, 4);
    const std::uint32_t format = Little(data, 12, 4);
    if (width == 0 || height == 0 || width > 8192 || height > 8192 || !IsPixelFormat(format) ||
        (data.size() - PixelsHeader) / 4 / width < height) {
        return {};
    }
    const auto w = static_cast<int>(width);
    const auto h = static_cast<int>(height);
    const auto qformat = static_cast<QImage::Format>(format);
    const unsigned char* pixels = data.data() + PixelsHeader;
    // Where the bytes already are a QImage's rows, the image is laid over them: nothing is
    // decoded or copied, and a picture never shown costs no memory.
    if (std::endian::native == std::endian::little &&
        reinterpret_cast<std::uintptr_t>(pixels) % alignof(QRgb) == 0) {
        return QImage(pixels, w, h, static_cast<qsizetype>(width) * 4, qformat);
    }
    QImage image(w, h, qformat);
    for (std::size_t y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (std::size_t x = 0; x < width; ++x) {
            line[x] = Little(data, PixelsHeader + (y * width + x) * 4, 4);
        }
    }
    return image;
}

QImage DecodeIcon32(std::span<const unsigned char> data) {
    // Directory: reserved 0, type 1 (icon), count; then 16-byte entries.
    constexpr std::size_t Directory = 6;
    constexpr std::size_t Entry = 16;
    if (data.size() < Directory + Entry || Little(data, 0, 2) != 0 || Little(data, 2, 2) != 1 ||
        Little(data, 4, 2) == 0) {
        return {};
    }
    const std::size_t bitmap = Little(data, Directory + 12, 4);
    constexpr std::size_t InfoHeader = 40;
    if (bitmap > data.size() || data.size() - bitmap < InfoHeader) {
        return {};
    }
    const std::size_t headerSize = Little(data, bitmap, 4);
    const auto width = static_cast<std::int32_t>(Little(data, bitmap + 4, 4));
    // The height counts the colour rows and the mask rows.
    const auto height = static_cast<std::int32_t>(Little(data, bitmap + 8, 4)) / 2;
    const std::uint32_t bitCount = Little(data, bitmap + 14, 2);
    const std::uint32_t compression = Little(data, bitmap + 16, 4);
    if (headerSize < InfoHeader || width <= 0 || height <= 0 || width > 1024 || height > 1024 ||
        bitCount != 32 || compression != 0) {
        return {};
    }
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    const std::size_t pixels = bitmap + headerSize;
    if (pixels > data.size() || data.size() - pixels < w * h * 4) {
        return {};
    }

    // Choice: the alpha bytes alone decide what shows; the 1-bit mask that follows the
    // colours is for readers of older depths and is not consulted, as Qt's reader does not.
    QImage image(width, height, QImage::Format_ARGB32);
    for (std::size_t y = 0; y < h; ++y) {
        // Bottom row first; each pixel is blue, green, red, alpha, assembled explicitly
        // rather than copied, which would hold on a little-endian machine only.
        const std::size_t row = pixels + (h - 1 - y) * w * 4;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (std::size_t x = 0; x < w; ++x) {
            line[x] = Little(data, row + x * 4, 4);
        }
    }
    return image;
}

QImage LoadPicture(std::string_view fileName) {
    if (QImage ready = ResourcePixels(fileName, 1); !ready.isNull()) {
        return ready;
    }
    QFile file(ResourcePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray bytes = file.readAll();
    if (IsIcon(fileName)) {
        QImage image =
            DecodeIcon32(std::span(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())));
        if (!image.isNull()) {
            return image;
        }
    }
    const std::string_view suffix = Suffix(fileName);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, QByteArray(suffix.data(), static_cast<qsizetype>(suffix.size())));
    // Left to detect the format itself, the reader loads every plugin to ask it.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage LoadSharpPicture(std::string_view fileName, int scale) {
    return ResourcePixels(fileName, scale);
}

QIcon LoadIcon(std::string_view fileName) {
    const QImage image = LoadPicture(fileName);
    if (image.isNull()) {
        return {};
    }
    QIcon icon(QPixmap::fromImage(image));
    // The icon picks the pixels that fit the size it is drawn at on the screen it is on.
    if (const QImage sharp = LoadSharpPicture(fileName, 2); !sharp.isNull()) {
        icon.addPixmap(QPixmap::fromImage(sharp));
    }
    return icon;
}

} // namespace toolkit
