#include "platform/toolkit/RegionControl.h"

#include "platform/toolkit/ToolkitEvents.h"

#include <QMouseEvent>

namespace toolkit {

RegionControl::RegionControl(QWidget* parent, std::function<void(int)> report)
    : QWidget(parent), report_(std::move(report)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void RegionControl::enterEvent(QEnterEvent*) {
    report_(Events::MouseIn);
}

void RegionControl::leaveEvent(QEvent*) {
    report_(Events::MouseOut);
}

void RegionControl::mouseMoveEvent(QMouseEvent*) {
    report_(Events::MouseMove);
}

void RegionControl::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void RegionControl::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        report_(Events::Accepted);
    }
}

} // namespace toolkit
