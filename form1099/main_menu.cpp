#include "form1099/main_menu.h"

#include <cstddef>
#include <iterator>

#include "conlib/channel.h"
#include "conlib/console.h"
#include "conlib/error_trap.h"
#include "form1099/business_data.h"
#include "form1099/error_handling.h"
#include "form1099/form_printing.h"
#include "form1099/help_pages.h"
#include "form1099/prompts.h"
#include "form1099/recipient_list.h"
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

[[noreturn]] void endProgram() {
    clearScreen();
    placeCursor(5, 10, std::nullopt);
    exitToSystem();
}

Place startStep(RunState& st) {
    startUp(st);
    return MainMenu;
}

// A place's step runs its screen, menu or check and returns the place to go on at.
using Step = Place (*)(RunState&);

struct PlaceStep {
    Place place;
    Step step;
};

// Every place with its step, in the order of the places.
constexpr PlaceStep placeSteps[] = {
    {Start, startStep},
    {MainMenu, mainMenu},
    {RecipientMenuEntry, recipientMenuEntry},
    {RecipientMenu, recipientMenu},
    {ReportsMenuEntry, reportsMenuEntry},
    {ReportsMenu, reportsMenu},
    {BusinessDataDisplay, displayBusinessData},
    {MainErrorReport, mainErrorReport},
    {RecipientErrorReport, recipientErrorReport},
    {MissingBusinessData, repairBusinessData},
    {TotalsReport, showTotals},
    {IrsFormsRun, printIrsForms},
    {ContinuousFormsRun, printContinuousForms},
    {RecipientListReport, listRecipients},
    {ReportsHelp, reportsHelp},
};

constexpr bool eachPlaceAtItsIndex() {
    for (std::size_t k = 0; k < std::size(placeSteps); ++k)
        if (placeSteps[k].place != static_cast<int>(Start + k)) return false;
    return true;
}
static_assert(std::size(placeSteps) == static_cast<std::size_t>(EndOfPlaces - Start),
              "every place has its step");
static_assert(eachPlaceAtItsIndex(), "the steps stand in the order of their places");

Step stepOf(Place place) { return placeSteps[place - Start].step; }

}  // namespace

Place mainMenu(RunState& st) {
    drawMainMenu(st);
    switch (keyPrompt().choice) {
    case 1:
        return RecipientMenuEntry;
    case 2:
        return ReportsMenuEntry;
    case 3:
        setColor(colour::white, colour::black);
        inputBusinessData(st);
        return MainMenu;
    case 4:
        return BusinessDataDisplay;
    case 5:
        return afterContinue(helpPage(HelpMenu::Main), MainMenu);
    case 6:
        endProgram();
    default:
        beep();
        return MainMenu;
    }
}

void run() {
    // The reset of the printer at the program's start, once a run (not again when the user
    // starts again); it reaches the printer with the first form or report.
    resetPrinterToPcTable();
    RunState st;
    Place place = Start;
    for (;;) {
        // An error handler leaves its error by resuming here at the place of its report; only
        // this program's handlers resume, and only at one of its places.
        try {
            place = stepOf(place)(st);
        } catch (const ResumeAt& r) {
            place = static_cast<Place>(r.place);
        }
    }
}

}  // namespace form1099
