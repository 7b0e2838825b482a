#!/usr/bin/env bash
# The real form1099 binary in a real terminal (tmux, 80x25), under several TERM values: title,
# instructions, the drive question, a recipient added, changed and deleted byte for byte, the
# business data written and shown, the help page, F6 ends and gives the terminal back.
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

# Bright text: an SGR sequence stands right before the text in the coloured capture.
bright_before() { # session, text
    tmux capture-pane -e -p -t "$1" | grep -qE $'\e\\[[0-9;]*m'"$2"
}

same_bytes() { # file, expected file
    cmp -s "$1" "$2" || { od -A d -t x1 "$1" | head -20; return 1; }
}

amount() { printf "$1"; printf '      '; } # a single's four bytes, then six blanks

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

    tmux send-keys -t fm F6
    check "$term: F6 ends" wait_for fm "EXITED 0" 5
    check "$term: cursor shown again" bash -c "command tmux -L '$sock' display -p -t fm '#{cursor_flag}' | grep -q 1"
    check "$term: alternate screen left" bash -c "command tmux -L '$sock' display -p -t fm '#{alternate_on}' | grep -q 0"
    tmux kill-server 2>/dev/null
    unset -f tmux typeln
    rm -rf "$work"
done
exit $fail
