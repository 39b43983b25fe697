#pragma once

// Inside of Window, shared by its dispatch (Window.cpp) and its builder (WindowBuilder.cpp).

#include "numbers/NumericPicture.h"
#include "platform/toolkit/Announcer.h"
#include "platform/toolkit/DialogUnits.h"
#include "platform/toolkit/EventQueue.h"
#include "platform/toolkit/Window.h"
#include "platform/toolkit/WindowWidget.h"

#include <QColor>
#include <QPalette>
#include <QTimer>

#include <optional>
#include <vector>

namespace toolkit {

// NoColor becomes the invalid colour, which leaves the widget its default.
inline QColor ToQColor(std::uint32_t rgb) {
    return rgb == NoColor ? QColor() : QColor::fromRgb(static_cast<QRgb>(rgb));
}

// Every colour of a window whose background is `background` (NoColor: the toolkit's face)
// with the toolkit's own colours for text and fields; nothing of the desktop's palette.
QPalette WindowPalette(std::uint32_t background);

struct ControlState {
    const ControlDef* def = nullptr; // none for a region
    ControlKind kind = ControlKind::Region;
    QWidget* widget = nullptr; // owned by the top-level widget
    std::uint32_t textColor = NoColor;
    std::uint32_t background = NoColor;
    // entries
    Decimal* value = nullptr;
    std::optional<numbers::NumericPicture> picture;
    bool focused = false;
    bool warned = false; // flashing in the warning colours
    // Refused what it was given, and shows that text, in the warning colours with a heavy
    // border and a note saying why, until the user edits it or the program shows a value in
    // it in answer to a button. The bound value keeps what it held.
    bool marked = false;
    QString refusal; // why, with the text: "1.500 reads two ways: type 1500 or 1.5"
    QString refusedText;
    // What waits for the first frame, since it would open a font face: the natural size
    // (texts), the control's own font (an entry lays its text out in it at once).
    bool fitPending = false;
    std::optional<QFont> pendingFont;
};

struct Window::Private {
    Private(const WindowDef& definition, std::span<Decimal* const> bindings);

    // building (WindowBuilder.cpp)
    void Build(std::span<Decimal* const> bindings);
    // The top-level widget's signals, and the flash and tick timers, to what they drive.
    void ConnectWindow();
    void ConnectTimers();
    void BuildControl(const ControlDef& def, Decimal* value);
    QWidget* BuildLabel(const ControlDef& def, ControlState& state);
    QWidget* BuildEntry(const ControlDef& def, ControlState& state, int id);
    QWidget* BuildButton(const ControlDef& def, ControlState& state, int id);
    QWidget* BuildImage(const ControlDef& def);
    void SetTabOrder();

    // looks (Window.cpp)
    void ApplyColors(int id);
    // The control in its definition's size, its natural size where the definition gives
    // none; a natural size waits for the first frame.
    void FitNatural(int id);
    void Measure(int id);
    // What still waits for the first frame is done now.
    void Settle(int id);
    // The window is about to show its first frame: nothing waits any longer.
    void FirstFrame();

    // entries (Window.cpp)
    void ShowValue(int id);
    // The field's text, when the user changed it, into its value; false when refused.
    bool CommitEntry(int id);
    // `text` into the field's value, whatever the field shows; false when refused.
    bool CommitText(int id, const QString& text);
    void CommitAllEntries();
    // The field shows `text`, marked as refused for `why` (WhyRefused), and the user is told.
    void Reject(int id, const QString& text, const QString& why);
    // `why` empty takes the mark away.
    void Mark(int id, const QString& why);
    // What a screen reader hears of a refusal: "Cost Price: 1.500 reads two ways: ...".
    QString RefusalSpoken(int id) const;
    // "; now at Profit" when the focus went to another control of the window.
    QString FocusReached(int id) const;
    void Warn(int id, const QString& why);
    // Warn for a field that refused what it was given.
    void WarnRefused(int id);
    void EndFlash();

    // events (Window.cpp)
    void Deliver(int event, int control);
    // The queue's handler: traces the event and asks the window's handler.
    Level Dispatch();
    // The window's part of the end, run once when the queue finishes.
    void TearDown();
    // Starts the timer afresh while it is set, not paused and the pointer is in the open
    // window, else stops it.
    void StartTimer();

    ControlState* State(int id);
    const ControlState* State(int id) const;

    const WindowDef& def;
    QFont windowFont;
    DialogUnits units;
    std::unique_ptr<WindowWidget> top;
    std::vector<ControlState> controls; // identifier - 1
    QTimer timer;
    QTimer flashTimer;
    Announcer* announcer = nullptr; // owned by the top-level widget

    EventHandler handler;
    std::function<void()> finishedHandler;
    EventQueue queue;
    int timerHundredths = 0;
    bool timerPaused = false;
    int acceptAll = 0;
    bool open = false;
    bool exposed = false; // has shown a frame
    // While the handler answers a button's accepted event.
    bool answeringPress = false;
};

} // namespace toolkit
