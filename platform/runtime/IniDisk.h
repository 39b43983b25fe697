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
// permission check, so the bits decide) is never replaced. The save opens the file for reading
// only and holds two locks on it from its read to its replacement, so that two saves never
// interleave: flock(2), as flock(1) takes it too, and a read lock of fcntl(2) (one for the open
// file description), after any other holder of such a lock, a reader's too, has let go. Once
// the new content is made it takes a read lease, which the kernel grants only while no other
// descriptor has the file open for writing and breaks when one opens it so: a program that
// would write into the old file after the exchange is waited for, and the file read again (a
// writer that opens it waits for the lease until the save has looked at it). All waiting,
// for locks and for writers, however often the save starts again, ends 5 s after it began;
// then the file is left to the other program (Locked, HeldOpen).
// The new content goes to an unnamed temporary file (O_TMPFILE) in the file's directory, gets
// the old file's group, permission bits (without setuid, setgid and sticky), access control
// list, every other extended attribute and the flags its owner may set (chattr(1): d, A, S, j
// ...), or, where one of them cannot be given, the old file stays (RightsNotKept, naming it);
// it is flushed and gets a name ".<file>.<random>-<its inode>-<the old file's inode>.tmp",
// with 64 random bits. Where the file system has no unnamed files, the temporary is created
// as ".<file>.<random>.tmp", with O_EXCL, and takes the inodes into its name at once. Every
// temporary is locked (flock) for as long as its save runs. Just before it takes the file's
// place, the file is checked again: when it changed since it was read (size, times, inode) or
// a writer broke the lease, the save starts again from the new content, a few times at most.
// A new file takes the name only while the name is free (RENAME_NOREPLACE); an old one is
// exchanged with the new one (RENAME_EXCHANGE), and when what came out is not the file that
// was read, or not as it was read (owner, group, mode, attributes, flags, links, size, times,
// the lease), it is put back. Where it cannot be put back, it is kept under a new visible name
// beside the file, "<file>.kept-<local date and time>" (KeptAside, with that name), or, where
// not even that can be done, under the temporary's name. Where the file system cannot
// exchange, the file is renamed over, after the last check. So a process killed at any moment
// leaves either the old or the new file, and at most a named temporary, which a later save
// removes: each save first removes the temporaries of the file that no save holds locked,
// when they are regular files of this user that still are the file their name says they were
// made as or were to replace (or, not yet so named, empty); anything else stays. A new file
// gets 0666 less the umask. Content larger than MaxIniFileSize is never written.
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

// Test seams: whether unnamed temporaries and the exchange are tried (both on by default),
// how many whole-file reads this process has made, and a function that runs right before
// each exchange (or rename), after the last check, where another program's last-moment change
// would fall, and right before what came out is put back.
void UseUnnamedTemporaries(bool use);
void UseExchange(bool use);
std::uint64_t WholeFileReads();
enum class ExchangeStep { Exchange, PutBack };
using ExchangeHook = void (*)(ExchangeStep step);
void SetExchangeHook(ExchangeHook hook);

} // namespace runtime::inidisk
