/*
 * Checks that trace parts are joined into one line for the installed sink, and that no part is
 * converted while there is none. Tests that listen hold a TraceLines, which collects the lines and
 * puts the former sink back when it goes.
 */
#include "platform/runtime/Trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Installs a sink that keeps the lines for the test's lifetime.
class TraceLines {
public:
    TraceLines() {
        // The sink points back at this object, so the object must stay where it is while
        // installed. SetTraceSink hands back the sink it replaces, which the destructor needs.
        previous_ =
            runtime::SetTraceSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~TraceLines() { runtime::SetTraceSink(std::move(previous_)); }
    std::vector<std::string> lines;

private:
    runtime::TraceSink previous_;
};

// A part that counts how often it is turned into text.
struct CountedPart {
    int* conversions;
    // Counting through a pointer works from a const operator and from copies of the part alike.
    operator std::string_view() const {
        ++*conversions;
        return "part";
    }
};

TEST(Trace, PartsAreJoinedIntoOneLine) {
    struct Row {
        const char* name;
        void (*trace)();
        const char* line;
    };
    const Row rows[] = {
        {"one text", [] { runtime::Trace("MainProcedure"); }, "MainProcedure"},
        {"texts and ints", [] { runtime::Trace("toolkit.Event ", 513, " ", 0); },
         "toolkit.Event 513 0"},
        {"small unsigned as a number",
         [] { runtime::Trace("SetOption(", std::uint8_t{2}, ",", std::uint8_t{0}, ")"); },
         "SetOption(2,0)"},
        {"negative and wide", [] { runtime::Trace(-7, " ", std::int64_t{1} << 40); },
         "-7 1099511627776"},
        {"a char is a letter", [] { runtime::Trace("Init", '(', std::string("a.INI"), ')'); },
         "Init(a.INI)"},
        {"a lone number", [] { runtime::Trace(42); }, "42"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TraceLines trace;
        row.trace();
        EXPECT_EQ(trace.lines, std::vector<std::string>{row.line});
    }
}

TEST(Trace, NothingIsBuiltWhileNobodyListens) {
    int conversions = 0;
    runtime::SetTraceSink({});
    EXPECT_FALSE(runtime::Tracing());
    runtime::Trace("ThisWindow.TakeEvent ", CountedPart{&conversions}, " ", 1);
    runtime::Trace(CountedPart{&conversions});
    // Both calls above, the one with several parts and the one with a lone part, must skip the
    // conversion.
    EXPECT_EQ(conversions, 0);

    TraceLines trace;
    EXPECT_TRUE(runtime::Tracing());
    runtime::Trace("ThisWindow.TakeEvent ", CountedPart{&conversions}, " ", 1);
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"ThisWindow.TakeEvent part 1"});
}

} // namespace
