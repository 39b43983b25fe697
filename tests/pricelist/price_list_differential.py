#!/usr/bin/env python3
"""Works generated price lists out with zentavo --csv and with an independent decimal
reference, row by row, and reports every row where the two differ.

The reference follows the program's published rule for each pair: every assignment is
evaluated exactly from the values as stored and stored rounded half away from zero to
hundredths; a division by zero or a stored result beyond its value's limit leaves the row
without figures. Usage: price_list_differential.py PROGRAM [ROWS]
"""

import csv
import io
import os
import random
import subprocess
import sys
import tempfile
from decimal import Decimal, ROUND_HALF_UP, getcontext

getcontext().prec = 80
CENT = Decimal("0.01")
HUNDRED = Decimal(100)
ROLES = ["cost", "price", "profit", "markup", "margin"]
LIMITS = {
    "cost": Decimal("9999999.99"),
    "price": Decimal("99999.99"),
    "profit": Decimal("99999.99"),
    "markup": Decimal("99999.99"),
    "margin": Decimal("99999.99"),
    "cost_pct": Decimal("9999999.99"),
}


class NoFigure(Exception):
    pass


def div(a, b):
    if b == 0:
        raise NoFigure("division by zero")
    return a / b


# For each pair, the four assignments in their order: (target, formula over stored values).
CASES = {
    ("price", "margin"): [
        ("profit", lambda v: v["price"] * v["margin"] / HUNDRED),
        ("cost", lambda v: v["price"] - v["profit"]),
        ("markup", lambda v: div(v["profit"], v["cost"]) * HUNDRED),
        ("cost_pct", lambda v: HUNDRED - v["margin"]),
    ],
    ("price", "profit"): [
        ("margin", lambda v: div(v["profit"], v["price"]) * HUNDRED),
        ("cost", lambda v: v["price"] - v["profit"]),
        ("markup", lambda v: div(v["profit"], v["cost"]) * HUNDRED),
        ("cost_pct", lambda v: HUNDRED - v["margin"]),
    ],
    ("cost", "profit"): [
        ("price", lambda v: v["cost"] + v["profit"]),
        ("markup", lambda v: div(v["profit"], v["cost"]) * HUNDRED),
        ("margin", lambda v: div(v["profit"], v["price"]) * HUNDRED),
        ("cost_pct", lambda v: HUNDRED - v["margin"]),
    ],
    ("cost", "markup"): [
        ("profit", lambda v: v["cost"] * v["markup"] / HUNDRED),
        ("price", lambda v: v["cost"] + v["profit"]),
        ("margin", lambda v: div(v["profit"], v["price"]) * HUNDRED),
        ("cost_pct", lambda v: HUNDRED - v["margin"]),
    ],
    ("cost", "price"): [
        ("profit", lambda v: v["price"] - v["cost"]),
        ("markup", lambda v: div(v["profit"], v["cost"]) * HUNDRED),
        ("margin", lambda v: div(v["profit"], v["price"]) * HUNDRED),
        ("cost_pct", lambda v: HUNDRED - v["margin"]),
    ],
    ("cost", "margin"): [
        ("profit", lambda v: div(v["cost"] * v["margin"], HUNDRED - v["margin"])),
        ("price", lambda v: v["cost"] + v["profit"]),
        ("markup", lambda v: div(v["profit"], v["cost"]) * HUNDRED),
        ("cost_pct", lambda v: HUNDRED - v["margin"]),
    ],
}


def stored(role, exact):
    value = exact.quantize(CENT, rounding=ROUND_HALF_UP)
    if value == 0:
        value = Decimal("0.00")  # a figure has no negative zero
    if abs(value) > LIMITS[role]:
        raise NoFigure("too large")
    return value


def reference(given):
    """The six figures for a dict of two given values, or None for no figures."""
    pair = tuple(r for r in ROLES if r in given)
    if len(given) != 2 or pair not in CASES:
        return None
    try:
        values = {role: stored(role, value) for role, value in given.items()}
        for target, formula in CASES[pair]:
            values[target] = stored(target, formula(values))
    except NoFigure:
        return None
    return values


class Locale:
    def __init__(self, name, decimal_mark, minus, zero, delimiter):
        self.name, self.decimal_mark, self.minus = name, decimal_mark, minus
        self.zero, self.delimiter = zero, delimiter

    def write(self, plain):
        out = []
        for c in plain:
            if c.isdigit():
                out.append(chr(ord(self.zero) + int(c)))
            elif c == ".":
                out.append(self.decimal_mark)
            elif c == "-":
                out.append(self.minus)
            else:
                out.append(c)
        return "".join(out)


LOCALES = [
    Locale("C", ".", "-", "0", ","),
    Locale("de_DE", ",", "-", "0", ";"),
    Locale("ar_EG", "\u066b", "\u061c-", "\u0660", ","),
]


def random_value(rng, role):
    """A decimal value in hundredths: mostly ordinary, sometimes at an edge."""
    pick = rng.random()
    if pick < 0.03:
        return Decimal(0)
    if pick < 0.06:
        return {"margin": HUNDRED, "markup": -HUNDRED}.get(role, Decimal(rng.choice([1, -1])))
    if pick < 0.09:
        return LIMITS[role] * rng.choice([1, -1]) - Decimal(rng.randrange(0, 3)) / 100
    if pick < 0.11:
        return LIMITS[role] + CENT  # refused as too large
    if role in ("markup", "margin"):
        cents = rng.randrange(-5000, 20000) if role == "markup" else rng.randrange(-9000, 9999)
    else:
        cents = rng.randrange(-20000, 2000000)
    return Decimal(cents) / 100


def plain(value, rng):
    """The value as a user may write it: with two, one or no decimals where they are zero."""
    text = f"{value:.2f}"
    if text.endswith("00") and rng.random() < 0.5:
        text = text[:-3]
    elif text.endswith("0") and rng.random() < 0.5:
        text = text[:-1]
    return text


PAIRS = [(a, b) for i, a in enumerate(ROLES) for b in ROLES[i + 1:]]


def generate(rng, locale, count):
    rows = []
    for index in range(count):
        kind = index % 12
        if kind < len(PAIRS):
            roles = list(PAIRS[kind])
        elif kind == 10:
            roles = [rng.choice(ROLES)]
        else:
            roles = rng.sample(ROLES, 3)
        given = {role: random_value(rng, role) for role in roles}
        texts = {role: locale.write(plain(value, rng)) for role, value in given.items()}
        name = f'Item {index}, "{locale.name}"' + ("\nsecond line" if index % 97 == 0 else "")
        rows.append((name, given, texts))
    return rows


def check_locale(program, locale, count, seed, directory):
    rng = random.Random(seed)
    rows = generate(rng, locale, count)
    text = io.StringIO()
    writer = csv.writer(text, delimiter=locale.delimiter, lineterminator="\n")
    writer.writerow(["name"] + ROLES)
    for name, _, texts in rows:
        writer.writerow([name] + [texts.get(role, "") for role in ROLES])
    path = os.path.join(directory, f"list-{locale.name}.csv")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text.getvalue())
    result = subprocess.run(
        [program, "--csv", path, "--keep-going", "--locale=" + locale.name],
        capture_output=True, check=False,
        env=dict(os.environ, LC_ALL="C.UTF-8"))
    out = list(csv.reader(io.StringIO(result.stdout.decode("utf-8"), newline=""),
                          delimiter=locale.delimiter))
    problems = []
    if out[0] != ["name"] + ROLES + ["cost_pct", "error"]:
        problems.append(f"header {out[0]}")
    if len(out) != count + 1:
        problems.append(f"{len(out) - 1} rows written of {count}")
    figured = 0
    for line, ((name, given, texts), got) in enumerate(zip(rows, out[1:]), start=2):
        expected = reference(given)
        if expected is None:
            want = [name] + [texts.get(role, "") for role in ROLES] + [""]
            if got[:-1] != want or not got[-1]:
                problems.append(f"{locale.name} line {line}: {given} gave {got}, "
                                "expected no figures and a reason")
            continue
        figured += 1
        want = [name] + [texts[r] if r in texts else locale.write(f"{expected[r]:.2f}")
                         for r in ROLES]
        want += [locale.write(f"{expected['cost_pct']:.2f}"), ""]
        if got != want:
            problems.append(f"{locale.name} line {line}: {given} gave {got}, expected {want}")
    if figured < count // 3:
        problems.append(f"{locale.name}: only {figured} rows with figures")
    if result.returncode != 1:
        problems.append(f"{locale.name}: exit status {result.returncode}, expected 1")
    return problems, figured


def main():
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    problems = []
    with tempfile.TemporaryDirectory() as directory:
        for seed, locale in enumerate(LOCALES):
            found, figured = check_locale(program, locale, count, seed, directory)
            print(f"{locale.name}: {count} rows, {figured} with figures, {len(found)} differ")
            problems += found
    for problem in problems[:20]:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
