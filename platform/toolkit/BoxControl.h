#pragma once

#include <QColor>
#include <QWidget>

namespace toolkit {

// A filled rectangle with square corners and a border drawn inside its edges.
class BoxControl : public QWidget {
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
