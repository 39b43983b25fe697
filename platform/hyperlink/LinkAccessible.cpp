/*
 * Gives registered widgets an accessible interface with the link role. Registering stores the
 * widget and its press callback in a process-wide map and drops the interface Qt has cached, so
 * that the next query reaches the factory, which looks the widget up in that map. The press action
 * looks it up again when it runs, so an interface used after its entry is gone does nothing.
 */
#include "platform/hyperlink/LinkAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <map>
#include <utility>

namespace shell {

namespace {

// The registered controls. An entry whose control is gone stays harmless: its pointer no
// longer matches, even when another object comes to live at the same address.
struct Link {
    QPointer<QWidget> control;
    std::function<void()> press;
};

std::map<const QObject*, Link>& Links() {
    static std::map<const QObject*, Link> links;
    return links;
}

const Link* Find(const QObject* object) {
    const auto found = Links().find(object);
    return found != Links().end() && found->second.control == object ? &found->second : nullptr;
}

class LinkInterface final : public QAccessibleWidget {
public:
    explicit LinkInterface(QWidget* control) : QAccessibleWidget(control, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (const auto* label = qobject_cast<const QLabel*>(widget())) {
                return label->text();
            }
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override {
        if (action != pressAction()) {
            return;
        }
        const Link* link = Find(widget());
        if (link != nullptr && link->press) {
            link->press();
        }
    }
};

QAccessibleInterface* LinkFactory(const QString& /*className*/, QObject* object) {
    if (Find(object) == nullptr) {
        // Null makes Qt go on to its other factories, so unregistered objects keep their usual
        // interface.
        return nullptr;
    }
    // Only QWidget pointers enter the map as keys, so the downcast holds.
    return new LinkInterface(static_cast<QWidget*>(object));
}

// The next request for the control's interface makes a fresh one through the factory.
void ForgetInterface(QWidget* control) {
    // The query creates an interface when none is cached; that one is deleted too, so none remains
    // either way.
    if (QAccessibleInterface* held = QAccessible::queryAccessibleInterface(control)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(held));
    }
}

} // namespace

void RegisterAccessibleLink(QWidget* control, std::function<void()> press) {
    static const bool installed = [] {
        QAccessible::installFactory(&LinkFactory);
        return true;
    }();
    (void)installed;
    if (control == nullptr) {
        return;
    }
    // Destroying a widget does not remove its entry, so dead ones are swept here; otherwise the
    // map would keep them and their callbacks.
    std::erase_if(Links(), [](const auto& entry) { return entry.second.control.isNull(); });
    ForgetInterface(control);
    Links().insert_or_assign(control, Link{control, std::move(press)});
}

void UnregisterAccessibleLink(QWidget* control) {
    if (Links().erase(control) != 0) {
        ForgetInterface(control);
    }
}

} // namespace shell
