#!/usr/bin/env bash
# The real checkbook binary in a real terminal (tmux, 80x25), under several TERM values:
# the menu appears, a drive change is remembered byte for byte, P toggles, Esc ends and gives
# the terminal back; a check added with the check-writing option on is written and printed
# byte for byte, then a deposit, the balance and the list of all checks (F7), with the screen's
# bright and normal texts read from its colours; an account report goes to the printer (F10,
# and F8's Print All with the page byte), and a printer that goes off line during a report
# ends with the library's report. Started beside a build script, the script is refused as a
# checkbook and never written.
set -u
bin=$(realpath "$1")
export LANG=${LANG:-C.UTF-8}
. "$(dirname "$0")/screen_style.sh"
. "$(dirname "$0")/e2e_lib.sh"

for term in xterm-256color screen tmux-256color; do
    work=$(mktemp -d)
    sock="e2e-$$-${term}"
    tmux() { command tmux -L "$sock" "$@"; }
    tmux new-session -d -s cb -x 80 -y 25 \
        "cd '$work' && TERM=$term CONLIB_DATE=03-15-1991 '$bin'; echo EXITED \$?; sleep 30"
    check "$term: main menu and file list" wait_for cb "<<< MAIN MENU >>>" 10
    check "$term: default checkbook listed" wait_for cb "CKBOOK" 5
    check "$term: drive A at the first start" wait_for cb "Active disk drive is A" 2
    check "$term: DRIVE.DAT made empty, not written" bash -c "[ -f '$work/DRIVE.DAT' ] && [ ! -s '$work/DRIVE.DAT' ]"
    check "$term: banner" wait_for cb "╜ ╜ ╙─┘ └─╜  ╨  ╜╙  ╙─┘ ╙─┘   2.3" 2
    check "$term: menu title bright" drawn_as cb 7 "<<< MAIN MENU >>>" bright
    check "$term: banner bright" drawn_as cb 4 "╜ ╜ ╙─┘" bright
    check "$term: menu items normal" drawn_as cb 13 "F4) Compute Checkbook Balance" normal
    check "$term: menu frame normal" drawn_as cb 1 "┌───" normal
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
    check "$term: HOME chosen" wait_for cb "File: A:HOME" 5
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
        pc_table_reset
        printf '\r\n\r\n'; sp 38; printf 'DECEMBER 25, 1986\r\n\r\n\r\n\r\n'
        sp 10; printf 'ONE THOUSAND TWO HUNDRED THIRTY-FOUR DOLLARS AND 56 CENTS\r\n'
        sp 49; printf '****1234.56\r\n\r\n'
        sp 14; printf 'CITY WATER\r\n'; sp 14; printf '\r\n'
        printf '\r\n\r\n\r\n\r\n\r\n\r\n'
    } >"$work/expected.prn"
    check "$term: printer bytes" cmp -s "$work/LPT1.PRN" "$work/expected.prn"
    # A deposit next in the same run of the add command: no check amount, no check printed.
    tmux send-keys -t cb -l 'payroll'; tmux send-keys -t cb Enter
    check "$term: deposit record number" wait_for cb "This will be Record #  2" 5
    tmux send-keys -t cb -l 'd1'; tmux send-keys -t cb Enter
    check "$term: deposit purpose asked" wait_for cb "Purpose:" 5
    tmux send-keys -t cb -l 'salary'; tmux send-keys -t cb Enter
    check "$term: deposit ledger list" wait_for cb "Account Codes for PAYROLL" 5
    tmux send-keys -t cb Enter
    check "$term: check amount asked" wait_for cb "Amount of Check:" 5
    tmux send-keys -t cb Enter
    check "$term: deposit amount asked" wait_for cb "Amount of Deposit:" 5
    tmux send-keys -t cb -l '500'; tmux send-keys -t cb Enter
    check "$term: deposit out code asked" wait_for cb "Out Code (0=Out, 1=Received on statement):" 5
    tmux send-keys -t cb Enter
    check "$term: deposit summary" wait_for cb " Amount of Deposit:             500.00" 5
    check "$term: deposit summary balance" wait_for cb " Check Book Balance:           -734.56" 2
    tmux send-keys -t cb -l 'Y'
    check "$term: next transaction after the deposit" wait_for cb "Payable To/From:" 5
    {
        printf 'D1   PAYROLL'; sp 38; printf 'SALARY'; sp 19
        printf '\x00\x00\x00\x00  \x00\x00\x7a\x89     12-25-1986 '
        head -c 27 /dev/zero
    } >>"$work/expected.rec"
    check "$term: deposit record bytes" cmp -s "$work/HOME" "$work/expected.rec"
    check "$term: no check printed for the deposit" cmp -s "$work/LPT1.PRN" "$work/expected.prn"
    tmux send-keys -t cb Enter
    check "$term: date asked again" wait_for cb "Date of Check:" 5
    tmux send-keys -t cb Enter
    check "$term: back at the update menu" wait_for cb "4) Main Menu" 5
    tmux send-keys -t cb -l '4'
    check "$term: main menu again" wait_for cb "F4) Compute Checkbook Balance" 5
    tmux send-keys -t cb F4
    check "$term: balance" wait_for cb '$     -734.56' 5
    # Every transaction listed: both answers empty.
    tmux send-keys -t cb F7
    check "$term: F7 asks the first record" wait_for cb "Beginning record number:" 5
    tmux send-keys -t cb Enter
    check "$term: F7 asks the last record" wait_for cb "Ending record number:" 5
    tmux send-keys -t cb Enter
    check "$term: listing title" wait_for cb "Listing ALL Checks/Deposits" 5
    line1=$(printf '%3d  %-5s   %-33s  %s %9s  %9s' 1 1 "CITY WATER" 12-25-1986 1,234.56 0.00)
    line2=$(printf '%3d  %-5s   %-33s  %s %9s  %9s' 2 D1 "PAYROLL" 12-25-1986 0.00 500.00)
    check "$term: the check listed" wait_for cb "$line1" 2
    check "$term: the deposit listed" wait_for cb "$line2" 2
    check "$term: listing lines normal" drawn_as cb 9 "  2  D1      PAYROLL" normal
    check "$term: end prompt bright" drawn_as cb 25 "Print report ══> {F10}" bright
    tmux send-keys -t cb Enter
    check "$term: main menu after the listing" wait_for cb "F7) List All Checks" 5
    tmux send-keys -t cb Escape
    check "$term: Esc ends" wait_for cb "EXITED 0" 3
    tmux kill-server 2>/dev/null
    unset -f tmux
    rm -rf "$work"
done
# Reports to the printer: a ledger account and two checks entered through the program, the
# account's report printed with F10 and with Print All, then the printer taken off line.
for term in xterm-256color screen; do
    work=$(mktemp -d)
    sock="e2e-rep-$$-${term}"
    tmux() { command tmux -L "$sock" "$@"; }
    keys() { tmux send-keys -t cb -l -- "$1"; }
    enter() { tmux send-keys -t cb Enter; }
    tmux new-session -d -s cb -x 80 -y 25 \
        "cd '$work' && TERM=$term CONLIB_DATE=03-15-1991 CONLIB_PRINTER_STATUS='$work/STATUS' '$bin'; echo EXITED \$?; sleep 30"
    check "$term: menu" wait_for cb "<<< MAIN MENU >>>" 10
    keys 'home'; enter
    check "$term: HOME chosen" wait_for cb "File: A:HOME" 5
    tmux send-keys -t cb F2
    check "$term: payee and ledger menu" wait_for cb "<<< Update Ledger Data Menu >>>" 5
    keys '4'
    check "$term: ledger record number" wait_for cb "This will be Record #  1" 5
    keys 'auto'; enter
    check "$term: ledger confirmation" wait_for cb "Is this right (Y/N)?" 5
    keys 'y'
    check "$term: next ledger record" wait_for cb "This will be Record #  2" 5
    enter
    check "$term: menu again" wait_for cb "7) Return to Previous Menu" 5
    keys '7'
    check "$term: main menu again" wait_for cb "F9) Select Individual Account" 5
    tmux send-keys -t cb F1
    check "$term: update menu" wait_for cb "<<< UPDATE CHECKBOOK DATA >>>" 5
    keys '1'
    check "$term: date asked" wait_for cb "Date of Check:" 5
    keys '1-5-91'; enter
    for t in "CITY WATER:101:25" "GAS STATION:103:75"; do
        IFS=: read -r payee number amount <<<"$t"
        check "$term: payee list" wait_for cb "Payable To/From:" 5
        keys "$payee"; enter
        check "$term: number asked" wait_for cb "Check or Deposit Number:" 5
        keys "$number"; enter; enter
        check "$term: ledger list shows the new account" wait_for cb " 1) AUTO" 5
        keys '1'; enter
        check "$term: amount asked" wait_for cb "Amount of Check:" 5
        keys "$amount"; enter; enter
        check "$term: summary" wait_for cb "Is this right (Y/N)?" 5
        keys 'Y'
    done
    check "$term: payee list once more" wait_for cb "Payable To/From:" 5
    enter
    check "$term: date asked again" wait_for cb "Date of Check:" 5
    enter
    check "$term: update menu again" wait_for cb "4) Main Menu" 5
    keys '4'
    check "$term: main menu" wait_for cb "F9) Select Individual Account" 5
    tmux send-keys -t cb F9
    check "$term: account list" wait_for cb "Account Codes for Accounts" 5
    keys '1'; enter
    check "$term: account heading" wait_for cb "                        1 - AUTO" 5
    check "$term: account shares" wait_for cb "Percent of Total                                 100.00       0.00" 2
    tmux send-keys -t cb F10
    check "$term: printing" wait_for cb "Directing output to printer.  Please wait..." 5
    line1() { printf '  1  101     CITY WATER'; sp 25; printf '01-05-1991     25.00       0.00\r\n'; }
    line2() { printf '  2  103     GAS STATION'; sp 24; printf '01-05-1991     75.00       0.00\r\n'; }
    shares() { printf '             Percent of Total'; sp 33; printf '100.00       0.00\r\n'; }
    {
        pc_table_reset
        printf '\r\n\r\n\r\n'; line1; line2
        printf '\r\n            Totals for this Account'; sp 27; printf '100.00       0.00\r\n\r\n'; shares
    } >"$work/expected.prn"
    check "$term: account report on the printer" cmp -s "$work/LPT1.PRN" "$work/expected.prn"
    enter
    check "$term: main menu after the report" wait_for cb "F8) Summary by All Accounts" 5
    tmux send-keys -t cb F8
    check "$term: print all offered" wait_for cb "Print All ══> {A}" 5
    keys 'A'
    check "$term: main menu after print all" wait_for cb "F8) Summary by All Accounts" 5
    {
        printf '\r\n\r\n\r\n'; line1; line2
        printf '\r\n             Totals for Account AUTO'; sp 26; printf '100.00       0.00\r\n\r\n'; shares
        printf '\214'
    } >>"$work/expected.prn"
    check "$term: print all with the page byte" cmp -s "$work/LPT1.PRN" "$work/expected.prn"
    echo offline >"$work/STATUS"
    tmux send-keys -t cb F6
    check "$term: outstanding list" wait_for cb "Listing Outstanding Checks/Deposits" 5
    tmux send-keys -t cb F10
    check "$term: off line is reported by the handler" wait_for cb "Error code  24" 5
    check "$term: nothing more printed" cmp -s "$work/LPT1.PRN" "$work/expected.prn"
    keys ' '
    check "$term: main menu after the printer error" wait_for cb "F8) Summary by All Accounts" 5
    tmux kill-server 2>/dev/null
    unset -f tmux
    rm -rf "$work"
done
# Started where a build script named SUITE lies (the source tree): the listing shows it, but
# typed at the name prompt it is refused and never written; a real book is taken after it.
script="$(dirname "$0")/../../suite"
work=$(mktemp -d)
sock="e2e-notbook-$$"
tmux() { command tmux -L "$sock" "$@"; }
cp "$script" "$work/SUITE"
tmux new-session -d -s cb -x 80 -y 25 "cd '$work' && CONLIB_DATE=03-15-1991 '$bin'; echo EXITED \$?; sleep 30"
check "script dir: the listing shows SUITE" wait_for cb "SUITE" 10
tmux send-keys -t cb -l 'suite'; tmux send-keys -t cb Enter
check "script dir: SUITE refused" wait_for cb "Not a checkbook file.  Use another name" 5
check "script dir: still choosing" wait_for cb "Active disk drive is A" 2
tmux send-keys -t cb -l 'home'; tmux send-keys -t cb Enter
check "script dir: HOME taken" wait_for cb "File: A:HOME" 5
tmux send-keys -t cb F1
check "script dir: update menu" wait_for cb "<<< UPDATE CHECKBOOK DATA >>>" 5
tmux send-keys -t cb -l '1'
check "script dir: date asked" wait_for cb "Date of Check:" 5
tmux send-keys -t cb -l '3-15-91'; tmux send-keys -t cb Enter
check "script dir: payee asked" wait_for cb "Payable To/From:" 5
tmux send-keys -t cb -l 'grocer'; tmux send-keys -t cb Enter
check "script dir: number asked" wait_for cb "Check or Deposit Number:" 5
tmux send-keys -t cb Enter
check "script dir: purpose asked" wait_for cb "Purpose:" 5
tmux send-keys -t cb Enter
check "script dir: ledger asked" wait_for cb "Ledger Account Code:" 5
tmux send-keys -t cb Enter
check "script dir: amount asked" wait_for cb "Amount of Check:" 5
tmux send-keys -t cb -l '10'; tmux send-keys -t cb Enter
check "script dir: out code asked" wait_for cb "Out Code" 5
tmux send-keys -t cb Enter
check "script dir: summary" wait_for cb "Is this right (Y/N)?" 5
tmux send-keys -t cb -l 'y'
check "script dir: next payee" wait_for cb "Payable To/From:" 5
check "script dir: the check went to HOME" bash -c "[ \$(stat -c %s '$work/HOME') -eq 128 ]"
tmux send-keys -t cb Enter
tmux send-keys -t cb Enter
check "script dir: update menu again" wait_for cb "<<< UPDATE CHECKBOOK DATA >>>" 5
tmux send-keys -t cb -l '4'
check "script dir: main menu" wait_for cb "<<< MAIN MENU >>>" 5
tmux send-keys -t cb Escape
check "script dir: Esc ends" wait_for cb "EXITED 0" 5
check "script dir: SUITE byte for byte" cmp -s "$script" "$work/SUITE"
tmux kill-server 2>/dev/null
unset -f tmux
rm -rf "$work"

# Keys typed while the terminal is too small (the enlarge message shows) reach no screen: the
# name, Enter and Esc typed then neither choose a book nor end the program, and once the
# terminal is big enough the name prompt takes what is typed from then on.
work=$(mktemp -d)
sock="e2e-small-$$"
tmux() { command tmux -L "$sock" "$@"; }
tmux new-session -d -s cb -x 80 -y 25 \
    "cd '$work' && TERM=xterm-256color CONLIB_DATE=03-15-1991 '$bin'; echo EXITED \$?; sleep 30"
check "small: main menu" wait_for cb "<<< MAIN MENU >>>" 10
tmux resize-window -t cb -x 60 -y 20
check "small: the enlarge message" wait_for cb "Please enlarge the terminal to 80x25 (now 60x20)" 5
tmux send-keys -t cb -l 'zz'; tmux send-keys -t cb Enter Escape
sleep 1
check "small: the keys did not end the program" bash -c "! command tmux -L '$sock' capture-pane -p -t cb | grep -q EXITED"
tmux resize-window -t cb -x 80 -y 25
check "small: the screen back once big enough" wait_for cb "<<< MAIN MENU >>>" 5
check "small: nothing typed at the prompt" bash -c "! command tmux -L '$sock' capture-pane -p -t cb | grep -q ZZ"
check "small: no book chosen" test ! -e "$work/ZZ"
tmux send-keys -t cb -l 'home'; tmux send-keys -t cb Enter
check "small: the name typed afterwards taken" wait_for cb "File: A:HOME" 5
tmux send-keys -t cb Escape
check "small: Esc ends" wait_for cb "EXITED 0" 3
tmux kill-server 2>/dev/null
unset -f tmux
rm -rf "$work"
exit $fail
