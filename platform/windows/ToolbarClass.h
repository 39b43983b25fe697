#pragma once

#include <cstdint>

class WindowManager;

// The toolbar that a window manager hands every accepted event. Without targets, as in
// the calculator window, it never acts.
class ToolbarClass {
public:
    virtual ~ToolbarClass() = default;

    void Init();
    // Offers the accepted event to the toolbar's targets; `vcrRequest` is the window
    // manager's navigation request, which a target may change.
    virtual void TakeEvent(std::int32_t& vcrRequest, WindowManager& manager);
    void Kill();
    int Targets() const { return targets_; }
    bool Active() const { return active_; }

private:
    int targets_ = 0;
    bool active_ = false;
};
