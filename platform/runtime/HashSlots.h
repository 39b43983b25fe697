#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace runtime {

// A hash table of indices into a list that its user keeps, by open addressing: each slot holds
// one more than an index (0 is an empty slot) at the place its hash picks; four bytes a slot,
// as the index of a settings file of tiny keys is most of what its reading costs. Indices are
// inserted in order from 0, so growing places them again in that order, asking `hashOf` for
// each one's hash: the names are then read front to back. The table keeps no names: `Find`
// asks its caller whether an index is the one looked for. Hashes are 64 bits wide on every
// target; the low bits pick the slot.
class HashSlots {
public:
    using Index = std::uint32_t;

    template <typename HashOf> void Insert(std::uint64_t hash, Index index, HashOf hashOf) {
        if ((used_ + 1) * 2 > slots_.size()) {
            slots_.assign(slots_.empty() ? 16 : slots_.size() * 2, 0);
            for (Index old = 0; old < used_; ++old) {
                Place(hashOf(old), old);
            }
        }
        Place(hash, index);
        ++used_;
    }

    // The index whose slot lies on this hash's probe run and that `matches`, if any.
    template <typename Match> std::optional<Index> Find(std::uint64_t hash, Match matches) const {
        if (slots_.empty()) {
            return std::nullopt;
        }
        const std::size_t mask = slots_.size() - 1;
        for (auto at = static_cast<std::size_t>(hash & mask); slots_[at] != 0;
             at = (at + 1) & mask) {
            const Index index = slots_[at] - 1;
            if (matches(index)) {
                return index;
            }
        }
        return std::nullopt;
    }

private:
    void Place(std::uint64_t hash, Index index);

    std::vector<std::uint32_t> slots_;
    std::size_t used_ = 0;
};

} // namespace runtime
