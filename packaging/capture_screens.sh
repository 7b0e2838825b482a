#!/usr/bin/env bash
# Writes, as Markdown on standard output, each program's main screen as the program itself
# draws it: the real binaries run in tmux at 80x25 in an empty directory, and the pane's text
# is captured once the screen is complete. Used to refresh the README's screen pictures:
#   packaging/capture_screens.sh build > packaging/README-screens.md
set -euo pipefail
build=$(realpath "${1:-build}")
export LANG=C.UTF-8
work=$(mktemp -d)
sock="screens-$$"
tmux() { command tmux -L "$sock" "$@"; }
trap 'tmux kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

wait_for() { # session, text
    local i
    for ((i = 0; i < 100; i++)); do
        tmux capture-pane -p -t "$1" 2>/dev/null | grep -qF -- "$2" && return 0
        sleep 0.1
    done
    echo "capture_screens: '$2' never appeared in $1" >&2
    return 1
}

start() { # session, program
    mkdir -p "$work/$1"
    tmux new-session -d -s "$1" -x 80 -y 25 \
        "cd '$work/$1' && TERM=xterm-256color '$build/$2/$2'; sleep 30"
}

# The pane as text, without the blank rows below the last written one.
screen() {
    echo '```'
    tmux capture-pane -p -t "$1" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
    echo '```'
}

start cb checkbook
wait_for cb "Enter File Name"
tmux send-keys -t cb -l A:
tmux send-keys -t cb Enter
wait_for cb "Active disk drive is A"
tmux send-keys -t cb -l HOUSE
tmux send-keys -t cb Enter
wait_for cb "File: A:HOUSE"
wait_for cb "Press a key:"

start f form1099
wait_for f "Instructions"
tmux send-keys -t f Enter
wait_for f "On which drive"
tmux send-keys -t f -l A
wait_for f "Data Drive: A"
wait_for f "Press a Key"

start p prnsetup
wait_for p "For the EPSON (r) Printer"
tmux send-keys -t p Enter
wait_for p "Printer Form Length Set"
wait_for p "MESSAGES"

cat <<'EOF'
## What each screen looks like

Each picture is the program's own screen, captured from the real program in an 80x25
terminal (`packaging/capture_screens.sh build` draws them again).

### checkbook

The main menu once a checkbook is chosen (typed `A:` to pick drive A, then the name `HOUSE`).
The function keys F1 to F9 and the digits 1 to 9 choose; P switches check writing; Esc ends.

EOF
screen cb
cat <<'EOF'

### form1099

The main menu after the title screen (ENTER) and the data drive question (A).
F1 to F6, or the digits 1 to 6, choose.

EOF
screen f
cat <<'EOF'

### prnsetup

The main screen after the title screen (ENTER): the print modes on F1 to F8 (or the capital
letters J to Q), the form settings on Shift-F1 to Shift-F8 (or T to Z and `[`).

EOF
screen p
cat <<'EOF'

The manual pages tell the rest: `man checkbook`, `man form1099`, `man prnsetup` and
`man lpt2pdf` once the package is installed, or `man -l build/packaging/man/checkbook.1`
after a build.
EOF
