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

WindowWidget::WindowWidget(Hooks hooks) : hooks_(std::move(hooks)) {}

void WindowWidget::CloseNow() {
    closing_ = true;
    close();
}

void WindowWidget::PostToolkitEvent(int event, int control) {
    QCoreApplication::postEvent(this, new PostedEvent(event, control));
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    event->ignore();
    hooks_.closeRequested();
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    hooks_.resized();
}

void WindowWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        hooks_.activation(isActiveWindow());
    }
}

void WindowWidget::customEvent(QEvent* event) {
    if (event->type() == ToolkitEventType) {
        const auto* posted = static_cast<PostedEvent*>(event);
        hooks_.posted(posted->Event(), posted->Control());
    }
}

} // namespace toolkit
