#include "platform/runtime/IniFile.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

// A rewrite held to a size limit: the limit is on the text it makes, so a text of exactly the
// limit is made and one byte less refuses it. A settings file close to the largest size is
// saved as long as the saved text fits, whatever its estimate of the size on the way.
namespace {

using runtime::IniFile;

class Entries : public IniFile::EntrySource {
public:
    explicit Entries(std::vector<IniFile::Entry> entries) : entries_(std::move(entries)) {}
    std::size_t Count() const override { return entries_.size(); }
    std::string_view Key(std::size_t index) const override { return entries_[index].first; }
    std::string_view Value(std::size_t index) const override { return entries_[index].second; }

private:
    std::vector<IniFile::Entry> entries_;
};

struct LimitRow {
    const char* name;
    std::string before;
    const char* section;
    std::vector<IniFile::Entry> entries;
    std::string after;
};

TEST(IniRewriteLimit, ATextOfExactlyTheLimitIsMadeAndOneByteLessRefusesIt) {
    // clang-format off
    const LimitRow rows[] = {
        {"the file's first value made shorter",
         "[S]\na=a long value\nb=1\n", "S", {{"a", "x"}},
         "[S]\na=x\nb=1\n"},
        {"the first value made shorter while a new key grows the file",
         "[S]\na=a long value\nb=1\n", "S", {{"a", "x"}, {"c", "a new and longer value"}},
         "[S]\na=x\nb=1\nc=a new and longer value\n"},
        {"a later value made shorter",
         "[S]\na=1\nb=a long value\n", "S", {{"b", "2"}},
         "[S]\na=1\nb=2\n"},
        {"a later value made longer",
         "[S]\na=1\nb=2\n", "S", {{"b", "twenty-two"}},
         "[S]\na=1\nb=twenty-two\n"},
        {"a new section",
         "[S]\na=1\n", "T", {{"k", "v"}},
         "[S]\na=1\n\n[T]\nk=v\n"},
        {"two-byte line endings",
         "[S]\r\na=a long value\r\n", "S", {{"a", "x"}, {"c", "3"}},
         "[S]\r\na=x\r\nc=3\r\n"},
    };
    // clang-format on
    for (const LimitRow& row : rows) {
        SCOPED_TRACE(row.name);
        const IniFile file(row.before);
        const Entries entries(row.entries);
        const IniFile::Rewriting unlimited =
            file.Rewrite(row.section, entries, std::numeric_limits<std::size_t>::max());
        ASSERT_TRUE(unlimited.text.has_value());
        EXPECT_EQ(*unlimited.text, row.after);
        const IniFile::Rewriting atTheLimit = file.Rewrite(row.section, entries, row.after.size());
        EXPECT_FALSE(atTheLimit.tooLong);
        EXPECT_EQ(atTheLimit.text, std::optional<std::string>(row.after));
        const IniFile::Rewriting below = file.Rewrite(row.section, entries, row.after.size() - 1);
        EXPECT_TRUE(below.tooLong);
        EXPECT_FALSE(below.text.has_value());
    }
}

} // namespace
