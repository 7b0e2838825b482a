// The two loops every file of records kept by number shares: changing records item by item
// and deleting records, each driven by a table that says what is asked, shown and written.
#pragma once

#include <string_view>
#include <vector>

#include "checkbook/book/state.h"
#include "conlib/files.h"

namespace checkbook {

// Opens (or reopens) a file of the checkbook on its channel.  The fields the tables point at are
// those of records.h: they live as long as the program, and an open redefines them in place.
using OpenFile = void (*)(const CheckbookState& st);

// What the modify loop does after an item.
enum class AfterItem {
    Write,       // the record is written at once and shown again
    NextRecord,  // the record stays as it is and the next record number is asked for
};

// A modify command: the record number asked under title, then the record's numbered screen
// until A (another record) or P (the menu before).
struct ModifyScreen {
    std::string_view title;
    OpenFile openFirst;  // before the first record number
    int channel;
    const conlib::Field* liveField;                  // a record whose bytes here are free holds nothing
    bool menuWhenNoRecord;                           // a record number below 1 goes to the full main menu
    int items;                                       // the numbered items 1..items
    void (*read)(CheckbookState& st);                // the record just read into the working copy (or none)
    void (*show)(CheckbookState& st, float record);  // the record's screen
    AfterItem (*change)(CheckbookState& st, int item);  // runs one item
    void (*write)(const CheckbookState& st);            // the working copy into the record buffer
};

// Changes record after record as the screen says; returns when the user leaves.
void modifyRecords(CheckbookState& st, const ModifyScreen& screen);

// A field of the chosen record shown before it is deleted: at row, column 10, after label.
struct ShownField {
    int row;
    std::string_view label;
    const conlib::Field* field;
};

// A delete command: the warning naming subject, then record numbers asked under title until one
// below 1; a record confirmed with F9 (or 9) gets the deleted form, its slot kept.
struct DeleteScreen {
    std::string_view subject;
    std::string_view title;
    OpenFile openFirst;  // after the warning (none: not opened there)
    OpenFile openEach;   // after each record number (none: not reopened)
    int channel;
    const conlib::Field* liveField;
    std::vector<ShownField> shown;
    std::string_view confirmation;  // row 15, column 10
    bool asksUntilEnter;            // only F9 or ENTER leave the record; other keys ask again
    std::string_view deleting;      // said on row 25, column 35, while deleting (or nothing)
    void (*fillDeleted)();
};

// Deletes records as the screen says; returns to the menu that asked for it.
void deleteRecords(CheckbookState& st, const DeleteScreen& screen);

// Asks for a record number under title on a cleared screen; below 1 when the user gave none.
float askRecordNumber(std::string_view title, std::string_view prompt);

}  // namespace checkbook
