#include "platform/toolkit/EntryControl.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace toolkit {

EntryControl::EntryControl(QWidget* parent, Hooks hooks)
    : QLineEdit(parent), hooks_(std::move(hooks)) {}

void EntryControl::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    hooks_.focusIn();
}

void EntryControl::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        hooks_.accept();
    }
    hooks_.focusOut();
}

void EntryControl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        hooks_.accept();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace toolkit
