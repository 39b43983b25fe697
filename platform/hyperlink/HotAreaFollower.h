#pragma once

#include <QObject>

#include <functional>

// Watches a control's widget and calls `changed` whenever its position, size, enabled or
// hidden state changes, so that the hot area laid over it can follow at once.
class HotAreaFollower : public QObject {
public:
    HotAreaFollower(QObject* watched, std::function<void()> changed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> changed_;
};
