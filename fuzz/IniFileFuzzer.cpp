// The settings-file text against IniFile and the runtime's entry calls. An input is a write
// followed by a file:
//     section LF  key=value LF ...  %% LF  file text
// Without a "%%" line the whole input is the file and the write is a count in the settings
// store's own section. Properties: parsing keeps every byte; after the write every written
// entry reads back; the same write again changes nothing; every other entry keeps its value
// and every other line its bytes; the entry calls on a real file give the same bytes and
// values as the text in memory.
//
// Names and values that the format cannot hold as written (line breaks, blanks at either
// end, the characters that mark sections, comments and entries in a name) are left out of
// the write rather than checked against whatever the reader makes of them.
#include "fuzz/Require.h"
#include "platform/runtime/IniEntries.h"
#include "platform/runtime/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using runtime::IniFile;

constexpr std::size_t MostEntries = 16;
constexpr std::size_t MostNames = 8;

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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

// Generous: every control character and blank at either end goes, so that a name the reader
// trims is never taken for a different one.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

bool HoldableName(std::string_view name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ') {
        return false;
    }
    for (const char c : name) {
        if (c < ' ' || c > '~' || c == '=' || c == '[' || c == ']' || c == ';') {
            return false;
        }
    }
    return true;
}

bool HoldableValue(std::string_view value) {
    if (value.find_first_of(std::string_view("\r\n", 2)) != std::string_view::npos) {
        return false;
    }
    return Trimmed(value).size() == value.size() && value.find('\0') == std::string_view::npos;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t lineFeed = text.find('\n');
        lines.push_back(text.substr(0, lineFeed));
        text.remove_prefix(lineFeed == std::string_view::npos ? text.size() : lineFeed + 1);
    }
    return lines;
}

struct Input {
    std::string section;
    std::vector<IniFile::Entry> entries;
    std::string text;
};

Input Decode(std::string_view bytes) {
    Input input;
    const std::size_t mark = bytes.starts_with("%%\n") ? 0 : bytes.find("\n%%\n");
    if (mark == std::string_view::npos) {
        input.section = "__Dont_Touch_Me__";
        input.entries.emplace_back("Sectors", "0");
        input.text = std::string(bytes);
        return input;
    }
    const std::vector<std::string_view> header = SplitLines(bytes.substr(0, mark));
    input.text = std::string(bytes.substr(mark == 0 ? 3 : mark + 4));
    if (header.empty() || !HoldableName(header.front())) {
        return input;
    }
    input.section = std::string(header.front());
    for (std::size_t i = 1; i < header.size() && input.entries.size() < MostEntries; ++i) {
        const std::size_t equals = header[i].find('=');
        const std::string_view key = header[i].substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : header[i].substr(equals + 1);
        if (HoldableName(key) && HoldableValue(value)) {
            input.entries.emplace_back(key, value);
        }
    }
    return input;
}

bool Written(const Input& input, std::string_view section, std::string_view key) {
    if (!SameName(Trimmed(section), input.section)) {
        return false;
    }
    for (const auto& entry : input.entries) {
        if (SameName(Trimmed(key), entry.first)) {
            return true;
        }
    }
    return false;
}

// The last value written to `key`, as writing entry after entry leaves it.
std::string_view LastWritten(const Input& input, std::string_view key) {
    std::string_view value;
    for (const auto& entry : input.entries) {
        if (SameName(entry.first, key)) {
            value = entry.second;
        }
    }
    return value;
}

// Section and key names as a loose reading of the text finds them, a few of each, with the
// write's own: enough to see an entry that a write must not touch.
void Names(const Input& input, std::vector<std::string_view>& sections,
           std::vector<std::string_view>& keys) {
    sections.push_back(input.section);
    for (const auto& entry : input.entries) {
        keys.push_back(entry.first);
    }
    for (const std::string_view line : SplitLines(input.text)) {
        const std::size_t open = line.find('[');
        if (open != std::string_view::npos && sections.size() < MostNames) {
            const std::string_view inside = line.substr(open + 1);
            sections.push_back(inside.substr(0, inside.find(']')));
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && keys.size() < MostNames + MostEntries) {
            keys.push_back(line.substr(0, equals));
        }
    }
}

// A line that a write may change after its '=': an entry line of a written key.
bool MayChange(const Input& input, std::string_view line) {
    const std::size_t equals = line.find('=');
    return equals != std::string_view::npos &&
           Written(input, input.section, line.substr(0, equals));
}

// Every line of `before` is in `after`, in order, unchanged or changed only as a write may
// change it; a last line without a line ending may have gained one. A byte order mark stays
// in front and belongs to no line.
void CheckOtherLinesKeepTheirBytes(const Input& input, std::string_view after) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    std::string_view before = input.text;
    if (before.starts_with(ByteOrderMark)) {
        Require(after.starts_with(ByteOrderMark), "the byte order mark stays in front");
        before.remove_prefix(ByteOrderMark.size());
        after.remove_prefix(ByteOrderMark.size());
    }
    const std::vector<std::string_view> was = SplitLines(before);
    const std::vector<std::string_view> now = SplitLines(after);
    const bool lastOpen = !before.empty() && before.back() != '\n';
    std::size_t j = 0;
    for (std::size_t i = 0; i < was.size(); ++i, ++j) {
        const std::string_view line = was[i];
        const auto matches = [&](std::string_view candidate) {
            if (candidate == line) {
                return true;
            }
            if (lastOpen && i + 1 == was.size() && candidate.size() == line.size() + 1 &&
                candidate.starts_with(line) && candidate.back() == '\r') {
                return true;
            }
            const std::size_t equals = line.find('=');
            return MayChange(input, line) &&
                   candidate.substr(0, equals + 1) == line.substr(0, equals + 1);
        };
        while (j < now.size() && !matches(now[j])) {
            ++j;
        }
        Require(j < now.size(), "every other line keeps its bytes");
    }
}

// A private directory for the file of the entry calls, made once and removed at exit.
class Scratch {
public:
    Scratch() {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::string name = (error ? std::filesystem::path("/tmp") : base) / "ini_fuzzer.XXXXXX";
        Require(mkdtemp(name.data()) != nullptr, "a scratch directory");
        directory_ = name;
        file_ = (directory_ / "Zentavo.INI").string();
    }
    ~Scratch() {
        std::error_code error;
        std::filesystem::remove_all(directory_, error);
    }
    const std::string& File() const { return file_; }

private:
    std::filesystem::path directory_;
    std::string file_;
};

// A write on disk is made durable, which costs far more than everything else here: only some
// inputs take that path, chosen by their bytes so that a finding reproduces.
bool OnDisk(const Input& input) {
    std::uint32_t hash = 2166136261u;
    for (const char c : input.text + input.section) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash % 64 == 0;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void CheckTheEntryCalls(const Input& input, const std::string& expected) {
    static const Scratch scratch;
    {
        std::ofstream out(scratch.File(), std::ios::binary | std::ios::trunc);
        out << input.text;
    }
    runtime::WriteIniEntries(input.section, input.entries, scratch.File());
    // UTF-16 text, which an 8-bit entry would spoil, is neither read nor written.
    const bool utf16 = input.text.starts_with("\xFF\xFE") || input.text.starts_with("\xFE\xFF");
    if (utf16) {
        Require(ReadBytes(scratch.File()) == input.text, "a UTF-16 file stays as it was");
        return;
    }
    Require(ReadBytes(scratch.File()) == expected, "a write on disk gives the bytes in memory");
    for (const auto& entry : input.entries) {
        const std::string read = runtime::ReadIniEntry(input.section, entry.first,
                                                       std::string_view("\1", 1), scratch.File());
        Require(read == LastWritten(input, entry.first), "an entry on disk reads back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Input input = Decode(std::string_view(reinterpret_cast<const char*>(bytes), size));
    const IniFile before(input.text);
    Require(before.Text() == input.text, "parsing keeps every byte");
    if (input.entries.empty()) {
        return 0;
    }

    const std::optional<std::string> rewritten = before.Rewrite(input.section, input.entries);
    const IniFile after(rewritten.value_or(input.text));
    for (const auto& entry : input.entries) {
        Require(after.Find(input.section, entry.first) == LastWritten(input, entry.first),
                "a written entry reads back");
    }
    Require(!after.Rewrite(input.section, input.entries), "the same write again changes nothing");

    std::vector<std::string_view> sections;
    std::vector<std::string_view> keys;
    Names(input, sections, keys);
    for (const std::string_view section : sections) {
        for (const std::string_view key : keys) {
            if (!Written(input, section, key)) {
                Require(before.Find(section, key) == after.Find(section, key),
                        "every other entry keeps its value");
            }
        }
    }
    CheckOtherLinesKeepTheirBytes(input, after.Text());
    if (OnDisk(input)) {
        CheckTheEntryCalls(input, after.Text());
    }
    return 0;
}
