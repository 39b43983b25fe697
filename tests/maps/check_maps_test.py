#!/usr/bin/env python3
"""check_maps.py on small trees: a whole one passes, each kind of stale name is reported."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_maps  # noqa: E402

CLICK_MAP = """#pragma once
// The class.
//
// One Calculate click:
//  1. Picture::Read (toolkit/Picture.cpp) reads the text, then CommitAll stores it.
class Manager {};
"""
TABLE = """# Contributing

| What | Where | Pinned by |
|---|---|---|
| `Picture::Read`, `"Text"`, `?Button3` | `toolkit/`, `Banner.jpg` | `Picture.ReadsAmounts` |
| `Picture` | `toolkit/Picture.h` | `Rows/PictureRows.ReadsEach/*` |
"""
LAYOUT = """# Zentavo

## Source layout

    toolkit/             the pictures
    ui/ images/          the window, its images
"""
CODE = {
    "toolkit/Picture.h": "class Picture {\npublic:\n    int Read() const;\n};\n",
    "toolkit/Picture.cpp": "void Manager::CommitAll() {}\n",
    "toolkit/PictureTest.cpp": "TEST(Picture, ReadsAmounts) {}\nTEST_P(PictureRows, ReadsEach) {}\n"
                               "INSTANTIATE_TEST_SUITE_P(Rows, PictureRows, Values(1));\n",
    "images/Banner.jpg": "",
    "ui/CalculatorWindowManager.h": CLICK_MAP,
    "CONTRIBUTING.md": TABLE,
    "platform/README.md": "",
    "README.md": LAYOUT,
}


class StaleMaps(unittest.TestCase):
    def run_on(self, changes):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**CODE, **changes}.items():
                if text is None:
                    continue
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            return check_maps.stale(check_maps.Tree(root), check_maps.read_maps(root))

    def test_a_tree_that_holds_every_name_passes(self):
        self.assertEqual(self.run_on({}), [])

    def test_each_stale_name_is_reported_with_its_map(self):
        cases = [
            ("a member its class lost",
             {"toolkit/Picture.h": "class Picture {\n    int Format() const;\n};\n"},
             "CONTRIBUTING.md: names Picture::Read: no such type, function or value"),
            ("a function named only in a comment",
             {"toolkit/Picture.cpp": "// Manager::CommitAll() was here\n"},
             "ui/CalculatorWindowManager.h: names CommitAll: no such type, function or value"),
            ("a file the click map names",
             {"toolkit/Picture.cpp": None, "toolkit/Other.cpp": "void Manager::CommitAll() {}\n"},
             "ui/CalculatorWindowManager.h: names toolkit/Picture.cpp: no such file or folder"),
            ("a picture moved out of the tree", {"images/Banner.jpg": None},
             "CONTRIBUTING.md: names Banner.jpg: no such file or folder"),
            ("a renamed test",
             {"toolkit/PictureTest.cpp": CODE["toolkit/PictureTest.cpp"].replace(
                 "ReadsAmounts", "ReadsMoney")},
             "CONTRIBUTING.md: names Picture.ReadsAmounts: no such test"),
            ("rows under another prefix",
             {"toolkit/PictureTest.cpp": CODE["toolkit/PictureTest.cpp"].replace(
                 "(Rows,", "(Cases,")},
             "CONTRIBUTING.md: names Rows/PictureRows.ReadsEach/*: no such test"),
            ("a picture moved within the tree",
             {"images/Banner.jpg": None, "images/x/Banner.jpg": ""}, None),
            ("a second folder on a layout line",
             {"images/Banner.jpg": None, "pictures/Banner.jpg": ""},
             "README.md: names images/: no such file or folder"),
        ]
        for what, changes, message in cases:
            with self.subTest(what):
                found = self.run_on(changes)
                if message is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(line.startswith(message) for line in found), found)


if __name__ == "__main__":
    unittest.main()
