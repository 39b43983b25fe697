/*
 * Checks that settings writes which must not go through leave the disk as it was, and that those
 * which may go through touch just what they should. The first fixture sends the same three writes
 * at read-only files, read-only directories and a directory in the file's place, then compares
 * bytes and directory listings. The second also checks the problem code that reads and writes
 * report, for links, special files, huge files and files of other users. Its last tests cover the
 * clearing of stale temporaries and the two ways of making one.
 */
#include "platform/runtime/IniEntries.h"

#include "platform/runtime/IniDisk.h"
#include "tests/platform/runtime/IniTestDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tests create "Zentavo.INI" but ask for it with a Windows-style prefix, so the primitives
// have to map the backslash path to the same file.
constexpr const char* FileName = ".\\Zentavo.INI";
// CRLF endings make the byte comparisons notice a write that changes line endings as well as one
// that changes a value.
const std::string Old = "[__Dont_Touch_Me__]\r\nSectors=1\r\nSectors_1=a,b,c\r\n";

// Write permission is taken away from every class of user: the tests then behave alike for
// root, whom the kernel lets write anyway, and for everyone else.
constexpr fs::perms NoWriteBits =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

class IniFailureTest : public IniTestDirectory {
protected:
    // Every kind of write, with values that would change the file.
    static void TryEveryWrite() {
        // Against Old, this changes a value from 1 to 0, the next call adds a section, and the
        // last changes one key and adds another. If one of them got through, the bytes would
        // differ.
        runtime::WriteIniEntry("__Dont_Touch_Me__", "Sectors", "0", FileName);
        runtime::WriteIniEntry("New", "k", "v", FileName);
        const std::vector<std::pair<std::string, std::string>> entries{{"Sectors", "2"},
                                                                       {"Sectors_2", "d,e,f"}};
        runtime::WriteIniEntries("__Dont_Touch_Me__", entries, FileName);
    }
};

TEST_F(IniFailureTest, ReadOnlyFileStaysAsItWas) {
    WriteBytes("Zentavo.INI", Old);
    fs::permissions("Zentavo.INI", NoWriteBits, fs::perm_options::remove);
    TryEveryWrite();
    EXPECT_EQ(ReadBytes("Zentavo.INI"), Old);
    // The listing has to match exactly, so a temporary left by a refused write fails the test too.
    EXPECT_EQ(Listing(), std::vector<std::string>{"Zentavo.INI"});
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors", "", FileName), "1");
}

TEST_F(IniFailureTest, ReadOnlyDirectoryKeepsItsFile) {
    WriteBytes("Zentavo.INI", Old);
    fs::permissions(Directory(), NoWriteBits, fs::perm_options::remove);
    TryEveryWrite();
    // Removing entries from a directory needs write permission on it, so the permission is given
    // back before the test ends.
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

// The directory holds a file, so the test would also notice a write that cleared the directory to
// make room. Reading such a name gives the default, like a missing file.
TEST_F(IniFailureTest, DirectoryInTheFilesPlaceIsLeftAlone) {
    fs::create_directory("Zentavo.INI");
    WriteBytes("Zentavo.INI/inside.txt", Old);
    TryEveryWrite();
    EXPECT_TRUE(fs::is_directory("Zentavo.INI"));
    EXPECT_EQ(ReadBytes("Zentavo.INI/inside.txt"), Old);
    EXPECT_EQ(Listing(), std::vector<std::string>{"Zentavo.INI"});
    EXPECT_EQ(runtime::ReadIniEntry("__Dont_Touch_Me__", "Sectors", "none", FileName), "none");
}

// A write creates the file at most, not the folders above it, and a read through a missing folder
// falls back to the default.
TEST_F(IniFailureTest, MissingDirectoryIsNotCreated) {
    runtime::WriteIniEntry("S", "k", "v", ".\\missing\\Zentavo.INI");
    EXPECT_TRUE(Listing().empty());
    EXPECT_EQ(runtime::ReadIniEntry("S", "k", "none", ".\\missing\\Zentavo.INI"), "none");
}

// The first read gives the cache a chance to hold the value 1. If the refused write put its 7
// there before failing on disk, the last read would return 7.
TEST_F(IniFailureTest, AFailedWriteLeavesTheCacheTrue) {
    WriteBytes("Zentavo.INI", Old);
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
    // Giving a file to another user takes root's rights; without them such rows are skipped.
    bool needsRoot = false;
};

// lchown changes a link itself and not its target, which the rows with foreign links depend on. A
// failed ASSERT leaves this helper only, not the calling test.
void GiveAway(const char* name) {
    ASSERT_EQ(::lchown(name, 65534, 65534), 0);
}

class IniHostileTest : public IniTestDirectory {};

// Each row starts from an emptied directory, builds its scene, and compares the directory before
// and after one read and two writes. A file of another user may be read but not written, while a
// foreign link, or an own link to a foreign file, is refused for both.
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
             // A link can be made before its target exists, so the loop is closed by the second
             // call.
             fs::create_symlink("b.ini", "Zentavo.INI");
             fs::create_symlink("Zentavo.INI", "b.ini");
         }, IniProblem::DanglingLink, IniProblem::DanglingLink},
        {"link to a FIFO", [] {
             ASSERT_EQ(::mkfifo("pipe", 0644), 0);
             fs::create_symlink("pipe", "Zentavo.INI");
         }, IniProblem::NotAFile, IniProblem::NotAFile},
        {"file of another user", [] {
             WriteBytes("Zentavo.INI", Old);
             GiveAway("Zentavo.INI");
         }, IniProblem::None, IniProblem::ForeignFile, true},
        {"setuid file of another user", [] {
             WriteBytes("Zentavo.INI", Old);
             GiveAway("Zentavo.INI");
             // Set after the change of owner, because chown can clear the setuid bit.
             ASSERT_EQ(::chmod("Zentavo.INI", 04755), 0);
         }, IniProblem::None, IniProblem::ForeignFile, true},
        {"own link to a file of another user", [] {
             WriteBytes("theirs.ini", Old);
             GiveAway("theirs.ini");
             fs::create_symlink("theirs.ini", "Zentavo.INI");
         }, IniProblem::ForeignLink, IniProblem::ForeignLink, true},
        {"link of another user to an own file", [] {
             WriteBytes("mine.ini", Old);
             fs::create_symlink("mine.ini", "Zentavo.INI");
             GiveAway("Zentavo.INI");
         }, IniProblem::ForeignLink, IniProblem::ForeignLink, true},
        {"own link through a link of another user", [] {
             WriteBytes("mine.ini", Old);
             fs::create_symlink("mine.ini", "theirs.lnk");
             GiveAway("theirs.lnk");
             // The first link is one's own and the foreign one comes second, so a check of the
             // first step alone would miss it.
             fs::create_symlink("theirs.lnk", "Zentavo.INI");
         }, IniProblem::ForeignLink, IniProblem::ForeignLink, true},
    };
    // clang-format on
    for (const HostileCase& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.needsRoot && ::geteuid() != 0) {
            continue;
        }
        for (const std::string& name : Listing()) {
            fs::remove_all(name);
        }
        row.prepare();
        std::vector<std::string> before;
        for (const std::string& name : Listing()) {
            // Name and fingerprint go into one string, so an added, missing or altered entry makes
            // the two lists differ.
            before.push_back(name + " " + Fingerprint(name, 4096));
        }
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
}

// A link's target is resolved from the folder that holds the link, so "real.ini" in
// shared/step.ini means shared/real.ini. The write has to replace that last file: a replacement at
// either link's name would turn the link into a plain file.
TEST_F(IniHostileTest, AnOwnLinkToAnOwnFileIsFollowedThroughAChain) {
    fs::create_directory("shared");
    WriteBytes("shared/real.ini", Old);
    fs::create_symlink("real.ini", "shared/step.ini");
    fs::create_symlink("shared/step.ini", "Zentavo.INI");
    EXPECT_EQ(runtime::WriteIniEntry("__Dont_Touch_Me__", "Sectors", "0", FileName),
              IniProblem::None);
    EXPECT_TRUE(fs::is_symlink("Zentavo.INI"));
    EXPECT_TRUE(fs::is_symlink("shared/step.ini"));
    EXPECT_EQ(ReadBytes("shared/real.ini"),
              "[__Dont_Touch_Me__]\r\nSectors=0\r\nSectors_1=a,b,c\r\n");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"Zentavo.INI", "shared"}));
}

// The file name in a temporary's name must match, and so must the pid pattern; the pid then
// decides. Names of a dead process or of this one are removed, names of another live process stay.
TEST_F(IniHostileTest, AWriteRemovesTemporariesOfRunsThatDied) {
    // A process that has ended: its pid names no live process (until the system reuses it).
    const pid_t dead = ::fork();
    // _exit ends the child without running the exit handlers and stream flushes it inherited from
    // the test program.
    if (dead == 0) {
        ::_exit(0);
    }
    ASSERT_GT(dead, 0);
    // Until it is waited for, an ended child remains as a zombie and its pid still counts as
    // existing.
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string ofDead = ".Zentavo.INI." + std::to_string(dead) + "-0.tmp";
    const std::string ofLive = ".Zentavo.INI." + std::to_string(::getppid()) + "-3.tmp";
    const std::string ofThis = ".Zentavo.INI." + std::to_string(::getpid()) + "-7.tmp";
    WriteBytes(ofDead, "left by a killed run");
    WriteBytes(ofLive, "being written by a running one");
    WriteBytes(ofThis, "left by an earlier process with this pid");
    WriteBytes(".Zentavo.INI.12x-0.tmp", "not the pattern");
    WriteBytes(".Other.INI." + std::to_string(dead) + "-0.tmp", "another file's");
    // The name fits the pattern and the pid is dead, but a directory is not a temporary file and
    // has to stay.
    fs::create_directory(".Zentavo.INI." + std::to_string(dead) + "-1.tmp");
    // ofDead and ofThis are absent here because the write must remove them. Zentavo.INI is present
    // because the same write creates it.
    std::vector<std::string> kept = {".Other.INI." + std::to_string(dead) + "-0.tmp",
                                     ".Zentavo.INI." + std::to_string(dead) + "-1.tmp",
                                     ".Zentavo.INI.12x-0.tmp", ofLive, "Zentavo.INI"};
    if (::geteuid() == 0) {
        const std::string ofOtherUser = ".Zentavo.INI." + std::to_string(dead) + "-2.tmp";
        WriteBytes(ofOtherUser, "another user's");
        GiveAway(ofOtherUser.c_str());
        kept.push_back(ofOtherUser);
    }
    // The names are compared in order, and the one added for root was appended at the end.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(runtime::WriteIniEntry("S", "k", "v", FileName), IniProblem::None);
    EXPECT_EQ(Listing(), kept);
    EXPECT_EQ(ReadBytes("Zentavo.INI"), "[S]\nk=v\n");
}

TEST_F(IniHostileTest, NamedTemporariesWhereUnnamedOnesAreNotUsedGiveTheSameFile) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary" : "named temporary");
        // The switch is state of the whole process, so it is set for each round and turned back on
        // after the loop.
        runtime::inidisk::UseUnnamedTemporaries(unnamed);
        fs::remove("Zentavo.INI");
        EXPECT_EQ(runtime::WriteIniEntry("S", "k", "1", FileName), IniProblem::None);
        // The first write creates the file and the second replaces it. The mode set in between has
        // to reach the replacement whichever kind of temporary is used.
        ASSERT_EQ(::chmod("Zentavo.INI", 0640), 0);
        EXPECT_EQ(runtime::WriteIniEntry("S", "k", "2", FileName), IniProblem::None);
        EXPECT_EQ(ReadBytes("Zentavo.INI"), "[S]\nk=2\n");
        EXPECT_EQ(fs::status("Zentavo.INI").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_EQ(Listing(), std::vector<std::string>{"Zentavo.INI"});
    }
    runtime::inidisk::UseUnnamedTemporaries(true);
}

} // namespace
