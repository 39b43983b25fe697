// Draws the window's pictures and the desktop icons into resources/images/. Run by hand after
// changing a picture (target zentavo_draw_pictures); the build carries the committed files and
// never runs this program.
//
//   zentavo_draw_pictures [output-directory]

#include "resources/draw/Banner.h"
#include "resources/draw/ButtonIcons.h"
#include "resources/draw/IcoFile.h"
#include "resources/draw/Pepper.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

#include <cstdio>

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

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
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
