#pragma once

#include <string>

// The error status record: what the error reporter last recorded for one thread. Each thread
// has its own, so a reporter shared by all threads keeps its details apart. It starts empty.
class ErrorStatusClass {
public:
    ErrorStatusClass();
    ~ErrorStatusClass();
    ErrorStatusClass(const ErrorStatusClass&) = delete;
    ErrorStatusClass& operator=(const ErrorStatusClass&) = delete;

    int ErrorCode = 0;
    std::string ErrorText;
    std::string FileName;
};
