#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace runtime {

// Why the settings-file primitives left a file alone. A missing file is no problem: it reads
// as empty and a write creates it.
enum class IniProblem : std::uint8_t {
    None,
    NotAFile,      // a directory, FIFO, device or socket in its place: not read, not replaced
    TooLarge,      // more than MaxIniFileSize bytes: not read, never replaced
    Unreadable,    // it cannot be read (permissions, input error): not replaced either
    DanglingLink,  // a symbolic link to nothing, or a loop of links: left as it is
    ForeignLink,   // a symbolic link that, or whose target, belongs to another user: not followed
    ForeignFile,   // the file belongs to another user: read, never replaced
    NotWritable,   // no write permission bit on the file or its directory, or the write failed
    HardLinked,    // the file has more than one name: replacing it would part them
    RightsNotKept, // its group, an attribute or a flag cannot be given to a new file
    WouldGrowTooLarge, // the new content would be larger than MaxIniFileSize: not written
    KeepsChanging,     // another program kept changing it during the save: left as it is
    Locked,            // another program holds its lock for long: left to it
    HeldOpen,          // another program holds it open for writing for long: left to it
    NameTaken,         // another file took its name during the save: put back, not replaced
    KeptAside,         // what the save took out could not be put back: kept under a new name
    WrittenDuringSave, // another program wrote into the new file while it was in place: the
                       // old file is put back and the new one kept under a new name
    Utf16,             // UTF-16 text, which an 8-bit entry would spoil: not read, not replaced
    OutOfMemory,       // too large for the memory there is: not read, not replaced
};

// A problem with the system's error number (errno) that tells its reason; 0 where none does.
// `detail` names what the problem concerns: for RightsNotKept what could not be kept (the
// group, an attribute or a flag), for KeptAside and WrittenDuringSave the path the other file is
// kept under.
struct IniResult {
    IniResult() = default;
    IniResult(IniProblem problem, int error = 0, std::string detail = {})
        : problem(problem), error(error), detail(std::move(detail)) {}

    IniProblem problem = IniProblem::None;
    int error = 0;
    std::string detail;

    bool operator==(IniProblem other) const { return problem == other; }
};

// Choice: settings files are a few kilobytes; a file larger than this is damaged or not one,
// and reading it would only cost memory and time.
constexpr std::int64_t MaxIniFileSize = 64 * 1024 * 1024;

} // namespace runtime
