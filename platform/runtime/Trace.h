#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

// A switchable record of what the stand-ins do, in order: tests install a sink to observe
// start-up and shutdown. A trace line is given in parts (texts and integers) and joined only
// when a sink is installed; with none, a trace call costs one branch and builds nothing.
namespace runtime {

using TraceSink = std::function<void(std::string_view)>;

// Installs `sink` (an empty one switches tracing off) and returns the previous one.
TraceSink SetTraceSink(TraceSink sink);
// Whether a sink is installed.
bool Tracing();
// Hands one finished line to the sink, if any.
void TraceLine(std::string_view line);

template <typename Part>
concept TracePart = std::integral<Part> || std::convertible_to<const Part&, std::string_view>;

// Trace("INIClass.Init(", fileName, ",", nvType, ")"): integers other than a char are written
// in decimal.
template <TracePart... Parts> void Trace(const Parts&... parts) {
    if (!Tracing()) {
        return;
    }
    if constexpr (sizeof...(Parts) == 1 && (!std::integral<Parts> && ...)) {
        TraceLine(std::string_view(parts...));
    } else {
        std::string line;
        const auto append = [&line](const auto& part) {
            using Part = std::remove_cvref_t<decltype(part)>;
            if constexpr (std::same_as<Part, char>) {
                line += part;
            } else if constexpr (std::integral<Part>) {
                line += std::to_string(+part);
            } else {
                line += std::string_view(part);
            }
        };
        (append(parts), ...);
        TraceLine(line);
    }
}

} // namespace runtime
