#include "platform/toolkit/BoxControl.h"

#include <QPainter>

#include <algorithm>

namespace toolkit {

BoxControl::BoxControl(QWidget* parent, QColor border, int borderWidth, QColor fill)
    : QWidget(parent), border_(border), borderWidth_(std::max(borderWidth, 1)), fill_(fill) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BoxControl::SetFill(QColor fill) {
    fill_ = fill;
    update();
}

void BoxControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect all = rect();
    if (border_.isValid()) {
        painter.fillRect(all, border_);
    }
    const QRect inside = all.adjusted(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    if (fill_.isValid()) {
        painter.fillRect(border_.isValid() ? inside : all, fill_);
    }
}

} // namespace toolkit
