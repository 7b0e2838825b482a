#include "form1099/recipient_list.h"

#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/template.h"
#include "form1099/recipient_file.h"
#include "form1099/reports_menu.h"

namespace form1099 {

using namespace conlib;

namespace {

void listHeader() {
    const Channel ch = channel(reportChannel);
    printText(ch, "");
    printText(ch, "");
    tabTo(ch, 29);
    printText(ch, listTitle);
    printText(ch, "");
    printText(ch, listColumnHeader);
    printText(ch, "");
}

// Sends the page-break byte; the printer counts it as one character of the line.
void newPaperPage() { printCodes(printerChannel, "\x8c"); }

// The line of list entry `number`, counted from 1.
void printListLine(const RunState& st, int number) {
    const ListEntry& e = st.recipientList[static_cast<std::size_t>(number - 1)];
    printTemplate(channel(reportChannel), listLineTemplate,
                  {static_cast<float>(number), std::string(e.name.data(), e.name.size()),
                   std::string(e.ssn.data(), e.ssn.size())});
}

// A full page: on paper the next page and its header; on the screen the footer, and a new
// screen page when the user continues there; linesOnPage starts again unless the user left for
// the main menu. Returns the footer's choice (Continue on paper).
Footer pageFull(RunState& st, int& linesOnPage) {
    if (st.reportToPrinter) {
        newPaperPage();
        listHeader();
        linesOnPage = 0;
        return Footer::Continue;
    }
    const Footer choice = reportFooter(st);
    if (choice == Footer::MainMenu) return choice;
    linesOnPage = 0;
    if (choice == Footer::Continue) {
        clearScreen();
        listHeader();
    }
    return choice;
}

// The list from its first entry to the report channel, counting the lines of the page in
// linesOnPage; stops early when a screen page's footer chose the printer or the main menu, and
// returns that choice.
Footer listPass(RunState& st, int& linesOnPage) {
    const int count = static_cast<int>(st.recipientList.size());
    for (int number = 1; number <= count; ++number) {
        printListLine(st, number);
        ++linesOnPage;
        const int pageLines = st.reportToPrinter ? listLinesOnPaper : listLinesOnScreen;
        if (linesOnPage < pageLines) continue;
        if (const Footer choice = pageFull(st, linesOnPage); choice != Footer::Continue) return choice;
    }
    return Footer::Continue;
}

}  // namespace

bool loadRecipientList(RunState& st) {
    st.recipientList.clear();
    openRecipientFile(st);
    // The list tells deleted and empty records by the social security number.
    for (;;) {
        readNextRecipient(st);
        if (pollBetweenRecords() == "\x1b") return false;
        const RecordState state = listedState(st);
        if (state == RecordState::Deleted) continue;
        if (state == RecordState::Empty) break;
        // The table grows with the file: every live recipient is listed.
        ListEntry& e = st.recipientList.emplace_back();
        fieldView(st.recipient.name).copy(e.name.data(), e.name.size());
        fieldView(st.recipient.ssn).copy(e.ssn.data(), e.ssn.size());
    }
    st.recipientListLoaded = true;
    return true;
}

Place listRecipients(RunState& st) {
    clearScreen();
    int linesOnPage = 0;  // list lines on the page being filled
    useReportChannel(st, false);
    for (;;) {
        // One pass per destination: F10 at a footer prints the whole list again on paper.
        listHeader();
        if (!st.recipientListLoaded && !loadRecipientList(st)) return ReportsMenuEntry;
        Footer choice = listPass(st, linesOnPage);
        if (choice == Footer::Print) continue;
        if (choice == Footer::MainMenu) return MainMenu;
        if (st.reportToPrinter) {
            closeAllFiles();
            newPaperPage();
        }
        choice = reportFooter(st);
        if (choice == Footer::MainMenu) return MainMenu;
        if (choice == Footer::Continue) return ReportsMenu;
        linesOnPage = 0;
    }
}

}  // namespace form1099
