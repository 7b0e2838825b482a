#!/usr/bin/env bash
# `./suite run` as a user runs it, the real script from a copy of the source tree, in a real
# terminal (tmux, 80x25): its first line names the data directory (XDG's, or LEDGERSUITE_DATA),
# which is made when missing; the program runs there, so its files land there; nothing in the
# tree changes, the script least of all. The build is not what is tried here (tests/fresh does
# it on a fresh Debian): cmake and dpkg-query are stand-ins that succeed, and the tree's build/
# holds links to the programs already built.
# Usage: suite_run_e2e.sh <source tree> <checkbook> <form1099>
set -u
src=$(realpath "$1")
checkbook=$(realpath "$2")
form1099=$(realpath "$3")
export LANG=${LANG:-C.UTF-8}
. "$(dirname "$0")/e2e_lib.sh"

work=$(mktemp -d)
sock="e2e-suite-run-$$"
tmux() { command tmux -L "$sock" "$@"; }
trap 'tmux kill-server 2>/dev/null; rm -rf "$work"' EXIT

tree=$work/tree
mkdir "$tree"
tar -C "$src" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$tree" -xf -
mkdir -p "$tree/build/checkbook" "$tree/build/form1099"
ln -s "$checkbook" "$tree/build/checkbook/checkbook"
ln -s "$form1099" "$tree/build/form1099/form1099"
stubs=$work/stubs
mkdir "$stubs"
printf '#!/bin/sh\necho "$*" >>"%s/cmake.calls"\n' "$work" >"$stubs/cmake"
printf '#!/bin/sh\nprintf "install ok installed"\n' >"$stubs/dpkg-query"
chmod +x "$stubs/cmake" "$stubs/dpkg-query"
mkdir "$work/home"

# Every name in the tree but build/, with the bytes of each file.
snapshot() {
    (cd "$tree" && find . -path ./build -prune -o -printf '%y %P\n' | sort &&
        find . -path ./build -prune -o -type f -exec md5sum {} + | sort -k2)
}
before=$(snapshot)

# Starts `./suite run ARGS` in session s from directory $1 with the environment given, its
# standard error (the steps) in $work/err.
suite_run() { # directory, environment..., --, arguments...
    local dir=$1 env=()
    shift
    while [ "$1" != -- ]; do env+=("$(printf '%q' "$1")"); shift; done
    shift
    rm -f "$work/err"
    tmux new-session -d -s s -x 80 -y 25 \
        "cd '$dir' && env -u XDG_DATA_HOME -u LEDGERSUITE_DATA PATH='$stubs':\"\$PATH\" TERM=xterm-256color CONLIB_DATE=03-15-1991 ${env[*]} '$tree/suite' run $* 2>'$work/err'; echo EXITED \$?; sleep 30"
}
first_lines() { # the first two lines of the steps are these
    local i
    for ((i = 0; i < 50; i++)); do [ "$(wc -l <"$work/err" 2>/dev/null)" -ge 2 ] && break; sleep 0.1; done
    [ "$(head -2 "$work/err")" = "$(printf '%s\n%s' "$1" "$2")" ]
}

# checkbook in the data directory each setting names: a book chosen, then Esc.
while IFS='|' read -r what from env expected; do
    # shellcheck disable=SC2086
    suite_run "$from" $env HOME="$work/home" -- ''
    check "$what: first line names $expected" first_lines "==> Data directory: $expected" "==> Checking packages"
    check "$what: checkbook comes up" wait_for s "<<< MAIN MENU >>>" 10
    tmux send-keys -t s -l 'HOUSE'; tmux send-keys -t s Enter
    check "$what: HOUSE chosen" wait_for s "File: A:HOUSE" 5
    tmux send-keys -t s Escape
    check "$what: ends with status 0" wait_for s "EXITED 0" 5
    for f in DRIVE.DAT LEDGER.DAT PAYEE.DAT; do
        check "$what: $f in the data directory" test -f "$expected/$f"
    done
    tmux kill-session -t s 2>/dev/null
done <<EOF
XDG's default, made with its parents|$tree||$work/home/.local/share/ledgersuite
XDG_DATA_HOME|$tree|XDG_DATA_HOME=$work/xdg|$work/xdg/ledgersuite
a relative XDG_DATA_HOME is no XDG directory|$tree|XDG_DATA_HOME=xdg|$work/home/.local/share/ledgersuite
LEDGERSUITE_DATA, from another directory|$work|LEDGERSUITE_DATA=$work/mine|$work/mine
LEDGERSUITE_DATA relative to where it is started|$work|LEDGERSUITE_DATA=books/2026|$work/books/2026
EOF
check "the data directory made for the user alone" test "$(stat -c %a "$work/home/.local/share/ledgersuite")" = 700
check "no relative XDG directory made" test ! -e "$tree/xdg"

# Another program: form1099 holds its run lock in its start directory, the data directory.
suite_run "$tree" HOME="$work/home" -- form1099
check "form1099: first line" first_lines "==> Data directory: $work/home/.local/share/ledgersuite" "==> Checking packages"
check "form1099 comes up" wait_for s "1985 Version" 10
check "form1099 runs in the data directory" test -e "$work/home/.local/share/ledgersuite/.form1099.lock"
tmux send-keys -t s Enter
check "form1099: drive question" wait_for s "On which drive is the Data to be stored" 5
tmux send-keys -t s -l 'a'
check "form1099: main menu" wait_for s "MAIN MENU" 5
tmux send-keys -t s F6
check "form1099 ends with status 0" wait_for s "EXITED 0" 5
tmux kill-session -t s 2>/dev/null

# No directory to be had: said on the first line, and nothing is built or started.
: >"$work/a-file"
rm -f "$work/cmake.calls"
suite_run "$tree" LEDGERSUITE_DATA="$work/a-file/books" HOME="$work/home" -- ''
check "no data directory: status 1" wait_for s "EXITED 1" 10
check "no data directory: says so" grep -qxF "Cannot use $work/a-file/books as the data directory; set LEDGERSUITE_DATA to another." "$work/err"
check "no data directory: nothing built" test ! -e "$work/cmake.calls"
tmux kill-session -t s 2>/dev/null

check "the script is byte for byte as it was" cmp "$tree/suite" "$src/suite"
check "nothing in the tree but build/ changed or was added" test "$(snapshot)" = "$before"
exit "$fail"
