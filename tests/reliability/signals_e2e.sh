#!/usr/bin/env bash
# The real programs in a real terminal (tmux, 80x25) ended from outside: SIGTERM and SIGHUP in
# the middle of typing give the terminal back (the shell's output shows, the cursor is visible,
# the alternate screen is off) and leave the data files whole; a terminal that goes away ends
# the program; a second checkbook on the same files is refused with the library's report and
# the first goes on.
# Usage: signals_e2e.sh <checkbook> <form1099> <prnsetup>
set -u
checkbook=$(realpath "$1")
form1099=$(realpath "$2")
prnsetup=$(realpath "$3")
export LANG=${LANG:-C.UTF-8}
. "$(dirname "$0")/../e2e/e2e_lib.sh"

gone() { # pid, seconds: the process has ended
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

whole_records() { # file, record length: missing, or a whole number of records
    [ ! -e "$1" ] || [ $(($(stat -c %s "$1") % $2)) -eq 0 ]
}

# Starts a program in session $1 of the private server; its process id lands in $work/$1.pid
# (the shell execs it, so the id is the program's own).
start() { # session, binary, term
    tmux new-session -d -s "$1" -x 80 -y 25 \
        "cd '$work' && TERM=$3 CONLIB_DATE=03-15-1991 sh -c 'echo \$\$ > $1.pid; exec \"$2\"'; echo EXITED \$?; sleep 30"
}

# Keys that bring each program into the middle of typing something, and what then shows.
to_the_middle() { # session, program
    case $2 in
    checkbook)
        wait_for "$1" "<<< MAIN MENU >>>" 10 || return 1
        tmux send-keys -t "$1" -l 'home'; tmux send-keys -t "$1" Enter
        wait_for "$1" "File: A:HOME" 5 || return 1
        tmux send-keys -t "$1" F1
        wait_for "$1" "<<< UPDATE CHECKBOOK DATA >>>" 5 || return 1
        tmux send-keys -t "$1" -l '1'
        wait_for "$1" "Date of Check:" 5 || return 1
        tmux send-keys -t "$1" -l '1-5-91'; tmux send-keys -t "$1" Enter
        wait_for "$1" "Payable To/From:" 5 || return 1
        tmux send-keys -t "$1" -l 'city wat'
        wait_for "$1" "CITY WAT" 5
        ;;
    form1099)
        wait_for "$1" "1985 Version" 10 || return 1
        tmux send-keys -t "$1" Enter
        wait_for "$1" "On which drive is the Data to be stored" 5 || return 1
        tmux send-keys -t "$1" -l 'a'
        wait_for "$1" "MAIN MENU" 5 || return 1
        tmux send-keys -t "$1" F1
        wait_for "$1" "UPDATE RECIPIENT DATA" 5 || return 1
        tmux send-keys -t "$1" F1
        wait_for "$1" "This will be Recipient #  1" 5 || return 1
        tmux send-keys -t "$1" -l 'john sm'
        wait_for "$1" "JOHN SM" 5
        ;;
    prnsetup)
        wait_for "$1" "For the EPSON (r) Printer" 10 || return 1
        tmux send-keys -t "$1" Enter
        wait_for "$1" "F1) Emphasized print off" 5 || return 1
        tmux send-keys -t "$1" S-F1
        wait_for "$1" "Number of lines on the form?" 5 || return 1
        tmux send-keys -t "$1" -l '6'
        ;;
    esac
}

data_whole() { # program
    case $1 in
    checkbook) whole_records "$work/HOME" 128 && whole_records "$work/DRIVE.DAT" 16 ;;
    form1099) whole_records "$work/RECIP.DAT" 149 ;;
    prnsetup) true ;;
    esac
}

for term in xterm-256color screen; do
    for program in checkbook form1099 prnsetup; do
        bin=${!program}
        for sig in TERM HUP; do
            work=$(mktemp -d)
            sock="sig-$$-$term-$program-$sig"
            tmux() { command tmux -L "$sock" "$@"; }
            what="$term: $program: SIG$sig"
            start p "$bin" "$term"
            check "$what: in the middle of typing" to_the_middle p "$program"
            kill -s "$sig" "$(cat "$work/p.pid")"
            status=$((128 + $(kill -l "$sig")))
            check "$what: ends with status $status" wait_for p "EXITED $status" 5
            check "$what: cursor shown again" bash -c "command tmux -L '$sock' display -p -t p '#{cursor_flag}' | grep -qx 1"
            check "$what: alternate screen left" bash -c "command tmux -L '$sock' display -p -t p '#{alternate_on}' | grep -qx 0"
            check "$what: the shell's line has no colours left" bash -c "command tmux -L '$sock' capture-pane -e -p -t p | grep -qx 'EXITED $status'"
            check "$what: data files whole" data_whole "$program"
            tmux kill-server 2>/dev/null
            unset -f tmux
            rm -rf "$work"
        done
    done
done

# The terminal itself goes away (the window is closed): each program ends instead of going on
# without a terminal, and its files stay whole.
for program in checkbook form1099 prnsetup; do
    bin=${!program}
    work=$(mktemp -d)
    sock="hup-$$-$program"
    tmux() { command tmux -L "$sock" "$@"; }
    start p "$bin" xterm-256color
    check "closed window: $program: in the middle of typing" to_the_middle p "$program"
    pid=$(cat "$work/p.pid")
    tmux kill-server
    check "closed window: $program: the program ends" gone "$pid" 5
    check "closed window: $program: data files whole" data_whole "$program"
    unset -f tmux
    rm -rf "$work"
done

# Two checkbooks on one set of files: the second is refused at its start-up, before any
# handler is installed, with the library's own report; the first goes on.
for term in xterm-256color screen; do
    work=$(mktemp -d)
    sock="two-$$-$term"
    tmux() { command tmux -L "$sock" "$@"; }
    start first "$checkbook" "$term"
    check "$term: two checkbooks: the first at its main menu" wait_for first "<<< MAIN MENU >>>" 10
    tmux send-keys -t first -l 'home'; tmux send-keys -t first Enter
    check "$term: two checkbooks: the first has HOME" wait_for first "File: A:HOME" 5
    cp "$work/DRIVE.DAT" "$work/drive.before"
    start second "$checkbook" "$term"
    check "$term: two checkbooks: the second ends" wait_for second "EXITED 1" 10
    check "$term: two checkbooks: with the library's report" bash -c \
        "command tmux -L '$sock' capture-pane -p -t second | grep -qE '^File already open in line [0-9]+\$'"
    check "$term: two checkbooks: the second's terminal restored" bash -c \
        "command tmux -L '$sock' display -p -t second '#{cursor_flag} #{alternate_on}' | grep -qx '1 0'"
    check "$term: two checkbooks: DRIVE.DAT untouched" cmp -s "$work/DRIVE.DAT" "$work/drive.before"
    check "$term: two checkbooks: HOME still empty" bash -c "[ ! -s '$work/HOME' ]"
    tmux send-keys -t first F4
    check "$term: two checkbooks: the first goes on" wait_for first "Checkbook Balance" 5
    tmux send-keys -t first Escape
    check "$term: two checkbooks: the first ends normally" wait_for first "EXITED 0" 5
    tmux kill-server 2>/dev/null
    unset -f tmux
    rm -rf "$work"
done
exit $fail
