#pragma once

#include <QWidget>

namespace toolkit {

// An invisible region that reports the pointer: `reported` carries Events::MouseIn,
// MouseMove, MouseOut and, for a left click released inside, Events::Accepted.
class RegionControl : public QWidget {
    Q_OBJECT

public:
    explicit RegionControl(QWidget* parent);

Q_SIGNALS:
    void reported(int event);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace toolkit
