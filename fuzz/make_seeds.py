#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/.

The seeds are small, committed, and only a starting point: each target's run adds what it
finds to a corpus of its own in the build directory. Run this again after changing a target's
input layout, and review the new files.
"""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
SEP = b"\n@@\n"


def bsf(value):
    """A value as the 4-byte binary single of the data files (zero is four zeros)."""
    if value == 0:
        return b"\0\0\0\0"
    bits = struct.unpack("<I", struct.pack("<f", value))[0]
    sign, exponent, mantissa = bits >> 31, (bits >> 23) & 0xFF, bits & 0x7FFFFF
    return bytes([mantissa & 0xFF, (mantissa >> 8) & 0xFF,
                  (sign << 7) | ((mantissa >> 16) & 0x7F), exponent + 2])


def pad(text, width):
    return text[:width].ljust(width, b" ")


def write(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# Template formatter: count, kinds, values, template.
def template_seed(values, tpl):
    kinds = 0
    body = b""
    for k, v in enumerate(values):
        if isinstance(v, float):
            kinds |= 1 << k
            body += struct.pack("<f", v)
        else:
            body += bytes([len(v)]) + v
    return bytes([len(values), kinds]) + body + tpl


write("template_fuzz", "money", template_seed([1234.5, -0.005], b"$$######,.## **##.#"))
write("template_fuzz", "texts", template_seed([b"JOHN SMITH", b"X"], b"Name: \\    \\ & !"))
write("template_fuzz", "mixed", template_seed([b"A", 1e30, 7.0], b"\\ \\ ###.## **$#,###"))
write("template_fuzz", "no_field", template_seed([3.0], b"just text"))

# Prompted input: count, kinds, line.
write("input_fuzz", "numbers", bytes([2, 0b11]) + b"1.5E+3, -.25D-2")
write("input_fuzz", "texts", bytes([2, 0b00]) + b'"A, B" , plain text')
write("input_fuzz", "radix", bytes([3, 0b111]) + b"&HFF,&O17,&777")
write("input_fuzz", "mixed", bytes([3, 0b010]) + b'NAME, 12 345 ,"X')

# readItems: count, kinds, file.
write("read_items_fuzz", "business", bytes([4, 0b1100]) +
      b'"ACME CO","12-3456789",0,1.5E+07\r\n"B",,3,-4\r\n\x1a')
write("read_items_fuzz", "unquoted", bytes([3, 0b010]) + b"ONE , 2 , THREE\nFOUR,5x,6\r\n")

# Stored singles.
write("bsf_fuzz", "values", b"".join(bsf(v) for v in (0.0, 1.0, -2.5, 1234.56, 1e38, 1e-38)) +
      b"\x00\x00\x00\x02\xff\xff\xff\xff")

# Checkbook: keys, HOME, LEDGER.DAT, PAYEE.DAT, DRIVE.DAT.
def txn(number, payee, purpose, check, deposit, out=b" ", code=b"1 ", date=b"03-15-1991"):
    return (pad(number, 5) + pad(payee, 45) + pad(purpose, 25) + bsf(check) + b"  " +
            bsf(deposit) + b"  " + pad(out, 1) + pad(code, 2) + pad(date, 10) + b" " +
            b"\0" * 27)


def ledger(name):
    return pad(name, 30) + b" " * 34


def payee(name, code):
    return (pad(name, 30) + pad(b"1 MAIN ST", 25) + pad(b"", 25) + pad(b"AUSTIN", 15) +
            b"TX" + pad(b"78701", 10) + pad(code, 3) + pad(b"A-1", 18))


home = (txn(b"101", b"POWER CO", b"MARCH", 45.5, 0) + txn(b"", b"DEPOSIT", b"PAY", 0, 1000) +
        txn(b"102", b"\x1b[2J\x07GROCER\x0d\x0a", b"\x00\x1b", 12.25, 0, out=b"*", code=b"2 "))
ledgers = ledger(b"UTILITIES") + ledger(b"FOOD\x1b[31m")
payees = payee(b"POWER CO", b"1") + payee(b"GROCER\x08\x08", b"2")
drive = b"\0" * 16 + bsf(1.0) + b" " * 12
for name, keys in [("balance", b"{F4}"), ("list_all", b"{F7}1{Enter}3{Enter}{Enter}{Enter}"),
                   ("outstanding", b"{F6}{Enter}{Enter}"), ("all_accounts", b"{F8}{Enter}{Enter}"),
                   ("one_account", b"{F9}2{Enter}{Enter}"), ("reconcile", b"{F5}*{Enter}"),
                   ("modify", b"{F1}23{Enter}"), ("payees", b"{F2}3{F9}2{Enter}"),
                   ("ledgers", b"{F2}6{F9}3{Enter}"),
                   ("add", b"{F1}13-15-91{Enter}WATER CO{Enter}104{Enter}BILL{Enter}1{Enter}"
                           b"12.50{Enter}{Enter}Y"),
                   ("statement", b"{F5}101{Enter}45.50{Enter}102{Enter}12.25{Enter}*{Enter}"
                                 b"{Enter}{Enter}"),
                   ("print_account", b"{F9}1{Enter}{F10}{F10}"),
                   ("change_date", b"{F1}21{Enter}12-30-87{Enter}2-28-87{Enter}"),
                   ("delete", b"{F1}3{F9}2{Enter}Y"),
                   ("change_payee", b"{F2}22{Enter}1NEW NAME{Enter}73{Enter}")]:
    write("checkbook_fuzz", name, SEP.join([keys, home, ledgers, payees, drive]))
# A checkbook whose size is no multiple of the record length, amounts no single can hold.
write("checkbook_fuzz", "ragged", SEP.join([b"{F4}{F7}{Enter}{Enter}",
                                            home[:200] + b"\xff" * 70, ledgers[:40]]))

# Form 1099: keys, RECIP.DAT, BUSI.DAT.
def recipient(name, ssn, amounts, direct=b"Y"):
    money = [bsf(a) + b" " * 6 for a in amounts]
    return (pad(name, 20) + pad(b"1 MAIN ST", 20) + pad(b"AUSTIN", 15) + b"TX" +
            pad(b"78701", 10) + money[0] + money[1] + pad(ssn, 11) + b"".join(money[2:]) + direct)


recips = (recipient(b"ALICE ADAMS", b"111-11-1111", [1234.5, 10, 0, 5.5, 0, 100, 2500]) +
          recipient(b"\x1b[H\x1b[2JBOB", b"\x07\x08\x09-22", [0, 0, 750.25, 0, 1e30, 0, 0], b"\0") +
          b"\x0f" * 149)
for name, keys in [("list", b"{F2}{F1}{Enter}{Enter}"), ("totals", b"{F2}{F4}{Enter}"),
                   ("irs_forms", b"{F2}{F2}{Enter}{F10}"), ("continuous", b"{F2}{F3}{Enter}{F10}"),
                   ("change", b"{F1}{F2}2{Enter}"), ("delete", b"{F1}{F3}1{Enter}")]:
    write("form1099_fuzz", name, SEP.join([keys, recips]))
write("form1099_fuzz", "add", SEP.join([
    b"{F1}{F1}CAROL{Enter}2 ELM{Enter}WACO{Enter}TX{Enter}76701{Enter}333-33-3333{Enter}"
    b"1{Enter}2{Enter}3{Enter}4{Enter}5{Enter}6{Enter}7{Enter}Y{Enter}Y", recips]))
hostile_business = (b'"ACME\x1b[2J\x07","12-3456789","500 FIRST AVE","\x00\x01\x02","GREENE",'
                    b'"MO","65801","","","1991","A-100",1E+39,&HFFFF,-0,,x,0,0,0,0\r\n\x1a')
write("form1099_fuzz", "business", SEP.join([b"{F4}{Enter}{F2}{F4}", recips, hostile_business]))
write("form1099_fuzz", "ragged", SEP.join([b"{F2}{F1}{Enter}{F4}", recips[:230],
                                           b'"A\x1b","B",1,2\r\n']))

# Printer stream: piece size, then bytes a program sends.
write("lpt2pdf_fuzz", "modes", b"\x05\x1b@\x1bE BOLD \x1bF\x1b-\x01UNDER\x1b-\x00\x0fSMALL\x12\r\n"
      b"\x1bW\x01WIDE\x1bW\x00\x0e LINE\r\n\x0c")
write("lpt2pdf_fuzz", "form", b"\x02\x1bC\x00\x03\x1bN\x06\x1b3\x18TEXT\r\n\x1bJ\x40"
      b"\x1b*\x00\x03\x00\x01\x02\x03 END\x0c")
# Bit images of every kind, tabs, margins, positions and the character tables.
write("lpt2pdf_fuzz", "images", b"\x07\x1b@\x1bl\x02\x1bQ\x46\x1bD\x05\x0a\x00\tA\x1bK\x04\x00\xff\x81\x81\xff"
      b"\x1bL\x02\x00\x18\x18\x1bY\x02\x00\xff\xff\x1bZ\x03\x00\xaa\x55\xaa"
      b"\x1b*\x05\x02\x00\x0f\xf0\x1b*\x07\x01\x00\x3c\x1b^\x01\x02\x00\xff\x80\x01\x00"
      b"\x1b?K\x03\x1bK\x01\x00\x7e\x1b$\x10\x00B\x1b\\\xf4\xffC\x1b \x02DE\r\n"
      b"\x1bJ\x05\x1bj\x03\x1bA\x08\x1b3\x10\x1bB\x02\x04\x00\x0bF\x0b"
      b"\x1bt\x01\xc9\xcd\xbb\xa5\x1b6\x80\x9a\x1b7\x1bR\x02[\\]\x1bt\x00\xc1\n\x0c")

# More records than the tables and listings hold: 1600 transactions, 520 ledger accounts,
# 120 payees; 530 recipients.
def repeated(count, record):
    return b"REP:" + struct.pack("<H", count) + record


write("checkbook_fuzz", "many_transactions", SEP.join([
    b"{F4}{F7}1{Enter}1600{Enter}{Esc}{F6}{Enter}",
    repeated(1600, txn(b"7", b"RENT", b"", 1.25, 0)), ledger(b"HOUSE")]))
write("checkbook_fuzz", "many_accounts", SEP.join([
    b"{F8}{Enter}{Enter}{Esc}{F2}6{F9}", home, repeated(520, ledger(b"ACCOUNT")),
    repeated(120, payee(b"LANDLORD", b"1"))]))
# The exports: HOME, LEDGER.DAT, RECIP.DAT.
write("export_fuzz", "book", SEP.join([home + b"00000" + pad(b"DELETED", 45) + b"\x0f" * 25 +
                                       bsf(0) + b"  " + bsf(0) + b"  9" + b"\x0f" * 13 +
                                       b"\x0f" * 6 + b" " * 21,
                                       ledgers + b"\x0f" * 30 + b" " * 34 + ledger(b"A:B;  C"),
                                       recips]))
write("export_fuzz", "awkward", SEP.join([
    txn(b"1)2", b"A;  B, \"C\" \x82", b"[1/2] X: Y", 1.005, 2.5, code=b"9 ") +
    txn(b"", b"* (X)", b"", 0, 0, out=b"1", code=b"  ", date=b"13-45-1991"),
    ledger(b"") + ledger(b"\x00\x0f:[x]")]))
write("export_fuzz", "long", SEP.join([repeated(4000, txn(b"7", b"RENT", b"", 1.25, 0)),
                                       ledger(b"HOUSE")]))
write("form1099_fuzz", "many_records", SEP.join([
    b"{F2}{F4}{Enter}{F1}{Enter}",
    repeated(530, recipient(b"SAME", b"999-99-9999", [1, 2, 3, 4, 5, 6, 7]))]))

# Bank statements as banks write them: OFX 1.x (SGML, values left open, Windows-1252), OFX 2.x
# (XML, CDATA), QIF and CSV, whole and cut short.
OFX_HEADER = (b"OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
              b"CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n")


def sgml_item(kind, posted, amount, fitid, number, name, memo=b""):
    s = b"<STMTTRN><TRNTYPE>" + kind + b"<DTPOSTED>" + posted + b"<TRNAMT>" + amount + b"<FITID>" + fitid
    if number:
        s += b"<CHECKNUM>" + number
    s += b"<NAME>" + name
    if memo:
        s += b"<MEMO>" + memo
    return s + b"</STMTTRN>\r\n"


def sgml_statement(account, items, ledger=b"937.70"):
    return (b"<STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>USD<BANKACCTFROM>"
            b"<BANKID>121000248<ACCTID>" + account + b"<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST>"
            b"<DTSTART>20090301<DTEND>20090401\r\n" + items + b"</BANKTRANLIST><LEDGERBAL><BALAMT>" + ledger +
            b"<DTASOF>20090401</LEDGERBAL></STMTRS></STMTTRNRS>\r\n")


def sgml_file(statements, cards=b""):
    s = (OFX_HEADER + b"<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20090401"
         b"<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>" + statements + b"</BANKMSGSRSV1>\r\n")
    if cards:
        s += b"<CREDITCARDMSGSRSV1>" + cards + b"</CREDITCARDMSGSRSV1>\r\n"
    return s + b"</OFX>\r\n"


bank_one = sgml_file(sgml_statement(b"1234567",
    sgml_item(b"CHECK", b"20090401122017.000[-5:EST]", b"-50.00", b"1", b"101", b"Caf\xe9   Roma") +
    sgml_item(b"DEP", b"20090302", b"1000.00", b"2", b"0", b"PAYROLL", b"Salary \t March") +
    sgml_item(b"DEBIT", b"20090315235959[+10:AEST]", b"-12.3", b"3", b"ATM", b"ATM WITHDRAWAL") +
    b"<STMTTRN><TRNTYPE>FEE<DTPOSTED>20090316<MEMO><TRNAMT>-1,50<NAME>FEE</STMTTRN>\r\n"))
cards = (b"<CCSTMTTRNRS><CCSTMTRS><CURDEF>USD<CCACCTFROM><ACCTID>4111</CCACCTFROM><BANKTRANLIST>" +
         sgml_item(b"DEBIT", b"20090331", b"-3.00", b"c1", b"", b"SHOP") +
         b"</BANKTRANLIST></CCSTMTRS></CCSTMTTRNRS>")
xml_one = (b'<?xml version="1.0" encoding="UTF-8"?>\n<?OFX OFXHEADER="200" VERSION="211"?>\n<OFX><BANKMSGSRSV1>'
           b"<STMTTRNRS><STMTRS><BANKACCTFROM><ACCTID>987</ACCTID><ACCTTYPE>SAVINGS</ACCTTYPE></BANKACCTFROM>"
           b"<BANKTRANLIST><STMTTRN><DTPOSTED>20240102</DTPOSTED><TRNAMT>-1234.56</TRNAMT><CHECKNUM>0042</CHECKNUM>"
           b"<NAME><![CDATA[Smith & <Sons>]]></NAME><MEMO/></STMTTRN><!-- note -->\n<STMTTRN><DTPOSTED>"
           b"20240103120000.000[-8:PST]</DTPOSTED><TRNAMT>250</TRNAMT><PAYEE><NAME>Jos&#233; &amp; Co</NAME>"
           b"</PAYEE></STMTTRN></BANKTRANLIST><LEDGERBAL><BALAMT>-15.01</BALAMT></LEDGERBAL></STMTRS></STMTTRNRS>"
           b"</BANKMSGSRSV1></OFX>\n")
write("ofx_fuzz", "sgml", bank_one)
write("ofx_fuzz", "accounts", sgml_file(sgml_statement(b"111", b"") + sgml_statement(b"222", b""), cards))
write("ofx_fuzz", "xml", xml_one)
write("ofx_fuzz", "cut", bank_one[:bank_one.find(b"</BANKTRANLIST>") + 9])

write("qif_fuzz", "bank", b"!Type:Bank\r\nD04/01/2009\r\nT-50.00\r\nN00101\r\nPCaf\xe9  Roma\r\nMlunch\r\n^\r\n"
      b"D4/ 2'09\r\nU1,000.00\r\nT1,000.00\r\nNDEP\r\nPPAYROLL\r\n^\r\nD04/13/2009\r\nT-12.30\r\nNATM\r\n"
      b"SSplit\r\n$-12.30\r\n^\r\n")
write("qif_fuzz", "accounts", b"!Option:AutoSwitch\n!Account\nNChecking\nTBank\n^\n!Clear:AutoSwitch\n"
      b"!Account\nNChecking\nTBank\n^\n!Type:Bank\nD25/04/2009\nT-1.00\n^\n!Account\nNVisa\nTCCard\n^\n"
      b"!Type:CCard\nD01/03/2009\nT-2.00\n^\n!Type:Cat\nNGroceries\nE\n^\n")
write("qif_fuzz", "cut", b"!Type:Bank\nD01/02/2009\nT-1.00\n^\nD01/03/2009\nT(2.00)\n")

write("csv_fuzz", "signed", b"Date,Description,Amount,Check Number\r\n2009-04-01,CAFE,-50.00,101\r\n"
      b"2009-04-02,PAYROLL,\"1,000.00\",\r\n2009-04-03 12:20:17,\"A \"\"quoted\"\" name\",$-1.00,ATM\r\n")
write("csv_fuzz", "debit_credit", b"Bank of Example\r\nAccount,XXXX1234\r\n\r\nPosted Date,Payee,Memo,Debit,"
      b"Credit,Balance\r\n04/13/2009,ATM,\"cash,\nfast\",$12.30,,987.70\r\n04/14/2009,REFUND,,,(5.00),992.70\r\n")
write("csv_fuzz", "semicolons", b"Transaction Date;Details;Amount;Check No.;Account\n13/04/2009;Caf\xe9;-2,50;0042;1\n"
      b"01/04/2009;X;1;;2\n")
write("csv_fuzz", "cut", b"Date,Description,Amount\n04/01/2009,X,-1\n05/02/2009,\"Y")
