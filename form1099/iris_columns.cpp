/*
 * Tells what a template column holds by reducing its header to plain words and comparing these
 * with fixed phrases and with the form's box captions. columnMeaning tries a box number first,
 * then a payer or recipient word, then the phrases of the form itself, and last a bare caption.
 * Headers and captions go through the same wordsOf, so differences in case or punctuation cancel
 * out. A header that matches nothing comes back as Datum::None.
 */
#include "form1099/iris_columns.h"

#include <algorithm>
#include <vector>

namespace form1099 {

namespace {

using Words = std::vector<std::string>;

// These two tests know ASCII only, whatever the locale. Bytes of other UTF-8 characters are
// neither digit nor letter, so wordsOf turns them into blanks.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The words of a header or caption in small letters: parenthesized parts and apostrophes
// (' and the typographic one) dropped, every other character that is no letter or digit a
// blank, and "a", "an", "the" left out. "Box1a" is "box", "1a".
Words wordsOf(std::string_view text) {
    constexpr std::string_view typographicApostrophe = "\xE2\x80\x99";
    std::string plain;
    // Counts open parentheses, so nested ones are dropped whole. One that is never closed drops
    // the rest of the header; a ")" with none open just becomes a blank.
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') ++depth;
        if (c == ')' && depth > 0) {
            --depth;
            // The blank keeps the words on both sides apart: "City(or)Town" gives "city", "town".
            plain += ' ';
            continue;
        }
        if (depth > 0 || c == '\'') continue;
        // Tested before the letters, because its three bytes would otherwise become blanks and
        // split "Payer’s" into "payer" and "s". The loop's own ++i steps over the last of the
        // bytes.
        if (text.substr(i).starts_with(typographicApostrophe)) {
            i += typographicApostrophe.size() - 1;
            continue;
        }
        if (isDigit(c) || isLetter(c))
            plain += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        else
            plain += ' ';
    }
    Words words;
    std::size_t at = 0;
    while ((at = plain.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = std::min(plain.find(' ', at), plain.size());
        std::string word = plain.substr(at, end - at);
        at = end;
        if (word == "a" || word == "an" || word == "the") continue;
        // A digit must follow, so "box" alone and "boxes" stay as they are.
        if (word.size() > 3 && word.starts_with("box") && isDigit(word[3])) {
            words.emplace_back("box");
            word.erase(0, 3);
        }
        words.push_back(std::move(word));
    }
    return words;
}

// With from at or past the end the result is "", which is what a header of just "Payer" gives; no
// phrase matches it.
std::string joined(const Words& words, std::size_t from = 0) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
    return text;
}

// "1", "13a": the number of a box.
bool isBoxNumber(std::string_view word) {
    // Digits with at most one letter after them: "a1" and "1ab" are refused.
    std::size_t digits = 0;
    while (digits < word.size() && isDigit(word[digits])) ++digits;
    return digits > 0 && (digits == word.size() || (digits + 1 == word.size() && isLetter(word[digits])));
}

// The words must be written as wordsOf leaves them, in small letters with single blanks and no
// articles or punctuation, since they are compared exactly.
struct Phrase {
    std::string_view words;
    Datum datum;
};

// The names of a party's data, the party's word ("Payer", "Recipient") taken off.
constexpr Phrase partyPhrases[] = {
    {"tin type", Datum::TinType},
    {"taxpayer id type", Datum::TinType},
    {"taxpayer id number type", Datum::TinType},
    {"taxpayer identification number type", Datum::TinType},
    {"tax id type", Datum::TinType},
    {"tin", Datum::Tin},
    {"taxpayer id number", Datum::Tin},
    {"taxpayer id", Datum::Tin},
    {"taxpayer identification number", Datum::Tin},
    {"tax id number", Datum::Tin},
    {"tax id", Datum::Tin},
    {"identification number", Datum::Tin},
    {"name type", Datum::NameType},
    {"business or entity name line 1", Datum::BusinessName},
    {"business or entity name", Datum::BusinessName},
    {"business name line 1", Datum::BusinessName},
    {"business name", Datum::BusinessName},
    {"entity name", Datum::BusinessName},
    {"name line 1", Datum::BusinessName},
    {"name", Datum::BusinessName},
    {"first name", Datum::FirstName},
    {"given name", Datum::FirstName},
    {"last name", Datum::LastName},
    {"surname", Datum::LastName},
    {"suffix", Datum::Suffix},
    {"name suffix", Datum::Suffix},
    {"country", Datum::Country},
    {"country code", Datum::Country},
    {"address line 1", Datum::Street},
    {"address 1", Datum::Street},
    {"address", Datum::Street},
    {"street address", Datum::Street},
    {"street", Datum::Street},
    {"city town", Datum::City},
    {"city or town", Datum::City},
    {"city", Datum::City},
    {"state province territory", Datum::State},
    {"state or province", Datum::State},
    {"state province", Datum::State},
    {"state", Datum::State},
    {"zip postal code", Datum::Zip},
    {"zip or foreign postal code", Datum::Zip},
    {"zip code", Datum::Zip},
    {"zip", Datum::Zip},
    {"postal code", Datum::Zip},
    {"phone", Datum::Phone},
    {"phone number", Datum::Phone},
    {"telephone", Datum::Phone},
    {"telephone number", Datum::Phone},
    {"account number", Datum::Account},
};

// "account number" stands here as well as among the party phrases, so the column is known with or
// without a party's word before it.
constexpr Phrase formPhrases[] = {
    {"form type", Datum::FormType},
    {"tax year", Datum::TaxYear},
    {"form account number", Datum::Account},
    {"account number", Datum::Account},
};

// The forms in "s" also catch possessives: wordsOf makes "Payer's" into "payers".
Party partyOf(std::string_view word) {
    if (word == "payer" || word == "payers") return Party::Payer;
    if (word == "recipient" || word == "recipients" || word == "payee" || word == "payees")
        return Party::Recipient;
    return Party::None;
}

// The whole text must match, so "tin" does not take a header "tin type" and the order of the
// phrases does not matter.
Datum datumOf(std::span<const Phrase> phrases, std::string_view words) {
    for (const Phrase& p : phrases)
        if (p.words == words) return p.datum;
    return Datum::None;
}

std::string formName(const FormYear& form) {
    return "Form " + std::string(form.number) + " (" + std::string(form.revision) + ")";
}

// A header "Box N ...": the box when the caption after N, if any, agrees with N's (word for
// word, or the one the start of the other).
ColumnMeaning numberedBox(const Words& words, const FormYear& form) {
    // The caller has made sure that words[1] exists and is a box number.
    ColumnMeaning m;
    const auto box = std::find_if(form.boxes.begin(), form.boxes.end(),
                                  [&](const Box& b) { return b.number == words[1]; });
    if (box == form.boxes.end()) {
        m.otherBox = formName(form) + " has no box " + words[1];
        return m;
    }
    const Words caption = wordsOf(box->caption);
    // Empty for a bare "Box 1"; then no words are compared and the number alone decides.
    const Words given(words.begin() + 2, words.end());
    const std::size_t common = std::min(caption.size(), given.size());
    // Only the words both have are compared. For a caption "Nonemployee compensation", "Box 1
    // nonemployee" agrees, while "Box 1 rents" differs at the first word and is reported through
    // otherBox.
    if (!std::equal(given.begin(), given.begin() + static_cast<std::ptrdiff_t>(common), caption.begin())) {
        m.otherBox = "box " + words[1] + " of " + formName(form) + " is " + std::string(box->caption);
        return m;
    }
    m.datum = Datum::Box;
    // Points into the form's own boxes, so it is valid only as long as they are.
    m.box = &*box;
    return m;
}

}  // namespace

ColumnMeaning columnMeaning(std::string_view name, const FormYear& form) {
    const Words words = wordsOf(name);
    ColumnMeaning m;
    if (words.empty()) return m;
    if (words.size() >= 2 && words[0] == "box" && isBoxNumber(words[1])) return numberedBox(words, form);
    if (const Party party = partyOf(words[0]); party != Party::None) {
        m.datum = datumOf(partyPhrases, joined(words, 1));
        if (m.datum != Datum::None) m.party = party;
        // The account number belongs to the form, so a party's word before it is ignored.
        if (m.datum == Datum::Account) m.party = Party::None;
        return m;
    }
    m.datum = datumOf(formPhrases, joined(words));
    if (m.datum != Datum::None) return m;
    // Without a number the caption must match in full; a shortened one, enough after "Box N", is
    // not recognized here. The first box with that caption wins.
    for (const Box& box : form.boxes)
        if (wordsOf(box.caption) == words) {
            m.datum = Datum::Box;
            m.box = &box;
            return m;
        }
    return m;
}

}  // namespace form1099
