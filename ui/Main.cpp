/*
 * Builds the calculator's state, window and helpers as locals and runs the window manager over
 * them.
 */
#include "ui/Zentavo003.h"

#include "calc/Calculation.h"
#include "frame/Zentavo.h"
#include "platform/toolkit/Window.h"
#include "platform/windows/ToolbarClass.h"
#include "ui/CalculatorWindowManager.h"
#include "ui/ThisHyperActive.h"
#include "ui/Zentavo003Window.h"

#include <cstdint>

void Main() {
    CalculationValues values;
    // The bindings point into values, so it is declared first and destroyed after the window.
    toolkit::Window window(ZENTAVO003_RSC, zentavo003::Bindings(values));
    ToolbarClass toolbar;
    // Before ThisWindow, which holds it.
    ThisHyperActive thisHyperActive(window);
    CalculatorWindowManager thisWindow(values, window, toolbar, thisHyperActive);
    GlobalResponse = static_cast<std::uint8_t>(thisWindow.Run());
}
