#pragma once

#include "platform/toolkit/ToolkitEvents.h"

#include <deque>
#include <functional>

// The order in which a window hands its toolkit events (ToolkitEvents.h) to its handler,
// and what the handler's level code does. No Qt in here: the window feeds it from Qt's
// signals and its posted events, and answers for the handler through its hooks.
//
// Order: Deliver() hands events to the handler one at a time, first in first out. An event
// delivered while the handler runs (an entry storing its value during a button press, or
// the handler itself delivering one) waits until the handler has returned, behind the
// events already waiting. While the handler runs, Current() is its event; Accepted() is
// the control of the last accepted event.
//
// Levels: Benign lets the default handling follow, which for a closing event of the window
// itself (Events::CloseWindow, Events::CloseDown with WindowId) is the end of the window;
// Notify skips the default handling; Fatal ends the window whatever the event.
//
// The end: Finish() happens once, from a level code or from outside. It drops every event
// still waiting and runs the finished hook; an event delivered after it is dropped, and so
// is the rest of a dispatch that was under way.
namespace toolkit {

struct QueuedEvent {
    int event = 0;
    int control = 0;
    bool operator==(const QueuedEvent&) const = default;
};

class EventQueue {
public:
    // Answers the level code for Current().
    using Handler = std::function<Level()>;

    void SetHandler(Handler handler);
    // Runs once, when the queue finishes; not at all for a queue that never does.
    void SetFinishedHook(std::function<void()> finished);

    void Deliver(int event, int control);
    void Finish();

    QueuedEvent Current() const;
    int Accepted() const;
    // Whether an `event` is waiting to be handled.
    bool Waiting(int event) const;
    // True from the moment the window-opened event is handed to the handler.
    bool Opened() const;
    bool Finished() const;

private:
    void Drain();
    void Apply(const QueuedEvent& handled, Level level);

    Handler handler_;
    std::function<void()> finishedHook_;
    std::deque<QueuedEvent> pending_;
    QueuedEvent current_;
    int accepted_ = 0;
    bool dispatching_ = false;
    bool opened_ = false;
    bool finished_ = false;
};

} // namespace toolkit
