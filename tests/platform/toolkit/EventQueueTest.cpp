/*
 * Checks the order in which a window's queue hands events to its handler, and when the queue ends.
 * A delivery from outside runs the handler at once and returns when nothing waits; a delivery from
 * inside the handler just joins the end of the line. The handler answers with a level, which
 * decides whether a closing event ends the queue, and Fatal ends it on any event. A table drives
 * most of this through a scripted handler; two further tests cover what the queue answers while
 * the handler runs and a queue without a handler.
 */
#include "platform/toolkit/EventQueue.h"

#include "platform/toolkit/ToolkitEvents.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace toolkit {

// Stands in the event's own namespace because GoogleTest finds it by argument-dependent lookup.
void PrintTo(const QueuedEvent& e, std::ostream* out) {
    *out << "{" << e.event << ", " << e.control << "}";
}

} // namespace toolkit

namespace {

namespace Events = toolkit::Events;
using Level = toolkit::Level;
using toolkit::EventQueue;
using toolkit::QueuedEvent;
using toolkit::WindowId;

using Trail = std::vector<QueuedEvent>;

// What the handler does when it is handed `on`.
struct Reaction {
    QueuedEvent on;
    toolkit::Level level;
    Trail deliver; // delivered from inside the handler, in this order
    bool finish;   // the handler finishes the queue before it answers
};

struct Row {
    const char* name;
    Trail delivered; // from outside, one after the other
    // An event with no reaction here is answered Benign and delivers nothing, so a row lists just
    // the events that matter.
    std::vector<Reaction> reactions;
    Trail handled;
    bool finished;
};

constexpr QueuedEvent AcceptedGo{Events::Accepted, 5};
constexpr QueuedEvent AcceptedField{Events::Accepted, 2};
constexpr QueuedEvent Selection{Events::NewSelection, 2};
constexpr QueuedEvent Tick{Events::Timer, WindowId};
constexpr QueuedEvent Opened{Events::OpenWindow, WindowId};
constexpr QueuedEvent Closing{Events::CloseWindow, WindowId};
constexpr QueuedEvent ShuttingDown{Events::CloseDown, WindowId};
// The same event as Closing but addressed to a control, so it must leave the queue open.
constexpr QueuedEvent ControlClosing{Events::CloseWindow, 5};

// clang-format off
const Row Rows[] = {
    {"OneAtATimeInOrder",
     {Opened, AcceptedField, Selection, Tick}, {},
     {Opened, AcceptedField, Selection, Tick}, false},
    {"DeliveredWhileHandledComesAfterTheCurrentOne",
     {AcceptedGo, Selection}, {{AcceptedGo, Level::Benign, {Tick}, false}},
     {AcceptedGo, Tick, Selection}, false},
    {"DeliveredWhileHandledWaitsBehindTheOnesAlreadyWaiting",
     {AcceptedGo}, {{AcceptedGo, Level::Benign, {AcceptedField, Selection}, false},
                    {AcceptedField, Level::Benign, {Tick}, false}},
     {AcceptedGo, AcceptedField, Selection, Tick}, false},
    {"NotifyOnTheClosingEventKeepsTheWindow",
     {Closing, Tick}, {{Closing, Level::Notify, {}, false}},
     {Closing, Tick}, false},
    {"BenignOnTheClosingEventEndsTheWindow",
     {Closing, Tick}, {},
     {Closing}, true},
    {"BenignOnTheShutDownEventEndsTheWindow",
     {ShuttingDown, Tick}, {},
     {ShuttingDown}, true},
    {"AClosingEventOfAControlIsNotTheWindows",
     {ControlClosing, Tick}, {},
     {ControlClosing, Tick}, false},
    {"ALevelOutsideTheThreeSkipsTheClosingLikeNotify",
     {Closing, Tick}, {{Closing, toolkit::Level{1}, {}, false}},
     {Closing, Tick}, false},
    {"FatalEndsTheWindowOnAnyEvent",
     {Tick, Selection}, {{Tick, Level::Fatal, {}, false}},
     {Tick}, true},
    {"FatalDropsWhatWaits",
     {AcceptedGo}, {{AcceptedGo, Level::Fatal, {Tick, Selection}, false}},
     {AcceptedGo}, true},
    {"FinishFromInsideTheHandlerDropsTheRest",
     {AcceptedGo}, {{AcceptedGo, Level::Benign, {Tick}, true}},
     {AcceptedGo}, true},
    {"FinishFromInsideThenFatalEndsOnce",
     {AcceptedGo}, {{AcceptedGo, Level::Fatal, {}, true}},
     {AcceptedGo}, true},
    {"DeliveredAfterAClosingEventThatEndsIsDropped",
     {AcceptedGo}, {{AcceptedGo, Level::Notify, {Closing, Tick}, false}},
     {AcceptedGo, Closing}, true},
};
// clang-format on

class EventQueueRules : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        queue.SetFinishedHook([this] { ++finishedCalls; });
        queue.SetHandler([this] {
            // If a delivery called the handler directly from inside it, the flag would still be
            // set here and the test would fail.
            EXPECT_FALSE(inHandler) << "the handler was entered again while it ran";
            inHandler = true;
            const QueuedEvent current = queue.Current();
            handled.push_back(current);
            toolkit::Level level = Level::Benign;
            if (const Reaction* reaction = ReactionTo(current)) {
                for (const QueuedEvent& e : reaction->deliver) {
                    queue.Deliver(e.event, e.control);
                }
                EXPECT_EQ(queue.Current(), current) << "a delivery moved the current event";
                if (reaction->finish) {
                    queue.Finish();
                }
                level = reaction->level;
            }
            inHandler = false;
            return level;
        });
    }

    // Returns the first match, or null. The pointer leads into the test parameter, which lasts for
    // the whole test.
    const Reaction* ReactionTo(const QueuedEvent& e) const {
        for (const Reaction& reaction : GetParam().reactions) {
            if (reaction.on == e) {
                return &reaction;
            }
        }
        return nullptr;
    }

    EventQueue queue;
    Trail handled;
    int finishedCalls = 0;
    bool inHandler = false;
};

TEST_P(EventQueueRules, HandlesInOrderAndEndsAsTheLevelsSay) {
    const Row& row = GetParam();
    // Each delivery runs to its end before the next one starts. In the second row AcceptedGo
    // delivers Tick from inside, and Tick is handled before Selection is even delivered, which
    // gives AcceptedGo, Tick, Selection.
    for (const QueuedEvent& e : row.delivered) {
        queue.Deliver(e.event, e.control);
    }
    EXPECT_EQ(handled, row.handled);
    EXPECT_EQ(queue.Finished(), row.finished);
    EXPECT_EQ(finishedCalls, row.finished ? 1 : 0);
    EXPECT_FALSE(queue.Waiting(Events::Timer)) << "nothing waits once the deliveries are through";

    // What comes after the end is dropped; an open window still takes it.
    handled.clear();
    queue.Deliver(Selection.event, Selection.control);
    EXPECT_EQ(handled, row.finished ? Trail{} : Trail{Selection});
    // For an open window the first call ends it and the second must do nothing; for one already
    // ended both must do nothing. The count is 1 either way.
    queue.Finish();
    queue.Finish();
    EXPECT_EQ(finishedCalls, 1) << "the end is told exactly once";
}

// The row name becomes part of the test name, so it must be unique and may hold letters, digits
// and underscores but no blanks.
INSTANTIATE_TEST_SUITE_P(Rows, EventQueueRules, ::testing::ValuesIn(Rows),
                         [](const auto& info) { return std::string(info.param.name); });

// What the window answers from the queue while its handler runs.
struct Seen {
    QueuedEvent current;
    int accepted;
    bool opened;
    bool tickWaiting;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* out) {
    *out << "{" << s.current.event << ", " << s.current.control << ", accepted " << s.accepted
         << (s.opened ? ", opened" : "") << (s.tickWaiting ? ", tick waiting" : "") << "}";
}

TEST(EventQueue, AcceptedOpenedAndWaitingFollowTheHandledEvents) {
    EventQueue queue;
    std::vector<Seen> seen;
    queue.SetHandler([&] {
        const QueuedEvent current = queue.Current();
        // Delivering before the snapshot puts a Tick in line while AcceptedField is still current,
        // the one moment in this test when Waiting answers true.
        if (current == AcceptedField) {
            queue.Deliver(Tick.event, Tick.control);
        }
        seen.push_back({current, queue.Accepted(), queue.Opened(), queue.Waiting(Events::Timer)});
        return Level::Benign;
    });
    for (const QueuedEvent& e : {Tick, Opened, AcceptedField, Selection, AcceptedGo}) {
        queue.Deliver(e.event, e.control);
    }
    // Accepted is 0 until the first accepted control and then keeps its number through other
    // events: Selection still reports 2, and AcceptedGo changes it to 5. Tick no longer counts as
    // waiting once it is being handled itself.
    EXPECT_EQ(seen, (std::vector<Seen>{
                        {Tick, 0, false, false},
                        {Opened, 0, true, false},
                        {AcceptedField, 2, true, true},
                        {Tick, 2, true, false},
                        {Selection, 2, true, false},
                        {AcceptedGo, 5, true, false},
                    }));
    EXPECT_EQ(queue.Current(), AcceptedGo) << "the last event stays current after it";
}

TEST(EventQueue, WithoutAHandlerEverythingIsBenign) {
    EventQueue queue;
    int ended = 0;
    queue.SetFinishedHook([&] { ++ended; });
    queue.Deliver(Tick.event, Tick.control);
    EXPECT_FALSE(queue.Finished());
    // Closing ends the queue just as it does when a handler answers Benign, while the Tick before
    // it did not.
    queue.Deliver(Closing.event, Closing.control);
    EXPECT_TRUE(queue.Finished());
    EXPECT_EQ(ended, 1);
}

} // namespace
