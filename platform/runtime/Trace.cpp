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

void Trace(std::string_view what) {
    if (auto& sink = Sink())
        sink(what);
}

} // namespace runtime
