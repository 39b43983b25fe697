#!/usr/bin/env python3
"""Fails when a document states a fact otherwise than the code decides it.

The facts, each read from the one place in the code that decides it:
  rounding      the "Choice: round ..." comment of calc/Fraction.cpp: its rule, and its
                examples worked with that rule; and what its division by zero gives;
  field limits  the digits of each value in calc/Calculation.h (two of them decimals);
  exit statuses the statuses app/ ends with, against the manual page's EXIT STATUS list;
  number forms  the examples of docs/numbers.md's table, which a test reads back through the
                number reader: every example that the README and the manual page give of how
                numbers are read is one of them.
The documents: README.md, NEWS, the pages under docs/ and the manual page.

    check_facts.py SOURCE_DIR
"""

import decimal
import glob
import os
import re
import sys

FRACTION = "calc/Fraction.cpp"
VALUES = "calc/Calculation.h"
APP = "app"
MAN_PAGE = "docs/zentavo.1.in"
NUMBERS_PAGE = "docs/numbers.md"
README = "README.md"
# Where each fact must be stated; any other document may state it, and is checked when it does.
MUST_STATE_ROUNDING = (README, NUMBERS_PAGE, MAN_PAGE)
MUST_STATE_LIMITS = (README, NUMBERS_PAGE, MAN_PAGE)

ROUNDINGS = {
    "half away from zero": decimal.ROUND_HALF_UP,
    "half to even": decimal.ROUND_HALF_EVEN,
    "half up": None,  # ambiguous for negatives: never the way to state a rule
    "half down": decimal.ROUND_HALF_DOWN,
    "toward zero": decimal.ROUND_DOWN,
    "towards zero": decimal.ROUND_DOWN,
}
ROUNDING_PHRASE = re.compile("|".join(re.escape(p) for p in sorted(ROUNDINGS, key=len,
                                                                   reverse=True)))
EXAMPLE = re.compile(r"(-?\d+\.\d{3,}) (?:becomes|is stored as|gives|as) (-?\d+\.\d\d)\b")

# The names documents give the six values, longest first so that "cost price %" is not read
# as "cost price".
FIELD_NAMES = [
    ("cost price percent", "CostPricePercent"), ("cost price %", "CostPricePercent"),
    ("cost price%", "CostPricePercent"), ("cost price", "CostPrice"),
    ("selling price", "SellingPrice"), ("profit", "ProfitLM"),
    ("mark up%", "GP_Markup"), ("mark-up %", "GP_Markup"), ("mark-up", "GP_Markup"),
    ("mark up", "GP_Markup"), ("margin %", "GP_Margin"), ("margin", "GP_Margin"),
]
FIELD = re.compile(r"(?<![\w-])(" + "|".join(re.escape(n) for n, _ in FIELD_NAMES) + r")")
LIMIT = re.compile(r"(?<![\d.])(9+\.99)(?![\d])")

MAN_ESCAPES = {r"\-": "-", r"\(Eu": "€", r"\(en": "–", r"\(cq": "’", r"\(lq": "“",
               r"\(rq": "”", r"\fR": "", r"\fP": "", r"\fB": "", r"\fI": ""}


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return f.read()


def plain_man(text):
    for escape, character in MAN_ESCAPES.items():
        text = text.replace(escape, character)
    return text


def documents(root):
    """Each document's text by path, the manual page's with its escapes resolved."""
    paths = [README, "NEWS"] + sorted(os.path.relpath(p, root) for p in
                                      glob.glob(os.path.join(root, "docs", "*.md")))
    texts = {path: read(root, path) for path in paths if os.path.exists(os.path.join(root, path))}
    texts[MAN_PAGE] = plain_man(read(root, MAN_PAGE))
    return texts


# ---- rounding

def code_rounding(root):
    """(rule phrase, [(example, rounded)]) from the Choice comment that decides it."""
    match = re.search(r"Choice: round (.+?) \((.*?)\)", read(root, FRACTION))
    if not match:
        raise SystemExit(f"{FRACTION}: no 'Choice: round ...' comment")
    examples = re.findall(r"(-?\d+\.\d+) (?:is stored )?as (-?\d+\.\d\d)", match.group(2))
    return match.group(1), examples


def worked(value, rule):
    return str(decimal.Decimal(value).quantize(decimal.Decimal("0.01"), rounding=ROUNDINGS[rule]))


def code_division(root):
    """What a division by zero gives, as the Choice comment that decides it says."""
    match = re.search(r"Choice: a division by zero yields (\w+)", read(root, FRACTION))
    if not match:
        raise SystemExit(f"{FRACTION}: no 'Choice: a division by zero yields ...' comment")
    return {"zero": "0"}.get(match.group(1), match.group(1))


def rounding_problems(root, texts):
    rule, examples = code_rounding(root)
    division = code_division(root)
    problems = []
    if ROUNDINGS.get(rule) is None:
        return [f"{FRACTION}: the rounding rule '{rule}' is not one this check knows"]
    for value, rounded in examples:
        if worked(value, rule) != rounded:
            problems.append(f"{FRACTION}: {value} rounds {rule} to {worked(value, rule)}, "
                            f"not {rounded}")
    for path, text in texts.items():
        flat = " ".join(text.split())
        phrases = set(ROUNDING_PHRASE.findall(flat))
        if path in MUST_STATE_ROUNDING and rule not in phrases:
            problems.append(f"{path}: does not state the rounding rule '{rule}'")
        for other in sorted(phrases - {rule}):
            problems.append(f"{path}: states the rounding rule '{other}'; the code rounds {rule}")
        for given in re.findall(r"division by zero gives (\w+)", flat):
            if given != division:
                problems.append(f"{path}: a division by zero gives {given}; the code gives "
                                f"{division}")
        if path in MUST_STATE_ROUNDING and f"division by zero gives {division}" not in flat:
            problems.append(f"{path}: does not say that a division by zero gives {division}")
        for value, rounded in EXAMPLE.findall(flat):
            if worked(value, rule) != rounded:
                problems.append(f"{path}: {value} becomes {rounded}; rounded {rule} it is "
                                f"{worked(value, rule)}")
    return problems


# ---- field limits

def code_limits(root):
    """The largest value of each of the six, by value name."""
    limits = {}
    for name, digits in re.findall(r"Decimal (\w+)\{(\d+)\};", read(root, VALUES)):
        limits[name] = "9" * (int(digits) - 2) + ".99"
    return limits


def stated_limits(text):
    """(value name, limit) pairs a document states: a table row naming one field and one limit,
    or prose where the fields after a limit are the ones it is the limit of."""
    stated = []
    for line in text.splitlines():
        if line.startswith("|") and LIMIT.search(line):
            fields = [dict(FIELD_NAMES)[f] for f in FIELD.findall(line.lower())]
            stated += [(field, LIMIT.search(line).group(1)) for field in fields[:1]]
    # A roff request line (".PP", ".fi") ends a sentence too, so that a limit in an example
    # never reaches the prose after it.
    prose = " ".join(";" if line.startswith(".") else line
                     for line in text.splitlines() if not line.startswith("|"))
    for sentence in re.split(r"(?<!\d)\.\s|;\s", " ".join(prose.split())):
        tokens = re.finditer(LIMIT.pattern + "|" + FIELD.pattern, sentence.lower())
        current = None
        for token in tokens:
            if token.group(1):
                current = token.group(1)
            elif current:
                stated.append((dict(FIELD_NAMES)[token.group(2)], current))
    return stated


def limit_problems(root, texts):
    limits = code_limits(root)
    problems = []
    if len(limits) != 6:
        return [f"{VALUES}: found {len(limits)} values, not the six"]
    for path, text in texts.items():
        stated = stated_limits(text)
        for field, limit in stated:
            if limits[field] != limit:
                problems.append(f"{path}: gives {field} the largest value {limit}; "
                                f"{VALUES} gives it {limits[field]}")
        missing = sorted(set(limits) - {field for field, _ in stated})
        if path in MUST_STATE_LIMITS and missing:
            problems.append(f"{path}: does not give the largest value of {', '.join(missing)}")
    return problems


# ---- exit statuses

def code_statuses(root):
    """Every status the program's own code ends with."""
    statuses = set()
    for path in glob.glob(os.path.join(root, APP, "*.cpp")):
        with open(path, encoding="utf-8") as f:
            code = f.read()
        statuses.update(int(n) for n in re.findall(r"constexpr int \w+ = (\d+);", code))
        statuses.update(int(n) for n in re.findall(r"\b_?[Ee]xit\((\d+)\)", code))
    return statuses


def man_statuses(text):
    section = re.search(r"^\.SH EXIT STATUS\n(.*?)^\.SH ", text, re.S | re.M)
    return {int(n) for n in re.findall(r"^\.TP\n\.B (\d+)$", section.group(1), re.M)} \
        if section else set()


def status_problems(root, texts):
    code = code_statuses(root)
    listed = man_statuses(texts[MAN_PAGE])
    problems = []
    for status in sorted(code - listed):
        problems.append(f"{MAN_PAGE}: EXIT STATUS does not list {status}, which app/ ends with")
    for status in sorted(listed - code):
        problems.append(f"{MAN_PAGE}: EXIT STATUS lists {status}, which app/ never ends with")
    for path, text in texts.items():
        for status in re.findall(r"\b(?:exit )?status (\d+)\b", " ".join(text.split())):
            if int(status) not in listed:
                problems.append(f"{path}: names exit status {status}, which the manual page's "
                                f"EXIT STATUS does not list")
    return problems


# ---- number forms

def table_examples(text):
    return {m for m in re.findall(r"^\| \w+ \| (?:amount|percent) \| `([^`]+)` \|", text, re.M)}


def readme_examples(text):
    section = re.search(r"^## How numbers are read\n(.*?)^## ", text, re.S | re.M)
    tokens = re.findall(r"`([^`]+)`", section.group(1)) if section else []
    return [t for t in tokens if re.search(r"\d", t)]


def man_examples(text):
    section = re.search(r"^\.SS How numbers are read\n(.*?)^\.S[HS] ", text, re.S | re.M)
    found = []
    for macro, args in re.findall(r"^\.(B|BR|RB) (.*)$", section.group(1) if section else "",
                                  re.M):
        words = [q or w for q, w in re.findall(r'"([^"]*)"|(\S+)', args)]
        bold = words if macro == "B" else words[0 if macro == "BR" else 1::2]
        found += [w for w in bold if "=" not in w and re.search(r"\d", w)]
    return found


def number_problems(root, texts):
    examples = table_examples(texts.get(NUMBERS_PAGE, ""))
    problems = []
    if not examples:
        return [f"{NUMBERS_PAGE}: no table of examples"]
    for path, found in ((README, readme_examples(texts[README])),
                        (MAN_PAGE, man_examples(texts[MAN_PAGE]))):
        for example in dict.fromkeys(found):
            if example not in examples:
                problems.append(f"{path}: the example {example} of how numbers are read is not "
                                f"in {NUMBERS_PAGE}'s table, which the tests read back")
    return problems


def problems(root):
    texts = documents(root)
    return (rounding_problems(root, texts) + limit_problems(root, texts) +
            status_problems(root, texts) + number_problems(root, texts))


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    found = problems(argv[1])
    for line in found:
        print(line)
    if found:
        print("A document and the code disagree: mend the one that is wrong, in one commit.")
        return 1
    print("The documents state rounding, field limits, exit statuses and number forms as the "
          "code has them.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
