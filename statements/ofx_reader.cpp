#include "statements/ofx_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "statements/statement_text.h"

namespace statements {

namespace {

// One element of the file: an aggregate (with children) or an element with a value. Children
// are a list through their indices (0: none; the document, element 0, is nobody's child). Names
// and values live in the tree, so that an element is a few numbers.
struct Element {
    std::uint32_t name = 0;                      // index in the tree's names
    std::uint32_t valueAt = 0, valueLength = 0;  // in the tree's texts
    std::uint32_t firstChild = 0, lastChild = 0, nextSibling = 0;
    int line = 0;
    bool closed = false;     // its own end tag was read
    bool aggregate = false;  // one of the known aggregates
};

// The aggregates the reader looks into and those around them, in sorted order. They stay
// aggregates even when a bank leaves one open; any other element left open held no value, so
// what follows it belongs to its parent.
constexpr std::string_view knownAggregates[] = {
    "AVAILBAL",       "BAL",        "BALLIST",     "BANKACCTFROM",    "BANKACCTTO",  "BANKMSGSRSV1",
    "BANKTRANLIST",   "CCACCTFROM", "CCACCTTO",    "CCSTMTRS",        "CCSTMTTRNRS", "CREDITCARDMSGSRSV1",
    "CURRENCY",       "FI",         "INVACCTFROM", "INVSTMTMSGSRSV1", "INVSTMTRS",   "INVSTMTTRNRS",
    "INVTRANLIST",    "LEDGERBAL",  "OFX",         "ORIGCURRENCY",    "PAYEE",       "SIGNONMSGSRSV1",
    "SIGNUPMSGSRSV1", "SONRS",      "STATUS",      "STMTRS",          "STMTTRN",     "STMTTRNRS"};
static_assert(std::is_sorted(std::begin(knownAggregates), std::end(knownAggregates)));

bool isKnownAggregate(std::string_view name) {
    return std::binary_search(std::begin(knownAggregates), std::end(knownAggregates), name);
}

// The aggregates without whose closing tags a file is not whole.
bool mustBeClosed(std::string_view name) {
    return name == "OFX" || name == "STMTRS" || name == "CCSTMTRS" || name == "BANKTRANLIST";
}

// Statements nest a few levels deep; a file nested deeper than this is no statement.
constexpr std::size_t maxDepth = 64;

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The names of a file's elements, each kept once in capitals and known by its number; a name
// is found again from the bytes of a tag in any case, without a copy.
struct Names {
    static constexpr std::uint32_t none = UINT32_MAX;
    std::vector<std::string> names{""};
    std::vector<bool> aggregate{false};
    std::vector<std::uint32_t> slots = std::vector<std::uint32_t>(256, none);

    // A hash of a name whatever its case, from its length and three of its letters: a file
    // has few names, and the slot is checked against the name anyway.
    static std::size_t hashOf(std::string_view raw) {
        if (raw.empty()) return 0;
        const auto at = [&](std::size_t i) { return static_cast<std::size_t>(upperAscii(raw[i])); };
        return raw.size() * 131 + at(0) * 31 + at(raw.size() / 2) * 7 + at(raw.size() - 1);
    }
    static bool sameName(std::string_view capitals, std::string_view raw) {
        if (capitals == raw) return true;
        if (capitals.size() != raw.size()) return false;
        for (std::size_t i = 0; i < raw.size(); ++i)
            if (capitals[i] != upperAscii(raw[i])) return false;
        return true;
    }
    // The slot of a name: where it is, or the free one where it goes.
    std::size_t slotOf(std::string_view raw) const {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = hashOf(raw) & mask;; i = (i + 1) & mask)
            if (slots[i] == none || sameName(names[slots[i]], raw)) return i;
    }
    // Names as last written, by their first eight bytes and their length: a statement repeats
    // a few tags, written the same way, thousands of times.
    struct Seen {
        std::uint64_t head = 0;
        std::size_t length = SIZE_MAX;
        std::uint32_t id = 0;
    };
    std::array<Seen, 64> seen{};

    // The number of a name as written in a tag, the same whatever its case; new names are added.
    std::uint32_t intern(std::string_view raw) {
        std::uint64_t head = 0;
        std::memcpy(&head, raw.data(), std::min<std::size_t>(raw.size(), sizeof head));
        Seen& last = seen[((head ^ raw.size()) * 0x9E3779B97F4A7C15ull) >> 58];
        if (last.length == raw.size() && last.head == head &&
            (raw.size() <= sizeof head || std::string_view(names[last.id]).substr(8) == raw.substr(8)))
            return last.id;
        const std::uint32_t id = lookUp(raw);
        last = Seen{head, raw.size(), id};
        return id;
    }

    std::uint32_t lookUp(std::string_view raw) {
        std::size_t slot = slotOf(raw);
        if (slots[slot] != none) return slots[slot];
        if (names.size() * 2 >= slots.size()) {
            std::vector<std::uint32_t> old =
                std::exchange(slots, std::vector<std::uint32_t>(slots.size() * 2, none));
            for (std::uint32_t id : old)
                if (id != none) slots[slotOf(names[id])] = id;
            slot = slotOf(raw);
        }
        const auto id = static_cast<std::uint32_t>(names.size());
        std::string name(raw);
        for (char& c : name) c = upperAscii(c);
        aggregate.push_back(isKnownAggregate(name));
        names.push_back(std::move(name));
        slots[slot] = id;
        return id;
    }
    // The number of a name in capitals, none when no element has it.
    std::uint32_t find(std::string_view capitals) const {
        const std::uint32_t id = slots[slotOf(capitals)];
        return id;
    }
};

// The numbers of the names the reader looks for.
struct Known {
    std::uint32_t ofx, stmtrs, ccstmtrs, bankacctfrom, ccacctfrom, acctid, accttype, banktranlist, stmttrn,
        dtposted, trnamt, checknum, name, payee, memo, fitid, ledgerbal, balamt, dtasof, dtend;
    explicit Known(const Names& n)
        : ofx(n.find("OFX")),
          stmtrs(n.find("STMTRS")),
          ccstmtrs(n.find("CCSTMTRS")),
          bankacctfrom(n.find("BANKACCTFROM")),
          ccacctfrom(n.find("CCACCTFROM")),
          acctid(n.find("ACCTID")),
          accttype(n.find("ACCTTYPE")),
          banktranlist(n.find("BANKTRANLIST")),
          stmttrn(n.find("STMTTRN")),
          dtposted(n.find("DTPOSTED")),
          trnamt(n.find("TRNAMT")),
          checknum(n.find("CHECKNUM")),
          name(n.find("NAME")),
          payee(n.find("PAYEE")),
          memo(n.find("MEMO")),
          fitid(n.find("FITID")),
          ledgerbal(n.find("LEDGERBAL")),
          balamt(n.find("BALAMT")),
          dtasof(n.find("DTASOF")),
          dtend(n.find("DTEND")) {}
};

struct Tree {
    std::vector<Element> elements;  // 0 is the document around everything
    Names names;
    std::string texts;  // the values, UTF-8, one after the other
    // The first of the aggregates that must be closed that was not: closed by the end tag of
    // one around it, or open at the end of the file (0: none).
    std::size_t unclosed = 0;
    std::string error;  // a file that is no tree of elements

    std::string_view nameOf(const Element& e) const { return names.names[e.name]; }
    std::string_view valueOf(const Element& e) const {
        return std::string_view(texts).substr(e.valueAt, e.valueLength);
    }
};

// The character a numeric reference names ("#65", "#x41"); none when its digits are no number.
std::optional<char32_t> numericEntity(std::string_view name) {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    char32_t v = 0;
    for (char c : digits) {
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : hex && std::isxdigit(static_cast<unsigned char>(c))
                          ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                          : -1;
        if (d < 0) return std::nullopt;
        v = v * (hex ? 16 : 10) + static_cast<char32_t>(d);
    }
    return v;
}

// The character an entity between "&" and ";" names; none for one the reader does not know.
std::optional<char32_t> entityValue(std::string_view name) {
    constexpr std::pair<std::string_view, char32_t> named[] = {{"amp", '&'},  {"lt", '<'},    {"gt", '>'},
                                                               {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
    for (const auto& [entity, cp] : named)
        if (name == entity) return cp;
    if (name.size() >= 2 && name[0] == '#') return numericEntity(name);
    return std::nullopt;
}

// Appends UTF-8 text with its entities resolved; one the reader does not know is kept as written.
void appendResolved(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t semi = text.find(';', i);
        const std::optional<char32_t> cp = semi == std::string_view::npos || semi - i > 10
                                               ? std::nullopt
                                               : entityValue(text.substr(i + 1, semi - i - 1));
        if (!cp) {
            out += '&';
            continue;
        }
        appendUtf8(out, *cp);
        i = semi;
    }
}

// Appends text between tags as UTF-8, with the character entities of SGML and XML resolved; an
// entity the reader does not know is kept as written.
void appendText(std::string& out, std::string_view raw, bool utf8) {
    const bool plain = utf8 || std::all_of(raw.begin(), raw.end(),
                                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (plain && raw.find('&') == std::string_view::npos) {
        out += raw;  // a UTF-8 file's text between tags is UTF-8 already
        return;
    }
    const std::string text = toUtf8(raw, utf8);
    if (text.find('&') == std::string::npos) {
        out += text;
        return;
    }
    appendResolved(out, text);
}

// Where the lines of a file end, found once; tags come in order, so a line number is a step on
// from the last one asked for.
class LineCounter {
public:
    explicit LineCounter(std::string_view s) {
        for (const char* at = s.data(); (at = static_cast<const char*>(std::memchr(
                                             at, '\n', static_cast<std::size_t>(s.data() + s.size() - at))));
             ++at)
            lineEnds_.push_back(static_cast<std::size_t>(at - s.data()));
    }
    // The line of the byte at pos, from 1; pos is never before the one last asked for.
    int lineAt(std::size_t pos) {
        while (linesBefore_ < lineEnds_.size() && lineEnds_[linesBefore_] < pos) ++linesBefore_;
        return static_cast<int>(linesBefore_) + 1;
    }

private:
    std::vector<std::size_t> lineEnds_;
    std::size_t linesBefore_ = 0;
};

// The next byte c at or after from in s (s.size() when there is none): the spans between tags
// are short, shorter than a call to memchr is worth.
std::size_t findByte(std::string_view s, std::size_t from, char c) {
    // Eight bytes at a time: a byte equal to c makes a zero byte of word ^ pattern.
    const std::uint64_t pattern = 0x0101010101010101ull * static_cast<unsigned char>(c);
    while (from + 8 <= s.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, s.data() + from, 8);
        word ^= pattern;
        if (((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0) break;
        from += 8;
    }
    while (from < s.size() && s[from] != c) ++from;
    return from;
}

// A tag's name and kind, from the bytes between its "<" and ">".
struct Tag {
    std::string_view name;
    bool closing = false, selfClosing = false;
};

Tag tagOf(std::string_view tag) {
    Tag out;
    out.closing = tag[1] == '/';
    std::string_view inside = tag.substr(out.closing ? 2 : 1, tag.size() - (out.closing ? 2 : 1));
    out.selfClosing = !out.closing && inside.ends_with('/');
    if (out.selfClosing) inside.remove_suffix(1);
    std::size_t nameEnd = 0;  // a tag's name ends at a blank, as XML's attributes follow one
    while (nameEnd < inside.size() && inside[nameEnd] != ' ' && inside[nameEnd] != '\t' &&
           inside[nameEnd] != '\r' && inside[nameEnd] != '\n')
        ++nameEnd;
    out.name = trimmed(inside.substr(0, nameEnd));
    return out;
}

// The tree being built, tag by tag: the elements open around the next one, and the element just
// started while it is not yet known to be an aggregate or to hold a value.
class TreeBuilder {
public:
    TreeBuilder(std::string_view s, bool utf8) : s_(s), utf8_(utf8), lines_(s) {
        t_.elements.emplace_back();
        t_.elements.reserve(s.size() / 12 + 1);
        t_.texts.reserve(s.size() / 2);
        ofx_ = t_.names.intern("OFX");
    }

    // Reads every token from the first "<" on, up to the end of the root or the first error.
    Tree build() && {
        const std::string_view s = s_;  // a local the compiler need not read again after each store
        std::size_t pos = s.find('<');
        while (pos != std::string_view::npos && pos < s.size() && !fileClosed_ && t_.error.empty()) {
            const std::size_t next = readToken(pos);
            if (next == std::string_view::npos) break;  // cut off inside a tag
            const std::size_t textEnd = next >= s.size() ? s.size() : findByte(s, next, '<');
            if (pending_ != 0 && next < textEnd) appendText(t_.texts, s.substr(next, textEnd - next), utf8_);
            pos = textEnd == s.size() ? std::string_view::npos : textEnd;
        }
        settlePending(false);
        while (open_.size() > 1) closeTop(false);
        return std::move(t_);
    }

private:
    // The token at pos (a "<"); where the text after it starts, npos when a tag is cut off.
    std::size_t readToken(std::size_t pos) {
        const std::string_view rest = s_.substr(pos);
        const auto second = rest.size() >= 2 ? static_cast<unsigned char>(rest[1]) : 0;
        if (second == '/' || (second >= 'A' && second <= 'Z') || (second >= 'a' && second <= 'z'))
            return readTag(pos);
        if (rest.starts_with("<!--")) return pastMarker(pos, "-->", 4);
        if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = rest.find("]]>", 9);
            const std::string_view raw =
                rest.substr(9, end == std::string_view::npos ? std::string_view::npos : end - 9);
            if (pending_ != 0) t_.texts += toUtf8(raw, utf8_);
            return end == std::string_view::npos ? s_.size() : pos + end + 3;
        }
        if (rest.starts_with("<?") || rest.starts_with("<!")) return pastMarker(pos, ">", 0);
        // A "<" that starts no tag is text.
        if (pending_ != 0) t_.texts += '<';
        return pos + 1;
    }

    // Past the first marker at or after pos + from; the end of the file when there is none.
    std::size_t pastMarker(std::size_t pos, std::string_view marker, std::size_t from) const {
        const std::size_t end = s_.substr(pos).find(marker, from);
        return end == std::string_view::npos ? s_.size() : pos + end + marker.size();
    }

    // A start or end tag at pos; where the text after it starts, npos when it is cut off.
    std::size_t readTag(std::size_t pos) {
        const std::size_t close = findByte(s_, pos, '>');
        if (close == s_.size()) return std::string_view::npos;
        const Tag tag = tagOf(s_.substr(pos, close - pos));
        if (tag.closing) {
            // Most end tags close the element just started: its name needs no look-up.
            const bool ownTag = pending_ != 0 && Names::sameName(t_.nameOf(t_.elements[pending_]), tag.name);
            endElement(ownTag ? t_.elements[pending_].name : t_.names.intern(tag.name));
        } else if (!tag.name.empty()) {
            const int at = lines_.lineAt(pos);
            startElement(t_.names.intern(tag.name), at, tag.selfClosing);
        }
        return close + 1;
    }

    void addChild(std::size_t parent, std::size_t child) {
        Element& p = t_.elements[parent];
        const auto c = static_cast<std::uint32_t>(child);
        if (p.lastChild != 0)
            t_.elements[p.lastChild].nextSibling = c;
        else
            p.firstChild = c;
        p.lastChild = c;
    }
    std::uint32_t& countOf(std::uint32_t name) {
        if (name >= openOfName_.size()) openOfName_.resize(name + 1, 0);
        return openOfName_[name];
    }
    // Where on the stack an element of that name is open (0: nowhere).
    std::size_t openAt(std::uint32_t name) {
        if (countOf(name) == 0) return 0;
        for (std::size_t k = open_.size(); k-- > 1;)
            if (t_.elements[open_[k]].name == name) return k;
        return 0;
    }
    void push(std::size_t e) {
        if (open_.size() > maxDepth && t_.error.empty())
            t_.error = "elements nested more than " + std::to_string(maxDepth) + " deep on line " +
                       std::to_string(t_.elements[e].line);
        open_.push_back(e);
        ++countOf(t_.elements[e].name);
    }
    // Takes the element on top off the stack, by its own end tag or without it.
    void closeTop(bool byOwnTag) {
        const std::size_t e = open_.back();
        open_.pop_back();
        --countOf(t_.elements[e].name);
        Element& el = t_.elements[e];
        if (byOwnTag) {
            el.closed = true;
            return;
        }
        if (el.aggregate) {
            if (mustBeClosed(t_.nameOf(el)) && t_.unclosed == 0) t_.unclosed = e;
            return;
        }
        // An element left open with no value: what it seemed to hold follows it in its parent,
        // whose last child it is.
        if (el.firstChild == 0) return;
        el.nextSibling = el.firstChild;
        t_.elements[open_.back()].lastChild = el.lastChild;
        el.firstChild = el.lastChild = 0;
    }
    // The element just started is an aggregate when nothing but whitespace followed it before
    // the next start tag; otherwise it holds the text as its value.
    void settlePending(bool beforeStartTag) {
        if (pending_ == 0) return;
        const std::size_t e = pending_;
        pending_ = 0;
        if (beforeStartTag && trimmed(std::string_view(t_.texts).substr(pendingText_)).empty()) {
            t_.texts.resize(pendingText_);
            push(e);
        } else {
            t_.elements[e].valueAt = static_cast<std::uint32_t>(pendingText_);
            t_.elements[e].valueLength = static_cast<std::uint32_t>(t_.texts.size() - pendingText_);
        }
    }
    void startElement(std::uint32_t name, int at, bool selfClosing) {
        settlePending(true);
        // No element holds one of its own name: an open one of that name ends here.
        if (const std::size_t k = openAt(name); k != 0)
            while (open_.size() > k) closeTop(false);
        const std::size_t e = t_.elements.size();
        const bool aggregate = t_.names.aggregate[name];
        t_.elements.push_back(Element{name, 0, 0, 0, 0, 0, at, selfClosing, aggregate});
        addChild(open_.back(), e);
        if (selfClosing) return;
        if (aggregate) {
            push(e);
        } else {
            pending_ = e;
            pendingText_ = t_.texts.size();
        }
    }
    void endElement(std::uint32_t name) {
        if (pending_ != 0) {
            const std::size_t e = pending_;
            const bool own = t_.elements[e].name == name;
            settlePending(false);
            if (own) {
                t_.elements[e].closed = true;
                return;
            }
        }
        const std::size_t k = openAt(name);
        if (k == 0) return;  // an end tag of nothing open: passed over
        while (open_.size() > k + 1) closeTop(false);
        closeTop(true);
        if (name == ofx_ && open_.size() == 1) fileClosed_ = true;
    }

    std::string_view s_;
    bool utf8_;
    LineCounter lines_;
    Tree t_;
    std::uint32_t ofx_ = 0;
    std::vector<std::size_t> open_{0};
    // How many elements of each name are open, so that most tags need no look along the stack.
    std::vector<std::uint32_t> openOfName_;
    std::size_t pending_ = 0;      // an element just started, not yet known to be either (0: none)
    std::size_t pendingText_ = 0;  // where the text after its start tag begins in the tree's texts
    bool fileClosed_ = false;
};

// Builds the tree of elements from the first "<" on. An element whose start tag is followed by
// text holds that text as its value, whether or not an end tag follows (SGML leaves it out);
// one followed by another tag is an aggregate.
Tree parseTree(std::string_view s, bool utf8) { return TreeBuilder(s, utf8).build(); }

const Element* childNamed(const Tree& t, const Element& e, std::uint32_t name) {
    for (std::size_t c = e.firstChild; c != 0; c = t.elements[c].nextSibling)
        if (t.elements[c].name == name) return &t.elements[c];
    return nullptr;
}

std::string_view valueOf(const Tree& t, const Element& e, std::uint32_t name) {
    const Element* c = childNamed(t, e, name);
    return c ? t.valueOf(*c) : std::string_view();
}

// A value as a message quotes it: one line, not too long.
std::string quoted(std::string_view value) {
    std::string text = statementText(value, true);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return "\"" + text + "\"";
}

std::string notWhole(const Tree& t, const Element& e) {
    const std::string name(t.nameOf(e));
    if (name == "OFX") return "the statement file is not whole: it ends before </OFX>";
    const std::string what = name == "BANKTRANLIST" ? "the transaction list" : "the statement";
    return "the statement file is not whole: " + what + " that starts on line " + std::to_string(e.line) +
           " has no </" + name + ">";
}

// One STMTTRN; an error message when it cannot be used.
std::string readItem(const Tree& t, const Known& k, const Element& trn, StatementItem& item) {
    const auto at = [&] { return "line " + std::to_string(trn.line) + ": "; };
    item.line = trn.line;
    const Element* posted = childNamed(t, trn, k.dtposted);
    if (!posted) return at() + "a transaction without its posted date (DTPOSTED)";
    const std::optional<OfxDateTime> when = parseOfxDate(t.valueOf(*posted));
    if (!when) return at() + "the posted date " + quoted(t.valueOf(*posted)) + " is not a date";
    item.posted = when->day;
    item.postedInstant = when->instant;
    const Element* amount = childNamed(t, trn, k.trnamt);
    if (!amount) return at() + "a transaction without its amount (TRNAMT)";
    const std::optional<conlib::Cents> cents = parseAmount(t.valueOf(*amount), AmountStyle::Ofx);
    if (!cents)
        return "line " + std::to_string(amount->line) + ": the amount " + quoted(t.valueOf(*amount)) + " " +
               amountRefusal(t.valueOf(*amount), AmountStyle::Ofx);
    item.amount = *cents;
    item.checkNumber = checkNumberOf(valueOf(t, trn, k.checknum));
    const Element* name = childNamed(t, trn, k.name);
    if (!name) {
        if (const Element* payee = childNamed(t, trn, k.payee)) name = childNamed(t, *payee, k.name);
    }
    if (name) item.name = statementText(t.valueOf(*name), true);
    item.memo = statementText(valueOf(t, trn, k.memo), true);
    item.id = statementText(valueOf(t, trn, k.fitid), true);
    return {};
}

// One STMTRS or CCSTMTRS; an error message when it cannot be used.
std::string readAccount(const Tree& t, const Known& k, const Element& stmt, StatementAccount& account) {
    if (!stmt.closed) return notWhole(t, stmt);
    const bool card = stmt.name == k.ccstmtrs;
    account.kind = card ? AccountKind::CreditCard : AccountKind::Bank;
    if (const Element* from = childNamed(t, stmt, card ? k.ccacctfrom : k.bankacctfrom)) {
        account.id = statementText(valueOf(t, *from, k.acctid), true);
        account.type = card ? "CREDITCARD" : statementText(valueOf(t, *from, k.accttype), true);
    }
    if (const Element* list = childNamed(t, stmt, k.banktranlist)) {
        if (!list->closed) return notWhole(t, *list);
        std::size_t count = 0;
        for (std::size_t c = list->firstChild; c != 0; c = t.elements[c].nextSibling) ++count;
        account.items.reserve(count);
        for (std::size_t c = list->firstChild; c != 0; c = t.elements[c].nextSibling) {
            if (t.elements[c].name != k.stmttrn) continue;
            StatementItem item;
            if (std::string error = readItem(t, k, t.elements[c], item); !error.empty()) return error;
            account.items.push_back(std::move(item));
        }
        // Items after the end of the statement's period are the bank's pending ones.
        if (const auto end = parseOfxDate(valueOf(t, *list, k.dtend)))
            for (StatementItem& item : account.items)
                if (item.posted > end->day) item.pending = true;
    }
    // An empty ledger balance, as some banks send, is no balance: the items are still the
    // statement's.
    const Element* ledger = childNamed(t, stmt, k.ledgerbal);
    if (ledger && !trimmed(valueOf(t, *ledger, k.balamt)).empty()) {
        const std::string_view amount = valueOf(t, *ledger, k.balamt);
        const std::optional<conlib::Cents> cents = parseAmount(amount, AmountStyle::Ofx);
        if (!cents)
            return "line " + std::to_string(ledger->line) + ": the ledger balance " + quoted(amount) + " " +
                   amountRefusal(amount, AmountStyle::Ofx);
        account.ledgerBalance = cents;
        if (const auto asOf = parseOfxDate(valueOf(t, *ledger, k.dtasof)))
            account.ledgerBalanceDay = asOf->day;
    }
    return {};
}

// Every statement inside the root, in the order of the file; one account each, or one for
// several statements of the same account.
StatementRead collect(const Tree& t, const Known& k, const Element& root) {
    StatementRead r;
    std::vector<std::size_t> todo;
    const auto pushChildren = [&](const Element& e) {
        const std::size_t from = todo.size();
        for (std::size_t c = e.firstChild; c != 0; c = t.elements[c].nextSibling) todo.push_back(c);
        std::reverse(todo.begin() + static_cast<std::ptrdiff_t>(from), todo.end());
    };
    pushChildren(root);
    while (!todo.empty()) {
        const Element& e = t.elements[todo.back()];
        todo.pop_back();
        if (e.name == k.stmtrs || e.name == k.ccstmtrs) {
            StatementAccount account;
            if (std::string error = readAccount(t, k, e, account); !error.empty())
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
        pushChildren(e);
    }
    return r;
}

// Why a file without a bank statement cannot be used, when it says what it is instead: the
// bank's error response (a STATUS whose CODE is not 0, with its MESSAGE), an investment
// statement, or a credit card statement that is not whole. Empty when it is none of them; a
// file with a bank statement is not looked into.
std::string notABankStatement(const Tree& t, const Element& root) {
    const Names& n = t.names;
    const std::uint32_t none = Names::none;
    if (n.find("STMTRS") != none) return {};
    if (const std::uint32_t status = n.find("STATUS"); status != none) {
        const std::uint32_t code = n.find("CODE"), message = n.find("MESSAGE");
        for (const Element& e : t.elements) {
            if (e.name != status || code == none) continue;
            const std::string_view value = trimmed(valueOf(t, e, code));
            if (checkNumberOf(value).empty()) continue;  // 0: the request went well
            const std::string said =
                message == none ? std::string() : statementText(valueOf(t, e, message), true);
            return "the bank sent an error instead of a statement: code " + statementText(value, true) +
                   (said.empty() ? std::string(", with no message") : ", \"" + said + "\"") +
                   "; download the statement again, or ask the bank";
        }
    }
    if (n.find("INVSTMTMSGSRSV1") != none || n.find("INVSTMTRS") != none)
        return "an investment (brokerage) statement, which holds no bank account; reconcile a checking or "
               "savings account's statement";
    if ((n.find("CCSTMTRS") != none || n.find("CREDITCARDMSGSRSV1") != none) &&
        (t.unclosed != 0 || !root.closed))
        return "a credit card statement, which holds no bank account (and it is not whole); reconcile a "
               "checking or savings account's statement";
    return {};
}

}  // namespace

StatementRead readOfx(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const Tree t = parseTree(bytes, isUtf8(bytes));
    if (!t.error.empty()) return statementError(t.error);
    const Known k(t.names);
    const Element* root = childNamed(t, t.elements[0], k.ofx);
    if (!root) return statementError("an OFX file without its <OFX> element");
    if (std::string what = notABankStatement(t, *root); !what.empty()) return statementError(std::move(what));
    if (!root->closed) return statementError(notWhole(t, *root));
    if (t.unclosed != 0)
        return statementError(notWhole(t, t.elements[t.unclosed]), t.elements[t.unclosed].line);
    return collect(t, k, *root);
}

}  // namespace statements
