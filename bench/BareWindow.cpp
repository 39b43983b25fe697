#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

// The floor that the calculator's start-up is measured against: a plain Qt Widgets window
// with the calculator's mix of 34 controls (lines, labels, fields, buttons, frames and one
// picture), placed by hand, default font and style, nothing read from disk.
namespace {

enum class Kind { Line, Label, Field, Button, Picture, Box, Group };

struct Row {
    Kind kind;
    int count;
};

// The calculator's controls by kind.
constexpr Row Rows[] = {
    {Kind::Line, 10},   {Kind::Label, 11}, {Kind::Field, 6}, {Kind::Button, 3},
    {Kind::Picture, 1}, {Kind::Box, 1},    {Kind::Group, 2},
};

QWidget* Make(Kind kind, int n, QWidget* parent) {
    switch (kind) {
    case Kind::Line: {
        auto* line = new QFrame(parent);
        line->setFrameShape(n % 2 == 0 ? QFrame::HLine : QFrame::VLine);
        return line;
    }
    case Kind::Label:
        return new QLabel(QStringLiteral("Label %1").arg(n), parent);
    case Kind::Field:
        return new QLineEdit(QStringLiteral("0.00"), parent);
    case Kind::Button:
        return new QPushButton(QStringLiteral("Button %1").arg(n), parent);
    case Kind::Picture: {
        auto* picture = new QLabel(parent);
        picture->setPixmap(QPixmap(QStringLiteral(":/picture.png")));
        return picture;
    }
    case Kind::Box: {
        auto* box = new QFrame(parent);
        box->setFrameShape(QFrame::Box);
        return box;
    }
    case Kind::Group:
        return new QGroupBox(parent);
    }
    return nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(670, 410);
    int n = 0;
    for (const Row& row : Rows) {
        for (int i = 0; i < row.count; ++i, ++n) {
            QWidget* control = Make(row.kind, n, &window);
            control->setGeometry(10 + (n % 5) * 130, 10 + (n / 5) * 55, 120, 40);
        }
    }
    window.show();
    return application.exec();
}
