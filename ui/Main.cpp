#include "ui/Zentavo003.h"

#include "app/Zentavo.h"
#include "calc/Calculation.h"
#include "platform/classes/ToolbarClass.h"
#include "platform/toolkit/Window.h"
#include "ui/CalculatorWindowManager.h"
#include "ui/ThisHyperActive.h"
#include "ui/Zentavo003Window.h"

#include <array>

void Main() {
    CalculationValues values;
    // The entries in declaration order.
    const std::array<Decimal*, 6> bindings = {&values.CostPrice,    &values.ProfitLM,
                                              &values.SellingPrice, &values.GP_Markup,
                                              &values.GP_Margin,    &values.CostPricePercent};
    toolkit::Window window(ZENTAVO003_RSC, bindings);
    ToolbarClass toolbar;
    // Before ThisWindow, which holds it.
    ThisHyperActive thisHyperActive(window);
    CalculatorWindowManager thisWindow(values, window, toolbar, thisHyperActive);
    GlobalResponse = thisWindow.Run();
}
