#include "platform/hyperlink/HotAreaFollower.h"

#include <QEvent>

HotAreaFollower::HotAreaFollower(QObject* watched, std::function<void()> changed)
    : changed_(std::move(changed)) {
    watched->installEventFilter(this);
}

bool HotAreaFollower::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::EnabledChange:
        changed_();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
