#!/usr/bin/env bash
# The real form1099 binary in a real terminal (tmux, 80x25), under several TERM values: title,
# instructions, the drive question, a recipient added, changed and deleted byte for byte, the
# business data written and shown, a recipient added into the freed slot and listed from the
# reports menu, the help page, F6 ends and gives the terminal back, with the screen's bright
# and normal texts read from its colours; a recipient added and changed with an employer
# identification number; then one run that prints Form 1099-MISC and the recipient list and
# checks the printer file.
set -u
bin=$(realpath "$1")
export LANG=${LANG:-C.UTF-8}
. "$(dirname "$0")/screen_style.sh"
. "$(dirname "$0")/e2e_lib.sh"

# Bright text: an SGR sequence stands right before the text in the coloured capture.
bright_before() { # session, text
    tmux capture-pane -e -p -t "$1" | grep -qE $'\e\\[[0-9;]*m'"$2"
}

same_bytes() { # file, expected file
    cmp -s "$1" "$2" || { od -A d -t x1 "$1" | head -20; return 1; }
}

amount() { printf "$1"; printf '      '; } # a single's four bytes, then six blanks

same_bytes_soon() { # file, expected file: the printer may still be writing
    local i
    for ((i = 0; i < 50; i++)); do
        cmp -s "$1" "$2" && return 0
        sleep 0.1
    done
    same_bytes "$1" "$2"
}

for term in xterm-256color screen; do
    work=$(mktemp -d)
    sock="e2e-$$-${term}"
    tmux() { command tmux -L "$sock" "$@"; }
    typeln() { tmux send-keys -t fm -l "$1"; tmux send-keys -t fm Enter; }
    tmux new-session -d -s fm -x 80 -y 25 \
        "cd '$work' && TERM=$term CONLIB_DATE=03-15-1991 '$bin'; echo EXITED \$?; sleep 30"
    check "$term: title" wait_for fm "1985 Version" 10
    check "$term: large letters" wait_for fm "║ ║ ╙─╖ ╟─╜ ╟╥╜ ╟┐  ╙╥╜" 2
    tmux send-keys -t fm -l 'i'
    check "$term: instructions" wait_for fm "There is no documentation." 5
    tmux send-keys -t fm -l 'x'
    check "$term: drive question" wait_for fm "On which drive is the Data to be stored ? (A, B, C, D):" 5
    tmux send-keys -t fm -l 'q'
    check "$term: wrong drive named in capitals" wait_for fm "You entered \`Q' instead of A, B, C, or D. Please try again." 5
    tmux send-keys -t fm -l 'a'
    check "$term: main menu" wait_for fm "MAIN MENU" 5
    check "$term: data drive" wait_for fm "Data Drive: A" 2
    check "$term: menu prompt bright" bright_before fm "Press a Key"
    check "$term: menu prompt bright on row 25" drawn_as fm 25 "Press a Key" bright
    check "$term: menu items normal" drawn_as fm 9 "F2  Reports Menu" normal

    tmux send-keys -t fm F5
    check "$term: help page" wait_for fm "This is the Main Menu.  From this menu, you can make the following selections:" 5
    check "$term: continue prompt" wait_for fm "Continue ══> {ENTER}  Start Again ══> {Esc}" 2
    tmux send-keys -t fm Enter
    check "$term: back at the menu" wait_for fm "F6  END" 5

    tmux send-keys -t fm F1
    check "$term: recipient menu" wait_for fm "UPDATE RECIPIENT DATA" 5
    tmux send-keys -t fm F1
    check "$term: add screen" wait_for fm "This will be Recipient #  1" 5
    check "$term: width on row 22" wait_for fm " 20  characters allowed this entry." 2
    for answer in "john smith" "12 main st" "springfield" "il" "62701" "123456789" "123-45-6789" \
        "1234.56" "10" "" "5.5" "" "100" "2500" "x" "y"; do
        typeln "$answer"
    done
    check "$term: is this right" wait_for fm "Is this right (Y/N)?" 5
    tmux send-keys -t fm -l 'y'
    check "$term: next recipient" wait_for fm "This will be Recipient #  2" 5
    {
        printf '%-20s%-20s%-15s%-2s%-10s' "JOHN SMITH" "12 MAIN ST" "SPRINGFIELD" "IL" "62701"
        amount '\xec\x51\x1a\x8b'; amount '\x00\x00\x20\x84'
        printf '%-11s' "123-45-6789"
        amount '\x00\x00\x00\x00'; amount '\x00\x00\x30\x83'; amount '\x00\x00\x00\x00'
        amount '\x00\x00\x48\x87'; amount '\x00\x40\x1c\x8c'
        printf 'Y'
    } >"$work/expected.rec"
    check "$term: RECIP.DAT is the 149-byte record" same_bytes "$work/RECIP.DAT" "$work/expected.rec"
    tmux send-keys -t fm Enter
    check "$term: empty name leaves Add" wait_for fm "F3  Delete Data" 5

    tmux send-keys -t fm F2
    check "$term: change asks the number" wait_for fm "Employee #" 5
    typeln "1"
    check "$term: change screen" wait_for fm " 7) Rents:                            \$          1,234.56" 5
    typeln "5"
    check "$term: zip shown first" wait_for fm "Zip Code:" 5
    typeln "62702"
    check "$term: change screen again" wait_for fm " 5) Zip Code:        62702" 5
    check "$term: zip stored" bash -c "dd if='$work/RECIP.DAT' bs=1 skip=57 count=10 2>/dev/null | grep -qx '62702     '"
    typeln "16"
    check "$term: previous menu" wait_for fm "F4  HELP" 5

    tmux send-keys -t fm F3
    check "$term: delete warning" wait_for fm "If you wish to DELETE ALL RECORDS type {F10}" 5
    tmux send-keys -t fm F10
    check "$term: delete asks the number" wait_for fm "Recipient #" 5
    typeln "1"
    check "$term: delete names the recipient" wait_for fm "Is the correct recipient JOHN SMITH          ?" 5
    typeln "yes"
    sleep 0.5
    {
        for ((i = 0; i < 67; i++)); do printf '\x0f'; done
        amount '\x00\x00\x00\x00'; amount '\x00\x00\x00\x00'
        for ((i = 0; i < 11; i++)); do printf '\x0f'; done
        for ((i = 0; i < 4; i++)); do amount '\x00\x00\x00\x00'; done
        amount '\x00\x40\x1c\x8c'; printf 'Y'
    } >"$work/expected.del"
    check "$term: deleted form" same_bytes "$work/RECIP.DAT" "$work/expected.del"
    typeln ""
    check "$term: below 1 leaves" wait_for fm "F5  Main Menu" 5
    tmux send-keys -t fm F5
    check "$term: main menu again" wait_for fm "F4  Display Your Business Data" 5

    tmux send-keys -t fm F4
    check "$term: missing BUSI.DAT asks for it" wait_for fm "Please enter the following information about your business as requested." 5
    for answer in "85" "1991" 'ACME "BEST"'; do typeln "$answer"; done
    check "$term: double quote refused" wait_for fm 'Please do not use double quotes (").' 5
    for answer in "acme, inc." "12 main st" "springfield" "greene" "mox"; do typeln "$answer"; done
    check "$term: state message" wait_for fm "Please use your states two letter state code." 5
    for answer in "mo" "65801" "12-3456789" ""; do typeln "$answer"; done
    check "$term: business question" wait_for fm "Is this right? (Y/N)" 5
    tmux send-keys -t fm -l 'y'
    check "$term: display after the input" wait_for fm "Business Name: ACME, INC." 5
    printf '"ACME, INC.","12-3456789","12 MAIN ST","SPRINGFIELD","GREENE","MO","65801","","","1991","",0,0,0,0,0,0,0,0,0\r\n\x1a' >"$work/expected.busi"
    check "$term: BUSI.DAT line" same_bytes "$work/BUSI.DAT" "$work/expected.busi"
    tmux send-keys -t fm -l 'y'
    check "$term: main menu after the display" wait_for fm "F3  Input Your Business Data" 5

    # A recipient added into the slot the deletion freed, then the list of recipients.
    tmux send-keys -t fm F1
    check "$term: recipient menu again" wait_for fm "UPDATE RECIPIENT DATA" 5
    tmux send-keys -t fm F1
    check "$term: the freed slot is offered" wait_for fm "This will be Recipient #  1" 5
    for answer in "jane doe" "9 elm st" "joplin" "mo" "64801" "987-65-4321" "100" "" "" "" "" "" "50" "n"; do
        typeln "$answer"
    done
    check "$term: is this right again" wait_for fm "Is this right (Y/N)?" 5
    tmux send-keys -t fm -l 'y'
    check "$term: next recipient offered" wait_for fm "This will be Recipient #  2" 5
    {
        printf '%-20s%-20s%-15s%-2s%-10s' "JANE DOE" "9 ELM ST" "JOPLIN" "MO" "64801"
        amount '\x00\x00\x48\x87'; amount '\x00\x00\x00\x00'
        printf '%-11s' "987-65-4321"
        for ((i = 0; i < 4; i++)); do amount '\x00\x00\x00\x00'; done
        amount '\x00\x00\x48\x86'; printf 'N'
    } >"$work/expected.jane"
    check "$term: RECIP.DAT holds the new recipient in slot 1" same_bytes "$work/RECIP.DAT" "$work/expected.jane"
    tmux send-keys -t fm Enter
    check "$term: recipient menu after adding" wait_for fm "F5  Main Menu" 5
    tmux send-keys -t fm F5
    check "$term: main menu before the reports" wait_for fm "F2  Reports Menu" 5
    tmux send-keys -t fm F2
    check "$term: reports menu" wait_for fm "REPORTS MENU" 5
    { pc_table_reset; printf '\r\n\x1b9'; } >"$work/woken.prn"
    check "$term: the printer woken" cmp -s "$work/LPT1.PRN" "$work/woken.prn"
    tmux send-keys -t fm F1
    check "$term: recipient list" wait_for fm "LIST RECIPIENT'S ON FILE" 5
    check "$term: the recipient listed" wait_for fm "       1      JANE DOE                 987-65-4321" 2
    check "$term: list line normal" drawn_as fm 7 "JANE DOE" normal
    check "$term: list footer bright" drawn_as fm 25 "Print report ══>  {F10}" bright
    tmux send-keys -t fm Enter
    check "$term: reports menu after the list" wait_for fm "F6  Main Menu" 5
    tmux send-keys -t fm F6
    check "$term: main menu after the reports" wait_for fm "F6  END" 5

    tmux send-keys -t fm F6
    check "$term: F6 ends" wait_for fm "EXITED 0" 5
    check "$term: cursor shown again" bash -c "command tmux -L '$sock' display -p -t fm '#{cursor_flag}' | grep -q 1"
    check "$term: alternate screen left" bash -c "command tmux -L '$sock' display -p -t fm '#{alternate_on}' | grep -q 0"
    tmux kill-server 2>/dev/null
    unset -f tmux typeln
    rm -rf "$work"
done

# A recipient whose number is an employer identification number: a refused number is told the
# shapes taken, 36-4827719 is stored left-justified with a blank after it, a change stores
# another in the same eleven bytes, and the drive holding that file is taken at the next start.
term=xterm-256color
work=$(mktemp -d)
sock="e2e-$$-ein"
tmux() { command tmux -L "$sock" "$@"; }
typeln() { tmux send-keys -t fm -l "$1"; tmux send-keys -t fm Enter; }
start_form1099() {
    tmux new-session -d -s fm -x 80 -y 25 \
        "cd '$work' && TERM=$term CONLIB_DATE=01-15-2027 '$bin'; echo EXITED \$?; sleep 30"
    check "ein: title" wait_for fm "1985 Version" 10
    tmux send-keys -t fm Enter
    check "ein: drive question" wait_for fm "On which drive is the Data to be stored ?" 5
    tmux send-keys -t fm -l 'a'
    check "ein: main menu" wait_for fm "MAIN MENU" 5
}
start_form1099
tmux send-keys -t fm F1
check "ein: recipient menu" wait_for fm "UPDATE RECIPIENT DATA" 5
tmux send-keys -t fm F1
check "ein: add screen" wait_for fm "This will be Recipient #  1" 5
for answer in "acme supply co" "400 industrial way" "chicago" "il" "60601"; do typeln "$answer"; done
check "ein: number asked" wait_for fm " 11  characters allowed this entry." 5
typeln "36-482771"
check "ein: a refused number is told the shapes" wait_for fm "Enter 123-45-6789 (SSN) or 12-3456789 (EIN)" 5
check "ein: the message on row 23" bash -c "command tmux -L '$sock' capture-pane -p -t fm | sed -n 23p | grep -qx 'Enter 123-45-6789 (SSN) or 12-3456789 (EIN)'"
typeln "36-4827719"
check "ein: number taken" wait_for fm " 10  characters allowed this entry." 5
check "ein: the message gone" bash -c "! command tmux -L '$sock' capture-pane -p -t fm | grep -q 'Enter 123-45-6789'"
for answer in "100" "" "" "" "" "" "2500" "n"; do typeln "$answer"; done
check "ein: is this right" wait_for fm "Is this right (Y/N)?" 5
tmux send-keys -t fm -l 'y'
check "ein: next recipient" wait_for fm "This will be Recipient #  2" 5
ein_record() { # the 149-byte record, $1 its number
    printf '%-20s%-20s%-15s%-2s%-10s' "ACME SUPPLY CO" "400 INDUSTRIAL WAY" "CHICAGO" "IL" "60601"
    amount '\x00\x00\x48\x87'; amount '\x00\x00\x00\x00'
    printf '%-11s' "$1"
    for ((i = 0; i < 4; i++)); do amount '\x00\x00\x00\x00'; done
    amount '\x00\x40\x1c\x8c'; printf 'N'
}
ein_record "36-4827719" >"$work/expected.ein"
check "ein: RECIP.DAT holds the number and a blank" same_bytes "$work/RECIP.DAT" "$work/expected.ein"
check "ein: bytes 88-98" bash -c "dd if='$work/RECIP.DAT' bs=1 skip=87 count=11 2>/dev/null | grep -qx '36-4827719 '"
tmux send-keys -t fm Enter
check "ein: empty name leaves Add" wait_for fm "F2  Modify Data" 5
tmux send-keys -t fm F2
check "ein: change asks the number" wait_for fm "Employee #" 5
typeln "1"
check "ein: change screen shows it" wait_for fm " 6) Social Security Number: 36-4827719" 5
typeln "6"
check "ein: shown first" wait_for fm "SS Number is 36-4827719" 5
typeln "36 4827719"
check "ein: change refuses with the shapes" wait_for fm "                    Enter 123-45-6789 (SSN) or 12-3456789 (EIN)" 5
typeln "71-0415188"
check "ein: changed" wait_for fm " 6) Social Security Number: 71-0415188" 5
ein_record "71-0415188" >"$work/expected.changed"
check "ein: only the number's bytes changed" same_bytes "$work/RECIP.DAT" "$work/expected.changed"
typeln "16"
check "ein: previous menu" wait_for fm "F5  Main Menu" 5
tmux send-keys -t fm F5
check "ein: main menu again" wait_for fm "F6  END" 5
tmux send-keys -t fm F6
check "ein: F6 ends" wait_for fm "EXITED 0" 5
tmux kill-session -t fm
# Started again, the drive whose first recipient has an employer number is taken.
start_form1099
check "ein: data drive taken" wait_for fm "Data Drive: A" 2
tmux send-keys -t fm F6
check "ein: F6 ends again" wait_for fm "EXITED 0" 5
check "ein: the file as it was" same_bytes "$work/RECIP.DAT" "$work/expected.changed"
tmux kill-server 2>/dev/null
unset -f tmux typeln
rm -rf "$work"

# One run that prints: two live recipients with a deleted one between them, the business data
# on file; the reports menu wakes the printer, F2 prints an alignment dot and one IRS form per
# live recipient, the list goes to the printer, and LPT1.PRN holds exactly those bytes.
john_smith() { # the 149-byte record of the first run's recipient; $1 its name, $2 its flag
    printf '%-20s%-20s%-15s%-2s%-10s' "$1" "12 MAIN ST" "SPRINGFIELD" "IL" "62701"
    amount '\xec\x51\x1a\x8b'; amount '\x00\x00\x20\x84'
    printf '%-11s' "123-45-6789"
    amount '\x00\x00\x00\x00'; amount '\x00\x00\x30\x83'; amount '\x00\x00\x00\x00'
    amount '\x00\x00\x48\x87'; amount '\x00\x40\x1c\x8c'
    printf '%s' "$2"
}
irs_form() { # the 22 printer lines of that recipient's form; $1 name, $2 flag
    printf '\r\n\r\n\r\n\r\n\r\n'
    printf '%-41s%s\r\n' "       ACME, INC." "    1,234.56"
    printf '       12 MAIN ST\r\n'
    printf '       SPRINGFIELD, MO 65801\r\n'
    printf '%41s%s\r\n\r\n' "" "       10.00"
    printf '%-25s%-16s%-14s%s\r\n\r\n' "       12-3456789" "123-45-6789" "        0.00" "        5.50"
    printf '%-41s%-14s%s\r\n\r\n\r\n' "       $(printf '%-20s' "$1")" "        0.00" "      100.00"
    printf '%-41s%s\r\n\r\n' "       12 MAIN ST          " "    2,500.00"
    if [ "$2" = Y ]; then
        printf '%-65sX\r\n\r\n' "       SPRINGFIELD    IL 62701     "
    else
        printf '       SPRINGFIELD    IL 62701     \r\n\r\n'
    fi
    printf '       \r\n\r\n\r\n'
}
list_line() { # number, name
    printf '     %3d      %-20s     %-12s \r\n' "$1" "$2" "123-45-6789"
}
term=xterm-256color
work=$(mktemp -d)
sock="e2e-$$-forms"
tmux() { command tmux -L "$sock" "$@"; }
{
    john_smith "JOHN SMITH" Y
    for ((i = 0; i < 67; i++)); do printf '\x0f'; done
    amount '\x00\x00\x00\x00'; amount '\x00\x00\x00\x00'
    for ((i = 0; i < 11; i++)); do printf '\x0f'; done
    for ((i = 0; i < 4; i++)); do amount '\x00\x00\x00\x00'; done
    amount '\x00\x40\x1c\x8c'; printf 'Y'
    john_smith "JANE DOE" N
} >"$work/RECIP.DAT"
printf '"ACME, INC.","12-3456789","12 MAIN ST","SPRINGFIELD","GREENE","MO","65801","","","1991","",0,0,0,0,0,0,0,0,0\r\n\x1a' >"$work/BUSI.DAT"
tmux new-session -d -s fm -x 80 -y 25 \
    "cd '$work' && TERM=$term CONLIB_DATE=03-15-1991 '$bin'; echo EXITED \$?; sleep 30"
check "forms: title" wait_for fm "1985 Version" 10
tmux send-keys -t fm Enter
check "forms: drive question" wait_for fm "On which drive is the Data to be stored ?" 5
tmux send-keys -t fm -l 'a'
check "forms: main menu" wait_for fm "MAIN MENU" 5
tmux send-keys -t fm F2
check "forms: reports menu" wait_for fm "REPORTS MENU" 5
check "forms: reports menu keys" wait_for fm "F3  Print Form 1099 MISC (Continous forms)" 2
{ pc_table_reset; printf '\r\n\x1b9'; } >"$work/expected.prn"
check "forms: the printer woken" same_bytes "$work/LPT1.PRN" "$work/expected.prn"
tmux send-keys -t fm F2
check "forms: IRS sheet prompt" wait_for fm "Printing 1099 MISC - IRS Supplied Forms" 5
check "forms: alignment screen" wait_for fm "Press {Y} if you want an alignment test" 2
tmux send-keys -t fm -l 'y'
check "forms: alignment dot" wait_for fm "A . should be 1/8 inch above top of Form 1099 MISC." 5
tmux send-keys -t fm Enter
check "forms: last employee" wait_for fm "Last Employee" 5
{ printf '.\r\n'; irs_form "JOHN SMITH" Y; irs_form "JANE DOE" N; } >>"$work/expected.prn"
check "forms: two forms of 22 lines" same_bytes_soon "$work/LPT1.PRN" "$work/expected.prn"
tmux send-keys -t fm Enter
check "forms: back at the reports menu" wait_for fm "F4  Form 1099 MISC Totals" 5
tmux send-keys -t fm F1
check "forms: list on the screen" wait_for fm "      2      JANE DOE                 123-45-6789" 5
check "forms: list footer" wait_for fm "Print report ══>  {F10}      Continue ══>  {ENTER}      Main Menu  ══>  {Esc}" 2
tmux send-keys -t fm F10
{
    printf '\r\n\x1b9\r\n\r\n%29s%s\r\n\r\n' "" "LIST RECIPIENT'S ON FILE"
    printf 'ID NUMBER     RECIPIENT                SOCIAL SECURITY NUMBER  \r\n\r\n'
    list_line 1 "JOHN SMITH"; list_line 2 "JANE DOE"; printf '\x8c'
} >>"$work/expected.prn"
check "forms: list on the printer" same_bytes_soon "$work/LPT1.PRN" "$work/expected.prn"
tmux send-keys -t fm Escape
check "forms: Esc at the footer goes to the main menu" wait_for fm "F6  END" 5
tmux send-keys -t fm F6
check "forms: F6 ends" wait_for fm "EXITED 0" 5
tmux kill-server 2>/dev/null
unset -f tmux
rm -rf "$work"
exit $fail
