#include "platform/toolkit/BoxControl.h"

#include <QPainter>
#include <QRegion>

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
    const int border = border_.isValid() ? borderWidth_ : 0;
    const QRect inside = all.adjusted(border, border, -border, -border);
    if (fill_.isValid()) {
        painter.fillRect(inside, fill_);
    }
    // Only the band round the edges: a box without a fill shows what lies under it.
    if (border_.isValid()) {
        painter.setClipRegion(QRegion(all).subtracted(QRegion(inside)));
        painter.fillRect(all, border_);
    }
}

} // namespace toolkit
