#include "statements/csv_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "statements/statement_text.h"

namespace statements {

namespace {

struct Row {
    std::vector<std::string> fields;
    int line = 0;  // where the row starts
};

// Rows of RFC 4180 fields: quotes around a field, "" for a quote inside one, line ends inside
// quotes kept. unclosedLine is the line of a quoted field the bytes end inside (0: none). At most
// maxRows rows are read.
struct Rows {
    std::vector<Row> rows;
    int unclosedLine = 0;
};

Rows splitRows(std::string_view s, char delimiter, std::size_t maxRows) {
    Rows out;
    Row row;
    std::string field;
    int line = 1;
    row.line = 1;
    bool quoted = false, wasQuoted = false, rowStarted = false;
    int quoteLine = 0;
    auto endField = [&] {
        row.fields.push_back(wasQuoted ? field : std::string(trimmed(field)));
        field.clear();
        wasQuoted = false;
    };
    for (std::size_t i = 0; i < s.size() && out.rows.size() < maxRows; ++i) {
        const char c = s[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < s.size() && s[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == '"' && trimmed(field).empty()) {
            field.clear();
            quoted = wasQuoted = rowStarted = true;
            quoteLine = line;
        } else if (c == delimiter) {
            endField();
            rowStarted = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            if (rowStarted || !field.empty()) {
                endField();
                out.rows.push_back(std::move(row));
            }
            row = Row{};
            ++line;
            row.line = line;
            rowStarted = false;
        } else {
            field += c;
            rowStarted = true;
        }
    }
    if (quoted) {
        out.unclosedLine = quoteLine;
    } else if ((rowStarted || !field.empty()) && out.rows.size() < maxRows) {
        endField();
        out.rows.push_back(std::move(row));
    }
    return out;
}

// A header name as compared: lower case, single blanks, without a trailing "." or ":".
std::string headerKey(std::string_view name) {
    std::string out;
    bool space = false;
    for (char ch : trimmed(name)) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isspace(c) || c == '_') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += static_cast<char>(std::tolower(c));
    }
    while (!out.empty() && (out.back() == '.' || out.back() == ':')) out.pop_back();
    return out;
}

// The names banks give each column, the most telling first.
constexpr std::array dateNames = {"posted date",  "posting date", "post date",        "date posted",
                                  "booking date", "date",         "transaction date", "trans date",
                                  "trans. date",  "txn date"};
constexpr std::array amountNames = {"amount",     "transaction amount", "amount (usd)",
                                    "amount usd", "amount ($)",         "net amount"};
constexpr std::array debitNames = {
    "debit",     "debits",   "debit amount", "withdrawal", "withdrawals", "withdrawal amount",
    "money out", "paid out", "amount debit", "debit (-)"};
constexpr std::array creditNames = {"credit",        "credits",        "credit amount", "deposit",
                                    "deposits",      "deposit amount", "money in",      "paid in",
                                    "amount credit", "credit (+)"};
constexpr std::array checkNames = {"check number", "check no",      "check num",       "check #", "checknum",
                                   "check",        "cheque number", "cheque no",       "cheque",  "chk #",
                                   "chk no",       "chk",           "check or slip #", "num"};
constexpr std::array nameNames = {"description",  "payee",   "name",     "transaction description",
                                  "payee name",   "details", "merchant", "narrative",
                                  "description 1"};
constexpr std::array memoNames = {"memo", "notes", "note", "extended description", "description 2"};
constexpr std::array accountNames = {"account",    "account number", "account no",  "account #",
                                     "account id", "acct",           "account name"};

struct Columns {
    std::optional<std::size_t> date, amount, debit, credit, check, name, memo, account;
    std::size_t count = 0;  // fields of the header row
};

template <std::size_t N>
std::optional<std::size_t> columnOf(const std::vector<std::string>& keys,
                                    const std::array<const char*, N>& names) {
    for (const char* name : names) {
        const auto at = std::find(keys.begin(), keys.end(), name);
        if (at != keys.end()) return static_cast<std::size_t>(at - keys.begin());
    }
    return std::nullopt;
}

// The columns of a header row; none when it names no date or no amount.
std::optional<Columns> columnsOf(const Row& header) {
    std::vector<std::string> keys;
    for (const std::string& f : header.fields) keys.push_back(headerKey(f));
    Columns c;
    c.count = header.fields.size();
    c.date = columnOf(keys, dateNames);
    c.amount = columnOf(keys, amountNames);
    c.debit = columnOf(keys, debitNames);
    c.credit = columnOf(keys, creditNames);
    if (!c.date || (!c.amount && !c.debit && !c.credit)) return std::nullopt;
    c.check = columnOf(keys, checkNames);
    c.name = columnOf(keys, nameNames);
    c.memo = columnOf(keys, memoNames);
    c.account = columnOf(keys, accountNames);
    return c;
}

// Lines a bank may put above the header (its name, the account, the period).
constexpr std::size_t headerSearchRows = 20;
// How much of the file the search for the header reads.
constexpr std::size_t headerSearchBytes = std::size_t{64} * 1024;

struct Layout {
    char delimiter = ',';
    std::size_t headerRow = 0;
    Columns columns;
};

std::optional<Layout> findLayout(std::string_view bytes) {
    const std::string_view start = bytes.substr(0, headerSearchBytes);
    for (char delimiter : {',', ';', '\t'}) {
        const Rows rows = splitRows(start, delimiter, headerSearchRows);
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            if (rows.rows[i].fields.size() < 2) continue;
            if (auto columns = columnsOf(rows.rows[i])) return Layout{delimiter, i, *columns};
        }
    }
    return std::nullopt;
}

std::string quoted(std::string_view value) {
    std::string text = statementText(value, true);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return "\"" + text + "\"";
}

bool blankRow(const Row& row) {
    return std::all_of(row.fields.begin(), row.fields.end(),
                       [](const std::string& f) { return trimmed(f).empty(); });
}

struct RawItem {
    StatementItem item;
    WrittenDate date;
    std::string dateText;
    std::size_t account = 0;
};

// The field of column c in the row; empty when the row has no such field.
std::string_view cell(const Row& row, const std::optional<std::size_t>& c) {
    return c && *c < row.fields.size() ? std::string_view(row.fields[*c]) : std::string_view();
}

// The amount of a row: its amount column, or its debit (money out however it is signed) and its
// credit (money in). Its error when a field is no amount.
StatementRead rowAmount(const Row& row, const Columns& col, const std::string& at,
                        std::optional<conlib::Cents>& amount) {
    if (col.amount && !trimmed(cell(row, col.amount)).empty()) {
        amount = parseAmount(cell(row, col.amount), AmountStyle::Written);
        if (!amount)
            return statementError(
                at + "the amount " + quoted(cell(row, col.amount)) + " is not an amount in cents", row.line);
        return {};
    }
    for (const auto& [c, sign] : {std::pair{col.debit, -1}, std::pair{col.credit, 1}}) {
        const std::string_view text = trimmed(cell(row, c));
        if (text.empty()) continue;
        const std::optional<conlib::Cents> part = parseAmount(text, AmountStyle::Written);
        if (!part)
            return statementError(at + "the amount " + quoted(text) + " is not an amount in cents", row.line);
        const std::int64_t magnitude = part->count < 0 ? -part->count : part->count;
        amount = conlib::Cents{(amount ? amount->count : 0) + sign * magnitude};
    }
    return {};
}

// The index of the account named id, a new one added when there is none yet.
std::size_t accountIndex(std::vector<StatementAccount>& accounts, const std::string& id) {
    auto same =
        std::find_if(accounts.begin(), accounts.end(), [&](const StatementAccount& a) { return a.id == id; });
    if (same != accounts.end()) return static_cast<std::size_t>(same - accounts.begin());
    StatementAccount a;
    a.id = id;
    a.kind = AccountKind::Bank;
    accounts.push_back(std::move(a));
    return accounts.size() - 1;
}

// One row of items read into item (its day still as written, noted in evidence); its error when
// the row cannot be read.
StatementRead readRow(const Row& row, const Columns& col, bool utf8, Statement& statement, RawItem& item,
                      DayOrderEvidence& evidence) {
    const std::string at = "line " + std::to_string(row.line) + ": ";
    if (row.fields.size() < col.count)
        return statementError("the statement file is not whole: line " + std::to_string(row.line) + " has " +
                                  std::to_string(row.fields.size()) + " fields, its header " +
                                  std::to_string(col.count),
                              row.line);
    item.item.line = row.line;
    const std::string_view dateText = trimmed(cell(row, col.date));
    const std::optional<WrittenDate> date = parseWrittenDate(dateText);
    if (!date) return statementError(at + "the date " + quoted(dateText) + " is not a date", row.line);
    item.date = *date;
    item.dateText = std::string(dateText);
    evidence.note(*date, row.line);

    std::optional<conlib::Cents> amount;
    if (StatementRead refused = rowAmount(row, col, at, amount); !refused.ok()) return refused;
    if (!amount) return statementError(at + "a row without an amount", row.line);
    item.item.amount = *amount;
    item.item.checkNumber = checkNumberOf(cell(row, col.check));
    item.item.name = statementText(cell(row, col.name), utf8);
    item.item.memo = statementText(cell(row, col.memo), utf8);
    item.account = accountIndex(statement.accounts, statementText(cell(row, col.account), utf8));
    return {};
}

// The items given their days in the order settled, each to its account; the error of the first
// whose day cannot be told.
StatementRead postItems(std::vector<RawItem>& raw, DayOrder order, Statement& statement) {
    for (RawItem& item : raw) {
        if (!item.date.yearFirst && order == DayOrder::FromFile)
            return statementError(
                "the dates could be month first or day first (no day above 12); say which with "
                "--date-format mm/dd/yyyy or --date-format dd/mm/yyyy",
                item.item.line);
        const std::optional<Day> day = dayOf(item.date, order);
        if (!day)
            return statementError("line " + std::to_string(item.item.line) + ": the date " +
                                      quoted(item.dateText) + " is not a date" +
                                      (item.date.yearFirst           ? std::string()
                                       : order == DayOrder::DayFirst ? " in the order dd/mm/yyyy"
                                                                     : " in the order mm/dd/yyyy"),
                                  item.item.line);
        item.item.posted = *day;
        statement.accounts[item.account].items.push_back(std::move(item.item));
    }
    return {};
}

}  // namespace

bool looksLikeCsv(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return findLayout(bytes).has_value();
}

StatementRead readCsv(std::string_view bytes, DayOrder order) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::optional<Layout> layout = findLayout(bytes);
    if (!layout) return statementError("a CSV file without a header row naming a date and an amount");
    const bool utf8 = isUtf8(bytes);
    const Rows rows = splitRows(bytes, layout->delimiter, static_cast<std::size_t>(-1));
    if (rows.unclosedLine != 0)
        return statementError("the statement file is not whole: the quoted field that starts on line " +
                                  std::to_string(rows.unclosedLine) + " has no closing quote",
                              rows.unclosedLine);
    const Columns& col = layout->columns;
    StatementRead r;
    r.statement.format = StatementFormat::Csv;
    std::vector<RawItem> raw;
    DayOrderEvidence evidence;
    for (std::size_t i = layout->headerRow + 1; i < rows.rows.size(); ++i) {
        const Row& row = rows.rows[i];
        if (blankRow(row)) continue;
        RawItem item;
        if (StatementRead refused = readRow(row, col, utf8, r.statement, item, evidence); !refused.ok())
            return refused;
        raw.push_back(std::move(item));
    }
    // A file of no items is still the statement of one account.
    if (r.statement.accounts.empty())
        r.statement.accounts.push_back(StatementAccount{"", "", AccountKind::Bank, {}, {}, {}});

    // A file whose dates never settle the order is refused below, unless it was given.
    if (StatementRead refused = settleDayOrder(order, evidence, DayOrder::FromFile); !refused.ok())
        return refused;
    if (StatementRead refused = postItems(raw, order, r.statement); !refused.ok()) return refused;
    return r;
}

}  // namespace statements
