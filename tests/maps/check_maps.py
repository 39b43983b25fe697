#!/usr/bin/env python3
"""Fails when a map of the tree names a file, type, function or test that the tree lacks.

The maps: the Calculate click followed through the code in ui/CalculatorWindowManager.h, the
tables of CONTRIBUTING.md and platform/README.md, and the source layout in README.md. Names
are looked up in the code with its comments taken out, so a map cannot vouch for itself.

    check_maps.py SOURCE_DIR
"""

import glob
import os
import re
import sys

# What the maps are and where in them the names stand.
CLICK_MAP = ("ui/CalculatorWindowManager.h", "One Calculate click")
TABLES = ("CONTRIBUTING.md", "platform/README.md")
LAYOUT = ("README.md", "## Source layout")

CPP_SUFFIXES = (".h", ".cpp", ".h.in")
BUILD_NAMES = ("CMakeLists.txt",)
BUILD_SUFFIXES = (".cmake", ".py", ".sh")
FILE_SUFFIXES = ("h", "cpp", "in", "txt", "cmake", "py", "sh", "md", "json", "ico", "jpg",
                 "png", "svg", "xml", "desktop", "supp")

CPP_COMMENT_OR_TEXT = re.compile(
    r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
QUALIFIED = re.compile(r"\b[A-Za-z_]\w*(?:::[A-Za-z_]\w*)+")
PATH = re.compile(r"(?<![\w.?])(?:[\w.-]+/)+[\w.*-]*|\b[\w-]+\.(?:" + "|".join(FILE_SUFFIXES) +
                  r")\b")
CAMEL = re.compile(r"(?<![?\w])(?=\w*[a-z])[A-Z]\w*[A-Z]\w*")
GTEST = re.compile(r"\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(\s*(\w+)\s*,\s*(\w+)")
GTEST_ROWS = re.compile(r"\bINSTANTIATE_(?:TYPED_)?TEST_SUITE_P\s*\(\s*(\w+)\s*,\s*(\w+)")
CTEST = re.compile(r"\badd_test\s*\(\s*NAME\s+([\w.]+)")
TEST_NAME = re.compile(r"^(?:(\w+)/)?([A-Z]\w*)\.([A-Z]\w*)(?:/\*)?$")


def without_cpp_comments(text):
    return CPP_COMMENT_OR_TEXT.sub(lambda m: " " if m.group(0)[0] == "/" else m.group(0), text)


class Tree:
    """The code of the tree, indexed for lookups."""

    def __init__(self, root):
        self.root = root
        self.cpp = {}  # path -> code without comments
        self.words = set()
        self.tests = set()
        self.rows = set()  # "Prefix/Suite" of parameterised tests
        for path in self._files():
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
            if path.endswith(CPP_SUFFIXES):
                text = without_cpp_comments(text)
                self.cpp[path] = text
                self.tests.update(f"{s}.{n}" for s, n in GTEST.findall(text))
                self.rows.update(f"{p}/{s}" for p, s in GTEST_ROWS.findall(text))
            else:
                self.tests.update(CTEST.findall(text))
            self.words.update(IDENTIFIER.findall(text))

    def _files(self):
        for folder, subfolders, files in os.walk(self.root):
            top = folder == self.root
            subfolders[:] = [d for d in subfolders
                             if not d.startswith(".") and not (top and d.startswith("build"))]
            for name in files:
                if name in BUILD_NAMES or name.endswith(CPP_SUFFIXES + BUILD_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), self.root)

    def has_path(self, path):
        # A bare file name is found wherever it lies.
        pattern = path if "/" in path else os.path.join("**", path)
        return bool(glob.glob(os.path.join(self.root, pattern), recursive=True))

    def has_name(self, name):
        parts = name.split("::")
        if len(parts) == 1:
            return name in self.words
        used = re.compile(r"\b" + re.escape(name) + r"\b")
        if any(used.search(code) for code in self.cpp.values()):
            return True
        # A member declared in the body of its class, struct or namespace.
        scope, member = parts[-2], parts[-1]
        body = re.compile(r"\b(?:class|struct|namespace|enum(?:\s+class)?)\s+(?:\w+::)*" +
                          re.escape(scope) + r"\b[^;{()]*\{")
        word = re.compile(r"\b" + re.escape(member) + r"\b")
        return all(p in self.words for p in parts) and any(
            body.search(code) and word.search(code) for code in self.cpp.values())

    def has_test(self, name):
        match = TEST_NAME.match(name)
        if not match:
            return name in self.tests
        prefix, suite, test = match.groups()
        return f"{suite}.{test}" in self.tests and (not prefix or f"{prefix}/{suite}" in self.rows)


def click_map_names(text, marker):
    """Paths, qualified names, CamelCase names and calls in the comment that starts at marker."""
    start = text.index(marker)
    lines = text[text.rindex("\n", 0, start) + 1:].splitlines()
    block = []
    for line in lines:
        if not line.startswith("//"):
            break
        block.append(line[2:])
    prose = "\n".join(block)
    found = [("file", p) for p in PATH.findall(prose)]
    prose = PATH.sub(" ", prose)
    found += [("name", q) for q in QUALIFIED.findall(prose)]
    prose = QUALIFIED.sub(" ", prose)
    found += [("name", c) for c in CAMEL.findall(prose)]
    return found


def table_names(text):
    """What the backticked cells of every table name: files, tests and code names."""
    found = []
    for line in text.splitlines():
        if not line.startswith("|") or set(line) <= set("|-: "):
            continue
        for token in re.findall(r"`([^`]+)`", line):
            found += classify(token)
    return found


def classify(token):
    call = re.match(r"([A-Za-z_]\w*(?:::\w+)*)\(", token)
    if call:
        return [("name", call.group(1))]
    if token.startswith(('"', "?", ".\\")) or "<" in token or " " in token:
        return []  # a text, a control name or a pattern: pinned by its test, not looked up
    if TEST_NAME.match(token) or re.fullmatch(r"\w+_test", token):
        return [("test", token)]
    if PATH.fullmatch(token):
        return [("file", token)]
    if re.fullmatch(r"[A-Za-z_]\w*(?:::\w+)*", token):
        return [("name", token)]
    return []


def layout_names(text, marker):
    """The folders at the start of each line of the source layout's block."""
    found = []
    for line in text[text.index(marker):].split("\n\n")[1].splitlines():
        for folder in re.findall(r"^ {4}((?:[\w./-]+/ )*[\w./-]+/)", line):
            found += [("file", f) for f in folder.split()]
    return found


def stale(tree, maps):
    """One line for each name of `maps` (map file -> [(kind, name)]) that the tree lacks."""
    look_up = {"file": tree.has_path, "name": tree.has_name, "test": tree.has_test}
    what = {"file": "no such file or folder", "name": "no such type, function or value",
            "test": "no such test"}
    lines = []
    for map_file, names in maps.items():
        for kind, name in dict.fromkeys(names):
            if not look_up[kind](name):
                lines.append(f"{map_file}: names {name}: {what[kind]} in the tree")
    return lines


def read_maps(root):
    def read(path):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            return f.read()

    maps = {CLICK_MAP[0]: click_map_names(read(CLICK_MAP[0]), CLICK_MAP[1])}
    for table in TABLES:
        maps[table] = table_names(read(table))
    maps[LAYOUT[0]] = layout_names(read(LAYOUT[0]), LAYOUT[1])
    return maps


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = argv[1]
    maps = read_maps(root)
    lines = stale(Tree(root), maps)
    for line in lines:
        print(line)
    if lines:
        print("A map is stale: mend the map, or the name it follows, in the same commit.")
        return 1
    print(f"{sum(len(n) for n in maps.values())} names in {len(maps)} maps, all in the tree.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
