#pragma once

#include <QColor>
#include <QWidget>

namespace toolkit {

// A straight line from `from` to `to` (parent coordinates), any direction. The widget is
// the line's bounding box widened by the pen, and lets the pointer through.
class LineControl : public QWidget {
    Q_OBJECT

public:
    LineControl(QWidget* parent, QPoint from, QPoint to, QColor color, int width);

    void SetColor(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint from_;
    QPoint to_;
    QColor color_;
    int width_;
};

} // namespace toolkit
