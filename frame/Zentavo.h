#pragma once

#include <cstdint>

class ErrorClass;
class ErrorStatusClass;
class FuzzyClass;
class INIClass;

// The program's global objects. The process-wide ones exist from the process-attach hook to
// the process-detach hook; the per-thread ones from a thread's attach hook to its detach hook.
extern FuzzyClass& FuzzyMatcher;
extern ErrorClass& GlobalErrors;
extern INIClass& INIMgr;

extern thread_local ErrorStatusClass& GlobalErrorStatus;
extern thread_local std::uint8_t GlobalRequest;
extern thread_local std::uint8_t GlobalResponse;
extern thread_local std::int32_t VCRRequest;

// The window procedure that the main procedure runs between opening and closing the services.
using WindowProcedure = void (*)();

// Process entry: starts the runtime, runs the main procedure with `main` as its window
// procedure, shuts everything down and returns the process exit code.
int RunZentavo(WindowProcedure main);
