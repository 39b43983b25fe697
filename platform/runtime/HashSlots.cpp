/*
 * Presizes a still empty slot table and places indices by linear probing.
 */
#include "platform/runtime/HashSlots.h"

namespace runtime {

void HashSlots::Reserve(std::size_t count) {
    if (used_ == 0 && count * 3 > slots_.size() * 2) {
        tagged_ = count < IndexMask;
        // For 100 indices this gives 166 slots; the last Insert compares 300 with 332 and does not
        // grow.
        slots_.assign(count + count / 2 + 16, 0);
    }
}

void HashSlots::Place(std::uint64_t hash, Index index) {
    std::size_t at = Home(hash);
    while (slots_[at] != 0) {
        at = at + 1 == slots_.size() ? 0 : at + 1;
    }
    slots_[at] = Tag(hash) | (index + 1);
}

} // namespace runtime
