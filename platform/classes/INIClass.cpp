#include "platform/classes/INIClass.h"

#include "platform/runtime/IniEntries.h"
#include "platform/runtime/Trace.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

namespace {

// Leading blanks, an optional sign, then the leading digits; saturates at the int32 range.
std::int32_t ParseCount(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) {
            value = limit + (negative ? 1 : 0);
            break;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string Truncated(std::string text, std::size_t limit) {
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

} // namespace

INIClass::INIClass() {
    runtime::Trace("INIClass.Construct");
}

INIClass::~INIClass() {
    runtime::Trace("INIClass.Destruct");
}

void INIClass::Init(std::string_view fileName, std::int32_t nvType, std::int32_t extraData) {
    std::lock_guard guard(critSect_);
    runtime::Trace("INIClass.Init(" + std::string(fileName) + "," + std::to_string(nvType) + "," +
                   std::to_string(extraData) + ")");
    fileName_ = Truncated(std::string(fileName), MaxFileName);
    nvType_ = nvType;
    extraData_ = extraData;
    sectors_.emplace();
    reports_ = 0;
    Fetch();

    const std::int32_t count = ReadCount();
    const bool trusted = CountFitsFile(count);
    for (std::int64_t n = 1; n <= count; ++n) {
        const std::string key = std::string(SectorsKey) + "_" + std::to_string(n);
        if (!trusted && ReadEntry(key, Unknown, MaxEntryText) == Unknown) {
            Report("INI Assert: " + std::string(SectorsKey) + " count " + std::to_string(count) +
                   " is more than " + fileName_ + " can hold; read " + std::to_string(n - 1) +
                   " entries up to the first missing key " + key);
            break;
        }
        Sector entry;
        entry.Family = ReadField(key, 1);
        entry.Item = ReadField(key, 2);
        entry.Type = ReadField(key, 3);
        sectors_->push_back(std::move(entry));
    }
    ReportSummary();
}

void INIClass::Fetch() {}

void INIClass::Update() {
    runtime::Trace("INIClass.Update");
}

void INIClass::Kill() {
    std::lock_guard guard(critSect_);
    runtime::Trace("INIClass.Kill");
    if (!sectors_)
        return;
    // One pass through the primitive, with the bytes that one write per key would give.
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(sectors_->size() + 1);
    entries.emplace_back(SectorsKey, std::to_string(sectors_->size()));
    std::size_t n = 0;
    for (const Sector& entry : *sectors_)
        entries.emplace_back(std::string(SectorsKey) + "_" + std::to_string(++n),
                             entry.Family + "," + entry.Item + "," + entry.Type);
    runtime::WriteIniEntries(SectorsSection, entries, fileName_);
    sectors_.reset();
}

std::string INIClass::FileName() const {
    std::lock_guard guard(critSect_);
    return fileName_;
}

std::int32_t INIClass::NVType() const {
    std::lock_guard guard(critSect_);
    return nvType_;
}

std::int32_t INIClass::ExtraData() const {
    std::lock_guard guard(critSect_);
    return extraData_;
}

std::optional<std::vector<INIClass::Sector>> INIClass::Sectors() const {
    std::lock_guard guard(critSect_);
    return sectors_;
}

std::string INIClass::ReadEntry(std::string_view key, std::string_view defaultText,
                                std::size_t limit) const {
    // Init already holds the lock; every file access takes it again.
    std::lock_guard guard(critSect_);
    return Truncated(runtime::ReadIniEntry(SectorsSection, key, defaultText, fileName_), limit);
}

std::int32_t INIClass::ReadCount() const {
    return ParseCount(ReadEntry(SectorsKey, "", MaxCountText));
}

bool INIClass::CountFitsFile(std::int32_t count) const {
    std::error_code error;
    const auto size = std::filesystem::file_size(runtime::ResolveProgramPath(fileName_), error);
    if (error)
        return count <= 0;
    return static_cast<std::uintmax_t>(count) <= size / 10;
}

std::string INIClass::ReadField(const std::string& key, int field) {
    const std::string text = ReadEntry(key, Unknown, MaxEntryText);
    if (text == Unknown) {
        Report("INI Assert: Could not find " + key + " in sector " + std::string(SectorsSection) +
               " of " + fileName_);
        // The default stands for the whole entry: every field reads it, with no comma checks.
        return std::string(Unknown);
    }
    std::size_t start = 0;
    for (int skip = 1; skip < field; ++skip) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            Report("");
            start = 0;
        } else {
            start = comma + 1;
        }
    }
    const std::size_t end = text.find(',', start);
    return Truncated(text.substr(start, end == std::string::npos ? end : end - start), MaxField);
}

void INIClass::Report(std::string_view message) {
    if (++reports_ > ReportLimit)
        return;
    std::string line = "INIClass: warning: consistency check failed";
    if (!message.empty()) {
        line += ": ";
        line += message;
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

void INIClass::ReportSummary() {
    if (reports_ <= ReportLimit)
        return;
    const std::string line = "INIClass: warning: " + std::to_string(reports_ - ReportLimit) +
                             " more failed consistency checks in " + fileName_ + " not shown\n";
    std::fputs(line.c_str(), stderr);
}
