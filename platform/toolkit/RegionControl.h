#pragma once

#include <QWidget>

#include <functional>

namespace toolkit {

// An invisible region that reports the pointer: `report` gets Events::MouseIn, MouseMove,
// MouseOut and, for a left click released inside, Events::Accepted.
class RegionControl : public QWidget {
public:
    RegionControl(QWidget* parent, std::function<void(int)> report);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(int)> report_;
    bool pressed_ = false;
};

} // namespace toolkit
