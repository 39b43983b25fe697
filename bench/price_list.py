#!/usr/bin/env python3
"""zentavo --csv against awk, miller and Python's decimal on a price list of cost and margin.

    ./build.sh bench-csv                 build build/ci and run this with its defaults
    bench/price_list.py [--rows N ...] [--runs R] [--cpu C] [--program PATH]

For each size it writes a list "name,cost,margin" (costs 0.01 to 9,999.99, margins 0 to 80, so
that every figure fits its value) and has every program work out price, profit, mark-up and cost price % for each row: mawk,
gawk and mlr in floating point, a Python decimal script exactly, and zentavo. Each run is
pinned to one processor, reads the list from a file and writes to /dev/null; it reports the
best wall time of R runs and the peak resident memory, as /usr/bin/time measures it from a
small parent (a Python parent's own memory would count for a child before its exec). At the
largest size it then counts, for each program, the rows whose four figures differ from the
exact ones (zentavo's figures are held to Python's decimal; floating point misses some). The rivals run at the largest
size only; zentavo at every size, to show that its memory stays flat.
"""

import argparse
import csv
import os
import random
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
AWK = ('BEGIN { FS = OFS = "," } NR == 1 { print $0, "price", "profit", "markup", "cost_pct"; '
       'next } { profit = $2 * $3 / (100 - $3); '
       'printf "%s,%.2f,%.2f,%.2f,%.2f\\n", $0, $2 + profit, profit, profit / $2 * 100, '
       '100 - $3 }')
MLR = ('$profit = fmtnum($cost * $margin / (100 - $margin), "%.2f"); '
       '$price = fmtnum($cost + $profit, "%.2f"); '
       '$markup = fmtnum($profit / $cost * 100, "%.2f"); '
       '$cost_pct = fmtnum(100 - $margin, "%.2f")')


def write_list(path, rows):
    rng = random.Random(rows)
    with open(path, "w", encoding="ascii") as f:
        f.write("name,cost,margin\n")
        for i in range(rows):
            cents = rng.randrange(1, 1000000)
            margin = rng.randrange(0, 8000)
            f.write(f"item{i},{cents // 100}.{cents % 100:02d},{margin // 100}.{margin % 100:02d}\n")


def measure(argv, path, cpu, runs):
    best, peak = None, 0
    for _ in range(runs):
        with open(path, "rb") as source, open(os.devnull, "wb") as sink, \
                tempfile.NamedTemporaryFile("r") as report:
            start = time.perf_counter()
            result = subprocess.run(
                ["/usr/bin/time", "-o", report.name, "-f", "%M", "taskset", "-c", str(cpu)] + argv,
                stdin=source, stdout=sink, stderr=subprocess.PIPE, check=False)
            elapsed = time.perf_counter() - start
            kilobytes = int(report.read().split()[-1])
        if result.returncode != 0:
            sys.exit(f"{argv[0]} failed: {result.stderr.decode(errors='replace')}")
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, kilobytes)
    return best, peak / 1024


FIGURES = ("price", "profit", "markup", "cost_pct")


def figures_of(argv, path, directory):
    """The four figures of each row, as the program writes them."""
    out = os.path.join(directory, "out.csv")
    with open(path, "rb") as source, open(out, "wb") as sink:
        subprocess.run(argv, stdin=source, stdout=sink, check=True)
    with open(out, newline="", encoding="utf-8") as f:
        rows = [tuple(row[name] for name in FIGURES) for row in csv.DictReader(f)]
    os.remove(out)
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, nargs="+", default=[10000, 100000, 1000000])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--cpu", type=int, default=os.sched_getaffinity(0).pop())
    parser.add_argument("--program", default=os.path.join(HERE, "..", "build", "ci", "app",
                                                           "zentavo"))
    args = parser.parse_args()
    largest = max(args.rows)
    zentavo = [args.program, "--csv", "-", "--locale=C"]
    rivals = [
        ("mawk", ["mawk", AWK]),
        ("gawk", ["gawk", AWK]),
        ("mlr", ["mlr", "--icsv", "--ocsv", "put", MLR]),
        ("python decimal", [sys.executable, os.path.join(HERE, "price_list_decimal.py")]),
    ]
    print(f"{'program':<16}{'rows':>10}{'seconds':>10}{'peak MB':>10}")
    results = {}
    with tempfile.TemporaryDirectory() as directory:
        for rows in sorted(args.rows):
            path = os.path.join(directory, f"list-{rows}.csv")
            write_list(path, rows)
            entries = [("zentavo", zentavo)] + (rivals if rows == largest else [])
            for name, argv in entries:
                seconds, megabytes = measure(argv, path, args.cpu, args.runs)
                results[(name, rows)] = seconds
                print(f"{name:<16}{rows:>10}{seconds:>10.3f}{megabytes:>10.1f}", flush=True)
            if rows == largest:
                exact = figures_of(entries[-1][1], path, directory)
                for name, argv in entries:
                    got = figures_of(argv, path, directory)
                    wrong = sum(1 for a, b in zip(got, exact) if a != b) + abs(len(got) - len(exact))
                    print(f"{name:<16} {wrong} of {rows} rows differ from the exact figures")
            os.remove(path)
    fastest = min(results[(name, largest)] for name, _ in rivals)
    print(f"zentavo is {fastest / results[('zentavo', largest)]:.1f}x as fast as the fastest "
          f"rival at {largest} rows")


if __name__ == "__main__":
    main()
