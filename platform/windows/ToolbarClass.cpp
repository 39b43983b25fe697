#include "platform/windows/ToolbarClass.h"

void ToolbarClass::Init() {
    active_ = true;
}

void ToolbarClass::TakeEvent(std::int32_t&, WindowManager&) {
    // Without targets there is nothing to enable, disable or navigate.
}

void ToolbarClass::Kill() {
    active_ = false;
}
