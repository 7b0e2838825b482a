// The checkbook manager driven by key scripts: start-up, the checkbook choice, the main menu.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "checkbook/screens/main_menu.h"
#include "conlib/bsf.h"
#include "conlib/scripted.h"
#include "tests/support.h"

using namespace conlib;
using testing_support::expectGolden;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

struct Checkbook {
    TempDir dir;
    Settings settings = testing_support::settingsIn(dir);
    ScriptRun run(const std::string& keys) { return runScripted(keys, settings, checkbook::run); }
};

std::string row(const ScriptRun& r, int n) { return r.screen.rowText(n); }

std::string bsf(float v) {
    char b[4];
    encodeSingleRaw(v, b);
    return std::string(b, 4);
}

// DRIVE.DAT holding drive number n in record 2, the way the program writes it.
std::string driveFile(float n) { return std::string(16, '\0') + bsf(n) + std::string(12, '\0'); }

const std::string question = "Enter File Name or Change Data Drive by entering A,B,C,or D plus a `:'";

// Checkbooks B001, B002, ... on the drive.
void books(const Checkbook& cb, int count) {
    for (int i = 1; i <= count; ++i) {
        std::string n = std::to_string(i);
        writeFile(cb.dir.file("B" + std::string(3 - n.size(), '0') + n), "");
    }
}

// Rows of the drive's listing as names (in order) fill them: six to a row, each in 12
// characters with a blank between, trailing blanks gone.
std::vector<std::string> listingRows(const std::vector<std::string>& names) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i % 6 == 0) rows.emplace_back();
        std::string cell = names[i];
        cell.resize(12, ' ');
        rows.back() += (i % 6 == 0 ? "" : " ") + cell;
    }
    for (std::string& r : rows) r.erase(r.find_last_not_of(' ') + 1);
    return rows;
}

// Names first..last of the books B001, ...
std::vector<std::string> bookNames(int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        std::string n = std::to_string(i);
        names.push_back("B" + std::string(3 - n.size(), '0') + n);
    }
    return names;
}

}  // namespace

TEST(CheckbookMenu, FirstStartOnAnEmptyDriveCreatesCkbookAndListsIt) {
    Checkbook cb;
    auto r = cb.run("");
    EXPECT_EQ(r.reason, EndReason::ScriptEnd);
    EXPECT_TRUE(std::filesystem::exists(cb.dir.file("CKBOOK")));
    EXPECT_EQ(readFile(cb.dir.file("CKBOOK")), "");
    EXPECT_TRUE(std::filesystem::exists(cb.dir.file("PAYEE.DAT")));
    EXPECT_TRUE(std::filesystem::exists(cb.dir.file("LEDGER.DAT")));
    expectGolden("checkbook_first_start", screenText(r.screen));
    // Box in normal white, banner and heading bright, menu lines normal.
    EXPECT_EQ(rowColours(r.screen, 2), "7/0*10 15/0*25 7/0*45");
    EXPECT_EQ(rowColours(r.screen, 7), "15/0*48 7/0*32");
    EXPECT_EQ(rowColours(r.screen, 16), "15/0*71 7/0*9");
    EXPECT_EQ(rowColours(r.screen, 22), "7/0*1 15/0*36 7/0*43");
}

TEST(CheckbookMenu, AcceptedNameShowsTheFileAndTheOptionLines) {
    Checkbook cb;
    auto r = cb.run("HOME{Enter}");
    EXPECT_EQ(row(r, 16), "");
    EXPECT_EQ(row(r, 18), "");
    EXPECT_EQ(row(r, 22), " {P} ══> Check writing option is off");
    EXPECT_EQ(row(r, 23), " {Esc} ══> END");
    EXPECT_EQ(row(r, 24), std::string(49, ' ') + "File: A:HOME");
    EXPECT_EQ(row(r, 25), " Press a key:");
    EXPECT_EQ(rowColours(r.screen, 23), "7/0*1 15/0*34 7/0*45");
    EXPECT_EQ(rowColours(r.screen, 25), "15/0*14 7/0*66");
    expectGolden("checkbook_main_menu", screenText(r.screen));
}

TEST(CheckbookMenu, BadNamesGetTheirMessagesAndTheNameIsAskedAgain) {
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"MY BOOK", "Invalid file name.  Do not use spaces"},
        {" LEAD", "Invalid file name.  Do not use spaces"},
        {"NINECHARS", "File name to long.  Limit 8 characters."},
        {"", "Please enter a file name."},
    };
    for (const auto& c : cases) {
        Checkbook cb;
        auto r = cb.run(std::string(c.typed) + "{Enter}");
        EXPECT_EQ(row(r, 25), c.message) << c.typed;
        EXPECT_EQ(row(r, 22), " Active disk drive is A") << c.typed;  // still choosing
    }
    Checkbook cb;
    auto r = cb.run("EIGHTCHR{Enter}");
    EXPECT_EQ(row(r, 24), std::string(49, ' ') + "File: A:EIGHTCHR");
}

TEST(CheckbookMenu, ChangingTheDriveIsRememberedInDriveDat) {
    Checkbook cb;
    TempDir driveB;
    cb.settings.driveDirs[1] = driveB.path.string();
    writeFile(driveB.file("OLDBOOK"), "");
    writeFile(driveB.file("NOTES.TXT"), "x");
    auto r = cb.run("B:IGNORED{Enter}");
    EXPECT_EQ(readFile(cb.dir.file("DRIVE.DAT")), driveFile(2));
    EXPECT_EQ(row(r, 22), " Active disk drive is B");
    EXPECT_EQ(row(r, 18), "OLDBOOK");
    EXPECT_EQ(row(r, 25), "");  // the name after the colon is ignored, the name asked again

    auto again = cb.run("SAVINGS{Enter}");
    EXPECT_EQ(row(again, 24), std::string(49, ' ') + "File: B:SAVINGS");
}

TEST(CheckbookMenu, DriveLettersOtherThanAToDSelectDriveA) {
    Checkbook cb;
    auto r = cb.run("X:{Enter}");
    EXPECT_EQ(readFile(cb.dir.file("DRIVE.DAT")), driveFile(1));
    EXPECT_EQ(row(r, 22), " Active disk drive is A");
}

TEST(CheckbookMenu, DriveChangeKeepsTheOtherBytesOfTheSettingsRecord) {
    Checkbook cb;
    std::string old = std::string(16, 'x') + bsf(1) + "FILLERFILLER" + std::string(16, 'y');
    writeFile(cb.dir.file("DRIVE.DAT"), old);
    cb.run("C:{Enter}");
    EXPECT_EQ(readFile(cb.dir.file("DRIVE.DAT")),
              std::string(16, 'x') + bsf(3) + "FILLERFILLER" + std::string(16, 'y'));
}

TEST(CheckbookMenu, DamagedSettingsGiveDriveAInsteadOfEndingTheProgram) {
    const float values[] = {0, 7, -1, 1e30f, 5};
    for (float v : values) {
        Checkbook cb;
        writeFile(cb.dir.file("DRIVE.DAT"), driveFile(v));
        auto r = cb.run("");
        EXPECT_EQ(r.reason, EndReason::ScriptEnd) << v;
        EXPECT_EQ(row(r, 22), " Active disk drive is A") << v;
    }
    Checkbook cb;
    writeFile(cb.dir.file("DRIVE.DAT"), "\x01\x02\x03");  // odd size
    EXPECT_EQ(cb.run("").reason, EndReason::ScriptEnd);
}

TEST(CheckbookMenu, UntilADriveIsChosenTheDataDriveIsAAndDriveDatStaysAsItWas) {
    // Drive A apart from the start directory, so the listing, the default checkbook and the
    // chosen one show which drive is used.
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
    };
    const Case cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"drive 0", true, driveFile(0)},
        {"drive 7", true, driveFile(7)},
        {"short record", true, std::string(16, '\0') + "\x01\x02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Checkbook cb;
        TempDir driveA;
        cb.settings.driveDirs[0] = driveA.path.string();
        const std::string settingsFile = cb.dir.file("DRIVE.DAT");
        if (c.present) writeFile(settingsFile, c.bytes);

        auto first = cb.run("");
        EXPECT_EQ(row(first, 22), " Active disk drive is A");
        EXPECT_EQ(row(first, 18), "CKBOOK");
        EXPECT_TRUE(std::filesystem::exists(driveA.file("CKBOOK")));
        EXPECT_FALSE(std::filesystem::exists(cb.dir.file("CKBOOK")));

        auto chosen = cb.run("HOME{Enter}{F4}{Esc}");
        EXPECT_EQ(chosen.reason, EndReason::Exit);
        EXPECT_EQ(row(chosen, 24), std::string(49, ' ') + "File: A:HOME");
        EXPECT_TRUE(std::filesystem::exists(driveA.file("HOME")));
        // Opened on every start (a missing file is made empty), never written to.
        EXPECT_EQ(readFile(settingsFile), c.bytes);
    }
}

TEST(CheckbookMenu, ATextDrawnOverALongerOneLeavesNothingOfIt) {
    struct Case {
        std::string keys;
        int row;
        std::string text;
        const char* colours;
    };
    const Case cases[] = {
        // A refused name's message is gone once a name is accepted: the key prompt is shorter.
        {"{Enter}HOME{Enter}", 25, " Press a key:", "15/0*14 7/0*66"},
        {"MY BOOK{Enter}HOME{Enter}", 25, " Press a key:", "15/0*14 7/0*66"},
        {"NINECHARS{Enter}{Enter}HOME{Enter}", 25, " Press a key:", "15/0*14 7/0*66"},
        // ... and once the drive is changed, when the name is asked again.
        {"{Enter}B:{Enter}", 25, "", "7/0*80"},
        // The name asked again after a refused one starts on a clean line, also where the
        // refused one ran on to the next row.
        {"NINECHARS{Enter}AB", 16, question + " AB", "15/0*71 7/0*9"},
        {"MY BOOK{Enter}", 16, question, "15/0*71 7/0*9"},
        {"LONGERTHANTEN{Enter}AB", 16, question + " AB", "15/0*71 7/0*9"},
        {"LONGERTHANTEN{Enter}", 17, "", "7/0*80"},
        // A shorter checkbook name after F3.
        {"EIGHTCHR{Enter}{F3}X{Enter}", 24, std::string(49, ' ') + "File: A:X", "7/0*80"},
        // A new drive's answer that reached column 80 of the question's row or of the next.
        {"B:123456789{Enter}", 16, question, "15/0*71 7/0*9"},
        {"B:" + std::string(87, '9') + "{Enter}", 17, "", "7/0*80"},
        {"B:" + std::string(87, '9') + "{Enter}HOME{Enter}", 17, "", "7/0*80"},
        // A refused name long enough to run into the listing leaves the listing standing.
        {std::string(100, 'N') + "{Enter}", 18, "CKBOOK", "15/0*80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Checkbook cb;
        auto r = cb.run(c.keys);
        EXPECT_EQ(r.screen.rowText(c.row), c.text);
        EXPECT_EQ(rowColours(r.screen, c.row), c.colours);
    }
}

TEST(CheckbookMenu, PTogglesTheCheckWritingOptionWithoutLeavingTheMenu) {
    Checkbook cb;
    auto once = cb.run("HOME{Enter}P");
    EXPECT_EQ(row(once, 22), " {P} ══> Check writing option is on");
    auto twice = cb.run("HOME{Enter}PP");
    EXPECT_EQ(row(twice, 22), " {P} ══> Check writing option is off");
    // Caps Lock is forced on, so a p typed arrives as P.
    auto typed = cb.run("HOME{Enter}p");
    EXPECT_EQ(row(typed, 22), " {P} ══> Check writing option is on");
}

TEST(CheckbookMenu, OtherKeysAtTheMenuDoNothing) {
    Checkbook cb;
    auto before = cb.run("HOME{Enter}");
    auto after = cb.run("HOME{Enter}0X{F10}{Shift-F2}{Up}");
    EXPECT_EQ(screenText(after.screen), screenText(before.screen));
    EXPECT_EQ(after.keysLeft, 0u);
}

TEST(CheckbookMenu, EscEndsTheProgramLeavingTheScreen) {
    Checkbook cb;
    auto r = cb.run("HOME{Enter}{Esc}");
    EXPECT_EQ(r.reason, EndReason::Exit);
    EXPECT_EQ(row(r, 9), "     F1) Update Checkbook Data Menu          F6) List Outstanding Checks");
}

TEST(CheckbookMenu, F3AsksForANewCheckbookOverTheMenu) {
    Checkbook cb;
    auto r = cb.run("HOME{Enter}{F3}");
    EXPECT_EQ(row(r, 22), " Active disk drive is A");
    EXPECT_EQ(row(r, 18), "CKBOOK");  // HOME is made only when a command opens it
    auto next = cb.run("HOME{Enter}3WORK{Enter}");
    EXPECT_EQ(row(next, 24), std::string(49, ' ') + "File: A:WORK");
}

TEST(CheckbookMenu, F3ClearsWhatTheOldBookShowedBeforeAskingForANewOne) {
    struct Case {
        const char* before;  // keys at the old book's menu
        const char* listing;
        const char* option;  // the check-writing option, kept for the new book
    };
    const Case cases[] = {
        {"", "CKBOOK", "off"},
        {"P", "CKBOOK", "on"},
        {"{F4}", "CKBOOK       HOME", "off"},  // F4 opened HOME
        {"{F4}P", "CKBOOK       HOME", "on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Checkbook cb;
        auto menu = cb.run("HOME{Enter}");
        auto r = cb.run(std::string("HOME{Enter}") + c.before + "{F3}");
        for (int n = 1; n <= 14; ++n) EXPECT_EQ(row(r, n), row(menu, n)) << n;
        EXPECT_EQ(row(r, 16), question);
        EXPECT_EQ(row(r, 17), "");  // F4's balance is gone
        EXPECT_EQ(row(r, 18), c.listing);
        EXPECT_EQ(row(r, 19), "");
        EXPECT_EQ(row(r, 22), " Active disk drive is A");
        EXPECT_EQ(row(r, 23), "");  // no option lines, file or key prompt of the old book
        EXPECT_EQ(row(r, 24), "");
        EXPECT_EQ(row(r, 25), "");
        EXPECT_EQ(rowColours(r.screen, 22), "7/0*1 15/0*36 7/0*43");
        auto next = cb.run(std::string("HOME{Enter}") + c.before + "{F3}WORK{Enter}");
        EXPECT_EQ(row(next, 17), "");
        EXPECT_EQ(row(next, 18), "");
        EXPECT_EQ(row(next, 22), std::string(" {P} ══> Check writing option is ") + c.option);
        EXPECT_EQ(row(next, 23), " {Esc} ══> END");
        EXPECT_EQ(row(next, 24), std::string(49, ' ') + "File: A:WORK");
        EXPECT_EQ(row(next, 25), " Press a key:");
    }
}

TEST(CheckbookMenu, TheListingKeepsToRows18To21AndSaysWhatMoreThereIs) {
    struct Case {
        int books;
        std::vector<std::string> rows18to21;
    };
    const Case cases[] = {
        {0, {"CKBOOK", "", "", ""}},  // an empty drive gets the default checkbook
        {1, {"B001", "", "", ""}},
        {12, listingRows(bookNames(1, 12))},
        {13, listingRows(bookNames(1, 13))},
        {24, listingRows(bookNames(1, 24))},
        {25,
         {listingRows(bookNames(1, 18))[0], listingRows(bookNames(1, 18))[1],
          listingRows(bookNames(1, 18))[2], "Names 1 to 18 of 25    {PgDn} ══> next"}},
        {36,
         {listingRows(bookNames(1, 18))[0], listingRows(bookNames(1, 18))[1],
          listingRows(bookNames(1, 18))[2], "Names 1 to 18 of 36    {PgDn} ══> next"}},
        {37,
         {listingRows(bookNames(1, 18))[0], listingRows(bookNames(1, 18))[1],
          listingRows(bookNames(1, 18))[2], "Names 1 to 18 of 37    {PgDn} ══> next"}},
        {100,
         {listingRows(bookNames(1, 18))[0], listingRows(bookNames(1, 18))[1],
          listingRows(bookNames(1, 18))[2], "Names 1 to 18 of 100    {PgDn} ══> next"}},
    };
    Checkbook reference;
    books(reference, 1);
    const auto menu = reference.run("");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.books);
        Checkbook cb;
        books(cb, c.books);
        auto r = cb.run("");
        EXPECT_EQ(r.reason, EndReason::ScriptEnd);
        // Box, title and menu as ever; the question with the cursor after it.
        for (int n = 1; n <= 15; ++n) EXPECT_EQ(row(r, n), row(menu, n)) << n;
        EXPECT_EQ(row(r, 16), question);
        EXPECT_EQ(r.screen.row, 16);
        EXPECT_EQ(r.screen.col, 72);
        EXPECT_EQ(row(r, 17), "");
        std::vector<std::string> rows = c.rows18to21;
        rows.resize(4);
        for (int n = 18; n <= 21; ++n) EXPECT_EQ(row(r, n), rows[static_cast<std::size_t>(n - 18)]) << n;
        // The option rows stay free of names.
        EXPECT_EQ(row(r, 22), " Active disk drive is A");
        for (int n = 23; n <= 25; ++n) EXPECT_EQ(row(r, n), "") << n;
        // Names bright, the note in normal white.
        EXPECT_EQ(rowColours(r.screen, 18), "15/0*80");
        if (c.books > 24) {
            EXPECT_EQ(rowColours(r.screen, 21), "7/0*80");
        }
        // Choosing blanks every row the listing used.
        auto chosen = cb.run("HOME{Enter}");
        for (int n = 15; n <= 21; ++n) EXPECT_EQ(row(chosen, n), "") << n;
        EXPECT_EQ(row(chosen, 22), " {P} ══> Check writing option is off");
        EXPECT_EQ(row(chosen, 24), std::string(49, ' ') + "File: A:HOME");
    }
}

TEST(CheckbookMenu, PgDnAndPgUpTurnTheListingsPagesWhileTheNameIsTyped) {
    Checkbook cb;
    books(cb, 100);
    auto rowsOf = [](const ScriptRun& r) {
        return std::vector<std::string>{row(r, 18), row(r, 19), row(r, 20), row(r, 21)};
    };
    auto page = [](int first, int last, const std::string& keys) {
        std::vector<std::string> rows = listingRows(bookNames(first, last));
        rows.resize(3);
        rows.push_back("Names " + std::to_string(first) + " to " + std::to_string(last) + " of 100    " +
                       keys);
        return rows;
    };
    EXPECT_EQ(rowsOf(cb.run("{PgDn}")), page(19, 36, "{PgDn} ══> next    {PgUp} ══> previous"));
    EXPECT_EQ(rowsOf(cb.run("{PgDn}{PgDn}{PgUp}")), page(19, 36, "{PgDn} ══> next    {PgUp} ══> previous"));
    const std::string toLast = "{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}";
    EXPECT_EQ(rowsOf(cb.run(toLast)), page(91, 100, "{PgUp} ══> previous"));
    // No page past the last or before the first: the key is refused with a beep.
    auto past = cb.run(toLast + "{PgDn}");
    EXPECT_EQ(rowsOf(past), page(91, 100, "{PgUp} ══> previous"));
    EXPECT_EQ(past.beeps, 1);
    auto before = cb.run("{PgUp}");
    EXPECT_EQ(rowsOf(before), page(1, 18, "{PgDn} ══> next"));
    EXPECT_EQ(before.beeps, 1);
    // The answer typed so far stays, and typing goes on after it.
    auto typing = cb.run("HO{PgDn}");
    EXPECT_EQ(row(typing, 16), question + " HO");
    EXPECT_EQ(rowColours(typing.screen, 16), "15/0*71 7/0*9");
    EXPECT_EQ(typing.screen.row, 16);
    EXPECT_EQ(typing.screen.col, 74);
    EXPECT_EQ(typing.beeps, 0);
    auto chosen = cb.run("HO{PgDn}ME{Enter}");
    EXPECT_EQ(row(chosen, 24), std::string(49, ' ') + "File: A:HOME");
    for (int n = 15; n <= 21; ++n) EXPECT_EQ(row(chosen, n), "") << n;
    // A new drive starts at its first page.
    auto moved = cb.run("{PgDn}A:{Enter}");
    EXPECT_EQ(rowsOf(moved), page(1, 18, "{PgDn} ══> next"));
    // With every name on one page there is nothing to turn.
    Checkbook few;
    books(few, 24);
    auto still = few.run("{PgDn}{PgUp}");
    EXPECT_EQ(row(still, 21), listingRows(bookNames(1, 24))[3]);
    EXPECT_EQ(still.beeps, 2);
}

TEST(CheckbookMenu, F4ShowsTheBalanceOverTheMenu) {
    Checkbook cb;
    auto t = [&](const char* payee, float check, float deposit) {
        std::string rec = std::string("1    ") + payee;
        rec.resize(50, ' ');
        rec += std::string(25, ' ') + bsf(check) + "  " + bsf(deposit) + "  " + "0" + "  " + "03-15-1991" +
               " " + std::string(27, '\0');
        return rec;
    };
    std::string deleted = "00000DELETED" + std::string(38, ' ') + std::string(25, '\x0F') + bsf(0) + "  " +
                          bsf(0) + "  9" + std::string(2, '\x0F') + std::string(10, '\x0F') + "\x0F" +
                          std::string(6, '\x0F') + std::string(21, ' ');
    writeFile(cb.dir.file("HOME"), t("GROCER", 10, 0) + deleted + t("GAS", 2.5f, 0) + t("PAY", 0, 100));
    auto r = cb.run("HOME{Enter}{F4}");
    EXPECT_EQ(row(r, 17), std::string(49, ' ') + "Checkbook Balance");
    EXPECT_EQ(row(r, 18), std::string(49, ' ') + "$       87.50");
    EXPECT_EQ(row(r, 25), " Press a key:");  // back at the key wait, menu not redrawn
}

TEST(CheckbookMenu, ABadNameIsReportedByTheHandlerAndTheMenuComesBack) {
    Checkbook cb;
    auto r = cb.run("A/B{Enter}{F4}");
    EXPECT_EQ(row(r, 1).rfind("Error in line ", 0), 0u);
    EXPECT_EQ(row(r, 2), "Error code  64");
    EXPECT_EQ(row(r, 25), " Press a key:");
    auto back = cb.run("A/B{Enter}{F4}X");
    EXPECT_EQ(row(back, 7), std::string(31, ' ') + "<<< MAIN MENU >>>");
}

TEST(CheckbookMenu, AnUnreadableDataDriveIsReportedAndTheDriveCanBeChanged) {
    Checkbook cb;
    testing_support::Unprivileged guard(cb.dir.path);
    TempDir locked;
    cb.settings.driveDirs[1] = locked.path.string();
    writeFile(cb.dir.file("DRIVE.DAT"), driveFile(2));
    chmod(locked.path.c_str(), 0);
    auto r = cb.run("");
    EXPECT_EQ(row(r, 2), "Error code  57");
    auto after = cb.run("X");
    EXPECT_EQ(row(after, 22), " Active disk drive is B");
    EXPECT_EQ(row(after, 18), "");  // no listing, but the question
    EXPECT_EQ(row(after, 16), "Enter File Name or Change Data Drive by entering A,B,C,or D plus a `:'");
    chmod(locked.path.c_str(), 0700);
}

TEST(CheckbookMenu, AfterAFailedListingALaterErrorStillListsTheDrive) {
    // Drive B cannot be listed; its report leads to the question without a listing. Then the
    // change to drive A cannot be remembered (DRIVE.DAT is read-only): that error is no
    // listing's, so after its report drive A, which can be read, is listed again.
    Checkbook cb;
    testing_support::Unprivileged guard(cb.dir.path);
    TempDir locked;
    cb.settings.driveDirs[1] = locked.path.string();
    writeFile(cb.dir.file("DRIVE.DAT"), driveFile(2));
    writeFile(cb.dir.file("HOME"), "");
    chmod(locked.path.c_str(), 0);
    chmod(cb.dir.file("DRIVE.DAT").c_str(), 0444);
    auto failed = cb.run("XA:{Enter}");
    EXPECT_EQ(row(failed, 1).rfind("Error in line ", 0), 0u);
    EXPECT_EQ(row(failed, 2), "Error code  57");
    auto after = cb.run("XA:{Enter}X");
    EXPECT_EQ(row(after, 22), " Active disk drive is A");
    EXPECT_EQ(row(after, 18), "HOME");
    chmod(locked.path.c_str(), 0700);
}

TEST(CheckbookMenu, AWriteProtectedEmptyDriveIsReportedInsteadOfEndingTheProgram) {
    Checkbook cb;
    testing_support::Unprivileged guard(cb.dir.path);
    TempDir locked;
    cb.settings.driveDirs[1] = locked.path.string();
    writeFile(cb.dir.file("DRIVE.DAT"), driveFile(2));
    chmod(locked.path.c_str(), 0500);
    auto r = cb.run("X");
    EXPECT_EQ(r.reason, EndReason::ScriptEnd);
    EXPECT_EQ(row(r, 22), " Active disk drive is B");
    auto moved = cb.run("XA:{Enter}HOME{Enter}");
    EXPECT_EQ(row(moved, 24), std::string(49, ' ') + "File: A:HOME");
    chmod(locked.path.c_str(), 0700);
}

TEST(CheckbookMenu, DataFilesOfArbitraryBytesAndOddSizesNeverStopTheProgram) {
    std::mt19937 random(1991);
    auto noise = [&](std::size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(random() & 0xFF);
        return s;
    };
    // A book of noise is no checkbook and is refused; one whose first record is a record and
    // the rest noise of whole records is opened.
    const std::string first = std::string("101  ") + std::string(45, 'X') + std::string(25, ' ') + bsf(1) +
                              "  " + bsf(0) + "  " + "0  " + "03-15-1991" + " " + std::string(27, '\0');
    for (std::size_t size : {1u, 127u, 129u, 6400u, 64001u}) {
        Checkbook cb;
        writeFile(cb.dir.file("PAYEE.DAT"), noise(size));
        writeFile(cb.dir.file("LEDGER.DAT"), noise(size));
        writeFile(cb.dir.file("DRIVE.DAT"), noise(size % 40));
        const std::string noiseBytes = noise(size);
        writeFile(cb.dir.file("NOISE"), noiseBytes);
        writeFile(cb.dir.file("NOISY"), first + noise(size / 128 * 128));
        auto r = cb.run("A:{Enter}NOISE{Enter}NOISY{Enter}{F4}");
        EXPECT_EQ(r.reason, EndReason::ScriptEnd) << size;
        EXPECT_EQ(row(r, 17), std::string(49, ' ') + "Checkbook Balance") << size;
        EXPECT_EQ(readFile(cb.dir.file("NOISE")), noiseBytes) << size;
        auto refused = cb.run("A:{Enter}NOISE{Enter}");
        EXPECT_EQ(row(refused, 25), "Not a checkbook file.  Use another name") << size;
    }
}

TEST(CheckbookMenu, AFileThatHoldsNoCheckbookIsRefusedAndNeverWritten) {
    // A build script named SUITE on the data drive: listed (it has no extension), refused when
    // typed, and left byte for byte as it was; the name is asked again and a book is taken.
    const std::string script = "#!/usr/bin/env bash\n# Builds and runs the programs.\nset -eu\n"
                               "cmake --build build -j6\nexec build/checkbook/checkbook \"$@\"\n";
    Checkbook cb;
    writeFile(cb.dir.file("SUITE"), script);
    writeFile(cb.dir.file("HOME"), "");
    auto listed = cb.run("");
    EXPECT_EQ(row(listed, 18), "HOME         SUITE");
    for (const char* typed : {"SUITE", "suite"}) {
        auto r = cb.run(std::string(typed) + "{Enter}");
        EXPECT_EQ(r.reason, EndReason::ScriptEnd) << typed;
        EXPECT_EQ(row(r, 25), "Not a checkbook file.  Use another name") << typed;
        EXPECT_EQ(rowColours(r.screen, 25), "7/0*80") << typed;
        EXPECT_EQ(row(r, 16), question) << typed;              // asked again
        EXPECT_EQ(row(r, 17), "") << typed;                    // the answer erased
        EXPECT_EQ(row(r, 18), "HOME         SUITE") << typed;  // the listing stays
        EXPECT_EQ(row(r, 22), " Active disk drive is A") << typed;
    }
    // Then the real book: the message is covered, and a check added goes to HOME alone.
    cb.run("SUITE{Enter}HOME{Enter}{F1}13-15-91{Enter}GROCER{Enter}{Enter}{Enter}{Enter}"
           "10{Enter}{Enter}Y");
    EXPECT_EQ(readFile(cb.dir.file("HOME")).size(), 128u);
    EXPECT_EQ(readFile(cb.dir.file("SUITE")), script);
    auto chosen = cb.run("SUITE{Enter}HOME{Enter}");
    EXPECT_EQ(row(chosen, 24), std::string(49, ' ') + "File: A:HOME");
    EXPECT_EQ(row(chosen, 25), " Press a key:");
    // After F3 the same: the refusal, and the book chosen before stays as it is.
    auto again = cb.run("HOME{Enter}{F3}SUITE{Enter}");
    EXPECT_EQ(row(again, 25), "Not a checkbook file.  Use another name");
    EXPECT_EQ(readFile(cb.dir.file("SUITE")), script);
    EXPECT_EQ(readFile(cb.dir.file("HOME")).size(), 128u);
}

TEST(CheckbookMenu, EveryRealBookOpensAsBefore) {
    // A new name, an empty book, a book never written past its first slot, a book of records
    // and one that begins with a deleted record are all taken.
    const std::string record = std::string("101  ") + "GROCER" + std::string(39, ' ') + std::string(25, ' ') +
                               bsf(40) + "  " + bsf(0) + "  " + "1  " + "01-16-1987" + " " +
                               std::string(27, '\0');
    const std::string deleted = std::string("00000") + "DELETED" + std::string(38, ' ') +
                                std::string(25, '\x0F') + bsf(0) + "  " + bsf(0) + "  " + "9" +
                                std::string(13, '\x0F') + std::string(6, '\x0F') + std::string(21, ' ');
    const struct {
        const char* what;
        bool present;
        std::string bytes;
    } cases[] = {
        {"new", false, ""},
        {"empty", true, ""},
        {"a slot never written", true, std::string(128, '\0')},
        {"records", true, record + record},
        {"a deleted record first", true, deleted + record},
    };
    for (const auto& c : cases) {
        Checkbook cb;
        if (c.present) writeFile(cb.dir.file("HOME"), c.bytes);
        auto r = cb.run("HOME{Enter}{F4}");
        EXPECT_EQ(row(r, 24), std::string(49, ' ') + "File: A:HOME") << c.what;
        EXPECT_EQ(row(r, 17), std::string(49, ' ') + "Checkbook Balance") << c.what;
        EXPECT_EQ(readFile(cb.dir.file("HOME")), c.bytes) << c.what;
    }
}
