#pragma once

#include <QColor>
#include <QPushButton>

#include <functional>

namespace toolkit {

// A push button whose press can be refused: when a field has just rejected its input
// because this press took the focus from it, the press is dropped. With the focus, Enter
// and the keypad's Enter press it as Space does; it is never a window's default button.
class ButtonControl : public QPushButton {
    Q_OBJECT

public:
    ButtonControl(QWidget* parent, std::function<bool()> refusePress);

    // Paints the face flat in `face`, which a style's own gradient would wash out, with a
    // darker border, a darker face while pressed and a border in `text` while the button
    // has the focus. An invalid face gives the style's own face back. Text and icon keep
    // the palette's colours.
    void SetFace(const QColor& face, const QColor& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<bool()> refusePress_;
    QColor face_;
    QColor text_;
};

} // namespace toolkit
