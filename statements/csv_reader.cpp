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

// Letters with accents as header names write them, folded to the plain letter (UTF-8 bytes).
constexpr std::array<std::pair<std::string_view, char>, 24> foldedLetters = {{
    {"\xC3\xA4", 'a'}, {"\xC3\x84", 'a'}, {"\xC3\xA1", 'a'}, {"\xC3\xA0", 'a'},     {"\xC3\xA2", 'a'},
    {"\xC3\xA9", 'e'}, {"\xC3\x89", 'e'}, {"\xC3\xA8", 'e'}, {"\xC3\xAA", 'e'},     {"\xC3\xAD", 'i'},
    {"\xC3\xB3", 'o'}, {"\xC3\xB6", 'o'}, {"\xC3\x96", 'o'}, {"\xC3\xB4", 'o'},     {"\xC3\xBA", 'u'},
    {"\xC3\xBC", 'u'}, {"\xC3\x9C", 'u'}, {"\xC3\xB1", 'n'}, {"\xC3\xA7", 'c'},     {"\xC3\xA5", 'a'},
    {"\xC3\xB8", 'o'}, {"\xC3\xA6", 'a'}, {"\xC3\x9F", 's'}, {"\xE2\x82\xAC", ' '},
}};

// Currencies a header names after the column's own name ("Amount EUR", "Betrag (EUR)").
constexpr std::array currencySuffixes = {"usd", "eur", "gbp", "chf", "cad", "aud", "nzd",
                                         "sek", "nok", "dkk", "pln", "czk", "huf", "jpy"};

// A header name as compared: its letters and digits alone, lower case, accents dropped, without
// a part in parentheses or brackets ("Amount ($)", "Debit (-)") or a currency after it.
std::string headerKey(std::string_view name, bool utf8) {
    const std::string text = toUtf8(trimmed(name), utf8);
    std::string out;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '(' || c == '[') ++depth;
        if ((c == ')' || c == ']') && depth > 0) --depth;
        if (depth > 0) continue;
        if (std::isalnum(c)) {
            out += static_cast<char>(std::tolower(c));
            continue;
        }
        if (c < 0x80) continue;
        for (const auto& [letter, plain] : foldedLetters) {
            if (std::string_view(text).substr(i).starts_with(letter)) {
                if (plain != ' ') out += plain;
                i += letter.size() - 1;
                break;
            }
        }
    }
    for (std::string_view currency : currencySuffixes) {
        if (out.size() > currency.size() && out.ends_with(currency)) {
            out.resize(out.size() - currency.size());
            break;
        }
    }
    return out;
}

// The names banks give each column as headerKey makes them, the most telling first. Of two
// dates the booking (posting, completed) date comes before the value (transaction, started)
// date: the bank's statement is dated by its books.
constexpr std::array dateNames = {
    "posteddate",     "postingdate",    "postdate",     "dateposted",    "bookingdate", "bookeddate",
    "completeddate",  "datecompleted",  "buchungstag",  "buchungsdatum", "buchung",     "datecomptable",
    "fechacontable",  "boekingsdatum",  "date",         "datum",         "fecha",       "transactiondate",
    "transdate",      "txndate",        "starteddate",  "datestarted",   "valuedate",   "valuta",
    "valutadatum",    "wertstellung",   "datedevaleur", "datevaleur",    "fechavalor",  "dateoperation",
    "datedoperation", "fechaoperacion", "operationdate"};
constexpr std::array amountNames = {
    "amount",  "transactionamount", "netamount", "betrag", "umsatz", "importe",
    "montant", "importo",           "bedrag",    "belopp", "belob",  "amt"};
constexpr std::array debitNames = {
    "debit",    "debits",  "debitamount", "withdrawal", "withdrawals", "withdrawalamount",
    "moneyout", "paidout", "amountdebit", "soll",       "ausgang",     "belastung",
    "debe",     "cargo",   "cargos",      "debito",     "sortie"};
constexpr std::array creditNames = {"credit",        "credits",    "creditamount", "deposit",      "deposits",
                                    "depositamount", "moneyin",    "paidin",       "amountcredit", "haben",
                                    "eingang",       "gutschrift", "haber",        "abono",        "abonos",
                                    "credito",       "entree"};
// A column that says whether an unsigned amount is money out or in.
constexpr std::array typeNames = {
    "transactiontype",      "debitcredit",          "creditdebit", "drcr", "crdr", "sollhaben",
    "debitcreditindicator", "creditdebitindicator", "type",        "tipo", "sens"};
constexpr std::array checkNames = {"checknumber",  "checkno",         "checknum",  "check",
                                   "chequenumber", "chequeno",        "chequenum", "cheque",
                                   "chknum",       "chkno",           "chk",       "checkorslip",
                                   "schecknummer", "numerocheque",    "number",    "num",
                                   "reference",    "referencenumber", "refno",     "ref"};
constexpr std::array nameNames = {"description",
                                  "payee",
                                  "name",
                                  "transactiondescription",
                                  "payeename",
                                  "details",
                                  "merchant",
                                  "narrative",
                                  "description1",
                                  "auftraggeberempfanger",
                                  "empfangerauftraggeber",
                                  "beguenstigterzahlungspflichtiger",
                                  "begunstigterzahlungspflichtiger",
                                  "zahlungsempfanger",
                                  "empfanger",
                                  "auftraggeber",
                                  "namezahlungsbeteiligter",
                                  "libelle",
                                  "libelleoperation",
                                  "concepto",
                                  "descripcion",
                                  "beneficiaire",
                                  "counterparty",
                                  "omschrijving"};
constexpr std::array memoNames = {"memo",          "notes",
                                  "note",          "extendeddescription",
                                  "description2",  "verwendungszweck",
                                  "buchungstext",  "informationscomplementaires",
                                  "observaciones", "mitteilungen"};
constexpr std::array accountNames = {"account", "accountnumber", "accountno", "accountid",
                                     "acct",    "accountname",   "konto",     "kontonummer",
                                     "iban",    "cuenta",        "compte"};

constexpr std::array statusNames = {"status", "state", "bookingstatus", "transactionstatus",
                                    "estado", "statut"};

// A column may be found once: a header of "Debit" and "Debit/Credit" has no type column in its
// debit column.
struct Columns {
    std::optional<std::size_t> date, amount, debit, credit, type, check, name, memo, account, status;
    std::size_t count = 0;  // fields of the header row, without empty ones at its end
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
std::optional<Columns> columnsOf(const Row& header, bool utf8) {
    std::vector<std::string> keys;
    keys.reserve(header.fields.size());
    for (const std::string& f : header.fields) keys.push_back(headerKey(f, utf8));
    Columns c;
    c.date = columnOf(keys, dateNames);
    if (!c.date) return std::nullopt;
    c.amount = columnOf(keys, amountNames);
    c.debit = columnOf(keys, debitNames);
    c.credit = columnOf(keys, creditNames);
    if (!c.amount && !c.debit && !c.credit) return std::nullopt;
    // A header that ends in a separator names no column there; its rows end a field sooner.
    c.count = header.fields.size();
    while (c.count > 0 && trimmed(header.fields[c.count - 1]).empty()) --c.count;
    c.type = columnOf(keys, typeNames);
    c.check = columnOf(keys, checkNames);
    c.name = columnOf(keys, nameNames);
    c.memo = columnOf(keys, memoNames);
    c.account = columnOf(keys, accountNames);
    c.status = columnOf(keys, statusNames);
    return c;
}

// What the refusal of an unknown header tells: the names known and the way to name columns.
std::string unknownHeaderMessage() {
    return "a CSV file without a header row naming a date and an amount; the names known are "
           "(case, blanks and punctuation aside, a currency after them passed over): for the date "
           "Date, Posting Date, Booking Date, Completed Date, Transaction Date, Value Date, Datum, "
           "Buchungstag, Valuta, Fecha, Date de valeur; for the amount Amount, Betrag, Importe, "
           "Montant, or Debit and Credit (Withdrawal, Deposit, Soll, Haben, D\xC3\xA9"
           "bit, "
           "Cr\xC3\xA9"
           "dit), signed by a Transaction Type or Debit/Credit column; for the check "
           "number Check Number, Cheque, Number, Reference; for the text Description, Payee, Name, "
           "Memo, Verwendungszweck, Auftraggeber/Empf\xC3\xA4nger, Concepto, Libell\xC3\xA9. "
           "Name the columns of any other file with --columns date=N,amount=N[,debit=N,credit=N,"
           "number=N,text=N,status=N] (counted from 1), and --no-header when it has no header row";
}

// Lines a bank may put above the header (its name, the account, the period).
constexpr std::size_t headerSearchRows = 20;
// How much of the file the search for the header reads.
constexpr std::size_t headerSearchBytes = std::size_t{64} * 1024;

struct Layout {
    char delimiter = ',';
    std::size_t headerRow = 0;
    bool header = true;  // the row at headerRow names the columns
    bool named = false;  // the columns as --columns names them
    Columns columns;
};

std::optional<Layout> findLayout(std::string_view bytes, bool utf8) {
    const std::string_view start = bytes.substr(0, headerSearchBytes);
    for (char delimiter : {',', ';', '\t'}) {
        const Rows rows = splitRows(start, delimiter, headerSearchRows);
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            if (rows.rows[i].fields.size() < 2) continue;
            if (auto columns = columnsOf(rows.rows[i], utf8))
                return Layout{delimiter, i, true, false, *columns};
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

// Whether the file writes its amounts with a decimal comma ("1.234,56", "-12,50"): told by the
// first amount whose last "," or "." has one or two digits after it; a file that never tells
// has a decimal comma when its fields are separated by ";", as where that is the custom.
bool decimalCommaOf(const std::vector<Row>& rows, std::size_t first, const Columns& col, char delimiter) {
    for (std::size_t i = first; i < rows.size(); ++i) {
        for (const auto& c : {col.amount, col.debit, col.credit}) {
            const std::string_view text = trimmed(cell(rows[i], c));
            const std::size_t mark = text.find_last_of(",.");
            if (mark == std::string_view::npos) continue;
            std::size_t digits = 0;
            while (mark + 1 + digits < text.size() &&
                   std::isdigit(static_cast<unsigned char>(text[mark + 1 + digits])))
                ++digits;
            if (digits == 1 || digits == 2) return text[mark] == ',';
        }
    }
    return delimiter == ';';
}

// An amount's text as parseAmount reads it: a currency written before or after it ("EUR",
// "\u20AC") dropped, and with a decimal comma its grouping points, blanks or apostrophes dropped
// and its comma made a point.
std::string writtenAmount(std::string_view text, bool decimalComma) {
    auto currency = [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return std::isalpha(c) || c >= 0x80 || c == ' ';
    };
    while (!text.empty() && currency(text.back())) text.remove_suffix(1);
    while (!text.empty() && currency(text.front())) text.remove_prefix(1);
    if (!decimalComma) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '.' || c == ' ' || c == '\'') continue;
        out += c == ',' ? '.' : c;
    }
    return out;
}

// What a type column's word says of an unsigned amount: -1 money out, 1 money in, 0 neither.
int typeSign(std::string_view text, bool utf8) {
    static constexpr std::array outWords = {
        "debit", "dr",   "d",     "db",        "withdrawal",  "check",  "cheque", "achdebit", "soll",
        "s",     "debe", "cargo", "belastung", "lastschrift", "debito", "sortie", "moneyout", "paidout"};
    static constexpr std::array inWords = {"credit",  "cr",     "c",       "deposit", "achcredit",
                                           "haben",   "h",      "haber",   "abono",   "gutschrift",
                                           "credito", "entree", "moneyin", "paidin",  "dep"};
    const std::string key = headerKey(text, utf8);
    if (key.empty()) return 0;
    if (std::find(outWords.begin(), outWords.end(), key) != outWords.end()) return -1;
    if (std::find(inWords.begin(), inWords.end(), key) != inWords.end()) return 1;
    return 0;
}

// Whether a status column's word says the bank has not booked the row yet ("Pending",
// "Vorgemerkt"), folded as the type words are.
bool isPendingStatus(std::string_view text, bool utf8) {
    static constexpr std::array pendingWords = {"pending",   "vorgemerkt", "pendiente",
                                                "enattente", "authorized", "authorised"};
    const std::string key = headerKey(text, utf8);
    return !key.empty() && std::find(pendingWords.begin(), pendingWords.end(), key) != pendingWords.end();
}

struct AmountStyleOfFile {
    bool decimalComma = false;
    bool utf8 = true;
};

// The amount of a row: its amount column (an unsigned one signed by the type column when there
// is one), or its debit (money out however it is signed) and its credit (money in). Its error
// when a field is no amount.
StatementRead rowAmount(const Row& row, const Columns& col, const AmountStyleOfFile& style,
                        const std::string& at, std::optional<conlib::Cents>& amount) {
    auto parse = [&](std::string_view text) {
        return parseAmount(writtenAmount(text, style.decimalComma), AmountStyle::Written);
    };
    if (col.amount && !trimmed(cell(row, col.amount)).empty()) {
        amount = parse(trimmed(cell(row, col.amount)));
        if (!amount)
            return statementError(
                at + "the amount " + quoted(cell(row, col.amount)) + " is not an amount in cents", row.line);
        // "12.50 DR": a word after the amount may sign it as a type column does.
        const std::string_view text = trimmed(cell(row, col.amount));
        std::size_t word = text.size();
        while (word > 0 && std::isalpha(static_cast<unsigned char>(text[word - 1]))) --word;
        const int sign = col.type ? typeSign(cell(row, col.type), style.utf8) : 0;
        if (amount->count > 0 && (sign < 0 || typeSign(text.substr(word), style.utf8) < 0))
            amount->count = -amount->count;
        return {};
    }
    for (const auto& [c, sign] : {std::pair{col.debit, -1}, std::pair{col.credit, 1}}) {
        const std::string_view text = trimmed(cell(row, c));
        if (text.empty()) continue;
        const std::optional<conlib::Cents> part = parse(text);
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

// What a row's dates tell of the file's order of day and month: a dotted date ("13.04.2009",
// "01.02.2009") is day first, as every bank that writes one does.
struct DateEvidence {
    DayOrderEvidence order;
    bool dottedSeen = false;
};

// One row of items read into item (its day still as written, noted in evidence); its error when
// the row cannot be read.
StatementRead readRow(const Row& row, const Layout& layout, const AmountStyleOfFile& style,
                      Statement& statement, RawItem& item, DateEvidence& evidence) {
    const Columns& col = layout.columns;
    const std::string at = "line " + std::to_string(row.line) + ": ";
    if (row.fields.size() < col.count)
        return statementError(
            "the statement file is not whole: line " + std::to_string(row.line) + " has " +
                std::to_string(row.fields.size()) +
                (layout.named ? " fields, the columns named need " : " fields, its header ") +
                std::to_string(col.count),
            row.line);
    item.item.line = row.line;
    const std::string_view dateText = trimmed(cell(row, col.date));
    const std::optional<WrittenDate> date = parseWrittenDate(dateText);
    if (!date) return statementError(at + "the date " + quoted(dateText) + " is not a date", row.line);
    item.date = *date;
    item.dateText = std::string(dateText);
    evidence.order.note(*date, row.line);
    if (!date->yearFirst && dateText.find('.') != std::string_view::npos) evidence.dottedSeen = true;

    std::optional<conlib::Cents> amount;
    if (StatementRead refused = rowAmount(row, col, style, at, amount); !refused.ok()) return refused;
    if (!amount) return statementError(at + "a row without an amount", row.line);
    item.item.amount = *amount;
    item.item.checkNumber = checkNumberOf(cell(row, col.check));
    item.item.name = statementText(cell(row, col.name), style.utf8);
    item.item.memo = statementText(cell(row, col.memo), style.utf8);
    item.item.pending = isPendingStatus(cell(row, col.status), style.utf8);
    item.account = accountIndex(statement.accounts, statementText(cell(row, col.account), style.utf8));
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

// The rows of the file below its header, read as layout says.
StatementRead readLaidOut(std::string_view bytes, DayOrder order, const Layout& layout, bool utf8) {
    const Rows rows = splitRows(bytes, layout.delimiter, static_cast<std::size_t>(-1));
    if (rows.unclosedLine != 0)
        return statementError("the statement file is not whole: the quoted field that starts on line " +
                                  std::to_string(rows.unclosedLine) + " has no closing quote",
                              rows.unclosedLine);
    const std::size_t first = layout.header ? layout.headerRow + 1 : layout.headerRow;
    const AmountStyleOfFile style{decimalCommaOf(rows.rows, first, layout.columns, layout.delimiter), utf8};
    StatementRead r;
    r.statement.format = StatementFormat::Csv;
    std::vector<RawItem> raw;
    DateEvidence evidence;
    for (std::size_t i = first; i < rows.rows.size(); ++i) {
        const Row& row = rows.rows[i];
        if (blankRow(row)) continue;
        RawItem item;
        if (StatementRead refused = readRow(row, layout, style, r.statement, item, evidence); !refused.ok())
            return refused;
        raw.push_back(std::move(item));
    }
    // A file of no items is still the statement of one account.
    if (r.statement.accounts.empty())
        r.statement.accounts.push_back(StatementAccount{"", "", AccountKind::Bank, {}, {}, {}});

    if (order == DayOrder::FromFile && evidence.dottedSeen && !evidence.order.monthFirstSeen)
        order = DayOrder::DayFirst;
    // A file whose dates never settle the order is refused below, unless it was given.
    if (StatementRead refused = settleDayOrder(order, evidence.order, DayOrder::FromFile); !refused.ok())
        return refused;
    if (StatementRead refused = postItems(raw, order, r.statement); !refused.ok()) return refused;
    return r;
}

std::string_view withoutBom(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return bytes;
}

// The separator of a file whose columns are named: the one that splits its first rows into the
// most fields.
char delimiterOf(std::string_view bytes) {
    const std::string_view start = bytes.substr(0, headerSearchBytes);
    char best = ',';
    std::size_t most = 0;
    for (char delimiter : {',', ';', '\t'}) {
        for (const Row& row : splitRows(start, delimiter, 3).rows) {
            if (row.fields.size() > most) {
                most = row.fields.size();
                best = delimiter;
            }
        }
    }
    return best;
}

}  // namespace

bool looksLikeCsv(std::string_view bytes) {
    bytes = withoutBom(bytes);
    return findLayout(bytes, isUtf8(bytes.substr(0, headerSearchBytes))).has_value();
}

StatementRead readCsv(std::string_view bytes, DayOrder order) {
    bytes = withoutBom(bytes);
    const bool utf8 = isUtf8(bytes);
    const std::optional<Layout> layout = findLayout(bytes, utf8);
    if (!layout) return statementError(unknownHeaderMessage());
    return readLaidOut(bytes, order, *layout, utf8);
}

StatementRead readCsv(std::string_view bytes, DayOrder order, const CsvColumns& columns) {
    bytes = withoutBom(bytes);
    Layout layout;
    layout.delimiter = delimiterOf(bytes);
    layout.header = columns.header;
    layout.named = true;
    Columns& c = layout.columns;
    c.date = columns.date;
    c.amount = columns.amount;
    c.debit = columns.debit;
    c.credit = columns.credit;
    c.check = columns.number;
    c.name = columns.text;
    c.status = columns.status;
    for (const auto& at : {c.date, c.amount, c.debit, c.credit, c.check, c.name, c.status})
        if (at) c.count = std::max(c.count, *at + 1);
    return readLaidOut(bytes, order, layout, isUtf8(bytes));
}

std::optional<CsvColumns> parseCsvColumns(std::string_view text, std::string& error) {
    CsvColumns out;
    bool dateSeen = false;
    std::vector<std::string> seen;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t equals = part.find('=');
        const std::string name(trimmed(part.substr(0, equals)));
        const std::string_view number =
            equals == std::string_view::npos ? std::string_view() : trimmed(part.substr(equals + 1));
        if (number.empty() || number.size() > 3 ||
            number.find_first_not_of("0123456789") != std::string_view::npos || number == "0" ||
            number.front() == '0') {
            error = "--columns takes name=N with N a column counted from 1, not '" + std::string(part) + "'";
            return std::nullopt;
        }
        const std::size_t column = static_cast<std::size_t>(std::stoi(std::string(number))) - 1;
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            error = "--columns names the " + name + " column twice";
            return std::nullopt;
        }
        seen.push_back(name);
        if (name == "date") {
            out.date = column;
            dateSeen = true;
        } else if (name == "amount") {
            out.amount = column;
        } else if (name == "debit") {
            out.debit = column;
        } else if (name == "credit") {
            out.credit = column;
        } else if (name == "number") {
            out.number = column;
        } else if (name == "text") {
            out.text = column;
        } else if (name == "status") {
            out.status = column;
        } else {
            error =
                "--columns knows date, amount, debit, credit, number, text and status, not '" + name + "'";
            return std::nullopt;
        }
    }
    if (!dateSeen || (!out.amount && !out.debit && !out.credit)) {
        error = "--columns needs date=N and amount=N (or debit=N and credit=N)";
        return std::nullopt;
    }
    return out;
}

}  // namespace statements
