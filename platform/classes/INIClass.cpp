#include "platform/classes/INIClass.h"

#include "platform/runtime/IniEntries.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Trace.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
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

// n when `name` is the key of entry n, 1 to `count` ("Sectors_" and n in decimal, any case),
// else 0.
std::int64_t EntryNumber(std::string_view name, std::int32_t count) {
    constexpr std::string_view prefix = "sectors_";
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 10 ||
        name[prefix.size()] == '0')
        return 0;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != prefix[i])
            return 0;
    std::int64_t n = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n <= count ? n : 0;
}

INIClass::WarningSink& Sink() {
    static INIClass::WarningSink sink;
    return sink;
}

void Warn(std::string_view line) {
    if (const auto& sink = Sink()) {
        sink(line);
        return;
    }
    const std::string text = "INIClass: warning: " + std::string(line) + "\n";
    std::fputs(text.c_str(), stderr);
}

} // namespace

INIClass::WarningSink INIClass::SetWarningSink(WarningSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

INIClass::INIClass() {
    runtime::Trace("INIClass.Construct");
}

INIClass::~INIClass() {
    runtime::Trace("INIClass.Destruct");
}

void INIClass::Init(std::string_view fileName, std::int32_t nvType, std::int32_t extraData) {
    std::lock_guard guard(critSect_);
    runtime::Trace("INIClass.Init(", fileName, ",", nvType, ",", extraData, ")");
    fileName_ = Truncated(std::string(fileName), MaxFileName);
    nvType_ = nvType;
    extraData_ = extraData;
    sectors_.emplace();
    reports_ = 0;
    reportedProblem_.reset();
    Fetch();

    runtime::IniReading reading = runtime::ReadIniFile(fileName_);
    ReportProblem(reading.problem);
    reading_ = std::move(reading.file);

    const std::int32_t count = ReadCount();
    const std::vector<std::pair<std::int64_t, std::string_view>> present = EntryTexts(count);
    std::int64_t last = std::max<std::int64_t>(count, 0);
    const std::int64_t bound = static_cast<std::int64_t>(present.size()) + CountMargin;
    if (last > bound) {
        Warn("INI Assert: " + std::string(SectorsKey) + " count " + std::to_string(count) + " in " +
             fileName_ + " is far beyond its " + std::to_string(present.size()) +
             " entries; reading " + std::to_string(bound));
        last = bound;
    }
    std::vector<const std::string_view*> texts(static_cast<std::size_t>(last), nullptr);
    for (const auto& [n, text] : present)
        if (n <= last)
            texts[static_cast<std::size_t>(n - 1)] = &text;
    for (std::int64_t n = 1; n <= last; ++n) {
        const std::string key = std::string(SectorsKey) + "_" + std::to_string(n);
        // Each field reads the key afresh; the reading is one version of the file, so one
        // lookup serves all three, and all of them come from one pass over the section.
        const std::string_view* found = texts[static_cast<std::size_t>(n - 1)];
        const std::string text = Truncated(std::string(found ? *found : Unknown), MaxEntryText);
        Sector entry;
        entry.Family = ReadField(text, key, 1);
        entry.Item = ReadField(text, key, 2);
        entry.Type = ReadField(text, key, 3);
        sectors_->push_back(std::move(entry));
    }
    reading_.reset();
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
    ReportProblem(runtime::WriteIniEntries(SectorsSection, entries, fileName_));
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
    // Init already holds the lock; every lookup takes it again.
    std::lock_guard guard(critSect_);
    const auto value = reading_ ? reading_->Find(SectorsSection, key) : std::nullopt;
    return Truncated(std::string(value ? *value : defaultText), limit);
}

std::int32_t INIClass::ReadCount() const {
    return ParseCount(ReadEntry(SectorsKey, "", MaxCountText));
}

std::vector<std::pair<std::int64_t, std::string_view>>
INIClass::EntryTexts(std::int32_t count) const {
    std::vector<std::pair<std::int64_t, std::string_view>> texts;
    if (!reading_ || count < 1)
        return texts;
    for (const auto& [name, value] : reading_->Entries(SectorsSection))
        if (const std::int64_t n = EntryNumber(name, count))
            texts.emplace_back(n, value);
    return texts;
}

std::string INIClass::ReadField(const std::string& text, const std::string& key, int field) {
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
    std::string line = "consistency check failed";
    if (!message.empty()) {
        line += ": ";
        line += message;
    }
    Warn(line);
}

void INIClass::ReportSummary() {
    if (reports_ <= ReportLimit)
        return;
    Warn(std::to_string(reports_ - ReportLimit) + " more failed consistency checks in " +
         fileName_ + " not shown");
}

void INIClass::ReportProblem(runtime::IniProblem problem) {
    using runtime::IniProblem;
    // A read-only file or directory is the one case the store says nothing about.
    if (problem == IniProblem::None || problem == IniProblem::NotWritable ||
        reportedProblem_ == problem)
        return;
    reportedProblem_ = problem;
    std::string what;
    switch (problem) {
    case IniProblem::None:
    case IniProblem::NotWritable:
        return;
    case IniProblem::NotAFile:
        what = "is not a regular file: not read, not replaced";
        break;
    case IniProblem::TooLarge:
        what = "is larger than " + std::to_string(runtime::MaxIniFileSize / (1024 * 1024)) +
               " MB: not read, not replaced";
        break;
    case IniProblem::Unreadable:
        what = "cannot be read: not replaced";
        break;
    case IniProblem::DanglingLink:
        what = "is a symbolic link that leads to no file: left as it is";
        break;
    case IniProblem::ForeignLink:
        what = "is a symbolic link that, or whose target, belongs to another user: not followed";
        break;
    case IniProblem::ForeignFile:
        what = "belongs to another user: not replaced";
        break;
    }
    Warn(fileName_ + " " + what);
}
