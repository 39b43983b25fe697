#include "platform/toolkit/ButtonControl.h"

#include <QMouseEvent>

namespace toolkit {

ButtonControl::ButtonControl(QWidget* parent, std::function<bool()> refusePress)
    : QPushButton(parent), refusePress_(std::move(refusePress)) {
    setAutoDefault(false);
}

void ButtonControl::mousePressEvent(QMouseEvent* event) {
    if (refusePress_()) {
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

} // namespace toolkit
