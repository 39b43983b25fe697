#include "platform/runtime/HashSlots.h"

namespace runtime {

void HashSlots::Place(std::uint64_t hash, Index index) {
    const std::size_t mask = slots_.size() - 1;
    auto at = static_cast<std::size_t>(hash & mask);
    while (slots_[at] != 0) {
        at = (at + 1) & mask;
    }
    slots_[at] = index + 1;
}

} // namespace runtime
