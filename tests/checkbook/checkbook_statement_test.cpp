// The statement readers on small statements written here the way banks write them: OFX 1.x
// (SGML), OFX 2.x and QFX (XML), QIF and CSV; what each reads (accounts, items, the bank's own
// day, cents, check numbers, texts, the ledger balance), and the files each refuses.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "statements/csv_reader.h"
#include "statements/ofx_reader.h"
#include "statements/qif_reader.h"
#include "statements/statement.h"
#include "statements/statement_text.h"
#include "tests/checkbook/statement_samples.h"

using namespace statements;
using namespace statement_samples;

namespace {

// An item as the tests compare it: "2009-04-01 -50.00 #101 NAME | MEMO".
std::string shown(const StatementItem& i) {
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", i.posted.year, i.posted.month, i.posted.day);
    const std::int64_t c = i.amount.count;
    const std::int64_t m = c < 0 ? -c : c;
    char amount[32];
    std::snprintf(amount, sizeof amount, "%s%lld.%02lld", c < 0 ? "-" : "", static_cast<long long>(m / 100),
                  static_cast<long long>(m % 100));
    std::string s = std::string(day) + " " + amount;
    if (!i.checkNumber.empty()) s += " #" + i.checkNumber;
    s += " " + i.name;
    if (!i.memo.empty()) s += " | " + i.memo;
    return s;
}

std::vector<std::string> shownItems(const StatementAccount& a) {
    std::vector<std::string> out;
    for (const auto& i : a.items) out.push_back(shown(i));
    return out;
}

StatementRead read(const std::string& bytes, DayOrder order = DayOrder::FromFile) {
    return readStatement(bytes, order);
}

}  // namespace

TEST(StatementKind, IsRecognisedFromTheContent) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<StatementFormat> kind;
    } cases[] = {
        {"OFX 1.x header", bankOne, StatementFormat::Ofx1},
        {"OFX 1.x after a byte-order mark and blank lines", "\xEF\xBB\xBF\r\n\r\n" + bankOne,
         StatementFormat::Ofx1},
        {"an SGML body without its header", "<OFX><BANKMSGSRSV1></BANKMSGSRSV1></OFX>",
         StatementFormat::Ofx1},
        {"OFX 2.x", "<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\n<OFX></OFX>",
         StatementFormat::Ofx2},
        {"QFX without the xml declaration", "<?OFX OFXHEADER=\"200\" VERSION=\"220\"?><OFX></OFX>",
         StatementFormat::Ofx2},
        {"an XML file that is no OFX", "<?xml version=\"1.0\"?><html></html>", std::nullopt},
        {"QIF", "!Type:Bank\nD04/01/2009\nT-5.00\n^\n", StatementFormat::Qif},
        {"QIF with accounts", "!Account\nNChecking\nTBank\n^\n!Type:Bank\n", StatementFormat::Qif},
        {"CSV", "Date,Description,Amount\n2009-04-01,X,-5.00\n", StatementFormat::Csv},
        {"CSV after a byte-order mark",
         "\xEF\xBB\xBF"
         "Date,Amount\n2009-04-01,-5.00\n",
         StatementFormat::Csv},
        {"CSV below a bank's own lines", "Account: 1234\n\nDate;Payee;Debit;Credit\n", StatementFormat::Csv},
        {"a CSV without an amount column", "Date,Description\n2009-04-01,X\n", std::nullopt},
        {"a letter", "Dear customer,\nyour statement is attached.\n", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(statementFormatOf(c.bytes), c.kind) << c.what;
    EXPECT_NE(read("Dear customer,\n").error, "");
}

TEST(StatementText, AmountsCheckNumbersAndTexts) {
    struct Amount {
        const char* text;
        AmountStyle style;
        std::optional<std::int64_t> cents;
    } amounts[] = {
        {"-50.00", AmountStyle::Ofx, -5000},
        {"+1000", AmountStyle::Ofx, 100000},
        {"-12.3", AmountStyle::Ofx, -1230},
        {"-.5", AmountStyle::Ofx, -50},
        {"-12,34", AmountStyle::Ofx, -1234},
        {" 7.10 ", AmountStyle::Ofx, 710},
        {"12.340", AmountStyle::Ofx, 1234},
        {"12.345", AmountStyle::Ofx, std::nullopt},
        {"1,234.56", AmountStyle::Ofx, std::nullopt},
        {"", AmountStyle::Ofx, std::nullopt},
        {"-", AmountStyle::Ofx, std::nullopt},
        {"1e5", AmountStyle::Ofx, std::nullopt},
        {"999999999.99", AmountStyle::Ofx, 99999999999},
        {"1000000000.00", AmountStyle::Ofx, std::nullopt},
        {"-$1,234.56", AmountStyle::Written, -123456},
        {"$-1,234.56", AmountStyle::Written, -123456},
        {"(12.50)", AmountStyle::Written, -1250},
        {"$ 1,000,000", AmountStyle::Written, 100000000},
        {"12.50-", AmountStyle::Written, -1250},
        {"+$3", AmountStyle::Written, 300},
        {"1,23.00", AmountStyle::Written, std::nullopt},
        {"1234,567.00", AmountStyle::Written, std::nullopt},
        {"$", AmountStyle::Written, std::nullopt},
        {"12.5.0", AmountStyle::Written, std::nullopt},
    };
    for (const Amount& a : amounts) {
        const auto got = parseAmount(a.text, a.style);
        if (a.cents)
            EXPECT_EQ(got, conlib::Cents{*a.cents}) << a.text;
        else
            EXPECT_FALSE(got) << a.text;
    }
    struct Number {
        const char* text;
        const char* number;
    } numbers[] = {{"101", "101"}, {" 00101 ", "101"}, {"0", ""}, {"000", ""},
                   {"ATM", ""},    {"10 1", ""},       {"", ""},  {"#101", ""}};
    for (const Number& n : numbers) EXPECT_EQ(checkNumberOf(n.text), n.number) << n.text;

    // Windows-1252 (whatever the file says) unless the whole file is UTF-8; whitespace runs made
    // one blank; control characters never reach the report.
    EXPECT_FALSE(isUtf8("Caf\xE9"));
    EXPECT_TRUE(isUtf8("Caf\xC3\xA9"));
    EXPECT_FALSE(isUtf8("\xC0\xAF"));  // an overlong "/"
    EXPECT_EQ(statementText("Caf\xE9 \x80 \x92s", false), "Café € ’s");
    EXPECT_EQ(statementText("Caf\xC3\xA9", true), "Café");
    EXPECT_EQ(statementText("  A \t\r\n  B\xA0 ", false), "A B");
    EXPECT_EQ(statementText("A\x1B[2JB\x7F", false), "A?[2JB?");
    EXPECT_EQ(statementText("A\xC2\x9B"
                            "B",
                            true),
              "A?B");  // a C1 control in UTF-8
}

TEST(StatementText, DatesAsBanksWriteThem) {
    struct Case {
        const char* text;
        std::optional<Day> day;
        std::optional<std::int64_t> instant;
    } cases[] = {
        {"20090401", Day{2009, 4, 1}, std::nullopt},
        {"20090401122017.000[-5:EST]", Day{2009, 4, 1}, 1238606417},
        {"20090401122017[-5:EST]", Day{2009, 4, 1}, 1238606417},
        {"20090401122017", Day{2009, 4, 1}, 1238588417},                // no zone: UTC
        {"20090401002017.123[+10:AEST]", Day{2009, 4, 1}, 1238509217},  // the day as written, 31 March in UTC
        {"200904011220", Day{2009, 4, 1}, 1238588400},
        {"20090401122017.000[-3.5:NST]", Day{2009, 4, 1}, 1238601017},
        {"20090401122017.000[garbage]", Day{2009, 4, 1}, std::nullopt},
        {"20090229", std::nullopt, std::nullopt},
        {"20080229", Day{2008, 2, 29}, std::nullopt},
        {"2009041", std::nullopt, std::nullopt},
        {"2009-04-01", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = parseOfxDate(c.text);
        ASSERT_EQ(got.has_value(), c.day.has_value()) << c.text;
        if (!got) continue;
        EXPECT_EQ(got->day, *c.day) << c.text;
        EXPECT_EQ(got->instant, c.instant) << c.text;
    }
    struct Written {
        const char* text;
        DayOrder order;
        std::optional<Day> day;
    } written[] = {
        {"2009-04-01", DayOrder::FromFile, Day{2009, 4, 1}},
        {"2009-04-01 12:20:17", DayOrder::FromFile, Day{2009, 4, 1}},
        {"2009-04-01T12:20:17Z", DayOrder::FromFile, Day{2009, 4, 1}},
        {"04/01/2009", DayOrder::MonthFirst, Day{2009, 4, 1}},
        {"04/01/2009", DayOrder::DayFirst, Day{2009, 1, 4}},
        {"04/01/2009", DayOrder::FromFile, std::nullopt},
        {"4/ 1'09", DayOrder::MonthFirst, Day{2009, 4, 1}},
        {"12/31/98", DayOrder::MonthFirst, Day{1998, 12, 31}},
        {"31.12.2009", DayOrder::DayFirst, Day{2009, 12, 31}},
        {"13/01/2009", DayOrder::MonthFirst, std::nullopt},
        {"2009/13/01", DayOrder::FromFile, std::nullopt},
        {"April 1", DayOrder::MonthFirst, std::nullopt},
        {"04/01", DayOrder::MonthFirst, std::nullopt},
    };
    for (const Written& w : written) {
        const auto date = parseWrittenDate(w.text);
        const std::optional<Day> day = date ? dayOf(*date, w.order) : std::nullopt;
        EXPECT_EQ(day, w.day) << w.text;
    }
}

TEST(OfxReader, Sgml1xAsBanksWriteIt) {
    const StatementRead r = read(bankOne);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.statement.format, StatementFormat::Ofx1);
    ASSERT_EQ(r.statement.accounts.size(), 1u);
    const StatementAccount& a = r.statement.accounts[0];
    EXPECT_EQ(a.id, "1234567");
    EXPECT_EQ(a.type, "CHECKING");
    EXPECT_EQ(a.kind, AccountKind::Bank);
    EXPECT_EQ(shownItems(a), (std::vector<std::string>{"2009-04-01 -50.00 #101 Café Roma",
                                                       "2009-03-02 1000.00 PAYROLL | Salary March",
                                                       "2009-03-15 -12.30 ATM WITHDRAWAL"}));
    EXPECT_EQ(a.items[0].postedInstant, 1238606417);
    EXPECT_EQ(a.items[0].id, "1");
    EXPECT_EQ(a.ledgerBalance, conlib::Cents{93770});
    EXPECT_EQ(a.ledgerBalanceDay, (Day{2009, 4, 1}));

    // The same body on one line, with every value closed, and in lower case: the same items.
    std::string oneLine = bankOne;
    std::erase(oneLine, '\n');
    for (std::size_t at = 0; (at = oneLine.find("\r<", at)) != std::string::npos;) oneLine.erase(at, 1);
    const StatementRead flat = read(oneLine);
    ASSERT_TRUE(flat.ok()) << flat.error;
    EXPECT_EQ(shownItems(flat.statement.accounts[0]), shownItems(a));
}

TEST(OfxReader, Xml2xAndQfx) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
        "NEWFILEUID=\"NONE\"?>\n"
        "<OFX>\n  <SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
        "<DTSERVER>20240105083000.000[-8:PST]</DTSERVER><LANGUAGE>ENG</LANGUAGE></SONRS></SIGNONMSGSRSV1>\n"
        "  <BANKMSGSRSV1>\n    "
        "<STMTTRNRS><TRNUID>0</TRNUID><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>\n"
        "      <STMTRS><CURDEF>USD</CURDEF>\n"
        "        "
        "<BANKACCTFROM><BANKID>011000015</BANKID><ACCTID>000987654</ACCTID><ACCTTYPE>SAVINGS</ACCTTYPE>"
        "</BANKACCTFROM>\n"
        "        <BANKTRANLIST><DTSTART>20231201</DTSTART><DTEND>20240105</DTEND>\n"
        "          <STMTTRN><TRNTYPE>CHECK</TRNTYPE><DTPOSTED>20240102</DTPOSTED><TRNAMT>-1234.56</TRNAMT>"
        "<FITID>A1</FITID><CHECKNUM>0042</CHECKNUM><NAME><![CDATA[Smith & "
        "<Sons>]]></NAME><MEMO></MEMO></STMTTRN>\n"
        "          <!-- a comment the bank left -->\n"
        "          <STMTTRN><TRNTYPE>CREDIT</TRNTYPE><DTPOSTED>20240103120000.000[-8:PST]</DTPOSTED>"
        "<TRNAMT>250</TRNAMT><FITID>A2</FITID><PAYEE><NAME>Jos\xC3\xA9 &amp; Co &#8364;</NAME></PAYEE><MEMO/>"
        "</STMTTRN>\n"
        "        </BANKTRANLIST>\n"
        "        <LEDGERBAL><BALAMT>-15.01</BALAMT><DTASOF>20240105083000.000[-8:PST]</DTASOF></LEDGERBAL>\n"
        "      </STMTRS>\n    </STMTTRNRS>\n  </BANKMSGSRSV1>\n</OFX>\n";
    const StatementRead r = read(xml);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.statement.format, StatementFormat::Ofx2);
    ASSERT_EQ(r.statement.accounts.size(), 1u);
    const StatementAccount& a = r.statement.accounts[0];
    EXPECT_EQ(a.id, "000987654");
    EXPECT_EQ(shownItems(a), (std::vector<std::string>{"2024-01-02 -1234.56 #42 Smith & <Sons>",
                                                       "2024-01-03 250.00 José & Co €"}));
    EXPECT_EQ(a.items[1].postedInstant, 1704312000);
    EXPECT_EQ(a.items[0].line, 10);
    EXPECT_EQ(a.ledgerBalance, conlib::Cents{-1501});
}

TEST(OfxReader, QuirksOfRealFiles) {
    // An element left open with no value does not swallow what follows it; an item left open is
    // ended by the next one; values in lower-case tags; several accounts and a credit card.
    const std::string file =
        ofxHeader + "<OFX><BANKMSGSRSV1>" +
        sgmlStatement("111",
                      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090402<MEMO><TRNAMT>-7.00<NAME>FEE\r\n"
                      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090403<trnamt>-8.00<name>FEE TWO</STMTTRN>\r\n",
                      "") +
        sgmlStatement("222", "<STMTTRN><TRNTYPE>DEP<DTPOSTED>20090404<TRNAMT>9.00<NAME>INTEREST</STMTTRN>") +
        "</BANKMSGSRSV1><CREDITCARDMSGSRSV1><CCSTMTTRNRS><CCSTMTRS><CURDEF>USD<CCACCTFROM><ACCTID>4111"
        "</CCACCTFROM><BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090405<TRNAMT>-3.00<NAME>SHOP</"
        "STMTTRN>"
        "</BANKTRANLIST></CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1></OFX>";
    const StatementRead r = read(file);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.statement.accounts.size(), 3u);
    EXPECT_EQ(shownItems(r.statement.accounts[0]),
              (std::vector<std::string>{"2009-04-02 -7.00 FEE", "2009-04-03 -8.00 FEE TWO"}));
    EXPECT_FALSE(r.statement.accounts[0].ledgerBalance);
    EXPECT_EQ(r.statement.accounts[1].id, "222");
    EXPECT_EQ(r.statement.accounts[2].id, "4111");
    EXPECT_EQ(r.statement.accounts[2].kind, AccountKind::CreditCard);
    // Only what the root holds is the file's: nothing after it, nothing beside an empty one.
    for (const std::string& root : {std::string("<OFX></OFX>"), std::string("<OFX/>")}) {
        const StatementRead outside = readOfx(ofxHeader + root + sgmlStatement("9", ""));
        EXPECT_TRUE(outside.ok()) << outside.error;
        EXPECT_TRUE(outside.statement.accounts.empty()) << root;
    }
}

TEST(OfxReader, RefusesWhatIsNotWholeOrNotReadable) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"no </OFX>", bankOne.substr(0, bankOne.find("</OFX>")), "not whole: it ends before </OFX>"},
        {"no </STMTRS>", sgmlFile("<STMTTRNRS><STMTRS><BANKTRANLIST></BANKTRANLIST></STMTTRNRS>"),
         "not whole: the statement that starts on line 12 has no </STMTRS>"},
        {"no </BANKTRANLIST>",
         sgmlFile("<STMTTRNRS><STMTRS><BANKTRANLIST><STMTTRN><DTPOSTED>20090101<TRNAMT>1</STMTTRN></STMTRS>"
                  "</STMTTRNRS>"),
         "not whole: the transaction list that starts on line 12 has no </BANKTRANLIST>"},
        {"cut inside a tag", bankOne.substr(0, bankOne.size() - 4), "not whole"},
        {"no <OFX> at all", ofxHeader + "<HTML></HTML>", "without its <OFX> element"},
        {"an amount with a part of a cent",
         sgmlFile(sgmlStatement("1", "<STMTTRN><DTPOSTED>20090101<TRNAMT>-1.005</STMTTRN>")),
         "line 13: the amount \"-1.005\" has a part of a cent (3 decimals); amounts are read in whole cents"},
        {"no amount", sgmlFile(sgmlStatement("1", "<STMTTRN><DTPOSTED>20090101<NAME>X</STMTTRN>")),
         "without its amount"},
        {"a date that is none",
         sgmlFile(sgmlStatement("1", "<STMTTRN><DTPOSTED>20091301<TRNAMT>1</STMTTRN>")),
         "the posted date \"20091301\" is not a date"},
        {"no date", sgmlFile(sgmlStatement("1", "<STMTTRN><TRNAMT>1</STMTTRN>")), "without its posted date"},
        {"a ledger balance that is none",
         sgmlFile(sgmlStatement("1", "", "<LEDGERBAL><BALAMT>N/A</LEDGERBAL>")),
         "the ledger balance \"N/A\""},
    };
    for (const Case& c : cases) {
        const StatementRead r = readOfx(c.bytes);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.what << ": " << r.error;
    }
    // Cut anywhere before its last closing tag, a statement is refused; cut after it, it is read
    // whole.
    const std::size_t end = bankOne.find("</OFX>") + 6;
    for (std::size_t cut = 0; cut < bankOne.size(); ++cut) {
        const StatementRead r = readOfx(bankOne.substr(0, cut));
        if (cut < end)
            EXPECT_FALSE(r.ok()) << "cut at " << cut;
        else
            EXPECT_TRUE(r.ok() && r.statement.accounts.at(0).items.size() == 3) << "cut at " << cut;
    }
}

TEST(QifReader, BankFilesAsProgramsWriteThem) {
    const std::string qif =
        "!Type:Bank\r\n"
        "D04/01/2009\r\nT-50.00\r\nN00101\r\nPCaf\xE9  Roma\r\nMfor   lunch\r\nCX\r\nLDining\r\n^\r\n"
        "D4/ 2'09\r\nU1,000.00\r\nT1,000.00\r\nNDEP\r\nPPAYROLL\r\n^\r\n"
        "D04/13/2009\r\nT-12.30\r\nNATM\r\nPATM\r\nSSplit\r\n$-12.30\r\n^\r\n"
        "\r\n";
    const StatementRead r = read(qif);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.statement.format, StatementFormat::Qif);
    ASSERT_EQ(r.statement.accounts.size(), 1u);
    EXPECT_EQ(r.statement.accounts[0].kind, AccountKind::Bank);
    EXPECT_EQ(shownItems(r.statement.accounts[0]),
              (std::vector<std::string>{"2009-04-01 -50.00 #101 Café Roma | for lunch",
                                        "2009-04-02 1000.00 PAYROLL", "2009-04-13 -12.30 ATM"}));
    EXPECT_EQ(r.statement.accounts[0].items[1].line, 10);

    // Day first when the file's dates say so, or when the user does.
    const std::string dayFirst = "!Type:Bank\nD25/04/2009\nT1\n^\nD03/04/2009\nT2\n^\n";
    const StatementRead d = read(dayFirst);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.statement.accounts[0].items[1].posted, (Day{2009, 4, 3}));
    const StatementRead told = read("!Type:Bank\nD03/04/2009\nT2\n^\n", DayOrder::DayFirst);
    EXPECT_EQ(told.statement.accounts.at(0).items.at(0).posted, (Day{2009, 4, 3}));
}

TEST(QifReader, AccountsAndRefusals) {
    const std::string accounts =
        "!Option:AutoSwitch\n!Account\nNChecking\nTBank\n^\nNVisa\nTCCard\n^\n!Clear:AutoSwitch\n"
        "!Account\nNChecking\nTBank\n^\n!Type:Bank\nD01/02/2009\nT-1.00\n^\n"
        "!Account\nNVisa\nTCCard\n^\n!Type:CCard\nD01/03/2009\nT-2.00\n^\n"
        "!Type:Cat\nNGroceries\nE\n^\n"
        "!Account\nNSavings\nTBank\n^\n!Type:Bank\nD01/04/2009\nT3.00\n^\n";
    const StatementRead r = read(accounts, DayOrder::MonthFirst);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.statement.accounts.size(), 3u);
    EXPECT_EQ(r.statement.accounts[0].id, "Checking");
    EXPECT_EQ(r.statement.accounts[1].id, "Visa");
    EXPECT_EQ(r.statement.accounts[1].kind, AccountKind::CreditCard);
    EXPECT_EQ(r.statement.accounts[2].id, "Savings");
    EXPECT_EQ(r.statement.accounts[2].items.size(), 1u);

    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"the last record without ^", "!Type:Bank\nD01/02/2009\nT-1.00\n^\nD01/03/2009\nT-2.00\n",
         "not whole: the record that starts on line 5 has no ^"},
        {"no amount", "!Type:Bank\nD01/02/2009\nPX\n^\n", "line 2: an item without its amount"},
        {"no date", "!Type:Bank\nT1\n^\n", "without its date"},
        {"a date that is none", "!Type:Bank\nDyesterday\nT1\n^\n", "the date \"yesterday\" is not a date"},
        {"dates both ways", "!Type:Bank\nD25/04/2009\nT1\n^\nD04/25/2009\nT1\n^\n", "dates in both orders"},
        {"a date against the order given", "!Type:Bank\nD25/04/2009\nT1\n^\n", "in the order mm/dd/yyyy"},
        {"an amount that is none", "!Type:Bank\nD01/02/2009\nTten\n^\n", "the amount \"ten\""},
        {"an amount with a part of a cent", "!Type:Bank\nD01/13/2009\nT-1,234.567\n^\n",
         "line 2: the amount \"-1,234.567\" has a part of a cent (3 decimals); amounts are read in whole "
         "cents"},
    };
    for (const Case& c : cases) {
        const StatementRead q =
            readQif(c.bytes, std::string_view(c.what).starts_with("a date against") ? DayOrder::MonthFirst
                                                                                    : DayOrder::FromFile);
        EXPECT_FALSE(q.ok()) << c.what;
        EXPECT_NE(q.error.find(c.message), std::string::npos) << c.what << ": " << q.error;
    }
}

TEST(QifReader, TheOrderOfDayAndMonthIsNeverGuessed) {
    // A UK export: every day 12 or less, so each date reads either way.
    const std::string uk = "!Type:Bank\nD05/02/2009\nT-1.00\nPSHOP\n^\nD11/03/2009\nT2.00\nPPAY\n^\n";
    const StatementRead guessed = read(uk);
    EXPECT_FALSE(guessed.ok());
    EXPECT_EQ(guessed.error, "the dates could be month first or day first (no day above 12); say which with "
                             "--date-format mm/dd/yyyy or --date-format dd/mm/yyyy");
    EXPECT_EQ(guessed.errorLine, 2);
    struct Case {
        const char* what;
        std::string bytes;
        DayOrder order;
        std::vector<std::string> items;  // empty: refused
        const char* message = "";
    } cases[] = {
        {"the UK file told day first",
         uk,
         DayOrder::DayFirst,
         {"2009-02-05 -1.00 SHOP", "2009-03-11 2.00 PAY"}},
        {"the UK file told month first",
         uk,
         DayOrder::MonthFirst,
         {"2009-05-02 -1.00 SHOP", "2009-11-03 2.00 PAY"}},
        {"dotted dates are day first",
         "!Type:Bank\nD01.02.2004\nT-1\nPA\n^\nD12.03.2004\nT2\nPB\n^\n",
         DayOrder::FromFile,
         {"2004-02-01 -1.00 A", "2004-03-12 2.00 B"}},
        {"dotted dates are day first even when told otherwise",
         "!Type:Bank\nD01.02.2004\nT-1\nPA\n^\n",
         DayOrder::MonthFirst,
         {"2004-02-01 -1.00 A"}},
        {"a dotted date settles the others",
         "!Type:Bank\nD01/02/2004\nT-1\nPA\n^\nD03.02.2004\nT2\nPB\n^\n",
         DayOrder::FromFile,
         {"2004-02-01 -1.00 A", "2004-02-03 2.00 B"}},
        {"a dotted date against a month-first one",
         "!Type:Bank\nD02/13/2004\nT-1\n^\nD03.02.2004\nT2\n^\n",
         DayOrder::FromFile,
         {},
         "dates in both orders: line 5 has the day first, line 2 the month first"},
        {"a dotted date with its month above 12",
         "!Type:Bank\nD02.13.2004\nT-1\n^\n",
         DayOrder::FromFile,
         {},
         "line 2: the date \"02.13.2004\" is not a date in the order dd.mm.yyyy"},
        {"a day above 12 settles the file",
         "!Type:Bank\nD05/02/2009\nT-1\nPA\n^\nD25/02/2009\nT2\nPB\n^\n",
         DayOrder::FromFile,
         {"2009-02-05 -1.00 A", "2009-02-25 2.00 B"}},
        {"year-first dates read one way",
         "!Type:Bank\nD2009-05-02\nT-1\nPA\n^\n",
         DayOrder::FromFile,
         {"2009-05-02 -1.00 A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StatementRead r = readQif(c.bytes, c.order);
        if (c.items.empty()) {
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(r.error, c.message);
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(shownItems(r.statement.accounts.at(0)), c.items);
    }
}

TEST(OfxReader, FilesThatHoldNoBankStatementSayWhatTheyHold) {
    const std::string errorResponse =
        ofxHeader + "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><LANGUAGE>ENG</SONRS>"
                    "</SIGNONMSGSRSV1><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>2000<SEVERITY>ERROR"
                    "<MESSAGE>Account &amp; date range unavailable</STATUS></STMTTRNRS></BANKMSGSRSV1></OFX>";
    const std::string brokerage =
        ofxHeader +
        "<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><INVSTMTRS>"
        "<DTASOF>20090401<CURDEF>USD<INVACCTFROM><BROKERID>example.com<ACCTID>X1</INVACCTFROM>"
        "<INVTRANLIST><DTSTART>20090301<DTEND>20090401</INVTRANLIST></INVSTMTRS></INVSTMTTRNRS>"
        "</INVSTMTMSGSRSV1></OFX>";
    const std::string card =
        sgmlFile("", sgmlCardStatement("4111", sgmlItem("DEBIT", "20090331", "-3", "1", "", "X")));
    const std::string cardOpenList =
        card.substr(0, card.find("</BANKTRANLIST>")) + card.substr(card.find("</BANKTRANLIST>") + 15);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"an error response", errorResponse,
         "the bank sent an error instead of a statement: code 2000, \"Account & date range unavailable\"; "
         "download the statement again, or ask the bank"},
        {"an error response without a message",
         ofxHeader + "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>15500<SEVERITY>ERROR</STATUS></SONRS>"
                     "</SIGNONMSGSRSV1></OFX>",
         "the bank sent an error instead of a statement: code 15500, with no message"},
        {"a brokerage statement", brokerage,
         "an investment (brokerage) statement, which holds no bank account; reconcile a checking or savings "
         "account's statement"},
        {"a card statement without the end of its list", cardOpenList,
         "a credit card statement, which holds no bank account (and it is not whole); reconcile a checking "
         "or "
         "savings account's statement"},
        {"a card statement cut short", card.substr(0, card.find("</OFX>")),
         "a credit card statement, which holds no bank account (and it is not whole)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StatementRead r = readOfx(c.bytes);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error.substr(0, std::string(c.message).size()), c.message) << r.error;
    }
    // A whole card statement is still read, for the command to name; a bank statement beside an
    // error status of another request is read as ever.
    EXPECT_EQ(readOfx(card).statement.accounts.at(0).kind, AccountKind::CreditCard);
    const StatementRead both =
        readOfx(sgmlFile(sgmlStatement("1", sgmlItem("DEBIT", "20090331", "-3", "1", "", "X")),
                         "<CCSTMTTRNRS><TRNUID>2<STATUS><CODE>2000<SEVERITY>ERROR"
                         "</STATUS></CCSTMTTRNRS>"));
    ASSERT_TRUE(both.ok()) << both.error;
    EXPECT_EQ(both.statement.accounts.at(0).items.size(), 1u);
}

TEST(OfxReader, AnEmptyLedgerBalanceLeavesTheItems) {
    for (const char* ledger :
         {"<LEDGERBAL><BALAMT></BALAMT><DTASOF>20090401</LEDGERBAL>",
          "<LEDGERBAL><BALAMT><DTASOF>20090401</LEDGERBAL>", "<LEDGERBAL><BALAMT> </LEDGERBAL>"}) {
        SCOPED_TRACE(ledger);
        const StatementRead r =
            readOfx(sgmlFile(sgmlStatement("1",
                                           sgmlItem("DEBIT", "20090331", "-3", "1", "", "SHOP") +
                                               sgmlItem("DEP", "20090401", "5", "2", "", "PAY"),
                                           ledger)));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(shownItems(r.statement.accounts.at(0)),
                  (std::vector<std::string>{"2009-03-31 -3.00 SHOP", "2009-04-01 5.00 PAY"}));
        EXPECT_FALSE(r.statement.accounts[0].ledgerBalance);
        EXPECT_FALSE(r.statement.accounts[0].ledgerBalanceDay);
    }
}

TEST(CsvReader, ColumnsFoundByTheirNames) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> items;
    } cases[] = {
        {"a signed amount",
         "Date,Description,Amount,Check Number\r\n2009-04-01,CAFE,-50.00,101\r\n"
         "2009-04-02,PAYROLL,\"1,000.00\",\r\n",
         {"2009-04-01 -50.00 #101 CAFE", "2009-04-02 1000.00 PAYROLL"}},
        {"debit and credit columns, a bank's lines above the header",
         "Bank of Example\r\nAccount,XXXX1234\r\n\r\nPosted Date,Payee,Memo,Debit,Credit,Balance\r\n"
         "04/13/2009,ATM,\"cash, fast\",$12.30,,987.70\r\n04/14/2009,REFUND,,,(5.00),992.70\r\n"
         "04/15/2009,FEE,,-1.00,,991.70\r\n",
         {"2009-04-13 -12.30 ATM | cash, fast", "2009-04-14 5.00 REFUND", "2009-04-15 -1.00 FEE"}},
        {"semicolons, a quoted line end, Windows-1252",
         "Transaction Date;Details;Amount;Check No.\n13/04/2009;\"Caf\xE9\nRoma\";-2.50;0042\n",
         {"2009-04-13 -2.50 #42 Café Roma"}},
        {"tabs, a time after the date, blank rows",
         "Date\tName\tAmount\n2009-04-01 12:20:17\tX\t-1\n\n\t\t\n2009-04-02T00:00:00\tY\t$2\n",
         {"2009-04-01 -1.00 X", "2009-04-02 2.00 Y"}},
        {"a posted date preferred to the transaction date",
         "Transaction Date,Posting Date,Description,Amount\n2009-03-30,2009-04-01,X,-1\n",
         {"2009-04-01 -1.00 X"}},
        {"a header and no rows", "Date,Amount\n", {}},
    };
    for (const Case& c : cases) {
        const StatementRead r = read(c.bytes);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
        EXPECT_EQ(r.statement.format, StatementFormat::Csv) << c.what;
        ASSERT_EQ(r.statement.accounts.size(), 1u) << c.what;
        EXPECT_EQ(shownItems(r.statement.accounts[0]), c.items) << c.what;
    }
    const StatementRead several =
        read("Account Number,Date,Amount\n111,2009-04-01,1\n222,2009-04-01,2\n111,2009-04-02,3\n");
    ASSERT_TRUE(several.ok()) << several.error;
    ASSERT_EQ(several.statement.accounts.size(), 2u);
    EXPECT_EQ(several.statement.accounts[0].id, "111");
    EXPECT_EQ(several.statement.accounts[0].items.size(), 2u);
}

TEST(CsvReader, DayAndMonthAreDecidedPerFile) {
    const std::string ambiguous = "Date,Amount\n04/01/2009,-1\n05/02/2009,-2\n";
    const StatementRead undecided = read(ambiguous);
    EXPECT_NE(undecided.error.find("--date-format"), std::string::npos) << undecided.error;
    EXPECT_EQ(read(ambiguous, DayOrder::MonthFirst).statement.accounts.at(0).items.at(1).posted,
              (Day{2009, 5, 2}));
    EXPECT_EQ(read(ambiguous, DayOrder::DayFirst).statement.accounts.at(0).items.at(1).posted,
              (Day{2009, 2, 5}));
    // One day above 12 settles the whole file, wherever it is.
    EXPECT_EQ(read(ambiguous + "04/13/2009,-3\n").statement.accounts.at(0).items.at(0).posted,
              (Day{2009, 4, 1}));
    EXPECT_EQ(read(ambiguous + "13/04/2009,-3\n").statement.accounts.at(0).items.at(0).posted,
              (Day{2009, 1, 4}));
    EXPECT_NE(read(ambiguous + "13/04/2009,-3\n04/13/2009,-4\n").error.find("dates in both orders"),
              std::string::npos);
    // Year-first dates need no decision.
    EXPECT_TRUE(read("Date,Amount\n2009-04-01,-1\n").ok());
}

TEST(CsvReader, RefusesWhatIsNotWholeOrNotReadable) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"a row cut short", "Date,Description,Amount\n2009-04-01,X,-1\n2009-04-02,Y",
         "not whole: line 3 has 2 fields, its header 3"},
        {"a quote never closed", "Date,Description,Amount\n2009-04-01,\"X,-1\n",
         "not whole: the quoted field"},
        {"an amount that is none", "Date,Amount\n2009-04-01,12.345\n", "line 2: the amount \"12.345\""},
        {"a row with no amount", "Date,Debit,Credit\n2009-04-01,,\n", "line 2: a row without an amount"},
        {"a date that is none", "Date,Amount\nTotal,-1\n", "line 2: the date \"Total\" is not a date"},
    };
    for (const Case& c : cases) {
        const StatementRead r = readCsv(c.bytes, DayOrder::FromFile);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(CsvReader, ShapesBanksWrite) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> items;
    } cases[] = {
        {"an unsigned amount signed by a transaction type",
         "Date,Description,Amount,Transaction "
         "Type\n04/01/2009,SHOP,29.99,debit\n04/02/2009,PAY,29.99,credit\n"
         "04/13/2009,ODD,1.00,\n",
         {"2009-04-01 -29.99 SHOP", "2009-04-02 29.99 PAY", "2009-04-13 1.00 ODD"}},
        {"CR/DR column and suffixes",
         "Date,Amount,CR/DR\n2009-04-01,5.00,DR\n2009-04-02,6.00,CR\n",
         {"2009-04-01 -5.00 ", "2009-04-02 6.00 "}},
        {"an amount with DR after it",
         "Date,Amount\n2009-04-01,5.00 DR\n2009-04-02,-1.00\n",
         {"2009-04-01 -5.00 ", "2009-04-02 -1.00 "}},
        {"a run-together check number",
         "Date,CheckNumber,Description,Amount\n2009-04-01,558,RENT,-75.00\n",
         {"2009-04-01 -75.00 #558 RENT"}},
        {"started and completed dates, a currency after the amount",
         "Type,Started Date,Completed Date,Description,Amount (EUR),Currency\n"
         "CARD,2009-03-30 10:00:00,2009-04-01 09:00:00,CAFE,-2.50,EUR\n",
         {"2009-04-01 -2.50 CAFE"}},
        {"German: semicolons, decimal commas, dotted dates, Soll/Haben, a bank's lines above",
         "Kontonummer;12345\n\nZeitraum;01.04.2009 - 30.04.2009\n"
         "Buchungstag;Valuta;Auftraggeber/Empf\xC3\xA4nger;Verwendungszweck;Betrag (EUR);Soll/Haben\n"
         "02.04.2009;01.04.2009;M\xC3\xBCller;Miete April;1.234,56;S\n"
         "03.04.2009;03.04.2009;Arbeitgeber;Gehalt;2.000,00;H\n",
         {"2009-04-02 -1234.56 Müller | Miete April", "2009-04-03 2000.00 Arbeitgeber | Gehalt"}},
        {"German signed amounts, Windows-1252",
         "Datum;Empf\xE4nger;Betrag\n01.02.2009;Stra\xDF"
         "e;-12,50\n",
         {"2009-02-01 -12.50 Straße"}},
        {"Spanish",
         "Fecha;Fecha valor;Concepto;Importe\n13/04/2009;12/04/2009;RECIBO LUZ;-45,10\n",
         {"2009-04-13 -45.10 RECIBO LUZ"}},
        {"French debit and credit columns",
         "Date;Date de valeur;Libell\xC3\xA9;D\xC3\xA9"
         "bit;Cr\xC3\xA9"
         "dit\n"
         "14/04/2009;15/04/2009;LOYER;700,00;\n15/04/2009;15/04/2009;SALAIRE;;1 500,00\n",
         {"2009-04-14 -700.00 LOYER", "2009-04-15 1500.00 SALAIRE"}},
        {"a value date after the booking date",
         "Value Date,Booking Date,Amount\n2009-03-30,2009-04-01,-1\n",
         {"2009-04-01 -1.00 "}},
        {"a header ending in a comma",
         "Date,Description,Amount,\n2009-04-01,X,-1.00\n2009-04-02,Y,2.00\n",
         {"2009-04-01 -1.00 X", "2009-04-02 2.00 Y"}},
        {"a reference of digits",
         "Date,Reference,Amount\n2009-04-01,0101,-50.00\n",
         {"2009-04-01 -50.00 #101 "}},
    };
    for (const Case& c : cases) {
        const StatementRead r = read(c.bytes);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
        ASSERT_EQ(r.statement.accounts.size(), 1u) << c.what;
        EXPECT_EQ(shownItems(r.statement.accounts[0]), c.items) << c.what;
    }
}

// A row the bank has not booked yet, by its status column (named or counted), is pending.
TEST(CsvReader, ARowWhoseStatusSaysPendingIsAPendingItem) {
    const StatementRead named = readCsv(
        "Date,Description,Amount,Status\n2009-04-01,RENT,-700.00,Posted\n2009-04-02,CAFE,-4.50,Pending\n"
        "2009-04-03,SHOP,-9.00,\n",
        DayOrder::FromFile);
    ASSERT_TRUE(named.ok()) << named.error;
    std::vector<bool> pending;
    for (const auto& item : named.statement.accounts.at(0).items) pending.push_back(item.pending);
    EXPECT_EQ(pending, (std::vector<bool>{false, true, false}));
    std::string error;
    CsvColumns counted = *parseCsvColumns("date=1,amount=2,status=3", error);
    counted.header = false;
    const StatementRead r =
        readCsv("2009-04-01,-1.00,vorgemerkt\n2009-04-01,-2.00,gebucht\n", DayOrder::FromFile, counted);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.statement.accounts.at(0).items.size(), 2u);
    EXPECT_TRUE(r.statement.accounts.at(0).items[0].pending);
    EXPECT_FALSE(r.statement.accounts.at(0).items[1].pending);
}

TEST(CsvReader, ColumnsNamedByTheUser) {
    std::string error;
    const std::optional<CsvColumns> named = parseCsvColumns("date=2,amount=4,number=1,text=3", error);
    ASSERT_TRUE(named) << error;
    CsvColumns headerless = *named;
    headerless.header = false;
    const StatementRead r =
        readCsv("0101;13.04.2009;RENT;-700,00\n;14.04.2009;PAY;1.000,00\n", DayOrder::FromFile, headerless);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(shownItems(r.statement.accounts.at(0)),
              (std::vector<std::string>{"2009-04-13 -700.00 #101 RENT", "2009-04-14 1000.00 PAY"}));
    // With a header, its row is passed over whatever it says.
    const StatementRead withHeader = readCsv("A,B,C,D\n1,2009-04-01,X,-1\n", DayOrder::FromFile, *named);
    ASSERT_TRUE(withHeader.ok()) << withHeader.error;
    EXPECT_EQ(shownItems(withHeader.statement.accounts.at(0)),
              (std::vector<std::string>{"2009-04-01 -1.00 #1 X"}));
    const StatementRead shortRow = readCsv("1,2009-04-01\n", DayOrder::FromFile, headerless);
    EXPECT_NE(shortRow.error.find("line 1 has 2 fields, the columns named need 4"), std::string::npos)
        << shortRow.error;

    const struct {
        const char* list;
        const char* message;
    } wrong[] = {
        {"date=1", "needs date=N and amount=N"},
        {"date=1,amount=0", "counted from 1, not 'amount=0'"},
        {"date=1,amount=x", "not 'amount=x'"},
        {"date=1,amount=2,payee=3", "not 'payee'"},
        {"date=1,date=2,amount=3", "the date column twice"},
    };
    for (const auto& w : wrong) {
        EXPECT_FALSE(parseCsvColumns(w.list, error)) << w.list;
        EXPECT_NE(error.find(w.message), std::string::npos) << w.list << ": " << error;
    }
}

TEST(CsvReader, AnUnknownHeaderIsRefusedWithTheNamesKnown) {
    const StatementRead r = readCsv("When,What,How much\n2009-04-01,X,-1\n", DayOrder::FromFile);
    ASSERT_FALSE(r.ok());
    for (const char* part : {"Posting Date", "Buchungstag", "Betrag", "Check Number",
                             "--columns date=N,amount=N", "--no-header"})
        EXPECT_NE(r.error.find(part), std::string::npos) << part << ": " << r.error;
}
