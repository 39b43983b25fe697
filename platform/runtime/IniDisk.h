#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The file-system side of the settings file: whole-file reads, atomic replacement, and the
// stamp by which a cached copy knows that the file is unchanged.
namespace runtime::inidisk {

// What identifies one version of a file on disk.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

enum class Probe { Missing, Unreadable, Present };

// Stamps the file at `path` (following links). A directory or other non-file is Unreadable.
Probe StampFile(const std::string& path, FileStamp& stamp);

// Reads the whole file; `stamp` is taken from the open file, so it describes what was read
// unless the file is changed in place while it is being read.
Probe ReadFile(const std::string& path, std::string& text, FileStamp& stamp);

// Replaces the file whole: a temporary file in the same directory, flushed to disk, then
// renamed over the old one, which keeps its permission bits. Gives up, leaving the old file
// and no temporary behind, when the name is not a regular file or when the file or its
// directory has no write permission bit at all (also for root, who passes every permission
// check). Through a symbolic link the file it names is replaced and the link stays. On
// success `stamp` describes the new file.
bool ReplaceFile(const std::string& path, std::string_view text, FileStamp& stamp);

// A reading of the clock that file times are taken from.
struct Instant {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
};
Instant Now();

// True when `stamp`'s modification time lies in a clock tick that had ended by `contentSeen`,
// a time taken before the file's content was read: any later change then gets a different
// time. Until then a same-size change in place could leave the stamp as it is.
bool IsSettled(const FileStamp& stamp, Instant contentSeen);

} // namespace runtime::inidisk
