#include "platform/toolkit/LineControl.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace toolkit {

LineControl::LineControl(QWidget* parent, QPoint from, QPoint to, QColor color, int width)
    : QWidget(parent), color_(color), width_(width) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int pad = std::max(width, 1);
    const QRect box = QRect(from, to).normalized().adjusted(-pad, -pad, pad, pad);
    setGeometry(box);
    from_ = from - box.topLeft();
    to_ = to - box.topLeft();
}

void LineControl::SetColor(QColor color) {
    color_ = color;
    update();
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only a slanted line needs smoothing; straight ones stay on whole pixels.
    const bool slanted = from_.x() != to_.x() && from_.y() != to_.y();
    painter.setRenderHint(QPainter::Antialiasing, slanted);
    QPen pen(color_, width_); // width 0: the thinnest line the screen draws
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    if (!slanted && width_ > 1) {
        // A wide straight pen is centred on the line; keep it on the line's own pixels.
        const QPointF shift =
            from_.x() == to_.x() ? QPointF(width_ / 2.0, 0) : QPointF(0, width_ / 2.0);
        painter.drawLine(QPointF(from_) + shift, QPointF(to_) + shift);
    } else {
        painter.drawLine(from_, to_);
    }
}

} // namespace toolkit
