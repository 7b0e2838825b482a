/*
 * Drives the modify and delete dialogs for numbered records, leaving what differs between files to
 * the screen table's fields and function pointers. Both loops ask for a number, read that slot
 * into the channel's record buffer and ask again when readNamedSlot refuses it. The table's
 * functions then work on that buffer, and putRecord stores it under the same number.
 */
#include "checkbook/screens/maintenance.h"

#include <string>

#include "checkbook/book/records.h"
#include "checkbook/screens/keyboard.h"
#include "checkbook/screens/shared_prompts.h"
#include "conlib/console.h"
#include "conlib/error_trap.h"

namespace checkbook {

using namespace conlib;

namespace {

// Whether the key is the letter, as a capital or a small one.
bool isLetter(const std::string& key, std::string_view capital, std::string_view small) {
    return key == capital || key == small;
}

// The numbered screen of one record until A (false: ask for another record) or P (true: leave).
bool modifyOne(CheckbookState& st, const ModifyScreen& s, float record) {
    for (;;) {
        s.show(st, record);
        const MenuKey pressed = keyPrompt();
        if (isLetter(pressed.key, "A", "a")) return false;
        if (isLetter(pressed.key, "P", "p")) return true;
        // The bound protects the change functions, which may index a table by item - 1; with 9
        // items, 0 and 10 just redraw the screen.
        if (pressed.choice < 1 || pressed.choice > s.items) continue;
        if (s.change(st, pressed.choice) == AfterItem::NextRecord) return false;
        // The working copy must reach the buffer before putRecord, which would otherwise store the
        // old contents.
        s.write(st);
        putRecord(s.channel, record);
    }
}

// The chosen record's fields and the question; F9 deletes the record.
void confirmDeletion(const DeleteScreen& s, float record) {
    for (;;) {
        for (const ShownField& f : s.shown) showAt(f.row, 10, std::string(f.label) + fieldText(*f.field));
        showAt(15, 10, s.confirmation);
        const std::string key = waitForKey();
        if (key == "9") {
            if (!s.deleting.empty()) showAt(25, 35, s.deleting);
            s.fillDeleted();
            putRecord(s.channel, record);
            return;
        }
        // Without asksUntilEnter, one key other than 9 leaves the record as it was.
        if (!s.asksUntilEnter || key == "\r") return;
    }
}

}  // namespace

float askRecordNumber(std::string_view title, std::string_view prompt) {
    clearScreen();
    printText(title);
    printText("");
    // Starting from 0 makes an empty answer count as below 1, which both loops take as leaving.
    float record = 0;
    promptInput(prompt, NoQuestionMark, record);
    return record;
}

void modifyRecords(CheckbookState& st, const ModifyScreen& s) {
    if (s.openFirst) s.openFirst(st);
    for (;;) {
        const float record = askRecordNumber(s.title, "Record #           ");
        if (record < 1) {
            if (s.menuWhenNoRecord) jumpTo(FullMainMenu);
            return;
        }
        if (!readNamedSlot(s.channel, *s.liveField, record)) continue;
        if (s.read) s.read(st);
        // True ends the whole command, while false comes back to the record number question.
        if (modifyOne(st, s, record)) return;
    }
}

void deleteRecords(CheckbookState& st, const DeleteScreen& s) {
    if (!deleteWarning(s.subject)) {
        menuSoftKeys();
        return;
    }
    if (s.openFirst) s.openFirst(st);
    for (;;) {
        const float record = askRecordNumber(s.title, "Record # ");
        if (record < 1) return;
        if (s.openEach) s.openEach(st);
        if (!readNamedSlot(s.channel, *s.liveField, record)) continue;
        confirmDeletion(s, record);
    }
}

}  // namespace checkbook
