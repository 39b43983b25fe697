#include "platform/toolkit/ImageControl.h"

#include <QPaintEngine>
#include <QPainter>

#include <utility>

namespace toolkit {

ImageControl::ImageControl(QWidget* parent, QImage image, std::function<QImage()> sharp)
    : QWidget(parent), image_(std::move(image)), loadSharp_(std::move(sharp)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize ImageControl::SizeForHeight(int height) const {
    if (image_.isNull() || height <= 0) {
        return image_.size();
    }
    const int width = static_cast<int>(
        (static_cast<long long>(image_.width()) * height + image_.height() / 2) / image_.height());
    return QSize(width, height);
}

void ImageControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The density of what is painted on, not the screen's: a dense copy of the window is
    // sharp too. The engine's device is where the painting lands, redirected or not.
    const bool dense = painter.paintEngine()->paintDevice()->devicePixelRatioF() > 1.0;
    if (dense && loadSharp_) {
        sharp_ = std::exchange(loadSharp_, {})();
    }
    painter.drawImage(rect(), dense && !sharp_.isNull() ? sharp_ : image_);
}

} // namespace toolkit
