/*
 * Holds the process's one trace sink in a function-local static, constructed on first use, so even
 * a trace during static initialisation finds it ready.
 */
#include "platform/runtime/Trace.h"

#include <utility>

namespace runtime {
namespace {
TraceSink& Sink() {
    static TraceSink sink;
    return sink;
}
} // namespace

TraceSink SetTraceSink(TraceSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

bool Tracing() {
    return static_cast<bool>(Sink());
}

void TraceLine(std::string_view line) {
    if (auto& sink = Sink()) {
        sink(line);
    }
}

} // namespace runtime
