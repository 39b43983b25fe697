#include "platform/runtime/IniFile.h"

#include <algorithm>
#include <limits>

namespace runtime {
namespace {

// The line feed is left out, so a search for the next non-blank stops at the end of a line instead
// of running into the next one.
constexpr std::string_view Blanks = " \t\r\v\f";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Folds only ASCII letters, whatever the locale; bytes of multi-byte characters pass unchanged and
// so must match exactly.
char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::uint64_t Mixed(std::uint64_t hash) {
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return hash;
}

std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash = (hash ^ static_cast<unsigned char>(Fold(c))) * 1099511628211ull;
    }
    return Mixed(hash);
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) {
            return false;
        }
    }
    return true;
}

// Text that is empty or all blanks gives a default view, whose data pointer is null. A caller that
// needs a position in the text must not take it from such a result.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// What a write stores: one line's worth, without the blanks that reading would drop anyway.
std::string_view OneLine(std::string_view text) {
    // Without a line feed, find gives npos and substr takes the whole text. " a b \nc=1" becomes
    // "a b".
    return Trim(text.substr(0, text.find('\n')));
}

} // namespace

IniFile::IniFile(std::string text) : text_(std::move(text)) {
    // The index holds offsets and no pointers, so it still fits the text after the object is
    // copied or moved.
    Parse();
}

std::string_view IniFile::SectionName(Offset index) const {
    const std::string_view text = text_;
    const std::size_t from = sections_[index].header + 1;
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const std::string_view inside = text.substr(from, end - from);
    return Trim(inside.substr(0, inside.find(']')));
}

IniFile::Offset IniFile::EndKey(Offset section) const {
    return section + 1 < sections_.size() ? sections_[section + 1].firstKey
                                          : static_cast<Offset>(keys_.size());
}

// Where a new key of `section` goes, after its last non-blank line, and whether that line is
// the file's last and has no line ending: its lines run to the next header of any section.
std::pair<std::size_t, bool> IniFile::InsertPoint(Offset section) const {
    const std::string_view text = text_;
    std::size_t insertAt = 0;
    bool unended = false;
    for (std::size_t pos = sections_[section].header; pos < text.size();) {
        const std::size_t lineFeed = text.find('\n', pos);
        const std::size_t end = lineFeed == std::string_view::npos ? text.size() : lineFeed;
        const std::string_view content = text.substr(pos, end - pos);
        const std::size_t start = content.find_first_not_of(Blanks);
        if (start != std::string_view::npos) {
            if (insertAt != 0 && content[start] == '[') {
                break;
            }
            insertAt = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
            unended = lineFeed == std::string_view::npos;
        }
        pos = end + 1;
    }
    return {insertAt, unended};
}

std::string_view IniFile::KeyName(Key key) const {
    const std::string_view text = text_;
    return Trim(text.substr(key, text.find('=', key) - key));
}

IniFile::Offset IniFile::ValueAt(Key key) const {
    const std::string_view text = text_;
    const std::size_t equals = text.find('=', key);
    const std::size_t end = std::min(text.find('\n', equals), text.size());
    const std::size_t first = text.find_first_not_of(Blanks, equals + 1);
    // An empty value is written right after the '='.
    return static_cast<Offset>(first < end ? first : equals + 1);
}

std::string_view IniFile::Value(Key key) const {
    const std::string_view text = text_;
    const std::size_t equals = text.find('=', key);
    const std::size_t end = std::min(text.find('\n', equals), text.size());
    return Trim(text.substr(equals + 1, end - equals - 1));
}

std::uint64_t IniFile::KeyHash(Offset section, std::string_view name) const {
    return Mixed(NameHash(name) + std::uint64_t{section} * 0x9E3779B97F4A7C15ull);
}

std::uint64_t IniFile::SectionHash(Offset index) const {
    return NameHash(SectionName(index));
}

// A key's section is the last one that starts at or before it: sections are kept in file
// order, and a section's keys follow the keys of every section before it.
std::uint64_t IniFile::KeyHashOf(Offset index) const {
    const auto after =
        std::upper_bound(sections_.begin(), sections_.end(), index,
                         [](Offset key, const Section& section) { return key < section.firstKey; });
    const auto section = static_cast<Offset>(after - sections_.begin() - 1);
    return KeyHash(section, KeyName(keys_[index]));
}

std::optional<IniFile::Offset> IniFile::FindSection(std::string_view name) const {
    return sectionSlots_.Find(NameHash(name),
                              [&](Offset index) { return SameName(SectionName(index), name); });
}

std::optional<IniFile::Offset> IniFile::FindKey(Offset section, std::string_view name) const {
    return keySlots_.Find(KeyHash(section, name), [&](Offset index) {
        return index >= sections_[section].firstKey && index < EndKey(section) &&
               SameName(KeyName(keys_[index]), name);
    });
}

// Cannot clash with a real index: Parse turns away texts this long, and each section takes at
// least one byte.
constexpr std::uint32_t NoSection = std::numeric_limits<std::uint32_t>::max();

struct IniFile::ParseState {
    std::string_view text;
    Offset current = NoSection; // the section whose lines these are, unless a duplicate's

    // The part must be a view into `text`; the default view that Trim gives for blanks has no
    // position.
    Offset At(std::string_view part) const {
        return static_cast<Offset>(part.data() - text.data());
    }
};

void IniFile::Parse() {
    const std::string_view text = text_;
    if (text.size() >= std::numeric_limits<Offset>::max()) {
        return;
    }
    Reserve();
    ParseState state{text};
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
        if (lastBlank_) {
            continue;
        }
        if (content[start] == '[') {
            ParseSection(state, content, start);
        } else if (state.current != NoSection) {
            ParseEntry(state, content, start);
        }
    }
}

// Room for every header and entry line, so that neither list nor table grows (and, growing,
// holds its old and its new copy at once).
void IniFile::Reserve() {
    const std::string_view text = text_;
    std::size_t headers = 0;
    std::size_t entries = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t lineFeed = text.find('\n', pos);
        const std::size_t end = lineFeed == std::string_view::npos ? text.size() : lineFeed;
        const std::size_t start = text.find_first_not_of(Blanks, pos);
        if (start < end) {
            if (text[start] == '[') {
                ++headers;
            } else if (text.substr(start, end - start).find('=') != std::string_view::npos) {
                ++entries;
            }
        }
        pos = end + 1;
    }
    sections_.reserve(headers);
    sectionSlots_.Reserve(headers);
    keys_.reserve(entries);
    keySlots_.Reserve(entries);
}

void IniFile::ParseSection(ParseState& state, std::string_view content, std::size_t start) {
    const std::string_view inside = content.substr(start + 1);
    const std::string_view name = Trim(inside.substr(0, inside.find(']')));
    state.current = NoSection;
    if (FindSection(name)) {
        return;
    }
    state.current = static_cast<Offset>(sections_.size());
    sections_.push_back(
        Section{static_cast<Offset>(state.At(content) + start), static_cast<Offset>(keys_.size())});
    sectionSlots_.Insert(NameHash(name), state.current,
                         [this](Offset index) { return SectionHash(index); });
}

void IniFile::ParseEntry(ParseState& state, std::string_view content, std::size_t start) {
    const std::size_t equals =
        content[start] == ';' ? std::string_view::npos : content.find('=', start);
    if (equals == std::string_view::npos) {
        return;
    }
    const std::string_view key = Trim(content.substr(start, equals - start));
    if (FindKey(state.current, key)) {
        return;
    }
    keys_.push_back(static_cast<Key>(state.At(content) + start));
    keySlots_.Insert(KeyHash(state.current, key), static_cast<Offset>(keys_.size() - 1),
                     [this](Offset index) { return KeyHashOf(index); });
}

std::string_view IniFile::LineEnding() const {
    const std::size_t lineFeed = text_.find('\n');
    // The check for a position above 0 keeps a line feed at the very start from reading before the
    // text.
    if (lineFeed != std::string::npos && lineFeed > 0 && text_[lineFeed - 1] == '\r') {
        return "\r\n";
    }
    return "\n";
}

std::optional<std::string_view> IniFile::Find(std::string_view section,
                                              std::string_view key) const {
    const auto found = FindSection(Trim(section));
    if (!found) {
        return std::nullopt;
    }
    const auto entry = FindKey(*found, Trim(key));
    if (!entry) {
        return std::nullopt;
    }
    return Value(keys_[*entry]);
}

std::vector<std::pair<std::string_view, std::string_view>>
IniFile::Entries(std::string_view section) const {
    std::vector<std::pair<std::string_view, std::string_view>> names;
    const auto found = FindSection(Trim(section));
    if (!found) {
        return names;
    }
    const Offset end = EndKey(*found);
    names.reserve(end - sections_[*found].firstKey);
    for (Offset index = sections_[*found].firstKey; index < end; ++index) {
        names.emplace_back(KeyName(keys_[index]), Value(keys_[index]));
    }
    return names;
}

std::pair<std::string_view, std::string_view> IniFile::EntryAt(std::string_view section,
                                                               std::size_t ordinal) const {
    const Key key = keys_[sections_[*FindSection(Trim(section))].firstKey + ordinal];
    return {KeyName(key), Value(key)};
}

void IniFile::VisitEntries(
    std::string_view section,
    const std::function<void(std::string_view, std::string_view)>& visit) const {
    const auto found = FindSection(Trim(section));
    if (!found) {
        return;
    }
    const Offset end = EndKey(*found);
    for (Offset index = sections_[*found].firstKey; index < end; ++index) {
        visit(KeyName(keys_[index]), Value(keys_[index]));
    }
}

namespace {

// Presents a span as an EntrySource without copying it; the entries must outlive the adapter.
class SpanSource : public IniFile::EntrySource {
public:
    explicit SpanSource(std::span<const IniFile::Entry> entries) : entries_(entries) {}
    std::size_t Count() const override { return entries_.size(); }
    std::string_view Key(std::size_t index) const override { return entries_[index].first; }
    std::string_view Value(std::size_t index) const override { return entries_[index].second; }

private:
    std::span<const IniFile::Entry> entries_;
};

} // namespace

std::optional<std::string> IniFile::Rewrite(std::string_view section,
                                            std::span<const Entry> entries) const {
    // The temporary source lives until the whole expression is done, which covers the call. With
    // the largest possible limit, only an absence of changes gives an empty result.
    return Rewrite(section, SpanSource(entries), std::numeric_limits<std::size_t>::max()).text;
}

IniFile::Rewriting IniFile::Rewrite(std::string_view section, const EntrySource& entries,
                                    std::size_t limit) const {
    if (entries.Count() == 0) {
        return {};
    }
    const std::string_view name = OneLine(section);
    const std::optional<Offset> target = FindSection(name);
    const Plan plan = PlanWrites(target, entries);
    if (!Changes(plan, entries)) {
        return {};
    }

    // At least `size` long, with new lines ended by one byte; at most `slack` more, for
    // two-byte line endings and a new section with its blank lines.
    std::size_t size = text_.size();
    std::size_t slack = name.size() + 8;
    for (const auto& [key, entry] : plan.writes) {
        size = size + OneLine(entries.Value(entry)).size() - Value(keys_[key]).size();
    }
    for (const auto& [first, last] : plan.added) {
        size += OneLine(entries.Key(first)).size() + OneLine(entries.Value(last)).size() + 2;
        ++slack;
    }
    if (size > limit) {
        return {std::nullopt, true};
    }
    size += slack;
    std::string out;
    out.reserve(size);
    std::size_t copied = 0;
    AppendReplaced(out, copied, plan, entries);
    if (plan.added.empty()) {
        out.append(std::string_view(text_).substr(copied));
    } else {
        AppendAdded(out, copied, target, name, plan, entries);
    }
    if (out.size() > limit) {
        return {std::nullopt, true};
    }
    return {std::move(out), false};
}

// The last write to an existing key wins; keys not in the file are appended in the order of
// their first write, spelled as that write spelled them.
IniFile::Plan IniFile::PlanWrites(std::optional<Offset> section, const EntrySource& entries) const {
    Plan plan;
    HashSlots addedSlots;
    addedSlots.Reserve(section || entries.DistinctKeys() ? 0 : entries.Count());
    std::string key;
    for (std::size_t entry = 0; entry < entries.Count(); ++entry) {
        key.assign(OneLine(entries.Key(entry)));
        if (section) {
            if (const auto existing = FindKey(*section, key)) {
                plan.writes.emplace_back(*existing, static_cast<Offset>(entry));
                continue;
            }
        }
        if (entries.DistinctKeys()) {
            plan.added.emplace_back(static_cast<Offset>(entry), static_cast<Offset>(entry));
            continue;
        }
        const std::uint64_t hash = NameHash(key);
        const auto same = addedSlots.Find(hash, [&](Offset index) {
            return SameName(OneLine(entries.Key(plan.added[index].first)), key);
        });
        if (same) {
            plan.added[*same].second = static_cast<Offset>(entry);
        } else {
            addedSlots.Insert(hash, static_cast<Offset>(plan.added.size()), [&](Offset index) {
                return NameHash(OneLine(entries.Key(plan.added[index].first)));
            });
            plan.added.emplace_back(static_cast<Offset>(entry), static_cast<Offset>(entry));
        }
    }
    // In file order, the last write of each key only: lists are written in file order and
    // each key once, so most need no sorting.
    const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(plan.writes.begin(), plan.writes.end(), byKey)) {
        std::stable_sort(plan.writes.begin(), plan.writes.end(), byKey);
    }
    const auto last = std::unique(plan.writes.rbegin(), plan.writes.rend(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; });
    plan.writes.erase(plan.writes.begin(), last.base());
    return plan;
}

bool IniFile::Changes(const Plan& plan, const EntrySource& entries) const {
    if (!plan.added.empty()) {
        return true;
    }
    for (const auto& [key, entry] : plan.writes) {
        if (OneLine(entries.Value(entry)) != Value(keys_[key])) {
            return true;
        }
    }
    return false;
}

// The text up to the last changed value, with every changed value in place; keys are held in
// file order, so one pass does it.
void IniFile::AppendReplaced(std::string& out, std::size_t& copied, const Plan& plan,
                             const EntrySource& entries) const {
    const std::string_view text = text_;
    for (const auto& [index, entry] : plan.writes) {
        const Key key = keys_[index];
        const std::string_view value = OneLine(entries.Value(entry));
        const std::string_view old = Value(key);
        if (value == old) {
            continue;
        }
        const Offset at = ValueAt(key);
        out.append(text.substr(copied, at - copied));
        out.append(value);
        copied = at + old.size();
    }
}

// The rest of the text with the new keys after the section's last line, or in a new section
// at the end.
void IniFile::AppendAdded(std::string& out, std::size_t& copied, std::optional<Offset> section,
                          std::string_view name, const Plan& plan,
                          const EntrySource& entries) const {
    const std::string_view text = text_;
    const std::string_view lineEnding = LineEnding();
    std::size_t insertAt = text.size();
    if (section) {
        const auto [at, unended] = InsertPoint(*section);
        insertAt = at;
        out.append(text.substr(copied, insertAt - copied));
        if (unended) {
            out.append(lineEnding);
        }
    } else {
        out.append(text.substr(copied));
        if (hasLines_) {
            if (lastUnended_) {
                out.append(lineEnding);
            }
            if (!lastBlank_) {
                out.append(lineEnding);
            }
        }
        out.append("[").append(name).append("]").append(lineEnding);
    }
    copied = insertAt;
    for (const auto& [first, last] : plan.added) {
        out.append(OneLine(entries.Key(first))).append("=");
        out.append(OneLine(entries.Value(last))).append(lineEnding);
    }
    out.append(text.substr(copied));
}

} // namespace runtime
