#pragma once

#include "platform/runtime/IniProblem.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The file-system side of the settings file: bounded whole-file reads, safe atomic
// replacement, and the stamp by which a cached copy knows that the file is unchanged.
//
// Following a name: a symbolic link is followed only when the link and the file it leads to
// both belong to the user running the program (the effective user), through at most 40
// links; otherwise the name is ForeignLink, and a link to nothing or a loop of links is
// DanglingLink. Only regular files are opened, never blocking (a FIFO is NotAFile).
//
// Saving: a file of another user, a file without any write permission bit, one with more
// than one name (a hard link), or one in a directory without any write bit (root passes every
// permission check, so the bits decide) is never replaced. The save holds an advisory lock
// (an open-file-description lock) on the file from its read to its replacement, so that two
// saves never interleave. The new content goes to an unnamed temporary file (O_TMPFILE) in the
// file's directory, gets the old file's group, permission bits (without setuid, setgid and
// sticky), access control list and every extended attribute that can be copied, is flushed,
// and gets a name ".<file>.<pid>-<64 random bits in hex>.tmp". Where the file system has no
// unnamed files, the temporary is named from the start, with O_EXCL. Just before it takes the
// file's place, the file is checked again: when it changed since it was read (size, times or
// inode), the save starts again from the new content, a few times at most. A new file takes
// the name only while the name is free (RENAME_NOREPLACE); an old one is exchanged with the
// new one (RENAME_EXCHANGE), and when what came out is not the file that was read, it is put
// back. So a process killed at any moment leaves either the old or the new file, and at most a
// named temporary, which a later save removes: each save first removes such temporaries that
// no running process owns, when they are regular files of this user. A new file gets 0666
// less the umask. Content larger than MaxIniFileSize is never written.
namespace runtime::inidisk {

// What identifies one version of a file on disk. The change time is set by the kernel on
// every change and cannot be set by a user, unlike the modification time.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// A reading of the clock that file times are taken from.
struct Instant {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    auto operator<=>(const Instant&) const = default;
};

struct Reading {
    IniProblem problem = IniProblem::None;
    bool exists = false; // no file (and no problem): reads as empty
    std::string text;
    FileStamp stamp; // of the file as opened, taken before its content was read
    Instant seen;    // the file clock before the stamp was taken
};

// Reads the whole file that `name` leads to, at most MaxIniFileSize bytes.
Reading ReadFile(const std::string& name);

enum class Freshness {
    Proven,   // `name` still leads to the file of `stamp`, and no change can have kept it
    Unproven, // same stamp, but a change within the file clock's tick would have kept it
    Changed,  // another file, another stamp, or no longer usable
};

// Whether content read after `seen` with `stamp` is still the content of `name`: one lstat
// for a plain file, no read.
Freshness Check(const std::string& name, const FileStamp& stamp, Instant seen);

// Makes the new content from the current one (empty when there is no file), or nothing when
// it would be longer than `limit`. It may run more than once in one save, each time on the
// file as it is then.
using Rewriter =
    std::function<std::optional<std::string>(std::string&& current, std::size_t limit)>;

// Saves the file that `name` leads to, or creates it; see above.
IniResult SaveFile(const std::string& name, const Rewriter& rewrite);

// Replaces the file that `name` leads to by `text`, or creates it.
IniResult ReplaceFile(const std::string& name, std::string_view text);

// Test seams: whether unnamed temporaries are tried (on by default), and how many whole-file
// reads this process has made.
void UseUnnamedTemporaries(bool use);
std::uint64_t WholeFileReads();

} // namespace runtime::inidisk
