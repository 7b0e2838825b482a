#include "lpt2pdf/stream_decoder.h"

#include <algorithm>
#include <utility>

namespace lpt2pdf {

namespace {

constexpr unsigned char kEsc = 27;
// The printer takes no form longer than 22 inches.
constexpr int kLongestForm = 22 * kUnitsPerInchY;
constexpr int kTabStops = 32;          // escape "D"
constexpr int kVerticalTabStops = 16;  // escape "B"

// An on/off parameter: the byte 0 or 1, or the digit "0" or "1".
int switchValue(unsigned char n) {
    if (n == 0 || n == '0') return 0;
    if (n == 1 || n == '1') return 1;
    return -1;
}

// The 8-pin bit-image modes of escape "*" (and of "K", "L", "Y", "Z" through escape "?"):
// horizontal density, and whether a pin may fire in two neighbouring columns.
struct ImageMode {
    int dotsPerInch;
    bool adjacentDots;
};
constexpr ImageMode kImageModes[8] = {{60, true}, {120, true}, {120, false}, {240, false},
                                      {80, true}, {72, true},  {90, true},   {144, true}};
// The bit-image commands whose mode escape "?" reassigns, in the order of their modes.
constexpr char kAssignedImages[] = "KLYZ";

// The command byte and its parameters: [1] is the first parameter.
struct Sequence {
    std::string_view bytes;
    size_t size() const { return bytes.size(); }
    unsigned char operator[](size_t i) const { return static_cast<unsigned char>(bytes[i]); }
    int word(size_t i) const { return (*this)[i] + 256 * (*this)[i + 1]; }
};
struct EscapeCommand {
    unsigned char code;
    int params;
    // Parameters still to come once `params` are in (escape "C", 0 takes one more); null for none.
    int (*more)(Sequence) = nullptr;
    // Null for a command that leaves the paper as it is (unidirectional, paper-out detector).
    void (*run)(StreamDecoder&, Sequence) = nullptr;
};

}  // namespace

StreamDecoder::StreamDecoder(std::function<void(Page&&)> finished) : finished_(std::move(finished)) {
    updateTable();
}

void StreamDecoder::updateTable() { table_ = characterTable(charTable_, country_, upperControlsPrint_); }

void StreamDecoder::feed(std::string_view bytes) {
    std::u32string text;
    size_t i = 0;
    while (i < bytes.size() && !stopped_) {
        if (mode_ == Mode::Text) {
            // Plain text is by far the most of a stream: take a whole stretch of it at once.
            size_t end = i;
            while (end < bytes.size() && bytes[end] >= 32 && bytes[end] < 127) ++end;
            if (end > i) {
                text.clear();
                for (size_t k = i; k < end; ++k)
                    text.push_back(table_[static_cast<unsigned char>(bytes[k])].ch);
                printText(text, currentStyle());
                i = end;
                continue;
            }
        }
        byte(static_cast<unsigned char>(bytes[i++]));
    }
}

StreamEnd StreamDecoder::finish() {
    if (!stopped_) {
        if (!page_.blank()) {
            handOn(std::move(page_));
        } else if (!anyPrint_) {
            // Nothing printed at all: one blank form, as the paper came out.
            finished_(Page{pages_ == 0 ? page_.length : firstLength_, {}, {}});
            ++handedOn_;
        }
    }
    StreamEnd end{handedOn_, stopped_};
    auto finished = std::move(finished_);
    *this = StreamDecoder(std::move(finished));
    return end;
}

void StreamDecoder::handOn(Page&& page) {
    for (TextRun& run : page.runs) {
        // Blanks only extend a run so that a line is one run; at its end they print nothing.
        if (!run.style.underline) {
            auto last = run.text.find_last_not_of(U' ');
            run.text.erase(last == std::u32string::npos ? 0 : last + 1);
        }
    }
    std::erase_if(page.runs, [](const TextRun& run) { return run.text.empty(); });
    if (page.blank()) {
        if (!heldBlank_.empty() && heldBlank_.back().first == page.length)
            ++heldBlank_.back().second;
        else
            heldBlank_.emplace_back(page.length, 1);
        return;
    }
    for (const auto& [length, count] : heldBlank_) {
        for (size_t k = 0; k < count; ++k) finished_(Page{length, {}, {}});
        handedOn_ += count;
    }
    heldBlank_.clear();
    anyPrint_ = true;
    finished_(std::move(page));
    ++handedOn_;
}

void StreamDecoder::byte(unsigned char b) {
    switch (mode_) {
    case Mode::Text:
        if (TableChar t = table_[b]; t.ch != 0) {
            Style style = currentStyle();
            style.italic = style.italic || t.italic;
            printText(std::u32string_view(&t.ch, 1), style);
        } else if (b < 32) {
            control(b);
        } else if (b >= 128 && b < 160) {
            control(static_cast<unsigned char>(b - 128));
        }
        // Delete (127, and 255 in the italic table) prints nothing.
        return;
    case Mode::Escape:
        escapeCommand(b);
        return;
    case Mode::Params:
        seq_.push_back(static_cast<char>(b));
        if (--need_ == 0) execute();
        return;
    case Mode::Image:
        imageByte(b);
        return;
    case Mode::SkipData:
        if (--skip_ <= 0) mode_ = Mode::Text;
        return;
    case Mode::TabList:
        tabListByte(b);
        return;
    case Mode::SkipToNul:
        if (b == 0 || --need_ == 0) mode_ = Mode::Text;
        return;
    }
}

void StreamDecoder::control(unsigned char c) {
    switch (c) {
    case 8:  // backspace
        x_ = std::max(leftMargin_, x_ - advance(currentStyle()));
        lastRun_ = -1;
        break;
    case 9:
        horizontalTab();
        break;
    case 10:  // line feed: the next line, at the left margin
        lineFeed(lineSpacing_);
        carriageReturn();
        doubleWidthLine_ = false;
        break;
    case 11:
        verticalTab();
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

// The escape commands of a 9-pin printer, one entry each: the command byte, the parameter bytes
// that follow it, and what it does once they are in. Commands without effect on the paper are
// listed too, so that their parameters are not mistaken for text. A command's data (a bit
// image's columns, a tab list, character definitions) is not parameters: the command starts its
// reading.
struct StreamDecoder::Commands {
    using D = StreamDecoder;  // short, so that most entries fit on a line
    using Seq = Sequence;

    static constexpr EscapeCommand table[] = {
        {'@', 0, nullptr, [](D& d, Seq) { d.reset(); }},
        {'E', 0, nullptr, [](D& d, Seq) { d.emphasized_ = true; }},
        {'F', 0, nullptr, [](D& d, Seq) { d.emphasized_ = false; }},
        {'G', 0, nullptr, [](D& d, Seq) { d.doubleStrike_ = true; }},
        {'H', 0, nullptr, [](D& d, Seq) { d.doubleStrike_ = false; }},
        {'4', 0, nullptr, [](D& d, Seq) { d.italic_ = true; }},
        {'5', 0, nullptr, [](D& d, Seq) { d.italic_ = false; }},
        {'M', 0, nullptr, [](D& d, Seq) { d.elite_ = true; }},
        {'P', 0, nullptr, [](D& d, Seq) { d.elite_ = false; }},
        {14, 0, nullptr, [](D& d, Seq) { d.doubleWidthLine_ = true; }},
        {15, 0, nullptr, [](D& d, Seq) { d.compressed_ = true; }},
        {'-', 1, nullptr,
         [](D& d, Seq p) {
             if (int v = switchValue(p[1]); v >= 0) d.underline_ = v == 1;
         }},
        {'W', 1, nullptr,
         [](D& d, Seq p) {
             if (int v = switchValue(p[1]); v >= 0) {
                 d.doubleWidth_ = v == 1;
                 if (v == 0) d.doubleWidthLine_ = false;
             }
         }},
        {'S', 1, nullptr,
         [](D& d, Seq p) {
             if (int v = switchValue(p[1]); v >= 0) d.script_ = v == 0 ? Script::Super : Script::Sub;
         }},
        {'T', 0, nullptr, [](D& d, Seq) { d.script_ = Script::None; }},
        {'!', 1, nullptr,
         [](D& d, Seq p) {
             unsigned char n = p[1];
             d.elite_ = n & 1;
             d.compressed_ = n & 4;
             d.emphasized_ = n & 8;
             d.doubleStrike_ = n & 16;
             d.doubleWidth_ = n & 32;
             d.italic_ = n & 64;
             d.underline_ = n & 128;
         }},
        // Added space in 1/120 inch.
        {' ', 1, nullptr, [](D& d, Seq p) { d.extraSpace_ = p[1] * kUnitsPerInchX / 120; }},
        {'t', 1, nullptr,
         [](D& d, Seq p) {
             if (p[1] == 0 || p[1] == '0') d.charTable_ = CharTable::Italic;
             if (p[1] == 1 || p[1] == '1') d.charTable_ = CharTable::Graphics;
             d.updateTable();
         }},
        {'R', 1, nullptr,
         [](D& d, Seq p) {
             if (knownCountry(p[1])) d.country_ = p[1];
             d.updateTable();
         }},
        {'6', 0, nullptr,
         [](D& d, Seq) {
             d.upperControlsPrint_ = true;
             d.updateTable();
         }},
        {'7', 0, nullptr,
         [](D& d, Seq) {
             d.upperControlsPrint_ = false;
             d.updateTable();
         }},
        {'0', 0, nullptr, [](D& d, Seq) { d.lineSpacing_ = kSpacingEighth; }},
        {'1', 0, nullptr, [](D& d, Seq) { d.lineSpacing_ = kSpacingSevenSeventySecond; }},
        {'2', 0, nullptr, [](D& d, Seq) { d.lineSpacing_ = kSpacingSixth; }},
        {'3', 1, nullptr, [](D& d, Seq p) { d.lineSpacing_ = p[1]; }},
        {'A', 1, nullptr,
         [](D& d, Seq p) {
             if (p[1] <= 85) d.lineSpacing_ = kPinSpacing * p[1];
         }},
        // An immediate feed that leaves the head where it is.
        {'J', 1, nullptr, [](D& d, Seq p) { d.lineFeed(p[1]); }},
        {'j', 1, nullptr,
         [](D& d, Seq p) {
             d.y_ = std::max(0, d.y_ - p[1]);
             d.lastRun_ = -1;
         }},
        // The form length in lines, or after 0 in inches.
        {'C', 1, [](Seq p) { return p.size() == 2 && p[1] == 0 ? 1 : 0; },
         [](D& d, Seq p) {
             if (p.size() == 2) {
                 int length = p[1] * d.lineSpacing_;
                 if (p[1] <= 127 && length > 0 && length <= kLongestForm) d.setTopOfForm(length);
             } else if (p[2] >= 1 && p[2] <= 22) {
                 d.setTopOfForm(p[2] * kUnitsPerInchY);
             }
         }},
        {'N', 1, nullptr,
         [](D& d, Seq p) {
             int skip = p[1] * d.lineSpacing_;
             if (p[1] >= 1 && p[1] <= 127 && skip < d.formLength_) d.skipPerforation_ = skip;
         }},
        {'O', 0, nullptr, [](D& d, Seq) { d.skipPerforation_ = 0; }},
        {'Q', 1, nullptr,
         [](D& d, Seq p) {
             int margin = p[1] * charWidth(Style{.pitch = d.currentStyle().pitch});
             if (margin > d.leftMargin_ && margin <= kCarriageWidth) d.rightMargin_ = margin;
         }},
        {'l', 1, nullptr,
         [](D& d, Seq p) {
             int margin = p[1] * charWidth(Style{.pitch = d.currentStyle().pitch});
             if (margin < d.rightMargin_) d.leftMargin_ = margin;
         }},
        // Absolute position in 1/60 inch from the left margin.
        {'$', 2, nullptr,
         [](D& d, Seq p) {
             int x = d.leftMargin_ + p.word(1) * (kUnitsPerInchX / 60);
             if (x < d.rightMargin_ && x != d.x_) {
                 d.x_ = x;
                 d.lastRun_ = -1;
             }
         }},
        // Relative position in 1/120 inch, signed.
        {'\\', 2, nullptr,
         [](D& d, Seq p) {
             int delta = p.word(1);
             if (delta >= 32768) delta -= 65536;
             delta *= kUnitsPerInchX / 120;
             if (delta != 0 && d.x_ + delta >= d.leftMargin_ && d.x_ + delta < d.rightMargin_) {
                 d.x_ += delta;
                 d.lastRun_ = -1;
             }
         }},
        {'K', 2, nullptr, [](D& d, Seq p) { d.startAssignedImage(0, p.word(1)); }},
        {'L', 2, nullptr, [](D& d, Seq p) { d.startAssignedImage(1, p.word(1)); }},
        {'Y', 2, nullptr, [](D& d, Seq p) { d.startAssignedImage(2, p.word(1)); }},
        {'Z', 2, nullptr, [](D& d, Seq p) { d.startAssignedImage(3, p.word(1)); }},
        {'*', 3, nullptr,
         [](D& d, Seq p) {
             unsigned char m = p[1];
             if (m < 8)
                 d.startImage(p.word(2), kImageModes[m].dotsPerInch, 1, kImageModes[m].adjacentDots);
             else if (m >= 32 && m < 64)  // a 24-pin mode: not printed here, its data is passed over
                 d.startImage(p.word(2), 0, 3, true);
             else
                 d.startImage(p.word(2), 0, 1, true);
         }},
        // 9-pin graphics: two bytes a column, the ninth pin in the second's top bit.
        {'^', 3, nullptr,
         [](D& d, Seq p) {
             d.startImage(p.word(2), p[1] == 0 ? 60 : p[1] == 1 ? 120 : 0, 2, true);
         }},
        // Reassigns the mode of "K", "L", "Y" or "Z".
        {'?', 2, nullptr,
         [](D& d, Seq p) {
             const char* at = std::find(kAssignedImages, kAssignedImages + 4, static_cast<char>(p[1]));
             if (at != kAssignedImages + 4 && p[2] < 8)
                 d.imageModes_[static_cast<size_t>(at - kAssignedImages)] = p[2];
         }},
        // User-defined characters: an attribute byte and 11 columns each.
        {'&', 3, nullptr,
         [](D& d, Seq p) {
             if (p[3] >= p[2]) {
                 d.skip_ = 12L * (p[3] - p[2] + 1);
                 d.mode_ = Mode::SkipData;
             }
         }},
        {'D', 0, nullptr, [](D& d, Seq) { d.startTabList('D'); }},
        {'B', 0, nullptr, [](D& d, Seq) { d.startTabList('B'); }},
        // A channel's vertical tabs, ended by 0: channels are not printed here.
        {'b', 1, nullptr,
         [](D& d, Seq) {
             d.need_ = kVerticalTabStops + 1;
             d.mode_ = Mode::SkipToNul;
         }},
        {'8', 0},
        {'9', 0},
        {'<', 0},
        {'=', 0},
        {'>', 0},
        {'#', 0},
        {'U', 1},
        {'p', 1},
        {'x', 1},
        {'k', 1},
        {'I', 1},
        {'a', 1},
        {'i', 1},
        {'s', 1},
        {'/', 1},
        {'%', 1},
        {25, 1},
        {'e', 2},
        {'f', 2},
        {':', 3},
    };

    static constexpr size_t kNone = std::size(table);
    // Each byte's entry in the table, kNone for a byte that is no command.
    static constexpr std::array<unsigned char, 256> index = [] {
        std::array<unsigned char, 256> at{};
        at.fill(kNone);
        for (size_t i = 0; i < std::size(table); ++i) at[table[i].code] = static_cast<unsigned char>(i);
        return at;
    }();
    static_assert(kNone < 256, "each entry's number fits in the index");
    // A second entry for a byte would never be read.
    static_assert(
        [] {
            for (size_t i = 0; i < std::size(table); ++i)
                if (index[table[i].code] != i) return false;
            return true;
        }(),
        "each command byte has one entry");

    static const EscapeCommand* find(unsigned char code) {
        size_t at = index[code];
        return at == kNone ? nullptr : &table[at];
    }
};

void StreamDecoder::escapeCommand(unsigned char c) {
    mode_ = Mode::Text;
    if (c >= 128 && c < 160) c = static_cast<unsigned char>(c - 128);
    const EscapeCommand* command = Commands::find(c);
    if (command == nullptr) {
        // Not a command: a control code after escape still acts, so line ends are never lost;
        // any other byte is taken as the unknown command and dropped with the escape.
        if (c < 32) control(c);
        return;
    }
    seq_.assign(1, static_cast<char>(c));
    need_ = command->params;
    if (need_ == 0)
        execute();
    else
        mode_ = Mode::Params;
}

// The parameters are in: the command runs, unless its rule asks for more of them.
void StreamDecoder::execute() {
    const EscapeCommand& command = *Commands::find(static_cast<unsigned char>(seq_[0]));
    const Sequence sequence{seq_};
    mode_ = Mode::Text;
    if (command.more != nullptr) {
        if (int more = command.more(sequence); more > 0) {
            need_ = more;
            mode_ = Mode::Params;
            return;
        }
    }
    if (command.run != nullptr) command.run(*this, sequence);
}

void StreamDecoder::startAssignedImage(size_t command, int columns) {
    const ImageMode& m = kImageModes[imageModes_[command]];
    startImage(columns, m.dotsPerInch, 1, m.adjacentDots);
}

void StreamDecoder::startTabList(unsigned char command) {
    tabList_ = TabListIn{command, {}, 0};
    mode_ = Mode::TabList;
}

// Escape "D" and "B": stops in ascending order, ended by 0 or by a stop not beyond the one
// before; "D" takes 32, "B" 16. The stops are in the pitch and line spacing of the moment.
void StreamDecoder::tabListByte(unsigned char b) {
    bool horizontal = tabList_.command == 'D';
    bool ends = b == 0 || b <= tabList_.last;
    if (!ends) {
        tabList_.stops.push_back(b);
        tabList_.last = b;
    }
    size_t limit = horizontal ? kTabStops : kVerticalTabStops;
    if (!ends && tabList_.stops.size() < limit) return;
    mode_ = Mode::Text;
    if (horizontal) {
        defaultTabs_ = false;
        tabs_.clear();
        for (int stop : tabList_.stops) tabs_.push_back(stop * advance(currentStyle()));
    } else {
        verticalTabMode_ = tabList_.stops.empty() ? VerticalTabs::Cleared : VerticalTabs::Set;
        verticalTabs_.clear();
        for (int stop : tabList_.stops) verticalTabs_.push_back(stop * lineSpacing_);
    }
}

void StreamDecoder::horizontalTab() {
    int next = -1;
    if (defaultTabs_) {
        int stop = 8 * advance(currentStyle());
        next = leftMargin_ + ((x_ - leftMargin_) / stop + 1) * stop;
    } else {
        for (int stop : tabs_) {
            if (leftMargin_ + stop > x_) {
                next = leftMargin_ + stop;
                break;
            }
        }
    }
    // No stop to the right, or one past the right margin: the head stays.
    if (next > x_ && next < rightMargin_) {
        x_ = next;
        lastRun_ = -1;
    }
}

void StreamDecoder::verticalTab() {
    switch (verticalTabMode_) {
    case VerticalTabs::Unset:  // as a line feed
        lineFeed(lineSpacing_);
        break;
    case VerticalTabs::Cleared:  // as a carriage return
        break;
    case VerticalTabs::Set: {
        auto next =
            std::find_if(verticalTabs_.begin(), verticalTabs_.end(), [&](int stop) { return stop > y_; });
        if (next == verticalTabs_.end() || *next >= page_.length) {
            formFeed();
            return;
        }
        y_ = *next;
        lastRun_ = -1;
        break;
    }
    }
    carriageReturn();
}

void StreamDecoder::printText(std::u32string_view text, const Style& style) {
    int w = advance(style);
    while (!text.empty() && !stopped_) {
        if (x_ > leftMargin_ && x_ + charWidth(style) > rightMargin_) {
            // The line is full: the printer feeds a line and goes on at the left margin.
            carriageReturn();
            lineFeed(lineSpacing_);
            continue;
        }
        size_t fit = x_ + charWidth(style) > rightMargin_
                         ? 1
                         : static_cast<size_t>((rightMargin_ - x_ - charWidth(style)) / w + 1);
        size_t take = std::min(fit, text.size());
        place(text.substr(0, take), style);
        text.remove_prefix(take);
    }
}

void StreamDecoder::place(std::u32string_view chunk, const Style& style) {
    int w = advance(style);
    auto& runs = page_.runs;
    bool extends = lastRun_ >= 0 && runs[static_cast<size_t>(lastRun_)].y == y_ &&
                   runs[static_cast<size_t>(lastRun_)].style == style &&
                   runs[static_cast<size_t>(lastRun_)].x + runs[static_cast<size_t>(lastRun_)].width() == x_;
    if (extends) {
        runs[static_cast<size_t>(lastRun_)].text.append(chunk);
    } else {
        if (!style.underline) {
            // Blanks before a run print nothing: only the head moves.
            size_t lead = std::min(chunk.find_first_not_of(U' '), chunk.size());
            x_ += w * static_cast<int>(lead);
            chunk.remove_prefix(lead);
            if (chunk.empty()) return;
        }
        runs.push_back(TextRun{x_, y_, style, std::u32string(chunk)});
        printBottom_ = std::max(printBottom_, y_ + 1);
        lastRun_ = static_cast<int>(runs.size()) - 1;
    }
    x_ += w * static_cast<int>(chunk.size());
}

void StreamDecoder::reset() {
    emphasized_ = doubleStrike_ = doubleWidth_ = doubleWidthLine_ = false;
    italic_ = underline_ = compressed_ = elite_ = false;
    script_ = Script::None;
    extraSpace_ = 0;
    lineSpacing_ = kSpacingSixth;
    leftMargin_ = 0;
    rightMargin_ = kCarriageWidth;
    defaultTabs_ = true;
    tabs_.clear();
    verticalTabMode_ = VerticalTabs::Unset;
    verticalTabs_.clear();
    charTable_ = CharTable::Italic;
    country_ = 0;
    upperControlsPrint_ = false;
    imageModes_ = {0, 1, 2, 3};
    updateTable();
    setTopOfForm(kDefaultFormLength);
}

void StreamDecoder::carriageReturn() {
    x_ = leftMargin_;
    lastRun_ = -1;
}

void StreamDecoder::lineFeed(int units) {
    y_ += units;
    lastRun_ = -1;
    // The paper is continuous: a line past the end of a form lands on the next one.
    while (y_ >= page_.length && !stopped_) {
        y_ -= page_.length;
        newPage();
    }
    if (skipPerforation_ > 0 && y_ >= page_.length - skipPerforation_ && !stopped_) {
        y_ = 0;
        newPage();
    }
}

void StreamDecoder::formFeed() {
    newPage();
    y_ = 0;
    x_ = leftMargin_;
    doubleWidthLine_ = false;
}

void StreamDecoder::newPage() {
    lastRun_ = -1;
    if (pages_ + 1 >= kMaxPages) {
        // A runaway stream: it is not read on, and its conversion fails.
        stopped_ = true;
        return;
    }
    if (pages_ == 0) firstLength_ = page_.length;
    ++pages_;
    handOn(std::exchange(page_, Page{formLength_, {}, {}}));
    printBottom_ = 0;
}

// Escape "C" and escape "@" make the current line the top of a form of the given length. The
// paper does not move: a form that already holds print goes on to a form length below this
// line, and a blank one simply starts here. A form never ends above print it already holds (the
// head may have been fed back above it).
void StreamDecoder::setTopOfForm(int length) {
    formLength_ = length;
    skipPerforation_ = 0;
    if (page_.blank()) {
        page_.length = length;
        y_ = 0;
        lastRun_ = -1;
        return;
    }
    page_.length = std::max(y_ + length, printBottom_);
    lastRun_ = -1;
}

void StreamDecoder::startImage(int columns, int dotsPerInch, int bytesPerColumn, bool adjacentDots) {
    lastRun_ = -1;
    Incoming& in = incoming_;
    in = Incoming{};
    in.bytesLeft = static_cast<long>(columns) * bytesPerColumn;
    in.bytesPerColumn = bytesPerColumn;
    in.adjacentDots = adjacentDots;
    BitImage& image = in.image;
    image.x = x_;
    image.y = y_;
    image.rows = bytesPerColumn == 2 ? 9 : 8;
    image.dotWidth = dotsPerInch > 0 ? kUnitsPerInchX / dotsPerInch : 0;
    if (dotsPerInch > 0) {
        // Dots past the right margin are not printed: only the columns that fit are kept.
        image.columns = std::clamp((rightMargin_ - x_) / image.dotWidth, 0, columns);
        image.bits.assign(image.byteCount(), 0);
    }
    if (in.bytesLeft > 0)
        mode_ = Mode::Image;
    else
        endImage();
}

void StreamDecoder::imageByte(unsigned char b) {
    Incoming& in = incoming_;
    in.byte[static_cast<size_t>((in.bytesPerColumn - 1) - (in.bytesLeft - 1) % in.bytesPerColumn)] = b;
    bool columnDone = (in.bytesLeft - 1) % in.bytesPerColumn == 0;
    if (columnDone) {
        BitImage& image = in.image;
        if (in.column < image.columns) {
            unsigned pins = static_cast<unsigned>(in.byte[0]) << 1;  // pin 1 in bit 8
            if (image.rows == 9) pins |= in.byte[1] >> 7;
            if (!in.adjacentDots) pins &= ~in.lastFired;
            in.lastFired = pins;
            for (int row = 0; row < image.rows; ++row) {
                if ((pins >> (8 - row)) & 1u)
                    image.bits[image.byteOf(row, in.column)] |=
                        static_cast<unsigned char>(0x80u >> (in.column % 8));
            }
        }
        ++in.column;
    }
    if (--in.bytesLeft == 0) endImage();
}

void StreamDecoder::endImage() {
    mode_ = Mode::Text;
    BitImage& image = incoming_.image;
    // The head crosses every column sent, up to the right margin.
    if (x_ < rightMargin_) x_ = std::min(x_ + incoming_.column * image.dotWidth, rightMargin_);
    if (std::any_of(image.bits.begin(), image.bits.end(), [](unsigned char b) { return b != 0; })) {
        printBottom_ = std::max(printBottom_, image.y + 1);
        page_.images.push_back(std::move(image));
    }
    incoming_ = Incoming{};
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
    s.extraSpace = extraSpace_;
    return s;
}

Document decodeStream(std::string_view bytes) {
    Document doc;
    StreamDecoder decoder([&](Page&& page) { doc.pages.push_back(std::move(page)); });
    decoder.feed(bytes);
    doc.tooLong = decoder.finish().tooLong;
    return doc;
}

}  // namespace lpt2pdf
