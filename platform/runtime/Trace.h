#pragma once

#include <functional>
#include <string_view>

// A switchable record of what the stand-ins do, in order: tests install a sink to observe
// start-up and shutdown; with no sink installed a trace call costs one branch.
namespace runtime {

using TraceSink = std::function<void(std::string_view)>;

// Installs `sink` (an empty one switches tracing off) and returns the previous one.
TraceSink SetTraceSink(TraceSink sink);
void Trace(std::string_view what);

} // namespace runtime
