#include "statements/qif_reader.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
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

// Why a line makes the file unusable, and the line the message concerns; no message: none.
struct Refusal {
    std::string message;
    int line = 0;
};

// A QIF file being read, record by record: the section open, the account it fills and the
// record so far, and the items read, each waiting for the file's order of day and month.
class QifReader {
public:
    explicit QifReader(bool utf8) : utf8_(utf8) { r_.statement.format = StatementFormat::Qif; }

    // Takes one line of the file; a refusal when it makes the file unusable.
    Refusal readLine(std::string_view line, int lineNumber) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view content = trimmed(line);
        if (content.empty()) return {};
        if (content.front() == '!') return {startSection(content), rec_.line};
        if (content.front() == '^') return {endRecord(), lineNumber};
        if (!rec_.any()) rec_.line = lineNumber;
        readField(line);
        return {};
    }

    // The record left open at the end of the file (0: none).
    int openRecordLine() const { return rec_.line; }

    // The statement, once the order of day and month is settled.
    StatementRead finish(DayOrder order) && {
        // Programs write the month first in some countries and the day first in others, and a
        // QIF file does not say which: a file whose dates read either way is refused unless the
        // user says, since a wrong guess would match the wrong records.
        if (StatementRead refused = settleDayOrder(order, evidence_, DayOrder::FromFile); !refused.ok())
            return refused;
        for (RawItem& item : raw_) {
            // Dates written with points are day first, whatever the others are.
            const DayOrder itemOrder = item.date.dotted ? DayOrder::DayFirst : order;
            if (!item.date.yearFirst && itemOrder == DayOrder::FromFile)
                return unsettledDayOrder(item.item.line);
            const std::optional<Day> day = dayOf(item.date, itemOrder);
            if (!day)
                return statementError("line " + std::to_string(item.item.line) + ": the date " +
                                          quoted(item.dateText) + " is not a date in the order " +
                                          (item.date.dotted                  ? "dd.mm.yyyy"
                                           : itemOrder == DayOrder::DayFirst ? "dd/mm/yyyy"
                                                                             : "mm/dd/yyyy"),
                                      item.item.line);
            item.item.posted = *day;
            r_.statement.accounts[item.account].items.push_back(std::move(item.item));
        }
        return std::move(r_);
    }

private:
    // A "!" line: a new section; a record left open before it was never ended.
    std::string startSection(std::string_view content) {
        if (rec_.any())
            return "the record that starts on line " + std::to_string(rec_.line) +
                   " has no ^ before the next section";
        const std::string head = lower(content);
        if (head.starts_with("!type:")) {
            current_ = sectionOf(content.substr(6));
            section_ = current_.section;
            account_.reset();
            if (section_ == Section::Transactions) openAccount(current_);
        } else if (head == "!account") {
            section_ = Section::AccountBlock;
        }
        // "!Option:AutoSwitch", "!Clear:AutoSwitch" and the like change nothing read here.
        return {};
    }

    // A field of the record: its code, then its value.
    void readField(std::string_view line) {
        const char code = static_cast<char>(std::toupper(static_cast<unsigned char>(line.front())));
        const std::string value(line.substr(1));
        // Split lines (S, E, $) and the category, address and cleared fields are not used here.
        if (section_ == Section::AccountBlock) {
            if (code == 'N') rec_.name = value;
            if (code == 'T') rec_.type = value;
            return;
        }
        // The fields of an item, by their codes.
        constexpr std::pair<char, std::optional<std::string> Record::*> itemFields[] = {
            {'D', &Record::date},   {'T', &Record::amount}, {'U', &Record::altAmount},
            {'N', &Record::number}, {'P', &Record::payee},  {'M', &Record::memo}};
        for (const auto& [fieldCode, field] : itemFields)
            if (code == fieldCode) rec_.*field = value;
    }

    // The account a transaction section belongs to: the one last named, of the section's kind.
    void openAccount(const Header& h) {
        auto& accounts = r_.statement.accounts;
        auto same = std::find_if(accounts.begin(), accounts.end(), [&](const StatementAccount& a) {
            return a.id == accountName_ && a.kind == h.kind;
        });
        if (same != accounts.end()) {
            account_ = static_cast<std::size_t>(same - accounts.begin());
            return;
        }
        StatementAccount a;
        a.id = accountName_;
        a.kind = h.kind;
        a.type = accountType_.empty() ? h.type : accountType_;
        accounts.push_back(std::move(a));
        account_ = accounts.size() - 1;
    }

    // The end of a record ("^"): an account named, or an item read. Returns an error message.
    std::string endRecord() {
        const Record done = std::move(rec_);
        rec_ = Record{};
        if (!done.any()) return {};
        if (section_ == Section::AccountBlock) {
            accountName_ = done.name ? statementText(*done.name, utf8_) : std::string();
            accountType_ = done.type ? statementText(*done.type, utf8_) : std::string();
            return {};
        }
        if (section_ != Section::Transactions) return {};
        if (!account_) openAccount(current_);
        return readItem(done);
    }

    // An item of a transaction section from its record.
    std::string readItem(const Record& done) {
        const std::string at = "line " + std::to_string(done.line) + ": ";
        RawItem item;
        item.account = *account_;
        item.item.line = done.line;
        if (!done.date) return at + "an item without its date (D)";
        const std::optional<WrittenDate> date = parseWrittenDate(*done.date);
        if (!date) return at + "the date " + quoted(*done.date) + " is not a date";
        item.date = *date;
        item.dateText = *done.date;
        // A dotted date is day first whatever its fields are; it says so of the file's others.
        if (!date->dotted) {
            evidence_.note(*date, done.line);
        } else if (!evidence_.dayFirstSeen) {
            evidence_.dayFirstSeen = true;
            evidence_.dayFirstLine = done.line;
        }
        const std::optional<std::string>& amountText = done.amount ? done.amount : done.altAmount;
        if (!amountText) return at + "an item without its amount (T)";
        const std::optional<conlib::Cents> cents = parseAmount(*amountText, AmountStyle::Written);
        if (!cents)
            return at + "the amount " + quoted(*amountText) + " " +
                   amountRefusal(*amountText, AmountStyle::Written);
        item.item.amount = *cents;
        if (done.number) item.item.checkNumber = checkNumberOf(*done.number);
        if (done.payee) item.item.name = statementText(*done.payee, utf8_);
        if (done.memo) item.item.memo = statementText(*done.memo, utf8_);
        raw_.push_back(std::move(item));
        return {};
    }

    bool utf8_;
    StatementRead r_;
    std::vector<RawItem> raw_;
    DayOrderEvidence evidence_;
    Section section_ = Section::None;
    Header current_;
    std::string accountName_, accountType_;  // from the last "!Account" block
    std::optional<std::size_t> account_;     // the statement account the section fills
    Record rec_;
};

}  // namespace

StatementRead readQif(std::string_view bytes, DayOrder order) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    QifReader reader(isUtf8(bytes));
    int lineNumber = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', pos), bytes.size());
        const std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (Refusal refused = reader.readLine(line, lineNumber); !refused.message.empty())
            return statementError(std::move(refused.message), refused.line);
    }
    if (const int open = reader.openRecordLine(); open != 0)
        return statementError("the statement file is not whole: the record that starts on line " +
                                  std::to_string(open) + " has no ^",
                              open);
    return std::move(reader).finish(order);
}

}  // namespace statements
