/*
 * Runs a window as a modal dialogue and returns the response its user chose. Run goes through
 * Init, Ask and Kill, with Ask blocking in a nested event loop until the window finishes. Open
 * makes TakeEvent the window's handler, which splits events into those of the window and those of
 * its controls. A press on a registered button records its response and posts a close event. The
 * window is only borrowed, so the handlers that point back here are removed when the manager ends.
 */
#include "platform/windows/WindowManager.h"

#include "platform/toolkit/ToolkitEvents.h"
#include "platform/toolkit/Window.h"
#include "platform/windows/ToolbarClass.h"

#include <QEventLoop>

namespace Events = toolkit::Events;
using toolkit::Level;
using toolkit::Response;

WindowManager::~WindowManager() {
    // A manager that was never killed still holds the window's handler; the window
    // outlives its manager, as it does in a window procedure.
    if (window_ != nullptr && !dead_) {
        window_->SetEventHandler({});
        window_->SetFinishedHandler({});
    }
}

// Blocks only for a window that is already open; otherwise it returns at once and Run goes
// straight on to Kill.
void WindowManager::Ask() {
    if (window_ == nullptr || !window_->IsOpen()) {
        return;
    }
    QEventLoop loop;
    window_->SetFinishedHandler([&loop] { loop.quit(); });
    loop.exec();
    // The handler refers to the local loop, so it must be gone before this function returns.
    window_->SetFinishedHandler({});
}

// Forgets buttons and toolbar, so AddItem calls made before this are lost. The window and its
// owner are kept.
Level WindowManager::Init() {
    buttons_.clear();
    response_ = Response::None;
    firstField_ = 0;
    forcedReset_ = 0;
    toolbar_ = nullptr;
    vcrRequest_ = &ownVCRRequest_;
    resizes_ = 0;
    opened_ = false;
    dead_ = false;
    return Level::Benign;
}

Level WindowManager::Kill() {
    if (dead_) {
        return Level::Notify;
    }
    buttons_.clear();
    if (toolbar_ != nullptr) {
        toolbar_->Kill();
    }
    if (window_ != nullptr) {
        // Removed before Close, so that nothing the closing raises comes back to TakeEvent.
        window_->SetEventHandler({});
        window_->Close();
    }
    dead_ = true;
    return Level::Benign;
}

void WindowManager::Open(toolkit::Window& window, toolkit::Window* owner) {
    window_ = &window;
    owner_ = owner;
    Open();
}

void WindowManager::Open() {
    if (window_ == nullptr) {
        return;
    }
    // Set before the window opens, so that the opening event already finds its handler.
    window_->SetEventHandler([this] { return TakeEvent(); });
    window_->Open(owner_ != nullptr ? owner_->Handle() : nullptr);
}

void WindowManager::Reset(std::uint8_t force) {
    // Returning here leaves forcedReset_ untouched, so a forced reset stays pending until a later
    // call gets through.
    if (window_ == nullptr || window_->GetProperty(toolkit::Property::AcceptAll) != 0) {
        return;
    }
    force = static_cast<std::uint8_t>(force + forcedReset_);
    forcedReset_ = 0;
    // No window components are registered with this stand-in, so `force` has nothing to
    // reset beyond the controls themselves.
    (void)force;
    window_->Display();
}

Response WindowManager::Run() {
    if (Init() == Level::Benign) {
        Ask();
    }
    Kill();
    // A window closed without a registered button leaves None, which callers receive as Cancelled.
    return response_ != Response::None ? response_ : Response::Cancelled;
}

void WindowManager::SetAlerts() {
    // Keys are alerted for registered window components and field histories; with
    // neither there is no key to alert.
}

void WindowManager::SetResponse(Response response) {
    response_ = response;
    if (window_ != nullptr) {
        window_->Post(Events::CloseWindow);
    }
}

// The toolbar sees the event before the buttons are searched. If a control was registered twice,
// the earlier entry wins.
Level WindowManager::TakeAccepted() {
    if (toolbar_ != nullptr) {
        toolbar_->TakeEvent(*vcrRequest_, *this);
    }
    const int accepted = window_ != nullptr ? window_->Accepted() : 0;
    for (const auto& [control, response] : buttons_) {
        if (control == accepted) {
            SetResponse(response);
            return Level::Notify;
        }
    }
    return Level::Benign;
}

Level WindowManager::TakeCloseEvent() {
    return Level::Benign;
}

Level WindowManager::TakeEvent() {
    if (window_ == nullptr) {
        return Level::Benign;
    }
    if (window_->Field() == toolkit::WindowId) {
        return TakeWindowEvent();
    }
    switch (window_->Event()) {
    case Events::Accepted:
        return TakeAccepted();
    case Events::NewSelection:
        return TakeNewSelection();
    default:
        return TakeFieldEvent();
    }
}

Level WindowManager::TakeFieldEvent() {
    return Level::Benign;
}

Level WindowManager::TakeNewSelection() {
    return Level::Benign;
}

Level WindowManager::TakeWindowEvent() {
    switch (window_->Event()) {
    case Events::OpenWindow:
        // Only the first opening event after Init resets; a repeated one just selects the first
        // field again, if there is one.
        if (!opened_) {
            Reset(0);
            opened_ = true;
        }
        if (firstField_ != 0) {
            window_->Select(firstField_);
        }
        return Level::Benign;
    case Events::CloseWindow:
    case Events::CloseDown:
        return TakeCloseEvent();
    case Events::Sized:
        // The first one comes with the opening, which has reset already.
        if (++resizes_ > 1) {
            Reset(0);
        }
        return Level::Benign;
    case Events::LoseFocus:
        if (resetOnGainFocus_) {
            // Remembered until the focus returns: the Reset(0) of GainFocus then adds it, giving 0
            // + 1 = 1, and clears it.
            forcedReset_ = 1;
        }
        return Level::Benign;
    case Events::GainFocus:
        Reset(0);
        return Level::Benign;
    default:
        return Level::Benign;
    }
}

void WindowManager::Update() {
    // Calls Update of every registered window component; this stand-in has none.
}

void WindowManager::AddItem(ToolbarClass& toolbar) {
    // Only the address is kept, so the toolbar must live until Kill has called it.
    toolbar_ = &toolbar;
    toolbar_->Init();
}

void WindowManager::AddItem(int control, Response response) {
    buttons_.emplace_back(control, response);
}
