#!/usr/bin/env python3
"""check_facts.py on a small tree: one that agrees passes, each disagreement is reported."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_facts  # noqa: E402

FRACTION = """    // Choice: a division by zero yields zero, and the calculation goes on with it.
    // Choice: round half away from zero (49.995 is stored as 50.00, -49.995 as -50.00).
"""
VALUES = """struct CalculationValues {
    Decimal CostPrice{9};
    Decimal SellingPrice{7};
    Decimal ProfitLM{7};
    Decimal GP_Markup{7};
    Decimal GP_Margin{7};
    Decimal CostPricePercent{9};
};
"""
APP = """constexpr int Success = 0;
constexpr int UsageError = 2;
void Fail() { std::_Exit(1); }
"""
LIMITS = ("The largest value is 9999999.99 for the cost price and the cost price %, and "
          "99999.99 for the selling price, profit, mark-up and margin.")
README = f"""# Zentavo

With no display it ends with exit status 1.

## How numbers are read

In English `1,234.50` is 1234.50. Rounded half away from zero (49.995 becomes 50.00).
A division by zero gives 0.
{LIMITS}

## The settings file
"""
NUMBERS = f"""# Numbers

Rounded half away from zero. A division by zero gives 0.

| Field | Largest value |
|---|---|
| Cost Price | 9999999.99 |
| Cost Price % | 9999999.99 |
| Selling Price | 99999.99 |
| Profit | 99999.99 |
| Mark Up% | 99999.99 |
| Margin % | 99999.99 |

| Locale | Field | You type | Read as |
|---|---|---|---|
| en_US | amount | `1,234.50` | 1234.50 |
| de_DE | amount | `2.500` | 2500.00 |
"""
MAN_LIMITS = LIMITS.replace("mark-up", "mark\\-up")
MAN = f""".SH DESCRIPTION
Rounded half away from zero.
A division by zero gives 0.
{MAN_LIMITS}
.SS How numbers are read
.B 2.500
is 2500.
.SH EXIT STATUS
.TP
.B 0
Closed.
.TP
.B 1
No window.
.TP
.B 2
A bad argument.
.SH FILES
"""
TREE = {
    "calc/Fraction.cpp": FRACTION,
    "calc/Calculation.h": VALUES,
    "app/CommandLine.cpp": APP,
    "README.md": README,
    "NEWS": "- Rounded half away from zero.\n",
    "docs/numbers.md": NUMBERS,
    "docs/zentavo.1.in": MAN,
}


class Disagreements(unittest.TestCase):
    def run_on(self, changes):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**TREE, **changes}.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)) or root, exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            return check_facts.problems(root)

    def test_a_tree_whose_documents_agree_passes(self):
        self.assertEqual(self.run_on({}), [])

    def test_each_disagreement_is_reported_with_its_document(self):
        cases = [
            ("the code rounds another way",
             {"calc/Fraction.cpp": FRACTION.replace("away from zero", "to even")
              .replace("49.995 is stored as 50.00", "49.985 is stored as 49.98")
              .replace("-49.995 as -50.00", "-49.985 as -49.98")},
             "README.md: does not state the rounding rule 'half to even'"),
            ("a document names another rule",
             {"NEWS": "- Rounded half to even.\n"},
             "NEWS: states the rounding rule 'half to even'"),
            ("an example that the rule does not give",
             {"README.md": README.replace("becomes 50.00", "becomes 49.99")},
             "README.md: 49.995 becomes 49.99; rounded half away from zero it is 50.00"),
            ("the code's own example is wrong",
             {"calc/Fraction.cpp": FRACTION.replace("as -50.00", "as -49.99")},
             "calc/Fraction.cpp: -49.995 rounds half away from zero to -50.00, not -49.99"),
            ("a document says a division by zero gives something else",
             {"docs/numbers.md": NUMBERS.replace("gives 0", "gives nothing")},
             "docs/numbers.md: a division by zero gives nothing; the code gives 0"),
            ("a capacity changed in the code",
             {"calc/Calculation.h": VALUES.replace("CostPrice{9}", "CostPrice{10}")},
             "README.md: gives CostPrice the largest value 9999999.99; calc/Calculation.h "
             "gives it 99999999.99"),
            ("a table row gives another limit",
             {"docs/numbers.md": NUMBERS.replace("| Profit | 99999.99 |", "| Profit | 999.99 |")},
             "docs/numbers.md: gives ProfitLM the largest value 999.99"),
            ("a document leaves a field out",
             {"docs/zentavo.1.in": MAN.replace(", profit,", ",")},
             "docs/zentavo.1.in: does not give the largest value of ProfitLM"),
            ("a status the code ends with is not listed",
             {"app/CommandLine.cpp": APP + "void Other() { std::exit(3); }\n"},
             "docs/zentavo.1.in: EXIT STATUS does not list 3"),
            ("a listed status the code never ends with",
             {"app/CommandLine.cpp": APP.replace("UsageError = 2", "UsageError = 64")},
             "docs/zentavo.1.in: EXIT STATUS lists 2, which app/ never ends with"),
            ("a document names a status the manual page lacks",
             {"README.md": README.replace("exit status 1", "exit status 4")},
             "README.md: names exit status 4"),
            ("a README example that no test reads",
             {"README.md": README.replace("`1,234.50`", "`1,234.5`")},
             "README.md: the example 1,234.5 of how numbers are read"),
            ("a manual page example that no test reads",
             {"docs/zentavo.1.in": MAN.replace(".B 2.500", ".BR 2.5000 ,")},
             "docs/zentavo.1.in: the example 2.5000 of how numbers are read"),
        ]
        for what, changes, message in cases:
            with self.subTest(what):
                found = self.run_on(changes)
                self.assertTrue(any(line.startswith(message) for line in found), found)


if __name__ == "__main__":
    unittest.main()
