// The checkbook manager on data files made from the input: the checkbook HOME, LEDGER.DAT,
// PAYEE.DAT and DRIVE.DAT, with keys from the input typed after the checkbook is chosen (F4
// computes the balance, F6..F9 list and total, F1/F2 reach the records one by one).
//
// Input: keys, then the files in that order, each part after the separator "\n@@\n" (see
// fuzz::fileOf for a part that repeats records). A part that is not there leaves its file
// missing.
#include <algorithm>

#include "checkbook/screens/main_menu.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::split(fuzz::bytesOf(data, size), "\n@@\n", 5);
    static const char* const files[] = {"HOME", "LEDGER.DAT", "PAYEE.DAT", "DRIVE.DAT"};
    fuzz::freshDir();
    // Up to 1600 checkbook records (more than a balance or a listing goes through) and 520
    // ledger accounts (more than the table holds). The summary by all accounts reads the whole
    // checkbook once per account, so together they stay within a budget that keeps every run
    // short under the sanitizers.
    const std::string home = parts.size() > 1 ? fuzz::fileOf(parts[1], 1600 * 128) : "";
    const std::size_t homeRecords = home.size() / 128 + 1;
    const std::size_t ledgerRecords = std::clamp<std::size_t>(20000 / homeRecords, 12, 520);
    const std::size_t limits[] = {1600 * 128, ledgerRecords * 64, 120 * 128, 64 * 16};
    for (std::size_t k = 1; k < parts.size(); ++k)
        fuzz::putFile(files[k - 1], k == 1 ? home : fuzz::fileOf(parts[k], limits[k - 1]));

    std::vector<std::string> keys = fuzz::keysOf("HOME{Enter}", 8);
    for (auto& key : fuzz::keysOf(parts[0], 32)) keys.push_back(std::move(key));
    fuzz::runProgram(std::move(keys), checkbook::run);
    return 0;
}
