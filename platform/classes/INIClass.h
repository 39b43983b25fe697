#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The settings store. The only thing it keeps in its file is its own bookkeeping list,
// section "__Dont_Touch_Me__": "Sectors" holds the number of entries and "Sectors_<n>" entry n
// as "Family,Item,Type". Init reads the list, Kill writes it back (on every run) and releases
// it. The file name is handed unchanged to the runtime's INI primitives, which resolve it
// against the current directory at each access.
//
// Choice: Init reads the file once and looks the count and every entry up in that one
// reading, so the list comes from one version of the file and costs one read of it, not one
// system call per lookup (300,001 for a list of 100,000).
//
// Reading the count: like the runtime's number conversion, leading blanks, an optional sign
// and the leading digits ("12abc" and "12.9" read 12, "abc" and "" read 0); a count beyond
// 2147483647 reads as 2147483647.
// Bounding the count: a count up to the entry keys present ("Sectors_<n>" for n from 1 to the
// count) plus CountMargin is read in full, missing entries and all. Only a count beyond that
// is cut to it, with one warning, so a damaged count neither stalls the start nor grows the
// file without end, and nothing but the store's own keys decides where the cut falls.
//
// Warnings go to the warning sink, standard error unless a test installs its own: a failed
// consistency check is one warning and reading goes on; after ReportLimit of them in one Init
// the rest are counted in one summary warning. A settings file that is not read or not
// replaced (see runtime::IniProblem) is one warning per run, naming the file by its absolute
// path and, for a save, the system's reason. When the list cannot be read for want of memory,
// the store keeps an empty list and leaves the file as it is.
namespace runtime {
class IniFile;
enum class IniProblem : std::uint8_t;
struct IniResult;
} // namespace runtime

class INIClass {
public:
    static constexpr std::string_view SectorsSection = "__Dont_Touch_Me__";
    static constexpr std::string_view SectorsKey = "Sectors";
    static constexpr std::string_view Unknown = "---Unknown---";
    static constexpr std::size_t MaxFileName = 259;
    static constexpr std::size_t MaxCountText = 1023;
    static constexpr std::size_t MaxEntryText = 999;
    static constexpr std::size_t MaxField = 99;
    static constexpr std::size_t ReportLimit = 10;
    // Choice: room for a damaged list to be read and written back whole, small enough that a
    // damaged count costs a start-up well under a second.
    static constexpr std::int64_t CountMargin = 10000;

    // Receives each warning as one line of text, without a line ending.
    using WarningSink = std::function<void(std::string_view)>;
    // Installs `sink` (an empty one restores standard error) and returns the previous one.
    static WarningSink SetWarningSink(WarningSink sink);

    struct Sector {
        std::string Family;
        std::string Item;
        std::string Type;
        bool operator==(const Sector&) const = default;
    };

    INIClass();
    ~INIClass();
    INIClass(const INIClass&) = delete;
    INIClass& operator=(const INIClass&) = delete;

    // Opens the store on `fileName` (NVType 0: an INI file) and reads the list.
    void Init(std::string_view fileName, std::int32_t nvType, std::int32_t extraData);
    // Without arguments these two store and load nothing.
    void Fetch();
    void Update();
    // Writes the list back and releases it; does nothing when the store is not open.
    void Kill();

    std::string FileName() const;
    std::int32_t NVType() const;
    std::int32_t ExtraData() const;
    // The list, or nothing while the store is closed.
    std::optional<std::vector<Sector>> Sectors() const;

private:
    std::string ReadEntry(std::string_view key, std::string_view defaultText,
                          std::size_t limit) const;
    std::int32_t ReadCount() const;
    void ReadList();
    void WriteList();
    // For entries 1 to the count as bounded, by number, one more than the entry's place in
    // the section, or 0 where it is missing.
    std::vector<std::uint32_t> EntryPlaces(std::int32_t count);
    std::string ReadField(const std::string& text, const std::string& key, int field);
    void Report(std::string_view message);
    void ReportSummary();
    void ReportProblem(runtime::IniResult result);

    mutable std::recursive_mutex critSect_;
    std::string fileName_;
    std::string shownName_; // the file's absolute path, as warnings name it
    // The list, each entry held as the text it is written back as, "Family,Item,Type" (no field
    // holds a comma), one after another: a few bytes each, where three strings take 96.
    struct List {
        std::string texts;
        std::vector<std::uint32_t> ends;
    };
    std::optional<List> list_;
    bool leaveFile_ = false; // the list could not be read whole: the file is not written
    std::int32_t nvType_ = 0;
    std::int32_t extraData_ = 0;
    std::size_t reports_ = 0;
    // The one reading that Init looks entries up in, held only while Init runs.
    std::shared_ptr<const runtime::IniFile> reading_;
    // What this run already said about the file, so that it says it once.
    std::optional<runtime::IniProblem> reportedProblem_;
};
