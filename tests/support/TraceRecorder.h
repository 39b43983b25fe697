#pragma once

#include "platform/runtime/Trace.h"

#include <string>
#include <vector>

// Records every trace line for its lifetime, then puts the previous sink back.
class TraceRecorder {
public:
    TraceRecorder();
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // The recorded lines that start with `prefix`, in order.
    std::vector<std::string> Lines(const std::string& prefix = {}) const;

private:
    std::vector<std::string> lines_;
    runtime::TraceSink previous_;
};
