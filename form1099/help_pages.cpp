#include "form1099/help_pages.h"

#include <string_view>

#include "conlib/console.h"
#include "form1099/prompts.h"

namespace form1099 {

using namespace conlib;

namespace {

// Lines longer than 80 characters go on on the next row; their runs of blanks are laid out
// for exactly that.
constexpr std::string_view mainMenuPage[] = {
    "This is the Main Menu.  From this menu, you can make the following selections:",
    "",
    "   Update Recipient Data - used to add, delete, or modify recipient data",
    "",
    "   Reports Menu - used to select Form 1099 reports and print 1099's",
    "",
    "   Input Business Data - used to add your business data to a file to be",
    "   recalled when printing Form 1099's",
    "",
    "   End - returns you to the system prompt  A>",
    "",
    "          Input Business Data",
    "",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one paragraph line, written in two pieces
    "You must complete the following information as prompted:  YEAR, BUSINESS NAME,  "
    "ADDRESS, CITY, STATE, ZIPCODE, and EMPLOYER FEDERAL ID NUMBER.",
    "",
    "          Display Business Data",
    "",
    "Displays the business data",
};

constexpr std::string_view recipientMenuPage[] = {
    "",
    "This is the recipient update menu.  From this menu, you can add, delete, or",
    "modify recipient data.",
    "",
    "To add new recipients, select Function Key 1, and the screen will ",
    "be filled with prompts.  Enter the data, pressing {ENTER} after each",
    "entry, or to exit, press {ENTER} BEFORE entering the recipients name.",
    "",
    "To modify individual recipient data, select Function Key 2, and the screen",
    "will ask you for `Recipient Number'.  Enter the appropriate number.*",
    "The screen will display all data in the file on this recipient.  Select the",
    "numeric key(s) and press {ENTER}.  You will be prompted for the change.",
    "",
    "To delete individual recipient data, select Function Key 3, and you will be",
    "notified that this will destroy all data for the selected recipient. Press F10",
    "to delete or {ENTER} to return to the main menu.",
    "By selecting F10, you will be prompted for `Recipient Number'*.  Enter the",
    "recipient number and the recipient's name will appear.  If correct, type {YES}",
    "to delete.",
    "",
    "*  If unknown, go to the Reports Menu and run the report `List Recipients.'",
};

constexpr std::string_view reportsMenuPage[] = {
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one paragraph line, written in two pieces
    "This is the Reports Menu.  From this menu, you can make the following           "
    "selections:",
    "",
    "   List and make a print out of all recipients in the data base with their         "
    "SS Numbers.",
    "",
    "   Print Form 1099 using the IRS furnished, 3 per sheet forms. You must have a     "
    "printer on line.",
    "",
    "   Print Form 1099 using your continuous forms.",
    "",
    "   Form 1099 MISC Totals will total all 1099's for recipients on file.",
    "",
    "Press the Esc key at any time to return to the Reports Menu.",
};

template <std::size_t N>
void printLines(const std::string_view (&lines)[N]) {
    for (std::string_view line : lines) printText(line);
}

}  // namespace

ContinueChoice helpPage(HelpMenu menu) {
    switch (menu) {
    case HelpMenu::Main:
        clearScreen();
        printLines(mainMenuPage);
        break;
    case HelpMenu::Recipients:
        // The screen is still clear from the menu prompt.
        printLines(recipientMenuPage);
        break;
    case HelpMenu::Reports:
        clearScreen();
        printLines(reportsMenuPage);
        break;
    }
    return continuePrompt();
}

}  // namespace form1099
