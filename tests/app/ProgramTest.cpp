#include "tests/support/ScratchDirectory.h"
#include "tests/support/SpawnProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// The real program, started in a scratch directory as a user starts it: its settings file
// must be written on every way it ends, and a run without a display must end plainly.
namespace {

constexpr auto HangGuard = std::chrono::seconds(30);

const std::string Settings =
    "[Other]\nkey=kept\n[__Dont_Touch_Me__]\nSectors=1\nSectors_1=a,b,c,d\n";
// What the shutdown writes back: the entry as the store holds it, the rest as it was.
const std::string WrittenBack =
    "[Other]\nkey=kept\n[__Dont_Touch_Me__]\nSectors=1\nSectors_1=a,b,c\n";

// The program with the caller's environment, minus what picks the display, plus `extra`,
// given `arguments`.
pid_t Start(const std::vector<std::string>& extra, std::vector<std::string> arguments = {}) {
    return spawn_test::Spawn(
        ZENTAVO_PROGRAM, std::move(arguments),
        spawn_test::EnvironmentWithout(
            {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_SESSION_TYPE="}, extra));
}

// The program's wait status, or nothing when it is still running after the hang guard.
std::optional<int> WaitForExit(pid_t pid) {
    const auto end = std::chrono::steady_clock::now() + HangGuard;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return std::nullopt;
}

// Whether the process catches all of `signals` (its handlers are in place).
bool Catches(pid_t pid, const std::vector<int>& signals) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const std::uint64_t caught = std::stoull(line.substr(7), nullptr, 16);
            for (int signal : signals) {
                if ((caught & (std::uint64_t{1} << (signal - 1))) == 0) {
                    return false;
                }
            }
            return true;
        }
    }
    return false;
}

bool WaitUntilCatching(pid_t pid, const std::vector<int>& signals) {
    const auto end = std::chrono::steady_clock::now() + HangGuard;
    while (std::chrono::steady_clock::now() < end) {
        if (Catches(pid, signals)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(Program, EndingSignalsCloseTheWindowAndTheSettingsFileIsWritten) {
    struct Row {
        const char* name;
        int signal;
    };
    const Row rows[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchDirectory scratch;
        WriteFile("Zentavo.INI", Settings);
        const pid_t pid = Start({"QT_QPA_PLATFORM=offscreen"});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitUntilCatching(pid, {SIGTERM, SIGINT, SIGHUP}))
            << "the program never took over the ending signals";
        ASSERT_EQ(kill(pid, row.signal), 0);
        const std::optional<int> status = WaitForExit(pid);
        ASSERT_TRUE(status.has_value()) << "still running after the signal";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        EXPECT_EQ(ReadFile("Zentavo.INI"), WrittenBack);
    }
}

TEST(Program, WithoutAPlatformThatStartsOneLineNamesItAndTheStatusIsOne) {
    struct Row {
        const char* name;
        std::vector<std::string> environment;
        const char* named; // what the line must name
    };
    const Row rows[] = {
        {"no DISPLAY", {}, "xcb (could not connect to display)"},
        {"no server at DISPLAY", {"DISPLAY=:65533"}, "xcb (could not connect to display :65533)"},
        {"X11 chosen, no server", {"QT_QPA_PLATFORM=xcb", "DISPLAY=:65533"}, ":65533"},
        {"Wayland chosen, no compositor", {"QT_QPA_PLATFORM=wayland"}, "wayland (Failed"},
        // Qt tries the compositor a session names first, then X11.
        {"WAYLAND_DISPLAY alone, no compositor",
         {"WAYLAND_DISPLAY=zentavo-no-compositor"},
         "wayland (Failed to create wl_display (No such file or directory)), xcb"},
        {"a platform Qt does not have",
         {"QT_QPA_PLATFORM=nosuchplatform"},
         "nosuchplatform (no such platform)"},
        {"none of a list starts",
         {"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:65533"},
         "wayland (Failed to create wl_display (No such file or directory)), xcb (could not"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchDirectory scratch;
        WriteFile("Zentavo.INI", Settings);
        // As in any session; without it the Wayland client library adds a line of its own.
        std::vector<std::string> environment = row.environment;
        environment.push_back("XDG_RUNTIME_DIR=" + std::filesystem::current_path().string());
        const pid_t pid = Start(environment);
        ASSERT_GT(pid, 0);
        const std::optional<int> status = WaitForExit(pid);
        ASSERT_TRUE(status.has_value()) << "still running without a display";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 1);
        const std::string said = ReadFile("stderr.txt");
        EXPECT_NE(said.find(row.named), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "not exactly one line: " << said;
        // As on any run whose window cannot open, the settings are read and written back.
        EXPECT_EQ(ReadFile("Zentavo.INI"), WrittenBack);
    }
}

// Qt's own options reach Qt: they choose the platform and the display before the window
// opens, and one that Qt leaves over is refused like any unknown option.
TEST(Program, QtsOptionsReachQt) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::optional<int> status; // empty: the window runs
        const char* said;          // what standard error must hold
    };
    const Row rows[] = {
        {"-platform wins over the missing display",
         {"-platform", "offscreen", "-reverse"},
         std::nullopt,
         ""},
        {"-display names the server tried",
         {"-platform", "xcb", "-display", ":65533"},
         1,
         "cannot open a window: xcb (could not connect to display :65533)"},
        {"an X11 option without X11",
         {"-platform", "offscreen", "-display", ":0"},
         2,
         "unknown option '-display'"},
        {"neither ours nor Qt's",
         {"-platform", "offscreen", "--verx"},
         2,
         "unknown option '--verx'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchDirectory scratch;
        const pid_t pid = Start({}, row.arguments);
        ASSERT_GT(pid, 0);
        if (!row.status) {
            ASSERT_TRUE(WaitUntilCatching(pid, {SIGTERM, SIGINT, SIGHUP}))
                << "the window never came up: " << ReadFile("stderr.txt");
            ASSERT_EQ(kill(pid, SIGTERM), 0);
        }
        const std::optional<int> status = WaitForExit(pid);
        ASSERT_TRUE(status.has_value()) << "still running";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), row.status.value_or(0));
        EXPECT_NE(ReadFile("stderr.txt").find(row.said), std::string::npos)
            << ReadFile("stderr.txt");
    }
}

} // namespace
