#pragma once

// The result codes of the desktop shell's open request. Above Failed (32) is success; every
// code up to it names a failure, and those without a name here show as unknown.
namespace shell {

inline constexpr int OutOfResources = 0;
inline constexpr int UnknownFailure = 1;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int AccessDenied = 5;
inline constexpr int OutOfMemory = 8;
inline constexpr int BadFormat = 11;
inline constexpr int SharingViolation = 26;
inline constexpr int AssociationIncomplete = 27;
inline constexpr int DdeTimeout = 28;
inline constexpr int DdeFailed = 29;
inline constexpr int DdeBusy = 30;
inline constexpr int NoAssociation = 31;
inline constexpr int DllNotFound = 32;

inline constexpr int Failed = 32;
inline constexpr int Started = 42;

inline constexpr bool Succeeded(int result) {
    return result > Failed;
}

} // namespace shell
