#include "platform/runtime/Process.h"

#include "platform/runtime/Trace.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace runtime {
namespace {

thread_local std::uint32_t CurrentThread = 0;

// The running frame's modules, read by threads that start while it runs.
std::mutex FrameLock;
std::vector<ModuleDescription> RunningModules;
bool FrameRunning = false;
std::atomic<std::uint32_t> NextThread{2};

// Every hook the runtime runs is traced as "<hook> <module>" on entry.
void RunHook(std::string_view what, const ModuleDescription& module, Hook hook) {
    if (!hook) {
        return;
    }
    Trace(what, " ", module.name);
    hook();
}

void AttachThread(const std::vector<ModuleDescription>& modules) {
    for (const ModuleDescription& module : modules) {
        RunHook("ThreadAttach", module, module.threadAttach);
    }
}

void DetachThread(const std::vector<ModuleDescription>& modules) {
    // Reverse iterators rather than std::views::reverse, which clang 14 (the fuzz build)
    // cannot compile against this standard library.
    for (auto module = modules.rbegin(); module != modules.rend(); ++module) {
        RunHook("ThreadDetach", *module, module->threadDetach);
    }
}

// The end of a run, whether the main procedure returned or the process is exiting early:
// every module detaches, last attached first, and the frame is free for the next run.
void EndFrame(const std::vector<ModuleDescription>& frame) {
    DetachThread(frame);
    for (auto module = frame.rbegin(); module != frame.rend(); ++module) {
        RunHook("ProcessDetach", *module, module->processDetach);
    }
    Trace("ProcessExit");
    CurrentThread = 0;
    std::lock_guard lock(FrameLock);
    RunningModules.clear();
    FrameRunning = false;
}

} // namespace

int RunProcess(std::span<const ModuleDescription> modules, Hook mainProcedure) {
    std::vector<ModuleDescription> frame(modules.begin(), modules.end());
    {
        std::lock_guard lock(FrameLock);
        if (FrameRunning) {
            Trace("ProcessEntry refused");
            return 1;
        }
        FrameRunning = true;
        RunningModules = frame;
        NextThread = 2;
    }
    CurrentThread = 1;
    Trace("ProcessEntry");

    for (const ModuleDescription& module : frame) {
        RunHook("ProcessAttach", module, module.processAttach);
    }
    AttachThread(frame);

    if (mainProcedure) {
        mainProcedure();
    }

    EndFrame(frame);
    return 0;
}

void EndFrameAtExit(Hook rest) {
    std::vector<ModuleDescription> frame;
    {
        std::lock_guard lock(FrameLock);
        if (!FrameRunning || CurrentThread != 1) {
            return;
        }
        frame = RunningModules;
    }
    Trace("ProcessExitingEarly");
    if (rest) {
        rest();
    }
    EndFrame(frame);
}

std::uint32_t ThreadNumber() {
    return CurrentThread;
}

std::thread StartThread(std::function<void()> body) {
    std::vector<ModuleDescription> modules;
    std::uint32_t number = 0;
    {
        std::lock_guard lock(FrameLock);
        if (FrameRunning) {
            modules = RunningModules;
            number = NextThread++;
        }
    }
    return std::thread([modules = std::move(modules), number, body = std::move(body)] {
        CurrentThread = number;
        if (number != 0) {
            AttachThread(modules);
        }
        if (body) {
            body();
        }
        if (number != 0) {
            DetachThread(modules);
        }
        CurrentThread = 0;
    });
}

} // namespace runtime
