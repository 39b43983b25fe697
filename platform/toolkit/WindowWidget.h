#pragma once

#include <QWidget>

namespace toolkit {

// The top-level widget of a Window: turns Qt's window events into its signals.
// A close request (the close box) is never carried out here: it becomes closeRequested,
// which the window turns into a closing event for its handler, and only CloseNow() really
// closes. A toolkit event posted with PostToolkitEvent comes back as `posted` once Qt's
// event queue reaches it.
class WindowWidget : public QWidget {
    Q_OBJECT

public:
    WindowWidget() = default;

    void CloseNow();
    void PostToolkitEvent(int event, int control);

Q_SIGNALS:
    void closeRequested();
    void resized();
    void activationChanged(bool active);
    void posted(int event, int control);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    bool closing_ = false;
};

} // namespace toolkit
