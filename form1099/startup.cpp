#include "form1099/startup.h"

#include "conlib/console.h"
#include "conlib/cp437.h"
#include "conlib/error_trap.h"
#include "conlib/files.h"
#include "form1099/prompts.h"
#include "form1099/recipient_file.h"

namespace form1099 {

using namespace conlib;

namespace {

void titleScreen(RunState& st) {
    setColor(colour::brightWhite, colour::black);
    showAt(3, 3, "╓─╖ ╓─┐ ╓─╖ ╓─╖ ╓─┐ ╖ ╓"_cp);
    showAt(4, 3, "║ ║ ╙─╖ ╟─╜ ╟╥╜ ╟┐  ╙╥╜"_cp);
    showAt(5, 3, "╙─╜ └─╜ ╜   ╜╙  ╙─┘  ╨ "_cp);
    showAt(6, 1, centerText("1985 Version"));
    st.recipientListLoaded = false;
    showAt(25, 5, "{ENTER} ══> Continue     {I} ══> Instructions"_cp);
    setColor(colour::white, colour::black);
}

void instructionsScreen() {
    clearScreen();
    static constexpr std::string_view lines[] = {
        "",
        "",  // the centred name, below
        "",
        "This program is used to enter your Form 1099 MISC contractor information",
        "through data entry, print your Form 1099's on IRS supplied three (3) to a page",
        "forms (or customized for your continuous forms) and obtain a print out of your",
        "yearly totals. ",
        "",
        "There is no documentation.  To get help, press the function key for help on    ",
        "each menu.",
    };
    for (std::size_t k = 0; k < std::size(lines); ++k)
        printText(k == 1 ? centerText("OSPREY") : std::string(lines[k]));
    setColor(colour::brightWhite, colour::black);
    showAt(25, 1, centerText("Press any key to continue"));
    setColor(colour::white, colour::black);
    waitKey();
}

bool isDriveLetter(const std::string& key) {
    return key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'D') || (key[0] >= 'a' && key[0] <= 'd'));
}

// Whether the drive's RECIP.DAT may take recipients: a file of another kind under that name
// would be damaged by the first recipient written. A drive without one, or one it cannot tell
// about, goes on as before.
bool holdsRecipients(const std::string& name) {
    const FileStart file = readFileStart(name, recipientRecordLength);
    return !file.plainFile || mayBeRecipientFile(file.length, file.bytes);
}

// The drive letter typed, asked again until it names a drive whose RECIP.DAT may take recipients.
std::string askDataDrive() {
    clearScreen();
    for (;;) {
        printText(" On which drive is the Data to be stored ? (A, B, C, D): ");
        std::string key = waitKey();
        printText("");
        clearScreen();
        if (isDriveLetter(key)) {
            const std::string recipients = key + ":RECIP.DAT";
            if (holdsRecipients(recipients)) return key;
            printText(" " + recipients + " is not a recipient file.  Please choose another drive.");
            printText("");
            continue;
        }
        printText(" You entered `" + key + "' instead of A, B, C, or D. Please try again.");
        printText("");
    }
}

void chooseDataDrive(RunState& st) {
    st.dataDrive = askDataDrive();
    st.recipientFileName = st.dataDrive + ":RECIP.DAT";
    setScreenWidth(80);
    menuSoftKeys();
}

}  // namespace

void startUp(RunState& st) {
    st = RunState{};
    closeAllFiles();
    // Neither handler is installed before the first main menu.
    setErrorHandler(nullptr);
    clearScreen();
    setSoftKeyLine(false);
    setTextMode();
    setScreenWidth(80);
    st.moneyTemplate = "########,.##";
    titleScreen(st);
    for (;;) {
        const std::string key = waitKey();
        if (key == "I" || key == "i") {
            instructionsScreen();
            break;
        }
        if (key == "\r") break;
    }
    setColor(colour::white, colour::black);
    forceCapsLock();
    chooseDataDrive(st);
}

}  // namespace form1099
