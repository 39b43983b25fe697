#include "platform/runtime/IniFile.h"

#include <algorithm>
#include <limits>

namespace runtime {
namespace {

constexpr std::string_view Blanks = " \t\r\v\f";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::size_t Mixed(std::size_t hash) {
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return hash;
}

std::size_t NameHash(std::string_view name) {
    std::size_t hash = 14695981039346656037ull;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(Fold(c))) * 1099511628211ull;
    return Mixed(hash);
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    return true;
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// What a write stores: one line's worth, without the blanks that reading would drop anyway.
std::string_view OneLine(std::string_view text) {
    return Trim(text.substr(0, text.find('\n')));
}

} // namespace

IniFile::IniFile(std::string text) : text_(std::move(text)) {
    Parse();
}

std::string_view IniFile::Name(Offset begin, Offset size) const {
    return std::string_view(text_).substr(begin, size);
}

std::size_t IniFile::KeyHash(Offset section, std::string_view name) const {
    return Mixed(NameHash(name) + static_cast<std::size_t>(section) * 0x9E3779B97F4A7C15ull);
}

namespace {

// A slot keeps the upper half of the name's hash beside its index: the slot's position is
// taken from it, and it tells most names apart before their text is looked at.
std::uint32_t Tag(std::size_t hash) {
    return static_cast<std::uint32_t>(hash >> 32);
}

} // namespace

void IniFile::Slots::Insert(std::size_t hash, Offset index) {
    if ((used + 1) * 2 > slots.size()) {
        std::vector<std::uint64_t> grown(slots.empty() ? 16 : slots.size() * 2, 0);
        const std::size_t mask = grown.size() - 1;
        for (std::uint64_t slot : slots) {
            if (slot == 0)
                continue;
            std::size_t at = (slot >> 32) & mask;
            while (grown[at] != 0)
                at = (at + 1) & mask;
            grown[at] = slot;
        }
        slots = std::move(grown);
    }
    const std::size_t mask = slots.size() - 1;
    std::size_t at = Tag(hash) & mask;
    while (slots[at] != 0)
        at = (at + 1) & mask;
    slots[at] =
        (static_cast<std::uint64_t>(Tag(hash)) << 32) | (static_cast<std::uint64_t>(index) + 1);
    ++used;
}

std::optional<IniFile::Offset> IniFile::FindSection(std::string_view name) const {
    return sectionSlots_.Find(NameHash(name), [&](Offset index) {
        return SameName(Name(sections_[index].name, sections_[index].nameSize), name);
    });
}

std::optional<IniFile::Offset> IniFile::FindKey(Offset section, std::string_view name) const {
    return keySlots_.Find(KeyHash(section, name), [&](Offset index) {
        const Key& key = keys_[index];
        return key.section == section && SameName(Name(key.name, key.nameSize), name);
    });
}

void IniFile::Parse() {
    const std::string_view text = text_;
    if (text.size() >= std::numeric_limits<Offset>::max())
        return;
    const auto offset = [&text](std::string_view part) {
        return static_cast<Offset>(part.data() - text.data());
    };
    constexpr Offset NoSection = std::numeric_limits<Offset>::max();
    Offset current = NoSection; // the section whose lines these are, unless a duplicate's
    std::size_t pos = text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    while (pos < text.size()) {
        if (text[pos] == '\n') {
            // Runs of empty lines are common in damaged files; they change nothing but this.
            hasLines_ = true;
            lastUnended_ = false;
            lastBlank_ = true;
            ++pos;
            continue;
        }
        const std::size_t lineFeed = text.find('\n', pos);
        const std::size_t end = lineFeed == std::string_view::npos ? text.size() : lineFeed;
        const std::size_t next = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
        const std::string_view content = text.substr(pos, end - pos);
        pos = next;
        hasLines_ = true;
        lastUnended_ = lineFeed == std::string_view::npos;
        const std::size_t start = content.find_first_not_of(Blanks);
        lastBlank_ = start == std::string_view::npos;
        if (lastBlank_)
            continue;
        if (content[start] == '[') {
            const std::string_view inside = content.substr(start + 1);
            const std::string_view name = Trim(inside.substr(0, inside.find(']')));
            if (current != NoSection)
                sections_[current].endKey = static_cast<Offset>(keys_.size());
            current = NoSection;
            if (FindSection(name))
                continue;
            current = static_cast<Offset>(sections_.size());
            const Offset size = static_cast<Offset>(keys_.size());
            sections_.push_back(Section{name.empty() ? offset(content) : offset(name),
                                        static_cast<Offset>(name.size()), static_cast<Offset>(next),
                                        lastUnended_, size, size});
            sectionSlots_.Insert(NameHash(name), current);
            continue;
        }
        if (current == NoSection)
            continue;
        sections_[current].insertAt = static_cast<Offset>(next);
        sections_[current].unended = lastUnended_;
        const std::size_t equals =
            content[start] == ';' ? std::string_view::npos : content.find('=', start);
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = Trim(content.substr(start, equals - start));
        if (FindKey(current, key))
            continue;
        const std::string_view value = Trim(content.substr(equals + 1));
        // An empty value is written right after the '='.
        const Offset valueAt =
            value.empty() ? offset(content) + static_cast<Offset>(equals + 1) : offset(value);
        keys_.push_back(Key{current, key.empty() ? offset(content) : offset(key),
                            static_cast<Offset>(key.size()), valueAt,
                            static_cast<Offset>(value.size())});
        keySlots_.Insert(KeyHash(current, key), static_cast<Offset>(keys_.size() - 1));
    }
    if (current != NoSection)
        sections_[current].endKey = static_cast<Offset>(keys_.size());
}

std::string_view IniFile::LineEnding() const {
    const std::size_t lineFeed = text_.find('\n');
    if (lineFeed != std::string::npos && lineFeed > 0 && text_[lineFeed - 1] == '\r')
        return "\r\n";
    return "\n";
}

std::optional<std::string_view> IniFile::Find(std::string_view section,
                                              std::string_view key) const {
    const auto found = FindSection(Trim(section));
    if (!found)
        return std::nullopt;
    const auto entry = FindKey(*found, Trim(key));
    if (!entry)
        return std::nullopt;
    return Name(keys_[*entry].value, keys_[*entry].valueSize);
}

std::vector<std::pair<std::string_view, std::string_view>>
IniFile::Entries(std::string_view section) const {
    std::vector<std::pair<std::string_view, std::string_view>> names;
    const auto found = FindSection(Trim(section));
    if (!found)
        return names;
    const Section& target = sections_[*found];
    names.reserve(target.endKey - target.firstKey);
    for (Offset index = target.firstKey; index < target.endKey; ++index)
        names.emplace_back(Name(keys_[index].name, keys_[index].nameSize),
                           Name(keys_[index].value, keys_[index].valueSize));
    return names;
}

void IniFile::VisitEntries(
    std::string_view section,
    const std::function<void(std::string_view, std::string_view)>& visit) const {
    const auto found = FindSection(Trim(section));
    if (!found)
        return;
    const Section& target = sections_[*found];
    for (Offset index = target.firstKey; index < target.endKey; ++index)
        visit(Name(keys_[index].name, keys_[index].nameSize),
              Name(keys_[index].value, keys_[index].valueSize));
}

std::optional<std::string> IniFile::Rewrite(std::string_view section,
                                            std::span<const Entry> entries) const {
    if (entries.empty())
        return std::nullopt;
    const std::string_view name = OneLine(section);
    const std::optional<Offset> target = FindSection(name);

    // Plan first: the last value written to an existing key wins, keys not in the file are
    // appended in the order of their first write, spelled as that write spelled them.
    std::vector<std::pair<Offset, std::string_view>> replaced; // key -> value
    std::vector<Offset> replacedSlot; // one more than the index in replaced, by key
    if (target)
        replacedSlot.resize(keys_.size(), 0);
    std::vector<std::pair<std::string_view, std::string_view>> added;
    Slots addedSlots;
    for (const Entry& entry : entries) {
        const std::string_view key = OneLine(entry.first);
        const std::string_view value = OneLine(entry.second);
        if (target) {
            if (const auto existing = FindKey(*target, key)) {
                Offset& slot = replacedSlot[*existing];
                if (slot == 0) {
                    replaced.emplace_back(*existing, value);
                    slot = static_cast<Offset>(replaced.size());
                } else {
                    replaced[slot - 1].second = value;
                }
                continue;
            }
        }
        const std::size_t hash = NameHash(key);
        const auto same =
            addedSlots.Find(hash, [&](Offset index) { return SameName(added[index].first, key); });
        if (same) {
            added[*same].second = value;
        } else {
            addedSlots.Insert(hash, static_cast<Offset>(added.size()));
            added.emplace_back(key, value);
        }
    }
    std::erase_if(replaced, [this](const auto& change) {
        return Name(keys_[change.first].value, keys_[change.first].valueSize) == change.second;
    });
    if (replaced.empty() && added.empty())
        return std::nullopt;
    std::sort(replaced.begin(), replaced.end());

    const std::string_view text = text_;
    const std::string_view lineEnding = LineEnding();
    std::string out;
    std::size_t extra = name.size() + 8;
    for (const auto& change : replaced)
        extra += change.second.size();
    for (const auto& entry : added)
        extra += entry.first.size() + entry.second.size() + 1 + lineEnding.size();
    out.reserve(text.size() + extra);

    std::size_t copied = 0;
    for (const auto& [index, value] : replaced) {
        const Key& key = keys_[index];
        out.append(text.substr(copied, key.value - copied));
        out.append(value);
        copied = key.value + key.valueSize;
    }
    if (added.empty()) {
        out.append(text.substr(copied));
        return out;
    }

    std::size_t insertAt = text.size();
    if (target) {
        insertAt = sections_[*target].insertAt;
        out.append(text.substr(copied, insertAt - copied));
        if (sections_[*target].unended)
            out.append(lineEnding);
    } else {
        out.append(text.substr(copied));
        if (hasLines_) {
            if (lastUnended_)
                out.append(lineEnding);
            if (!lastBlank_)
                out.append(lineEnding);
        }
        out.append("[").append(name).append("]").append(lineEnding);
    }
    copied = insertAt;
    for (const auto& [key, value] : added)
        out.append(key).append("=").append(value).append(lineEnding);
    out.append(text.substr(copied));
    return out;
}

} // namespace runtime
