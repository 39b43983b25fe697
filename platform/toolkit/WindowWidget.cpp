/*
 * Turns Qt's own window events into signals for the window's owner. A flag held by the widget
 * decides whether a close goes through or becomes a request, and a toolkit event crosses Qt's
 * queue wrapped in a private event type.
 */
#include "platform/toolkit/WindowWidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>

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

void WindowWidget::CloseNow() {
    // Set before close(), which calls closeEvent at once and would otherwise be refused there.
    closing_ = true;
    close();
}

void WindowWidget::PostToolkitEvent(int event, int control) {
    // Allocated with new because postEvent takes ownership; the signal fires later, from the event
    // loop.
    QCoreApplication::postEvent(this, new PostedEvent(event, control));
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
    // The type check is what makes the cast below valid.
    if (event->type() == ToolkitEventType) {
        const auto* toolkitEvent = static_cast<PostedEvent*>(event);
        Q_EMIT posted(toolkitEvent->Event(), toolkitEvent->Control());
    }
}

} // namespace toolkit
