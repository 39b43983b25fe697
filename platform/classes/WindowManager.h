#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class ErrorClass;
class ToolbarClass;
namespace toolkit {
class Window;
}

// Runs one window and dispatches its events to replaceable operations.
//
// Run() calls Init(); when Init answers 0 it runs the event loop (Ask) until the window
// closes or a handler answers the fatal level; then Kill() in every case. Every event goes
// to TakeEvent(): events of the window itself to TakeWindowEvent(), accepted events of a
// control to TakeAccepted(), others get the toolkit's default handling. Handlers answer a
// level code (toolkit::Level).
class WindowManager {
public:
    virtual ~WindowManager();

    virtual void Ask();
    virtual std::uint8_t Init();
    virtual std::uint8_t Kill();
    // Opens `window` (modal to `owner` when given) and makes this manager its handler.
    virtual void Open(toolkit::Window& window, toolkit::Window* owner = nullptr);
    // Opens the window given earlier.
    virtual void Open();
    virtual void Reset(std::uint8_t force);
    // The window's result: Response, or cancelled when no button set one.
    virtual std::uint8_t Run();
    virtual void SetAlerts();
    // Records `response` and posts the closing event.
    virtual void SetResponse(std::uint8_t response);
    virtual std::uint8_t TakeAccepted();
    virtual std::uint8_t TakeCloseEvent();
    virtual std::uint8_t TakeEvent();
    virtual std::uint8_t TakeFieldEvent();
    virtual std::uint8_t TakeNewSelection();
    virtual std::uint8_t TakeWindowEvent();
    // Brings the window's registered components up to date (this stand-in has none).
    virtual void Update();

    // Attaches the toolbar that gets every accepted event.
    void AddItem(ToolbarClass& toolbar);
    // A control that ends the window with `response` when it is accepted.
    void AddItem(int control, std::uint8_t response);

    toolkit::Window* GetWindow() const { return window_; }
    bool Dead() const { return dead_; }

    std::uint8_t Request = 0;
    std::uint8_t Response = 0;
    int FirstField = 0;
    std::uint8_t ForcedReset = 0;
    // When set, losing the focus marks the next reset on regaining it as forced.
    bool ResetOnGainFocus = false;
    ErrorClass* Errors = nullptr;
    std::int32_t* VCRRequest = nullptr;
    ToolbarClass* Toolbar = nullptr;
    std::vector<std::pair<int, std::uint8_t>> Buttons;

private:
    toolkit::Window* window_ = nullptr;
    toolkit::Window* owner_ = nullptr;
    std::int32_t ownVCRRequest_ = 0;
    int resizes_ = 0;
    bool opened_ = false;
    bool dead_ = false;
};
