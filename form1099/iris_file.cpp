/*
 * Builds the text of the upload files for one form, or the reasons why none can be made. irisFiles
 * drives it: the template's column names become meanings once, the recipients whose form is due
 * are picked and their names settled, the template is checked against what those returns hold, and
 * rows are written only when nothing was refused. One IrisFiles is handed by reference through
 * these steps and gathers notes, refusals and files. Columns and Filed refer to the caller's
 * template and recipients instead of copying them, so both must stay unchanged while irisFiles
 * runs.
 */
#include "form1099/iris_file.h"

#include <algorithm>
#include <utility>

#include "conlib/cp437.h"
#include "conlib/export_text.h"
#include "form1099/iris_columns.h"
#include "form1099/tin_rules.h"

namespace form1099 {

using conlib::Cents;

namespace {

// A stored text as the upload takes it: UTF-8, no blank at either end and never two together.
std::string plainText(std::string_view cp437) {
    std::string single;
    // Blanks are dropped while the text is still one byte a character; the conversion to UTF-8
    // comes last. "MAIN   ST" becomes "MAIN ST".
    for (const char c : conlib::trimBlanks(cp437))
        if (c != ' ' || single.back() != ' ') single += c;  // never blank first: trimmed
    return conlib::cp437ToUtf8(single);
}

// Keeps 0 to 9 and drops the rest: "(212) 555-0123" gives "2125550123", and a text without digits
// gives "".
std::string digitsOf(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

// Works on its own copy, so the caller's word keeps its case and period: "Jr." is compared as "JR"
// but stays "Jr." in the name. One final period is taken off, no more.
bool isSuffix(std::string word) {
    if (word.ends_with('.')) word.pop_back();
    for (char& c : word)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return word == "JR" || word == "SR" || word == "II" || word == "III" || word == "IV";
}

std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
        // After the last word find gives npos, the largest size, so min ends that word at the end
        // of the text.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// Joins the words from `from` up to but not including `to`; equal bounds give "".
std::string joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += (text.empty() ? "" : " ") + words[i];
    return text;
}

bool formIsDue(const FormsDue& due, Form form) { return form == Form::Nec ? due.nec : due.misc; }

std::string plural(std::size_t n, std::string_view one) {
    return std::to_string(n) + " " + std::string(one) + (n == 1 ? "" : "s");
}

// A recipient whose form is due, as its row writes it.
struct Filed {
    // Points at the element in the caller's recipient list, not at a copy.
    const FiledRecipient* r = nullptr;
    FormsDue due;
    TinKind kind = TinKind::Unknown;
    bool individual = false;  // name type I: first and last names; else B, the name whole
    // May hold a split even when individual is false (the template lacks the name columns), so
    // test individual before using it.
    PersonName person;
};

std::string recipientNamed(const FiledRecipient& r) {
    return "recipient " + std::to_string(r.listNumber) + " " + plainText(r.name);
}

// What the column holds for the filed recipient ("" for nothing).
std::string valueOf(const ColumnMeaning& m, const Filed& f, const IrisUpload& u) {
    const BusinessData& payer = u.data.payer;
    const FiledRecipient& r = *f.r;
    // A column that is not the payer's is answered from the recipient.
    const bool isPayer = m.party == Party::Payer;
    switch (m.datum) {
    case Datum::None:
        return "";
    case Datum::FormType:
        return std::string(formOf(u.year, u.form).number);
    case Datum::TaxYear:
        return std::to_string(u.year.year);
    case Datum::Tin:
        return plainText(isPayer ? payer.employerId : r.tin);
    case Datum::TinType:
        return std::string(tinKindName(isPayer ? tinKind(payer.employerId) : f.kind));
    case Datum::NameType:
        return isPayer || !f.individual ? "B" : "I";
    case Datum::BusinessName:
        if (isPayer) return plainText(payer.businessName);
        // A name goes either here whole or into the first and last name columns, never into both
        // on one row.
        return f.individual ? "" : plainText(r.name);
    case Datum::FirstName:
        return isPayer || !f.individual ? "" : f.person.first;
    case Datum::LastName:
        return isPayer || !f.individual ? "" : f.person.last;
    case Datum::Suffix:
        return isPayer || !f.individual ? "" : f.person.suffix;
    case Datum::Country:
        return "US";
    case Datum::Street:
        return plainText(isPayer ? payer.businessStreet : r.street);
    case Datum::City:
        return plainText(isPayer ? payer.businessCity : r.city);
    case Datum::State:
        return plainText(isPayer ? payer.businessState : r.state);
    case Datum::Zip:
        return plainText(isPayer ? payer.businessZip : r.zip);
    case Datum::Phone:
        return isPayer ? digitsOf(u.phone) : "";
    case Datum::Account:
        // The account number is the payer's single stored one, whichever party the column names,
        // so every row repeats it.
        return plainText(payer.accountNumber);
    case Datum::Box:
        // Datum::Box must come with its box, since the pointer is followed here and in
        // filledColumn without a test. A check box gives "X" or nothing and never reaches the
        // amount below.
        if (m.box->checkBox) return boxChecked(r.paid, *m.box) ? "X" : "";
        // A zero amount leaves the cell empty instead of writing a zero.
        if (const Cents amount = boxAmount(r.paid, f.due, u.form, *m.box); amount != Cents{})
            return conlib::centsText(amount);
        return "";
    }
    return "";
}

// Whether anything stored fills the column in some row: no column this version does not know,
// nor the payer's first and last names (the payer's name is a business name), nor a
// recipient's telephone, nor a box nothing is kept for.
bool filledColumn(const ColumnMeaning& m, const IrisUpload& u) {
    // Judges the column, not the data of each row: a street or first name column counts as filled
    // even if it turns out blank for every recipient. A change to what valueOf fills must be
    // matched here, or the list of empty columns goes wrong.
    switch (m.datum) {
    case Datum::None:
        return false;
    case Datum::FirstName:
    case Datum::LastName:
    case Datum::Suffix:
        return m.party == Party::Recipient;
    case Datum::Phone:
        // Tests the same digits valueOf writes, so a phone text without any digit counts as none.
        return m.party == Party::Payer && !digitsOf(u.phone).empty();
    case Datum::Account:
        return !plainText(u.data.payer.accountNumber).empty();
    case Datum::Box:
        return m.box->source != Source::None;
    default:
        return true;
    }
}

}  // namespace

PersonName personName(std::string_view name) {
    PersonName p;
    std::vector<std::string> words;
    // With a comma, what stands before the first one is the whole last name, however many words it
    // has: "VAN DYKE, ANN" gives last name VAN DYKE.
    if (const std::size_t comma = name.find(','); comma != std::string_view::npos) {
        p.last = std::string(conlib::trimBlanks(name.substr(0, comma)));
        words = wordsOf(name.substr(comma + 1));
        // At least one word must remain as the first name: "SMITH, JOHN JR" gives suffix JR, but
        // in "SMITH, JR" the JR is the first name.
        if (words.size() > 1 && isSuffix(words.back())) {
            p.suffix = words.back();
            words.pop_back();
        }
        p.first = joined(words, 0, words.size());
        // An empty side or a second comma gives no split at all. "SMITH, JOHN, JR" takes JR off as
        // suffix, is left with "JOHN," as first name, and so returns everything empty.
        if (p.first.empty() || p.last.empty() || p.first.find(',') != std::string::npos) return {};
        return p;
    }
    words = wordsOf(name);
    // More than two words are asked for so that a first and a last name remain: "JOHN Q SMITH III"
    // gives JOHN Q, SMITH and III, while "JOHN JR" gives last name JR.
    if (words.size() > 2 && isSuffix(words.back())) {
        p.suffix = words.back();
        words.pop_back();
    }
    if (words.size() < 2) return {};
    p.last = words.back();
    p.first = joined(words, 0, words.size() - 1);
    return p;
}

std::string payerPhoneColumn(const IrisTemplate& layout, const FormYear& form) {
    // The first matching column wins, and its name is returned as the template has it, blanks
    // included.
    for (const std::string& name : layout.columns) {
        const ColumnMeaning m = columnMeaning(name, form);
        if (m.party == Party::Payer && m.datum == Datum::Phone) return name;
    }
    return "";
}

std::string numberedFileName(std::string_view name, std::size_t n) {
    const std::size_t slash = name.rfind('/');
    const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = name.rfind('.');
    // A dot in a directory's name, or one that begins the file's own name, starts no extension:
    // "out.d/nec" gives "out.d/nec-1" and ".nec" gives ".nec-1".
    if (dot == std::string_view::npos || dot <= base) dot = name.size();
    return std::string(name.substr(0, dot)) + "-" + std::to_string(n) + std::string(name.substr(dot));
}

namespace {

// The template's columns, each with what it holds.
struct Columns {
    // Runs parallel to meanings: the same index means the same column in both.
    const std::vector<std::string>& names;
    std::vector<ColumnMeaning> meanings;
    bool has(Party party, Datum datum) const {
        return std::any_of(meanings.begin(), meanings.end(),
                           [&](const ColumnMeaning& m) { return m.party == party && m.datum == datum; });
    }
    // Whether individuals can be written as first and last names.
    bool personColumns() const {
        return has(Party::Recipient, Datum::FirstName) && has(Party::Recipient, Datum::LastName);
    }
};

Columns columnsOf(const IrisUpload& u, const FormYear& form) {
    Columns c{u.layout.columns, {}};
    c.meanings.reserve(c.names.size());
    // Exactly one meaning is added per name, unknown names too, which keeps the indexes in step.
    for (const std::string& name : c.names) c.meanings.push_back(columnMeaning(name, form));
    return c;
}

// How an individual's name is written: first and last names where the template has them.
void nameIndividual(Filed& f, const Columns& c, IrisFiles& out) {
    const bool personColumns = c.personColumns();
    f.person = personName(plainText(f.r->name));
    // An empty last name is personName's sign that it found no split; the name is then written
    // whole.
    f.individual = personColumns && !f.person.last.empty();
    if (personColumns && !f.individual)
        out.notes.push_back(recipientNamed(*f.r) +
                            ": a name of one word, written whole as a business name (name type B)");
    // Without a suffix column the suffix would be lost, so it joins the last name: SMITH and JR
    // become "SMITH JR".
    if (f.individual && !c.has(Party::Recipient, Datum::Suffix) && !f.person.suffix.empty())
        f.person.last += " " + f.person.suffix;
}

// The recipients whose form is due, in the list's order; a number of neither shape refused.
std::vector<Filed> filedRecipients(const IrisUpload& u, const Columns& c, IrisFiles& out) {
    std::vector<Filed> filed;
    bool individuals = false;
    for (const FiledRecipient& r : u.data.recipients) {
        Filed f;
        f.r = &r;
        f.due = formsDue(r.paid, u.year);
        // Skipped before the number is looked at, so a bad number on a recipient with nothing due
        // does not stop the upload.
        if (!formIsDue(f.due, u.form)) continue;
        f.kind = tinKind(r.tin);
        // A refusal does not end the loop, and the recipient is still kept below, so one run
        // reports all such numbers and the column checks count this return too.
        if (f.kind == TinKind::Unknown)
            out.refused.push_back(recipientNamed(r) + ": " +
                                  (r.tin.empty() ? std::string("it has no identification number")
                                                 : "its identification number '" + plainText(r.tin) +
                                                       "' is neither an SSN (NNN-NN-NNNN) nor an EIN "
                                                       "(NN-NNNNNNN)"));
        if (f.kind != TinKind::Ein && f.kind != TinKind::Unknown) {
            individuals = true;
            nameIndividual(f, c, out);
        }
        filed.push_back(f);
    }
    // Said once for the whole upload; nameIndividual stays silent in this case.
    if (!filed.empty() && individuals && !c.personColumns())
        out.notes.push_back("the template has no columns for first and last names: the names of "
                            "individuals are written whole as business names (name type B)");
    return filed;
}

// What the template lacks for these returns: the numbers, the names, a box that holds something.
void refuseMissingColumns(const IrisUpload& u, const FormYear& form, const Columns& c,
                          const std::vector<Filed>& filed, IrisFiles& out) {
    const std::string payerTin = plainText(u.data.payer.employerId);
    // The payer's number matters only if the template has a column that shows it or its type. The
    // refusal is put in front of those about recipients.
    if ((c.has(Party::Payer, Datum::Tin) || c.has(Party::Payer, Datum::TinType)) &&
        tinKind(payerTin) == TinKind::Unknown)
        out.refused.insert(out.refused.begin(), "the payer's identification number in BUSI.DAT, '" +
                                                    payerTin +
                                                    "', is neither an EIN (NN-NNNNNNN) nor an SSN "
                                                    "(NNN-NN-NNNN)");
    if (!c.has(Party::Recipient, Datum::Tin))
        out.refused.emplace_back("the template has no column for the recipient's identification number "
                                 "(such as Recipient Taxpayer ID Number)");
    // Counts businesses, individuals whose name has no split, and everyone when the template lacks
    // the first and last name columns.
    const auto wholeNames = static_cast<std::size_t>(
        std::count_if(filed.begin(), filed.end(), [](const Filed& f) { return !f.individual; }));
    if (wholeNames > 0 && !c.has(Party::Recipient, Datum::BusinessName))
        out.refused.push_back(
            c.personColumns()
                ? "the template has no column for a recipient's business name (such as Recipient "
                  "Business or Entity Name Line 1), needed on " +
                      plural(wholeNames, "return")
                : std::string("the template has no column for the recipient's name (such as "
                              "Recipient Business or Entity Name Line 1, or Recipient First Name "
                              "and Recipient Last Name)"));
    for (const Box& box : form.boxes) {
        if (box.source == Source::None) continue;
        // Uses the same tests as valueOf, so a box is refused when a row would have written
        // something into it.
        const auto holding =
            static_cast<std::size_t>(std::count_if(filed.begin(), filed.end(), [&](const Filed& f) {
                return box.checkBox ? boxChecked(f.r->paid, box)
                                    : boxAmount(f.r->paid, f.due, u.form, box) != Cents{};
            }));
        // Compares addresses, not box numbers, so the meanings must have been made from this same
        // form's boxes.
        const bool column = std::any_of(c.meanings.begin(), c.meanings.end(),
                                        [&](const ColumnMeaning& m) { return m.box == &box; });
        if (holding > 0 && !column)
            out.refused.push_back("the template has no column for box " + std::string(box.number) + " (" +
                                  std::string(box.caption) + "), which " +
                                  (box.checkBox ? "is checked on " : "holds an amount on ") +
                                  plural(holding, "return"));
    }
    // A column of another revision is no refusal by itself. It is added only as a likely cause
    // once something else is refused; otherwise writeRows lists it among the empty columns.
    if (out.refused.empty()) return;
    // A column of another revision's box tells of a template of another year.
    for (std::size_t i = 0; i < c.names.size(); ++i)
        if (!c.meanings[i].otherBox.empty())
            out.refused.push_back("the template's column '" + std::string(conlib::trimBlanks(c.names[i])) +
                                  "' is not of this year's form: " + c.meanings[i].otherBox +
                                  " (the template of another form or tax year?)");
}

// The rows, irisRowsPerFile a file, and the columns nothing fills.
void writeRows(const IrisUpload& u, const Columns& c, const std::vector<Filed>& filed, IrisFiles& out) {
    for (std::size_t i = 0; i < c.names.size(); ++i) {
        if (filledColumn(c.meanings[i], u)) continue;
        const std::string name(conlib::trimBlanks(c.names[i]));
        // Counted from 1 for the reader: index 8 without a name is listed as "column 9 (no name)".
        std::string listed = name.empty() ? "column " + std::to_string(i + 1) + " (no name)" : name;
        if (!c.meanings[i].otherBox.empty()) listed += " (" + c.meanings[i].otherBox + ")";
        out.emptyColumns.push_back(std::move(listed));
    }
    std::string file;
    for (const Filed& f : filed) {
        // An empty text means a new file is due, which starts with the header.
        if (file.empty()) file = u.layout.header;
        for (std::size_t i = 0; i < c.names.size(); ++i)
            file += (i > 0 ? "," : "") + conlib::csvField(valueOf(c.meanings[i], f, u));
        file += u.layout.lineEnd;
        // exchange hands over the full file and leaves an empty text behind. 500 returns make two
        // files and no third with only a header; 251 make one of 250 rows and one of a single row,
        // added after the loop.
        if (++out.returns % irisRowsPerFile == 0) out.files.push_back(std::exchange(file, {}));
    }
    if (!file.empty()) out.files.push_back(std::move(file));
}

}  // namespace

IrisFiles irisFiles(const IrisUpload& u) {
    IrisFiles out;
    const FormYear& form = formOf(u.year, u.form);
    const Columns columns = columnsOf(u, form);
    const std::vector<Filed> filed = filedRecipients(u, columns, out);
    // Returns before the column checks, which would otherwise complain about a template no return
    // needs.
    if (filed.empty()) {
        out.refused.push_back("no recipient has a Form " + std::string(form.number) + " due for " +
                              std::to_string(u.year.year));
        return out;
    }
    refuseMissingColumns(u, form, columns, filed, out);
    // Files exist only when refused is empty; notes may be filled either way.
    if (out.refused.empty()) writeRows(u, columns, filed, out);
    return out;
}

}  // namespace form1099
