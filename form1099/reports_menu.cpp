#include "form1099/reports_menu.h"

#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/cp437.h"
#include "conlib/files.h"
#include "form1099/error_handling.h"
#include "form1099/help_pages.h"
#include "form1099/prompts.h"
#include "form1099/recipient_list.h"

namespace form1099 {

using namespace conlib;

namespace {

void drawReportsMenu(RunState& st) {
    setColor(7, 0);
    closeAllFiles();
    clearScreen();
    showAt(4, 1, centerText("REPORTS MENU"));
    showAt(7, 25, "F1  List Recipient's on file");
    showAt(9, 25, "F2  Print Form 1099 MISC (IRS furnished - 3 per sheet)");
    showAt(10, 25, "F3  Print Form 1099 MISC (Continous forms)");
    showAt(12, 25, "F4  Form 1099 MISC Totals");
    showAt(14, 25, "F5  HELP");
    showAt(16, 25, "F6  Main Menu");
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
    setColor(0, 0);
    st.businessRetry = ReportsMenuEntry;
    listFiles("BUSI.DAT");
    st.businessRetry = MainMenu;
    setColor(7, 0);
    printText("");
    printText(printerChannel, "");
    // clang-format off
    printCodes(printerChannel, "\x1b" "9");
    // clang-format on
    return ReportsMenu;
}

Place reportsMenu(RunState& st) {
    drawReportsMenu(st);
    switch (keyPrompt().choice) {
    case 1:
        return listRecipients(st);
    case 2:
        return IrsFormsRun;
    case 3:
        return ContinuousFormsRun;
    case 4:
        return TotalsReport;
    case 5:
        return afterContinue(helpPage(HelpMenu::Reports), ReportsMenu);
    case 6:
        return MainMenu;
    default:
        beep();
        return ReportsMenu;
    }
}

void useReportChannel(RunState& st, bool printer) {
    closeFile(reportChannel);
    openDeviceChannel(reportChannel, printer ? "LPT1:" : "SCRN:");
    st.reportToPrinter = printer;
}

Footer reportFooter(RunState& st) {
    setColor(15, 0);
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
        setColor(7, 0);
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
