#pragma once

#include "platform/classes/INIClass.h"

#include <string>
#include <string_view>
#include <utility>

// Records the settings store's warnings for its lifetime, one line each ending in "\n", then
// puts the previous sink back.
class WarningRecorder {
public:
    WarningRecorder() {
        previous_ = INIClass::SetWarningSink([this](std::string_view line) {
            text_.append(line);
            text_.push_back('\n');
        });
    }
    ~WarningRecorder() { INIClass::SetWarningSink(std::move(previous_)); }
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    // What was recorded since the last call.
    std::string Take() { return std::exchange(text_, {}); }

private:
    INIClass::WarningSink previous_;
    std::string text_;
};
