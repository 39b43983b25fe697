#include "platform/runtime/IniEntries.h"

#include "platform/runtime/IniDisk.h"
#include "platform/runtime/IniFile.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <new>
#include <unordered_map>

namespace runtime {
namespace {

using inidisk::Freshness;

// The parsed files, so that reading entry after entry parses a file once.
class IniCache {
public:
    // The current content of `path`: one lstat when the cached copy is proven current, a read
    // and a comparison when it cannot be proven, a read and a parse when the file changed.
    IniReading Current(const std::string& path) {
        const auto cached = files_.find(path);
        if (cached != files_.end()) {
            Cached& entry = cached->second;
            const Freshness freshness = inidisk::Check(path, entry.stamp, entry.seen);
            if (freshness == Freshness::Proven) {
                return {IniProblem::None, entry.file};
            }
            if (freshness == Freshness::Unproven) {
                inidisk::Reading reading = inidisk::ReadFile(path);
                if (reading.exists && reading.text == entry.file->Text()) {
                    entry.stamp = reading.stamp;
                    entry.seen = reading.seen;
                    return {IniProblem::None, entry.file};
                }
                return Load(path, std::move(reading));
            }
        }
        return Load(path, inidisk::ReadFile(path));
    }

    void Forget(const std::string& path) { files_.erase(path); }

    std::mutex& Lock() { return lock_; }

private:
    struct Cached {
        inidisk::FileStamp stamp;
        inidisk::Instant seen;
        std::shared_ptr<const IniFile> file;
    };

    IniReading Load(const std::string& path, inidisk::Reading reading) {
        if (reading.problem != IniProblem::None || !reading.exists) {
            files_.erase(path);
            return {reading.problem, nullptr};
        }
        // A program uses one or two settings files; a bound keeps a stray caller from
        // holding every file it ever touched.
        if (files_.size() >= 16 && !files_.contains(path)) {
            files_.clear();
        }
        auto file = std::make_shared<const IniFile>(std::move(reading.text));
        files_[path] = Cached{reading.stamp, reading.seen, file};
        return {IniProblem::None, std::move(file)};
    }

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

IniResult Write(std::string_view section, const IniFile::EntrySource& entries,
                std::string_view fileName) {
    const std::string path = SystemName(fileName);
    if (path.empty()) {
        return {IniProblem::NotWritable, ENOENT};
    }
    IniCache& cache = Cache();
    const std::lock_guard guard(cache.Lock());
    cache.Forget(path);
    if (entries.Count() == 0) {
        return {};
    }
    // The save reads the file itself, under its lock; a write that changes no value leaves
    // the file as it is.
    return inidisk::SaveFile(path, [&](std::string& current, std::size_t limit) {
        IniFile file(std::move(current));
        IniFile::Rewriting rewriting = file.Rewrite(section, entries, limit);
        current = std::move(file).TakeText();
        if (rewriting.tooLong) {
            return inidisk::Rewritten(std::nullopt);
        }
        return rewriting.text ? inidisk::Rewritten(std::move(*rewriting.text))
                              : inidisk::Rewritten::Same();
    });
}

} // namespace

std::string ReadIniEntry(std::string_view section, std::string_view key,
                         std::string_view defaultText, std::string_view fileName) {
    const std::string path = SystemName(fileName);
    if (path.empty()) {
        return std::string(defaultText);
    }
    IniReading reading;
    {
        IniCache& cache = Cache();
        const std::lock_guard guard(cache.Lock());
        try {
            reading = cache.Current(path);
        } catch (const std::bad_alloc&) {
            cache.Forget(path);
        }
    }
    if (!reading.file) {
        return std::string(defaultText);
    }
    const auto value = reading.file->Find(section, key);
    return std::string(value ? *value : defaultText);
}

IniReading ReadIniFile(std::string_view fileName) {
    const std::string path = SystemName(fileName);
    if (path.empty()) {
        return {};
    }
    IniCache& cache = Cache();
    const std::lock_guard guard(cache.Lock());
    try {
        IniReading reading = cache.Current(path);
        // The caller holds this version as long as it needs it; the cache would keep it alive
        // for the rest of the run.
        cache.Forget(path);
        return reading;
    } catch (const std::bad_alloc&) {
        cache.Forget(path);
        return {IniProblem::OutOfMemory, nullptr};
    }
}

IniResult WriteIniEntry(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view fileName) {
    const IniFile::Entry entry{std::string(key), std::string(value)};
    return WriteIniEntries(section, std::span(&entry, 1), fileName);
}

IniResult WriteIniEntries(std::string_view section,
                          std::span<const std::pair<std::string, std::string>> entries,
                          std::string_view fileName) {
    class Listed : public IniFile::EntrySource {
    public:
        explicit Listed(std::span<const IniFile::Entry> entries) : entries_(entries) {}
        std::size_t Count() const override { return entries_.size(); }
        std::string_view Key(std::size_t index) const override { return entries_[index].first; }
        std::string_view Value(std::size_t index) const override { return entries_[index].second; }

    private:
        std::span<const IniFile::Entry> entries_;
    };
    return Write(section, Listed(entries), fileName);
}

IniResult WriteIniEntries(std::string_view section, const IniFile::EntrySource& entries,
                          std::string_view fileName) {
    return Write(section, entries, fileName);
}

std::filesystem::path ResolveProgramPath(std::string_view fileName) {
    std::string name(fileName);
    std::replace(name.begin(), name.end(), '\\', '/');
    std::filesystem::path path(name);
    if (path.is_relative()) {
        std::error_code error;
        const std::filesystem::path directory = std::filesystem::current_path(error);
        if (!error) {
            path = directory / path;
        }
    }
    return path.lexically_normal();
}

} // namespace runtime
