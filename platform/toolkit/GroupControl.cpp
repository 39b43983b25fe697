/*
 * Draws a grey rectangle and a white one shifted a pixel right and down, which together look
 * etched.
 */
#include "platform/toolkit/GroupControl.h"

#include <QPainter>

namespace toolkit {

GroupControl::GroupControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GroupControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A one-pixel pen draws one pixel past the rectangle's size and the white copy shifts one
    // more, hence 2.
    const QRect frame = rect().adjusted(0, 0, -2, -2);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(frame);
    painter.setPen(Qt::white);
    painter.drawRect(frame.translated(1, 1));
}

} // namespace toolkit
