#!/usr/bin/env bash
# The real prnsetup binary in a real terminal (tmux, 80x25), under several TERM values: a
# printer that is off line at the start gets the message after the title and comes back with
# one key once ready; F1..F8 and Shift-F1..Shift-F8 send exactly their bytes; a conflict
# blinks at row 23, column 40; a printer going off line mid-run restarts with every setting
# at its start value; S ends and gives the terminal back. Bright, normal and blinking texts
# are read from the screen's colours.
set -u
bin=$(realpath "$1")
export LANG=${LANG:-C.UTF-8}
. "$(dirname "$0")/screen_style.sh"
. "$(dirname "$0")/e2e_lib.sh"

wait_gone() { # session, text, seconds
    local i
    for ((i = 0; i < $3 * 10; i++)); do
        tmux capture-pane -p -t "$1" 2>/dev/null | grep -qF -- "$2" || return 0
        sleep 0.1
    done
    return 1
}

# The printer file's bytes as decimal numbers separated by single blanks.
printed() { [ -f "$work/LPT1.PRN" ] && od -An -tu1 -v "$work/LPT1.PRN" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# Waits until the printer file holds exactly the given bytes.
printed_is() { # expected, seconds
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        [ "$(printed)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "     printer holds: $(printed)"
    return 1
}

# Row n of the pane with its colour sequences.
pane_row() { tmux capture-pane -p -e -t "$1" | sed -n "$2p"; }

# The text stands on row 23 from column 40 (the left frame's sides before it) and blinks.
blinking_at_23_40() { # session, text
    local plain coloured
    plain=$(tmux capture-pane -p -t "$1" | sed -n 23p)
    coloured=$(pane_row "$1" 23)
    [[ "$plain" == "║$(printf '%36s' '')║ $2"* ]] || { echo "     row 23: $plain"; return 1; }
    [[ "$coloured" == *$'\e[5m'*"$2"* ]] || { echo "     row 23 not blinking: ${coloured//$'\e'/ESC}"; return 1; }
}

for term in xterm-256color screen tmux-256color; do
    work=$(mktemp -d)
    sock="e2e-prn-$$-${term}"
    tmux() { command tmux -L "$sock" "$@"; }
    echo offline > "$work/STATUS"
    tmux new-session -d -s ps -x 80 -y 25 \
        "cd '$work' && TERM=$term CONLIB_PRINTER_STATUS='$work/STATUS' '$bin'; echo EXITED \$?; sleep 30"
    check "$term: title" wait_for ps "For the EPSON (r) Printer" 10
    check "$term: title big letters" wait_for ps "╠═╣ ╠═╣ ╠╦╝ ╠╦╝ ║ ╠═  ╠╦╝" 2
    check "$term: title name bright" drawn_as ps 6 "For the EPSON (r) Printer" bright
    check "$term: title frame normal" drawn_as ps 1 "╔═══" normal
    check "$term: title prompt bright" drawn_as ps 25 "{ENTER} ══> Continue" bright
    tmux send-keys -t ps F1
    sleep 0.3
    check "$term: keys other than ENTER ignored on the title" wait_for ps "{ENTER} ══> Continue" 2
    tmux send-keys -t ps Enter
    check "$term: off line: message after the title" wait_for ps "Please check to see if your printer" 5
    check "$term: message lines" wait_for ps "Press any key to continue" 2
    check "$term: message over the title" wait_for ps "For the EPSON (r) Printer" 1
    tmux send-keys -t ps -l x
    sleep 0.3
    check "$term: still off line: message stays" wait_for ps "is on line and contains paper." 2
    check "$term: nothing printed while off line" bash -c "[ ! -s '$work/LPT1.PRN' ]"
    echo ready > "$work/STATUS"
    tmux send-keys -t ps -l x
    check "$term: ready again: main screen" wait_for ps "Printer Form Length Set" 5
    check "$term: every mode off" wait_for ps "F1) Emphasized print off" 2
    check "$term: a mode that is off is normal" drawn_as ps 3 "F1) Emphasized print off" normal
    check "$term: the messages heading bright" drawn_as ps 20 "MESSAGES" bright
    check "$term: reset sent once" printed_is "27 64 13 10" 3

    tmux send-keys -t ps F1
    check "$term: F1 on" wait_for ps "F1) Emphasized print on" 5
    check "$term: a mode that is on is bright" drawn_as ps 3 "F1) Emphasized print on" bright
    tmux send-keys -t ps F1
    check "$term: F1 off" wait_for ps "F1) Emphasized print off" 5
    check "$term: F1 twice bytes" printed_is "27 64 13 10 27 69 13 10 27 70 13 10" 3

    base="27 64 13 10 27 69 13 10 27 70 13 10"
    tmux send-keys -t ps F2 F5 F6
    check "$term: F2 F5 F6 on" wait_for ps "F6) Underline on" 5
    base="$base 27 71 13 10 27 52 13 10 27 45 1 13 10"
    check "$term: F2 F5 F6 bytes" printed_is "$base" 3
    check "$term: no warning yet" wait_gone ps "illegal" 1
    tmux send-keys -t ps F7
    check "$term: double strike and subscript" wait_for ps "Double strike and subscript illegal" 5
    check "$term: warning at row 23 column 40" blinking_at_23_40 ps "Double strike and subscript illegal"
    check "$term: warning blinks in normal white" drawn_as ps 23 "Double strike and subscript illegal" "normal blink"
    check "$term: the modes beside it stay steady" drawn_as ps 5 "F2) Double Strike print on" bright
    tmux send-keys -t ps F8
    check "$term: last of three warnings stays" wait_for ps "Double strike and superscript illegal" 5
    tmux send-keys -t ps F4
    check "$term: F4 on" wait_for ps "F4) Compressed print on" 5
    check "$term: superscript warning still the last" wait_for ps "Double strike and superscript illegal" 2
    tmux send-keys -t ps F2
    check "$term: superscript and subscript" wait_for ps "Superscript and subscript illegal" 5
    tmux send-keys -t ps F3
    check "$term: double width and subscript" wait_for ps "Double width and subscript illegal" 5
    base="$base 27 83 1 13 10 27 83 0 13 10 15 13 10 27 72 13 10 27 87 1 13 10"
    check "$term: F7 F8 F4 F2 F3 bytes" printed_is "$base" 3
    tmux send-keys -t ps F8
    check "$term: superscript off" wait_for ps "F8) Superscript off" 5
    check "$term: subscript still on" wait_for ps "F7) Subscript on" 2
    check "$term: width and subscript still warned" wait_for ps "Double width and subscript illegal" 2
    tmux send-keys -t ps F7
    check "$term: warnings gone" wait_gone ps "illegal" 5
    tmux send-keys -t ps F3 F4 F5 F6
    check "$term: all modes off again" wait_for ps "F6) Underline off" 5
    base="$base 27 84 13 10 27 84 13 10 27 87 0 13 10 18 13 10 27 53 13 10 27 45 0 13 10"
    check "$term: F8 F7 F3 F4 F5 F6 bytes" printed_is "$base" 3

    tmux send-keys -t ps S-F1
    check "$term: Shift-F1 question" wait_for ps "Number of lines on the form?" 5
    tmux send-keys -t ps -l 90; tmux send-keys -t ps Enter
    check "$term: 90 refused" wait_for ps "Number of lines must be less than 85" 5
    tmux send-keys -t ps -l 7X; tmux send-keys -t ps Enter
    check "$term: 7X asked again" wait_for ps "?Redo from start" 5
    tmux send-keys -t ps -l 72; tmux send-keys -t ps Enter
    check "$term: 72 shown" wait_for ps "Number of lines set is 72" 5
    check "$term: the redo left nothing behind" wait_gone ps "?Redo from start" 2
    check "$term: one row of lines" bash -c "[ \$(command tmux -L '$sock' capture-pane -p -t ps | grep -c 'Number of lines set') = 1 ]"
    base="$base 27 67 72"
    check "$term: Shift-F1 72 bytes" printed_is "$base" 3
    tmux send-keys -t ps S-F2
    check "$term: Shift-F2 question" wait_for ps "Number of inches on the form?" 5
    tmux send-keys -t ps -l 12; tmux send-keys -t ps Enter
    check "$term: inches 12, lines 66" wait_for ps "Number of lines set is 66" 5
    base="$base 27 67 0 12"
    check "$term: Shift-F2 12 bytes" printed_is "$base" 3
    tmux send-keys -t ps S-F3
    check "$term: Shift-F3 question" wait_for ps "Number of lines to skip?" 5
    tmux send-keys -t ps -l 6; tmux send-keys -t ps Enter
    check "$term: skip 6" wait_for ps "Skip over perforation is 6" 5
    base="$base 27 78 6"
    tmux send-keys -t ps S-F5
    check "$term: unidirectional on" wait_for ps "Unidirectional printing is on" 5
    base="$base 27 85 1 13 10"
    tmux send-keys -t ps S-F6
    check "$term: Shift-F6 question" wait_for ps "Number of columns on the paper?" 5
    tmux send-keys -t ps -l 231; tmux send-keys -t ps Enter
    check "$term: width 231" wait_for ps "Paper width is 231" 5
    tmux send-keys -t ps S-F6
    tmux send-keys -t ps -l 3; tmux send-keys -t ps Enter
    check "$term: width 3, no stale digit" bash -c "sleep 0.5; command tmux -L '$sock' capture-pane -p -t ps | grep -q 'Paper width is 3\$'"
    tmux send-keys -t ps S-F7
    check "$term: paper-out switch on" wait_for ps "Paper-Out Switch is on" 5
    base="$base 27 56 13 10"
    check "$term: Shift-F3 F5 F7 bytes" printed_is "$base" 3
    tmux send-keys -t ps S-F8
    base="$base 140"
    check "$term: Shift-F8 is the single byte 140" printed_is "$base" 3
    tmux send-keys -t ps S-F6
    tmux send-keys -t ps -l 80; tmux send-keys -t ps Enter
    check "$term: width 80" wait_for ps "Paper width is 80" 5

    tmux send-keys -t ps S-F4
    check "$term: line-spacing screen" wait_for ps "Printer Line Spacing" 5
    tmux send-keys -t ps F2
    check "$term: 1/8 on" wait_for ps "F2) Line spacing set at 1/8 inch         on" 5
    base="$base 27 48 13 10"
    check "$term: F2 on the spacing screen" printed_is "$base" 3
    tmux send-keys -t ps Enter
    check "$term: back with 1/8 in." wait_for ps "Vertical Line Spacing is 1/8 in." 5

    echo offline > "$work/STATUS"
    tmux send-keys -t ps F1
    check "$term: off line mid-run: message" wait_for ps "Please check to see if your printer" 5
    echo ready > "$work/STATUS"
    tmux send-keys -t ps -l x
    check "$term: restart: every setting at its start value" wait_for ps "Vertical Line Spacing is normal" 5
    check "$term: restart: lines 66" wait_for ps "Number of lines set is 66" 2
    check "$term: restart: modes off" wait_for ps "F7) Subscript off" 2
    check "$term: restart: message gone" wait_gone ps "Please check" 2
    base="$base 27 64 13 10"
    check "$term: restart sends the reset" printed_is "$base" 3

    tmux send-keys -t ps Escape
    base="$base 27 64 13 10"
    check "$term: Esc resets at once" printed_is "$base" 3
    tmux send-keys -t ps -l s
    check "$term: s ends" wait_for ps "EXITED 0" 5
    check "$term: cursor shown again" bash -c "command tmux -L '$sock' display -p -t ps '#{cursor_flag}' | grep -q 1"
    check "$term: alternate screen left" bash -c "command tmux -L '$sock' display -p -t ps '#{alternate_on}' | grep -q 0"
    tmux kill-server 2>/dev/null
    unset -f tmux
    rm -rf "$work"
done
exit $fail
