#!/usr/bin/env bash
# `checkbook reconcile` as a user runs it, on the real binary: a bank's OFX file marks the book's
# records; while the program waits at its main menu in a real terminal (tmux, 80x25), holding
# LEDGER.DAT or DRIVE.DAT, a dry run and an export work; while it has the book open the command
# writes nothing and says so, and a dry run still reports; once the program has ended, the run
# changes exactly the out-code bytes of the matched records, and a second run none.
set -u
bin=$(realpath "$1")
export LANG=${LANG:-C.UTF-8}
. "$(dirname "$0")/e2e_lib.sh"

work=$(mktemp -d)
sock="e2e-reconcile-$$"
tmux() { command tmux -L "$sock" "$@"; }
trap 'tmux kill-server 2>/dev/null; rm -rf "$work"' EXIT
unset CONLIB_DRIVE_A CONLIB_DRIVE_B CONLIB_DRIVE_C CONLIB_DRIVE_D

house_book >"$work/HOUSE"
cp "$work/HOUSE" "$work/before"
march_statement >"$work/march.ofx"

run() { (cd "$work" && "$bin" reconcile "$@" >"$work/out" 2>"$work/err"); echo $?; }
export_() { (cd "$work" && "$bin" export "$@" >"$work/out" 2>"$work/err"); echo $?; }
# Whether a running program holds the file locked (within a few seconds).
held() {
    local i
    for ((i = 0; i < 50; i++)); do
        flock -n -s "$1" true || return 0
        sleep 0.1
    done
    return 1
}
# The commands that only read, beside the program holding the file.
readersBeside() { # what
    check "$1: dry run exit 0" [ "$(run --dry-run HOUSE march.ofx)" = 0 ]
    check "$1: dry run reports the marks" grep -q '^To be marked returned (2):' "$work/out"
    check "$1: dry run, no note of the book in use" bash -c "! grep -q 'open in a running' '$work/err'"
    check "$1: export exit 0" [ "$(export_ HOUSE)" = 0 ]
    check "$1: export writes the book" grep -q 'CAFE ROMA' "$work/out"
    check "$1: nothing written" cmp -s "$work/HOUSE" "$work/before"
}
check "wrong arguments: exit 2" [ "$(run HOUSE)" = 2 ]
check "usage on standard error" grep -q '^Usage: checkbook reconcile' "$work/err"

tmux new-session -d -s cb -x 80 -y 25 \
    "cd '$work' && TERM=xterm-256color CONLIB_DATE=03-15-1991 '$bin'; echo EXITED \$?; sleep 30"
check "main menu" wait_for cb "<<< MAIN MENU >>>" 10
check "at the main menu the program holds LEDGER.DAT" held "$work/LEDGER.DAT"
readersBeside "at the main menu"
tmux send-keys -t cb -l 'A:'; tmux send-keys -t cb Enter
check "a drive chosen, the program holds DRIVE.DAT" held "$work/DRIVE.DAT"
readersBeside "a drive just chosen"
tmux send-keys -t cb -l 'HOUSE'; tmux send-keys -t cb Enter
check "HOUSE chosen" wait_for cb "File: A:HOUSE" 5
tmux send-keys -t cb F4
check "F4 opens the book" wait_for cb "Checkbook Balance" 5
check "book in use: exit 1" [ "$(run HOUSE march.ofx)" = 1 ]
check "book in use: said so" grep -q 'A:HOUSE (.*) is in use by a running checkbook' "$work/err"
check "book in use: nothing written" cmp -s "$work/HOUSE" "$work/before"
check "dry run while in use: exit 0" [ "$(run --dry-run HOUSE march.ofx)" = 0 ]
check "dry run reports the marks" grep -q '^To be marked returned (2):' "$work/out"
check "dry run: nothing written" cmp -s "$work/HOUSE" "$work/before"
tmux send-keys -t cb ' '
tmux send-keys -t cb Escape
check "the program ends" wait_for cb "EXITED 0" 5

check "book free: exit 0" [ "$(run HOUSE march.ofx)" = 0 ]
check "the verdict" grep -qx 'Checkbook balances' "$work/out"
check "only the out codes of records 1 and 2 changed" \
    bash -c "[ \"\$(cmp -l '$work/before' '$work/HOUSE' | tr -s ' ' | sed 's/^ //')\" = \"$(printf '88 40 61\n216 40 61')\" ]"
cp "$work/HOUSE" "$work/marked"
check "second run: exit 0" [ "$(run HOUSE march.ofx)" = 0 ]
check "second run marks nothing new" grep -q '^Marked returned (0):' "$work/out"
check "second run: book unchanged" cmp -s "$work/HOUSE" "$work/marked"
check "second run: the items known by their ids" grep -q '^Already reconciled, marking nothing (2):' "$work/out"
check "the ids kept beside the book" grep -q '^book HOUSE$' "$work/HOUSE.RID"
cp "$work/HOUSE.RID" "$work/ids"
check "-o never takes the place of the ids" bash -c "cd '$work' && ! '$bin' export -o HOUSE.RID HOUSE 2>/dev/null"
check "-o refused: the ids as they were" cmp -s "$work/HOUSE.RID" "$work/ids"
for ids in removed damaged; do
    if [ $ids = removed ]; then rm -f "$work/HOUSE.RID"; else printf 'checkbook statement ids 1\nbook HO' >"$work/HOUSE.RID"; fi
    check "ids $ids: exit 0" [ "$(run HOUSE march.ofx)" = 0 ]
    check "ids $ids: said so" grep -q '^Statement ids: .*records returned before take part' "$work/out"
    check "ids $ids: book unchanged" cmp -s "$work/HOUSE" "$work/marked"
    check "ids $ids: rebuilt" cmp -s "$work/HOUSE.RID" "$work/ids"
done
exit $fail
