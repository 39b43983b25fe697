/*
 * Presents a window to assistive technology as a filtered list of its child widgets.
 * HideFromAssistiveTechnology marks a widget with a dynamic property, and Shown leaves marked
 * widgets out each time it is called. The count, the lookup by index and the reverse lookup all go
 * through Shown, so their numbering agrees as long as the children and their marks stay the same
 * between calls.
 */
#include "platform/toolkit/WindowAccessible.h"

#include "platform/toolkit/WindowWidget.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace toolkit {

namespace {

constexpr char Decorative[] = "zentavoDecorative";

class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(WindowWidget* window)
        : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Shown().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = Shown();
        return index >= 0 && index < shown.size()
                   ? QAccessible::queryAccessibleInterface(shown[index])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // A child that is no widget casts to null, which Shown never holds, so it yields -1 just
        // as a hidden control does.
        return child != nullptr
                   ? static_cast<int>(Shown().indexOf(qobject_cast<QWidget*>(child->object())))
                   : -1;
    }

private:
    // In stacking order, as Qt lists a widget's children.
    QList<QWidget*> Shown() const {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            auto* control = qobject_cast<QWidget*>(object);
            // An unmarked widget has an invalid property value, which reads as false, so controls
            // are shown by default.
            if (control != nullptr && !control->isWindow() &&
                !control->property(Decorative).toBool()) {
                shown.append(control);
            }
        }
        return shown;
    }
};

QAccessibleInterface* WindowFactory(const QString&, QObject* object) {
    if (auto* window = qobject_cast<WindowWidget*>(object)) {
        return new WindowAccessible(window);
    }
    // Null passes the object on to the next factory.
    return nullptr;
}

} // namespace

void InstallWindowAccessibility() {
    // After the application's own factories: Qt asks the one installed last first.
    static const bool installed = [] {
        QAccessible::installFactory(WindowFactory);
        return true;
    }();
    static_cast<void>(installed);
}

void HideFromAssistiveTechnology(QWidget* control) {
    control->setProperty(Decorative, true);
}

} // namespace toolkit
