#include "platform/runtime/IniEntries.h"
#include "tests/platform/runtime/IniTestDirectory.h"
#include "tests/platform/runtime/IniWriterEntries.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// A writer killed at random moments of replacing a large settings file, through unnamed and
// through named temporaries: the file is always the old or the new content, and what a
// killed writer leaves is at most a temporary that the next write removes.
namespace {

namespace fs = std::filesystem;

pid_t StartWriter(bool named, bool once) {
    std::vector<std::string> args = {INI_WRITER, named ? "named" : "unnamed"};
    if (once) {
        args.emplace_back("once");
    }
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    return ::posix_spawn(&pid, INI_WRITER, nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

class IniCrashLoopTest : public IniTestDirectory {};

TEST_F(IniCrashLoopTest, KillsAtAnyMomentLeaveTheOldOrTheNewFile) {
    // The two contents, as the primitives write them.
    fs::create_directory("expected");
    runtime::WriteIniEntries(WriterSection, WriterEntries('a'), "expected/Zentavo.INI");
    const std::string a = ReadBytes("expected/Zentavo.INI");
    runtime::WriteIniEntries(WriterSection, WriterEntries('b'), "expected/Zentavo.INI");
    const std::string b = ReadBytes("expected/Zentavo.INI");
    fs::remove_all("expected");
    ASSERT_NE(a, b);
    WriteBytes("Zentavo.INI", a);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // One write of this file takes about a tenth of a second, the writer's start included.
    std::uniform_int_distribution<int> delay(0, 150000); // microseconds
    constexpr int Kills = 120;
    int leftovers = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        const bool named = kill % 2 == 1;
        const pid_t writer = StartWriter(named, false);
        ASSERT_GT(writer, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(writer, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill << ": the writer stopped by itself";

        const std::string now = ReadBytes("Zentavo.INI");
        ASSERT_TRUE(now == a || now == b) << "kill " << kill << ": " << now.size() << " bytes";
        for (const std::string& name : Listing()) {
            if (name == "Zentavo.INI") {
                continue;
            }
            ASSERT_TRUE(name.starts_with(".Zentavo.INI.") && name.ends_with(".tmp"))
                << "kill " << kill << " left " << name;
            ++leftovers;
        }
    }
    // One write that runs to its end clears whatever the killed ones left.
    for (const bool named : {false, true}) {
        const pid_t writer = StartWriter(named, true);
        ASSERT_GT(writer, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(Listing(), std::vector<std::string>{"Zentavo.INI"});
    const std::string last = ReadBytes("Zentavo.INI");
    EXPECT_TRUE(last == a || last == b);
    RecordProperty("kills", Kills);
    RecordProperty("leftovers_seen", leftovers);
    std::printf("%d kills survived; %d temporaries seen after a kill, all removed later\n", Kills,
                leftovers);
}

} // namespace
