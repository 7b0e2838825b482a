// Writes the generated files of bench/datagen.h for bench/compare:
//   bench_datagen checkbook DIR NAME N   the checkbook NAME of N records, LEDGER.DAT, PAYEE.DAT
//   bench_datagen recipients DIR N       RECIP.DAT of N recipients and BUSI.DAT
//   bench_datagen journal N FILE         the live transactions of that checkbook as a journal
//   bench_datagen statement ITEMS N FILE an OFX statement of ITEMS transactions for that checkbook
//   bench_datagen text PAGES LINES FILE  a printer stream of plain text, PAGES pages of LINES
//                                        lines ended by CR LF (the next line feed feeds on to
//                                        the next form)
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "bench/datagen.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: bench_datagen checkbook DIR NAME N | recipients DIR N | journal N FILE |"
                         " statement ITEMS N FILE | text PAGES LINES FILE\n");
    return 2;
}

void writeText(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// A report-like page: a heading, then numbered lines of 72 columns.
std::string textPages(int pages, int lines) {
    std::string out;
    for (int p = 1; p <= pages; ++p) {
        for (int l = 1; l <= lines; ++l) {
            char line[128];
            if (l == 1)
                std::snprintf(line, sizeof line, "%-60sPage %4d\r\n", "LISTING OF ALL CHECKS AND DEPOSITS",
                              p);
            else
                std::snprintf(line, sizeof line, "%5d  %-5d  %-33s 03-15-1991 %9.2f\r\n", (p - 1) * lines + l,
                              100 + l, "GROCERY MART PAYMENT",
                              static_cast<double>((p * 37 + l * 11) % 100000) / 100.0);
            out += line;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string what = argc > 1 ? argv[1] : "";
        if (what == "checkbook" && argc == 5) {
            bench::writeCheckbook(argv[2], argv[3], std::atoi(argv[4]));
        } else if (what == "recipients" && argc == 4) {
            bench::writeRecipients(argv[2], std::atoi(argv[3]));
        } else if (what == "journal" && argc == 4) {
            writeText(argv[3], bench::ledgerJournal(std::atoi(argv[2])));
        } else if (what == "statement" && argc == 5) {
            writeText(argv[4], bench::ofxStatement(std::atoi(argv[2]), std::atoi(argv[3])));
        } else if (what == "text" && argc == 5) {
            writeText(argv[4], textPages(std::atoi(argv[2]), std::atoi(argv[3])));
        } else {
            return usage();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
