#!/usr/bin/env bash
# The commands on a failing disk and a failing standard output, on the real binaries, with the
# system made to refuse calls by io_faults (preloaded):
# - `checkbook reconcile` with its Nth write or flush of the book refused, for every N: the book
#   is either wholly marked (exit 0) or byte for byte as it was (exit 1, "nothing was changed");
#   only when the writes that put the marks back are refused too, exit 3 with the records left
#   marked named, and exactly those records marked;
# - a report that cannot be written (a reader that has gone, a full disk) leaves the book as it
#   was, exit 1;
# - the failure messages of the commands give the system's reason beside the program's words.
# Usage: command_faults_e2e.sh <checkbook> <form1099> <io_faults.so>
set -u
checkbook=$(realpath "$1")
form1099=$(realpath "$2")
faults=$(realpath "$3")
export LANG=${LANG:-C.UTF-8}
. "$(dirname "$0")/../e2e/e2e_lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset CONLIB_DRIVE_A CONLIB_DRIVE_B CONLIB_DRIVE_C CONLIB_DRIVE_D
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

ofxHead() {
    printf 'OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n'
    printf 'COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n'
    printf '<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>1234567'
    printf '<ACCTTYPE>CHECKING</BANKACCTFROM>\n<BANKTRANLIST>\n'
}
ofxTail() { printf '</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n'; }
# A book of `count` checks of 50.00, numbered from 101, and a statement that returns them all.
makeBook() { # directory, count
    local n
    mkdir -p "$1"
    for ((n = 1; n <= $2; n++)); do record $((100 + n)) "PAYEE $n" "$fifty" "$zero" ' ' 03-10-2009; done >"$1/HOUSE"
    {
        ofxHead
        for ((n = 1; n <= $2; n++)); do
            printf '<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20090312<TRNAMT>-50.00<FITID>%d<CHECKNUM>%d<NAME>CHECK %d</STMTTRN>\n' \
                "$n" $((100 + n)) $((100 + n))
        done
        ofxTail
    } >"$1/st.ofx"
    cp "$1/HOUSE" "$1/before"
}
# The records of the book in the directory whose out code is 1, one line.
marked() {
    local n size
    size=$(stat -c %s "$1/HOUSE")
    for ((n = 1; n * 128 <= size; n++)); do
        [ "$(dd if="$1/HOUSE" bs=1 skip=$(((n - 1) * 128 + 87)) count=1 status=none)" = 1 ] && printf '%d ' "$n"
    done
    echo
}
# reconcile in the directory with the faults given (IO_FAULT_* assignments); its status printed.
reconcile() { # directory, fault settings...
    local dir=$1; shift
    (cd "$dir" && env "$@" LD_PRELOAD="$faults" "$checkbook" reconcile HOUSE st.ofx >"$dir/out" 2>"$dir/err")
    echo $?
}

# ---- Every write and the flush refused in turn: all marked, or nothing changed ----
marks=6
makeBook "$work/once" $marks
for ((at = 1; at <= marks + 2; at++)); do
    d="$work/once/$at"
    mkdir -p "$d" && cp "$work/once/HOUSE" "$work/once/st.ofx" "$d/"
    status=$(reconcile "$d" IO_FAULT_FILE=HOUSE IO_FAULT_AT=$at)
    if ((at <= marks + 1)); then
        check "call $at refused: exit 1" [ "$status" = 1 ]
        check "call $at refused: the book as it was" cmp -s "$d/HOUSE" "$work/once/before"
        check "call $at refused: said so, with the reason" \
            grep -q "Disk Media Error (Input/output error).*nothing was changed" <(tr '\n' ' ' <"$d/err")
        check "call $at refused: no record named as left marked" bash -c "! grep -q 'stay marked' '$d/err'"
    else
        check "no call refused: exit 0" [ "$status" = 0 ]
        check "no call refused: every record marked" [ "$(marked "$d")" = "1 2 3 4 5 6 " ]
    fi
done
# Which call was the flush: the one after the last write.
check "the flush refused is named" grep -q "putting the marks on the disk" "$work/once/$((marks + 1))/err"
check "a write refused is named" grep -q "writing record 3" "$work/once/3/err"

# ---- A full disk: the reason is the system's ----
d="$work/full" && makeBook "$d" 3
check "ENOSPC: exit 1" [ "$(reconcile "$d" IO_FAULT_FILE=HOUSE IO_FAULT_AT=2 IO_FAULT_ERRNO=28)" = 1 ]
check "ENOSPC: the reason" grep -q "Device I/O Error (No space left on device) writing record 2" "$d/err"
check "ENOSPC: the book as it was" cmp -s "$d/HOUSE" "$d/before"

# ---- The writes that put the marks back refused too: exit 3, the records left marked named ----
for ((at = 1; at <= marks + 1; at++)); do
    d="$work/onward/$at"
    makeBook "$d" $marks
    status=$(reconcile "$d" IO_FAULT_FILE=HOUSE IO_FAULT_AT=$at IO_FAULT_ONWARD=1)
    if ((at == 1)); then
        # Nothing was written, so nothing is left to put back.
        check "every call refused: exit 1" [ "$status" = 1 ]
        check "every call refused: the book as it was" cmp -s "$d/HOUSE" "$d/before"
        continue
    fi
    left=$((at - 1))
    expected=$(seq -s ' ' 1 $left)' '
    check "calls from $at refused: exit 3" [ "$status" = 3 ]
    check "calls from $at refused: records 1 to $left stay marked" [ "$(marked "$d")" = "$expected" ]
    case $left in
    1) names="record 1 could not be put back; it stays" ;;
    2) names="records 1 and 2 could not be put back; they stay" ;;
    *) names="records 1 to $left could not be put back; they stay" ;;
    esac
    check "calls from $at refused: named on standard error" \
        grep -qx "checkbook reconcile: A:HOUSE: $names marked returned" "$d/err"
    check "calls from $at refused: never 'nothing was changed'" bash -c "! grep -q 'nothing was changed' '$d/err'"
done

# ---- The flush refused, the marks put back, and the flush that follows refused too ----
d="$work/twice" && makeBook "$d" $marks
check "both flushes refused: exit 3" \
    [ "$(reconcile "$d" IO_FAULT_FILE=HOUSE IO_FAULT_AT=$((marks + 1)),$((2 * marks + 2)))" = 3 ]
check "both flushes refused: the file holds the book as it was" cmp -s "$d/HOUSE" "$d/before"
check "both flushes refused: the records not sure on the disk named" grep -qx \
    "checkbook reconcile: A:HOUSE: records 1 to $marks were put back, but the disk did not take it; they may stay marked returned" \
    "$d/err"

# ---- A report that cannot be written marks nothing ----
d="$work/report" && makeBook "$d" 3000
(cd "$d" && "$checkbook" reconcile HOUSE st.ofx 2>"$d/err") | head -1 >"$d/first"
status=${PIPESTATUS[0]}
check "report to a reader that has gone: exit 1" [ "$status" = 1 ]
check "report to a reader that has gone: the reader had its line" grep -q '^Statement: OFX 1.x' "$d/first"
check "report to a reader that has gone: the book as it was" cmp -s "$d/HOUSE" "$d/before"
check "report to a reader that has gone: said so" grep -q "report could not be written.*(Broken pipe)" "$d/err"
for size in 3 3000; do
    d="$work/full$size" && makeBook "$d" $size
    (cd "$d" && "$checkbook" reconcile HOUSE st.ofx >/dev/full 2>"$d/err")
    check "report to a full disk ($size records): exit 1" [ $? = 1 ]
    check "report to a full disk ($size records): the book as it was" cmp -s "$d/HOUSE" "$d/before"
    check "report to a full disk ($size records): said so" grep -q "(No space left on device)" "$d/err"
done

# ---- The system's reason beside the program's words ----
d="$work/reasons" && mkdir -p "$d/HOUSE" "$d/RECIP.DAT"
makeBook "$d/ok" 2
(cd "$d" && "$checkbook" export HOUSE >/dev/null 2>"$d/err")
check "a directory as book: export exit 1" [ $? = 1 ]
check "a directory as book: export's message" \
    grep -qx "checkbook export: A:HOUSE ($d/HOUSE): Disk Media Error (Is a directory)" "$d/err"
(cd "$d" && "$checkbook" reconcile HOUSE "$d/ok/st.ofx" >/dev/null 2>"$d/err")
check "a directory as book: reconcile exit 1" [ $? = 1 ]
check "a directory as book: reconcile's message" \
    grep -qx "checkbook reconcile: A:HOUSE ($d/HOUSE): Disk Media Error (Is a directory)" "$d/err"
(cd "$d" && "$form1099" export >/dev/null 2>"$d/err")
check "a directory as RECIP.DAT: export exit 1" [ $? = 1 ]
check "a directory as RECIP.DAT: export's message" \
    grep -qx "form1099 export: A:RECIP.DAT ($d/RECIP.DAT): Disk Media Error (Is a directory)" "$d/err"
(cd "$d/ok" && env IO_FAULT_FILE=HOUSE IO_FAULT_READS=1 LD_PRELOAD="$faults" "$checkbook" export HOUSE \
    >/dev/null 2>"$d/err")
check "a book that cannot be read: export exit 1" [ $? = 1 ]
check "a book that cannot be read: export's message" \
    grep -qx "checkbook export: A:HOUSE ($d/ok/HOUSE): Disk Media Error (Input/output error)" "$d/err"
mkdir "$d/ok/DRIVE.DAT"
(cd "$d/ok" && "$checkbook" export HOUSE >/dev/null 2>"$d/err")
check "a directory as DRIVE.DAT: export's message" \
    grep -qx "checkbook export: DRIVE.DAT ($d/ok/DRIVE.DAT): Disk Media Error (Is a directory)" "$d/err"
exit $fail
