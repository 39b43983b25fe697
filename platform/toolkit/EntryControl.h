#pragma once

#include <QLineEdit>

#include <functional>

namespace toolkit {

// A one-line field that tells its window when it gains the focus, and when its input is
// to be accepted: Enter, or the focus leaving it (other than for a popup menu). A click that
// brings the focus selects the whole value, so typing replaces it as it does after Tab.
class EntryControl : public QLineEdit {
public:
    struct Hooks {
        std::function<void()> focusIn;
        std::function<void()> focusOut;
        std::function<void()> accept;
    };

    EntryControl(QWidget* parent, Hooks hooks);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Hooks hooks_;
    bool selectOnRelease_ = false;
};

} // namespace toolkit
