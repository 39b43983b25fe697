#pragma once

#include "platform/runtime/IniProblem.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The file-system side of the settings file: bounded whole-file reads and safe atomic
// replacement.
//
// Following a name: a symbolic link is followed only when the link and the file it leads to
// both belong to the user running the program (the effective user), through at most 40
// links; otherwise the name is ForeignLink, and a link to nothing or a loop of links is
// DanglingLink. Only regular files are opened, never blocking (a FIFO is NotAFile).
//
// Saving, step by step (SaveOnce in IniDisk.cpp runs them in this order; each guarantee is
// written beside the step that keeps it):
//  1. Refuse what is not this user's to replace: a file of another user, one without any
//     write bit, one with a second name (hard link), one in a directory without write bits.
//  2. Remove what killed saves left: temporaries that no save holds and whose inode and print
//     (bytes, size, times, mode, owner) are still those their name gives.
//  3. Lock and read: flock(2) and an fcntl(2) record lock, both or neither, after any other
//     holder has let go.
//  4. Rewrite; when the new content is the bytes already there, stop: nothing is written.
//  5. Lease: a read lease, taken without waiting; where another program has the file open
//     for writing, let go of the locks, wait for it to close the file, and start again.
//  6. Write the new content to a temporary beside the file with the old one's rights, flush
//     it, and name it with its inode and print and those of the file it is to replace.
//  7. Check the file again, exchange the two (or take a free name for a first file), and put
//     back what came out unless it is the file read, as read. Nothing that holds another
//     program's bytes is unlinked: what cannot be put back, or a new file that another program
//     wrote into while it was in place, is kept under "<file>.kept-<local date and time>"
//     (or, where no name can be given, its temporary's name) and named in the result.
// All waiting, for locks and for writers, however often the save starts again, ends 5 s after
// it began; then the file is left to the other program (Locked, HeldOpen). A process killed at
// any moment leaves the old or the new file, and at most a temporary that step 2 of a later
// save removes. A new file gets 0666 less the umask. Content larger than MaxIniFileSize is
// never written.
namespace runtime::inidisk {

struct Reading {
    IniProblem problem = IniProblem::None;
    bool exists = false; // no file (and no problem): reads as empty
    std::string text;
};

// Reads the whole file that `name` leads to, at most MaxIniFileSize bytes.
Reading ReadFile(const std::string& name);

// The new content a rewrite makes from the current one (empty when there is no file): new
// text, the current text unchanged, or nothing at all when it would be longer than the limit.
struct Rewritten {
    enum class Kind : std::uint8_t { New, Same, TooLarge };
    Rewritten(std::string text) : text(std::move(text)) {}
    Rewritten(std::optional<std::string> text)
        : kind(text ? Kind::New : Kind::TooLarge), text(text ? std::move(*text) : std::string()) {}
    static Rewritten Same() { return Rewritten(Kind::Same); }

    Kind kind = Kind::New;
    std::string text;

private:
    explicit Rewritten(Kind kind) : kind(kind) {}
};

// Makes the new content from the current one. It may take `current` apart but leaves it as it
// found it; it may run more than once in one save, each time on the file as it is then.
using Rewriter = std::function<Rewritten(std::string& current, std::size_t limit)>;

// Saves the file that `name` leads to, or creates it; see above.
IniResult SaveFile(const std::string& name, const Rewriter& rewrite);

} // namespace runtime::inidisk
