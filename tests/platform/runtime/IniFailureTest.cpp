/*
 * Puts settings reads and writes in front of files they cannot or must not change, and checks both
 * the reported problem and what is left on disk. The first fixture takes write permission away or
 * puts something else in the file's place; the second runs a table of links, special files and
 * foreign owners through the same three calls. Where the directory's listing is compared, a stray
 * temporary shows up just as a changed file does. The last tests cover writes that succeed:
 * through links, next to temporaries of killed saves, and with either kind of temporary.
 */
#include "platform/runtime/IniEntries.h"

#include "platform/runtime/IniDisk.h"
#include "platform/runtime/IniDiskSeams.h"
#include "tests/platform/runtime/IniTestDirectory.h"
#include "tests/support/RowsNotRunHere.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* FileName = ".\\Zentavo.INI";
// The lines end in CR LF, so the texts expected after a successful write also show that new lines
// take the file's own ending.
const std::string Old = "[__Dont_Touch_Me__]\r\nSectors=1\r\nSectors_1=a,b,c\r\n";

// Write permission is taken away from every class of user: the tests then behave alike for
// root, whom the kernel lets write anyway, and for everyone else.
constexpr fs::perms NoWriteBits =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

class IniFailureTest : public IniTestDirectory {
protected:
    // Every kind of write, with values that would change the file.
    static void TryEveryWrite() {
        // The three calls change an existing value, add a section, and change one key while adding
        // another. Their results are dropped here because the callers judge by what is on disk.
        runtime::WriteIniEntry("__Dont_Touch_Me__", "Sectors", "0", FileName);
        runtime::WriteIniEntry("New", "k", "v", FileName);
        const std::vector<std::pair<std::string, std::string>> entries{{"Sectors", "2"},
                                                                       {"Sectors_2", "d,e,f"}};
        runtime::WriteIniEntries("__Dont_Touch_Me__", entries, FileName);
    }
};

TEST_F(IniFailureTest, ReadOnlyFileStaysAsItWas) {
    WriteBytes("Zentavo.INI", Old);
    // The constant holds the write bits themselves; it is the remove option that clears them.
    // Without that option the file would be left with nothing but write permission.
    fs::permissions("Zentavo.INI", NoWriteBits, fs::perm_options::remove);
    TryEveryWrite();
    EXPECT_EQ(ReadBytes("Zentavo.INI"), Old);
    EXPECT_EQ(Listing(), std::vector<std::string>{"Zentavo.INI"});
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors", "", FileName), "1");
}

TEST_F(IniFailureTest, ReadOnlyDirectoryKeepsItsFile) {
    WriteBytes("Zentavo.INI", Old);
    // Only the directory loses its write bits. The file itself stays writable, so a write that
    // fell back to changing it in place would be caught.
    fs::permissions(Directory(), NoWriteBits, fs::perm_options::remove);
    TryEveryWrite();
    // Without this bit an ordinary user could not delete the directory's entries afterwards.
    fs::permissions(Directory(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadBytes("Zentavo.INI"), Old);
    EXPECT_EQ(Listing(), std::vector<std::string>{"Zentavo.INI"});
}

TEST_F(IniFailureTest, ReadOnlyDirectoryGetsNoNewFile) {
    fs::permissions(Directory(), NoWriteBits, fs::perm_options::remove);
    TryEveryWrite();
    fs::permissions(Directory(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(Listing().empty());
}

TEST_F(IniFailureTest, DirectoryInTheFilesPlaceIsLeftAlone) {
    fs::create_directory("Zentavo.INI");
    // The file inside holds valid settings text, so a change to it or its loss would show.
    WriteBytes("Zentavo.INI/inside.txt", Old);
    TryEveryWrite();
    EXPECT_TRUE(fs::is_directory("Zentavo.INI"));
    EXPECT_EQ(ReadBytes("Zentavo.INI/inside.txt"), Old);
    EXPECT_EQ(Listing(), std::vector<std::string>{"Zentavo.INI"});
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors", "none", FileName), "none");
}

TEST_F(IniFailureTest, MissingDirectoryIsNotCreated) {
    runtime::WriteIniEntry("S", "k", "v", ".\\missing\\Zentavo.INI");
    EXPECT_TRUE(Listing().empty());
    EXPECT_EQ(runtime::ReadIniEntry("S", "k", "none", ".\\missing\\Zentavo.INI"), "none");
}

TEST_F(IniFailureTest, AFailedWriteLeavesTheCacheTrue) {
    WriteBytes("Zentavo.INI", Old);
    // This read comes first so that there is a remembered value. The refused write of 7 must not
    // end up in it, or the next read would report a value the disk never had.
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors", "", FileName), "1");
    fs::permissions("Zentavo.INI", NoWriteBits, fs::perm_options::remove);
    runtime::WriteIniEntry("__Dont_Touch_Me__", "Sectors", "7", FileName);
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors", "", FileName), "1");
}

using runtime::IniProblem;

// What a settings name can be besides a file of one's own, and what the primitives do.
struct HostileCase {
    const char* name;
    std::function<void()> prepare;
    IniProblem read;  // what a whole-file read reports
    IniProblem write; // what a write reports
    // Set for the rows that change an owner, which an ordinary user may not do.
    bool needsRoot = false;
};

// lchown changes a link itself and not what it points to; the rows about links of another user
// depend on that.
void GiveAway(const char* name) {
    ASSERT_EQ(::lchown(name, 65534, 65534), 0);
}

class IniHostileTest : public IniTestDirectory {};

TEST_F(IniHostileTest, NamesThatAreNotOnesOwnFileAreLeftAlone) {
    // clang-format off
    const HostileCase cases[] = {
        {"directory", [] { fs::create_directory("Zentavo.INI"); },
         IniProblem::NotAFile, IniProblem::NotAFile},
        {"FIFO, never waited on", [] { ASSERT_EQ(::mkfifo("Zentavo.INI", 0644), 0); },
         IniProblem::NotAFile, IniProblem::NotAFile},
        {"sparse file of 100 GB", [] { ASSERT_TRUE(WriteSparseFile("Zentavo.INI", 100LL << 30)); },
         IniProblem::TooLarge, IniProblem::TooLarge},
        {"one byte over the bound", [] { ASSERT_TRUE(WriteSparseFile("Zentavo.INI", runtime::MaxIniFileSize + 1)); },
         IniProblem::TooLarge, IniProblem::TooLarge},
        {"dangling link", [] { fs::create_symlink("nowhere", "Zentavo.INI"); },
         IniProblem::DanglingLink, IniProblem::DanglingLink},
        {"link to itself", [] { fs::create_symlink("Zentavo.INI", "Zentavo.INI"); },
         IniProblem::DanglingLink, IniProblem::DanglingLink},
        {"loop of two links", [] {
             // A link may be made before its target exists, so the loop is closed by the second
             // call. Following it never reaches a file, and it is reported like a dangling link.
             fs::create_symlink("b.ini", "Zentavo.INI");
             fs::create_symlink("Zentavo.INI", "b.ini");
         }, IniProblem::DanglingLink, IniProblem::DanglingLink},
        {"link to a FIFO", [] {
             // Opening a FIFO for reading normally waits for a writer, so a plain open through
             // this link would hang the test.
             ASSERT_EQ(::mkfifo("pipe", 0644), 0);
             fs::create_symlink("pipe", "Zentavo.INI");
         }, IniProblem::NotAFile, IniProblem::NotAFile},
        {"file of another user", [] {
             // The one kind of refusal that differs between the calls: the settings of another
             // user's file are still read, but a write must not replace it.
             WriteBytes("Zentavo.INI", Old);
             GiveAway("Zentavo.INI");
         }, IniProblem::None, IniProblem::ForeignFile, true},
        {"setuid file of another user", [] {
             WriteBytes("Zentavo.INI", Old);
             GiveAway("Zentavo.INI");
             // The mode is set after the owner because Linux clears the setuid bit of an
             // executable file when its owner changes.
             ASSERT_EQ(::chmod("Zentavo.INI", 04755), 0);
         }, IniProblem::None, IniProblem::ForeignFile, true},
        {"own link to a file of another user", [] {
             WriteBytes("theirs.ini", Old);
             GiveAway("theirs.ini");
             // The same foreign file that can be read under its own name is refused, even for
             // reading, once a link leads to it.
             fs::create_symlink("theirs.ini", "Zentavo.INI");
         }, IniProblem::ForeignLink, IniProblem::ForeignLink, true},
        {"link of another user to an own file", [] {
             WriteBytes("mine.ini", Old);
             fs::create_symlink("mine.ini", "Zentavo.INI");
             // Only the link changes hands; mine.ini still belongs to the user running the test.
             GiveAway("Zentavo.INI");
         }, IniProblem::ForeignLink, IniProblem::ForeignLink, true},
        {"own link through a link of another user", [] {
             WriteBytes("mine.ini", Old);
             fs::create_symlink("mine.ini", "theirs.lnk");
             GiveAway("theirs.lnk");
             // The first link and the final file are the user's own and only the middle step is
             // foreign, so checking just the two ends would miss it.
             fs::create_symlink("theirs.lnk", "Zentavo.INI");
         }, IniProblem::ForeignLink, IniProblem::ForeignLink, true},
    };
    // clang-format on
    RowsNotRunHere notRun("they need root");
    for (const HostileCase& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.needsRoot && ::geteuid() != 0) {
            notRun.Add(row.name);
            continue;
        }
        // The rows share one directory, so each starts by emptying it. remove_all deletes a link
        // without touching its target and also takes directories that are not empty.
        for (const std::string& name : Listing()) {
            fs::remove_all(name);
        }
        row.prepare();
        // Name and fingerprint go into one string, so an added name, a missing one or a changed
        // fingerprint each make the two lists differ.
        std::vector<std::string> before;
        for (const std::string& name : Listing()) {
            before.push_back(name + " " + Fingerprint(name, 4096));
        }
        // The read and both writes run on the same prepared state. Since a refused write changes
        // nothing, the second write must report the same problem as the first.
        EXPECT_EQ(runtime::ReadIniFile(FileName).problem, row.read);
        EXPECT_EQ(runtime::WriteIniEntry("__Dont_Touch_Me__", "Sectors", "0", FileName), row.write);
        const std::vector<std::pair<std::string, std::string>> entries{{"Sectors", "1"}};
        EXPECT_EQ(runtime::WriteIniEntries("New", entries, FileName), row.write);
        std::vector<std::string> after;
        for (const std::string& name : Listing()) {
            after.push_back(name + " " + Fingerprint(name, 4096));
        }
        EXPECT_EQ(after, before);
    }
    // Names the skipped rows, so that a run without root does not pass for a full one.
    notRun.Report();
}

TEST_F(IniHostileTest, AnOwnLinkToAnOwnFileIsFollowedThroughAChain) {
    fs::create_directory("shared");
    WriteBytes("shared/real.ini", Old);
    // A link's target counts from the directory the link is in: "real.ini" here means
    // shared/real.ini. Resolving it from the current directory would find nothing.
    fs::create_symlink("real.ini", "shared/step.ini");
    fs::create_symlink("shared/step.ini", "Zentavo.INI");
    EXPECT_EQ(runtime::WriteIniEntry("__Dont_Touch_Me__", "Sectors", "0", FileName),
              IniProblem::None);
    // The new content must replace the file at the end of the chain. Renaming a temporary over the
    // first name would turn the link into a plain file and leave real.ini old.
    EXPECT_TRUE(fs::is_symlink("Zentavo.INI"));
    EXPECT_TRUE(fs::is_symlink("shared/step.ini"));
    EXPECT_EQ(ReadBytes("shared/real.ini"),
              "[__Dont_Touch_Me__]\r\nSectors=0\r\nSectors_1=a,b,c\r\n");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"Zentavo.INI", "shared"}));
}

// A temporary's name as a save gives it: 64 random bits, then the inode and print of the new
// file (no print while it is being written) and of the file it was to replace, or the random
// bits alone while it is being made.
struct Marks {
    std::uint64_t made = 0;
    // Zero means that there is no print yet, so Marks{inode} alone describes a new file that is
    // still being written.
    std::uint64_t madePrint = 0;
    std::uint64_t replaces = 0;
    std::uint64_t replacedPrint = 0;
};

// Each number is padded to 16 hex digits: TemporaryName(3) gives
// ".Zentavo.INI.0000000000000003.tmp". With marks there are five such fields joined by dashes, 101
// characters in all, which fits the buffer.
std::string TemporaryName(std::uint64_t random, std::optional<Marks> marks = {}) {
    char name[128];
    if (marks) {
        std::snprintf(name, sizeof name, ".Zentavo.INI.%016llx-%016llx-%016llx-%016llx-%016llx.tmp",
                      static_cast<unsigned long long>(random),
                      static_cast<unsigned long long>(marks->made),
                      static_cast<unsigned long long>(marks->madePrint),
                      static_cast<unsigned long long>(marks->replaces),
                      static_cast<unsigned long long>(marks->replacedPrint));
    } else {
        std::snprintf(name, sizeof name, ".Zentavo.INI.%016llx.tmp",
                      static_cast<unsigned long long>(random));
    }
    return name;
}

std::uint64_t InodeOf(const std::string& name) {
    // lstat gives the inode of the name itself, even where the name is a link.
    struct stat info {};
    EXPECT_EQ(::lstat(name.c_str(), &info), 0) << name;
    return info.st_ino;
}

// Killed saves leave temporaries; the clean-up removes those that no running save holds (by
// their lock, never by a process id, which another PID namespace reuses) and that are
// provably a save's own: still, inode and print, the file their name says they were made as
// or were to replace. What else bears such a name may hold another program's bytes, and stays.
TEST_F(IniHostileTest, AWriteRemovesOnlyTemporariesNoSaveHoldsThatAreProvablyItsOwn) {
    WriteBytes("Zentavo.INI", Old);
    // Taken before the write, which puts a new file in place. One row below needs a name that
    // points to this inode while its file has another.
    const std::uint64_t old = InodeOf("Zentavo.INI");
    std::vector<std::string> removed;
    std::vector<std::string> kept = {"Zentavo.INI"};
    using runtime::inidisk::PrintOfFile;
    // Places `bytes` under the name `name` gives, told the file's inode and print; `then`
    // changes it afterwards.
    const auto place = [](const std::string& bytes, std::vector<std::string>& list,
                          const std::function<std::string(std::uint64_t, std::uint64_t)>& name,
                          const char* then = nullptr) {
        // A file's inode and print are known only once it exists, yet its final name must contain
        // them. So it is written under a neutral name and then renamed, which keeps the inode and
        // the bytes.
        WriteBytes("placing", bytes);
        list.push_back(name(InodeOf("placing"), PrintOfFile("placing")));
        fs::rename("placing", list.back());
        if (then != nullptr) {
            // Appending after the rename keeps the inode but changes the content, so the print in
            // the name no longer fits the file.
            std::FILE* file = std::fopen(list.back().c_str(), "a");
            std::fputs(then, file);
            std::fclose(file);
        }
    };
    // The first pair of marks fits the file and the second pair, 99 and 5, does not. One fitting
    // pair is enough for removal.
    place("new settings of a killed save", removed, [](std::uint64_t inode, std::uint64_t print) {
        return TemporaryName(1, Marks{inode, print, 99, 5});
    });
    // With a print of zero the inode alone has to fit, since the content of a half-written file
    // cannot be foretold.
    place("being written by a killed save", removed, [](std::uint64_t inode, std::uint64_t) {
        return TemporaryName(10, Marks{inode, 0, 99, 5});
    });
    // Here the second pair fits: the file is the old version that the save had moved aside.
    place("the file a killed save took out", removed, [](std::uint64_t inode, std::uint64_t print) {
        return TemporaryName(2, Marks{98, 7, inode, print});
    });
    // A name with the random bits alone proves nothing about the content, so it counts only while
    // the file is empty. The row with the same kind of name and some text in it is kept.
    place("", removed, [](std::uint64_t, std::uint64_t) { return TemporaryName(3); });
    place("another program's, which a save took out and could not put back", kept,
          [old](std::uint64_t, std::uint64_t print) {
              // The print is the file's own but the inode is that of Zentavo.INI, so neither pair
              // fits as a whole and the file stays.
              return TemporaryName(4, Marks{97, 7, old, print});
          });
    place(
        "the file read, which a save took out and could not put back, written to since", kept,
        [](std::uint64_t inode, std::uint64_t print) {
            return TemporaryName(11, Marks{96, 7, inode, print});
        },
        "late=1\n");
    place(
        "a new file another program wrote into while it was in place", kept,
        [](std::uint64_t inode, std::uint64_t print) {
            return TemporaryName(12, Marks{inode, print, 95, 7});
        },
        "logged=1\n");
    place("not empty, so not one being made", kept,
          [](std::uint64_t, std::uint64_t) { return TemporaryName(5); });
    // The marks would allow removal, as in the row being written by a killed save. Only the lock
    // taken next keeps this file.
    place("of a save that runs, in this or another PID namespace", kept,
          [](std::uint64_t inode, std::uint64_t) { return TemporaryName(6, Marks{inode}); });
    // Must follow its place() call directly, because kept.back() is the file just placed. A flock
    // belongs to the open file description, so it also stands against a second open in this same
    // process, and it lasts until the descriptor is closed after the write.
    const int running = ::open(kept.back().c_str(), O_RDONLY);
    ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);
    // The x is not a hex digit, and the fields are too short.
    place("not the pattern", kept,
          [](std::uint64_t, std::uint64_t) { return std::string(".Zentavo.INI.12x-0.tmp"); });
    place("of a name in an older pattern", kept, [](std::uint64_t, std::uint64_t) {
        return std::string(".Zentavo.INI.4194305-0123456789abcdef.tmp");
    });
    place("of a name in the pattern before prints", kept, [](std::uint64_t inode, std::uint64_t) {
        // The first 13 characters of a temporary's name are ".Zentavo.INI.", so substr(13, 16)
        // cuts out the first field. The result has three fields, where the current pattern has one
        // or five.
        return ".Zentavo.INI.0000000000000001-" + TemporaryName(0).substr(13, 16) + "-" +
               TemporaryName(inode).substr(13, 16) + ".tmp";
    });
    place("another file's", kept, [](std::uint64_t inode, std::uint64_t) {
        // Only the prefix is swapped. The inode still fits, so the file stays just because it
        // belongs to another settings name.
        return ".Other.INI." +
               TemporaryName(7, Marks{inode}).substr(std::string(".Zentavo.INI.").size());
    });
    // An empty directory under a name that would let an empty file be removed.
    fs::create_directory(TemporaryName(8));
    kept.push_back(TemporaryName(8));
    if (::geteuid() == 0) {
        // Inode and pattern fit here, so the owner alone decides.
        place("another user's", kept,
              [](std::uint64_t inode, std::uint64_t) { return TemporaryName(9, Marks{inode}); });
        GiveAway(kept.back().c_str());
    }
    // Listing() gives its names in sorted order, and the two lists are compared element by
    // element.
    std::sort(kept.begin(), kept.end());
    // Run at once, before the write, and after the last change of owner and content.
    const std::vector<std::string> before = [&] {
        std::vector<std::string> prints;
        for (const std::string& name : kept) {
            prints.push_back(name + " " + Fingerprint(name, 4096));
        }
        return prints;
    }();

    // This single write does the whole clean-up. It must succeed although some temporaries cannot
    // be removed.
    EXPECT_EQ(runtime::WriteIniEntry("S", "k", "v", FileName), IniProblem::None);
    ::close(running);
    std::vector<std::string> after;
    for (const std::string& name : Listing()) {
        after.push_back(name + " " + Fingerprint(name, 4096));
    }
    // The write changes the settings file itself, so its line is left out on both sides and its
    // text is checked on its own. The space after the name ends the match there.
    std::erase_if(after, [](const std::string& line) { return line.starts_with("Zentavo.INI "); });
    std::vector<std::string> expected = before;
    std::erase_if(expected,
                  [](const std::string& line) { return line.starts_with("Zentavo.INI "); });
    // The names in the other list need no check of their own: one that survived would be an extra
    // line here.
    EXPECT_EQ(after, expected);
    EXPECT_EQ(ReadBytes("Zentavo.INI"), Old + "\r\n[S]\r\nk=v\r\n");
}

TEST_F(IniHostileTest, NamedTemporariesWhereUnnamedOnesAreNotUsedGiveTheSameFile) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary" : "named temporary");
        runtime::inidisk::UseUnnamedTemporaries(unnamed);
        // Each round starts without the file, so the first write creates it and the second
        // replaces it. Removing a missing file is not an error.
        fs::remove("Zentavo.INI");
        EXPECT_EQ(runtime::WriteIniEntry("S", "k", "1", FileName), IniProblem::None);
        // The second write puts a new file in place, which must take over the mode 0640 instead of
        // getting a default one.
        ASSERT_EQ(::chmod("Zentavo.INI", 0640), 0);
        EXPECT_EQ(runtime::WriteIniEntry("S", "k", "2", FileName), IniProblem::None);
        EXPECT_EQ(ReadBytes("Zentavo.INI"), "[S]\nk=2\n");
        EXPECT_EQ(fs::status("Zentavo.INI").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_EQ(Listing(), std::vector<std::string>{"Zentavo.INI"});
    }
    // The choice outlives the test, so it is put back for those that run later in this process.
    runtime::inidisk::UseUnnamedTemporaries(true);
}

} // namespace
