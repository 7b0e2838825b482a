// Two OFX readers no one here wrote judge ours on the same files: Debian's ofxdump (libofx) and
// python3-ofxparse must read the same transactions, amounts, check numbers, names and ledger
// balances. They give times in UTC, so posted times are compared as instants there (a posted day
// alone must fall on that UTC day), while our reader keeps the bank's own day for matching.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "statements/ofx_reader.h"
#include "statements/statement_text.h"
#include "tests/checkbook/statement_samples.h"
#include "tests/support.h"

using namespace statements;
using namespace statement_samples;

namespace {

// A transaction as a judge reads it.
struct Judged {
    std::string account, fitid;
    std::int64_t instant = 0;  // seconds since 1970 UTC
    std::int64_t cents = 0;
    std::string number, name, memo;
};
struct Judgement {
    std::vector<Judged> items;
    std::vector<std::pair<std::string, std::string>>
        balances;  // account, ledger balance in cents ("" for none)
    bool read = false;
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string lastWord(const std::string& s) {
    const std::string_view t = trimmed(s);
    return std::string(t.substr(t.find_last_of(' ') == std::string_view::npos ? 0 : t.find_last_of(' ') + 1));
}

std::string centsText(std::string_view amount) {
    const auto c = parseAmount(amount, AmountStyle::Ofx);
    return c ? std::to_string(c->count) : "not an amount: " + std::string(amount);
}

// "Wed Apr  1 17:20:17 2009 UTC" as ofxdump prints it with TZ=UTC.
std::int64_t instantOf(const std::string& text) {
    std::istringstream in(text);
    std::string weekday, month, clock, zone;
    int day = 0, year = 0;
    in >> weekday >> month >> day >> clock >> year >> zone;
    static const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const int m = static_cast<int>(months.find(month) / 3) + 1;
    const std::int64_t seconds = std::stoll(clock.substr(0, 2)) * 3600 + std::stoll(clock.substr(3, 2)) * 60 +
                                 std::stoll(clock.substr(6, 2));
    return daysSinceEpoch(Day{year, m, day}) * 86400 + seconds;
}

Judgement byOfxdump(const std::string& path) {
    Judgement j;
    const std::string out = testing_support::commandOutput("TZ=UTC ofxdump '" + path + "'");
    j.read = !out.empty();
    bool inStatement = false, inTransaction = false;
    for (const std::string& line : lines(out)) {
        if (line == "ofx_proc_statement():") {
            inStatement = true;
            inTransaction = false;
            j.balances.emplace_back("", "");
            continue;
        }
        if (line == "ofx_proc_transaction():") {
            inTransaction = true;
            inStatement = false;
            j.items.emplace_back();
            continue;
        }
        if (line.rfind("ofx_proc_", 0) == 0 || line.rfind("    ", 0) != 0) {
            if (line.rfind("ofx_proc_", 0) == 0) inStatement = inTransaction = false;
            continue;
        }
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        const std::string key(trimmed(line.substr(0, colon)));
        const std::string value = line.substr(colon + 2);
        if (inStatement) {
            if (key == "Account ID") j.balances.back().first = lastWord(value);
            if (key == "Ledger balance") j.balances.back().second = centsText(value);
        }
        if (!inTransaction) continue;
        Judged& t = j.items.back();
        if (key == "Account ID") t.account = lastWord(value);
        if (key == "Financial institution's ID for this transaction") t.fitid = value;
        if (key == "Date posted") t.instant = instantOf(value);
        if (key == "Total money amount") t.cents = std::stoll(centsText(value));
        if (key == "Check number") t.number = value;
        if (key == "Name of payee or transaction description") t.name = value;
        if (key == "Extra transaction information (memo)") t.memo = value;
    }
    return j;
}

// ofxparse's reading, one line per account and per transaction, tab-separated.
constexpr const char* ofxparseScript = R"(
import calendar, sys, warnings
warnings.filterwarnings("ignore")
import ofxparse
def clean(s):
    return "" if s is None else " ".join(str(s).split())
with open(sys.argv[1], "rb") as f:
    ofx = ofxparse.OfxParser.parse(f)
for a in ofx.accounts:
    st = a.statement
    bal = getattr(st, "balance", None)
    print("A\t%s\t%s" % (a.account_id, "" if bal is None else int(bal * 100)))
    for t in st.transactions:
        print("T\t%s\t%s\t%d\t%d\t%s\t%s\t%s" % (a.account_id, t.id, calendar.timegm(t.date.timetuple()),
              int(t.amount * 100), clean(t.checknum), clean(t.payee), clean(t.memo)))
)";

Judgement byOfxparse(const std::string& script, const std::string& path) {
    Judgement j;
    const std::string out = testing_support::commandOutput(
        "TZ=UTC PYTHONIOENCODING=utf-8 /usr/bin/python3 '" + script + "' '" + path + "'");
    j.read = !out.empty();
    for (const std::string& line : lines(out)) {
        std::vector<std::string> f;
        std::istringstream in(line);
        for (std::string part; std::getline(in, part, '\t');) f.push_back(part);
        if (f.size() >= 3 && f[0] == "A") j.balances.emplace_back(f[1], f[2]);
        if (f.size() < 6 || f[0] != "T") continue;
        f.resize(9);
        j.items.push_back(Judged{f[1], f[2], std::stoll(f[3]), std::stoll(f[4]), f[5], f[6], f[7]});
    }
    return j;
}

// Where our reading and a judge's part; empty when they agree on everything.
std::vector<std::string> disagreements(const Statement& ours, const Judgement& judge) {
    std::vector<std::string> out;
    if (!judge.read) return {"the judge read nothing"};
    std::vector<std::pair<const StatementAccount*, const StatementItem*>> items;
    std::vector<std::pair<std::string, std::string>> balances;
    for (const StatementAccount& a : ours.accounts) {
        balances.emplace_back(a.id, a.ledgerBalance ? std::to_string(a.ledgerBalance->count) : "");
        for (const StatementItem& i : a.items) items.emplace_back(&a, &i);
    }
    if (balances != judge.balances) out.push_back("accounts or ledger balances differ");
    if (items.size() != judge.items.size()) {
        out.push_back("we read " + std::to_string(items.size()) + " transactions, the judge " +
                      std::to_string(judge.items.size()));
        return out;
    }
    for (std::size_t k = 0; k < items.size(); ++k) {
        const StatementItem& i = *items[k].second;
        const Judged& t = judge.items[k];
        const std::string at = "transaction " + std::to_string(k + 1) + ": ";
        if (items[k].first->id != t.account)
            out.push_back(at + "account " + items[k].first->id + " / " + t.account);
        if (i.id != t.fitid) out.push_back(at + "id " + i.id + " / " + t.fitid);
        if (i.amount.count != t.cents)
            out.push_back(at + "amount " + std::to_string(i.amount.count) + " / " + std::to_string(t.cents));
        if (i.checkNumber != checkNumberOf(t.number))
            out.push_back(at + "check number " + i.checkNumber + " / " + t.number);
        if (i.name != statementText(t.name, true)) out.push_back(at + "name " + i.name + " / " + t.name);
        if (i.memo != statementText(t.memo, true)) out.push_back(at + "memo " + i.memo + " / " + t.memo);
        if (i.postedInstant) {
            if (*i.postedInstant != t.instant)
                out.push_back(at + "posted at " + std::to_string(*i.postedInstant) + " / " +
                              std::to_string(t.instant));
        } else {
            // A day alone: the judges put it somewhere inside that day in UTC.
            const std::int64_t day = t.instant >= 0 ? t.instant / 86400 : (t.instant - 86399) / 86400;
            if (day != daysSinceEpoch(i.posted)) out.push_back(at + "posted day differs");
        }
    }
    return out;
}

struct Sample {
    const char* what;
    std::string bytes;
};

std::vector<Sample> samples() {
    // The header keeps its lines.
    const std::size_t body = bankOne.find("<OFX>");
    std::string oneLine = bankOne.substr(body);
    std::erase(oneLine, '\n');
    std::erase(oneLine, '\r');
    oneLine.insert(0, bankOne.substr(0, body));
    return {
        {"OFX 1.x as the issue shows it", bankOne},
        {"OFX 1.x with its whole body on one line", oneLine},
        {"OFX 1.x with several accounts and a credit card",
         sgmlFile(
             sgmlStatement("111", sgmlItem("CHECK", "20090401002017.000[+10:AEST]", "-20.00", "a1", "0000107",
                                           "Bob\x92s Caf\xE9") +
                                      sgmlItem("XFER", "20090402", "+5.5", "a2", "", "TRANSFER  IN")) +
                 sgmlStatement("222", sgmlItem("INT", "20090330120000[0:GMT]", "0.07", "b1", "", "INTEREST"),
                               "<LEDGERBAL><BALAMT>1500.07<DTASOF>20090401</LEDGERBAL>", "SAVINGS"),
             sgmlCardStatement("4111", sgmlItem("DEBIT", "20090331", "-3.00", "c1", "", "SHOP")))},
        {"OFX 2.x", xmlOne},
    };
}

}  // namespace

TEST(StatementJudges, OfxdumpAndOfxparseReadWhatWeRead) {
    testing_support::TempDir dir;
    const std::string script = dir.file("judge.py");
    testing_support::writeFile(script, ofxparseScript);
    ASSERT_NE(testing_support::commandOutput("command -v ofxdump"), "")
        << "ofxdump is missing (Debian package ofx)";
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.what);
        const std::string path = dir.file("statement.ofx");
        testing_support::writeFile(path, s.bytes);
        const StatementRead ours = readOfx(s.bytes);
        ASSERT_TRUE(ours.ok()) << ours.error;
        ASSERT_FALSE(ours.statement.accounts.empty());
        const Judgement libofx = byOfxdump(path);
        const Judgement ofxparse = byOfxparse(script, path);
        EXPECT_EQ(disagreements(ours.statement, libofx), std::vector<std::string>{}) << "ofxdump";
        EXPECT_EQ(disagreements(ours.statement, ofxparse), std::vector<std::string>{}) << "ofxparse";
    }
}

TEST(StatementJudges, TheJudgesSeeADifferenceOfOneCentOrOneSecond) {
    // Our reading of a file with one amount a cent off, and one time a second off, against the
    // judges' reading of the file as the bank sent it.
    testing_support::TempDir dir;
    const std::string script = dir.file("judge.py");
    testing_support::writeFile(script, ofxparseScript);
    const std::string path = dir.file("statement.ofx");
    testing_support::writeFile(path, bankOne);
    std::string changed = bankOne;
    changed.replace(changed.find("-50.00"), 6, "-50.01");
    changed.replace(changed.find("122017.000"), 10, "122018.000");
    const StatementRead ours = readOfx(changed);
    ASSERT_TRUE(ours.ok()) << ours.error;
    for (const Judgement& judge : {byOfxdump(path), byOfxparse(script, path)}) {
        const std::vector<std::string> found = disagreements(ours.statement, judge);
        EXPECT_EQ(found, (std::vector<std::string>{"transaction 1: amount -5001 / -5000",
                                                   "transaction 1: posted at 1238606418 / 1238606417"}));
    }
}
