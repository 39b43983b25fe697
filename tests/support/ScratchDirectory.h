#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// A fresh temporary directory that is the current directory while the object lives, so a
// test or benchmark never sees the user's files; the previous directory comes back
// afterwards and the directory is removed with everything in it. The one such helper of
// the tests (plain C++, so benchmarks and tests without Qt use it too).
class ScratchDirectory {
public:
    ScratchDirectory() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zentavo-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
        // Give back write permission that a test took away, so everything can be removed.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
        std::filesystem::remove_all(path_, error);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Names in the directory itself, sorted: shows a temporary file left behind.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// Exact bytes, no line-ending translation. False when the file could not be written.
inline bool WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

// The file's bytes, or "<missing>" when there is no such file.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "<missing>";
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of `size` bytes that takes no room on disk: a hole from start to end. Sizes past 4 GB
// need a 64-bit off_t, which a 32-bit build has with large-file support only.
static_assert(sizeof(off_t) == 8, "build with -D_FILE_OFFSET_BITS=64");
inline bool WriteSparseFile(const std::filesystem::path& path, std::int64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    return ::close(fd) == 0 && ok;
}

// What identifies the file or link at `path`, not followed, and its bytes when it is a regular
// file smaller than `smallBelow`; "<missing>" when nothing is there. Equal before and after
// means nothing was replaced, moved or changed in its place.
inline std::string Fingerprint(const std::filesystem::path& path, off_t smallBelow) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return "<missing>";
    }
    std::string print = std::to_string(info.st_ino) + " " + std::to_string(info.st_mode) + " " +
                        std::to_string(info.st_uid) + " " + std::to_string(info.st_size);
    if (S_ISREG(info.st_mode) && info.st_size < smallBelow) {
        print += " " + ReadFile(path);
    }
    return print;
}
