// The printer's command interpreter: bytes of the printer stream in, the pages it would print
// out. A pure state machine, fed in pieces of any size, so a sequence split across two reads
// decodes the same as one read whole.
#pragma once

#include <string>
#include <string_view>

#include "lpt2pdf/page_model.h"

namespace lpt2pdf {

class StreamDecoder {
public:
    StreamDecoder();

    // Interprets the next bytes of the stream.
    void feed(std::string_view bytes);
    // Ends the stream: an unfinished escape sequence is dropped, forms after the last printed
    // character are not part of the output, and a stream that printed nothing gives one blank
    // form. The decoder starts over afterwards.
    Document finish();

private:
    enum class Mode { Text, Escape, Params, SkipData, SkipToNul };

    void byte(unsigned char b);
    void control(unsigned char c);
    void escapeCommand(unsigned char c);
    void execute();
    void printChar(unsigned char c, bool italic);
    void printText(std::string_view text, const Style& style);
    void place(std::string_view chunk, const Style& style, int w);

    void reset();
    void carriageReturn();
    void lineFeed(int units);
    void reverseFeed(int units);
    void formFeed();
    void newPage();
    void setTopOfForm(int length);
    void skipGraphics(int columns, int dotsPerInch, int bytesPerColumn);
    Style currentStyle() const;
    Page& page() { return doc_.pages.back(); }

    Document doc_;
    int lastRun_ = -1;  // index in the current page of the run the next character may extend

    Mode mode_ = Mode::Text;
    std::string seq_;  // command byte and the parameters read so far
    int need_ = 0;     // parameters of seq_ still to come
    long skip_ = 0;    // data bytes still to pass over (graphics, character definitions)

    // Print position.
    int x_ = 0;  // 1/120 inch from column 1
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
    int lineSpacing_ = kSpacingSixth;
    int formLength_ = kDefaultFormLength;
    int skipPerforation_ = 0;  // 1/216 inch left blank at the bottom of each form
    int leftMargin_ = 0;
    int rightMargin_ = kCarriageWidth;
};

// Decodes a whole stream at once.
Document decodeStream(std::string_view bytes);

}  // namespace lpt2pdf
