#pragma once

#include <QColor>
#include <QWidget>

namespace toolkit {

// A rectangle with square corners, a border drawn inside its edges and an optional fill.
class BoxControl : public QWidget {
    Q_OBJECT

public:
    BoxControl(QWidget* parent, QColor border, int borderWidth, QColor fill);

    void SetFill(QColor fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor border_;
    int borderWidth_;
    QColor fill_;
};

} // namespace toolkit
