#pragma once

#include "platform/runtime/IniFile.h"
#include "platform/runtime/IniProblem.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// The runtime's settings-file primitives, with the semantics of a Windows INI file:
// "[section]" and "key=value" lines, names matched case-insensitively, blanks around names
// and values ignored, CRLF or LF line endings (a file keeps its own), every other byte kept.
// A new file is written with LF line endings. The exact rules (comments, duplicates, where new
// lines go) are in IniFile.h; which files are read and replaced, and how, in IniDisk.h.
//
// Every read is a fresh read of the whole file. A write starts from the file as it is on disk
// and replaces it whole, or leaves it untouched (inode, times and all) when it would write the
// bytes already there. The calls are safe to use from several threads.
namespace runtime {

// The value of `key` in `section`, or `defaultText` when the file, section or key is missing
// or the file cannot be used.
std::string ReadIniEntry(std::string_view section, std::string_view key,
                         std::string_view defaultText, std::string_view fileName);

// One fresh read of the whole file, for a caller that looks up many entries of one version of
// it. `file` is empty when there is no file or when `problem` says why it was not read.
struct IniReading {
    IniProblem problem = IniProblem::None;
    std::shared_ptr<const IniFile> file;
};
[[nodiscard]] IniReading ReadIniFile(std::string_view fileName);

// Sets `key` in `section` to `value`, creating file, section and key as needed. The file is
// replaced whole and atomically; when it cannot be, the result says why (with the system's
// error number) and the old file stays as it was.
IniResult WriteIniEntry(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view fileName);

// Writes several entries of one section in one pass, with exactly the result of writing them
// one by one in the given order.
IniResult WriteIniEntries(std::string_view section,
                          std::span<const std::pair<std::string, std::string>> entries,
                          std::string_view fileName);

// The same for entries made as they are asked for (see IniFile::EntrySource).
IniResult WriteIniEntries(std::string_view section, const IniFile::EntrySource& entries,
                          std::string_view fileName);

// Where a program file name such as ".\Zentavo.INI" lives: resolved against the current
// directory at each call.
std::filesystem::path ResolveProgramPath(std::string_view fileName);

} // namespace runtime
