/*
 * Checks pictures held as Qt resources, partly through Qt's decoders and partly on the raw bytes,
 * because a decoded image no longer shows how the file stored it. One table drives the load and
 * icon tests. Small byte readers feed two parsers: one walks JPEG segments, the other compares an
 * icon's mask with its decoded alpha. A global test environment keeps the application object alive
 * around the tests.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The image plugins are found through the application object.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app = std::make_unique<QGuiApplication>(argc, argv); }
    void TearDown() override { app.reset(); }

private:
    // QGuiApplication keeps references to argc and argv, so both are members and must outlive app.
    int argc = 1;
    char name[16] = "resources_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
};

// Registered while statics are initialised, before the tests run; GoogleTest takes ownership of
// the object, so nothing here deletes it.
[[maybe_unused]] const auto* const Environment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// A resource that cannot be opened gives the same empty array as an empty one, which the callers'
// size checks then reject.
QByteArray ReadResource(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Goes through unsigned char because plain char may be signed: 0xFF could otherwise come back as
// -1 and match no marker.
int Byte(const QByteArray& data, qsizetype at) {
    return static_cast<unsigned char>(data.at(at));
}

int BigEndian16(const QByteArray& data, qsizetype at) {
    return Byte(data, at) << 8 | Byte(data, at + 1);
}

int LittleEndian16(const QByteArray& data, qsizetype at) {
    return Byte(data, at) | Byte(data, at + 1) << 8;
}

int LittleEndian32(const QByteArray& data, qsizetype at) {
    return LittleEndian16(data, at) | LittleEndian16(data, at + 2) << 16;
}

// Counts the pixels whose AND-mask bit disagrees with their alpha: a reader that ignores the
// alpha bytes shows a pixel without its mask bit as opaque, however transparent it is meant
// to be. The single bitmap is 32-bit, bottom row first, its mask rows padded to 32 bits.
int MaskMismatches(const QByteArray& data, const QImage& image) {
    // The directory header takes 6 bytes, and the image's offset sits 12 bytes into the entry
    // after it.
    const qsizetype bitmap = LittleEndian32(data, 6 + 12);
    // The mask follows the bitmap header, whose first field is its own size, and four bytes for
    // each pixel: with a 40-byte header, a 16 x 16 icon has it at bitmap + 40 + 1024.
    const qsizetype mask =
        bitmap + LittleEndian32(data, bitmap) + qsizetype(image.width()) * image.height() * 4;
    // Rounds up to whole 32-bit words: 16 pixels take 4 bytes, 96 take 12.
    const int stride = (image.width() + 31) / 32 * 4;
    int mismatches = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const qsizetype at = mask + qsizetype(image.height() - 1 - y) * stride + x / 8;
            // The leftmost pixel is the highest bit, so x = 10 tests 0x20 in the row's second
            // byte. A position past the end of the data counts as unmasked.
            const bool masked = at < data.size() && (Byte(data, at) & (0x80 >> (x % 8))) != 0;
            mismatches += masked != (qAlpha(image.pixel(x, y)) == 0) ? 1 : 0;
        }
    }
    return mismatches;
}

// The frame header of a JPEG: which start-of-frame marker, and what it declares.
struct JpegFrame {
    int marker;
    int precision;
    int height;
    int width;
    int components;
};

// Walks the marker segments up to the first start-of-frame.
std::optional<JpegFrame> FindFrame(const QByteArray& data) {
    if (data.size() < 4 || Byte(data, 0) != 0xFF || Byte(data, 1) != 0xD8) {
        return std::nullopt;
    }
    qsizetype at = 2;
    while (at + 4 <= data.size()) {
        if (Byte(data, at) != 0xFF) {
            return std::nullopt;
        }
        const int marker = Byte(data, at + 1);
        const int length = BigEndian16(data, at + 2);
        // C4, C8 and CC lie inside the range but do not start a frame.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame && at + 10 <= data.size()) {
            return JpegFrame{marker, Byte(data, at + 4), BigEndian16(data, at + 5),
                             BigEndian16(data, at + 7), Byte(data, at + 9)};
        }
        // The length counts its own two bytes but not the marker's: a length of 16 at offset 2
        // leads to offset 20.
        at += 2 + length;
    }
    return std::nullopt;
}

struct PictureRow {
    const char* name;
    const char* format;
    int width;
    int height;
};

// clang-format off
constexpr PictureRow Pictures[] = {
    {":/BANNER2_JPG",     "jpeg", 1000, 50},
    {":/GREENPEPPER_ICO", "ico",    96, 96},
    {":/BRULENO_ICO",     "ico",    16, 16},
    {":/CLEAR_ICO",       "ico",    16, 16},
    {":/CLACULATOR_ICO",  "ico",    16, 16},
};
// clang-format on

TEST(PicturesTest, EachPictureLoadsUnderItsResourceNameAtItsSize) {
    for (const PictureRow& row : Pictures) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(QFile::exists(QString::fromLatin1(row.name)));
        QImageReader reader(QString::fromLatin1(row.name));
        EXPECT_EQ(reader.format(), QByteArray(row.format));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.width(), row.width);
        EXPECT_EQ(image.height(), row.height);
    }
}

TEST(PicturesTest, BannerIsBaselineJpegOfThreeEightBitComponents) {
    const QByteArray data = ReadResource(QStringLiteral(":/BANNER2_JPG"));
    const std::optional<JpegFrame> frame = FindFrame(data);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->marker, 0xC0) << "not a baseline frame";
    EXPECT_EQ(frame->precision, 8);
    EXPECT_EQ(frame->components, 3);
    EXPECT_EQ(frame->width, 1000);
    EXPECT_EQ(frame->height, 50);

    EXPECT_FALSE(QImage::fromData(data).hasAlphaChannel());
}

// White bold lettering is drawn over x 9..80, y 8..30; it has to stay readable there.
TEST(PicturesTest, BannerStaysDarkUnderTheCaption) {
    const QImage banner(QStringLiteral(":/BANNER2_JPG"));
    ASSERT_FALSE(banner.isNull());
    float brightest = 0.0f;
    for (int y = 8; y <= 30; ++y) {
        for (int x = 9; x <= 80; ++x) {
            // Lightness is the mean of the largest and smallest channel; keeping the maximum lets
            // a single bright pixel fail the test.
            brightest = std::max(brightest, QColor(banner.pixel(x, y)).lightnessF());
        }
    }
    EXPECT_LT(brightest, 0.35f);
}

TEST(PicturesTest, IconsAreSingleThirtyTwoBitImagesWithRealTransparency) {
    for (const PictureRow& row : Pictures) {
        if (QByteArray(row.format) != "ico") {
            continue;
        }
        SCOPED_TRACE(row.name);
        const QByteArray data = ReadResource(QString::fromLatin1(row.name));
        // Room for the 6-byte header and one 16-byte entry; the directory reads below and in
        // MaskMismatches end at byte 21.
        ASSERT_GE(data.size(), 22);
        EXPECT_EQ(LittleEndian16(data, 2), 1) << "not an icon";
        EXPECT_EQ(LittleEndian16(data, 4), 1) << "more than one image";
        EXPECT_EQ(LittleEndian16(data, 6 + 6), 32) << "not 32-bit colour";

        const QImage image = QImage::fromData(data).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        // Asked of a fresh decode, since the converted image has an alpha channel whatever the
        // file held.
        EXPECT_TRUE(QImage::fromData(data).hasAlphaChannel());
        int transparent = 0;
        int opaque = 0;
        int partial = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                transparent += alpha == 0 ? 1 : 0;
                opaque += alpha == 255 ? 1 : 0;
                partial += alpha > 0 && alpha < 255 ? 1 : 0;
            }
        }
        EXPECT_GT(transparent, 0);
        EXPECT_GT(opaque, 0);
        // Soft edges survive only when the alpha bytes are read, not just the 1-bit mask.
        EXPECT_GT(partial, 0);
        EXPECT_EQ(MaskMismatches(data, image), 0);
    }
}

} // namespace
