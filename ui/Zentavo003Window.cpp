/*
 * Collects pointers to the calculation values in control table order.
 */
#include "ui/Zentavo003Window.h"

namespace zentavo003 {

std::array<Decimal*, EntryCount> Bindings(CalculationValues& values) {
    std::array<Decimal*, EntryCount> bound{};
    std::size_t next = 0;
    for (const ControlRow& row : ControlRows) {
        if (row.value != nullptr) {
            // Stays within bounds: a static_assert ties bound rows to entries.
            bound[next++] = &(values.*row.value);
        }
    }
    return bound;
}

} // namespace zentavo003
