#pragma once

#include "platform/toolkit/DialogUnits.h"
#include "platform/toolkit/ToolkitEvents.h"
#include "platform/toolkit/WindowDefinition.h"

#include <QPoint>
#include <qnamespace.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class Decimal;
class QRect;
class QString;
class QWidget;

// A window built from a definition over Qt Widgets.
//
// Event flow: Qt's signals and events become toolkit events (ToolkitEvents.h) that the
// window hands, one at a time, to its handler. While the handler runs, the window answers
// Event(), Field() and Accepted(); the handler's level code decides whether the default
// handling follows (for a closing event: the window closes). An event that arises while
// the handler runs waits until it has returned. Post() goes through Qt's event queue, so
// a posted event arrives after the one being handled. The order and the levels' rules
// are EventQueue's.
//
// Entries: an entry stores its typed value into its bound Decimal when its input is
// accepted (Enter, leaving the field, or a button pressed while the field holds typed
// text), before the entry's accepted event and before the accepted event of the button.
// Input that is not a number or does not fit the bound value is refused: the warning (Warn)
// for that field, spoken with the reason, and the bound value keeps what it held. The field
// goes on showing what the user gave, in the warning colours with a heavy border and a note
// that says why, until the user edits it (Ctrl+Z brings back what it showed before) or the
// program shows a value in it in answer to a button; a redisplay for anything else leaves
// it as it is. The focus stays where the user sent it (Enter leaves it in the field), so
// what is typed next lands there, and a button whose press took the focus is pressed: its
// handler asks RefusedEntry and decides.
//
// Controls are addressed by identifier: 1.. in declaration order, regions created at run
// time after those. Positions are pixels in the window's client area.
namespace toolkit {

// Returns the level code for the current event.
using EventHandler = std::function<Level()>;

class Window {
public:
    // `bindings` are the entries' values in the order in which the entries are declared;
    // the window reads and writes them but never owns them, so they must outlive it.
    Window(const WindowDef& definition, std::span<Decimal* const> bindings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the window, modal to `owner` when given. The window-opened event follows
    // through the event queue.
    void Open(QWidget* owner = nullptr);
    bool IsOpen() const;
    // Closes the window at once, without a closing event.
    void Close();

    void SetEventHandler(EventHandler handler);
    // Called once, when the window has closed or a handler answered Level::Fatal: the
    // event loop that runs the window ends there.
    void SetFinishedHandler(std::function<void()> finished);

    // The event being handled, and its control (WindowId for the window's own events).
    int Event() const;
    int Field() const;
    // The control of the last accepted event.
    int Accepted() const;

    void Post(int event, int control = WindowId);
    // The warning that something was refused, to be heard, seen and read out: the warning
    // beep, `control` (WindowId: every entry) shown in the definition's warning colours for
    // about half a second, and `why` spoken by a screen reader.
    void Warn(int control, const QString& why);
    // Spoken by a screen reader, without moving the focus; nothing is shown.
    void Announce(const QString& text);
    // The first entry that shows a refused text, or 0.
    int RefusedEntry() const;
    // Why `control` refused, after its name: "Cost Price: 1.500 reads two ways: type 1500 or
    // 1.5"; empty when it holds nothing refused.
    QString Refusal(int control) const;
    // Every entry's name and the value it speaks, in declaration order:
    // "Cost Price 150.00, Profit 50.00, ...".
    QString SpokenEntries() const;
    // Shows every bound value again (control 0), or the one of `control`.
    void Display(int control = WindowId);
    // Gives the focus to `control`, or to the first control after it that takes the focus.
    void Select(int control);
    // The window timer in hundredths of a second: an Events::Timer every period while the
    // pointer is in the window and the timer is not paused, and one more once the pointer
    // has left; 0 stops it.
    void SetTimer(int hundredths);
    int Timer() const;
    // A paused timer keeps its period but sends no ticks; resumed, it starts a fresh period.
    // For whoever needs the ticks only now and then, so that the process sleeps meanwhile.
    void PauseTimer(bool paused);
    bool TimerPaused() const;
    // Property::AcceptAll; any other number reads 0 and is not stored.
    int GetProperty(int property) const;
    void SetProperty(int property, int value);

    // The highest identifier in use: the definition's last control, or the last region.
    int LastControl() const;
    bool HasControl(int control) const;
    QWidget* Control(int control) const;
    ControlKind Kind(int control) const;
    // The identifier of the control with the object name `name` ("?CostPrice"), or 0.
    int ControlByName(const QString& name) const;

    // Per-control properties, readable and settable while the window runs. A colour is
    // 0xRRGGBB or NoColor, the toolkit's default for that control.
    QString Text(int control) const;
    void SetText(int control, const QString& text);
    std::uint32_t TextColor(int control) const;
    void SetTextColor(int control, std::uint32_t color);
    std::uint32_t Background(int control) const;
    void SetBackground(int control, std::uint32_t color);
    int FontWeight(int control) const; // 400 regular, 700 bold
    bool FontUnderline(int control) const;
    void SetFontStyle(int control, int weight, bool underline);
    QRect Position(int control) const;
    void SetPosition(int control, const QRect& rect);
    bool Disabled(int control) const;
    void SetDisabled(int control, bool disabled);
    bool Hidden(int control) const;
    void SetHidden(int control, bool hidden);
    void SetPointer(int control, Qt::CursorShape shape);

    // Lays an invisible region over `over`, with its position and size, and returns the
    // region's identifier. The region reports Events::MouseIn, MouseMove and MouseOut and,
    // for a click, Events::Accepted, all as events of the region.
    int CreateRegion(int over);

    // The pointer in client coordinates, as the window was last told: current while the
    // pointer is in the window, none while it is outside. Asks the display server nothing.
    std::optional<QPoint> PointerPosition() const;
    // The top-level widget: the owner of a message box, the thing to render.
    QWidget* Handle() const;
    const DialogUnits& Units() const;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace toolkit
