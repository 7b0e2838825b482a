# Sourced by the end-to-end scripts: the pass/fail bookkeeping and waiting for a pane's text.
fail=0
check() { # description, command...
    local what=$1; shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; fail=1; fi
}

# What checkbook and form1099 send ahead of the first byte they print in a run: escape "@" and
# escape "t" 1, the printer reset to the PC character table.
pc_table_reset() { printf '\x1b@\x1bt\x01'; }

wait_for() { # session, text, seconds
    local i
    for ((i = 0; i < $3 * 10; i++)); do
        tmux capture-pane -p -t "$1" 2>/dev/null | grep -qF -- "$2" && return 0
        sleep 0.1
    done
    return 1
}

# One 128-byte checkbook record: number, payee, check and deposit (their 4 stored bytes), out
# code, date.
record() {
    printf '%-5s%-45s%25s' "$1" "$2" ''
    printf "$3  $4  %s  %s \\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0" "$5" "$6"
}
# The stored bytes of 0, 50.00 and 1000.00.
zero='\0\0\0\0' fifty='\0\0\x48\x86' thousand='\0\0\x7a\x8a'

# A book of a deposit and two checks, and the bank's March statement that returns the deposit
# and check 101.
house_book() {
    record 1 PAYROLL "$zero" "$thousand" ' ' 03-02-2009
    record 101 'CAFE ROMA' "$fifty" "$zero" ' ' 03-30-2009
    record 102 GROCER "$fifty" "$zero" ' ' 03-31-2009
}
march_statement() {
    cat <<'EOF'
OFXHEADER:100
DATA:OFXSGML
VERSION:102
SECURITY:NONE
ENCODING:USASCII
CHARSET:1252
COMPRESSION:NONE
OLDFILEUID:NONE
NEWFILEUID:NONE

<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>1234567<ACCTTYPE>CHECKING</BANKACCTFROM>
<BANKTRANLIST><STMTTRN><TRNTYPE>CHECK<DTPOSTED>20090401122017.000[-5:EST]<TRNAMT>-50.00<FITID>1<CHECKNUM>101<NAME>CAFE ROMA</STMTTRN>
<STMTTRN><TRNTYPE>DEP<DTPOSTED>20090302<TRNAMT>1000.00<FITID>2<CHECKNUM>0<NAME>PAYROLL</STMTTRN>
</BANKTRANLIST><LEDGERBAL><BALAMT>950.00<DTASOF>20090401</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>
EOF
}
