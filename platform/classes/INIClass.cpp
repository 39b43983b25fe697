/*
 * Keeps a numbered list of three-field entries between runs. Init reads the file into one
 * snapshot, bounds the stored count by the keys present, and cuts each entry into fields that are
 * joined again in one long string with an end offset for each entry. Kill streams that string back
 * through ListSource, which makes keys and values on demand. The private steps rely on the lock
 * that Init or Kill holds, and an engaged `list_` is what marks the store as open. Failed checks
 * and file problems are warned about and do not stop the work.
 */
#include "platform/classes/INIClass.h"

#include "platform/runtime/IniEntries.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Trace.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <malloc.h>
#include <new>
#include <utility>

namespace {

// Leading blanks, an optional sign, then the leading digits; saturates at the int32 range.
std::int32_t ParseCount(std::string_view text) {
    std::size_t i = 0;
    // The blanks of the C locale whatever the user's: isspace follows LC_CTYPE.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    // One sign at most: in "+-5" the minus is no digit, so the text reads 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i++] == '-';
    }
    std::int64_t value = 0;
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so `value` never goes beyond ten times the limit plus nine,
        // which 64 bits hold easily. "99999999999" gives 2147483647 and "-99999999999" gives
        // -2147483648.
        if (value > limit) {
            value = limit + (negative ? 1 : 0);
            break;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string Truncated(std::string text, std::size_t limit) {
    if (text.size() > limit) {
        text.resize(limit);
    }
    return text;
}

// n when `name` is the key of entry n, 1 to `count` ("Sectors_" and n in decimal, any case),
// else 0.
std::int64_t EntryNumber(std::string_view name, std::int32_t count) {
    constexpr std::string_view prefix = "sectors_";
    // Ten digits are enough for the largest 32-bit count. A leading zero is refused because keys
    // are written without one: "Sectors_01" is not entry 1, and "Sectors_0" is no entry.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 10 ||
        name[prefix.size()] == '0') {
        return 0;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // ASCII casing, never the locale's: Turkish tolower leaves "I" as it is.
        const char c =
            name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        if (c != prefix[i]) {
            return 0;
        }
    }
    std::int64_t n = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') {
            return 0;
        }
        n = n * 10 + (c - '0');
    }
    // Ten digits can still exceed the count, or even 32 bits, hence the 64-bit sum and this last
    // test.
    return n <= count ? n : 0;
}

INIClass::WarningSink& Sink() {
    // Built at the first call, so a sink can be installed before any store exists. All stores
    // share it.
    static INIClass::WarningSink sink;
    return sink;
}

void Warn(std::string_view line) {
    // An installed sink gets the bare line; the prefix and the line ending are added only for
    // standard error.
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
    // From here on the shortened name is the one used for reading, for writing and in warnings.
    fileName_ = Truncated(std::string(fileName), MaxFileName);
    shownName_ = runtime::ResolveProgramPath(fileName_).string();
    nvType_ = nvType;
    extraData_ = extraData;
    // This opens the store. If it was open already, the earlier list is dropped without being
    // written.
    list_.emplace();
    // Each Init starts its warnings anew: the counter for failed checks and the memory of the last
    // file problem.
    reports_ = 0;
    reportedProblem_.reset();
    leaveFile_ = false;
    Fetch();
    try {
        ReadList();
    } catch (const std::bad_alloc&) {
        // Choice: the list read so far is dropped and the file left as it is, since writing
        // back part of a list would lose the rest.
        reading_.reset();
        list_.emplace();
        // Makes Kill skip the write, so the empty list does not replace the entries in the file.
        leaveFile_ = true;
        ReportProblem({runtime::IniProblem::OutOfMemory, ENOMEM});
    }
    reading_.reset();
    // Reading a large file leaves freed memory that the allocator keeps; handing it back
    // keeps the idle program and the write at shutdown small.
    ::malloc_trim(0);
    // Comes after the whole list is read, when the number of failed checks is final.
    ReportSummary();
}

void INIClass::ReadList() {
    runtime::IniReading reading = runtime::ReadIniFile(fileName_);
    const bool outOfMemory = reading.problem == runtime::IniProblem::OutOfMemory;
    ReportProblem({reading.problem, outOfMemory ? ENOMEM : 0});
    // Only a lack of memory blocks the later write here. After other problems Kill still hands the
    // list to the write primitive, which reports its own result.
    leaveFile_ = outOfMemory;
    reading_ = std::move(reading.file);

    // Without a reading the count is 0, so there are no places and the loop does not run.
    const std::int32_t count = ReadCount();
    const std::vector<std::uint32_t> places = EntryPlaces(count);
    for (std::size_t n = 1; n <= places.size(); ++n) {
        const std::string key = std::string(SectorsKey) + "_" + std::to_string(n);
        // Each field reads the key afresh; the reading is one version of the file, so one
        // lookup serves all three, and all of them come from one pass over the section.
        const std::uint32_t place = places[n - 1];
        // A place other than 0 exists only when there is a reading, so `reading_` is not null
        // here. Places count from 1 and EntryAt from 0.
        const std::string_view found =
            place != 0 ? reading_->EntryAt(SectorsSection, place - 1).second : Unknown;
        // Cut before the fields are split, so a comma beyond the limit does not count.
        const std::string text = Truncated(std::string(found), MaxEntryText);
        std::string& all = list_->texts;
        all += ReadField(text, key, 1);
        all += ',';
        all += ReadField(text, key, 2);
        all += ',';
        all += ReadField(text, key, 3);
        // The end offset is all that separates entries. "Arial,Bold,3" as the first entry ends at
        // 12; "A,B,C" after it ends at 17.
        list_->ends.push_back(static_cast<std::uint32_t>(all.size()));
    }
}

// Init calls this before ReadList, which does the actual reading.
void INIClass::Fetch() {}

void INIClass::Update() {
    runtime::Trace("INIClass.Update");
}

void INIClass::Kill() {
    std::lock_guard guard(critSect_);
    runtime::Trace("INIClass.Kill");
    // A second Kill, or one without Init, ends here and writes nothing.
    if (!list_) {
        return;
    }
    if (!leaveFile_) {
        try {
            WriteList();
        } catch (const std::bad_alloc&) {
            ReportProblem({runtime::IniProblem::OutOfMemory, ENOMEM});
        }
    }
    list_.reset();
}

namespace {

// The count and then the entries, made as the primitive asks for them.
class ListSource : public runtime::IniFile::EntrySource {
public:
    // Holds references to the text and the offsets, so both must outlive this object and stay
    // unchanged while it is in use. WriteList makes it for the length of one call, under Kill's
    // lock.
    ListSource(const std::string& texts, const std::vector<std::uint32_t>& ends)
        : texts_(texts), ends_(ends), count_(std::to_string(ends.size())) {}
    // Index 0 is the count line; entry n has index n.
    std::size_t Count() const override { return ends_.size() + 1; }
    std::string_view Key(std::size_t index) const override {
        if (index == 0) {
            return INIClass::SectorsKey;
        }
        // The view returned points into `key_`, which the next call for an entry overwrites, so a
        // caller must be done with one key before asking for another.
        key_.assign(INIClass::SectorsKey).append("_").append(std::to_string(index));
        return key_;
    }
    // "Sectors" and "Sectors_1" to "Sectors_<count>".
    bool DistinctKeys() const override { return true; }
    std::string_view Value(std::size_t index) const override {
        if (index == 0) {
            return count_;
        }
        // An entry starts where the one before it ended. With ends 12 and 17, index 2 begins at 12
        // and is 5 characters long.
        const std::uint32_t begin = index == 1 ? 0 : ends_[index - 2];
        return std::string_view(texts_).substr(begin, ends_[index - 1] - begin);
    }

private:
    const std::string& texts_;
    const std::vector<std::uint32_t>& ends_;
    std::string count_;
    mutable std::string key_;
};

} // namespace

// Needs an engaged `list_`; Kill tests that before the call.
void INIClass::WriteList() {
    // One pass through the primitive, with the bytes that one write per key would give.
    ReportProblem(
        runtime::WriteIniEntries(SectorsSection, ListSource(list_->texts, list_->ends), fileName_));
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
    // A closed store gives no value, while an open one without entries gives an empty vector.
    if (!list_) {
        return std::nullopt;
    }
    std::vector<Sector> sectors;
    sectors.reserve(list_->ends.size());
    std::size_t begin = 0;
    for (const std::uint32_t end : list_->ends) {
        // No field holds a comma: each was cut at one.
        const std::string_view text = std::string_view(list_->texts).substr(begin, end - begin);
        // In "Arial,Bold,3" the commas are at 5 and 10, so the middle field is the 4 characters
        // from 6. Both commas are there because ReadList writes them even around empty fields.
        const std::size_t first = text.find(',');
        const std::size_t second = text.find(',', first + 1);
        sectors.push_back(Sector{std::string(text.substr(0, first)),
                                 std::string(text.substr(first + 1, second - first - 1)),
                                 std::string(text.substr(second + 1))});
        begin = end;
    }
    return sectors;
}

std::string INIClass::ReadEntry(std::string_view key, std::string_view defaultText,
                                std::size_t limit) const {
    // Init already holds the lock; every lookup takes it again.
    std::lock_guard guard(critSect_);
    // Without a reading, or without the key in it, the default is used. The text is copied, so it
    // stays valid once Init lets the reading go.
    const auto value = reading_ ? reading_->Find(SectorsSection, key) : std::nullopt;
    return Truncated(std::string(value ? *value : defaultText), limit);
}

std::int32_t INIClass::ReadCount() const {
    // A missing key reads as empty text and so as 0, which gives an empty list.
    return ParseCount(ReadEntry(SectorsKey, "", MaxCountText));
}

std::vector<std::uint32_t> INIClass::EntryPlaces(std::int32_t count) {
    // A negative count is treated like 0; below this point the count can serve as a size.
    if (count < 1) {
        return {};
    }
    std::int64_t present = 0;
    if (reading_) {
        // A first pass only counts the keys numbered 1 to `count`, because the size of the table
        // depends on how many there are.
        reading_->VisitEntries(SectorsSection, [&](std::string_view name, std::string_view) {
            present += EntryNumber(name, count) != 0 ? 1 : 0;
        });
    }
    std::int64_t last = count;
    const std::int64_t bound = present + CountMargin;
    // With a count of 50000 and 20 such keys the bound is 10020, and that many entries are read.
    // With a count of 9000 nothing is cut, even if no key is present.
    if (last > bound) {
        Warn("INI Assert: " + std::string(SectorsKey) + " count " + std::to_string(count) + " in " +
             shownName_ + " is far beyond its " + std::to_string(present) + " entries; reading " +
             std::to_string(bound));
        last = bound;
    }
    // One more than the entry's place in the section for each number, 0 for a missing one: a
    // few bytes each, where a view would take 16.
    std::vector<std::uint32_t> places(static_cast<std::size_t>(last), 0);
    std::uint32_t place = 0;
    if (reading_) {
        reading_->VisitEntries(SectorsSection, [&](std::string_view name, std::string_view) {
            const std::int64_t n = EntryNumber(name, count);
            // Counts all entries of the section, including those with other names, because EntryAt
            // takes an index among all of them.
            ++place;
            // EntryNumber checks against the full count, so after a cut a number can still lie
            // beyond the table. Without the second test the write below would leave it.
            if (n != 0 && n <= last) {
                // If the pass meets a number twice, the later place replaces the earlier.
                places[static_cast<std::size_t>(n - 1)] = place;
            }
        });
    }
    return places;
}

std::string INIClass::ReadField(const std::string& text, const std::string& key, int field) {
    // ReadList calls this once for each field, so a missing entry makes three reports and is
    // stored as "---Unknown---,---Unknown---,---Unknown---".
    if (text == Unknown) {
        Report("INI Assert: Could not find " + key + " in sector " + std::string(SectorsSection) +
               " of " + shownName_);
        // The default stands for the whole entry: every field reads it, with no comma checks.
        return std::string(Unknown);
    }
    std::size_t start = 0;
    for (int skip = 1; skip < field; ++skip) {
        const std::size_t comma = text.find(',', start);
        // A missing comma is reported and the search goes back to the start of the text.
        // "Arial,Bold" has no second comma, so its field 3 reads "Arial"; "Arial" alone gives the
        // same text for all three fields.
        if (comma == std::string::npos) {
            Report("");
            start = 0;
        } else {
            start = comma + 1;
        }
    }
    // Stops at the next comma, so field 3 of "a,b,c,d" is "c" and the rest is dropped. This keeps
    // commas out of every field, which Sectors depends on when it splits the entry again.
    const std::size_t end = text.find(',', start);
    return Truncated(text.substr(start, end == std::string::npos ? end : end - start), MaxField);
}

void INIClass::Report(std::string_view message) {
    // Counts on beyond the limit, since ReportSummary needs the full number.
    if (++reports_ > ReportLimit) {
        return;
    }
    std::string line = "consistency check failed";
    if (!message.empty()) {
        line += ": ";
        line += message;
    }
    Warn(line);
}

void INIClass::ReportSummary() {
    if (reports_ <= ReportLimit) {
        return;
    }
    // With 13 failed checks, 10 were shown and this line speaks of 3.
    Warn(std::to_string(reports_ - ReportLimit) + " more failed consistency checks in " +
         shownName_ + " not shown");
}

namespace {

// What a warning says about a file that was not read or not replaced, after its name.
std::string WhatBecameOfIt(const runtime::IniResult& result) {
    using runtime::IniProblem;
    const std::string limit = std::to_string(runtime::MaxIniFileSize / (1024 * 1024)) + " MB";
    // There is no default case: None, or a value not listed, ends in the empty text below.
    // ReportProblem turns None away before it asks.
    switch (result.problem) {
    case IniProblem::None:
        break;
    case IniProblem::NotAFile:
        return "is not a regular file: not read, not replaced";
    case IniProblem::TooLarge:
        return "is larger than " + limit + ": not read, not replaced";
    case IniProblem::Unreadable:
        return "cannot be read: not replaced";
    case IniProblem::DanglingLink:
        return "is a symbolic link that leads to no file: left as it is";
    case IniProblem::ForeignLink:
        return "is a symbolic link that, or whose target, belongs to another user: not followed";
    case IniProblem::ForeignFile:
        return "belongs to another user: not replaced";
    case IniProblem::NotWritable:
        return "could not be saved: left as it was";
    case IniProblem::HardLinked:
        return "has more than one name (hard links): not replaced";
    case IniProblem::RightsNotKept:
        return "has " + result.detail + ", which a new file could not be given: not replaced";
    case IniProblem::WouldGrowTooLarge:
        return "would grow larger than " + limit + ": not replaced";
    case IniProblem::KeepsChanging:
        return "kept changing while it was saved: left as it is";
    case IniProblem::Locked:
        return "is locked by another program: left as it is";
    case IniProblem::HeldOpen:
        return "is held open for writing by another program: left as it is";
    case IniProblem::NameTaken:
        return "was replaced by another file during the save: that file is kept in its place and "
               "these settings are not saved";
    case IniProblem::KeptAside:
        // Here `detail` is the name of the file kept aside, shown as a full path so that the user
        // can find it.
        return "holds the saved settings, but what another program put there during the save "
               "could not be put back: it is kept as " +
               runtime::ResolveProgramPath(result.detail).string();
    case IniProblem::WrittenDuringSave:
        return "was written to by another program while it was being replaced: it is left as "
               "that program made it and these settings are not saved; the new file, with what "
               "that program wrote into it, is kept as " +
               runtime::ResolveProgramPath(result.detail).string();
    case IniProblem::Utf16:
        return "is UTF-16 text: not read, not replaced";
    case IniProblem::OutOfMemory:
        return "needs more memory than there is: left as it is";
    }
    return {};
}

} // namespace

void INIClass::ReportProblem(runtime::IniResult result) {
    // Compares with the last problem only. A file too large both at Init and at Kill gives one
    // warning, while a different problem at Kill gives a second.
    if (result.problem == runtime::IniProblem::None || reportedProblem_ == result.problem) {
        return;
    }
    reportedProblem_ = result.problem;
    std::string what = WhatBecameOfIt(result);
    // An error of 0 means there is no system reason to add.
    if (result.error != 0) {
        what += std::string(" (") + std::strerror(result.error) + ")";
    }
    Warn(shownName_ + " " + what);
}
