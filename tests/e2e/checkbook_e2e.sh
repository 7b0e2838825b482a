#!/usr/bin/env bash
# The real checkbook binary in a real terminal (tmux, 80x25), under several TERM values:
# the menu appears, a drive change is remembered byte for byte, P toggles, Esc ends and gives
# the terminal back.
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
exit $fail
