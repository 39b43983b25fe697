/*
 * An event filter that turns a widget's move, resize, show, hide and enabled-change events into
 * one signal, sent before the widget handles the event.
 */
#include "platform/hyperlink/HotAreaFollower.h"

#include <QEvent>

namespace shell {

HotAreaFollower::HotAreaFollower(QObject* watched) {
    watched->installEventFilter(this);
}

bool HotAreaFollower::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::EnabledChange:
        Q_EMIT changed();
        break;
    default:
        break;
    }
    // The base returns false, so the event still goes on to the widget.
    return QObject::eventFilter(watched, event);
}

} // namespace shell
