#!/usr/bin/env bash
# The real checkbook binary in a real terminal (tmux, 80x25), under several TERM values:
# the menu appears, a drive change is remembered byte for byte, P toggles, Esc ends and gives
# the terminal back; a check added with the check-writing option on is written and printed
# byte for byte.
set -u
bin=$(realpath "$1")
export LANG=${LANG:-C.UTF-8}
fail=0
check() { # description, command...
    local what=$1; shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; fail=1; fi
}

wait_for() { # session, text, seconds
    local i
    for ((i = 0; i < $3 * 10; i++)); do
        tmux capture-pane -p -t "$1" 2>/dev/null | grep -qF -- "$2" && return 0
        sleep 0.1
    done
    return 1
}

for term in xterm-256color screen tmux-256color; do
    work=$(mktemp -d)
    sock="e2e-$$-${term}"
    tmux() { command tmux -L "$sock" "$@"; }
    tmux new-session -d -s cb -x 80 -y 25 \
        "cd '$work' && TERM=$term CONLIB_DATE=03-15-1991 '$bin'; echo EXITED \$?; sleep 30"
    check "$term: main menu and file list" wait_for cb "<<< MAIN MENU >>>" 10
    check "$term: default checkbook listed" wait_for cb "CKBOOK" 5
    check "$term: banner" wait_for cb "╜ ╜ ╙─┘ └─╜  ╨  ╜╙  ╙─┘ ╙─┘   2.3" 2
    tmux send-keys -t cb -l 'b:'; tmux send-keys -t cb Enter
    check "$term: drive B active" wait_for cb "Active disk drive is B" 5
    check "$term: DRIVE.DAT bytes" bash -c "od -An -tx1 '$work/DRIVE.DAT' | tr -s ' \n' ' ' | grep -q '00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 82 00 00 00 00 00 00 00 00 00 00 00 00'"
    tmux send-keys -t cb -l 'MY BOOK'; tmux send-keys -t cb Enter
    check "$term: blank refused" wait_for cb "Invalid file name.  Do not use spaces" 5
    tmux send-keys -t cb -l 'home'; tmux send-keys -t cb Enter
    check "$term: name accepted" wait_for cb "File: B:HOME" 5
    tmux send-keys -t cb -l 'p'
    check "$term: P toggles on" wait_for cb "Check writing option is on" 5
    tmux send-keys -t cb -l 'P'
    check "$term: P toggles off" wait_for cb "Check writing option is off" 5
    tmux send-keys -t cb F4
    check "$term: F4 balance" wait_for cb "Checkbook Balance" 5
    tmux send-keys -t cb Escape
    check "$term: Esc ends at once" wait_for cb "EXITED 0" 3
    check "$term: cursor shown again" bash -c "command tmux -L '$sock' display -p -t cb '#{cursor_flag}' | grep -q 1"
    check "$term: alternate screen left" bash -c "command tmux -L '$sock' display -p -t cb '#{alternate_on}' | grep -q 0"
    tmux kill-server 2>/dev/null
    unset -f tmux
    rm -rf "$work"
done
# Adding a check with the check-writing option on: the record and the check, byte for byte.
sp() { printf '%*s' "$1" ''; }
for term in xterm-256color screen; do
    work=$(mktemp -d)
    sock="e2e-add-$$-${term}"
    tmux() { command tmux -L "$sock" "$@"; }
    tmux new-session -d -s cb -x 80 -y 25 \
        "cd '$work' && TERM=$term CONLIB_DATE=03-15-1991 '$bin'; echo EXITED \$?; sleep 30"
    check "$term: menu" wait_for cb "<<< MAIN MENU >>>" 10
    tmux send-keys -t cb -l 'home'; tmux send-keys -t cb Enter
    check "$term: HOME chosen" wait_for cb "File: :HOME" 5
    tmux send-keys -t cb -l 'p'
    check "$term: option on" wait_for cb "Check writing option is on" 5
    tmux send-keys -t cb F1
    check "$term: update menu" wait_for cb "<<< UPDATE CHECKBOOK DATA >>>" 5
    tmux send-keys -t cb -l '1'
    check "$term: date asked" wait_for cb "Date of Check:" 5
    tmux send-keys -t cb -l '12-25-86'; tmux send-keys -t cb Enter
    check "$term: payee list" wait_for cb "Payable To/From:" 5
    check "$term: date line" wait_for cb "Date: DECEMBER 25, 1986" 2
    tmux send-keys -t cb -l 'city water'; tmux send-keys -t cb Enter
    check "$term: record number" wait_for cb "This will be Record #  1" 5
    tmux send-keys -t cb Enter
    check "$term: purpose asked" wait_for cb "Purpose:" 5
    tmux send-keys -t cb -l 'march bill'; tmux send-keys -t cb Enter
    check "$term: ledger list" wait_for cb "Account Codes for CITY WATER" 5
    tmux send-keys -t cb -l '7'; tmux send-keys -t cb Enter
    check "$term: amount asked" wait_for cb "Amount of Check:" 5
    tmux send-keys -t cb -l '1234.56'; tmux send-keys -t cb Enter
    check "$term: out code asked" wait_for cb "Out Code (0=Out, 1=Received on statement):" 5
    tmux send-keys -t cb Enter
    check "$term: summary" wait_for cb "Is this right (Y/N)?" 5
    check "$term: summary balance" wait_for cb " Check Book Balance:         -1,234.56" 2
    tmux send-keys -t cb -l 'Y'
    check "$term: check dialogue" wait_for cb "Do you want an alignment test? (Y/N/R)" 5
    tmux send-keys -t cb -l 'N'
    check "$term: next transaction" wait_for cb "Payable To/From:" 5
    {
        printf '1    '
        printf 'CITY WATER'; sp 35; printf 'MARCH BILL'; sp 15
        printf '\xec\x51\x1a\x8b  \x00\x00\x00\x00   7 12-25-1986 '
        head -c 27 /dev/zero
    } >"$work/expected.rec"
    check "$term: record bytes" cmp -s "$work/HOME" "$work/expected.rec"
    {
        printf '\r\n\r\n'; sp 38; printf 'DECEMBER 25, 1986\r\n\r\n\r\n\r\n'
        sp 10; printf 'ONE THOUSAND TWO HUNDRED THIRTY-FOUR DOLLARS AND 56 CENTS\r\n'
        sp 49; printf '****1234.56\r\n\r\n'
        sp 14; printf 'CITY WATER\r\n'; sp 14; printf '\r\n'
        printf '\r\n\r\n\r\n\r\n\r\n\r\n'
    } >"$work/expected.prn"
    check "$term: printer bytes" cmp -s "$work/LPT1.PRN" "$work/expected.prn"
    tmux send-keys -t cb Enter
    check "$term: date asked again" wait_for cb "Date of Check:" 5
    tmux send-keys -t cb Enter
    check "$term: back at the update menu" wait_for cb "4) Main Menu" 5
    tmux send-keys -t cb -l '4'
    check "$term: main menu again" wait_for cb "F4) Compute Checkbook Balance" 5
    tmux send-keys -t cb F4
    check "$term: balance" wait_for cb '$   -1,234.56' 5
    tmux send-keys -t cb Escape
    check "$term: Esc ends" wait_for cb "EXITED 0" 3
    tmux kill-server 2>/dev/null
    unset -f tmux
    rm -rf "$work"
done
exit $fail
