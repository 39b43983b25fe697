#include "frame/Zentavo.h"

#include "frame/Dictionary.h"
#include "platform/classes/ErrorClass.h"
#include "platform/classes/ErrorStatusClass.h"
#include "platform/classes/FuzzyClass.h"
#include "platform/classes/INIClass.h"
#include "platform/runtime/Process.h"
#include "platform/runtime/Trace.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/TraceRecorder.h"
#include "tests/support/WarningRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const std::filesystem::path OnDisk = "Zentavo.INI";

// The whole run of the first thread, step by step. With `withMain` false the window
// procedure leaves no trace of its own.
std::vector<std::string> ExpectedRun(bool withMain) {
    std::vector<std::string> lines = {
        // 1. process entry
        "1 ProcessEntry",
        // 2. process-attach hook: the process-wide objects
        "1 ProcessAttach Zentavo",
        "1 FuzzyClass.Construct",
        "1 ErrorClass.Construct",
        "1 INIClass.Construct",
        // 3. thread-attach hook of the first thread: no DctInit from its Dictionary
        "1 ThreadAttach Zentavo",
        "1 ErrorStatusClass.Construct",
        "1 Dictionary.Construct",
        // 4. main procedure
        "1 MainProcedure",
        "1 ErrorClass.Init",
        "1 FuzzyClass.Init",
        "1 FuzzyClass.SetOption(1,1)",
        "1 FuzzyClass.SetOption(2,0)",
        "1 INIClass.Init(.\\Zentavo.INI,0,0)",
        "1 DctInit",
        "1 Zentavo_BC0:DctInit",
        "1 Zentavo_BC0:FilesInit",
        "1 Main",
        "1 INIClass.Update",
        "1 INIClass.Kill",
        "1 FuzzyClass.Kill",
        // 5. thread-detach hook of the first thread
        "1 ThreadDetach Zentavo",
        "1 Dictionary.Destruct",
        "1 DctKill",
        "1 Zentavo_BC0:DctKill",
        "1 ErrorStatusClass.Destruct",
        // 6. process-detach hook: the store, then the reporter with its own shutdown
        "1 ProcessDetach Zentavo",
        "1 INIClass.Destruct",
        "1 ErrorClass.Destruct",
        "1 ErrorClass.Kill",
        // 7. exit through the runtime
        "1 ProcessExit",
    };
    if (!withMain) {
        std::erase(lines, "1 Main");
    }
    return lines;
}

// What the window procedure saw of the frame while it ran.
struct Seen {
    bool ran = false;
    std::uint32_t thread = 0;
    std::uint8_t request = 99;
    std::uint8_t response = 99;
    std::int32_t vcrRequest = 99;
    bool noCase = false;
    bool wordOnly = true;
    std::size_t messages = 0;
    bool errorsBoundToStatus = false;
    std::string fileName;
    bool storeOpen = false;
};
Seen SeenByMain;

void RecordingMain() {
    runtime::Trace("Main");
    SeenByMain.ran = true;
    SeenByMain.thread = runtime::ThreadNumber();
    SeenByMain.request = GlobalRequest;
    SeenByMain.response = GlobalResponse;
    SeenByMain.vcrRequest = VCRRequest;
    SeenByMain.noCase = FuzzyMatcher.NoCase();
    SeenByMain.wordOnly = FuzzyMatcher.WordOnly();
    SeenByMain.messages = GlobalErrors.MessageCount();
    SeenByMain.errorsBoundToStatus = GlobalErrors.Status() == &GlobalErrorStatus;
    SeenByMain.fileName = INIMgr.FileName();
    SeenByMain.storeOpen = INIMgr.Sectors().has_value();
    GlobalErrors.SetProcedureName("Main");
    GlobalResponse = 1;
    GlobalErrors.SetProcedureName();
}

void SilentMain() {}

class Frame : public testing::Test {
protected:
    ScratchDirectory scratch_;
    TraceRecorder trace_;
};

TEST_F(Frame, StartUpAndShutdownRunInTheirOrder) {
    SeenByMain = {};
    EXPECT_EQ(RunZentavo(&RecordingMain), 0);
    EXPECT_EQ(trace_.Lines(), ExpectedRun(true));

    ASSERT_TRUE(SeenByMain.ran);
    EXPECT_EQ(SeenByMain.thread, 1u);
    EXPECT_EQ(SeenByMain.request, 0);
    EXPECT_EQ(SeenByMain.response, 0);
    EXPECT_EQ(SeenByMain.vcrRequest, 0);
    EXPECT_TRUE(SeenByMain.noCase);
    EXPECT_FALSE(SeenByMain.wordOnly);
    EXPECT_GT(SeenByMain.messages, 0u);
    EXPECT_TRUE(SeenByMain.errorsBoundToStatus);
    EXPECT_EQ(SeenByMain.fileName, ".\\Zentavo.INI");
    EXPECT_TRUE(SeenByMain.storeOpen);
    // The window's response outlives the run; nothing reads it.
    EXPECT_EQ(GlobalResponse, 1);
}

TEST_F(Frame, MainReturningAtOnceStillGetsTheFullShutdown) {
    EXPECT_EQ(RunZentavo(&SilentMain), 0);
    EXPECT_EQ(trace_.Lines(), ExpectedRun(false));
    EXPECT_EQ(ReadFile(OnDisk), "[__Dont_Touch_Me__]\nSectors=0\n");
}

TEST_F(Frame, EveryRunStartsAfreshInTheSameProcess) {
    // The objects are rebuilt in the same storage each time: a second run sees fresh values.
    EXPECT_EQ(RunZentavo(&RecordingMain), 0);
    trace_.Clear();
    SeenByMain = {};
    EXPECT_EQ(RunZentavo(&RecordingMain), 0);
    EXPECT_EQ(trace_.Lines(), ExpectedRun(true));
    EXPECT_EQ(SeenByMain.response, 0);
}

TEST_F(Frame, ANestedStartIsRefused) {
    static int nestedExit = -1;
    static bool innerRan = false;
    RunZentavo(+[] { nestedExit = RunZentavo(+[] { innerRan = true; }); });
    EXPECT_EQ(nestedExit, 1);
    EXPECT_FALSE(innerRan);
}

// What a second thread saw of its own per-thread objects.
struct SeenOnThread {
    std::uint32_t thread = 0;
    std::uint8_t request = 99;
    std::uint8_t response = 99;
    std::int32_t vcrRequest = 99;
    const ErrorStatusClass* status = nullptr;
    const void* dictionary = nullptr;
    std::string procedureName = "<not run>";
};
SeenOnThread SeenBySecond;
const ErrorStatusClass* FirstStatus = nullptr;
const void* FirstDictionary = nullptr;
std::uint8_t FirstRequestAfterJoin = 0;

void MainWithASecondThread() {
    runtime::Trace("Main");
    GlobalRequest = 7;
    GlobalResponse = 2;
    VCRRequest = -5;
    GlobalErrors.SetProcedureName("Main");
    FirstStatus = &GlobalErrorStatus;
    FirstDictionary = &Dictionary;
    runtime::StartThread([] {
        runtime::Trace("Body");
        SeenBySecond.thread = runtime::ThreadNumber();
        SeenBySecond.request = GlobalRequest;
        SeenBySecond.response = GlobalResponse;
        SeenBySecond.vcrRequest = VCRRequest;
        SeenBySecond.status = &GlobalErrorStatus;
        SeenBySecond.dictionary = &Dictionary;
        SeenBySecond.procedureName = GlobalErrors.ProcedureName();
        GlobalRequest = 9;
    }).join();
    FirstRequestAfterJoin = GlobalRequest;
    GlobalErrors.SetProcedureName();
}

TEST_F(Frame, ASecondThreadGetsItsOwnCopiesAndDictionary) {
    SeenBySecond = {};
    EXPECT_EQ(RunZentavo(&MainWithASecondThread), 0);

    EXPECT_EQ(trace_.LinesOf(2), (std::vector<std::string>{
                                     "2 ThreadAttach Zentavo",
                                     "2 ErrorStatusClass.Construct",
                                     "2 Dictionary.Construct",
                                     "2 DctInit",
                                     "2 Zentavo_BC0:DctInit",
                                     "2 Zentavo_BC0:FilesInit",
                                     "2 Body",
                                     "2 ThreadDetach Zentavo",
                                     "2 Dictionary.Destruct",
                                     "2 DctKill",
                                     "2 Zentavo_BC0:DctKill",
                                     "2 ErrorStatusClass.Destruct",
                                 }));
    // The first thread's run is untouched by the second thread.
    EXPECT_EQ(trace_.LinesOf(1), ExpectedRun(true));

    EXPECT_EQ(SeenBySecond.thread, 2u);
    EXPECT_EQ(SeenBySecond.request, 0);
    EXPECT_EQ(SeenBySecond.response, 0);
    EXPECT_EQ(SeenBySecond.vcrRequest, 0);
    EXPECT_NE(SeenBySecond.status, FirstStatus);
    EXPECT_NE(SeenBySecond.dictionary, FirstDictionary);
    EXPECT_EQ(SeenBySecond.procedureName, "");
    EXPECT_EQ(FirstRequestAfterJoin, 7);
}

TEST_F(Frame, SettingsFileIsWrittenOnEveryRun) {
    ASSERT_EQ(RunZentavo(&SilentMain), 0);
    EXPECT_EQ(ReadFile(OnDisk), "[__Dont_Touch_Me__]\nSectors=0\n");

    // A run whose write would give the bytes already there leaves the file as it is: the same
    // inode, the same times, so a descriptor another program holds still reaches it. Old
    // times show that none was set again; also one of a file with other sections and a list.
    for (const std::string bytes :
         {"[__Dont_Touch_Me__]\nSectors=0\n",
          "; mine\r\n[Other]\r\nk=v\r\n[__Dont_Touch_Me__]\r\nSectors=1\r\nSectors_1=a,b,c\r\n"}) {
        SCOPED_TRACE(bytes);
        WriteFile(OnDisk, bytes);
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, "Zentavo.INI", old, 0), 0);
        struct stat before {};
        ASSERT_EQ(::stat("Zentavo.INI", &before), 0);
        ASSERT_EQ(RunZentavo(&SilentMain), 0);
        struct stat after {};
        ASSERT_EQ(::stat("Zentavo.INI", &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, 1000000000);
        EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
        EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
        EXPECT_EQ(ReadFile(OnDisk), bytes);
    }

    // Each run writes the list it read back in normalised form, whatever happened in between.
    WriteFile(OnDisk, "[__Dont_Touch_Me__]\nSectors=1\nSectors_1=a,b\n");
    const WarningRecorder warnings; // the store's reports are not what these tests check
    ASSERT_EQ(RunZentavo(&SilentMain), 0);
    EXPECT_EQ(ReadFile(OnDisk), "[__Dont_Touch_Me__]\nSectors=1\nSectors_1=a,b,a\n");
    std::filesystem::remove(OnDisk);
    ASSERT_EQ(RunZentavo(&SilentMain), 0);
    EXPECT_EQ(ReadFile(OnDisk), "[__Dont_Touch_Me__]\nSectors=0\n");
}

TEST_F(Frame, OnlyTheStoresKillWritesTheFile) {
    const std::string before = "[__Dont_Touch_Me__]\nSectors=1\nSectors_1=a,b\n";
    WriteFile(OnDisk, before);
    std::string atKill = "<not reached>";
    trace_.OnTrace([&](std::string_view what) {
        // Traced on entry to Kill: what the file holds after Main and Update.
        if (what == "INIClass.Kill") {
            atKill = ReadFile(OnDisk);
        }
    });
    const WarningRecorder warnings; // the store's reports are not what these tests check
    RunZentavo(+[] { WriteFile("Zentavo.INI.seen", ReadFile("Zentavo.INI")); });
    trace_.OnTrace({});
    EXPECT_EQ(ReadFile("Zentavo.INI.seen"), before);
    EXPECT_EQ(atKill, before);
    EXPECT_EQ(ReadFile(OnDisk), "[__Dont_Touch_Me__]\nSectors=1\nSectors_1=a,b,a\n");
}

TEST_F(Frame, AnUnusableSettingsFileDoesNotStopTheProgram) {
    struct Row {
        std::string_view name;
        std::function<void()> prepare;
    };
    const Row rows[] = {
        {"DirectoryInItsPlace", [] { std::filesystem::create_directory(OnDisk); }},
        {"ReadOnlyFile",
         [] {
             WriteFile(OnDisk, "[__Dont_Touch_Me__]\nSectors=1\nSectors_1=a\n");
             std::filesystem::permissions(OnDisk, std::filesystem::perms::owner_read);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::permissions(".", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(OnDisk);
        row.prepare();
        const std::string before = std::filesystem::is_directory(OnDisk) ? "" : ReadFile(OnDisk);
        trace_.Clear();
        const WarningRecorder warnings; // the store's reports are not what these tests check
        EXPECT_EQ(RunZentavo(&SilentMain), 0);
        EXPECT_EQ(trace_.Lines(), ExpectedRun(false));
        if (before.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(OnDisk));
        } else {
            EXPECT_EQ(ReadFile(OnDisk), before);
        }
    }
}

} // namespace
