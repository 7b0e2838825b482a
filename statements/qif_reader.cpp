#include "statements/qif_reader.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "statements/statement_text.h"

namespace statements {

namespace {

std::string lower(std::string_view s) {
    std::string out(trimmed(s));
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// What the records of a section are.
enum class Section {
    None,          // before any "!Type:" line
    AccountBlock,  // after "!Account": records that name an account
    Transactions,  // "!Type:Bank", "!Type:CCard", "!Type:Cash", "!Type:Oth A", "!Type:Oth L"
    Other,         // categories, classes, memorized items, investments: passed over
};

struct Header {
    Section section = Section::Other;
    AccountKind kind = AccountKind::Other;
    std::string type;
};

// The section a "!Type:" line opens.
Header sectionOf(std::string_view typeName) {
    const std::string t = lower(typeName);
    const std::string type(trimmed(typeName));
    if (t == "bank") return {Section::Transactions, AccountKind::Bank, type};
    if (t == "ccard") return {Section::Transactions, AccountKind::CreditCard, type};
    if (t == "cash" || t == "oth a" || t == "oth l") return {Section::Transactions, AccountKind::Other, type};
    return {};
}

// An item as its record gives it, before the file's order of day and month is known.
struct RawItem {
    StatementItem item;
    WrittenDate date;
    std::string dateText;
    std::size_t account = 0;
};

// A record being read: its fields so far and the line it started on.
struct Record {
    int line = 0;
    std::optional<std::string> date, amount, altAmount, number, payee, memo, name, type;
    bool any() const { return line != 0; }
};

std::string quoted(std::string_view value) {
    std::string text = statementText(value, true);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return "\"" + text + "\"";
}

}  // namespace

StatementRead readQif(std::string_view bytes, DayOrder order) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const bool utf8 = isUtf8(bytes);
    StatementRead r;
    r.statement.format = StatementFormat::Qif;
    std::vector<RawItem> raw;
    DayOrderEvidence evidence;

    Section section = Section::None;
    Header current;
    std::string accountName, accountType;  // from the last "!Account" block
    std::optional<std::size_t> account;    // the statement account the section fills
    Record rec;

    // The account a transaction section belongs to: the one last named, of the section's kind.
    auto openAccount = [&](const Header& h) {
        auto& accounts = r.statement.accounts;
        auto same = std::find_if(accounts.begin(), accounts.end(), [&](const StatementAccount& a) {
            return a.id == accountName && a.kind == h.kind;
        });
        if (same != accounts.end()) {
            account = static_cast<std::size_t>(same - accounts.begin());
            return;
        }
        StatementAccount a;
        a.id = accountName;
        a.kind = h.kind;
        a.type = accountType.empty() ? h.type : accountType;
        accounts.push_back(std::move(a));
        account = accounts.size() - 1;
    };
    // The end of a record ("^"): an account named, or an item read. Returns an error message.
    auto endRecord = [&]() -> std::string {
        const Record done = std::move(rec);
        rec = Record{};
        if (!done.any()) return {};
        const std::string at = "line " + std::to_string(done.line) + ": ";
        if (section == Section::AccountBlock) {
            accountName = done.name ? statementText(*done.name, utf8) : std::string();
            accountType = done.type ? statementText(*done.type, utf8) : std::string();
            return {};
        }
        if (section != Section::Transactions) return {};
        if (!account) openAccount(current);
        RawItem item;
        item.account = *account;
        item.item.line = done.line;
        if (!done.date) return at + "an item without its date (D)";
        const std::optional<WrittenDate> date = parseWrittenDate(*done.date);
        if (!date) return at + "the date " + quoted(*done.date) + " is not a date";
        item.date = *date;
        item.dateText = *done.date;
        evidence.note(*date, done.line);
        const std::optional<std::string>& amountText = done.amount ? done.amount : done.altAmount;
        if (!amountText) return at + "an item without its amount (T)";
        const std::optional<conlib::Cents> cents = parseAmount(*amountText, AmountStyle::Written);
        if (!cents) return at + "the amount " + quoted(*amountText) + " is not an amount in cents";
        item.item.amount = *cents;
        if (done.number) item.item.checkNumber = checkNumberOf(*done.number);
        if (done.payee) item.item.name = statementText(*done.payee, utf8);
        if (done.memo) item.item.memo = statementText(*done.memo, utf8);
        raw.push_back(std::move(item));
        return {};
    };

    int lineNumber = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', pos), bytes.size());
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view content = trimmed(line);
        if (content.empty()) continue;
        if (content.front() == '!') {
            // A new section; a record left open before it was never ended.
            if (rec.any())
                return statementError("the record that starts on line " + std::to_string(rec.line) +
                                          " has no ^ before the next section",
                                      rec.line);
            const std::string head = lower(content);
            if (head.starts_with("!type:")) {
                current = sectionOf(content.substr(6));
                section = current.section;
                account.reset();
                if (section == Section::Transactions) openAccount(current);
            } else if (head == "!account") {
                section = Section::AccountBlock;
            }
            // "!Option:AutoSwitch", "!Clear:AutoSwitch" and the like change nothing read here.
            continue;
        }
        if (content.front() == '^') {
            if (std::string error = endRecord(); !error.empty()) return statementError(error, lineNumber);
            continue;
        }
        if (!rec.any()) rec.line = lineNumber;
        const char code = static_cast<char>(std::toupper(static_cast<unsigned char>(line.front())));
        const std::string value(line.substr(1));
        // Split lines (S, E, $) and the category, address and cleared fields are not used here.
        if (section == Section::AccountBlock) {
            if (code == 'N') rec.name = value;
            if (code == 'T') rec.type = value;
            continue;
        }
        switch (code) {
        case 'D':
            rec.date = value;
            break;
        case 'T':
            rec.amount = value;
            break;
        case 'U':
            rec.altAmount = value;
            break;
        case 'N':
            rec.number = value;
            break;
        case 'P':
            rec.payee = value;
            break;
        case 'M':
            rec.memo = value;
            break;
        default:
            break;
        }
    }
    if (rec.any())
        return statementError("the statement file is not whole: the record that starts on line " +
                                  std::to_string(rec.line) + " has no ^",
                              rec.line);

    // QIF writes the month first unless its own dates show otherwise.
    if (StatementRead refused = settleDayOrder(order, evidence, DayOrder::MonthFirst); !refused.ok())
        return refused;
    for (RawItem& item : raw) {
        const std::optional<Day> day = dayOf(item.date, order);
        if (!day)
            return statementError("line " + std::to_string(item.item.line) + ": the date " +
                                      quoted(item.dateText) + " is not a date in the order " +
                                      (order == DayOrder::DayFirst ? "dd/mm/yyyy" : "mm/dd/yyyy"),
                                  item.item.line);
        item.item.posted = *day;
        r.statement.accounts[item.account].items.push_back(std::move(item.item));
    }
    return r;
}

}  // namespace statements
