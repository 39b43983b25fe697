#pragma once

#include "platform/windows/WindowManager.h"

struct CalculationValues;
class ThisHyperActive;
class ToolbarClass;
namespace toolkit {
class Window;
}

// The class of ThisWindow. Its operations work on the locals of Main (the six values, the
// window, the toolbar and the website link), which it holds by reference and which outlive
// every call.
//
// Flow: every event goes to TakeEvent, which hands it to the website link first and then to
// the parent's dispatch; the accepted Clear and Calculate buttons run their branch of the
// calculation and redisplay every control; Close ends the window with response 1 through the
// button list, the close box with 2.
//
// One Calculate click, from the event loop to the six fields (tests/maps checks that every
// file and name here is in the tree):
//  1. WindowManager::Ask runs a QEventLoop; Qt reports the press as QPushButton::clicked,
//     connected in Window::Private::BuildButton (platform/toolkit/WindowBuilder.cpp).
//  2. Window::Private::CommitAllEntries first stores every entry that still holds typed
//     text: its picture reads the text (NumericPicture::Read), Decimal::SetCents stores it
//     in the bound value and the entry's accepted event is queued. Text it refuses beeps
//     and stays in the field, marked (Window::RefusedEntry).
//  3. The button's accepted event (?Button3) is queued behind it. EventQueue::Drain hands
//     the events over one at a time, through Window::Private::Dispatch, to the handler that
//     WindowManager::Open installed: TakeEvent below.
//  4. TakeEvent traces the event, lets ThisHyperActive::TakeEvent read the link text again
//     (CSHyperActiveClass::ChangeURL: unchanged, nothing redrawn), then calls
//     WindowManager::TakeEvent, which sends an accepted event of a control to TakeAccepted
//     below.
//  5. TakeAccepted calls WindowManager::TakeAccepted first: the toolbar has no targets and
//     the button list holds only ?Close, so the level is Level::Benign.
//  6. Window::Accepted() is Controls::Button3: WindowManager::Update (no components); while
//     a field shows a refused text, the refusal is told again and nothing runs; then
//     CalculateBranch (calc/Calculation.cpp) runs the first solving case whose three tested
//     values are zero, storing each of its four results rounded to two decimals; when none
//     applies, the warning beep and ClearBranch.
//  7. Window::Display() shows each entry's bound value again (Window::Private::ShowValue):
//     Decimal::ToString with the locale's decimal mark, or # marks for a value too large
//     for its field.
//  8. The Level::Benign level goes back to EventQueue::Apply, which lets the default
//     handling of a button press follow (none), and the loop waits for the next event.
class CalculatorWindowManager final : public WindowManager {
public:
    CalculatorWindowManager(CalculationValues& values, toolkit::Window& window,
                            ToolbarClass& toolbar, ThisHyperActive& hyperActive);

    toolkit::Level Init() override;
    toolkit::Level Kill() override;
    void Reset(std::uint8_t force) override;
    toolkit::Level TakeAccepted() override;
    toolkit::Level TakeEvent() override;
    toolkit::Level TakeWindowEvent() override;

private:
    CalculationValues& values_;
    toolkit::Window& window_;
    ToolbarClass& toolbar_;
    ThisHyperActive& hyperActive_;
};
