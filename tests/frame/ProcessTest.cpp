/*
 * Runs the process runner over three static modules and a main procedure that starts and joins two
 * threads, then checks the order of the hooks and the thread numbers. The numbers go into
 * file-level variables that the tests read once RunProcess has returned. Each trace line begins
 * with the number of the thread that wrote it, so LinesOf can pick out one thread's share.
 */
#include "platform/runtime/Process.h"

#include "platform/runtime/Trace.h"
#include "tests/support/TraceRecorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

// Writes no trace, so the attach and detach lines the tests expect come from the runtime, not from
// the hooks.
void Nothing() {}

// Written during the run and read after it; the joins put the started threads' writes before the
// reads.
std::uint32_t MainThreadNumber = 0;
std::uint32_t SecondNumber = 0;
std::uint32_t ThirdNumber = 0;

void MainStartingTwoThreads() {
    runtime::Trace("main");
    MainThreadNumber = runtime::ThreadNumber();
    std::thread second = runtime::StartThread([] { SecondNumber = runtime::ThreadNumber(); });
    // Joined before the next thread starts, so the numbers 2 and 3 are handed out in a fixed
    // order.
    second.join();
    std::thread third = runtime::StartThread([] { ThirdNumber = runtime::ThreadNumber(); });
    third.join();
}

// Two modules with every hook, and one without any.
constexpr std::array<runtime::ModuleDescription, 3> Modules{{
    {"First", &Nothing, &Nothing, &Nothing, &Nothing},
    {"Quiet"},
    {"Second", &Nothing, &Nothing, &Nothing, &Nothing},
}};

TEST(Process, HooksRunInModuleOrderAndDetachInReverse) {
    TraceRecorder trace;
    EXPECT_EQ(runtime::RunProcess(Modules, &MainStartingTwoThreads), 0);
    // Quiet has no hooks and therefore leaves no line.
    EXPECT_EQ(trace.LinesOf(1), (std::vector<std::string>{
                                    "1 ProcessEntry",
                                    "1 ProcessAttach First",
                                    "1 ProcessAttach Second",
                                    "1 ThreadAttach First",
                                    "1 ThreadAttach Second",
                                    "1 main",
                                    "1 ThreadDetach Second",
                                    "1 ThreadDetach First",
                                    "1 ProcessDetach Second",
                                    "1 ProcessDetach First",
                                    "1 ProcessExit",
                                }));
    EXPECT_EQ(trace.LinesOf(3), (std::vector<std::string>{
                                    "3 ThreadAttach First",
                                    "3 ThreadAttach Second",
                                    "3 ThreadDetach Second",
                                    "3 ThreadDetach First",
                                }));
}

TEST(Process, ThreadsAreNumberedFromOneInEachRun) {
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // Cleared so that numbers left by run 1 cannot satisfy run 2.
        MainThreadNumber = SecondNumber = ThirdNumber = 0;
        EXPECT_EQ(runtime::RunProcess(Modules, &MainStartingTwoThreads), 0);
        EXPECT_EQ(MainThreadNumber, 1u);
        EXPECT_EQ(SecondNumber, 2u);
        EXPECT_EQ(ThirdNumber, 3u);
        // Outside the frame the calling thread is no runtime thread.
        EXPECT_EQ(runtime::ThreadNumber(), 0u);
    }
}

TEST(Process, AThreadStartedOutsideAFrameGetsNoHooks) {
    TraceRecorder trace;
    // Starts at 99 so that the expected 0 must come from the thread.
    std::uint32_t number = 99;
    runtime::StartThread([&] {
        number = runtime::ThreadNumber();
        runtime::Trace("body");
    }).join();
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"0 body"});
}

} // namespace
