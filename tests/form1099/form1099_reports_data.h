// Files the reports and form tests start from: a business line in BUSI.DAT and recipients in
// RECIP.DAT, with the texts their amounts print as.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tests/form1099/form1099_test_support.h"

namespace form1099_test {

struct Business {
    std::string name = "ACME CO", employerId = "12-3456789", street = "500 FIRST AVE", city = "SPRINGFIELD",
                county = "GREENE", state = "MO", zip = "65801", year = "1991", account = "A-100";
};

// The one line of BUSI.DAT holding b.
inline std::string businessLine(const Business& b) {
    auto q = [](const std::string& s) { return "\"" + s + "\","; };
    return q(b.name) + q(b.employerId) + q(b.street) + q(b.city) + q(b.county) + q(b.state) + q(b.zip) +
           q("") + q("") + q(b.year) + q(b.account) + "0,0,0,0,0,0,0,0,0\r\n\x1a";
}

// A recipient of the tests and the twelve characters each of its amounts prints as.
struct Payee {
    Recipient r;
    std::array<std::string, 7> printed;  // rents ... nonemployee compensation, in that order
};

inline Payee payee(const std::string& name, const std::string& ssn,
                   std::array<std::pair<std::string, std::string>, 7> amounts,
                   const std::string& directSales) {
    Payee p;
    p.r.name = name;
    p.r.street = "1 " + name.substr(0, 3) + " ST";
    p.r.city = "AUSTIN";
    p.r.state = "TX";
    p.r.zip = "78701-1234";
    p.r.ssn = ssn;
    for (std::size_t k = 0; k < 7; ++k) {
        p.r.amounts[k] = amounts[k].first;
        p.printed[k] = amounts[k].second;
    }
    p.r.directSales = directSales;
    return p;
}

// Four live recipients; the file holds a deleted one between the second and the third.
inline std::vector<Payee> fourPayees() {
    const std::string zero = "        0.00";
    return {
        payee("ALICE ADAMS", "111-11-1111",
              {{{"1234.5", "    1,234.50"},
                {"10", "       10.00"},
                {"0", zero},
                {"5.5", "        5.50"},
                {"", zero},
                {"100", "      100.00"},
                {"2500", "    2,500.00"}}},
              "Y"),
        payee("BOB BROWN", "222-22-2222",
              {{{"", zero},
                {"", zero},
                {"750.25", "      750.25"},
                {"", zero},
                {"12000", "   12,000.00"},
                {"", zero},
                {"", zero}}},
              "N"),
        payee("CAROL CHEN", "333-33-3333",
              {{{"1000000", "1,000,000.00"},
                {"", zero},
                {"", zero},
                {"99.99", "       99.99"},
                {"", zero},
                {"", zero},
                {"0.5", "        0.50"}}},
              "Y"),
        payee("DAVID DIAZ", "444-44-4444",
              {{{"", zero},
                {"", zero},
                {"", zero},
                {"", zero},
                {"", zero},
                {"", zero},
                {"600", "      600.00"}}},
              " "),
    };
}

// RECIP.DAT with the payees, a deleted record after the first `before` of them.
inline std::string recipientFile(const std::vector<Payee>& payees, std::size_t deletedAfter) {
    std::string file;
    for (std::size_t k = 0; k < payees.size(); ++k) {
        if (k == deletedAfter) file += deletedFormOf(recordOf(payees[0].r));
        file += recordOf(payees[k].r);
    }
    return file;
}

// The bytes the reports menu entry sends to wake the printer.
inline const std::string printerCheck = "\r\n\x1b"
                                        "9";
// The same as a run's first printer bytes: the program's reset goes ahead of them.
inline const std::string firstPrinterCheck = testing_support::pcTableReset + printerCheck;

}  // namespace form1099_test
