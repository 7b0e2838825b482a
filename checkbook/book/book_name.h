// Naming a checkbook outside the program's menus (a command line): the rules of the name the
// program asks for at its main menu, and the data drive it would find the book on.
#pragma once

#include <string>
#include <string_view>

namespace checkbook {

// The letter of drive number 1..4: "A".."D".
std::string driveLetter(int driveNumber);
// The data drive that a number stored in DRIVE.DAT names: 1..4 (rounded down) are drives A..D;
// anything else, a new and empty file's 0 too, is drive A.
int dataDriveNumber(float stored);
// What the main menu refuses in a checkbook name typed there, checked in this order.
enum class NameFault { None, Blank, TooLong, Empty };
NameFault nameFault(std::string_view name);

// A checkbook named on a command line.
struct BookName {
    std::string fileName;  // drive letter, ":" and the name in capitals ("B:HOUSE"), as the program opens it
    std::string refused;   // what is wrong with the name as given; empty for a good name
    int error = 0;         // DRIVE.DAT could not be read: its error number (fileName is empty)
};

// The book that NAME names: "HOUSE", or with a drive letter A to D (either case) and a colon in
// front, "b:HOUSE", the book on that drive. Without a letter the drive is the data drive that
// DRIVE.DAT in the start directory names, read without creating or changing it (drive A when
// there is no such file). The name itself follows the main menu's rules.
BookName nameBook(std::string_view name);

}  // namespace checkbook
