#!/usr/bin/env bash
# The exports as a user comes to them: a checkbook made with the real program in a terminal
# (tmux, 80x25) -- two ledger accounts, checks and a deposit with awkward texts, one check
# deleted, one item reconciled -- its balance read off F4's screen, then `checkbook export` in
# each format read by hledger, ledger, bean-check and Finance::QIF, which must agree with that
# balance; and recipients added and deleted in form1099, exported as CSV and read by Python's
# csv module. The data files are the same bytes before and after.
#   export_e2e.sh <checkbook binary> <form1099 binary>
set -u
checkbook=$(realpath "$1")
form1099=$(realpath "$2")
judges=$(realpath "$(dirname "$0")/../judges")
export LANG=${LANG:-C.UTF-8}
. "$(dirname "$0")/e2e_lib.sh"

work=$(mktemp -d)
sock="e2e-export-$$"
tmux() { command tmux -L "$sock" "$@"; }
keys() { tmux send-keys -t "$1" -l -- "$2"; }
enter() { tmux send-keys -t "$1" Enter; }
cleanup() { tmux kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# ---- a checkbook made in the program ----
tmux new-session -d -s cb -x 80 -y 25 \
    "cd '$work' && TERM=xterm-256color CONLIB_DATE=03-15-1991 '$checkbook'; echo EXITED \$?; sleep 60"
check "menu" wait_for cb "<<< MAIN MENU >>>" 10
keys cb 'house'; enter cb
check "HOUSE chosen" wait_for cb "File: A:HOUSE" 5
tmux send-keys -t cb F2
check "ledger menu" wait_for cb "<<< Update Ledger Data Menu >>>" 5
keys cb '4'
check "ledger record 1" wait_for cb "This will be Record #  1" 5
keys cb 'garden: home; yard'; enter cb
check "ledger name as typed" wait_for cb "GARDEN: HOME; YARD" 5
keys cb 'y'
check "ledger record 2" wait_for cb "This will be Record #  2" 5
keys cb 'café  tips'; enter cb
check "second ledger name" wait_for cb "Is this right (Y/N)?" 5
keys cb 'y'
check "ledger record 3" wait_for cb "This will be Record #  3" 5
enter cb
check "ledger menu again" wait_for cb "7) Return to Previous Menu" 5
keys cb '7'
check "main menu again" wait_for cb "F9) Select Individual Account" 5
tmux send-keys -t cb F1
check "update menu" wait_for cb "<<< UPDATE CHECKBOOK DATA >>>" 5
keys cb '1'
check "date asked" wait_for cb "Date of Check:" 5
keys cb '3-1-91'; enter cb
# payee, number (Enter: the record number), purpose, ledger code, check, deposit, out code
add() {
    check "payee asked for $1" wait_for cb "Payable To/From:" 5
    keys cb "$1"; enter cb
    check "number asked for $1" wait_for cb "Check or Deposit Number:" 5
    keys cb "$2"; enter cb
    check "purpose asked for $1" wait_for cb "Purpose:" 5
    keys cb "$3"; enter cb
    check "ledger list for $1" wait_for cb "Account Codes for" 5
    keys cb "$4"; enter cb
    check "check amount asked for $1" wait_for cb "Amount of Check:" 5
    keys cb "$5"; enter cb
    if [ -z "$5" ]; then
        check "deposit amount asked for $1" wait_for cb "Amount of Deposit:" 5
        keys cb "$6"; enter cb
    fi
    check "out code asked for $1" wait_for cb "Out Code (0=Out, 1=Received on statement):" 5
    keys cb "$7"; enter cb
    check "summary of $1" wait_for cb "Is this right (Y/N)?" 5
    keys cb 'Y'
}
add '"smith;  jones, jr."' '101' 'rent [1/2]' '1' '1234.56' '' ''
add 'café de paris' '102' '"lunch, tips"' '2' '45.05' '' ''
add 'payroll' 'd1' 'salary' '' '' '2500' '1'
add 'mistake' '104' '' '' '5' '' ''
check "payee asked once more" wait_for cb "Payable To/From:" 5
enter cb
check "date asked again" wait_for cb "Date of Check:" 5
enter cb
check "update menu after adding" wait_for cb "4) Main Menu" 5
# The mistake deleted (record 4).
keys cb '3'
check "delete warning" wait_for cb "This routine will DELETE Check DATA" 5
tmux send-keys -t cb F9
check "delete asks the record" wait_for cb "Record #" 5
keys cb '4'; enter cb
check "the mistake shown" wait_for cb "Payee: MISTAKE" 5
tmux send-keys -t cb F9
sleep 0.3
keys cb '0'; enter cb
check "update menu after deleting" wait_for cb "4) Main Menu" 5
keys cb '4'
check "main menu for the statement" wait_for cb "F5) Reconcile Checkbook Balance" 5
# The check of 1,234.56 is on the bank statement.
tmux send-keys -t cb F5
check "statement checks asked" wait_for cb "Check Number:" 5
keys cb '101'; enter cb
check "statement amount asked" wait_for cb "Check Amount:" 5
keys cb '1234.56'; enter cb
check "next statement check asked" wait_for cb "Check Number:" 5
keys cb '*'; enter cb
check "checks marked" wait_for cb "No match found" 5
enter cb
check "statement deposits asked" wait_for cb "Deposit Number:" 5
keys cb '*'; enter cb
check "deposits marked" wait_for cb "No match found" 5
enter cb
check "main menu after the statement" wait_for cb "F4) Compute Checkbook Balance" 5
tmux send-keys -t cb F4
check "balance shown" wait_for cb "Checkbook Balance" 5
sleep 0.3
balance=$(tmux capture-pane -p -t cb | sed -n 18p | tr -d ' $,')
check "the balance is the checks and the deposit" test "$balance" = "1220.39"
# While the program has the book open, the export waits for it to end.
(cd "$work" && "$checkbook" export -o busy.journal HOUSE 2>"$work/busy.err")
check "an export while the program writes the book is status 1" test $? -eq 1
check "and makes no file" test ! -e "$work/busy.journal"
check "and says why" grep -q "is being written by another program" "$work/busy.err"
tmux send-keys -t cb Escape
check "checkbook ended" wait_for cb "EXITED 0" 5

# ---- the exports of that book, read by their programs ----
cd "$work" || exit 1
sums=$(md5sum HOUSE LEDGER.DAT DRIVE.DAT PAYEE.DAT)
check "journal written" "$checkbook" export -o house.journal HOUSE
check "hledger's balance is F4's" test "$(hledger -f house.journal bal assets:checking -N -O csv | tail -1)" = "\"assets:checking\",\"\$$balance\""
check "hledger's cleared balance is the reconciled check and the deposit" \
    test "$(hledger -f house.journal bal assets:checking -C -N -O csv | tail -1)" = '"assets:checking","$1265.44"'
check "ledger's balance is F4's" test "$(ledger -f house.journal bal ^assets:checking --format '%T\n')" = "\$$balance"
check "hledger keeps the payee whole" bash -c "hledger -f house.journal reg -O csv | grep -qF '\"SMITH�  JONES, JR.\"'"
check "the colon makes no sub-account" bash -c "hledger -f house.journal accounts | grep -qxF 'expenses:GARDEN� HOME� YARD'"
check "ledger keeps the CP437 letter" bash -c "ledger -f house.journal accounts | grep -qxF 'expenses:CAFé TIPS'"
check "beancount written" "$checkbook" export --format beancount -o house.beancount HOUSE
check "bean-check accepts it" bean-check house.beancount
check "beancount's Assets are F4's balance" \
    bash -c "/usr/bin/python3 '$judges/beancount_read.py' house.beancount | grep -qxF 'assets $balance'"
check "qif written" "$checkbook" export --format qif -o house.qif house
check "Finance::QIF reads three transactions" bash -c "perl '$judges/qif_read.pl' house.qif | grep -qx 'count 3'"
check "and their sum is F4's balance" bash -c "perl '$judges/qif_read.pl' house.qif | grep -qxF 'sum $balance'"
check "csv written" "$checkbook" export --format csv -o house.csv a:HOUSE
csv=$(/usr/bin/python3 "$judges/csv_read.py" house.csv check deposit)
check "the csv's rows" test "$(grep -c $'\x1f' <<<"$csv")" -eq 4
check "the csv's checks" grep -qxF 'sum check 1279.61' <<<"$csv"
check "the csv's deposits" grep -qxF 'sum deposit 2500.00' <<<"$csv"
check "a book that is not there is status 1" bash -c "! '$checkbook' export -o none.journal NONE 2>/dev/null"
check "and no file is made" test ! -e none.journal -a ! -e NONE
check "wrong arguments are status 2" bash -c "'$checkbook' export --format xml HOUSE 2>/dev/null; test \$? -eq 2"
check "every file of the program is as it was" test "$(md5sum HOUSE LEDGER.DAT DRIVE.DAT PAYEE.DAT)" = "$sums"

# ---- recipients made in form1099 ----
tmux new-session -d -s fm -x 80 -y 25 \
    "cd '$work' && TERM=xterm-256color '$form1099'; echo EXITED \$?; sleep 60"
check "form1099 title" wait_for fm "1985 Version" 10
enter fm
check "drive question" wait_for fm "On which drive is the Data to be stored ? (A, B, C, D):" 5
keys fm 'a'
check "form1099 main menu" wait_for fm "MAIN MENU" 5
tmux send-keys -t fm F1
check "recipient menu" wait_for fm "UPDATE RECIPIENT DATA" 5
tmux send-keys -t fm F1
# name, street, city, state, zip, ssn, the seven amounts, direct sales
recipient() {
    check "recipient $1 offered" wait_for fm "This will be Recipient #  $1" 5
    shift
    for answer in "$@"; do keys fm "$answer"; enter fm; done
    check "is this right" wait_for fm "Is this right (Y/N)?" 5
    keys fm 'y'
}
recipient 1 "café co" "1 main st" "st. louis" "mo" "63101" "111-22-3333" "1234.56" "" "" "100" "" "" "2500" "y"
recipient 2 "wrong one" "2 elm st" "austin" "tx" "78701" "222-33-4444" "99" "" "" "" "" "" "" "n"
recipient 3 "ann lee" "3 oak st" "boise" "id" "83701" "333-44-5555" "" "10.01" "" "" "" "" "600" "n"
check "recipient 4 offered" wait_for fm "This will be Recipient #  4" 5
enter fm
check "recipient menu after adding" wait_for fm "F5  Main Menu" 5
tmux send-keys -t fm F3
check "delete warning" wait_for fm "If you wish to DELETE ALL RECORDS type {F10}" 5
tmux send-keys -t fm F10
check "delete asks the number" wait_for fm "Recipient #" 5
keys fm '2'; enter fm
check "delete names the recipient" wait_for fm "Is the correct recipient WRONG ONE" 5
keys fm 'yes'; enter fm
sleep 0.5
keys fm '0'; enter fm
check "recipient menu after deleting" wait_for fm "F5  Main Menu" 5
tmux send-keys -t fm F5
check "main menu at the end" wait_for fm "F6  END" 5
tmux send-keys -t fm F6
check "form1099 ended" wait_for fm "EXITED 0" 5
recip=$(md5sum RECIP.DAT)
check "recipients written" "$form1099" export -o recipients.csv
csv=$(/usr/bin/python3 "$judges/csv_read.py" recipients.csv rents royalties federal_withholding nonemployee_compensation)
check "two live recipients, the deleted one left out" test "$(grep -c $'\x1f' <<<"$csv")" -eq 3
check "the first recipient whole" grep -qF $'CAFé CO\x1f1 MAIN ST\x1fST. LOUIS\x1fMO\x1f63101\x1f111-22-3333\x1f1234.56' <<<"$csv"
check "rents" grep -qxF 'sum rents 1234.56' <<<"$csv"
check "royalties" grep -qxF 'sum royalties 10.01' <<<"$csv"
check "withholding" grep -qxF 'sum federal_withholding 100.00' <<<"$csv"
check "nonemployee compensation" grep -qxF 'sum nonemployee_compensation 3100.00' <<<"$csv"
check "RECIP.DAT as it was" test "$(md5sum RECIP.DAT)" = "$recip"
check "no RECIP.DAT on drive B is status 1" bash -c "mkdir -p b && ! CONLIB_DRIVE_B=b '$form1099' export --drive b 2>/dev/null"
exit "$fail"
