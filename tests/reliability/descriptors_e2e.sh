#!/usr/bin/env bash
# The real programs started with standard input, output or error closed (`>&-`, `2>&-`, `<&-`),
# or with the screen sent to a file: no data file ever takes the place of a closed descriptor.
# Each command run so leaves the start directory exactly as the same run with every descriptor
# open does (the same files, byte for byte) and ends with the same status; each full-screen
# program whose standard output is no terminal says so on standard error, ends with status 1
# and creates, draws into and changes no file. The full-screen runs are in tmux.
# Usage: descriptors_e2e.sh <checkbook> <form1099> <prnsetup> <lpt2pdf>
set -u
checkbook=$(realpath "$1")
form1099=$(realpath "$2")
prnsetup=$(realpath "$3")
lpt2pdf=$(realpath "$4")
export LANG=${LANG:-C.UTF-8} CONLIB_DATE=03-15-1991
unset CONLIB_DRIVE_A CONLIB_DRIVE_B CONLIB_DRIVE_C CONLIB_DRIVE_D CONLIB_PRINTER CONLIB_PRINTER_STATUS
. "$(dirname "$0")/../e2e/e2e_lib.sh"

work=$(mktemp -d)
sock="descriptors-$$"
tmux() { command tmux -L "$sock" "$@"; }
trap 'tmux kill-server 2>/dev/null; rm -rf "$work"' EXIT

# ---- a start directory with every program's files ----------------------------------------------

data=$work/data
mkdir "$data"
house_book >"$data/HOUSE"
# A recipient of Form 1099 (149 bytes) and the business data.
amount() { printf "$1"; }
{
    printf '%-20s%-20s%-15s%-2s%-10s' "JOHN SMITH" "12 MAIN ST" "SPRINGFIELD" "IL" "62701"
    amount '\xec\x51\x1a\x8b'; amount '\x00\x00\x20\x84'
    printf '%-11s' "123-45-6789"
    amount '\x00\x00\x00\x00'; amount '\x00\x00\x30\x83'; amount '\x00\x00\x00\x00'
    amount '\x00\x00\x48\x87'; amount '\x00\x40\x1c\x8c'
    printf 'Y'
} >"$data/RECIP.DAT"
printf '"ACME, INC.","12-3456789","12 MAIN ST","SPRINGFIELD","GREENE","MO","65801","","","1991","",0,0,0,0,0,0,0,0,0\r\n\x1a' >"$data/BUSI.DAT"
# A printer stream for lpt2pdf.
printf '\x1b@PAYEE LIST\r\n\x1bE  CAFE ROMA\x1bF\r\n\x0c' >"$data/LPT1.PRN"
# A bank statement, beside the data rather than in it.
march_statement >"$work/march.ofx"

# checkbook itself makes the rest (DRIVE.DAT, LEDGER.DAT, PAYEE.DAT) when HOUSE is chosen.
tmux new-session -d -s setup -x 80 -y 25 \
    "cd '$data' && TERM=xterm-256color '$checkbook'; echo EXITED \$?; sleep 30"
check "set-up: main menu" wait_for setup "<<< MAIN MENU >>>" 10
tmux send-keys -t setup -l 'HOUSE'; tmux send-keys -t setup Enter
check "set-up: HOUSE chosen" wait_for setup "File: A:HOUSE" 5
tmux send-keys -t setup Escape
check "set-up: checkbook ended" wait_for setup "EXITED 0" 5
for f in HOUSE DRIVE.DAT LEDGER.DAT PAYEE.DAT RECIP.DAT BUSI.DAT LPT1.PRN; do
    check "set-up: $f is there" test -f "$data/$f"
done

# Every name in a directory, hidden ones included, with its type and the bytes of each file.
snapshot() {
    (cd "$1" && find . -mindepth 1 -printf '%y %P\n' | sort && find . -type f -exec md5sum {} + | sort -k2)
}
before=$(snapshot "$data")

# ---- the commands: as with every descriptor open -----------------------------------------------

# Runs one command in a fresh copy of the data twice: with every descriptor open (standard input
# /dev/null, output and error to files beside the copy, then the first redirections), and again
# with the second redirections, which close descriptors, on top. Both runs must end with the
# same status and leave the same files.
n=0
same_as_open() { # redirections, closing redirections, command...
    local base=$1 closing=$2; shift 2
    local what="${*##*/} $base $closing"
    n=$((n + 1))
    local open=$work/open$n closed=$work/closed$n
    cp -a "$data" "$open"
    cp -a "$data" "$closed"
    (cd "$open" && eval "exec </dev/null >'$work/open$n.out' 2>'$work/open$n.err' $base" && exec "$@")
    local want=$?
    (cd "$closed" && eval "exec </dev/null >'$work/closed$n.out' 2>'$work/closed$n.err' $base $closing" &&
        exec "$@")
    local got=$?
    check "${what//  / }: status $want as with every descriptor open" test "$got" = "$want"
    check "${what//  / }: the files as with every descriptor open" \
        test "$(snapshot "$closed")" = "$(snapshot "$open")"
}

for closing in '>&-' '2>&-' '<&-' '>&- 2>&-' '<&- >&- 2>&-'; do
    same_as_open '' "$closing" "$checkbook" reconcile HOUSE "$work/march.ofx"
    same_as_open '' "$closing" "$checkbook" reconcile --dry-run HOUSE "$work/march.ofx"
    # A statement that is not there: a message on standard error, which must land in no file.
    same_as_open '' "$closing" "$checkbook" reconcile HOUSE "$work/none.ofx"
    same_as_open '' "$closing" "$checkbook" export HOUSE
    same_as_open '' "$closing" "$checkbook" export -o house.csv --format csv HOUSE
    same_as_open '' "$closing" "$checkbook" export NONE
    same_as_open '' "$closing" "$form1099" export
    same_as_open '' "$closing" "$form1099" export -o recipients.csv
    same_as_open '' "$closing" "$lpt2pdf" LPT1.PRN
    same_as_open '' "$closing" "$lpt2pdf" -o - LPT1.PRN
    same_as_open '' "$closing" "$lpt2pdf" --paper a4 NONE.PRN
    same_as_open '' "$closing" "$lpt2pdf" -o from-input.pdf
    same_as_open '' "$closing" "$checkbook" --version
    same_as_open '' "$closing" "$form1099" --help
    same_as_open '' "$closing" "$prnsetup" --version
    same_as_open '' "$closing" "$lpt2pdf" --help
done
# Output that cannot be written, with standard error closed: the messages saying so come
# while the data files are open, and must land in none of them.
for program in "$checkbook reconcile HOUSE $work/march.ofx" "$checkbook export HOUSE" \
               "$form1099 export" "$lpt2pdf -o - LPT1.PRN"; do
    same_as_open '>/dev/full' '2>&-' $program
done
check "the reconcile with every descriptor open marked the book" bash -c "! cmp -s '$work/open1/HOUSE' '$data/HOUSE'"
check "the export with every descriptor open wrote house.csv" test -s "$work/open5/house.csv"
check "lpt2pdf with every descriptor open wrote LPT1.pdf" test -s "$work/open9/LPT1.pdf"
check "the copied data is as it was" test "$(snapshot "$data")" = "$before"

# ---- the full-screen programs: standard input closed -------------------------------------------

for program in checkbook form1099 prnsetup; do
    bin=${!program}
    (cd "$data" && exec "$bin" <&- >"$work/fs.out" 2>"$work/fs.err")
    check "$program <&-: status 1" test $? = 1
    check "$program <&-: says why" test "$(cat "$work/fs.err")" = "$program: needs a terminal: standard input is not one"
    check "$program <&-: draws nothing" test ! -s "$work/fs.out"
    check "$program <&-: every file as it was" test "$(snapshot "$data")" = "$before"
done

# ---- the full-screen programs on a terminal, with standard output no terminal ------------------

for program in checkbook form1099 prnsetup; do
    bin=${!program}
    for redirect in ">&-" ">'$work/screen.out'" ">/dev/null"; do
        what="$program ${redirect/$work\//}"
        rm -f "$work/screen.out" "$work/fs.err"
        tmux new-session -d -s fs -x 80 -y 25 \
            "cd '$data' && TERM=xterm-256color '$bin' $redirect 2>'$work/fs.err'; echo EXITED \$?; sleep 30"
        check "$what: status 1" wait_for fs "EXITED 1" 10
        check "$what: says why" \
            test "$(cat "$work/fs.err")" = "$program: needs a terminal: standard output is not one"
        check "$what: draws nothing" test ! -s "$work/screen.out"
        check "$what: every file as it was, no file made" test "$(snapshot "$data")" = "$before"
        tmux kill-session -t fs 2>/dev/null
    done
done

exit "$fail"
