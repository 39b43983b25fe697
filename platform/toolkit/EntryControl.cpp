#include "platform/toolkit/EntryControl.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace toolkit {

EntryControl::EntryControl(QWidget* parent, Hooks hooks)
    : QLineEdit(parent), hooks_(std::move(hooks)) {}

void EntryControl::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // The press that brought the focus places the caret; selecting waits for its release.
    selectOnRelease_ = event->reason() == Qt::MouseFocusReason;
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

void EntryControl::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    // A drag that chose part of the text keeps that choice.
    if (std::exchange(selectOnRelease_, false) && !hasSelectedText())
        selectAll();
}

} // namespace toolkit
