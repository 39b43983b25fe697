#pragma once

#include <QImage>
#include <QWidget>

namespace toolkit {

// A picture with its top-left corner at the widget's. Given a height, the picture is
// scaled to it with its proportions kept; the window clips what lies beyond its edge.
// Drawn from the full-size picture, so it stays sharp on a high-resolution screen.
class ImageControl : public QWidget {
    Q_OBJECT

public:
    ImageControl(QWidget* parent, QImage image);

    const QImage& Image() const { return image_; }
    // The size the picture takes for `height` pixels (0: its own size).
    QSize SizeForHeight(int height) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

} // namespace toolkit
