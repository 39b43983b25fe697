#pragma once

#include <QPushButton>

#include <functional>

namespace toolkit {

// A push button whose press can be refused: when a field has just rejected its input
// because this press took the focus from it, the press is dropped.
class ButtonControl : public QPushButton {
public:
    ButtonControl(QWidget* parent, std::function<bool()> refusePress);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<bool()> refusePress_;
};

} // namespace toolkit
