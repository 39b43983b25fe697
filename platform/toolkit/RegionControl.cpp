/*
 * Turns the pointer's entering, moving, leaving and left clicking over an empty widget into event
 * codes sent through one signal.
 */
#include "platform/toolkit/RegionControl.h"

#include "platform/toolkit/ToolkitEvents.h"

#include <QMouseEvent>

namespace toolkit {

RegionControl::RegionControl(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends moves only while a button is held down.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void RegionControl::enterEvent(QEnterEvent*) {
    Q_EMIT reported(Events::MouseIn);
}

void RegionControl::leaveEvent(QEvent*) {
    Q_EMIT reported(Events::MouseOut);
}

void RegionControl::mouseMoveEvent(QMouseEvent*) {
    Q_EMIT reported(Events::MouseMove);
}

void RegionControl::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void RegionControl::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared on each release, so a press dragged outside leaves nothing behind for the next one.
    pressed_ = false;
    if (click) {
        Q_EMIT reported(Events::Accepted);
    }
}

} // namespace toolkit
