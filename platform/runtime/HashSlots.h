#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace runtime {

// A hash table of indices into a list that its user keeps, by open addressing: each slot holds
// one more than an index (0 is an empty slot) at the place its hash picks; four bytes a slot,
// as the index of a settings file of tiny keys is most of what its reading costs. Beside an
// index below 2^25 a slot keeps 7 bits of its hash, so that a look-up asks about one index in
// 128 of those it passes that are not the one. A table reserved for as many indices as it will
// get never grows, and holds a slot and a half for each; one that grows doubles, placing its
// indices again in order from 0, asking `hashOf` for each one's hash. The table keeps no
// names: `Find` asks its caller whether an index is the one looked for. Hashes are 64 bits
// wide on every target; the high bits pick the slot.
class HashSlots {
public:
    using Index = std::uint32_t;

    // Room for `count` indices without growing.
    void Reserve(std::size_t count);

    template <typename HashOf> void Insert(std::uint64_t hash, Index index, HashOf hashOf) {
        const bool untag = tagged_ && index + 1 > IndexMask;
        if (untag || (used_ + 1) * 3 > slots_.size() * 2) {
            tagged_ = tagged_ && !untag;
            slots_.assign(slots_.empty() ? 16 : slots_.size() * (untag ? 1 : 2), 0);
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
        const std::uint32_t tag = Tag(hash);
        const std::uint32_t mask = tagged_ ? IndexMask : ~std::uint32_t{0};
        for (std::size_t at = Home(hash); slots_[at] != 0;
             at = at + 1 == slots_.size() ? 0 : at + 1) {
            const std::uint32_t slot = slots_[at];
            if ((slot & ~mask) == tag && matches((slot & mask) - 1)) {
                return (slot & mask) - 1;
            }
        }
        return std::nullopt;
    }

private:
    static constexpr int IndexBits = 25;
    static constexpr std::uint32_t IndexMask = (std::uint32_t{1} << IndexBits) - 1;

    std::size_t Home(std::uint64_t hash) const {
        return static_cast<std::size_t>(((hash >> 32) * slots_.size()) >> 32);
    }
    std::uint32_t Tag(std::uint64_t hash) const {
        return tagged_ ? static_cast<std::uint32_t>(hash & 0x7F) << IndexBits : 0;
    }
    void Place(std::uint64_t hash, Index index);

    std::vector<std::uint32_t> slots_;
    std::size_t used_ = 0;
    bool tagged_ = true; // false once an index does not fit beside a tag
};

} // namespace runtime
