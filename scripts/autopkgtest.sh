#!/usr/bin/env bash
# Runs the tests of debian/tests/control against the installed package, as autopkgtest runs
# them on a test bed: installs each test's Depends first, runs its command from the source
# tree, and fails a test that exits non-zero or, without allow-stderr, writes to stderr.
#   scripts/autopkgtest.sh SOURCE-TREE    (as root, on a system to test on)
set -euo pipefail
tree=$(cd "$1" && pwd)
control="$tree/debian/tests/control"

# One test a line: its fields joined, continuation lines folded in.
stanzas=$(awk 'BEGIN { RS = ""; FS = "\n" } {
    line = ""
    for (i = 1; i <= NF; i++) {
        if ($i ~ /^#/) continue
        if ($i ~ /^[ \t]/) { sub(/^[ \t]+/, " ", $i); line = line $i }
        else line = line (line == "" ? "" : "\x1f") $i
    }
    print line
}' "$control")

field() { tr '\037' '\n' <<<"$1" | sed -n "s/^$2:[ \t]*//p"; }

failed=0 passed=0
while IFS= read -r stanza; do
    depends=$(field "$stanza" Depends | tr ',' '\n' | sed 's/^ *//; s/ *$//; /^@$/d; /^$/d')
    if [[ -n "$depends" ]]; then
        # shellcheck disable=SC2086 # one package a word
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $depends >/dev/null
    fi
    restrictions=$(field "$stanza" Restrictions)
    names=() commands=()
    if command=$(field "$stanza" Test-Command) && [[ -n "$command" ]]; then
        names+=("command: $command")
        commands+=("$command")
    fi
    for test in $(field "$stanza" Tests); do
        names+=("$test")
        commands+=("exec \"$tree/debian/tests/$test\"")
    done
    for i in "${!names[@]}"; do
        scratch=$(mktemp -d)
        status=0
        (cd "$scratch" && AUTOPKGTEST_TMP="$scratch" sh -c "${commands[$i]}") 2>"$scratch.err" || status=$?
        if [[ $status -ne 0 ]]; then
            echo "FAIL ${names[$i]}: exit status $status"
        elif [[ -s "$scratch.err" && " $restrictions " != *" allow-stderr "* ]]; then
            status=1
            echo "FAIL ${names[$i]}: wrote to stderr"
        else
            echo "PASS ${names[$i]}"
        fi
        [[ -s "$scratch.err" ]] && sed 's/^/    stderr: /' "$scratch.err"
        if [[ $status -eq 0 ]]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
        rm -rf "$scratch" "$scratch.err"
    done
done <<<"$stanzas"
echo "autopkgtest: $passed passed, $failed failed"
[[ $failed -eq 0 && $passed -gt 0 ]]
