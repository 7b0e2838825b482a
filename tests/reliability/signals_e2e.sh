#!/usr/bin/env bash
# The real programs in a real terminal (tmux, 80x25) ended from outside: every signal that ends
# a program (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, a fault such as SIGSEGV, ...) in the middle of
# typing gives the terminal back (the shell's output shows, the cursor is visible, the
# alternate screen is off), ends it with that signal's status and leaves the data files whole;
# a terminal that goes away ends the program; a second checkbook or form1099 on one start
# directory is refused before it touches a file, and the first goes on.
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
# A fault's signal would dump core: not here. Drive B is $work/b. With a fourth argument, the
# program's standard error goes to that file instead of the terminal.
start() { # session, binary, term [, file for standard error]
    local err=${4:+" 2>'$4'"}
    tmux new-session -d -s "$1" -x 80 -y 25 \
        "cd '$work' && ulimit -c 0 && TERM=$3 CONLIB_DATE=03-15-1991 CONLIB_DRIVE_B='$work/b' sh -c 'echo \$\$ > $1.pid; exec \"$2\"$err'; echo EXITED \$?; sleep 30"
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

# Signals of every kind under one terminal (ending ones the program notices between keys, a
# real-time one, faults that end it from the handler), the two most common under both.
signals_under() { # term
    case $1 in
    xterm-256color) echo TERM HUP INT QUIT USR1 USR2 ALRM XCPU RTMIN ABRT SEGV ;;
    *) echo TERM HUP ;;
    esac
}

for term in xterm-256color screen; do
    for program in checkbook form1099 prnsetup; do
        bin=${!program}
        for sig in $(signals_under "$term"); do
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

# One checkbook or form1099 per start directory. A second one says so on standard error and
# ends with status 1 before it takes the terminal or touches a file, whatever the first one has
# open (a book, or another drive and book after a change); the first goes on. When the first
# has ended, however it ended, the next one starts.

# The files of $work (hidden ones too) but for the tests' own, and whether they are as in
# $work/before.
data_files() { (cd "$work" && find . -path ./before -prune -o -type f ! -name '*.pid' ! -name '*.err' -print | sort); }
snapshot() {
    rm -rf "$work/before" && mkdir "$work/before"
    (cd "$work" && data_files | while read -r f; do cp -p --parents "$f" before; done)
}
unchanged() {
    [ "$(data_files)" = "$(cd "$work/before" && find . -type f | sort)" ] || { echo "     files: $(data_files | xargs)"; return 1; }
    local f
    for f in $(data_files); do cmp -s "$work/$f" "$work/before/$f" || { echo "     $f changed"; return 1; }; done
}

refused() { # label, program, term: a second one is started and refused
    local what="$1: a second $2"
    snapshot
    start second "${!2}" "$3" "$work/second.err"
    check "$what ends with status 1" wait_for second "EXITED 1" 10
    check "$what says so on standard error" bash -c \
        "[ \"\$(cat '$work/second.err')\" = '$2: another $2 is running in $work' ]"
    check "$what leaves its terminal as it was" bash -c \
        "command tmux -L '$sock' display -p -t second '#{cursor_flag} #{alternate_on}' | grep -qx '1 0'"
    check "$what touches no file" unchanged
    tmux kill-session -t second
}

for term in xterm-256color screen; do
    work=$(mktemp -d)
    mkdir "$work/b"
    sock="two-$$-$term"
    tmux() { command tmux -L "$sock" "$@"; }
    start first "$checkbook" "$term"
    check "$term: two checkbooks: the first at its main menu" wait_for first "<<< MAIN MENU >>>" 10
    tmux send-keys -t first -l 'home'; tmux send-keys -t first Enter
    check "$term: two checkbooks: the first has HOME" wait_for first "File: A:HOME" 5
    refused "$term: the first with HOME open" checkbook "$term"
    # The first chooses another drive and book, and lets go of the files of the first.
    tmux send-keys -t first F3
    check "$term: two checkbooks: the first asks for a new book" wait_for first "Enter File Name" 5
    tmux send-keys -t first -l 'B:'; tmux send-keys -t first Enter
    check "$term: two checkbooks: the first on drive B" wait_for first "Active disk drive is B" 5
    tmux send-keys -t first -l 'other'; tmux send-keys -t first Enter
    check "$term: two checkbooks: the first has B:OTHER" wait_for first "File: B:OTHER" 5
    refused "$term: the first on drive B" checkbook "$term"
    # A form1099 in the same directory is another program: it starts.
    start fm "$form1099" "$term"
    check "$term: a form1099 beside the checkbook starts" wait_for fm "1985 Version" 10
    tmux send-keys -t fm Enter
    check "$term: form1099: the drive question" wait_for fm "On which drive is the Data to be stored" 5
    tmux send-keys -t fm -l 'a'
    check "$term: form1099: its main menu" wait_for fm "MAIN MENU" 5
    refused "$term: the form1099 at its main menu" form1099 "$term"
    tmux send-keys -t fm F6
    check "$term: form1099: ends normally" wait_for fm "EXITED 0" 5
    tmux send-keys -t first F4
    check "$term: two checkbooks: the first goes on" wait_for first "Checkbook Balance" 5
    tmux send-keys -t first Escape
    check "$term: two checkbooks: the first ends normally" wait_for first "EXITED 0" 5
    # Ended, the first leaves nothing of its lock and the next one starts; one killed outright
    # holds nothing either.
    check "$term: no lock file is left" bash -c "[ ! -e '$work/.checkbook.lock' ]"
    start third "$checkbook" "$term"
    check "$term: after the first ends, another starts" wait_for third "<<< MAIN MENU >>>" 10
    kill -KILL "$(cat "$work/third.pid")"
    check "$term: that one killed outright" wait_for third "EXITED 137" 5
    start fourth "$checkbook" "$term"
    check "$term: after a kill, another starts" wait_for fourth "<<< MAIN MENU >>>" 10
    kill -TERM "$(cat "$work/fourth.pid")"
    check "$term: and ends on SIGTERM" wait_for fourth "EXITED 143" 5
    check "$term: no lock file is left again" bash -c "[ ! -e '$work/.checkbook.lock' ]"
    tmux kill-server 2>/dev/null
    unset -f tmux
    rm -rf "$work"
done
exit $fail
