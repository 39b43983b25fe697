#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace toolkit {

// The top-level widget of a Window: turns Qt's window events into its signals.
// A close request (the close box) is never carried out here: it becomes closeRequested,
// which the window turns into a closing event for its handler, and only CloseNow() really
// closes. A toolkit event posted with PostToolkitEvent comes back as `posted` once Qt's
// event queue reaches it.
//
// It also follows the pointer as Qt reports it to the window, asking the display server
// nothing: every move, press and release inside the window (and outside it while a button
// holds the pointer), and the window's enter and leave.
class WindowWidget : public QWidget {
    Q_OBJECT

public:
    WindowWidget() = default;

    void CloseNow();
    void PostToolkitEvent(int event, int control);

    // Between an enter of the window and its leave.
    bool PointerInside() const { return pointerInside_; }
    // Where the pointer was last reported, in client coordinates; none before any report.
    std::optional<QPoint> LastPointer() const { return lastPointer_; }

Q_SIGNALS:
    void closeRequested();
    void resized();
    void activationChanged(bool active);
    void posted(int event, int control);
    void pointerCrossed(bool inside);
    // The window is exposed and paints next.
    void aboutToPaint();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void Crossed(bool inside);

    bool closing_ = false;
    bool pointerInside_ = false;
    std::optional<QPoint> lastPointer_;
    QPointer<QWindow> watchedWindow_;
};

} // namespace toolkit
