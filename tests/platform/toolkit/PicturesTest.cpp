/*
 * Checks how icons and raw pixel data become QImages, and how an image control picks between two
 * pictures. Icon files are built in memory: Write lays out the bytes through Put, then Decode and
 * ReadWithQt read the same bytes and the two images are compared. Pixel data goes through
 * EncodePixels and back through DecodePixels. For both decoders, a test first shows that an intact
 * input is read and then that damaged copies of it give a null image.
 */
#include "platform/toolkit/Pictures.h"

#include "platform/toolkit/ImageControl.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <functional>
#include <span>

namespace {

// Little-endian; past the value's four bytes come zeros.
void Put(QByteArray& data, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // The low byte goes out first, and bytes above the requested count are dropped. A pixel
        // 0xAARRGGBB written with four bytes therefore becomes blue, green, red, alpha, and with
        // three bytes it loses its alpha.
        data.append(static_cast<char>(value & 0xFF));
        value >>= 8;
    }
}

// The tests fill this by position, so the order of the members matters. pixel and hidden have no
// default and Write calls both for each pixel; an empty std::function would throw there.
struct IconFile {
    int width = 16;
    int height = 16;
    int bitCount = 32;
    int type = 1;
    // Only the header field changes with this. Write stores the pixels uncompressed whatever the
    // value, which is enough for a case that must be refused.
    std::uint32_t compression = 0;
    // The colour of pixel (x, y), y counted from the top, as 0xAARRGGBB.
    std::function<QRgb(int, int)> pixel;
    // Whether the 1-bit mask hides pixel (x, y).
    std::function<bool(int, int)> hidden;
};

// An icon file of one uncompressed bitmap, written the way icon editors write them.
QByteArray Write(const IconFile& icon) {
    // Mask rows hold one bit a pixel and are padded to whole groups of four bytes. A width of 16
    // gives (16 + 31) / 32 * 4 = 4 bytes, and a width of 96 gives 12.
    const int maskStride = (icon.width + 31) / 32 * 4;
    // Colour rows get no padding. That fits 32-bit pixels at any width, but 24-bit rows only when
    // the width is a multiple of 4, as with the 8 pixels (24 bytes) used below.
    const int colourBytes = icon.width * icon.height * icon.bitCount / 8;
    const int size = 40 + colourBytes + maskStride * icon.height;
    QByteArray data;
    // The directory header takes six bytes: a zero, the type and the number of images, here one.
    Put(data, 0, 2);
    Put(data, static_cast<std::uint32_t>(icon.type), 2);
    Put(data, 1, 2);
    // The 16-byte directory entry starts here. Width and height get a single byte each, so an icon
    // must stay below 256 pixels a side to be described by its plain size.
    Put(data, static_cast<std::uint32_t>(icon.width), 1);
    Put(data, static_cast<std::uint32_t>(icon.height), 1);
    Put(data, 0, 2);
    Put(data, 1, 2);
    Put(data, static_cast<std::uint32_t>(icon.bitCount), 2);
    Put(data, static_cast<std::uint32_t>(size), 4);
    // Offset of the bitmap from the start of the file: 6 bytes of header plus 16 of the single
    // entry.
    Put(data, 22, 4);
    Put(data, 40, 4);
    Put(data, static_cast<std::uint32_t>(icon.width), 4);
    // The bitmap header counts the colour rows and the mask rows together, so a 16-pixel icon
    // states 32 here, while the directory entry states 16.
    Put(data, static_cast<std::uint32_t>(icon.height * 2), 4);
    Put(data, 1, 2);
    Put(data, static_cast<std::uint32_t>(icon.bitCount), 2);
    Put(data, icon.compression, 4);
    Put(data, static_cast<std::uint32_t>(colourBytes + maskStride * icon.height), 4);
    // The fields from the header size on take 24 bytes so far; these 16 zeros fill up the 40 that
    // the header announces.
    Put(data, 0, 16);
    // Bitmap rows are stored from the bottom up, while pixel counts y from the top. The mask below
    // follows the same order.
    for (int y = icon.height - 1; y >= 0; --y) {
        for (int x = 0; x < icon.width; ++x) {
            Put(data, icon.pixel(x, y), icon.bitCount / 8);
        }
    }
    for (int y = icon.height - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < icon.width; ++x) {
            if (icon.hidden(x, y)) {
                // The highest bit of a byte is the leftmost pixel: x = 10 sets bit 0x80 >> 2 =
                // 0x20 in byte 1.
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        data.append(row);
    }
    return data;
}

QImage Decode(const QByteArray& data) {
    return toolkit::DecodeIcon32(std::span(reinterpret_cast<const unsigned char*>(data.constData()),
                                           static_cast<std::size_t>(data.size())));
}

// What Qt's own icon reader makes of the same bytes: the reference the decoder must match
// once both are in the form they are drawn from.
QImage ReadWithQt(const QByteArray& data) {
    // QBuffer wants a pointer to an array it may change, so it gets a copy that lives until the
    // read is done.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    QImageReader reader(&buffer, "ico");
    return reader.read();
}

// A disc with a soft rim on a transparent ground, its mask agreeing with its alpha.
QRgb Disc(int x, int y, int size) {
    // Doubled coordinates put the centre between pixels without fractions: for size 16, x = 7
    // gives -1 and x = 8 gives 1.
    const int dx = 2 * x + 1 - size;
    const int dy = 2 * y + 1 - size;
    const int distance = dx * dx + dy * dy;
    // This is a squared radius in the doubled units, comparable with distance. For size 16 it is
    // 192, and the rim starts above 144. In row 8, x = 0 gives 226 and is transparent, x = 1 gives
    // 170 and is half transparent, x = 2 gives 122 and is opaque.
    const int radius = size * size * 3 / 4;
    if (distance > radius) {
        return 0;
    }
    const int alpha = distance > radius * 3 / 4 ? 128 : 255;
    return qRgba(200 + x % 50, 16 * (y % 16), 40, alpha);
}

TEST(Pictures, IconsDecodeAsQtsOwnReaderReadsThem) {
    struct Row {
        const char* name;
        IconFile icon;
    };
    const Row rows[] = {
        {"button icon with soft edges",
         {16, 16, 32, 1, 0, [](int x, int y) { return Disc(x, y, 16); },
          [](int x, int y) { return qAlpha(Disc(x, y, 16)) == 0; }}},
        {"window icon, width not a multiple of 32",
         {96, 96, 32, 1, 0, [](int x, int y) { return Disc(x, y, 96); },
          [](int x, int y) { return qAlpha(Disc(x, y, 96)) == 0; }}},
        {"not square",
         {20, 7, 32, 1, 0, [](int x, int y) { return qRgba(x * 10, y * 30, 99, 255 - x); },
          [](int, int) { return false; }}},
        {"alpha bytes all zero hide everything, whatever the mask says",
         {16, 16, 32, 1, 0, [](int x, int y) { return qRgba(x * 16, y * 16, 7, 0); },
          [](int x, int y) { return x < y; }}},
        {"mask bits over opaque pixels hide nothing",
         {16, 16, 32, 1, 0, [](int x, int y) { return qRgba(x * 16, y * 16, 7, 255); },
          [](int x, int y) { return x < y; }}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray data = Write(row.icon);
        const QImage reference = ReadWithQt(data);
        // Without this check, two failed reads would compare as equal null images.
        ASSERT_FALSE(reference.isNull());
        // Premultiplying turns every fully transparent pixel into 0, so colours left under a zero
        // alpha do not count as a difference.
        const QImage decoded = Decode(data).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(decoded.size(), reference.size());
        EXPECT_EQ(decoded, reference);
    }
}

TEST(Pictures, DataTheDecoderDoesNotReadGivesANullImage) {
    const auto opaque = [](int, int) { return qRgba(1, 2, 3, 255); };
    const auto shown = [](int, int) { return false; };
    const QByteArray good = Write({8, 8, 32, 1, 0, opaque, shown});
    struct Row {
        const char* name;
        QByteArray data;
    };
    const Row rows[] = {
        {"nothing", QByteArray()},
        {"directory only", good.left(6)},
        {"cut off in the pixels", good.left(22 + 40 + 8 * 8 * 4 - 1)},
        {"cursor, not icon", Write({8, 8, 32, 2, 0, opaque, shown})},
        {"24-bit colour", Write({8, 8, 24, 1, 0, opaque, shown})},
        {"compressed bitmap", Write({8, 8, 32, 1, 3, opaque, shown})},
        {"bitmap beyond the end",
         [&] {
             // Byte 21 is the high byte of the bitmap offset, stored in bytes 18 to 21. The offset
             // 22 becomes 0x7F000016, far past the end of the data.
             QByteArray data = good;
             data[21] = static_cast<char>(0x7F);
             return data;
         }()},
    };
    // The intact file has to decode, or the null images below could have some other cause than the
    // damage.
    ASSERT_FALSE(Decode(good).isNull());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(Decode(row.data).isNull());
    }
}

// The span borrows the array's memory, so the array must outlive it and stay unchanged. from must
// not exceed the size, as the length is computed by subtraction.
std::span<const unsigned char> Bytes(const QByteArray& data, qsizetype from = 0) {
    return {reinterpret_cast<const unsigned char*>(data.constData()) + from,
            static_cast<std::size_t>(data.size() - from)};
}

// The pixels come back exactly, whether the bytes lie where a QImage's rows can (read in
// place) or one byte off (copied), for every format the build stores.
TEST(Pictures, PixelsReadBackAsTheyWereWritten) {
    QImage picture(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgba(40 * x, 80 * y, 7 * x + y, 255 - 50 * x));
        }
    }
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(format);
        const QImage image = picture.convertToFormat(format);
        const QByteArray bytes = toolkit::EncodePixels(image);
        ASSERT_FALSE(bytes.isEmpty());
        // A QByteArray's own bytes are aligned for any number; one byte in they are not.
        const QByteArray shifted = QByteArray(1, '\0') + bytes;
        for (const auto& data : {Bytes(bytes), Bytes(shifted, 1)}) {
            const QImage read = toolkit::DecodePixels(data);
            // The format is stored with the pixels and must come back too, not just colours that
            // look alike.
            EXPECT_EQ(read.format(), format);
            EXPECT_EQ(read, image);
        }
    }
    EXPECT_TRUE(toolkit::EncodePixels(picture.convertToFormat(QImage::Format_RGB888)).isEmpty());
}

TEST(Pictures, PixelDataThatIsNotWholeGivesANullImage) {
    // The pixels are left unset because only null or not null is checked. The rows below damage
    // single bytes: width 4 fits in byte 4, so zeroing that byte makes the width 0, and 0x7F in
    // byte 7 makes it 0x7F000004.
    const QByteArray good = toolkit::EncodePixels(QImage(4, 2, QImage::Format_RGB32));
    const auto changed = [&good](int at, char value) {
        QByteArray data = good;
        data[at] = value;
        return data;
    };
    const struct {
        const char* name;
        QByteArray data;
    } rows[] = {
        {"nothing", QByteArray()},
        {"header only", good.left(16)},
        {"one pixel short", good.left(good.size() - 4)},
        {"other magic", changed(0, 'X')},
        {"no width", changed(4, 0)},
        {"no height", changed(8, 0)},
        {"a format it does not store", changed(12, static_cast<char>(QImage::Format_RGB888))},
        {"huge", changed(7, 0x7F)},
    };
    ASSERT_FALSE(toolkit::DecodePixels(Bytes(good)).isNull());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(toolkit::DecodePixels(Bytes(row.data)).isNull());
    }
}

// A dense device gets the sharper picture, asked for once; any other gets the picture, and
// the sharper one is never asked for.
TEST(Pictures, ImageControlDrawsTheSharperPictureOnlyWhereItIsDense) {
    QImage picture(10, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QImage sharp(20, 10, QImage::Format_RGB32);
    sharp.fill(Qt::blue);
    const struct {
        const char* name;
        qreal ratio;
        QRgb shown;
    } rows[] = {{"ordinary", 1.0, qRgb(255, 0, 0)}, {"dense", 2.0, qRgb(0, 0, 255)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The control's callback counts into this by reference, so it is declared before the
        // control and outlives it.
        int asked = 0;
        toolkit::ImageControl control(nullptr, picture, [&] {
            ++asked;
            return sharp;
        });
        control.resize(control.SizeForHeight(0));
        // Painting twice shows that the sharper picture is kept after the first request: the count
        // must still be 1 on the dense device.
        for (int paint = 0; paint < 2; ++paint) {
            QImage device(control.size() * row.ratio, QImage::Format_RGB32);
            device.setDevicePixelRatio(row.ratio);
            // White is in neither picture, so a control that painted nothing would fail the check
            // of the middle pixel.
            device.fill(Qt::white);
            control.render(&device);
            EXPECT_EQ(device.pixel(device.width() / 2, device.height() / 2), row.shown);
        }
        EXPECT_EQ(asked, row.ratio > 1.0 ? 1 : 0);
    }
}

// Loading reports a missing name through an empty result, which callers can test with isNull. The
// test relies on no resource having these names.
TEST(Pictures, AMissingPictureIsANullImageAndAnEmptyIcon) {
    EXPECT_TRUE(toolkit::LoadPicture("missing.ico").isNull());
    EXPECT_TRUE(toolkit::LoadPicture("missing.jpg").isNull());
    EXPECT_TRUE(toolkit::LoadIcon("missing.ico").isNull());
    EXPECT_TRUE(toolkit::LoadSharpPicture("missing.jpg", 2).isNull());
}

} // namespace
