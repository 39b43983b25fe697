#include "platform/toolkit/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace toolkit {

namespace {

class AnnouncerAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Name ? static_cast<Announcer*>(widget())->Text()
                                         : QAccessibleWidget::text(type);
    }
};

QAccessibleInterface* AnnouncerFactory(const QString&, QObject* object) {
    if (auto* announcer = qobject_cast<Announcer*>(object)) {
        return new AnnouncerAccessible(announcer);
    }
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    // Qt asks the factories installed last first, so this one must come after the
    // application's own, which would make a plain widget of it.
    static const bool installed = [] {
        QAccessible::installFactory(AnnouncerFactory);
        return true;
    }();
    static_cast<void>(installed);
    setObjectName(QStringLiteral("?Announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Painted by nothing and one pixel in size, so it is "showing" to assistive technology
    // while nobody sees it.
    setGeometry(0, 0, 1, 1);
    hide();
}

void Announcer::Announce(const QString& text) {
    hide();
    text_ = text;
    show();
}

} // namespace toolkit
