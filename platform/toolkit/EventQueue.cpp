/*
 * Runs events through one handler without nesting its calls. Deliver appends to a waiting list and
 * only the outermost call drains it, so a delivery made inside the handler returns at once and the
 * loop already running picks it up. Each answer goes to Apply, which may end the queue through
 * Finish, and nothing sets the finished flag back.
 */
#include "platform/toolkit/EventQueue.h"

#include "platform/toolkit/ToolkitEvents.h"

#include <algorithm>
#include <utility>

namespace toolkit {

namespace {

bool ClosesTheWindow(const QueuedEvent& e) {
    return e.control == WindowId &&
           (e.event == Events::CloseWindow || e.event == Events::CloseDown);
}

} // namespace

void EventQueue::SetHandler(Handler handler) {
    handler_ = std::move(handler);
}

void EventQueue::SetFinishedHook(std::function<void()> finished) {
    finishedHook_ = std::move(finished);
}

void EventQueue::Deliver(int event, int control) {
    if (finished_) {
        return;
    }
    pending_.push_back({event, control});
    if (!dispatching_) {
        Drain();
    }
}

void EventQueue::Drain() {
    dispatching_ = true;
    while (!pending_.empty() && !finished_) {
        // Copied out before the pop, since the handler may add to the list or clear it while this
        // event is current.
        current_ = pending_.front();
        pending_.pop_front();
        // Recorded before the handler runs, so Accepted() already names this control during its
        // own event.
        if (current_.event == Events::Accepted) {
            accepted_ = current_.control;
        }
        if (current_.event == Events::OpenWindow) {
            opened_ = true;
        }
        // With no handler set an event counts as Benign, so a closing event still ends the window.
        Apply(current_, handler_ ? handler_() : Level::Benign);
    }
    dispatching_ = false;
}

void EventQueue::Apply(const QueuedEvent& handled, Level level) {
    // Choice: a level that is none of the three skips the default handling, as Notify
    // does; only an explicit Benign lets a closing event close the window.
    if (level == Level::Fatal || (level == Level::Benign && ClosesTheWindow(handled))) {
        Finish();
    }
}

void EventQueue::Finish() {
    if (finished_) {
        return;
    }
    // Set before the hook runs, so a Deliver or Finish made from the hook returns at once.
    finished_ = true;
    pending_.clear();
    if (finishedHook_) {
        finishedHook_();
    }
}

QueuedEvent EventQueue::Current() const {
    return current_;
}

int EventQueue::Accepted() const {
    return accepted_;
}

bool EventQueue::Waiting(int event) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [event](const QueuedEvent& e) { return e.event == event; });
}

bool EventQueue::Opened() const {
    return opened_;
}

bool EventQueue::Finished() const {
    return finished_;
}

} // namespace toolkit
