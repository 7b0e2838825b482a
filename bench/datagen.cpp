#include "bench/datagen.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "conlib/bsf.h"

namespace bench {

namespace {

const char* const payees[] = {"CITY WATER",     "GROCERY MART",  "ELECTRIC COMPANY", "GAS STATION",
                              "HARDWARE STORE", "DOCTOR OFFICE", "INSURANCE AGENCY", "TELEPHONE CO",
                              "BOOK SHOP",      "GARAGE"};
const char* const accounts[ledgerAccounts] = {"UTILITIES", "GROCERIES", "AUTO",      "MEDICAL",
                                              "INSURANCE", "TELEPHONE", "HOUSEHOLD", "BOOKS",
                                              "GIFTS",     "TAXES",     "INCOME",    "MISCELLANEOUS"};

void put(std::string& rec, std::size_t& at, const std::string& text, std::size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    rec.replace(at, width, field);
    at += width;
}

void putMoney(std::string& rec, std::size_t& at, float amount, std::size_t width) {
    char bytes[4];
    if (!conlib::encodeSingleRaw(amount, bytes)) throw std::runtime_error("amount");
    rec.replace(at, 4, bytes, 4);
    rec.replace(at + 4, width - 4, width - 4, ' ');
    at += width;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

Transaction transaction(int n) {
    Transaction t;
    t.deleted = n % 50 == 0;
    t.returned = n % 7 == 0;
    t.ledgerCode = 1 + n % ledgerAccounts;
    t.payee = payees[n % 10];
    t.purpose = "PAYMENT " + std::to_string(n);
    const int cents = 1000 + (n * 7919) % 50000;
    if (n % 10 == 3) {
        t.deposit = static_cast<float>(cents * 5) / 100.0f;
        t.ledgerCode = ledgerAccounts;  // income
        t.payee = "DEPOSIT";
    } else {
        t.check = static_cast<float>(cents) / 100.0f;
    }
    const int month = 1 + (n / 28) % 12, day = 1 + n % 28, year = 1986 + n / 336;
    t.date = twoDigits(month) + "-" + twoDigits(day) + "-" + std::to_string(year);
    return t;
}

void writeCheckbook(const std::string& dir, const std::string& name, int records) {
    std::string file;
    file.reserve(static_cast<std::size_t>(records) * 128);
    for (int n = 1; n <= records; ++n) {
        const Transaction t = transaction(n);
        std::string rec(128, ' ');
        std::size_t at = 0;
        if (t.deleted) {
            // The form the program's delete leaves behind.
            const std::string fifteens(45, '\x0f');
            put(rec, at, "00000", 5);
            put(rec, at, "DELETED", 45);
            put(rec, at, fifteens, 25);
            putMoney(rec, at, 0, 6);
            putMoney(rec, at, 0, 6);
            put(rec, at, "9", 1);
            put(rec, at, fifteens, 2);
            put(rec, at, fifteens, 10);
            put(rec, at, fifteens, 1);
            put(rec, at, fifteens.substr(0, 6), 27);
        } else {
            put(rec, at, std::to_string(n % 100000), 5);
            put(rec, at, t.payee, 45);
            put(rec, at, t.purpose, 25);
            putMoney(rec, at, t.check, 6);
            putMoney(rec, at, t.deposit, 6);
            put(rec, at, t.returned ? "1" : " ", 1);
            put(rec, at, std::to_string(t.ledgerCode), 2);
            put(rec, at, t.date, 10);
        }
        file += rec;
    }
    writeFile(dir + "/" + name, file);

    std::string ledger;
    for (const char* account : accounts) {
        std::string rec(64, ' ');
        std::size_t at = 0;
        put(rec, at, account, 30);
        ledger += rec;
    }
    writeFile(dir + "/LEDGER.DAT", ledger);

    std::string payee;
    for (int i = 0; i < 10; ++i) {
        std::string rec(128, ' ');
        std::size_t at = 0;
        put(rec, at, payees[i], 30);
        put(rec, at, std::to_string(100 + i) + " MAIN ST", 25);
        put(rec, at, "", 25);
        put(rec, at, "SPRINGFIELD", 15);
        put(rec, at, "IL", 2);
        put(rec, at, "62701", 10);
        put(rec, at, std::to_string(1 + i % ledgerAccounts), 3);
        put(rec, at, "ACCT " + std::to_string(i), 18);
        payee += rec;
    }
    writeFile(dir + "/PAYEE.DAT", payee);
}

std::string ofxStatement(int items, int records) {
    std::string out =
        "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
        "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
        "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20240101120000"
        "<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0"
        "<SEVERITY>INFO</STATUS><STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>121000248<ACCTID>1234567"
        "<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST><DTSTART>19860101<DTEND>20991231\r\n";
    int n = -2;
    for (int i = 0; i < items; ++i) {
        char line[256];
        if (i % 50 == 49) {
            std::snprintf(line, sizeof line,
                          "<STMTTRN><TRNTYPE>FEE<DTPOSTED>20231231<TRNAMT>-%d.%02d<FITID>F%d<NAME>SERVICE FEE"
                          "</STMTTRN>\r\n",
                          1 + i % 9, i % 100, i);
            out += line;
            continue;
        }
        // The next live record, three on from the last.
        do {
            n += 3;
            if (n > records) n -= records;
        } while (transaction(n).deleted);
        const Transaction t = transaction(n);
        const bool deposit = t.deposit > 0;
        const long cents = std::lround((deposit ? t.deposit : t.check) * 100.0f);
        const int month = std::stoi(t.date.substr(0, 2)), written = std::stoi(t.date.substr(3, 2));
        const int day = written + i % 4 <= 28 ? written + i % 4 : written;
        const int year = std::stoi(t.date.substr(6, 4));
        std::string number;
        if (!deposit && i % 4 != 3) number = "<CHECKNUM>" + std::to_string(n % 100000);
        std::snprintf(
            line, sizeof line,
            "<STMTTRN><TRNTYPE>%s<DTPOSTED>%04d%02d%02d120000.000[-5:EST]<TRNAMT>%s%ld.%02ld<FITID>T%d%s"
            "<NAME>%s</STMTTRN>\r\n",
            deposit ? "DEP" : "CHECK", year, month, day, deposit ? "" : "-", cents / 100, cents % 100, i,
            number.c_str(), t.payee.c_str());
        out += line;
    }
    out += "</BANKTRANLIST><LEDGERBAL><BALAMT>0.00<DTASOF>20240101</LEDGERBAL></STMTRS></STMTTRNRS>"
           "</BANKMSGSRSV1></OFX>\r\n";
    return out;
}

void writeRecipients(const std::string& dir, int recipients) {
    std::string file;
    file.reserve(static_cast<std::size_t>(recipients) * 149);
    for (int n = 1; n <= recipients; ++n) {
        std::string rec(149, ' ');
        std::size_t at = 0;
        put(rec, at, "RECIPIENT " + std::to_string(n), 20);
        put(rec, at, std::to_string(n) + " OAK AVENUE", 20);
        put(rec, at, "SPRINGFIELD", 15);
        put(rec, at, "IL", 2);
        put(rec, at, "62701", 10);
        const float base = static_cast<float>(100 + (n * 37) % 9000);
        putMoney(rec, at, base, 10);      // rents
        putMoney(rec, at, base / 2, 10);  // royalties
        char ssn[16];
        std::snprintf(ssn, sizeof ssn, "%03d-%02d-%04d", 100 + n % 800, 10 + n % 89, n % 10000);
        put(rec, at, ssn, 11);
        putMoney(rec, at, 0, 10);          // prizes
        putMoney(rec, at, base / 10, 10);  // federal withholding
        putMoney(rec, at, 0, 10);          // fishing boat
        putMoney(rec, at, base / 4, 10);   // medical
        putMoney(rec, at, base * 3, 10);   // nonemployee compensation
        put(rec, at, n % 3 == 0 ? "Y" : "N", 1);
        file += rec;
    }
    writeFile(dir + "/RECIP.DAT", file);
    writeFile(dir + "/BUSI.DAT",
              "\"BENCH PAYER INC\",\"36-1234567\",\"1 MARKET ST\",\"SPRINGFIELD\",\"SANGAMON\","
              "\"IL\",\"62701\",\"\",\"\",\"1986\",\"00123\",0,0,0,0,0,0,0,0,0\r\n\x1a");
}

std::string ledgerJournal(int records) {
    std::string out;
    for (int n = 1; n <= records; ++n) {
        const Transaction t = transaction(n);
        if (t.deleted) continue;
        // mm-dd-yyyy → yyyy/mm/dd
        const std::string date = t.date.substr(6, 4) + "/" + t.date.substr(0, 2) + "/" + t.date.substr(3, 2);
        char amount[32];
        out += date + (t.returned ? " * " : " ") + t.payee + "\n";
        if (t.deposit > 0) {
            std::snprintf(amount, sizeof amount, "$%.2f", static_cast<double>(t.deposit));
            out += "    Assets:Checking    " + std::string(amount) + "\n";
            out += "    Income:" + std::string(accounts[t.ledgerCode - 1]) + "\n";
        } else {
            std::snprintf(amount, sizeof amount, "$%.2f", static_cast<double>(t.check));
            out += "    Expenses:" + std::string(accounts[t.ledgerCode - 1]) + "    " + amount + "\n";
            out += "    Assets:Checking\n";
        }
        out += "\n";
    }
    return out;
}

}  // namespace bench
