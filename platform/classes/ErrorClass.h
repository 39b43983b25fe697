#pragma once

#include <string>
#include <string_view>

class ErrorStatusClass;

// The error reporter. Only the parts the program uses: it is initialised with a status
// record and carries the calling thread's current procedure name.
class ErrorClass {
public:
    void Init(ErrorStatusClass& status);
    // Pushes `name` as the calling thread's current procedure name.
    void SetProcedureName(std::string_view name);
    // Removes the calling thread's current procedure name.
    void SetProcedureName();
    // The calling thread's current procedure name, empty when none.
    std::string ProcedureName() const;
};
