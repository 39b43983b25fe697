#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace runtime {

// A settings file in memory: its exact bytes and an index of its lines. Reading rules:
// - a line whose first non-blank is '[' opens a section named by the text up to ']' (or the
//   end of the line), blanks trimmed; a line whose first non-blank is ';' is a comment;
//   any other line holding '=' is an entry "key=value", both sides blank-trimmed;
//   everything else is kept but never read;
// - names match ASCII case-insensitively; the first section of a name and the first key of a
//   name inside it win, later duplicates are kept but never read; entries before the first
//   section belong to no section;
// - a line ends at LF, a CR before the LF belongs to the line ending; a UTF-8 byte order mark
//   at the start is kept and skipped.
// Writing changes only the lines it must and keeps every other byte: a changed entry keeps its
// line up to the value; a new key goes after the last non-blank line of its section; a new
// section goes at the end of the file, after one blank line when the file does not already
// end with one. New lines take the line ending of the file's first line, LF for a file with
// none.
class IniFile {
public:
    using Entry = std::pair<std::string, std::string>;

    IniFile() = default;
    explicit IniFile(std::string text);

    const std::string& Text() const { return text_; }

    // The value of `key` in `section`, empty optional when either is missing.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

    // The text after setting the entries of `section` in order, exactly as if they were written
    // one by one, built in one pass. Empty optional when no value changes (the text stays as it is). Names and values are
    // blank-trimmed and cut at the first line break, so a write can never add a line of its own.
    std::optional<std::string> Rewrite(std::string_view section,
                                       std::span<const Entry> entries) const;

private:
    struct Line {
        std::size_t begin;      // first byte of the line
        std::size_t end;        // one past the last byte before the line ending
        std::size_t next;       // first byte of the next line
        std::size_t valueBegin; // where an entry's value starts (after '=' and blanks)
        std::size_t valueEnd;   // one past the value's last non-blank byte
        bool blank;
    };

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, NameEqual>;

    struct Section {
        std::size_t header; // line of "[name]"
        std::size_t end;    // one past its last line
        NameIndex keys;     // key -> line, first occurrence
    };

    void Parse();
    std::string_view LineEnding() const;
    std::string_view Value(const Line& line) const;

    std::string text_;
    std::vector<Line> lines_;
    std::vector<Section> sections_;
    NameIndex sectionIndex_; // name -> index into sections_, first occurrence
};

} // namespace runtime
