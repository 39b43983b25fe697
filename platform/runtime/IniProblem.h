#pragma once

#include <cstdint>

namespace runtime {

// Why the settings-file primitives left a file alone. A missing file is no problem: it reads
// as empty and a write creates it.
enum class IniProblem : std::uint8_t {
    None,
    NotAFile,     // a directory, FIFO, device or socket in its place: not read, not replaced
    TooLarge,     // more than MaxIniFileSize bytes: not read, never replaced
    Unreadable,   // it cannot be read (permissions, input error): not replaced either
    DanglingLink, // a symbolic link to nothing, or a loop of links: left as it is
    ForeignLink,  // a symbolic link that, or whose target, belongs to another user: not followed
    ForeignFile,  // the file belongs to another user: read, never replaced
    NotWritable,  // no write permission bit on the file or its directory, or the write failed
};

// Choice: settings files are a few kilobytes; a file larger than this is damaged or not one,
// and reading it would only cost memory and time.
constexpr std::int64_t MaxIniFileSize = 64 * 1024 * 1024;

} // namespace runtime
