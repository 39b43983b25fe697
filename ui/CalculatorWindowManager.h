#pragma once

#include "platform/classes/WindowManager.h"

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
