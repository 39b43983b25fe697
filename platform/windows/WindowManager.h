#pragma once

#include "platform/toolkit/ToolkitEvents.h"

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
// Run() calls Init(); when Init answers Level::Benign it runs the event loop (Ask) until the
// window closes or a handler answers Level::Fatal; then Kill() in every case. Every event
// goes to TakeEvent(): events of the window itself to TakeWindowEvent(), accepted events of
// a control to TakeAccepted(), others get the toolkit's default handling. Handlers answer a
// level code (toolkit::Level).
class WindowManager {
public:
    virtual ~WindowManager();

    virtual void Ask();
    virtual toolkit::Level Init();
    virtual toolkit::Level Kill();
    // Opens `window` (modal to `owner` when given) and makes this manager its handler.
    virtual void Open(toolkit::Window& window, toolkit::Window* owner = nullptr);
    // Opens the window given earlier.
    virtual void Open();
    virtual void Reset(std::uint8_t force);
    // The window's result: GetResponse(), or cancelled when no button set one.
    virtual toolkit::Response Run();
    virtual void SetAlerts();
    // Records `response` and posts the closing event.
    virtual void SetResponse(toolkit::Response response);
    virtual toolkit::Level TakeAccepted();
    virtual toolkit::Level TakeCloseEvent();
    virtual toolkit::Level TakeEvent();
    virtual toolkit::Level TakeFieldEvent();
    virtual toolkit::Level TakeNewSelection();
    virtual toolkit::Level TakeWindowEvent();
    // Brings the window's registered components up to date (this stand-in has none).
    virtual void Update();

    // Attaches the toolbar that gets every accepted event.
    void AddItem(ToolbarClass& toolbar);
    // A control that ends the window with `response` when it is accepted.
    void AddItem(int control, toolkit::Response response);

    toolkit::Window* GetWindow() const { return window_; }
    bool Dead() const { return dead_; }

    // The record request the window was opened with.
    std::uint8_t Request() const { return request_; }
    void SetRequest(std::uint8_t request) { request_ = request; }
    toolkit::Response GetResponse() const { return response_; }
    // The control selected when the window opens; 0 selects none.
    int FirstField() const { return firstField_; }
    void SetFirstField(int control) { firstField_ = control; }
    // Added to the force of the next reset, then cleared.
    std::uint8_t ForcedReset() const { return forcedReset_; }
    void SetForcedReset(std::uint8_t force) { forcedReset_ = force; }
    // When set, losing the focus marks the next reset on regaining it as forced.
    bool ResetOnGainFocus() const { return resetOnGainFocus_; }
    void SetResetOnGainFocus(bool on) { resetOnGainFocus_ = on; }
    ErrorClass* Errors() const { return errors_; }
    void SetErrors(ErrorClass& errors) { errors_ = &errors; }
    // The navigation request the toolbar may change (through TakeEvent, not through this);
    // Init links the manager's own.
    std::int32_t LinkedVCRRequest() const { return *vcrRequest_; }
    void LinkVCRRequest(std::int32_t& request) { vcrRequest_ = &request; }
    ToolbarClass* Toolbar() const { return toolbar_; }

private:
    std::uint8_t request_ = 0;
    toolkit::Response response_ = toolkit::Response::None;
    int firstField_ = 0;
    std::uint8_t forcedReset_ = 0;
    bool resetOnGainFocus_ = false;
    ErrorClass* errors_ = nullptr;
    std::int32_t* vcrRequest_ = &ownVCRRequest_;
    ToolbarClass* toolbar_ = nullptr;
    std::vector<std::pair<int, toolkit::Response>> buttons_;

    toolkit::Window* window_ = nullptr;
    toolkit::Window* owner_ = nullptr;
    std::int32_t ownVCRRequest_ = 0;
    int resizes_ = 0;
    bool opened_ = false;
    bool dead_ = false;
};
