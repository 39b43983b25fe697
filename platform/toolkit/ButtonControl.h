#pragma once

#include <QColor>
#include <QPushButton>

namespace toolkit {

// A push button: with the focus, Enter and the keypad's Enter press it as Space does; it is
// never a window's default button.
class ButtonControl : public QPushButton {
    Q_OBJECT

public:
    explicit ButtonControl(QWidget* parent);

    // Paints the face flat in `face`, which a style's own gradient would wash out, with a
    // darker border, a darker face while pressed and a border in `text` while the button
    // has the focus. An invalid face gives the style's own face back. Text and icon keep
    // the palette's colours.
    void SetFace(const QColor& face, const QColor& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor face_;
    QColor text_;
};

} // namespace toolkit
