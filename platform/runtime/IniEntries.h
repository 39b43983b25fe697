#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// The runtime's two settings-file primitives, with the semantics of a Windows INI file:
// "[section]" and "key=value" lines, names matched case-insensitively, blanks around names
// and values ignored, CRLF or LF line endings (a file keeps its own), every other byte kept.
// A new file is written with LF line endings. The exact rules (comments, duplicates, where new
// lines go) are in IniFile.h. A write replaces the file even when it changes no value, with
// the same bytes. Parsed files are cached while their stamp on disk (device,
// inode, size, modification time to the nanosecond) is unchanged, so reading entry after entry
// costs a stat and a hash lookup, not a parse. The calls are safe to use from several threads.
namespace runtime {

// The value of `key` in `section`, or `defaultText` when the file, section or key is missing.
std::string ReadIniEntry(std::string_view section, std::string_view key,
                         std::string_view defaultText, std::string_view fileName);

// Sets `key` in `section` to `value`, creating file, section and key as needed. The file is
// replaced whole and atomically; when it cannot be written nothing is reported and the old
// file stays as it was.
void WriteIniEntry(std::string_view section, std::string_view key, std::string_view value,
                   std::string_view fileName);

// Writes several entries of one section in one pass, with exactly the result of writing them
// one by one in the given order.
void WriteIniEntries(std::string_view section,
                     std::span<const std::pair<std::string, std::string>> entries,
                     std::string_view fileName);

// Where a program file name such as ".\Zentavo.INI" lives: resolved against the current
// directory at each call.
std::filesystem::path ResolveProgramPath(std::string_view fileName);

} // namespace runtime
