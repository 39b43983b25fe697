#include "platform/toolkit/ButtonControl.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

namespace toolkit {

ButtonControl::ButtonControl(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
}

void ButtonControl::SetFace(const QColor& face, const QColor& text) {
    face_ = face;
    text_ = text;
    update();
}

void ButtonControl::paintEvent(QPaintEvent* event) {
    if (!face_.isValid()) {
        QPushButton::paintEvent(event);
        return;
    }
    // Painted here rather than through a style sheet, which would cost the program a style
    // of its own for every button, with its rules parsed and kept: most of a start-up's
    // memory beyond a plain window's.
    QStyleOptionButton option;
    initStyleOption(&option);
    QPainter painter(this);
    // The focus border is two pixels of the text colour, drawn inside the face, so the
    // label does not move when the focus comes and goes.
    const bool focused = (option.state & QStyle::State_HasFocus) != 0;
    const int border = focused ? 2 : 1;
    painter.fillRect(rect(), focused ? text_ : face_.darker(160));
    painter.fillRect(rect().adjusted(border, border, -border, -border),
                     isDown() ? face_.darker(115) : face_);
    constexpr int Inset = 2; // the border and its padding together, focused or not
    option.rect = rect().adjusted(Inset, Inset, -Inset, -Inset);
    style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);
    if (focused) {
        // Inside the border; the style shows it only after a key moved the focus.
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(option);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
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
