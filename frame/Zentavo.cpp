#include "frame/Zentavo.h"

#include "frame/Dictionary.h"
#include "frame/ZENTAVO_BC.h"
#include "platform/classes/ErrorClass.h"
#include "platform/classes/ErrorStatusClass.h"
#include "platform/classes/FuzzyClass.h"
#include "platform/classes/INIClass.h"
#include "platform/runtime/ObjectSlot.h"
#include "platform/runtime/Process.h"
#include "platform/runtime/Trace.h"

#include <array>
#include <cstdlib>
#include <type_traits>
#include <utility>

// Start-up:  process entry -> process-attach (FuzzyMatcher, GlobalErrors, INIMgr)
//            -> thread-attach (GlobalErrorStatus, the three codes, Dictionary)
//            -> main procedure (services up, window procedure, services down)
// Shutdown:  thread-detach (Dictionary, GlobalErrorStatus)
//            -> process-detach (INIMgr, GlobalErrors) -> process exit.
// The objects live in slots that only these hooks fill and empty, so their order is this one
// and not the language's static-initialisation order.
namespace {

constinit runtime::ObjectSlot<FuzzyClass> FuzzyMatcherSlot;
constinit runtime::ObjectSlot<ErrorClass> GlobalErrorsSlot;
constinit runtime::ObjectSlot<INIClass> INIMgrSlot;
constinit thread_local runtime::ObjectSlot<ErrorStatusClass> GlobalErrorStatusSlot;
constinit thread_local runtime::ObjectSlot<class Dictionary> DictionarySlot;

static_assert(std::is_trivially_destructible_v<FuzzyClass>,
              "the matcher has no destruction step, so it must hold nothing to release");

WindowProcedure RunningWindowProcedure = nullptr;
// While the window procedure runs, an exit of the process (the toolkit's, when its display is
// lost) must still close the services, so that the settings file is written.
bool WindowRunning = false;

void ProcessAttach() {
    FuzzyMatcherSlot.Construct();
    GlobalErrorsSlot.Construct();
    INIMgrSlot.Construct();
}

void ProcessDetach() {
    INIMgrSlot.Destroy();
    GlobalErrorsSlot.Destroy();
    FuzzyMatcherSlot.Release();
}

void ThreadAttach() {
    GlobalErrorStatusSlot.Construct();
    GlobalRequest = 0;
    GlobalResponse = 0;
    VCRRequest = 0;
    DictionarySlot.Construct();
}

void ThreadDetach() {
    DictionarySlot.Destroy();
    GlobalErrorStatusSlot.Destroy();
}

void CloseServices();

void MainProcedure() {
    runtime::Trace("MainProcedure");
    GlobalErrors.Init(GlobalErrorStatus);
    FuzzyMatcher.Init();
    FuzzyMatcher.SetOption(FuzzyClass::NoCaseOption, 1);
    FuzzyMatcher.SetOption(FuzzyClass::WordOnlyOption, 0);
    INIMgr.Init(".\\Zentavo.INI", 0, 0);
    DctInit();
    WindowRunning = true;
    if (RunningWindowProcedure) {
        RunningWindowProcedure();
    }
    WindowRunning = false;
    CloseServices();
}

void CloseServices() {
    INIMgr.Update();
    INIMgr.Kill();
    FuzzyMatcher.Kill();
}

void OnExit() {
    if (!std::exchange(WindowRunning, false)) {
        return;
    }
    runtime::Trace("WindowLost");
    runtime::EndFrameAtExit(&CloseServices);
}

constexpr std::array<runtime::ModuleDescription, 1> ZentavoModules{{
    {"Zentavo", &ProcessAttach, &ProcessDetach, &ThreadAttach, &ThreadDetach},
}};

} // namespace

FuzzyClass& FuzzyMatcher = FuzzyMatcherSlot.Object();
ErrorClass& GlobalErrors = GlobalErrorsSlot.Object();
INIClass& INIMgr = INIMgrSlot.Object();

thread_local ErrorStatusClass& GlobalErrorStatus = GlobalErrorStatusSlot.Object();
thread_local std::uint8_t GlobalRequest = 0;
thread_local std::uint8_t GlobalResponse = 0;
thread_local std::int32_t VCRRequest = 0;
thread_local class Dictionary& Dictionary = DictionarySlot.Object();

int RunZentavo(WindowProcedure main) {
    // A nested start is refused by the runtime; the running frame keeps its procedure.
    static const bool exitHandled = std::atexit(&OnExit) == 0;
    (void)exitHandled;
    const WindowProcedure previous = RunningWindowProcedure;
    RunningWindowProcedure = main;
    const int exitCode = runtime::RunProcess(ZentavoModules, &MainProcedure);
    RunningWindowProcedure = previous;
    return exitCode;
}
