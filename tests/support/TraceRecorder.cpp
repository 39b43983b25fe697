/*
 * Keeps trace lines as the sink receives them and hands out copies of those that begin with a
 * given prefix, in the order recorded.
 */
#include "tests/support/TraceRecorder.h"

TraceRecorder::TraceRecorder()
    : previous_(
          runtime::SetTraceSink([this](std::string_view line) { lines_.emplace_back(line); })) {}

TraceRecorder::~TraceRecorder() {
    runtime::SetTraceSink(previous_);
}

std::vector<std::string> TraceRecorder::Lines(const std::string& prefix) const {
    std::vector<std::string> matching;
    for (const std::string& line : lines_) {
        if (line.starts_with(prefix)) {
            matching.push_back(line);
        }
    }
    return matching;
}
