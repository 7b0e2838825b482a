#include "form1099/main_menu.h"

#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "form1099/business_data.h"
#include "form1099/error_handling.h"
#include "form1099/form_printing.h"
#include "form1099/help_pages.h"
#include "form1099/prompts.h"
#include "form1099/recipient_maintenance.h"
#include "form1099/reports_menu.h"
#include "form1099/startup.h"
#include "form1099/totals.h"

namespace form1099 {

using namespace conlib;

namespace {


void drawMainMenu(RunState& st) {
    installMainErrorHandler(st);
    clearScreen();
    st.menuLevel = 1;
    showAt(1, 1, centerText("OSPREY"));
    showAt(4, 1, centerText("MAIN MENU"));
    showAt(7, 25, "F1  Update Recipient Data Menu");
    showAt(9, 25, "F2  Reports Menu");
    showAt(11, 25, "F3  Input Your Business Data");
    showAt(12, 25, "F4  Display Your Business Data");
    showAt(14, 25, "F5  HELP");
    showAt(16, 25, "F6  END");
    showAt(22, 1, "Data Drive: " + st.dataDrive);
}

}  // namespace

void mainMenu(RunState& st) {
    for (;;) {
        drawMainMenu(st);
        keyPrompt(st);
        switch (st.menuChoice) {
        case 1:
            recipientMenu(st);
            break;
        case 2:
            reportsMenuEntry(st);
            break;
        case 3:
            setColor(7, 0);
            inputBusinessData(st);
            break;
        case 4:
            displayBusinessData(st);
            break;
        case 5:
            helpPage(st);
            break;
        case 6:
            clearScreen();
            placeCursor(5, 10, std::nullopt);
            exitToSystem();
        default:
            beep();
            break;
        }
    }
}

Place runFrom(RunState& st, Place place) {
    switch (place) {
    case Start:
        startUp(st);
        break;
    case MainMenu:
        break;
    case RecipientMenuEntry:
        recipientMenu(st);
        break;
    case ReportsMenuEntry:
        reportsMenuEntry(st);
        break;
    case ReportsMenu:
        installMainErrorHandler(st);
        reportsMenu(st);
        break;
    case TotalsReport:
        showTotals(st);
        reportsMenu(st);
        break;
    case IrsFormsRun:
        printIrsForms(st);
    case ContinuousFormsRun:
        printContinuousForms(st);
    case BusinessDataDisplay:
        displayBusinessData(st);
        break;
    case MainErrorReport:
        mainErrorReport(st);
        return ReportsMenuEntry;
    case RecipientErrorReport:
        recipientErrorReport(st);
        return RecipientMenuEntry;
    case MissingBusinessData: {
        repairBusinessData(st);
        const Place again = st.businessRetry;
        st.businessRetry = MainMenu;
        return again;
    }
    }
    mainMenu(st);
}

void run() {
    RunState st;
    Place place = Start;
    for (;;) {
        try {
            place = runFrom(st, place);
        } catch (const ResumeAt& r) {
            place = static_cast<Place>(r.place);
        }
    }
}

}  // namespace form1099
