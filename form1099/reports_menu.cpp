#include "form1099/reports_menu.h"

#include <string>
#include <string_view>

#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/cp437.h"
#include "conlib/files.h"
#include "form1099/error_handling.h"
#include "form1099/help_pages.h"
#include "form1099/prompts.h"

namespace form1099 {

using namespace conlib;

namespace {

// A command of the reports menu: its function key, the row of its line, its words and the
// place it goes on at.
struct ReportsCommand {
    int key;
    int row;
    std::string_view words;
    Place place;
};

constexpr ReportsCommand reportsCommands[] = {
    {1, 7, "List Recipient's on file", RecipientListReport},
    {2, 9, "Print Form 1099 MISC (IRS furnished - 3 per sheet)", IrsFormsRun},
    {3, 10, "Print Form 1099 MISC (Continous forms)", ContinuousFormsRun},
    {4, 12, "Form 1099 MISC Totals", TotalsReport},
    {5, 14, "HELP", ReportsHelp},
    {6, 16, "Main Menu", MainMenu},
};

void drawReportsMenu(const RunState& st) {
    setColor(colour::white, colour::black);
    closeAllFiles();
    clearScreen();
    showAt(4, 1, centerText("REPORTS MENU"));
    for (const ReportsCommand& c : reportsCommands)
        showAt(c.row, 25, "F" + std::to_string(c.key) + "  " + std::string(c.words));
    showAt(22, 1, "Data Drive: " + st.dataDrive);
}

}  // namespace

Place reportsMenuEntry(RunState& st) {
    installMainErrorHandler(st);
    clearScreen();
    printText("Checking for your Business Data.........");
    printText("Checking to see if your printer is on line......");
    // The file's listing is the check; black on black keeps it out of sight. A missing file
    // is asked for and the program comes back here to look again.
    setColor(colour::black, colour::black);
    st.businessRetry = ReportsMenuEntry;
    listFiles("BUSI.DAT");
    st.businessRetry = MainMenu;
    setColor(colour::white, colour::black);
    printText("");
    printText(printerChannel, "");
    // clang-format off
    printCodes(printerChannel, "\x1b" "9");
    // clang-format on
    return ReportsMenu;
}

Place reportsMenu(RunState& st) {
    drawReportsMenu(st);
    const int choice = keyPrompt().choice;
    for (const ReportsCommand& c : reportsCommands)
        if (c.key == choice) return c.place;
    beep();
    return ReportsMenu;
}

Place reportsHelp(RunState&) { return afterContinue(helpPage(HelpMenu::Reports), ReportsMenu); }

void useReportChannel(RunState& st, bool printer) {
    closeFile(reportChannel);
    openDeviceChannel(reportChannel, printer ? "LPT1:" : "SCRN:");
    st.reportToPrinter = printer;
}

Footer reportFooter(RunState& st) {
    setColor(colour::brightWhite, colour::black);
    if (st.reportToPrinter) {
        // Cells of code 0 show as blanks: they cover the "Directing output" line.
        placeCursor(24, 1, 0);
        printText(repeatChar(45, 0), Sep::RunOn);
        placeCursor(std::nullopt, std::nullopt, 1);
    }
    useReportChannel(st, false);
    promptSoftKeys();
    placeCursor(25, 1, 0);
    printText("Print report ══>  {F10}      Continue ══>  {ENTER}      Main Menu  ══>  {Esc} "_cp,
              Sep::RunOn);
    Footer choice = Footer::Continue;
    for (;;) {
        const std::string key = waitKey();
        setColor(colour::white, colour::black);
        if (key == "\x1b") {
            choice = Footer::MainMenu;
            break;
        }
        if (key == "\r") break;
        if (key == "1") {
            placeCursor(24, 1, std::nullopt);
            printText("Directing output to printer.  Please wait...", Sep::RunOn);
            useReportChannel(st, true);
            choice = Footer::Print;
            break;
        }
    }
    menuSoftKeys();
    placeCursor(std::nullopt, std::nullopt, 1);
    return choice;
}

std::string pollBetweenRecords() { return pollKey(); }

}  // namespace form1099
