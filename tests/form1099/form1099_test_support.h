// What the Form 1099 generator's tests share: the program run on a key script in a fresh
// directory, and the byte forms of its records.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "conlib/bsf.h"
#include "conlib/scripted.h"
#include "form1099/main_menu.h"
#include "tests/support.h"

namespace form1099_test {

// ENTER at the title, drive A: the main menu.
inline const std::string toMainMenu = "{Enter}A";

struct Program {
    testing_support::TempDir dir;
    conlib::Settings settings = testing_support::settingsIn(dir);
    conlib::ScriptRun run(const std::string& keys) const {
        return conlib::runScripted(keys, settings, form1099::run);
    }
    std::string file(const std::string& name) const { return testing_support::readFile(dir.file(name)); }
    std::string recipients() const { return file("RECIP.DAT"); }
};

inline std::string row(const conlib::ScriptRun& r, int n) { return r.screen.rowText(n); }

inline std::string bsf(float v) {
    char b[4];
    conlib::encodeSingleRaw(v, b);
    return std::string(b, 4);
}

// A text field as stored: cut or padded with blanks.
inline std::string pad(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// An amount field as stored: the single, six blanks.
inline std::string amount(float v) { return bsf(v) + std::string(6, ' '); }

// A recipient as entered, in the order Add asks for the fields.
struct Recipient {
    std::string name = "JOHN SMITH", street = "12 MAIN ST", city = "SPRINGFIELD", state = "IL", zip = "62701",
                ssn = "123-45-6789";
    // rents, royalties, prizes, federal withholding, fishing boat, medical, nonemployee.
    std::array<std::string, 7> amounts{"1234.56", "10", "0", "5.5", "", "100", "2500"};
    std::string directSales = "Y";
};

// The keys that answer every field of Add for r (then "Is this right" still waits).
inline std::string addKeys(const Recipient& r) {
    std::string k = r.name + "{Enter}" + r.street + "{Enter}" + r.city + "{Enter}" + r.state + "{Enter}" +
                    r.zip + "{Enter}" + r.ssn + "{Enter}";
    for (const std::string& a : r.amounts) k += a + "{Enter}";
    return k + r.directSales + "{Enter}";
}

inline float amountValue(const std::string& typed) { return typed.empty() ? 0.0f : std::stof(typed); }

// The 149 bytes a recipient entered as r is stored as.
inline std::string recordOf(const Recipient& r) {
    const auto& a = r.amounts;
    return pad(r.name, 20) + pad(r.street, 20) + pad(r.city, 15) + pad(r.state, 2) + pad(r.zip, 10) +
           amount(amountValue(a[0])) + amount(amountValue(a[1])) + pad(r.ssn, 11) +
           amount(amountValue(a[2])) + amount(amountValue(a[3])) + amount(amountValue(a[4])) +
           amount(amountValue(a[5])) + amount(amountValue(a[6])) + pad(r.directSales, 1);
}

// The deleted form of a record: every byte listed, nonemployee compensation and flag kept.
inline std::string deletedFormOf(const std::string& record) {
    auto fifteens = [](std::size_t n) { return std::string(n, '\x0F'); };
    return fifteens(20) + fifteens(20) + fifteens(15) + fifteens(2) + fifteens(10) + amount(0) + amount(0) +
           fifteens(11) + amount(0) + amount(0) + amount(0) + amount(0) + record.substr(138, 11);
}

// Main menu F1, then F1 again: Add, with recipient r entered and confirmed.
inline std::string addAndConfirm(const Recipient& r) { return addKeys(r) + "Y"; }

}  // namespace form1099_test
