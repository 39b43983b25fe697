#pragma once

#include <QWidget>

namespace toolkit {

// An etched frame around an area, without a caption. Only the frame is drawn and the
// pointer passes through, so controls declared before the group stay visible and usable
// under it.
class GroupControl : public QWidget {
    Q_OBJECT

public:
    explicit GroupControl(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace toolkit
