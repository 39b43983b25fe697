#include "platform/toolkit/ButtonControl.h"

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>

namespace toolkit {

ButtonControl::ButtonControl(QWidget* parent, std::function<bool()> refusePress)
    : QPushButton(parent), refusePress_(std::move(refusePress)) {
    setAutoDefault(false);
}

void ButtonControl::SetFace(const QColor& face, const QColor& text) {
    if (!face.isValid()) {
        setStyleSheet({});
        return;
    }
    // The focus border is two pixels of the text colour, drawn inside the face, so the
    // label does not move when the focus comes and goes. The colour is given, not taken
    // from a palette: a style sheet's palette() is the desktop's, not the button's.
    setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid %2;"
                       " padding: 1px; }"
                       "QPushButton:pressed { background-color: %3; }"
                       "QPushButton:focus { border: 2px solid %4; padding: 0px; }")
            .arg(face.name(), face.darker(160).name(), face.darker(115).name(), text.name()));
}

void ButtonControl::mousePressEvent(QMouseEvent* event) {
    if (refusePress_()) {
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void ButtonControl::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        // One press per stroke: a held key does not repeat the calculation.
        if (!event->isAutoRepeat()) {
            click();
        }
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace toolkit
