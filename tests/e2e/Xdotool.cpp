#include "tests/e2e/Xdotool.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QProcess>
#include <QString>
#include <QTest>

namespace {

constexpr int Bound = 10000; // ms

// Counts the mouse button releases that reach a control.
class Releases : public QObject {
public:
    explicit Releases(QWidget* control) { control->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            ++count;
        }
        return false;
    }
};

} // namespace

void Xdotool(const QStringList& args) {
    EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0)
        << args.join(' ').toStdString();
}

void MoveTo(QWidget* control, QPoint local) {
    if (control == nullptr) {
        ADD_FAILURE() << "no control to move the pointer to";
        return;
    }
    const QPoint p = control->mapToGlobal(local);
    Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
}

// The window manager holds a click on its way to the window while it decides about the
// focus, and lets keys typed meanwhile pass: on a loaded machine, keys typed right after the
// click would land before it.
void ClickOn(QWidget* control, int button) {
    if (control == nullptr) {
        ADD_FAILURE() << "no control to click on";
        return;
    }
    const Releases releases(control);
    const QPoint centre = control->mapToGlobal(control->rect().center());
    Xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
             QStringLiteral("click"), QString::number(button)});
    EXPECT_TRUE(QTest::qWaitFor([&] { return releases.count > 0; }, Bound))
        << control->objectName().toStdString();
}
