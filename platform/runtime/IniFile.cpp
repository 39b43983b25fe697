#include "platform/runtime/IniFile.h"

#include <algorithm>

namespace runtime {
namespace {

constexpr std::string_view Blanks = " \t\r\v\f";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// What a write stores: one line's worth, without the blanks that reading would drop anyway.
std::string_view OneLine(std::string_view text) {
    return Trim(text.substr(0, text.find_first_of("\r\n")));
}

} // namespace

std::size_t IniFile::NameHash::operator()(std::string_view name) const {
    std::size_t hash = 14695981039346656037ull;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(Fold(c))) * 1099511628211ull;
    return hash;
}

bool IniFile::NameEqual::operator()(std::string_view a, std::string_view b) const {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Fold(x) == Fold(y); });
}

IniFile::IniFile(std::string text) : text_(std::move(text)) {
    Parse();
}

void IniFile::Parse() {
    const std::string_view text = text_;
    std::size_t pos = text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    while (pos < text.size()) {
        const std::size_t lineFeed = text.find('\n', pos);
        Line line{};
        line.begin = pos;
        line.next = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
        line.end = lineFeed == std::string_view::npos ? text.size() : lineFeed;
        if (line.end > line.begin && text[line.end - 1] == '\r')
            line.end -= 1;
        line.valueBegin = line.valueEnd = line.end;

        const std::string_view content = text.substr(line.begin, line.end - line.begin);
        const std::size_t start = content.find_first_not_of(Blanks);
        if (start == std::string_view::npos) {
            line.blank = true;
        } else if (content[start] == '[') {
            const std::string_view inside = content.substr(start + 1);
            const std::string_view name = Trim(inside.substr(0, inside.find(']')));
            if (!sections_.empty())
                sections_.back().end = lines_.size();
            sectionIndex_.try_emplace(std::string(name), sections_.size());
            sections_.push_back(Section{lines_.size(), lines_.size() + 1, {}});
        } else if (content[start] != ';' && !sections_.empty()) {
            const std::size_t equals = content.find('=', start);
            if (equals != std::string_view::npos) {
                const std::string_view value = Trim(content.substr(equals + 1));
                line.valueBegin =
                    value.empty() ? line.end : static_cast<std::size_t>(value.data() - text.data());
                line.valueEnd = line.valueBegin + value.size();
                sections_.back().keys.try_emplace(std::string(Trim(content.substr(0, equals))),
                                                  lines_.size());
            }
        }
        lines_.push_back(line);
        pos = line.next;
    }
    if (!sections_.empty())
        sections_.back().end = lines_.size();
}

std::string_view IniFile::LineEnding() const {
    const std::size_t lineFeed = text_.find('\n');
    if (lineFeed != std::string::npos && lineFeed > 0 && text_[lineFeed - 1] == '\r')
        return "\r\n";
    return "\n";
}

std::string_view IniFile::Value(const Line& line) const {
    return std::string_view(text_).substr(line.valueBegin, line.valueEnd - line.valueBegin);
}

std::optional<std::string_view> IniFile::Find(std::string_view section,
                                              std::string_view key) const {
    const auto found = sectionIndex_.find(Trim(section));
    if (found == sectionIndex_.end())
        return std::nullopt;
    const NameIndex& keys = sections_[found->second].keys;
    const auto entry = keys.find(Trim(key));
    if (entry == keys.end())
        return std::nullopt;
    return Value(lines_[entry->second]);
}

std::optional<std::string> IniFile::Rewrite(std::string_view section,
                                            std::span<const Entry> entries) const {
    if (entries.empty())
        return std::nullopt;
    const std::string_view name = OneLine(section);
    const auto found = sectionIndex_.find(name);
    const Section* target = found == sectionIndex_.end() ? nullptr : &sections_[found->second];

    // Plan first: the last value written to an existing line wins, keys not in the file are
    // appended in the order of their first write, spelled as that write spelled them.
    std::vector<std::pair<std::size_t, std::string_view>> replaced; // line -> value
    std::unordered_map<std::size_t, std::size_t> replacedSlot;      // line -> index in replaced
    std::vector<std::pair<std::string_view, std::string_view>> added;
    std::unordered_map<std::string_view, std::size_t, NameHash, NameEqual> addedSlot;
    for (const Entry& entry : entries) {
        const std::string_view key = OneLine(entry.first);
        const std::string_view value = OneLine(entry.second);
        if (target) {
            const auto line = target->keys.find(key);
            if (line != target->keys.end()) {
                const auto [slot, isNew] = replacedSlot.try_emplace(line->second, replaced.size());
                if (isNew)
                    replaced.emplace_back(line->second, value);
                else
                    replaced[slot->second].second = value;
                continue;
            }
        }
        const auto [slot, isNew] = addedSlot.try_emplace(key, added.size());
        if (isNew)
            added.emplace_back(key, value);
        else
            added[slot->second].second = value;
    }
    std::erase_if(replaced, [this](const auto& change) {
        return Value(lines_[change.first]) == change.second;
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
        const Line& line = lines_[index];
        out.append(text.substr(copied, line.valueBegin - copied));
        out.append(value);
        copied = line.valueEnd;
    }

    std::size_t insertAt = text.size();
    if (target) {
        std::size_t last = target->end - 1;
        while (last > target->header && lines_[last].blank)
            --last;
        insertAt = lines_[last].next;
        out.append(text.substr(copied, insertAt - copied));
        if (lines_[last].next == lines_[last].end)
            out.append(lineEnding);
    } else {
        out.append(text.substr(copied));
        if (!lines_.empty()) {
            const Line& last = lines_.back();
            if (last.next == last.end)
                out.append(lineEnding);
            if (!last.blank)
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
