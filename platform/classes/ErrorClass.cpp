/*
 * Keeps a message table for the reporter and a stack of procedure names for each thread that uses
 * it. The stacks live in a thread-local map keyed by the reporter's serial, so a push or pop
 * touches only the calling thread's entry. Init fills the table and stores the address of the
 * status record, which the caller must keep alive while Status may hand it out; Kill empties the
 * table and forgets the record.
 */
#include "platform/classes/ErrorClass.h"

#include "platform/runtime/Trace.h"

#include <array>
#include <atomic>
#include <unordered_map>

namespace {

// clang-format off
constexpr std::array<ErrorClass::Message, 8> DefaultMessages{{
    {1, "Record not found"},
    {2, "Record was changed by another station"},
    {3, "Record is locked by another station"},
    {4, "Record is a duplicate of an existing key"},
    {5, "File %File could not be opened"},
    {6, "File %File could not be created"},
    {7, "File %File could not be read"},
    {8, "File %File could not be written"},
}};
// clang-format on

std::atomic<std::uint64_t> NextSerial{1};

// The procedure-name stacks of the calling thread, one per reporter serial.
thread_local std::unordered_map<std::uint64_t, std::vector<std::string>> ThreadNames;

} // namespace

ErrorClass::ErrorClass() : serial_(NextSerial++) {
    runtime::Trace("ErrorClass.Construct");
}

ErrorClass::~ErrorClass() {
    runtime::Trace("ErrorClass.Destruct");
    // This is harmless after an explicit Kill: the table is then empty and erasing a missing
    // serial does nothing.
    Kill();
}

void ErrorClass::Init(ErrorStatusClass& status) {
    std::lock_guard guard(lock_);
    runtime::Trace("ErrorClass.Init");
    status_ = &status;
    messages_.assign(DefaultMessages.begin(), DefaultMessages.end());
}

void ErrorClass::Kill() {
    std::lock_guard guard(lock_);
    runtime::Trace("ErrorClass.Kill");
    messages_.clear();
    messages_.shrink_to_fit();
    // Erases the calling thread's stack; the maps of other threads cannot be reached from here.
    ThreadNames.erase(serial_);
    status_ = nullptr;
}

std::vector<std::string>& ErrorClass::CallerNames() const {
    // The first use by a thread creates an empty stack, even when the call comes from the const
    // ProcedureName.
    return ThreadNames[serial_];
}

void ErrorClass::SetProcedureName(std::string_view name) {
    std::lock_guard guard(lock_);
    CallerNames().emplace_back(name);
}

void ErrorClass::SetProcedureName() {
    std::lock_guard guard(lock_);
    auto& names = CallerNames();
    if (!names.empty()) {
        names.pop_back();
    }
}

std::string ErrorClass::ProcedureName() const {
    std::lock_guard guard(lock_);
    const auto& names = CallerNames();
    return names.empty() ? std::string() : names.back();
}

std::size_t ErrorClass::MessageCount() const {
    std::lock_guard guard(lock_);
    return messages_.size();
}

ErrorStatusClass* ErrorClass::Status() const {
    std::lock_guard guard(lock_);
    return status_;
}
