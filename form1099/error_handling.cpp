#include "form1099/error_handling.h"

#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "form1099/business_data.h"
#include "form1099/prompts.h"

namespace form1099 {

using namespace conlib;

namespace {

void noteError(RunState& st) {
    st.reportedError = errorNumber();
    st.reportedLine = errorLine();
}

// "Error n" and "Line n" under "ERROR..........", then the message lines at column 10.
void errorScreen(const RunState& st, bool recipientHandler) {
    printText("ERROR..........");
    printText("");
    printText("Error ", Sep::RunOn);
    printNumber(static_cast<float>(st.reportedError));
    printText("Line ", Sep::RunOn);
    printNumber(static_cast<float>(st.reportedLine));
    for (const MessageLine& m : errorMessageLines(st.reportedError, recipientHandler)) {
        placeCursor(m.row, 10, 0);
        printText(m.text, Sep::RunOn);
    }
}

}  // namespace

std::vector<MessageLine> errorMessageLines(int code, bool recipientHandler) {
    switch (code) {
    case err::OutOfPaper:
        if (!recipientHandler) return {{10, "Printer is out of paper"}};
        break;
    case err::DeviceTimeout:
        if (!recipientHandler) return {{11, "Device Timeout - check your printer"}};
        break;
    case err::DeviceFault:
        if (!recipientHandler) return {{12, "Device Fault - check your printer"}};
        break;
    case err::DeviceUnavailable:
        return {{13, "Device Unavailable - check your printer"}};
    case err::DiskWriteProtect:
        return {{14, "Disk Write Protect - check your diskette"}};
    case err::DiskNotReady:
        return {{15, "Disk not Ready - check your disk drive"}};
    case err::DiskMediaError:
        return {{16, "Disk Media Error - bad diskette.  Exit immediately"},
                {17, "Copy existing files to new diskette and re-format old diskette"}};
    default:
        break;
    }
    return {};
}

void installMainErrorHandler(RunState& st) {
    setErrorHandler([&st] {
        noteError(st);
        resumeAt(st.reportedError == err::FileNotFound ? MissingBusinessData : MainErrorReport);
    });
}

void installRecipientErrorHandler(RunState& st) {
    setErrorHandler([&st] {
        noteError(st);
        resumeAt(RecipientErrorReport);
    });
}

Place mainErrorReport(RunState& st) {
    setColor(colour::white, colour::black);
    clearScreen();
    errorScreen(st, false);
    return afterContinue(continuePrompt(), ReportsMenuEntry);
}

Place recipientErrorReport(RunState& st) {
    clearScreen();
    errorScreen(st, true);
    return afterContinue(continuePrompt(), RecipientMenuEntry);
}

Place repairBusinessData(RunState& st) {
    setColor(colour::white, colour::black);
    clearScreen();
    printText("ERROR..........");
    // Seen for a moment only: the input screen clears it at once.
    presentScreen();
    inputBusinessData(st);
    const Place again = st.businessRetry;
    st.businessRetry = MainMenu;
    return again;
}

}  // namespace form1099
