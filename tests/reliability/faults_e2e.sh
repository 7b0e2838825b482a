#!/usr/bin/env bash
# The real programs in a real terminal (tmux, 80x25) under faults from outside that the library
# must turn into its own errors, every file of the start directory compared byte for byte
# before and after:
#   - a file-size limit, with the kernel's signal for a write past it in force: the write is
#     refused and reported (error 57 for a record or the business data, the printer's message
#     for LPT1.PRN), the file keeps exactly what it had, no temporary file is left, and the
#     program goes on;
#   - a printer status file that never ends (/dev/zero, a huge sparse file) or is a FIFO nobody
#     writes, and a printer that is a FIFO nobody reads: the printer is not ready, at once, and
#     the program still answers;
#   - a printer that stops taking bytes in the middle of a listing (a command that reads no
#     more, a FIFO whose reader stalls): error 24 within the printer's time and a margin, the
#     program answers keys again and ends at once, and what the reader got is the listing's
#     start;
#   - a record the user confirmed is flushed to the disk before the next screen is drawn (a
#     preloaded library logs the program's writes, flushes and drawing);
#   - business data saved through a link to a shared copy updates the copy.
# Usage: faults_e2e.sh <checkbook> <form1099> <prnsetup> <sync_log.so>
set -u
checkbook=$(realpath "$1")
form1099=$(realpath "$2")
prnsetup=$(realpath "$3")
sync_log=$(realpath "$4")
export LANG=${LANG:-C.UTF-8}
. "$(dirname "$0")/../e2e/e2e_lib.sh"

# Each case works in $work: the programs start in $work/data, $work/before holds the copy the
# data is compared with. tmux runs on a socket of its own.
begin() { # name of the case
    work=$(mktemp -d)
    mkdir "$work/data" "$work/before"
    sock="faults-$$-$1"
    tmux() { command tmux -L "$sock" "$@"; }
}
finish() {
    local pid
    for pid in "$work"/*.pid; do
        [ -f "$pid" ] && kill -KILL "$(cat "$pid")" 2>/dev/null
    done
    tmux kill-server 2>/dev/null
    unset -f tmux
    rm -rf "$work"
}

# Starts a program in session $1, in $work/data, its id in $work/$1.pid (the shell execs it).
# The command may start with a wrapper: `limited N` for a file-size limit of N bytes.
start() { # session, environment settings ("" for none), command...
    local session=$1 settings=$2
    shift 2
    tmux new-session -d -s "$session" -x 80 -y 25 \
        "cd '$work/data' && export TERM=xterm-256color CONLIB_DATE=03-15-1991 $settings && sh -c 'echo \$\$ > ../$session.pid; exec $*'; echo EXITED \$?; sleep 60"
}

# No file may grow past $1 bytes, and the kernel's signal for a write past that ends the
# program unless the program itself ignores it (as a shell that ignored it would not pass on).
limited() { echo "env --default-signal=XFSZ prlimit --fsize=$1"; }

# Keys: Enter, Escape, Space, F1..F12 as keys, anything else typed as it stands.
keys() { # session, keys...
    local session=$1 k
    shift
    for k in "$@"; do
        case $k in
        Enter | Escape | Space | F[0-9] | F1[0-2]) tmux send-keys -t "$session" "$k" ;;
        *) tmux send-keys -t "$session" -l "$k" ;;
        esac
    done
}

size_is() { # file, bytes, seconds
    local i
    for ((i = 0; i < $3 * 10; i++)); do
        [ "$(stat -c %s "$1" 2>/dev/null)" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# Every file of the start directory, hidden ones included, is as in $work/before; all but the
# lock a running checkbook or form1099 holds there, which goes when it ends.
unchanged() {
    local d=(diff -r -x .checkbook.lock -x .form1099.lock "$work/before" "$work/data")
    "${d[@]}" >/dev/null || { "${d[@]}" | head -5; return 1; }
}
snapshot() { rm -rf "$work/before" && cp -a "$work/data" "$work/before"; }

ended_with() { # session, status
    wait_for "$1" "EXITED $2" 10
}

# ---- checkbook: a check that does not fit ----------------------------------------------------

# Two checks typed into a new book HOME; the program is then ended from outside.
make_book() {
    start cb "" "'$checkbook'"
    wait_for cb "<<< MAIN MENU >>>" 10 || return 1
    keys cb home Enter
    wait_for cb "File: A:HOME" 5 || return 1
    keys cb F1 1
    wait_for cb "Date of Check:" 5 || return 1
    keys cb 1-5-91 Enter
    wait_for cb "Payable To/From:" 5 || return 1
    keys cb "CITY WATER" Enter Enter BILL Enter Enter 12.50 Enter Enter Y
    size_is "$work/data/HOME" 128 5 || return 1
    keys cb GROCER Enter Enter FOOD Enter Enter 40 Enter Enter Y
    size_is "$work/data/HOME" 256 5 || return 1
    kill -TERM "$(cat "$work/cb.pid")"
    ended_with cb 143 && tmux kill-session -t cb
}

begin checkbook
check "checkbook: a book of two checks" make_book
snapshot
# Room for the two records and half of a third.
start cb "" "$(limited 320) '$checkbook'"
check "checkbook limited: main menu" wait_for cb "<<< MAIN MENU >>>" 10
keys cb home Enter F1 1
check "checkbook limited: date" wait_for cb "Date of Check:" 5
keys cb 1-5-91 Enter
check "checkbook limited: payee" wait_for cb "Payable To/From:" 5
keys cb "GAS CO" Enter Enter BILL Enter Enter 3 Enter Enter
check "checkbook limited: the check's summary" wait_for cb "Is this right (Y/N)?" 5
keys cb Y
check "checkbook limited: error 57 reported" wait_for cb "Error code  57" 5
check "checkbook limited: every file as before" unchanged
keys cb Space
check "checkbook limited: the main menu follows" wait_for cb "<<< MAIN MENU >>>" 5
keys cb F4
check "checkbook limited: the balance of the two checks" wait_for cb '$      -52.50' 5
keys cb Escape
check "checkbook limited: the program ends as usual" ended_with cb 0
check "checkbook limited: every file as before, at the end" unchanged
finish

# ---- form1099: a recipient and the business data that do not fit -----------------------------

recipient_keys() { # name
    keys fm "$1" Enter "12 MAIN ST" Enter SPRINGFIELD Enter IL Enter 62701 Enter 123-45-6789 Enter \
        1234.56 Enter 10 Enter 0 Enter 5.5 Enter Enter 100 Enter 2500 Enter Y Enter
}
to_add() {
    wait_for fm "1985 Version" 10 || return 1
    keys fm Enter
    wait_for fm "On which drive is the Data to be stored" 5 || return 1
    keys fm a
    wait_for fm "MAIN MENU" 5 || return 1
    keys fm F1
    wait_for fm "UPDATE RECIPIENT DATA" 5 || return 1
    keys fm F1
    wait_for fm "characters allowed this entry" 5
}
make_recipient() {
    start fm "" "'$form1099'"
    to_add || return 1
    recipient_keys "JOHN SMITH"
    wait_for fm "Is this right (Y/N)?" 5 || return 1
    keys fm Y
    size_is "$work/data/RECIP.DAT" 149 5 || return 1
    kill -TERM "$(cat "$work/fm.pid")"
    ended_with fm 143 && tmux kill-session -t fm
}

begin form1099
check "form1099: one recipient" make_recipient
snapshot
start fm "" "$(limited 219) '$form1099'"
check "form1099 limited: add" to_add
recipient_keys "JANE DOE"
check "form1099 limited: the recipient's question" wait_for fm "Is this right (Y/N)?" 5
keys fm Y
check "form1099 limited: error 57 reported" wait_for fm "Error  57" 5
check "form1099 limited: every file as before" unchanged
keys fm Enter
check "form1099 limited: the recipient menu follows" wait_for fm "UPDATE RECIPIENT DATA" 5
kill -TERM "$(cat "$work/fm.pid")"
check "form1099 limited: ends on SIGTERM as usual" ended_with fm 143
check "form1099 limited: every file as before, at the end" unchanged

# The business data: the new file may not grow past 40 bytes.
printf '"OLD","","","","","","","","","1990","",0,0,0,0,0,0,0,0,0\r\n\x1a' >"$work/data/BUSI.DAT"
snapshot
tmux kill-session -t fm
start fm "" "$(limited 40) '$form1099'"
check "form1099 limited: title" wait_for fm "1985 Version" 10
keys fm Enter
check "form1099 limited: drive question" wait_for fm "On which drive is the Data to be stored" 5
keys fm a
check "form1099 limited: main menu" wait_for fm "MAIN MENU" 5
keys fm F3
check "form1099 limited: business questions" wait_for fm "Please enter the following information" 5
keys fm 1991 Enter "ACME CO" Enter "12 MAIN ST" Enter SPRINGFIELD Enter GREENE Enter MO Enter \
    65801 Enter 12-3456789 Enter Enter
check "form1099 limited: business summary" wait_for fm "Is this right? (Y/N)" 5
keys fm Y
check "form1099 limited: error 57 for the business data" wait_for fm "Error  57" 5
check "form1099 limited: BUSI.DAT as before" cmp -s "$work/data/BUSI.DAT" "$work/before/BUSI.DAT"
kill -TERM "$(cat "$work/fm.pid")"
check "form1099 limited: ends on SIGTERM" ended_with fm 143
check "form1099 limited: no temporary file left, every file as before" unchanged
finish

# ---- prnsetup: a statement that does not fit in LPT1.PRN -------------------------------------

begin prnsetup
head -c 1000 /dev/zero | tr '\0' 'P' >"$work/data/LPT1.PRN"
snapshot
# Room for one byte of the reset the program sends after its title.
start ps "" "$(limited 1001) '$prnsetup'"
check "prnsetup limited: title" wait_for ps "For the EPSON (r) Printer" 10
keys ps Enter
check "prnsetup limited: the printer's message" wait_for ps "Please check to see if your printer" 5
check "prnsetup limited: LPT1.PRN as before" unchanged
keys ps x
sleep 0.5
check "prnsetup limited: still answering, still the message" wait_for ps "Press any key to continue" 5
check "prnsetup limited: LPT1.PRN still as before" unchanged
kill -TERM "$(cat "$work/ps.pid")"
check "prnsetup limited: ends on SIGTERM" ended_with ps 143
finish

# ---- printer status files and printers nobody is at ------------------------------------------

# prnsetup sends its reset right after the title: the message must come at once, nothing be
# printed, and the program end at once on SIGTERM.
not_ready_case() { # what, settings
    begin "status-$RANDOM"
    case $1 in
    *sparse*) truncate -s 8G "$work/STATUS" ;;
    *FIFO*) mkfifo "$work/FIFO" ;;
    esac
    snapshot
    start ps "$2" "'$prnsetup'"
    check "$1: title" wait_for ps "For the EPSON (r) Printer" 10
    keys ps Enter
    check "$1: not ready at once" wait_for ps "Please check to see if your printer" 3
    keys ps x
    check "$1: a key tries again, still not ready" wait_for ps "Press any key to continue" 3
    check "$1: nothing printed" unchanged
    kill -TERM "$(cat "$work/ps.pid")"
    check "$1: ends on SIGTERM" ended_with ps 143
    finish
}
not_ready_case "status /dev/zero" "CONLIB_PRINTER_STATUS=/dev/zero"
not_ready_case "status a sparse file of 8 GB" "CONLIB_PRINTER_STATUS=../STATUS"
not_ready_case "status a FIFO nobody writes" "CONLIB_PRINTER_STATUS=../FIFO"
not_ready_case "printer a FIFO nobody reads" "CONLIB_PRINTER=../FIFO"

# Someone reads the printer's FIFO: the reset reaches them.
begin printer-fifo
mkfifo "$work/FIFO"
start ps "CONLIB_PRINTER=../FIFO" "'$prnsetup'"
check "printer FIFO: title" wait_for ps "For the EPSON (r) Printer" 10
keys ps Enter
check "printer FIFO: nobody reads: not ready" wait_for ps "Please check to see if your printer" 3
timeout 10 cat "$work/FIFO" >"$work/printed" &
reader=$!
sleep 0.3
keys ps x
check "printer FIFO: read: the main screen" wait_for ps "Printer Form Length Set" 5
kill -TERM "$(cat "$work/ps.pid")"
check "printer FIFO: ends on SIGTERM" ended_with ps 143
wait "$reader"
check "printer FIFO: the reset reached the reader" bash -c "[ \"\$(od -An -tu1 '$work/printed' | xargs)\" = '27 64 13 10' ]"
finish

# ---- a printer that stops taking bytes -------------------------------------------------------

# A book of 3000 checks, so that F7's listing (its first 2000 records) is far more than a pipe
# holds: the two checks of make_book, 1500 times.
make_big_book() {
    make_book || return 1
    local i
    for ((i = 0; i < 1500; i++)); do cat "$work/data/HOME"; done >"$work/HOME.big" &&
        mv "$work/HOME.big" "$work/data/HOME"
}

# F7's listing printed; program started with the settings given, HOME chosen.
print_listing() { # settings
    start cb "$1" "'$checkbook'"
    wait_for cb "<<< MAIN MENU >>>" 10 || return 1
    keys cb home Enter
    wait_for cb "File: A:HOME" 5 || return 1
    keys cb F7
    wait_for cb "Beginning record number:" 5 || return 1
    keys cb Enter Enter
    wait_for cb "Print report" 5 || return 1
    keys cb F10
}

begin printer-stalls
check "stalled printer: a book of 3000 checks" make_big_book
check "stalled printer: the book's size" size_is "$work/data/HOME" 384000 1
# What the listing puts on paper when nothing goes wrong.
check "stalled printer: the reference listing" print_listing "CONLIB_PRINTER=../reference.prn"
keys cb Enter
check "stalled printer: the reference run's main menu" wait_for cb "<<< MAIN MENU >>>" 20
keys cb Escape
check "stalled printer: the reference run ends" ended_with cb 0
tmux kill-session -t cb
check "stalled printer: the reference listing is long" bash -c "[ \$(stat -c %s '$work/reference.prn') -gt 150000 ]"
mkfifo "$work/FIFO"
stalled_case() { # what, printer setting
    snapshot
    check "$1: printing" print_listing "CONLIB_PRINTER_TIMEOUT=1 CONLIB_PRINTER=$2"
    # The printer's second and a margin.
    check "$1: error 24 in time" wait_for cb "Error code  24" 5
    check "$1: the reader got 1000 bytes" size_is "$work/printed" 1000 2
    check "$1: and they are the listing's start" cmp -s -n 1000 "$work/printed" "$work/reference.prn"
    keys cb Space
    check "$1: a key: the main menu" wait_for cb "<<< MAIN MENU >>>" 5
    keys cb F4
    check "$1: the program answers" wait_for cb "Checkbook Balance" 5
    keys cb Escape
    wait_for cb "<<< MAIN MENU >>>" 5
    keys cb Escape
    # At once: the command or reader that stalled is not waited for.
    check "$1: ends at once" wait_for cb "EXITED 0" 3
    check "$1: every file as before" unchanged
    tmux kill-session -t cb
}
stalled_case "a printer command that stops reading" "'|head -c 1000 >../printed; sleep 30'"
# The reader holds the FIFO open, takes 1000 bytes and no more.
(
    exec 3<>"$work/FIFO"
    head -c 1000 <&3 >"$work/printed"
    exec sleep 30
) >/dev/null 2>&1 &
echo $! >"$work/reader.pid"
stalled_case "a FIFO whose reader stalls" ../FIFO
# Ended from outside while it waits on the printer: at once, however long the printer's time.
check "stalled printer, SIGTERM: printing" print_listing "CONLIB_PRINTER_TIMEOUT=600 CONLIB_PRINTER='|sleep 30'"
sleep 0.5
kill -TERM "$(cat "$work/cb.pid")"
check "stalled printer, SIGTERM: ends at once" wait_for cb "EXITED 143" 3
check "stalled printer, SIGTERM: every file as before" unchanged
finish

# ---- a confirmed check is on the disk before the next question -------------------------------

# After the last write of HOME, a flush of HOME comes before anything is drawn again.
flushed_before_drawn() { # log
    awk '$0 == "pwrite HOME" { wrote = 1; flushed = 0; drawn = 0; next }
         wrote && $0 == "fdatasync HOME" && !drawn { flushed = 1 }
         wrote && $0 == "draw" { drawn = 1 }
         END { exit !(wrote && flushed) }' "$1"
}

begin flush
start cb "LD_PRELOAD='$sync_log' SYNC_LOG='$work/sync.log' ASAN_OPTIONS=\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}verify_asan_link_order=0" "'$checkbook'"
check "flush: main menu" wait_for cb "<<< MAIN MENU >>>" 10
keys cb home Enter F1 1
check "flush: date" wait_for cb "Date of Check:" 5
keys cb 1-5-91 Enter
check "flush: payee" wait_for cb "Payable To/From:" 5
keys cb "GAS CO" Enter Enter BILL Enter Enter 3 Enter Enter
check "flush: the check's summary" wait_for cb "Is this right (Y/N)?" 5
keys cb Y
check "flush: the check is written" size_is "$work/data/HOME" 128 5
check "flush: the next check's question" wait_for cb "Payable To/From:" 5
check "flush: the check was flushed before the next screen was drawn" flushed_before_drawn "$work/sync.log"
kill -TERM "$(cat "$work/cb.pid")"
check "flush: ends on SIGTERM" ended_with cb 143
finish

# ---- business data saved through a link -------------------------------------------------------

begin link
mkdir "$work/shared"
printf '"OLD","","","","","","","","","1990","",0,0,0,0,0,0,0,0,0\r\n\x1a' >"$work/shared/BUSI.DAT"
ln -s ../shared/BUSI.DAT "$work/data/BUSI.DAT"
start fm "" "'$form1099'"
check "link: title" wait_for fm "1985 Version" 10
keys fm Enter
check "link: drive question" wait_for fm "On which drive is the Data to be stored" 5
keys fm a
check "link: main menu" wait_for fm "MAIN MENU" 5
keys fm F3
check "link: business questions" wait_for fm "Please enter the following information" 5
keys fm 1991 Enter "ACME CO" Enter "12 MAIN ST" Enter SPRINGFIELD Enter GREENE Enter MO Enter \
    65801 Enter 12-3456789 Enter Enter
check "link: business summary" wait_for fm "Is this right? (Y/N)" 5
keys fm Y
check "link: the main menu follows" wait_for fm "MAIN MENU" 5
printf '"ACME CO","12-3456789","12 MAIN ST","SPRINGFIELD","GREENE","MO","65801","","","1991","",0,0,0,0,0,0,0,0,0\r\n\x1a' >"$work/expected"
check "link: the shared copy holds the new data" cmp -s "$work/shared/BUSI.DAT" "$work/expected"
check "link: BUSI.DAT is still the link" bash -c "[ \"\$(readlink '$work/data/BUSI.DAT')\" = ../shared/BUSI.DAT ]"
kill -TERM "$(cat "$work/fm.pid")"
check "link: ends on SIGTERM" ended_with fm 143
check "link: nothing else in either directory" bash -c \
    "[ \"\$(ls -A '$work/data')\" = BUSI.DAT ] && [ \"\$(ls -A '$work/shared')\" = BUSI.DAT ]"
finish
exit $fail
