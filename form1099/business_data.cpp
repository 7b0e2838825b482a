#include "form1099/business_data.h"

#include <string>

#include "conlib/console.h"
#include "form1099/business_file.h"
#include "form1099/prompts.h"

namespace form1099 {

using namespace conlib;

namespace {

constexpr std::string_view quoteRefused = "Please do not use double quotes (\").";

// The answer starts in column 46 whatever the prompt; it is taken exactly as typed.
std::string readBusinessAnswer() {
    tabTo(45);
    std::string answer;
    promptLine("", NoQuestionMark, answer);
    return answer;
}

// A prompt and its answer, asked again (with a word why) while the answer holds a double quote.
std::string askStorable(std::string_view prompt, bool emptyLineFirst) {
    for (;;) {
        if (emptyLineFirst) printText("");
        printText(prompt, Sep::RunOn);
        std::string answer = readBusinessAnswer();
        if (storableInBusinessFile(answer)) return answer;
        printText(quoteRefused);
    }
}

std::string askYear() {
    for (;;) {
        printText("Enter the current year as YYYY (ie. 1985):", Sep::RunOn);
        std::string answer = readBusinessAnswer();
        if (!yearAccepted(answer)) {
            beep();
            continue;
        }
        if (storableInBusinessFile(answer)) return answer;
        printText(quoteRefused);
    }
}

std::string askState() {
    for (;;) {
        printText("");
        printText("State (use two letter code):", Sep::RunOn);
        std::string answer = readBusinessAnswer();
        printText("");
        std::string_view message = stateMessage(answer);
        if (message.empty() && !storableInBusinessFile(answer)) message = quoteRefused;
        if (message.empty()) return answer;
        printText(message);
    }
}

}  // namespace

bool yearAccepted(std::string_view answer) { return answer.size() == 4 && answer > "/" && answer < ":"; }

std::string_view stateMessage(std::string_view answer) {
    if (answer.substr(0, 1) > "Z") return "Please use ALL CAPITAL LETTERS.";
    if (answer.size() > 2) return "Please use your states two letter state code.";
    if (answer < "A") return "Please enter your state code.";
    return {};
}

bool storableInBusinessFile(std::string_view answer) { return answer.find('"') == std::string_view::npos; }

void inputBusinessData(RunState& st) {
    BusinessData& d = st.business;
    for (;;) {
        clearScreen();
        printText("Please enter the following information about your business as requested.");
        printText("");
        printText("");
        d.year = askYear();
        d.businessName = askStorable("Your Business Name:", true);
        d.businessStreet = askStorable("Business Street Address:", true);
        d.businessCity = askStorable("City:", true);
        d.county = askStorable("County:", true);
        d.businessState = askState();
        d.businessZip = askStorable("Zip Code:", false);
        d.employerId = askStorable("Employer ID Number:", true);
        d.accountNumber = askStorable("Account Number (optional):", true);
        printText("");
        printText("");
        printText("Is this right? (Y/N)");
        for (;;) {
            const std::string answer = waitKey();
            if (answer == "Y" || answer == "y") {
                writeBusinessData(st);
                return;
            }
            if (answer == "N" || answer == "n") break;
            beep();
        }
    }
}

Place displayBusinessData(RunState& st) {
    clearScreen();
    readBusinessData(st, BusinessDataDisplay);
    const BusinessData& d = st.business;
    printText("");
    printText(std::string(31, ' ') + "Your Business Data");
    printText("");
    printText("Current year: " + d.year);
    printText("");
    printText("Business Name: " + d.businessName);
    printText("Address:       " + d.businessStreet);
    printText("City:          " + d.businessCity);
    printText("County:        " + d.county);
    printText("State:         " + d.businessState);
    printText("Zip Code:      " + d.businessZip);
    printText("");
    printText("Employer ID Number: " + d.employerId);
    printText("");
    printText("");
    printText("");
    printText("Is this right? (Y/N)", Sep::RunOn);
    for (;;) {
        const std::string answer = waitKey();
        if (answer == "Y" || answer == "y") return MainMenu;
        if (answer == "N" || answer == "n") {
            clearScreen();
            setColor(colour::white, colour::black);
            inputBusinessData(st);
            return MainMenu;
        }
        beep();
    }
}

}  // namespace form1099
