#include "conlib/printable.h"

namespace conlib::detail {

namespace {

// Below 32 every byte is a control code on the printer (10 a line feed, 15 compressed print,
// 24 cancels the line...), though on the screen it is a picture. Each picture
// goes as the plain character that looks most like it: a blank for the empty cell, arrows as
// their heads, round shapes as "o", solid ones as "*".
constexpr char belowSpace[32] = {
    ' ',  // 00 (empty)
    'o',  // 01 white face
    'o',  // 02 black face
    '*',  // 03 heart
    '*',  // 04 diamond
    '*',  // 05 club
    '*',  // 06 spade
    '*',  // 07 bullet
    '#',  // 08 inverse bullet
    'o',  // 09 circle
    'o',  // 0A inverse circle
    'o',  // 0B male sign
    'o',  // 0C female sign
    '*',  // 0D note
    '*',  // 0E notes
    '*',  // 0F sun
    '>',  // 10 pointer right
    '<',  // 11 pointer left
    '|',  // 12 arrow up and down
    '!',  // 13 double exclamation mark
    'P',  // 14 pilcrow
    'S',  // 15 section sign
    '-',  // 16 black rectangle
    '|',  // 17 arrow up and down with base
    '^',  // 18 arrow up
    'v',  // 19 arrow down
    '>',  // 1A arrow right
    '<',  // 1B arrow left
    'L',  // 1C right angle
    '-',  // 1D arrow left and right
    '^',  // 1E triangle up
    'v',  // 1F triangle down
};

// 128..159 are the upper control codes: the PC table has letters there, but a printer that
// takes these bytes as controls (the default of ESC/P printers, and the only choice under the
// italic table) acts on them as on the byte 128 lower (0x8A a line feed, 0x8C a form
// feed). Each accented letter goes as its letter without the accent, each sign as the letter
// it is drawn from.
constexpr char upperControls[32] = {
    'C',  // 80 C cedilla
    'u',  // 81 u diaeresis
    'e',  // 82 e acute
    'a',  // 83 a circumflex
    'a',  // 84 a diaeresis
    'a',  // 85 a grave
    'a',  // 86 a ring
    'c',  // 87 c cedilla
    'e',  // 88 e circumflex
    'e',  // 89 e diaeresis
    'e',  // 8A e grave
    'i',  // 8B i diaeresis
    'i',  // 8C i circumflex
    'i',  // 8D i grave
    'A',  // 8E A diaeresis
    'A',  // 8F A ring
    'E',  // 90 E acute
    'a',  // 91 ae
    'A',  // 92 AE
    'o',  // 93 o circumflex
    'o',  // 94 o diaeresis
    'o',  // 95 o grave
    'u',  // 96 u circumflex
    'u',  // 97 u grave
    'y',  // 98 y diaeresis
    'O',  // 99 O diaeresis
    'U',  // 9A U diaeresis
    'c',  // 9B cent
    'L',  // 9C pound
    'Y',  // 9D yen
    'P',  // 9E peseta
    'f',  // 9F florin
};

}  // namespace

unsigned char printableByte(unsigned char b) {
    if (b < 32) return static_cast<unsigned char>(belowSpace[b]);
    // The house: 127 deletes the character before it.
    if (b == 127) return '^';
    if (b >= 128 && b < 160) return static_cast<unsigned char>(upperControls[b - 128]);
    // The no-break space: 255 is the delete of the upper half where 128..159 are controls.
    if (b == 255) return ' ';
    return b;
}

}  // namespace conlib::detail
