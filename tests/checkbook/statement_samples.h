// Bank statement files made for the tests, written the way banks write them: OFX 1.x (SGML,
// values left unclosed, a Windows-1252 header), OFX 2.x (XML), QIF and CSV.
#pragma once

#include <string>

namespace statement_samples {

inline const std::string ofxHeader =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
    "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n";

// A bank statement response around the transactions, SGML style.
inline std::string sgmlStatement(
    const std::string& account, const std::string& transactions,
    const std::string& ledger = "<LEDGERBAL><BALAMT>937.70<DTASOF>20090401</LEDGERBAL>",
    const std::string& type = "CHECKING") {
    return "<STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>USD"
           "<BANKACCTFROM><BANKID>121000248<ACCTID>" +
           account + "<ACCTTYPE>" + type +
           "</BANKACCTFROM><BANKTRANLIST><DTSTART>20090301<DTEND>20091231\r\n" + transactions +
           "</BANKTRANLIST>" + ledger + "</STMTRS></STMTTRNRS>\r\n";
}

// One SGML transaction.
inline std::string sgmlItem(const std::string& type, const std::string& posted, const std::string& amount,
                            const std::string& fitid, const std::string& number, const std::string& name,
                            const std::string& memo = "") {
    std::string s =
        "<STMTTRN><TRNTYPE>" + type + "<DTPOSTED>" + posted + "<TRNAMT>" + amount + "<FITID>" + fitid;
    if (!number.empty()) s += "<CHECKNUM>" + number;
    s += "<NAME>" + name;
    if (!memo.empty()) s += "<MEMO>" + memo;
    return s + "</STMTTRN>\r\n";
}

// A whole OFX 1.x file around bank statements (and, when given, credit card statements).
inline std::string sgmlFile(const std::string& statements, const std::string& cardStatements = "") {
    std::string s =
        ofxHeader +
        "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20090401122017"
        "<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>" +
        statements + "</BANKMSGSRSV1>\r\n";
    if (!cardStatements.empty()) s += "<CREDITCARDMSGSRSV1>" + cardStatements + "</CREDITCARDMSGSRSV1>\r\n";
    return s + "</OFX>\r\n";
}

// A credit card statement, SGML style.
inline std::string sgmlCardStatement(const std::string& account, const std::string& transactions) {
    return "<CCSTMTTRNRS><TRNUID>2<STATUS><CODE>0<SEVERITY>INFO</STATUS><CCSTMTRS><CURDEF>USD<CCACCTFROM>"
           "<ACCTID>" +
           account + "</CCACCTFROM><BANKTRANLIST><DTSTART>20090301<DTEND>20091231\r\n" + transactions +
           "</BANKTRANLIST><LEDGERBAL><BALAMT>-3.00<DTASOF>20090401</LEDGERBAL></CCSTMTRS></CCSTMTTRNRS>\r\n";
}

// The issue's own example of what banks write: times with zones, a check number 0, text in
// Windows-1252 with repeated whitespace.
inline const std::string bankOne = sgmlFile(sgmlStatement(
    "1234567", sgmlItem("CHECK", "20090401122017.000[-5:EST]", "-50.00", "1", "101", "Caf\xE9   Roma") +
                   sgmlItem("DEP", "20090302", "1000.00", "2", "0", "PAYROLL", "Salary \t March") +
                   sgmlItem("DEBIT", "20090315235959[+10:AEST]", "-12.3", "3", "", "ATM WITHDRAWAL")));

// An OFX 2.x file: XML throughout, a CDATA section, entities, a closed empty element.
inline std::string xmlFile(const std::string& transactions, const std::string& ledger = "-15.01",
                           const std::string& account = "000987654") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
           "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
           "NEWFILEUID=\"NONE\"?>\n"
           "<OFX>\n  <SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
           "<DTSERVER>20240105083000.000[-8:PST]</DTSERVER><LANGUAGE>ENG</LANGUAGE></SONRS></"
           "SIGNONMSGSRSV1>\n"
           "  <BANKMSGSRSV1>\n    "
           "<STMTTRNRS><TRNUID>0</TRNUID><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY>"
           "</STATUS>\n      <STMTRS><CURDEF>USD</CURDEF>\n"
           "        <BANKACCTFROM><BANKID>011000015</BANKID><ACCTID>" +
           account +
           "</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM>\n"
           "        <BANKTRANLIST><DTSTART>20231201</DTSTART><DTEND>20240105</DTEND>\n" +
           transactions +
           "        </BANKTRANLIST>\n"
           "        <LEDGERBAL><BALAMT>" +
           ledger +
           "</BALAMT><DTASOF>20240105083000.000[-8:PST]</DTASOF></LEDGERBAL>\n"
           "      </STMTRS>\n    </STMTTRNRS>\n  </BANKMSGSRSV1>\n</OFX>\n";
}

inline std::string xmlItem(const std::string& type, const std::string& posted, const std::string& amount,
                           const std::string& fitid, const std::string& number, const std::string& name,
                           const std::string& memo = "") {
    std::string s = "          <STMTTRN><TRNTYPE>" + type + "</TRNTYPE><DTPOSTED>" + posted +
                    "</DTPOSTED><TRNAMT>" + amount + "</TRNAMT><FITID>" + fitid + "</FITID>";
    if (!number.empty()) s += "<CHECKNUM>" + number + "</CHECKNUM>";
    s += "<NAME>" + name + "</NAME>";
    if (!memo.empty()) s += "<MEMO>" + memo + "</MEMO>";
    return s + "</STMTTRN>\n";
}

inline const std::string xmlOne =
    xmlFile(xmlItem("CHECK", "20240102", "-1234.56", "A1", "0042", "<![CDATA[Smith & <Sons>]]>") +
            "          <!-- a comment the bank left -->\n" +
            xmlItem("CREDIT", "20240103120000.000[-8:PST]", "250", "A2", "", "Smith &amp; Co", "x  y") +
            xmlItem("DEBIT", "20240104002017.000[+10:AEST]", "-0.99", "A3", "", "FEE"));

}  // namespace statement_samples
