#include "ui/CalculatorWindowManager.h"

#include "calc/Calculation.h"
#include "frame/Zentavo.h"
#include "platform/classes/ErrorClass.h"
#include "platform/runtime/Trace.h"
#include "platform/toolkit/ToolkitEvents.h"
#include "platform/toolkit/Window.h"
#include "platform/toolkit/WindowDefinition.h"
#include "platform/windows/ToolbarClass.h"
#include "ui/ThisHyperActive.h"
#include "ui/Zentavo003Controls.h"

#include <QString>

#include <string>

namespace {

// The record request that asks a window to delete a record: Close then cancels.
constexpr std::uint8_t DeleteRecord = 4;

// The website link: purple under the pointer, regular weight and underlined in both states.
constexpr std::int32_t LinkHoverColor = 0x800080;
constexpr std::int32_t LinkStyle = toolkit::Regular | CSHyperActiveClass::Underline;
static_assert(LinkStyle == 0x2190, "the style the link is registered with");
// The link checks the pointer on every tick of the window timer.
constexpr int LinkTimerHundredths = 8;

// What a screen reader says when Calculate finds no pair to work from.
constexpr auto RefusedCalculationSpoken =
    QLatin1StringView("Nothing calculated: enter two values that an orange line joins");
constexpr auto TooManyGivenSpoken = QLatin1StringView(
    "Nothing calculated: more than two values were given; press Clear, then enter two values "
    "that an orange line joins");
// After a field's refusal, when Calculate is pressed while the field still shows it.
constexpr auto NothingCalculatedSpoken = QLatin1StringView(": nothing calculated");

// How many of the five values that can be given are.
int GivenCount(const CalculationValues& values) {
    int given = 0;
    for (const Decimal* value : {&values.CostPrice, &values.SellingPrice, &values.ProfitLM,
                                 &values.GP_Markup, &values.GP_Margin}) {
        given += value->IsZero() ? 0 : 1;
    }
    return given;
}

} // namespace

CalculatorWindowManager::CalculatorWindowManager(CalculationValues& values, toolkit::Window& window,
                                                 ToolbarClass& toolbar,
                                                 ThisHyperActive& hyperActive)
    : values_(values), window_(window), toolbar_(toolbar), hyperActive_(hyperActive) {}

toolkit::Level CalculatorWindowManager::Init() {
    GlobalErrors.SetProcedureName("Main");
    SetRequest(GlobalRequest);
    const toolkit::Level level = WindowManager::Init();
    if (level != toolkit::Level::Benign) {
        return level;
    }
    // A line, which cannot take the focus: Select passes it on to the first control that
    // can, ?CostPrice.
    SetFirstField(Controls::Line1);
    LinkVCRRequest(VCRRequest);
    SetErrors(GlobalErrors);
    AddItem(toolbar_);
    GlobalRequest = 0;
    GlobalResponse = 0;
    AddItem(Controls::Close, Request() == DeleteRecord ? toolkit::Response::Cancelled
                                                       : toolkit::Response::Completed);
    Open(window_);
    // Emptied, then "~" put before its own empty value: "~" names a pointer of its own that
    // the program carries none of, and the component shows a hand for it.
    hyperActive_.HandCursorToUse.clear();
    hyperActive_.HandCursorToUse = QStringLiteral("~") + hyperActive_.HandCursorToUse;
    window_.SetTimer(LinkTimerHundredths);
    hyperActive_.Init(toolkit::Events::Timer, 0);
    hyperActive_.AddString(Controls::String8, Omitted, Omitted, LinkHoverColor, LinkStyle,
                           LinkStyle, Omitted);
    hyperActive_.Refresh(0);
    SetAlerts();
    return level;
}

toolkit::Level CalculatorWindowManager::Kill() {
    const toolkit::Level level = WindowManager::Kill();
    if (level != toolkit::Level::Benign) {
        return level;
    }
    GlobalErrors.SetProcedureName();
    return level;
}

void CalculatorWindowManager::Reset(std::uint8_t force) {
    // The parent adds `force` to the forced reset again: counted twice, as the window
    // manager's contract has it. Every caller passes 0, so nothing shows it.
    SetForcedReset(static_cast<std::uint8_t>(ForcedReset() + force));
    if (window_.GetProperty(toolkit::Property::AcceptAll) != 0) {
        return;
    }
    window_.Display();
    WindowManager::Reset(force);
}

toolkit::Level CalculatorWindowManager::TakeEvent() {
    runtime::Trace("ThisWindow.TakeEvent ", window_.Event(), " ", window_.Field());
    // The link sees every event first and cannot keep it from the window manager.
    hyperActive_.TakeEvent();
    return WindowManager::TakeEvent();
}

toolkit::Level CalculatorWindowManager::TakeWindowEvent() {
    const toolkit::Level level = WindowManager::TakeWindowEvent();
    if (window_.Event() == toolkit::Events::OpenWindow) {
        hyperActive_.Refresh(0);
    }
    return level;
}

toolkit::Level CalculatorWindowManager::TakeAccepted() {
    const toolkit::Level level = WindowManager::TakeAccepted();
    switch (window_.Accepted()) {
    case Controls::Button2:
        // Update has no window components to bring up to date here; it stays, in its place.
        Update();
        ClearBranch(values_);
        window_.Display();
        break;
    case Controls::Button3: {
        Update();
        if (const int entry = window_.RefusedEntry(); entry != 0) {
            // Nothing is worked out from a value the user was told was refused: the refusal
            // is answered first, and every field keeps what it shows.
            window_.Warn(entry, window_.Refusal(entry) + NothingCalculatedSpoken);
            window_.Select(entry);
            break;
        }
        const bool tooMany = GivenCount(values_) > 2;
        bool refused = false;
        // The warning while the fields still show what was given.
        CalculateBranch(values_, [this, &refused, tooMany] {
            refused = true;
            window_.Warn(toolkit::WindowId,
                         tooMany ? TooManyGivenSpoken : RefusedCalculationSpoken);
        });
        window_.Display();
        if (!refused) {
            window_.Announce(window_.SpokenEntries());
        }
        break;
    }
    default:
        break;
    }
    return level;
}
