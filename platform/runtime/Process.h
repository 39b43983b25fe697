#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <thread>

// The runtime's process frame. A program describes its modules; the runtime runs every
// module's process-attach hook, then the thread-attach hooks for the first thread, then the
// program's main procedure on that thread, and after it the thread-detach and process-detach
// hooks in the reverse order. Threads started through StartThread get their own attach and
// detach hooks around their body.
namespace runtime {

using Hook = void (*)();

struct ModuleDescription {
    std::string_view name;
    Hook processAttach = nullptr;
    Hook processDetach = nullptr;
    Hook threadAttach = nullptr;
    Hook threadDetach = nullptr;
};

// Process entry: runs the hooks and `mainProcedure` on the calling thread, which becomes
// thread 1, and returns the exit code: 0, or 1 when the runtime refuses to start because a
// process frame is already running (the main procedure and the hooks then do not run).
// The caller keeps `modules` alive until RunProcess returns.
[[nodiscard]] int RunProcess(std::span<const ModuleDescription> modules, Hook mainProcedure);

// Ends the running frame when the process exits while its main procedure runs (the toolkit
// exits when it loses its display): runs `rest`, the part of the main procedure that would
// have followed, then the thread-detach and process-detach hooks, as if the main procedure had
// returned. For an exit handler on thread 1; does nothing elsewhere or outside a frame.
void EndFrameAtExit(Hook rest);

// The calling thread's number: 1 for the thread that runs the main procedure, 2, 3, ... for
// threads started through StartThread, in order; 0 for any other thread.
std::uint32_t ThreadNumber();

// Starts `body` on a new thread, framed by the thread-attach hooks of every module (in module
// order) and the thread-detach hooks (in reverse order). The caller joins the thread before
// the main procedure returns, since the process objects the hooks use end with it. Outside a
// running process frame the thread runs `body` alone, with number 0.
std::thread StartThread(std::function<void()> body);

} // namespace runtime
