// The Form 1099 generator on data files made from the input: RECIP.DAT and BUSI.DAT, with keys
// from the input typed at its main menu (F2 then F1 lists the recipients, F4 totals them, F2
// and F3 print the forms; F1 reaches the records one by one).
//
// Input: keys, then RECIP.DAT, then BUSI.DAT, each part after the separator "\n@@\n" (see
// fuzz::fileOf for a part that repeats records). A missing RECIP.DAT part leaves the file
// missing; a missing BUSI.DAT part gives a valid business line, so that the reports can be
// reached.
#include "form1099/main_menu.h"
#include "fuzz/fuzz_support.h"

namespace {
constexpr std::string_view validBusiness =
    "\"ACME CO\",\"12-3456789\",\"500 FIRST AVE\",\"SPRINGFIELD\",\"GREENE\",\"MO\",\"65801\","
    "\"\",\"\",\"1991\",\"A-100\",0,0,0,0,0,0,0,0,0\r\n\x1a";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::split(fuzz::bytesOf(data, size), "\n@@\n", 3);
    fuzz::freshDir();
    if (parts.size() > 1) fuzz::putFile("RECIP.DAT", fuzz::fileOf(parts[1], 600 * 149));
    fuzz::putFile("BUSI.DAT", parts.size() > 2 ? fuzz::fileOf(parts[2], 64 * 1024) : validBusiness);

    // ENTER at the title, drive A: the main menu.
    std::vector<std::string> keys = fuzz::keysOf("{Enter}A", 2);
    for (auto& key : fuzz::keysOf(parts[0], 32)) keys.push_back(std::move(key));
    fuzz::runProgram(std::move(keys), form1099::run);
    return 0;
}
