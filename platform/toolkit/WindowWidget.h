#pragma once

#include <QWidget>

#include <functional>

namespace toolkit {

// The top-level widget of a Window: turns Qt's window events into calls of its hooks.
// A close request (the close box) is never carried out here: it becomes a closing event
// that the window's handler decides on, and only CloseNow() really closes.
class WindowWidget : public QWidget {
public:
    struct Hooks {
        std::function<void()> closeRequested;
        std::function<void()> resized;
        std::function<void(bool active)> activation;
        std::function<void(int event, int control)> posted;
    };

    explicit WindowWidget(Hooks hooks);

    void CloseNow();
    void PostToolkitEvent(int event, int control);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    Hooks hooks_;
    bool closing_ = false;
};

} // namespace toolkit
