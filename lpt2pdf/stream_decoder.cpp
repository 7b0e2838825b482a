#include "lpt2pdf/stream_decoder.h"

#include <algorithm>
#include <utility>

namespace lpt2pdf {

namespace {

constexpr unsigned char kEsc = 27;
// The printer takes no form longer than 22 inches.
constexpr int kLongestForm = 22 * kUnitsPerInchY;

// Parameter bytes that follow each command byte after escape on a 9-pin printer; -1 for a byte
// that is no command. Commands without effect on the paper are listed too, so that their
// parameters are not mistaken for text.
int paramCount(unsigned char c) {
    switch (c) {
    case '@':
    case 'E':
    case 'F':
    case 'G':
    case 'H':
    case '4':
    case '5':
    case '0':
    case '1':
    case '2':
    case 'M':
    case 'P':
    case 'T':
    case 'O':
    case '8':
    case '9':
    case '<':
    case '6':
    case '7':
    case '=':
    case '>':
    case '#':
    case 'B':
    case 'D':
    case 14:
    case 15:
        return 0;
    case '!':
    case '-':
    case '3':
    case 'A':
    case 'C':
    case 'J':
    case 'N':
    case 'Q':
    case 'l':
    case 'R':
    case 'S':
    case 'U':
    case 'W':
    case 'p':
    case 'x':
    case 'k':
    case 't':
    case 'I':
    case 'j':
    case 'a':
    case 'i':
    case 's':
    case '/':
    case '%':
    case ' ':
    case 'b':
    case 25:
        return 1;
    case '$':
    case '\\':
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
    case '?':
    case 'e':
    case 'f':
        return 2;
    case '*':
    case '^':
    case '&':
    case ':':
        return 3;
    default:
        return -1;
    }
}

// An on/off parameter: the byte 0 or 1, or the digit "0" or "1".
int switchValue(unsigned char n) {
    if (n == 0 || n == '0') return 0;
    if (n == 1 || n == '1') return 1;
    return -1;
}

// Longest tab list of escape "D" (32 stops) and of escape "B" and "b" (16 stops).
int tabListLimit(unsigned char command) { return command == 'D' ? 32 : 16; }

}  // namespace

StreamDecoder::StreamDecoder() { doc_.pages.emplace_back(); }

void StreamDecoder::feed(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        if (mode_ == Mode::Text) {
            // Plain text is by far the most of a stream: take a whole stretch of it at once.
            size_t end = i;
            while (end < bytes.size() && bytes[end] >= 32 && bytes[end] < 127) ++end;
            if (end > i) {
                printText(bytes.substr(i, end - i), currentStyle());
                i = end;
                continue;
            }
        }
        byte(static_cast<unsigned char>(bytes[i++]));
    }
}

Document StreamDecoder::finish() {
    for (Page& p : doc_.pages) {
        for (TextRun& run : p.runs) {
            // Blanks only extend a run so that a line is one run; at its end they print nothing.
            if (!run.style.underline) {
                auto last = run.text.find_last_not_of(' ');
                run.text.erase(last == std::string::npos ? 0 : last + 1);
            }
        }
        std::erase_if(p.runs, [](const TextRun& run) { return run.text.empty(); });
    }
    while (doc_.pages.size() > 1 && doc_.pages.back().runs.empty()) doc_.pages.pop_back();
    Document out = std::move(doc_);
    *this = StreamDecoder{};
    return out;
}

void StreamDecoder::byte(unsigned char b) {
    switch (mode_) {
    case Mode::Text:
        if (b < 32)
            control(b);
        else if (b < 127)
            printChar(b, false);
        else if (b >= 128 && b < 160)
            control(static_cast<unsigned char>(b - 128));
        else if (b >= 160 && b < 255)
            printChar(static_cast<unsigned char>(b & 0x7f), true);
        // 127 and 255 print nothing.
        return;
    case Mode::Escape:
        escapeCommand(b);
        return;
    case Mode::Params:
        seq_.push_back(static_cast<char>(b));
        if (--need_ == 0) execute();
        return;
    case Mode::SkipData:
        if (--skip_ <= 0) mode_ = Mode::Text;
        return;
    case Mode::SkipToNul:
        if (b == 0 || --need_ == 0) mode_ = Mode::Text;
        return;
    }
}

void StreamDecoder::control(unsigned char c) {
    switch (c) {
    case 8: {  // backspace
        x_ = std::max(leftMargin_, x_ - charWidth(currentStyle()));
        lastRun_ = -1;
        break;
    }
    case 9: {  // tab: stops every 8 characters
        int stop = 8 * charWidth(currentStyle());
        int next = leftMargin_ + ((x_ - leftMargin_) / stop + 1) * stop;
        if (next < rightMargin_) x_ = next;
        break;
    }
    case 10:  // line feed; a vertical tab with no stops set feeds one line too
    case 11:
        lineFeed(lineSpacing_);
        doubleWidthLine_ = false;
        break;
    case 12:
        formFeed();
        break;
    case 13:
        carriageReturn();
        break;
    case 14:
        doubleWidthLine_ = true;
        break;
    case 15:
        compressed_ = true;
        break;
    case 18:
        compressed_ = false;
        break;
    case 20:
        doubleWidthLine_ = false;
        break;
    case kEsc:
        mode_ = Mode::Escape;
        break;
    default:  // 0, bell, select/deselect, cancel line and the rest: nothing on paper
        break;
    }
}

void StreamDecoder::escapeCommand(unsigned char c) {
    mode_ = Mode::Text;
    if (c >= 128 && c < 160) c = static_cast<unsigned char>(c - 128);
    int params = paramCount(c);
    if (params < 0) {
        // Not a command: a control code after escape still acts, so line ends are never lost;
        // any other byte is taken as the unknown command and dropped with the escape.
        if (c < 32) control(c);
        return;
    }
    seq_.assign(1, static_cast<char>(c));
    need_ = params;
    if (need_ == 0)
        execute();
    else
        mode_ = Mode::Params;
}

void StreamDecoder::execute() {
    auto command = static_cast<unsigned char>(seq_[0]);
    auto param = [this](size_t i) { return static_cast<unsigned char>(seq_[i]); };
    auto word = [&](size_t i) { return param(i) + 256 * param(i + 1); };
    mode_ = Mode::Text;
    switch (command) {
    case '@':
        reset();
        break;
    case 'E':
        emphasized_ = true;
        break;
    case 'F':
        emphasized_ = false;
        break;
    case 'G':
        doubleStrike_ = true;
        break;
    case 'H':
        doubleStrike_ = false;
        break;
    case '4':
        italic_ = true;
        break;
    case '5':
        italic_ = false;
        break;
    case 'M':
        elite_ = true;
        break;
    case 'P':
        elite_ = false;
        break;
    case 14:
        doubleWidthLine_ = true;
        break;
    case 15:
        compressed_ = true;
        break;
    case '-':
        if (int v = switchValue(param(1)); v >= 0) underline_ = v == 1;
        break;
    case 'W':
        if (int v = switchValue(param(1)); v >= 0) {
            doubleWidth_ = v == 1;
            if (v == 0) doubleWidthLine_ = false;
        }
        break;
    case 'S':
        if (int v = switchValue(param(1)); v >= 0) script_ = v == 0 ? Script::Super : Script::Sub;
        break;
    case 'T':
        script_ = Script::None;
        break;
    case '!': {
        unsigned char n = param(1);
        elite_ = n & 1;
        compressed_ = n & 4;
        emphasized_ = n & 8;
        doubleStrike_ = n & 16;
        doubleWidth_ = n & 32;
        italic_ = n & 64;
        underline_ = n & 128;
        break;
    }
    case '0':
        lineSpacing_ = kSpacingEighth;
        break;
    case '1':
        lineSpacing_ = kSpacingSevenSeventySecond;
        break;
    case '2':
        lineSpacing_ = kSpacingSixth;
        break;
    case '3':
        lineSpacing_ = param(1);
        break;
    case 'A':
        lineSpacing_ = 3 * param(1);
        break;
    case 'J':
        lineFeed(param(1));
        break;
    case 'j':
        reverseFeed(param(1));
        break;
    case 'C':
        if (seq_.size() == 2 && param(1) == 0) {  // escape "C", 0: the length in inches follows
            need_ = 1;
            mode_ = Mode::Params;
        } else if (seq_.size() == 2) {
            int length = param(1) * lineSpacing_;
            if (param(1) <= 127 && length > 0 && length <= kLongestForm) setTopOfForm(length);
        } else if (param(2) >= 1 && param(2) <= 22) {
            setTopOfForm(param(2) * kUnitsPerInchY);
        }
        break;
    case 'N': {
        int skip = param(1) * lineSpacing_;
        if (param(1) >= 1 && param(1) <= 127 && skip < formLength_) skipPerforation_ = skip;
        break;
    }
    case 'O':
        skipPerforation_ = 0;
        break;
    case 'Q': {
        int margin = param(1) * charWidth(Style{.pitch = currentStyle().pitch});
        if (margin > leftMargin_ && margin <= kCarriageWidth) rightMargin_ = margin;
        break;
    }
    case 'l': {
        int margin = param(1) * charWidth(Style{.pitch = currentStyle().pitch});
        if (margin < rightMargin_) leftMargin_ = margin;
        break;
    }
    case '$': {  // absolute position in 1/60 inch
        int x = leftMargin_ + 2 * word(1);
        if (x < rightMargin_) x_ = x;
        lastRun_ = -1;
        break;
    }
    case '\\': {  // relative position in 1/120 inch, signed
        int delta = word(1);
        if (delta >= 32768) delta -= 65536;
        if (x_ + delta >= leftMargin_ && x_ + delta < rightMargin_) x_ += delta;
        lastRun_ = -1;
        break;
    }
    case 'K':
        skipGraphics(word(1), 60, 1);
        break;
    case 'L':
    case 'Y':
        skipGraphics(word(1), 120, 1);
        break;
    case 'Z':
        skipGraphics(word(1), 240, 1);
        break;
    case '*': {
        static constexpr int kDensity[] = {60, 120, 120, 240, 80, 72, 90, 144};
        unsigned char m = param(1);
        if (m < 8)
            skipGraphics(word(2), kDensity[m], 1);
        else if (m >= 32 && m < 64)
            skipGraphics(word(2), 180, 3);
        else
            skipGraphics(word(2), 60, 1);
        break;
    }
    case '^':
        skipGraphics(word(2), param(1) == 0 ? 60 : 120, 2);
        break;
    case '&':  // user-defined characters: an attribute byte and 11 columns each
        if (param(3) >= param(2)) {
            skip_ = 12L * (param(3) - param(2) + 1);
            mode_ = Mode::SkipData;
        }
        break;
    case 'B':
    case 'D':
    case 'b':  // tab stops, ended by 0; the default stops stay
        need_ = tabListLimit(command) + 1;
        mode_ = Mode::SkipToNul;
        break;
    default:  // unidirectional, paper-out detector and the rest leave the paper as it is
        break;
    }
}

void StreamDecoder::printChar(unsigned char c, bool italic) {
    Style style = currentStyle();
    style.italic = style.italic || italic;
    char ch = static_cast<char>(c);
    printText(std::string_view(&ch, 1), style);
}

void StreamDecoder::printText(std::string_view text, const Style& style) {
    int w = charWidth(style);
    while (!text.empty()) {
        if (x_ > leftMargin_ && x_ + w > rightMargin_) {
            // The line is full: the printer feeds a line and goes on at the left margin.
            carriageReturn();
            lineFeed(lineSpacing_);
        }
        size_t fit = x_ + w > rightMargin_ ? 1 : static_cast<size_t>((rightMargin_ - x_) / w);
        size_t take = std::min(fit, text.size());
        place(text.substr(0, take), style, w);
        text.remove_prefix(take);
    }
}

void StreamDecoder::place(std::string_view chunk, const Style& style, int w) {
    auto& runs = page().runs;
    bool extends = lastRun_ >= 0 && runs[lastRun_].y == y_ && runs[lastRun_].style == style &&
                   runs[lastRun_].x + runs[lastRun_].width() == x_;
    if (extends) {
        runs[lastRun_].text.append(chunk);
    } else {
        if (!style.underline) {
            // Blanks before a run print nothing: only the head moves.
            size_t lead = std::min(chunk.find_first_not_of(' '), chunk.size());
            x_ += w * static_cast<int>(lead);
            chunk.remove_prefix(lead);
            if (chunk.empty()) return;
        }
        runs.push_back(TextRun{x_, y_, style, std::string(chunk)});
        lastRun_ = static_cast<int>(runs.size()) - 1;
    }
    x_ += w * static_cast<int>(chunk.size());
}

void StreamDecoder::reset() {
    emphasized_ = doubleStrike_ = doubleWidth_ = doubleWidthLine_ = false;
    italic_ = underline_ = compressed_ = elite_ = false;
    script_ = Script::None;
    lineSpacing_ = kSpacingSixth;
    leftMargin_ = 0;
    rightMargin_ = kCarriageWidth;
    setTopOfForm(kDefaultFormLength);
}

void StreamDecoder::carriageReturn() { x_ = leftMargin_; }

void StreamDecoder::lineFeed(int units) {
    y_ += units;
    // The paper is continuous: a line past the end of a form lands on the next one.
    while (y_ >= formLength_) {
        y_ -= formLength_;
        newPage();
    }
    if (skipPerforation_ > 0 && y_ >= formLength_ - skipPerforation_) {
        y_ = 0;
        newPage();
    }
}

void StreamDecoder::reverseFeed(int units) { y_ = std::max(0, y_ - units); }

void StreamDecoder::formFeed() {
    newPage();
    y_ = 0;
    x_ = leftMargin_;
    doubleWidthLine_ = false;
}

void StreamDecoder::newPage() {
    lastRun_ = -1;
    if (doc_.pages.size() >= kMaxPages) {
        // Feeding on would only add blank forms of a runaway stream: the rest prints over
        // the last one.
        doc_.truncated = true;
        return;
    }
    doc_.pages.push_back(Page{formLength_, {}});
}

// Escape "C" and escape "@" make the current line the top of a form of the given length. A form
// that already holds print ends there; a blank one simply starts here.
void StreamDecoder::setTopOfForm(int length) {
    formLength_ = length;
    skipPerforation_ = 0;
    const auto& runs = page().runs;
    bool fits = runs.empty() || (y_ == 0 && std::all_of(runs.begin(), runs.end(),
                                                        [&](const TextRun& run) { return run.y < length; }));
    if (fits)
        page().length = length;
    else
        newPage();
    y_ = 0;
}

void StreamDecoder::skipGraphics(int columns, int dotsPerInch, int bytesPerColumn) {
    // The image is not drawn, but the head moves across it and the data is not text.
    x_ = std::min(x_ + columns * kUnitsPerInchX / dotsPerInch, rightMargin_);
    lastRun_ = -1;
    skip_ = static_cast<long>(columns) * bytesPerColumn;
    if (skip_ > 0) mode_ = Mode::SkipData;
}

Style StreamDecoder::currentStyle() const {
    Style s;
    s.emphasized = emphasized_;
    s.doubleStrike = doubleStrike_;
    s.doubleWidth = doubleWidth_ || doubleWidthLine_;
    s.italic = italic_;
    s.underline = underline_;
    s.pitch = elite_ ? Pitch::Elite : compressed_ ? Pitch::Compressed : Pitch::Pica;
    s.script = script_;
    return s;
}

Document decodeStream(std::string_view bytes) {
    StreamDecoder decoder;
    decoder.feed(bytes);
    return decoder.finish();
}

}  // namespace lpt2pdf
