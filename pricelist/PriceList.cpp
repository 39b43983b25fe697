/*
 * Writes one line to `err` and returns 1, whatever the job.
 */
#include "pricelist/PriceList.h"

#include <ostream>

namespace pricelist {

int RunPriceList(const PriceListJob& /*job*/, std::ostream& /*out*/, std::ostream& err) {
    err << "zentavo: --csv: not yet\n";
    return 1;
}

} // namespace pricelist
