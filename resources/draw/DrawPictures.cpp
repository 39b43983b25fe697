// Draws the window's pictures and the desktop icons into resources/images/. Run by hand after
// changing a picture (target zentavo_draw_pictures); the build carries the committed files.
//
//   zentavo_draw_pictures [output-directory]
//
// The build runs it in its second form, which writes the resource lists that carry the
// committed pictures under their resource names, and beside them their pixels ready to show
// (read at build time, so that the program needs no decoder for them) and, for the pictures
// this program draws, their pixels drawn at twice the size for screens of twice the density:
//
//   zentavo_draw_pictures --resources output-directory picture-file...

#include "resources/draw/Banner.h"
#include "resources/draw/ButtonIcons.h"
#include "resources/draw/IcoFile.h"
#include "resources/draw/Pepper.h"

#include "platform/toolkit/Pictures.h"
#include "platform/toolkit/Text1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <optional>

namespace {

// Baseline JPEG: Qt's writer only goes progressive or optimised when asked to.
bool WriteJpeg(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(92);
    return writer.write(image.convertToFormat(QImage::Format_RGB32)) && file.commit();
}

bool WritePng(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QImageWriter writer(&file, "png");
    return writer.write(image) && file.commit();
}

bool WriteBytes(const QByteArray& bytes, const QString& path) {
    QSaveFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size() && file.commit();
}

// The window's pictures that this program can draw at any scale.
struct Drawing {
    const char* name;
    QImage (*draw)(int scale);
};
constexpr Drawing Drawings[] = {
    {"Banner2.jpg", pictures::DrawBanner},
    {"BRuleNo.ico", pictures::DrawExitIcon},
    {"clear.ico", pictures::DrawBrushIcon},
    {"claculator.ico", pictures::DrawCalculatorIcon},
};

constexpr int SharpScale = 2;

// The pixels of a picture that the toolkit could only show through an image plugin, as
// Qt's reader decodes it here; none for one the toolkit decodes itself; nothing at all
// (nullopt) for a picture that cannot be read, which must not reach the program unseen.
std::optional<QByteArray> ReadyPixels(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    if (!toolkit::DecodeIcon32(std::span(bytes, static_cast<std::size_t>(data.size()))).isNull()) {
        return QByteArray();
    }
    QImage image = QImage::fromData(data, QFileInfo(path).suffix().toLatin1().constData());
    if (image.isNull()) {
        return std::nullopt;
    }
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    return toolkit::EncodePixels(image);
}

// A resource list in the form rcc reads.
class ResourceList {
public:
    void Add(const QString& alias, const QString& path) {
        text_ += QStringLiteral("<file alias=\"%1\">%2</file>\n")
                     .arg(alias.toHtmlEscaped(), path.toHtmlEscaped());
    }
    bool Write(const QString& path) const {
        const QString whole =
            QStringLiteral("<RCC>\n<qresource prefix=\"/\">\n%1</qresource>\n</RCC>\n").arg(text_);
        if (WriteBytes(whole.toUtf8(), path)) {
            return true;
        }
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }

private:
    QString text_;
};

// Writes `out`/pictures.qrc, `out`/pixels.qrc and `out`/sharp.qrc with the pixel files they
// name. Each resource name comes from the toolkit's own rule, so the build and the program
// cannot disagree on it. The pixels shown at scale 1 have a list of their own: rcc lays its
// files one after the other, each behind a 4-byte length, and pixel files are whole 32-bit
// numbers, so among themselves each one's pixels start on a 32-bit boundary and are read in
// place. An icon's sharper pixels go with them, since an icon is made with both at start-up
// (toolkit::LoadIcon), and unpacking them there would cost the memory of the decompressor;
// the other sharper ones are unpacked only on a dense screen, and are compressed.
int WriteResources(const QDir& out, const QStringList& pictureFiles) {
    ResourceList pictureList;
    ResourceList pixelList;
    ResourceList sharpList;
    for (const QString& path : pictureFiles) {
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        const std::string_view fileName(name.constData(), static_cast<std::size_t>(name.size()));
        pictureList.Add(toolkit::ResourcePath(fileName).mid(2), QFileInfo(path).absoluteFilePath());
        QList<std::pair<int, QByteArray>> pixels;
        const std::optional<QByteArray> ready = ReadyPixels(path);
        if (!ready) {
            std::fprintf(stderr, "cannot read the picture %s\n", qPrintable(path));
            return 1;
        }
        if (!ready->isEmpty()) {
            pixels.append({1, *ready});
        }
        for (const Drawing& drawing : Drawings) {
            if (name == drawing.name) {
                pixels.append({SharpScale, toolkit::EncodePixels(drawing.draw(SharpScale))});
            }
        }
        for (const auto& [scale, bytes] : pixels) {
            const QString alias = toolkit::PixelsResourcePath(fileName, scale).mid(2);
            if (!WriteBytes(bytes, out.filePath(alias))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(alias)));
                return 1;
            }
            const bool atStart =
                scale == 1 || QFileInfo(path).suffix().compare(u"ico", Qt::CaseInsensitive) == 0;
            (atStart ? pixelList : sharpList).Add(alias, out.filePath(alias));
        }
    }
    const bool written = pictureList.Write(out.filePath(QStringLiteral("pictures.qrc"))) &&
                         pixelList.Write(out.filePath(QStringLiteral("pixels.qrc"))) &&
                         sharpList.Write(out.filePath(QStringLiteral("sharp.qrc")));
    return written ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() > 2 && arguments.at(1) == QLatin1String("--resources")) {
        const QDir out(arguments.at(2));
        return WriteResources(out, arguments.mid(3));
    }
    const QDir out(arguments.size() > 1 ? arguments.at(1) : QStringLiteral(ZENTAVO_IMAGES_DIR));

    const QImage pepper = pictures::DrawPepper(96);
    struct Output {
        const char* name;
        bool written;
    };
    const Output outputs[] = {
        {"Banner2.jpg", WriteJpeg(pictures::DrawBanner(), out.filePath("Banner2.jpg"))},
        {"greenpepper.ico", pictures::WriteIco(pepper, out.filePath("greenpepper.ico"))},
        {"BRuleNo.ico", pictures::WriteIco(pictures::DrawExitIcon(), out.filePath("BRuleNo.ico"))},
        {"clear.ico", pictures::WriteIco(pictures::DrawBrushIcon(), out.filePath("clear.ico"))},
        {"claculator.ico",
         pictures::WriteIco(pictures::DrawCalculatorIcon(), out.filePath("claculator.ico"))},
    };
    int status = 0;
    const auto report = [&status](bool written, const QString& path) {
        std::printf("%s %s\n", written ? "wrote" : "FAILED", qPrintable(path));
        status = written ? status : 1;
    };
    for (const Output& o : outputs) {
        report(o.written, out.filePath(o.name));
    }
    // The desktop's icon theme: the same pepper drawn afresh at each size, not scaled down
    // from one picture, so that the small ones stay sharp.
    for (const int size : {ZENTAVO_ICON_SIZES}) {
        const QString path = out.filePath(QStringLiteral("zentavo-%1.png").arg(size));
        report(WritePng(pictures::DrawPepper(size), path), path);
    }
    return status;
}
