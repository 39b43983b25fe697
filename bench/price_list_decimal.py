#!/usr/bin/env python3
"""Cost price and margin to the other four figures, exactly, as zentavo --csv does them:
each result stored rounded half away from zero to hundredths before the next is computed.
The exact rival of the price-list benchmark: price_list_decimal.py < list.csv > out.csv"""

import sys
from decimal import Decimal, ROUND_HALF_UP

CENT = Decimal("0.01")
HUNDRED = Decimal(100)


def main():
    out = sys.stdout
    lines = iter(sys.stdin)
    out.write(next(lines).rstrip("\n") + ",price,profit,markup,cost_pct\n")
    for line in lines:
        line = line.rstrip("\n")
        name, cost_text, margin_text = line.split(",")
        cost = Decimal(cost_text)
        margin = Decimal(margin_text)
        profit = (cost * margin / (HUNDRED - margin)).quantize(CENT, ROUND_HALF_UP)
        price = (cost + profit).quantize(CENT)
        markup = (profit / cost * HUNDRED).quantize(CENT, ROUND_HALF_UP)
        cost_pct = (HUNDRED - margin).quantize(CENT)
        out.write(f"{line},{price},{profit},{markup},{cost_pct}\n")


main()
