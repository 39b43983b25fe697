#include "ui/CalculatorWindowManager.h"

#include "app/Zentavo.h"
#include "calc/Calculation.h"
#include "platform/classes/ErrorClass.h"
#include "platform/classes/ToolbarClass.h"
#include "platform/runtime/Trace.h"
#include "platform/toolkit/Alerts.h"
#include "platform/toolkit/ToolkitEvents.h"
#include "platform/toolkit/Window.h"
#include "ui/Zentavo003Controls.h"

#include <string>

namespace {

// The record request that asks a window to delete a record: Close then cancels.
constexpr std::uint8_t DeleteRecord = 4;

} // namespace

CalculatorWindowManager::CalculatorWindowManager(CalculationValues& values, toolkit::Window& window,
                                                 ToolbarClass& toolbar)
    : values_(values), window_(window), toolbar_(toolbar) {}

std::uint8_t CalculatorWindowManager::Init() {
    GlobalErrors.SetProcedureName("Main");
    Request = GlobalRequest;
    const std::uint8_t level = WindowManager::Init();
    if (level != toolkit::Level::Benign) {
        return level;
    }
    FirstField = Controls::Line1;
    VCRRequest = &::VCRRequest;
    Errors = &GlobalErrors;
    AddItem(toolbar_);
    GlobalRequest = 0;
    GlobalResponse = 0;
    AddItem(Controls::Close,
            Request == DeleteRecord ? toolkit::Response::Cancelled : toolkit::Response::Completed);
    Open(window_);
    SetAlerts();
    return level;
}

std::uint8_t CalculatorWindowManager::Kill() {
    const std::uint8_t level = WindowManager::Kill();
    if (level != toolkit::Level::Benign) {
        return level;
    }
    GlobalErrors.SetProcedureName();
    return level;
}

void CalculatorWindowManager::Reset(std::uint8_t force) {
    ForcedReset = static_cast<std::uint8_t>(ForcedReset + force);
    if (window_.GetProperty(toolkit::Property::AcceptAll) != 0) {
        return;
    }
    window_.Display();
    WindowManager::Reset(force);
}

std::uint8_t CalculatorWindowManager::TakeEvent() {
    runtime::Trace("ThisWindow.TakeEvent " + std::to_string(window_.Event()) + " " +
                   std::to_string(window_.Field()));
    return WindowManager::TakeEvent();
}

std::uint8_t CalculatorWindowManager::TakeWindowEvent() {
    return WindowManager::TakeWindowEvent();
}

std::uint8_t CalculatorWindowManager::TakeAccepted() {
    const std::uint8_t level = WindowManager::TakeAccepted();
    switch (window_.Accepted()) {
    case Controls::Button2:
        Update();
        ClearBranch(values_);
        window_.Display();
        break;
    case Controls::Button3:
        Update();
        CalculateBranch(values_, [](int sound, int duration) { toolkit::Beep(sound, duration); });
        window_.Display();
        break;
    default:
        break;
    }
    return level;
}
