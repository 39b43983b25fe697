#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace toolkit {

// A picture with its top-left corner at the widget's. Given a height, the picture is
// scaled to it with its proportions kept; the window clips what lies beyond its edge.
// Drawn from the full-size picture; on a screen of more than one pixel per unit from the
// same picture drawn at twice the size, when `sharp` gives one (asked once, when first
// needed).
class ImageControl : public QWidget {
    Q_OBJECT

public:
    ImageControl(QWidget* parent, QImage image, std::function<QImage()> sharp = {});

    const QImage& Image() const { return image_; }
    // The size the picture takes for `height` pixels (0: its own size).
    QSize SizeForHeight(int height) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    std::function<QImage()> loadSharp_;
    QImage sharp_;
};

} // namespace toolkit
