/*
 * Collects trace output in one list guarded by a mutex, so threads can go on tracing while a test
 * reads. The sink numbers and stores a line first and runs the hook afterwards; the filtering
 * readers work on a copy of the list.
 */
#pragma once

#include "platform/runtime/Process.h"
#include "platform/runtime/Trace.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Records every trace line as "<thread number> <what>", from any thread, for its lifetime;
// then puts the previous sink back.
class TraceRecorder {
public:
    TraceRecorder() {
        previous_ = runtime::SetTraceSink([this](std::string_view what) {
            const std::string line =
                std::to_string(runtime::ThreadNumber()) + " " + std::string(what);
            std::function<void(std::string_view)> hook;
            {
                std::lock_guard guard(lock_);
                lines_.push_back(line);
                // The hook is copied under the lock and called outside it, so it may itself call
                // Lines, Clear or OnTrace without deadlocking. It runs on the thread that traced
                // and gets the text without the number.
                hook = onTrace_;
            }
            if (hook) {
                hook(what);
            }
        });
    }
    ~TraceRecorder() { runtime::SetTraceSink(std::move(previous_)); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    std::vector<std::string> Lines() const {
        std::lock_guard guard(lock_);
        return lines_;
    }
    std::vector<std::string> LinesOf(std::uint32_t thread) const {
        // The space ends the number, so thread 1 does not also match lines of thread 12.
        const std::string prefix = std::to_string(thread) + " ";
        std::vector<std::string> result;
        for (const std::string& line : Lines()) {
            if (line.starts_with(prefix)) {
                result.push_back(line);
            }
        }
        return result;
    }
    // What was traced, on any thread, when it starts with `prefix`; without thread numbers.
    std::vector<std::string> Starting(std::string_view prefix) const {
        std::vector<std::string> result;
        for (const std::string& line : Lines()) {
            // Drops the number and its space: "7 ProcessExit" becomes "ProcessExit".
            const std::string_view what = std::string_view(line).substr(line.find(' ') + 1);
            if (what.starts_with(prefix)) {
                result.emplace_back(what);
            }
        }
        return result;
    }
    // The hook stays installed; only the recorded lines go.
    void Clear() {
        std::lock_guard guard(lock_);
        lines_.clear();
    }
    // Called with each trace line as it happens.
    void OnTrace(std::function<void(std::string_view)> hook) {
        std::lock_guard guard(lock_);
        onTrace_ = std::move(hook);
    }

private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
    std::function<void(std::string_view)> onTrace_;
    runtime::TraceSink previous_;
};
