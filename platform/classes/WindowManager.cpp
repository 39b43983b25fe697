/*
 * Turns the events of one window into calls of virtual operations that derived classes can
 * replace. Run drives the cycle Init, Ask, Kill. The base Init opens no window, so a derived Init
 * has to call Open, and AddItem as well, after the base Init, which clears the buttons, the
 * toolbar and the flags. Open installs TakeEvent as the window's handler, and TakeEvent passes
 * each event on by field and event code. An accepted button ends in SetResponse, which stores the
 * value that Run returns.
 */
#include "platform/classes/WindowManager.h"

#include "platform/classes/ToolbarClass.h"
#include "platform/toolkit/ToolkitEvents.h"
#include "platform/toolkit/Window.h"

#include <QEventLoop>

namespace Events = toolkit::Events;
namespace Level = toolkit::Level;

WindowManager::~WindowManager() {
    // A manager that was never killed still holds the window's handler; the window
    // outlives its manager, as it does in a window procedure.
    if (window_ != nullptr && !dead_) {
        window_->SetEventHandler({});
        window_->SetFinishedHandler({});
    }
}

// Blocks in a nested event loop until the window reports that it has finished. With no open window
// it returns at once, and Run then goes straight on to Kill.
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

std::uint8_t WindowManager::Init() {
    Buttons.clear();
    Response = toolkit::Response::None;
    FirstField = 0;
    ForcedReset = 0;
    Toolbar = nullptr;
    // TakeAccepted dereferences this pointer, so it needs a valid target; a derived class may
    // point it elsewhere after this.
    VCRRequest = &ownVCRRequest_;
    resizes_ = 0;
    opened_ = false;
    dead_ = false;
    return Level::Benign;
}

std::uint8_t WindowManager::Kill() {
    // A second call changes nothing and answers Notify; Init clears the flag, so the same manager
    // can run again.
    if (dead_) {
        return Level::Notify;
    }
    Buttons.clear();
    if (Toolbar != nullptr) {
        Toolbar->Kill();
    }
    if (window_ != nullptr) {
        // Taken off before Close, so that nothing the closing causes comes back to TakeEvent.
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
    // Set before the window opens so that the opening event already arrives here. It captures
    // this, so the manager must stay in place until Kill or its destructor removes it.
    window_->SetEventHandler([this] { return TakeEvent(); });
    window_->Open(owner_ != nullptr ? owner_->Handle() : nullptr);
}

void WindowManager::Reset(std::uint8_t force) {
    if (window_ == nullptr || window_->GetProperty(toolkit::Property::AcceptAll) != 0) {
        return;
    }
    force = static_cast<std::uint8_t>(force + ForcedReset);
    // The mark serves one reset. A call turned away above by AcceptAll leaves it set for the next.
    ForcedReset = 0;
    // No window components are registered with this stand-in, so `force` has nothing to
    // reset beyond the controls themselves.
    (void)force;
    window_->Display();
}

std::uint8_t WindowManager::Run() {
    if (Init() == Level::Benign) {
        Ask();
    }
    Kill();
    return Response != toolkit::Response::None ? Response : toolkit::Response::Cancelled;
}

void WindowManager::SetAlerts() {
    // Keys are alerted for registered window components and field histories; with
    // neither there is no key to alert.
}

void WindowManager::SetResponse(std::uint8_t response) {
    // Stored before the closing event is posted, so a handler of that event already sees the
    // result.
    Response = response;
    if (window_ != nullptr) {
        window_->Post(Events::CloseWindow);
    }
}

std::uint8_t WindowManager::TakeAccepted() {
    if (Toolbar != nullptr) {
        Toolbar->TakeEvent(*VCRRequest, *this);
    }
    const int accepted = window_ != nullptr ? window_->Accepted() : 0;
    // The first match wins: with (5, 1) and (5, 2) added, accepting control 5 responds 1.
    for (const auto& [control, response] : Buttons) {
        if (control == accepted) {
            SetResponse(response);
            return Level::Notify;
        }
    }
    return Level::Benign;
}

std::uint8_t WindowManager::TakeCloseEvent() {
    return Level::Benign;
}

std::uint8_t WindowManager::TakeEvent() {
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

std::uint8_t WindowManager::TakeFieldEvent() {
    return Level::Benign;
}

std::uint8_t WindowManager::TakeNewSelection() {
    return Level::Benign;
}

std::uint8_t WindowManager::TakeWindowEvent() {
    switch (window_->Event()) {
    case Events::OpenWindow:
        if (!opened_) {
            Reset(0);
            opened_ = true;
        }
        // Done after the reset, and on later opening events too, which skip the reset.
        if (FirstField != 0) {
            window_->Select(FirstField);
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
        if (ResetOnGainFocus) {
            ForcedReset = 1;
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
    // The toolbar is borrowed, not owned, and must live until Kill, which calls it. Adding another
    // replaces it, and Kill then reaches the newer one alone.
    Toolbar = &toolbar;
    Toolbar->Init();
}

void WindowManager::AddItem(int control, std::uint8_t response) {
    Buttons.emplace_back(control, response);
}
