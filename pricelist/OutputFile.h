#pragma once

#include <string>
#include <sys/types.h>

namespace pricelist {

// The file a list is written to, which appears or is replaced only whole, at Commit.
//
// Open follows a symbolic link only when it and the file it leads to belong to the user
// running the program (through at most 40 links), and refuses a file of another user and
// anything but a regular file. The content goes to a temporary in the same directory: an
// unnamed one (O_TMPFILE) where the file system has them, which vanishes with the process,
// else ".<file>.<random>.tmp", removed again on every way out that a program can catch. It
// gets the old file's permission bits (without setuid, setgid, sticky) and group, or, for a
// new file, 0666 less the umask. Commit flushes it to disk, names it and exchanges it with
// the old file (or gives it the free name); when what came out is not the file that Open
// checked, it is put back and Commit fails. A destroyed OutputFile that was not committed
// leaves the old file and no temporary; so does an interrupt while an InterruptEndsRun lives.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with `problem` set ("belongs to another user") when the file cannot be written.
    bool Open(const std::string& name, std::string& problem);
    int Descriptor() const { return fd_; }
    bool Commit(std::string& problem);

private:
    bool Resolve(const std::string& name, std::string& problem);
    bool CheckTarget(std::string& problem);
    bool MakeTemporary(std::string& problem);
    bool NameTemporary(std::string& problem);
    bool TakePlace(std::string& problem);
    void Discard();

    std::string directory_;
    std::string base_;
    int directoryFd_ = -1;
    int fd_ = -1;
    bool exists_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    mode_t mode_ = 0;
    gid_t group_ = 0;
    std::string temporaryName_; // once the temporary has a name
    bool committed_ = false;
};

// While one lives, SIGINT, SIGTERM and SIGHUP take their default action (end the program),
// after removing the temporary that an OutputFile has named, if any. The previous handlers
// come back with its destruction. One at a time.
class InterruptEndsRun {
public:
    InterruptEndsRun();
    ~InterruptEndsRun();
    InterruptEndsRun(const InterruptEndsRun&) = delete;
    InterruptEndsRun& operator=(const InterruptEndsRun&) = delete;
};

} // namespace pricelist
