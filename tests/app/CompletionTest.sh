#!/bin/bash
# The bash completion offers every long option that the program's help lists, cuts a
# beginning down to the options it starts, and offers the values of the options that take
# a fixed few. Usage: CompletionTest.sh PROGRAM COMPLETION-FILE
set -eu
# Letter ranges such as [a-z] hold other letters in other locales (no "i" in Turkish).
export LC_ALL=C
program=$1
# shellcheck source=/dev/null
source "$2"

# complete WORD...: what completing the last word of "zentavo WORD..." offers, one a line.
complete_line() {
    COMP_WORDS=(zentavo "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _zentavo 2>/dev/null || true
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

failed=0
check() {
    if [ "$2" != "$3" ]; then
        echo "FAIL $1: got '$2', wanted '$3'" >&2
        failed=1
    fi
}

offered=$(complete_line --)
for option in $("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    if ! grep -qE -- "^$option=?$" <<<"$offered"; then
        echo "FAIL: the help lists $option, the completion does not offer it" >&2
        failed=1
    fi
done
check "a beginning" "$(complete_line --mar)" $'--margin=\n--markup='
check "formats after =" "$(complete_line --format = "")" $'csv\nlines\nterse'
check "a format begun" "$(complete_line --format = t)" "terse"
check "a format apart" "$(complete_line --format c)" "csv"
check "endings" "$(complete_line --round .9)" $'.90\n.95\n.99'
check "no guess at a price" "$(complete_line --cost "")" ""
check "Qt's platforms" "$(complete_line -platform o)" "offscreen"
exit "$failed"
