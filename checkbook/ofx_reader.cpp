#include "checkbook/ofx_reader.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "checkbook/statement_text.h"

namespace checkbook {

namespace {

// One element of the file: an aggregate (with children) or an element with a value.
struct Element {
    std::string name;   // in capitals
    std::string value;  // UTF-8, as written (entities and CDATA resolved)
    std::vector<std::size_t> children;
    int line = 0;
    bool closed = false;  // its own end tag was read
};

// The aggregates the reader looks into and those around them. They stay aggregates even when a
// bank leaves one open; any other element left open held no value, so what follows it belongs
// to its parent.
constexpr std::string_view knownAggregates[] = {"OFX",
                                                "SIGNONMSGSRSV1",
                                                "SONRS",
                                                "STATUS",
                                                "FI",
                                                "BANKMSGSRSV1",
                                                "STMTTRNRS",
                                                "STMTRS",
                                                "BANKACCTFROM",
                                                "BANKACCTTO",
                                                "BANKTRANLIST",
                                                "STMTTRN",
                                                "PAYEE",
                                                "LEDGERBAL",
                                                "AVAILBAL",
                                                "BALLIST",
                                                "BAL",
                                                "CURRENCY",
                                                "ORIGCURRENCY",
                                                "CREDITCARDMSGSRSV1",
                                                "CCSTMTTRNRS",
                                                "CCSTMTRS",
                                                "CCACCTFROM",
                                                "CCACCTTO",
                                                "INVSTMTMSGSRSV1",
                                                "INVSTMTTRNRS",
                                                "INVSTMTRS",
                                                "INVACCTFROM",
                                                "INVTRANLIST",
                                                "SIGNUPMSGSRSV1"};

bool isKnownAggregate(std::string_view name) {
    return std::find(std::begin(knownAggregates), std::end(knownAggregates), name) !=
           std::end(knownAggregates);
}

// The aggregates without whose closing tags a file is not whole.
bool mustBeClosed(std::string_view name) {
    return name == "OFX" || name == "STMTRS" || name == "CCSTMTRS" || name == "BANKTRANLIST";
}

struct Tree {
    std::vector<Element> elements;  // 0 is the document around everything
    // The first of the aggregates that must be closed that was not: closed by the end tag of
    // one around it, or open at the end of the file (0: none).
    std::size_t unclosed = 0;
};

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Text between tags as UTF-8, with the character entities of SGML and XML resolved; an entity
// the reader does not know is kept as written.
std::string decodeText(std::string_view raw, bool utf8) {
    std::string text = toUtf8(raw, utf8);
    if (text.find('&') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t semi = text.find(';', i);
        if (semi == std::string::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        const std::string_view name = std::string_view(text).substr(i + 1, semi - i - 1);
        std::optional<char32_t> cp;
        if (name == "amp")
            cp = '&';
        else if (name == "lt")
            cp = '<';
        else if (name == "gt")
            cp = '>';
        else if (name == "quot")
            cp = '"';
        else if (name == "apos")
            cp = '\'';
        else if (name == "nbsp")
            cp = 0xA0;
        else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            char32_t v = 0;
            bool good = !digits.empty();
            for (char c : digits) {
                const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : hex && std::isxdigit(static_cast<unsigned char>(c))
                                  ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                  : -1;
                if (d < 0) good = false;
                if (!good) break;
                v = v * (hex ? 16 : 10) + static_cast<char32_t>(d);
            }
            if (good) cp = v;
        }
        if (!cp) {
            out += '&';
            continue;
        }
        appendUtf8(out, *cp);
        i = semi;
    }
    return out;
}

// Builds the tree of elements from the first "<" on. An element whose start tag is followed by
// text holds that text as its value, whether or not an end tag follows (SGML leaves it out);
// one followed by another tag is an aggregate.
Tree parseTree(std::string_view s, bool utf8) {
    Tree t;
    t.elements.emplace_back();
    std::vector<std::size_t> open{0};
    std::unordered_map<std::string, int> openCount;
    std::optional<std::size_t> pending;  // an element just started, not yet known to be either
    std::string text;                    // what followed pending's start tag
    bool fileClosed = false;

    int line = 1;
    std::size_t counted = 0;
    auto lineAt = [&](std::size_t pos) {
        line += static_cast<int>(std::count(s.begin() + static_cast<std::ptrdiff_t>(counted),
                                            s.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
        counted = pos;
        return line;
    };
    auto push = [&](std::size_t e) {
        open.push_back(e);
        ++openCount[t.elements[e].name];
    };
    // Takes the element on top off the stack without its end tag.
    auto closeTop = [&](bool byOwnTag) {
        const std::size_t e = open.back();
        open.pop_back();
        --openCount[t.elements[e].name];
        if (byOwnTag) {
            t.elements[e].closed = true;
            return;
        }
        if (isKnownAggregate(t.elements[e].name)) {
            if (mustBeClosed(t.elements[e].name) && t.unclosed == 0) t.unclosed = e;
            return;
        }
        // An element left open with no value: what it seemed to hold follows it in its parent.
        std::vector<std::size_t> moved = std::move(t.elements[e].children);
        t.elements[e].children.clear();
        auto& siblings = t.elements[open.back()].children;
        siblings.insert(siblings.end(), moved.begin(), moved.end());
    };
    // The element just started is an aggregate when nothing but whitespace followed it before
    // the next start tag; otherwise it holds the text as its value.
    auto settlePending = [&](bool beforeStartTag) {
        if (!pending) return;
        const std::size_t e = *pending;
        pending.reset();
        if (trimmed(text).empty() && beforeStartTag) {
            push(e);
        } else {
            t.elements[e].value = std::move(text);
        }
        text.clear();
    };
    auto startElement = [&](std::string name, int at, bool selfClosing) {
        settlePending(true);
        // No element holds one of its own name: an open one of that name ends here.
        if (openCount[name] > 0) {
            while (open.size() > 1 && t.elements[open.back()].name != name) closeTop(false);
            if (open.size() > 1) closeTop(false);
        }
        const std::size_t e = t.elements.size();
        t.elements.push_back(Element{std::move(name), {}, {}, at, selfClosing});
        t.elements[open.back()].children.push_back(e);
        if (selfClosing) return;
        if (isKnownAggregate(t.elements[e].name))
            push(e);
        else
            pending = e;
    };
    auto endElement = [&](const std::string& name) {
        if (pending) {
            const std::size_t e = *pending;
            const bool own = t.elements[e].name == name;
            settlePending(false);
            if (own) {
                t.elements[e].closed = true;
                return;
            }
        }
        if (openCount[name] <= 0) return;  // an end tag of nothing open: passed over
        while (t.elements[open.back()].name != name) closeTop(false);
        closeTop(true);
        if (name == "OFX" && open.size() == 1) fileClosed = true;
    };

    std::size_t pos = s.find('<');
    while (pos != std::string_view::npos && pos < s.size() && !fileClosed) {
        const std::string_view rest = s.substr(pos);
        std::size_t next = std::string_view::npos;  // where the text after this token starts
        if (rest.starts_with("<!--")) {
            const std::size_t end = rest.find("-->", 4);
            next = end == std::string_view::npos ? s.size() : pos + end + 3;
        } else if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = rest.find("]]>", 9);
            const std::string_view raw =
                rest.substr(9, end == std::string_view::npos ? std::string_view::npos : end - 9);
            if (pending) text += toUtf8(raw, utf8);
            next = end == std::string_view::npos ? s.size() : pos + end + 3;
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            const std::size_t end = rest.find('>');
            next = end == std::string_view::npos ? s.size() : pos + end + 1;
        } else if (rest.size() >= 2 &&
                   (rest[1] == '/' || std::isalpha(static_cast<unsigned char>(rest[1])))) {
            const std::size_t end = rest.find('>');
            if (end == std::string_view::npos) break;  // cut off inside a tag
            const bool closing = rest[1] == '/';
            std::string_view inside = rest.substr(closing ? 2 : 1, end - (closing ? 2 : 1));
            const bool selfClosing = !closing && inside.ends_with('/');
            if (selfClosing) inside.remove_suffix(1);
            const std::size_t nameEnd = inside.find_first_of(" \t\r\n");
            const std::string name = upper(trimmed(inside.substr(0, nameEnd)));
            const int at = lineAt(pos);
            if (closing)
                endElement(name);
            else if (!name.empty())
                startElement(name, at, selfClosing);
            next = pos + end + 1;
        } else {
            // A "<" that starts no tag is text.
            if (pending) text += '<';
            next = pos + 1;
        }
        const std::size_t tag = next >= s.size() ? std::string_view::npos : s.find('<', next);
        const std::size_t textEnd = tag == std::string_view::npos ? s.size() : tag;
        if (pending && next < textEnd) text += decodeText(s.substr(next, textEnd - next), utf8);
        pos = tag;
    }
    settlePending(false);
    while (open.size() > 1) closeTop(false);
    return t;
}

const Element* childNamed(const Tree& t, const Element& e, std::string_view name) {
    for (std::size_t c : e.children)
        if (t.elements[c].name == name) return &t.elements[c];
    return nullptr;
}

std::string_view valueOf(const Tree& t, const Element& e, std::string_view name) {
    const Element* c = childNamed(t, e, name);
    return c ? std::string_view(c->value) : std::string_view();
}

// A value as a message quotes it: one line, not too long.
std::string quoted(std::string_view value) {
    std::string text = statementText(value, true);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return "\"" + text + "\"";
}

std::string notWhole(const Element& e) {
    if (e.name == "OFX") return "the statement file is not whole: it ends before </OFX>";
    const std::string what = e.name == "BANKTRANLIST" ? "the transaction list" : "the statement";
    return "the statement file is not whole: " + what + " that starts on line " + std::to_string(e.line) +
           " has no </" + e.name + ">";
}

// One STMTTRN; an error message when it cannot be used.
std::string readItem(const Tree& t, const Element& trn, StatementItem& item) {
    const std::string at = "line " + std::to_string(trn.line) + ": ";
    item.line = trn.line;
    const Element* posted = childNamed(t, trn, "DTPOSTED");
    if (!posted) return at + "a transaction without its posted date (DTPOSTED)";
    const std::optional<OfxDateTime> when = parseOfxDate(posted->value);
    if (!when) return at + "the posted date " + quoted(posted->value) + " is not a date";
    item.posted = when->day;
    item.postedInstant = when->instant;
    const Element* amount = childNamed(t, trn, "TRNAMT");
    if (!amount) return at + "a transaction without its amount (TRNAMT)";
    const std::optional<conlib::Cents> cents = parseAmount(amount->value, AmountStyle::Ofx);
    if (!cents) return at + "the amount " + quoted(amount->value) + " is not an amount in cents";
    item.amount = *cents;
    item.checkNumber = checkNumberOf(valueOf(t, trn, "CHECKNUM"));
    const Element* name = childNamed(t, trn, "NAME");
    if (!name) {
        if (const Element* payee = childNamed(t, trn, "PAYEE")) name = childNamed(t, *payee, "NAME");
    }
    if (name) item.name = statementText(name->value, true);
    item.memo = statementText(valueOf(t, trn, "MEMO"), true);
    item.id = statementText(valueOf(t, trn, "FITID"), true);
    return {};
}

// One STMTRS or CCSTMTRS; an error message when it cannot be used.
std::string readAccount(const Tree& t, const Element& stmt, StatementAccount& account) {
    if (!stmt.closed) return notWhole(stmt);
    const bool card = stmt.name == "CCSTMTRS";
    account.kind = card ? AccountKind::CreditCard : AccountKind::Bank;
    if (const Element* from = childNamed(t, stmt, card ? "CCACCTFROM" : "BANKACCTFROM")) {
        account.id = statementText(valueOf(t, *from, "ACCTID"), true);
        account.type = card ? "CREDITCARD" : statementText(valueOf(t, *from, "ACCTTYPE"), true);
    }
    if (const Element* list = childNamed(t, stmt, "BANKTRANLIST")) {
        if (!list->closed) return notWhole(*list);
        for (std::size_t c : list->children) {
            if (t.elements[c].name != "STMTTRN") continue;
            StatementItem item;
            if (std::string error = readItem(t, t.elements[c], item); !error.empty()) return error;
            account.items.push_back(std::move(item));
        }
    }
    if (const Element* ledger = childNamed(t, stmt, "LEDGERBAL")) {
        const std::string_view amount = valueOf(t, *ledger, "BALAMT");
        const std::optional<conlib::Cents> cents = parseAmount(amount, AmountStyle::Ofx);
        if (!cents)
            return "line " + std::to_string(ledger->line) + ": the ledger balance " + quoted(amount) +
                   " is not an amount in cents";
        account.ledgerBalance = cents;
        if (const auto asOf = parseOfxDate(valueOf(t, *ledger, "DTASOF")))
            account.ledgerBalanceDay = asOf->day;
    }
    return {};
}

// Every statement inside the root, in the order of the file; one account each, or one for
// several statements of the same account.
StatementRead collect(const Tree& t, const Element& root) {
    StatementRead r;
    std::vector<std::size_t> todo(root.children.rbegin(), root.children.rend());
    while (!todo.empty()) {
        const Element& e = t.elements[todo.back()];
        todo.pop_back();
        if (e.name == "STMTRS" || e.name == "CCSTMTRS") {
            StatementAccount account;
            if (std::string error = readAccount(t, e, account); !error.empty())
                return statementError(error, e.line);
            auto same = std::find_if(
                r.statement.accounts.begin(), r.statement.accounts.end(),
                [&](const StatementAccount& a) { return a.id == account.id && a.kind == account.kind; });
            if (same == r.statement.accounts.end()) {
                r.statement.accounts.push_back(std::move(account));
            } else {
                same->items.insert(same->items.end(), account.items.begin(), account.items.end());
                if (account.ledgerBalance) {
                    same->ledgerBalance = account.ledgerBalance;
                    same->ledgerBalanceDay = account.ledgerBalanceDay;
                }
            }
            continue;
        }
        todo.insert(todo.end(), e.children.rbegin(), e.children.rend());
    }
    return r;
}

}  // namespace

StatementRead readOfx(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const Tree t = parseTree(bytes, isUtf8(bytes));
    const Element* root = childNamed(t, t.elements[0], "OFX");
    if (!root) return statementError("an OFX file without its <OFX> element");
    if (!root->closed) return statementError(notWhole(*root));
    if (t.unclosed != 0) return statementError(notWhole(t.elements[t.unclosed]), t.elements[t.unclosed].line);
    return collect(t, *root);
}

}  // namespace checkbook
