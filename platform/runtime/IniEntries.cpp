#include "platform/runtime/IniEntries.h"

#include "platform/runtime/IniDisk.h"
#include "platform/runtime/IniFile.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace runtime {
namespace {

using inidisk::FileStamp;
using inidisk::Probe;

// The parsed files, so that reading entry after entry parses a file once. A cached copy is
// used while the file's stamp is unchanged; while the stamp is too fresh to prove that (see
// IsSettled) the file is read again and compared, which costs a read but not a parse.
class IniCache {
public:
    // The current content of `path`, or null with the reason in `probe`.
    const IniFile* Current(const std::string& path, Probe& probe) {
        FileStamp stamp;
        probe = inidisk::StampFile(path, stamp);
        if (probe != Probe::Present) {
            files_.erase(path);
            return nullptr;
        }
        const auto cached = files_.find(path);
        if (cached != files_.end() && cached->second.settled && cached->second.stamp == stamp)
            return &cached->second.file;

        const inidisk::Instant seen = inidisk::Now();
        std::string text;
        probe = inidisk::ReadFile(path, text, stamp);
        if (probe != Probe::Present) {
            files_.erase(path);
            return nullptr;
        }
        const bool settled = inidisk::IsSettled(stamp, seen);
        if (cached != files_.end() && cached->second.file.Text() == text) {
            cached->second.stamp = stamp;
            cached->second.settled = settled;
            return &cached->second.file;
        }
        return &Store(path, stamp, settled, IniFile(std::move(text)));
    }

    const IniFile& Store(const std::string& path, const FileStamp& stamp, bool settled,
                         IniFile file) {
        // A program uses one or two settings files; a bound keeps a stray caller from
        // holding every file it ever touched.
        if (files_.size() >= 16 && !files_.contains(path))
            files_.clear();
        Cached& cached = files_[path];
        cached = Cached{stamp, settled, std::move(file)};
        return cached.file;
    }

    std::mutex& Lock() { return lock_; }

private:
    struct Cached {
        FileStamp stamp;
        bool settled = false;
        IniFile file;
    };

    std::mutex lock_;
    std::unordered_map<std::string, Cached> files_;
};

IniCache& Cache() {
    static IniCache cache;
    return cache;
}

// The name as the system takes it. A relative name is left relative: the system resolves it
// against the current directory at this very access, the place ResolveProgramPath names,
// without the cost of asking for the directory's name on every read. The cached copy of a
// file is tied to its device and inode, so a name that now means another file is reloaded.
std::string SystemName(std::string_view fileName) {
    std::string name(fileName);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

void Write(std::string_view section, std::span<const IniFile::Entry> entries,
           std::string_view fileName) {
    const std::string path = SystemName(fileName);
    if (path.empty())
        return;
    IniCache& cache = Cache();
    const std::lock_guard guard(cache.Lock());
    Probe probe = Probe::Missing;
    const IniFile* current = cache.Current(path, probe);
    // A file that exists but cannot be read must not be replaced by one holding only this write.
    if (probe == Probe::Unreadable)
        return;
    static const IniFile empty;
    if (entries.empty())
        return;
    std::optional<std::string> text = (current ? *current : empty).Rewrite(section, entries);
    // A write that changes no value still replaces the file, as the program's settings are
    // written back on every run.
    if (!text)
        text = current->Text();
    FileStamp stamp;
    if (!inidisk::ReplaceFile(path, *text, stamp))
        return;
    const bool settled = inidisk::IsSettled(stamp, inidisk::Now());
    cache.Store(path, stamp, settled, IniFile(std::move(*text)));
}

} // namespace

std::string ReadIniEntry(std::string_view section, std::string_view key,
                         std::string_view defaultText, std::string_view fileName) {
    const std::string path = SystemName(fileName);
    if (path.empty())
        return std::string(defaultText);
    IniCache& cache = Cache();
    const std::lock_guard guard(cache.Lock());
    Probe probe = Probe::Missing;
    const IniFile* file = cache.Current(path, probe);
    if (!file)
        return std::string(defaultText);
    const auto value = file->Find(section, key);
    return std::string(value ? *value : defaultText);
}

void WriteIniEntry(std::string_view section, std::string_view key, std::string_view value,
                   std::string_view fileName) {
    const IniFile::Entry entry{std::string(key), std::string(value)};
    Write(section, std::span(&entry, 1), fileName);
}

void WriteIniEntries(std::string_view section,
                     std::span<const std::pair<std::string, std::string>> entries,
                     std::string_view fileName) {
    Write(section, entries, fileName);
}

std::filesystem::path ResolveProgramPath(std::string_view fileName) {
    std::string name(fileName);
    std::replace(name.begin(), name.end(), '\\', '/');
    std::filesystem::path path(name);
    if (path.is_relative()) {
        std::error_code error;
        const std::filesystem::path directory = std::filesystem::current_path(error);
        if (!error)
            path = directory / path;
    }
    return path.lexically_normal();
}

} // namespace runtime
