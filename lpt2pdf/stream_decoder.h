// The printer's command interpreter: bytes of the printer stream in, the forms it would print
// out, each handed on as soon as the paper has left it, so that a stream of any length needs the
// memory of one form. A pure state machine, fed in pieces of any size: a sequence split across
// two reads decodes the same as one read whole.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lpt2pdf/char_tables.h"
#include "lpt2pdf/page_model.h"

namespace lpt2pdf {

// How a stream ended.
struct StreamEnd {
    size_t pages = 0;      // forms handed on
    bool tooLong = false;  // the stream fed more than kMaxPages forms: the rest was not read
};

class StreamDecoder {
public:
    // finished receives each form in order. Blank forms are held back until a form with print
    // follows: the forms fed after the last print are not part of the output.
    explicit StreamDecoder(std::function<void(Page&&)> finished);

    // Interprets the next bytes of the stream.
    void feed(std::string_view bytes);
    // Ends the stream: an unfinished escape sequence or bit image is dropped, the last form
    // with print is handed on, and a stream that printed nothing gives its first form, blank.
    // The decoder starts over afterwards.
    StreamEnd finish();

private:
    enum class Mode { Text, Escape, Params, Image, SkipData, TabList, SkipToNul };
    enum class VerticalTabs { Unset, Cleared, Set };  // VT feeds a line, returns, or tabs

    void byte(unsigned char b);
    void control(unsigned char c);
    // The escape commands as one table (in the .cpp): each one's byte, its parameter bytes and
    // what it does. A member, so that what each does can set the decoder's state.
    struct Commands;

    void escapeCommand(unsigned char c);
    void execute();
    void printText(std::u32string_view text, const Style& style);
    void place(std::u32string_view chunk, const Style& style);

    void reset();
    void carriageReturn();
    void lineFeed(int units);
    void verticalTab();
    void horizontalTab();
    void formFeed();
    void newPage();
    void setTopOfForm(int length);
    void startImage(int columns, int dotsPerInch, int bytesPerColumn, bool adjacentDots);
    void startAssignedImage(size_t command, int columns);  // escape "K", "L", "Y", "Z": 0..3
    void startTabList(unsigned char command);
    void imageByte(unsigned char b);
    void endImage();
    void tabListByte(unsigned char b);
    void handOn(Page&& page);
    void updateTable();
    Style currentStyle() const;

    std::function<void(Page&&)> finished_;
    Page page_;
    size_t pages_ = 0;     // forms the paper has left, blank ones held back included
    size_t handedOn_ = 0;  // forms given to finished
    bool anyPrint_ = false;
    int firstLength_ = kDefaultFormLength;           // of the first form, for a stream without print
    std::vector<std::pair<int, size_t>> heldBlank_;  // blank forms held back: length, count
    bool stopped_ = false;                           // the stream fed too many forms
    int lastRun_ = -1;     // index in the current form of the run the next character may extend
    int printBottom_ = 0;  // just below the lowest line the current form holds print on (0: none)

    Mode mode_ = Mode::Text;
    std::string seq_;  // command byte and the parameters read so far
    int need_ = 0;     // parameters of seq_ still to come
    long skip_ = 0;    // data bytes still to pass over (character definitions)

    // The bit image being received.
    struct Incoming {
        BitImage image;
        long bytesLeft = 0;
        int bytesPerColumn = 1;
        int column = 0;                       // columns received
        std::array<unsigned char, 3> byte{};  // of the column being received
        bool adjacentDots = true;             // the pins can fire in neighbouring columns
        unsigned lastFired = 0;               // pins fired in the column before
    } incoming_;
    // The tab list being received (escape "D" or "B").
    struct TabListIn {
        unsigned char command = 0;
        std::vector<int> stops;
        int last = 0;
    } tabList_;

    // Print position.
    int x_ = 0;  // 1/720 inch from column 1
    int y_ = 0;  // 1/216 inch from the top of the current form

    // Settings restored by escape "@".
    bool emphasized_ = false;
    bool doubleStrike_ = false;
    bool doubleWidth_ = false;
    bool doubleWidthLine_ = false;  // 14: double width until the line ends
    bool italic_ = false;
    bool underline_ = false;
    bool compressed_ = false;
    bool elite_ = false;
    Script script_ = Script::None;
    int extraSpace_ = 0;
    int lineSpacing_ = kSpacingSixth;
    int formLength_ = kDefaultFormLength;
    int skipPerforation_ = 0;  // 1/216 inch left blank at the bottom of each form
    int leftMargin_ = 0;
    int rightMargin_ = kCarriageWidth;
    bool defaultTabs_ = true;  // every 8 characters until escape "D" sets stops
    std::vector<int> tabs_;    // from the left margin, 1/720 inch
    VerticalTabs verticalTabMode_ = VerticalTabs::Unset;
    std::vector<int> verticalTabs_;  // from the top of the form, 1/216 inch
    CharTable charTable_ = CharTable::Italic;
    int country_ = 0;
    bool upperControlsPrint_ = false;
    std::array<unsigned char, 4> imageModes_{0, 1, 2, 3};  // of escape "K", "L", "Y" and "Z"
    std::array<TableChar, 256> table_{};
};

// Decodes a whole stream at once, keeping every form.
Document decodeStream(std::string_view bytes);

}  // namespace lpt2pdf
