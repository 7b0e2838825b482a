#include "form1099/recipient_list.h"

#include <algorithm>

#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/template.h"
#include "form1099/recipient_file.h"
#include "form1099/reports_menu.h"

namespace form1099 {

using namespace conlib;

namespace {

bool allBytes(std::string_view text, char value) {
    return std::all_of(text.begin(), text.end(), [value](char c) { return c == value; });
}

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
void newPaperPage() { printText(printerChannel, "\x8c", Sep::RunOn); }

}  // namespace

void loadRecipientList(RunState& st) {
    st.recipientList.clear();
    openRecipientFile(st);
    // The list tells deleted and empty records by the social security number.
    for (;;) {
        readNextRecipient(st);
        pollBetweenRecords();
        const std::string_view ssn = fieldView(st.recipient.ssn);
        if (allBytes(ssn, '\x0F')) continue;
        if (allBytes(ssn, '\0')) break;
        // The table grows with the file: every live recipient is listed.
        ListEntry& e = st.recipientList.emplace_back();
        fieldView(st.recipient.name).copy(e.name.data(), e.name.size());
        ssn.copy(e.ssn.data(), e.ssn.size());
    }
    st.recipientListLoaded = true;
}

void listRecipients(RunState& st) {
    st.lastKey.clear();
    clearScreen();
    st.linesOnPage = 0;
    useReportChannel(st, false);
    const Channel ch = channel(reportChannel);
    for (;;) {
        // One pass per destination: F10 at a footer prints the whole list again on paper.
        listHeader();
        if (!st.recipientListLoaded) loadRecipientList(st);
        bool toPaper = false;
        const int count = static_cast<int>(st.recipientList.size());
        for (st.listIndex = 1; st.listIndex <= count && !toPaper; ++st.listIndex) {
            const ListEntry& e = st.recipientList[static_cast<std::size_t>(st.listIndex - 1)];
            printTemplate(ch, listLineTemplate,
                          {static_cast<float>(st.listIndex), std::string(e.name.data(), e.name.size()),
                           std::string(e.ssn.data(), e.ssn.size())});
            ++st.linesOnPage;
            if (st.reportToPrinter) {
                if (st.linesOnPage >= listLinesOnPaper) {
                    newPaperPage();
                    listHeader();
                    st.linesOnPage = 0;
                }
            } else if (st.linesOnPage >= listLinesOnScreen) {
                reportFooter(st);
                st.linesOnPage = 0;
                if (st.reportToPrinter) {
                    toPaper = true;
                } else {
                    clearScreen();
                    listHeader();
                }
            }
        }
        if (toPaper) continue;
        if (st.reportToPrinter) {
            closeAllFiles();
            newPaperPage();
        }
        reportFooter(st);
        if (!st.reportToPrinter) return;
        st.linesOnPage = 0;
    }
}

}  // namespace form1099
