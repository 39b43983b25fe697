/*
 * Turns what Qt reports to a top-level widget and to the platform window beneath it into signals.
 * Widget events arrive through the overridden handlers, while exposure and pointer movement are
 * picked up by an event filter, installed when the widget is shown. Closing needs a flag set
 * beforehand, and posted events make a round trip through Qt's queue.
 */
#include "platform/toolkit/WindowWidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QWindow>

namespace toolkit {

namespace {

const QEvent::Type ToolkitEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedEvent final : public QEvent {
public:
    PostedEvent(int event, int control)
        : QEvent(ToolkitEventType), event_(event), control_(control) {}
    int Event() const { return event_; }
    int Control() const { return control_; }

private:
    int event_;
    int control_;
};

} // namespace

// The flag has to be set first, because close() sends the close event at once and closeEvent
// ignores it while the flag is false.
void WindowWidget::CloseNow() {
    closing_ = true;
    close();
}

void WindowWidget::PostToolkitEvent(int event, int control) {
    // Qt's queue takes ownership of the event and deletes it after delivery, so it must be
    // allocated on the heap.
    QCoreApplication::postEvent(this, new PostedEvent(event, control));
}

bool WindowWidget::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        // The platform window exists from the first show on; its events are watched once.
        if (QWindow* window = windowHandle(); window != nullptr && window != watchedWindow_) {
            window->installEventFilter(this);
            watchedWindow_ = window;
        }
        break;
    case QEvent::Enter:
        lastPointer_ = static_cast<QEnterEvent*>(event)->position().toPoint();
        Crossed(true);
        break;
    case QEvent::Leave:
        Crossed(false);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool WindowWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_) {
        switch (event->type()) {
        case QEvent::Expose:
            // The filter runs before the window handles the exposure, so slots connected directly
            // finish before painting starts.
            Q_EMIT aboutToPaint();
            break;
        case QEvent::Enter:
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // Enter and mouse events both derive from QSinglePointEvent in Qt 6, which makes this
            // one cast valid for the four types.
            lastPointer_ = static_cast<QSinglePointEvent*>(event)->position().toPoint();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WindowWidget::Crossed(bool inside) {
    if (inside != pointerInside_) {
        // Stored before the signal, so a slot that asks PointerInside() gets the new state.
        pointerInside_ = inside;
        Q_EMIT pointerCrossed(inside);
    }
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    event->ignore();
    Q_EMIT closeRequested();
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Q_EMIT resized();
}

void WindowWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        Q_EMIT activationChanged(isActiveWindow());
    }
}

void WindowWidget::customEvent(QEvent* event) {
    if (event->type() == ToolkitEventType) {
        const auto* toolkitEvent = static_cast<PostedEvent*>(event);
        Q_EMIT posted(toolkitEvent->Event(), toolkitEvent->Control());
    }
}

} // namespace toolkit
