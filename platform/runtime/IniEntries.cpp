/*
 * Reads and writes settings entries by joining the IniFile parser to the inidisk layer. A read
 * loads the whole file through ReadIniFile and looks the key up in the parsed result. The writing
 * functions meet in Write, which gives SaveFile a callback that turns the current text into the
 * new one. No parsed file is cached here, so a read reflects the disk at that call.
 */
#include "platform/runtime/IniEntries.h"

#include "platform/runtime/IniDisk.h"
#include "platform/runtime/IniFile.h"

#include <algorithm>
#include <cerrno>
#include <new>

namespace runtime {
namespace {

// The name as the system takes it. A relative name is left relative: the system resolves it
// against the current directory at this very access, the place ResolveProgramPath names,
// without the cost of asking for the directory's name on every read.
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
    // An empty list succeeds without touching the disk, so it creates no file; an empty name has
    // already failed by then.
    if (entries.Count() == 0) {
        return {};
    }
    // The save reads the file itself, under its lock; a write that changes no value leaves
    // the file as it is.
    return inidisk::SaveFile(path, [&](std::string& current, std::size_t limit) {
        IniFile file(std::move(current));
        IniFile::Rewriting rewriting = file.Rewrite(section, entries, limit);
        // The text moved into the parser goes back before any return, because SaveFile needs
        // `current` as it was and may run this callback again.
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
    const IniReading reading = ReadIniFile(fileName);
    // A problem, a missing file and a missing key all end in the default; an entry found with an
    // empty value does not.
    const auto value = reading.file ? reading.file->Find(section, key) : std::nullopt;
    return std::string(value ? *value : defaultText);
}

IniReading ReadIniFile(std::string_view fileName) {
    const std::string path = SystemName(fileName);
    if (path.empty()) {
        return {};
    }
    try {
        inidisk::Reading reading = inidisk::ReadFile(path);
        if (reading.problem != IniProblem::None || !reading.exists) {
            // A missing file gives None with a null pointer, so callers must test `file`, not just
            // `problem`.
            return {reading.problem, nullptr};
        }
        return {IniProblem::None, std::make_shared<const IniFile>(std::move(reading.text))};
    } catch (const std::bad_alloc&) {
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
    // Presents the span as an EntrySource without copying it, so the caller's pairs must outlive
    // the write. Indexes are unchecked and must stay below Count().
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
    // Normalising works on the text alone: in /opt/x, "cfg\..\app.ini" becomes "/opt/x/app.ini",
    // even if cfg is a link. If the current directory is unavailable, the result stays relative.
    return path.lexically_normal();
}

} // namespace runtime
