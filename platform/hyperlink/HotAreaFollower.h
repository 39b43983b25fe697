#pragma once

#include <QObject>

namespace shell {

// Watches a control's widget and signals `changed` whenever its position, size, enabled or
// hidden state changes, so that the hot area laid over it can follow at once.
class HotAreaFollower : public QObject {
    Q_OBJECT

public:
    explicit HotAreaFollower(QObject* watched);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace shell
