#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class ErrorStatusClass;

// The error reporter. Only the parts the program uses: it is initialised with a status
// record and carries the calling thread's current procedure name.
//
// One reporter serves every thread: each operation holds the reporter's re-entrant lock, and
// the procedure names are kept per calling thread. Init loads the default message table
// (record and file messages); nothing in the program raises one, so no message is ever shown.
class ErrorClass {
public:
    ErrorClass();
    // Runs Kill, then releases the lock.
    ~ErrorClass();
    ErrorClass(const ErrorClass&) = delete;
    ErrorClass& operator=(const ErrorClass&) = delete;

    void Init(ErrorStatusClass& status);
    // Releases the message table and the procedure-name lists; the reporter is closed after.
    void Kill();
    // Pushes `name` as the calling thread's current procedure name.
    void SetProcedureName(std::string_view name);
    // Removes the calling thread's current procedure name.
    void SetProcedureName();
    // The calling thread's current procedure name, empty when none.
    std::string ProcedureName() const;

    // Number of messages in the loaded table: 0 before Init and after Kill.
    std::size_t MessageCount() const;
    ErrorStatusClass* Status() const;

    struct Message {
        int id;
        std::string_view text;
    };

private:
    std::vector<std::string>& CallerNames() const;

    mutable std::recursive_mutex lock_;
    ErrorStatusClass* status_ = nullptr;
    std::vector<Message> messages_;
    // Tells this reporter's per-thread procedure names apart from those of a reporter that
    // lived before it at the same address.
    std::uint64_t serial_;
};
