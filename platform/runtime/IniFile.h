#pragma once

#include "platform/runtime/HashSlots.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runtime {

// A settings file in memory: its exact bytes and an index of its sections and keys. Reading
// rules:
// - only a line feed ends a line; a line whose first non-blank is '[' opens a section named by
//   the text up to ']' (or the end of the line), blanks trimmed; a line whose first non-blank
//   is ';' is a comment; any other line holding '=' is an entry "key=value", both sides
//   blank-trimmed; everything else is kept but never read. Blanks are space, tab, CR, VT and
//   FF, so the CR of a CRLF line ending is not part of a value, while a CR inside one is;
// - names match ASCII case-insensitively; the first section of a name and the first key of a
//   name inside it win, later duplicates are kept but never read; entries before the first
//   section belong to no section;
// - a UTF-8 byte order mark at the start is kept and skipped.
// Writing changes only the bytes it must: a changed entry keeps its line up to and after the
// value; a new key goes after the last non-blank line of its section; a new section goes at
// the end of the file, after one blank line when the file does not already end with one. A
// line without a line ending that gets a new line after it is first ended. New line endings
// take the style of the file's first line ending (CRLF or LF), LF for a file with none.
// Memory: the index holds only the first occurrence of each section and of each key in it,
// counted before they are indexed: 8 bytes a section and 4 a key, and a slot and a half of 4
// bytes each in a hash table, so it stays within the text's size whatever its shape (a file of
// tiny sections "[n]" is the costliest). Texts longer than 4 GiB are kept but not indexed.
class IniFile {
public:
    using Entry = std::pair<std::string, std::string>;

    // The entries a rewrite sets, numbered from 0 in the order they are written. A view that
    // Key or Value returns may live in the source's own buffer, valid until its next call.
    class EntrySource {
    public:
        virtual ~EntrySource() = default;
        virtual std::size_t Count() const = 0;
        virtual std::string_view Key(std::size_t index) const = 0;
        virtual std::string_view Value(std::size_t index) const = 0;
        // True when no two keys are the same name, so that none need be looked for twice.
        virtual bool DistinctKeys() const { return false; }
    };

    IniFile() = default;
    explicit IniFile(std::string text);

    const std::string& Text() const { return text_; }
    // The text, taken out of a file that is no longer needed.
    std::string TakeText() && { return std::move(text_); }

    // The value of `key` in `section`, empty optional when either is missing.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

    // The entries that Find sees in `section`, each key once, in file order: what Find gives
    // for each of these keys, without looking each up.
    std::vector<std::pair<std::string_view, std::string_view>>
    Entries(std::string_view section) const;

    // Entry `ordinal` of what Entries would hold, counted from 0; it must be there.
    std::pair<std::string_view, std::string_view> EntryAt(std::string_view section,
                                                          std::size_t ordinal) const;

    // Calls `visit` with what Entries would hold, one entry at a time, without a list of them.
    void VisitEntries(std::string_view section,
                      const std::function<void(std::string_view, std::string_view)>& visit) const;

    // The text after setting the entries of `section` in order, exactly as if they were written
    // one by one, built in one pass. Empty optional when no value changes (the text stays as it
    // is). Names and values are blank-trimmed and cut at the first line feed, so a write can
    // never add a line of its own.
    [[nodiscard]] std::optional<std::string> Rewrite(std::string_view section,
                                                     std::span<const Entry> entries) const;
    // The same for entries that are made as they are asked for, so that a long list need not
    // be held twice: the plan keeps a few bytes per key of the file. A text that would be
    // longer than `limit` is not made: `tooLong` says so instead.
    struct Rewriting {
        std::optional<std::string> text;
        bool tooLong = false;
    };
    [[nodiscard]] Rewriting Rewrite(std::string_view section, const EntrySource& entries,
                                    std::size_t limit) const;

private:
    using Offset = std::uint32_t;

    // Names and values are found again from where their lines start, when asked for.
    struct Section {
        Offset header;   // its '['
        Offset firstKey; // its keys are keys_[firstKey, the next section's firstKey)
    };
    // A key is where its line's first non-blank is: its name runs to the '=', its value from
    // there to the end of the line, both blank-trimmed. A key's section is the one whose keys
    // hold its index.
    using Key = Offset;

    struct ParseState;
    // Which entry last writes each key of the section, and the keys that are not there yet.
    struct Plan {
        // Each key of the file that is written, with the entry that writes it last, in file
        // order: as many as are written, however many keys the section holds.
        std::vector<std::pair<Offset, Offset>> writes;
        std::vector<std::pair<Offset, Offset>> added; // first and last entry of a new key
    };

    void Parse();
    void ParseSection(ParseState& state, std::string_view content, std::size_t start);
    void ParseEntry(ParseState& state, std::string_view content, std::size_t start);
    Plan PlanWrites(std::optional<Offset> section, const EntrySource& entries) const;
    bool Changes(const Plan& plan, const EntrySource& entries) const;
    void AppendReplaced(std::string& out, std::size_t& copied, const Plan& plan,
                        const EntrySource& entries) const;
    void AppendAdded(std::string& out, std::size_t& copied, std::optional<Offset> section,
                     std::string_view name, const Plan& plan, const EntrySource& entries) const;
    std::string_view SectionName(Offset index) const;
    Offset EndKey(Offset section) const;
    std::pair<std::size_t, bool> InsertPoint(Offset section) const;
    std::string_view KeyName(Key key) const;
    Offset ValueAt(Key key) const;
    std::string_view Value(Key key) const;
    void Reserve();
    std::optional<Offset> FindSection(std::string_view name) const;
    std::optional<Offset> FindKey(Offset section, std::string_view name) const;
    std::uint64_t KeyHash(Offset section, std::string_view name) const;
    std::uint64_t SectionHash(Offset index) const;
    std::uint64_t KeyHashOf(Offset index) const;
    std::string_view LineEnding() const;

    std::string text_;
    std::vector<Section> sections_;
    std::vector<Key> keys_;
    HashSlots sectionSlots_;
    HashSlots keySlots_;
    bool hasLines_ = false;
    bool lastUnended_ = false; // the last line has no line ending
    bool lastBlank_ = false;
};

} // namespace runtime
