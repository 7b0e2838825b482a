#include "conlib/items.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "conlib/errors.h"
#include "conlib/number_items.h"

namespace conlib::detail {

namespace {

// Gives each target its item, items[i] being of the kind targets[i] takes; a null target takes
// nothing. Both readers call it only once every item is read, so a bad item changes no target.
void assignItems(const Targets& targets, const std::vector<Value>& items) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (auto* const* text = std::get_if<std::string*>(&targets[i])) {
            if (*text) **text = std::get<std::string>(items[i]);
        } else if (auto* const* amount = std::get_if<Cents*>(&targets[i])) {
            if (*amount) **amount = std::get<Cents>(items[i]);
        } else if (float* num = std::get<float*>(targets[i])) {
            *num = std::get<float>(items[i]);
        }
    }
}

// ---- Typed answers ----

// An amount as it is written on a check: a "$" before or after the sign and commas between
// groups of three digits are dropped ("$1,500.00", "-$20"). Anything else is left as typed.
std::string withoutMoneySigns(std::string_view item) {
    std::string s;
    for (char c : item)
        if (c != ' ') s += c;
    std::size_t at = 0;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
    if (at < s.size() && s[at] == '$') {
        s.erase(at, 1);
        if (at == 0 && !s.empty() && (s[0] == '+' || s[0] == '-')) ++at;
    }
    std::size_t end = s.find_first_not_of("0123456789,", at);
    if (end == std::string::npos) end = s.size();
    std::string_view whole(s.data() + at, end - at);
    if (whole.find(',') == std::string_view::npos) return s;
    // Groups of three after a first group of one to three digits.
    std::size_t first = whole.find(',');
    if (first == 0 || first > 3) return s;
    for (std::size_t i = first; i < whole.size(); i += 4) {
        if (whole[i] != ',' || i + 4 > whole.size()) return s;
        if (whole.substr(i + 1, 3).find(',') != std::string_view::npos) return s;
    }
    std::string digits;
    for (char c : whole)
        if (c != ',') digits += c;
    return s.substr(0, at) + digits + s.substr(end);
}

// ---- Text files ----

// The items of a text input file, read from a position without changing the file's state.
class ItemReader {
public:
    ItemReader(const std::string& bytes, std::size_t pos) : s_(bytes), pos_(pos) {}
    std::size_t pos() const { return pos_; }

    int readText(std::string& out) {
        if (!startItem()) return err::InputPastEnd;
        if (s_[pos_] == '"') {
            ++pos_;
            const std::size_t close = s_.find('"', pos_);
            const std::size_t end = close == std::string::npos ? s_.size() : close;
            out = s_.substr(pos_, end - pos_);
            pos_ = close == std::string::npos ? end : end + 1;
            // Anything between the closing quote and the separator is not part of the item.
            while (pos_ < s_.size() && !isLineEnd(s_[pos_]) && s_[pos_] != ',') ++pos_;
        } else {
            const std::size_t end = std::min(s_.find_first_of(",\r\n", pos_), s_.size());
            out = s_.substr(pos_, end - pos_);
            out.erase(out.find_last_not_of(' ') + 1);
            pos_ = end;
        }
        endItem();
        return 0;
    }

    int readNumber(float& out) {
        if (!startItem()) return err::InputPastEnd;
        const std::size_t end = std::min(s_.find_first_of(", \r\n", pos_), s_.size());
        const std::string item = s_.substr(pos_, end - pos_);
        pos_ = end;
        endItem();
        if (item.empty()) {  // an empty item between separators counts as 0
            out = 0.0f;
            return 0;
        }
        switch (detail::readNumber(item, out)) {
        case detail::NumberRead::Ok:
            return 0;
        case detail::NumberRead::Overflow:
            return err::Overflow;
        case detail::NumberRead::Bad:
            break;
        }
        return err::TypeMismatch;
    }

private:
    static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

    // Skips blanks and line ends before an item; false at the end of the file.
    bool startItem() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || isLineEnd(s_[pos_]))) ++pos_;
        return pos_ < s_.size();
    }

    // Passes the blanks after an item and the comma or line end that ends it.
    void endItem() {
        while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
        if (pos_ >= s_.size()) return;
        if (s_[pos_] == '\r') {
            ++pos_;
            if (pos_ < s_.size() && s_[pos_] == '\n') ++pos_;
        } else if (s_[pos_] == ',' || s_[pos_] == '\n') {
            ++pos_;
        }
    }

    const std::string& s_;
    std::size_t pos_;
};

void skipBlanks(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
}

// A text item of an answer from pos, into values: in quotes (an unclosed quote runs to the end
// of the line, a closing one may be followed only by blanks and the comma), or to the next
// comma without its trailing blanks. Redo when a closing quote is followed by more.
LineRead answerText(std::string_view line, std::size_t& pos, bool whole, std::vector<Value>& values) {
    skipBlanks(line, pos);
    if (pos < line.size() && line[pos] == '"') {
        std::size_t close = line.find('"', pos + 1);
        if (close == std::string_view::npos) {
            values.emplace_back(std::string(line.substr(pos + 1)));
            pos = line.size();
            return LineRead::Ok;
        }
        values.emplace_back(std::string(line.substr(pos + 1, close - pos - 1)));
        pos = close + 1;
        skipBlanks(line, pos);
        return pos < line.size() && line[pos] != ',' ? LineRead::Redo : LineRead::Ok;
    }
    std::size_t comma = whole ? line.size() : line.find(',', pos);
    if (comma == std::string_view::npos) comma = line.size();
    std::string_view item = line.substr(pos, comma - pos);
    std::size_t last = item.find_last_not_of(' ');
    item = last == std::string_view::npos ? std::string_view{} : item.substr(0, last + 1);
    values.emplace_back(std::string(item));
    pos = comma;
    return LineRead::Ok;
}

// A number or amount item of an answer from pos, into values.
LineRead answerNumber(std::string_view line, std::size_t& pos, bool whole, const Target& target,
                      std::vector<Value>& values) {
    std::size_t comma = line.find(',', pos);
    if (comma == std::string_view::npos || whole) comma = line.size();
    std::string item = whole ? withoutMoneySigns(line) : std::string(line.substr(pos, comma - pos));
    NumberRead read = NumberRead::Ok;
    if (std::holds_alternative<Cents*>(target)) {
        Cents amount;
        read = readCents(item, amount);
        values.emplace_back(amount);
    } else {
        float number = 0;
        read = readNumber(item, number);
        values.emplace_back(number);
    }
    if (read == NumberRead::Bad) return LineRead::Redo;
    if (read == NumberRead::Overflow) return LineRead::Overflow;
    pos = comma;
    return LineRead::Ok;
}

}  // namespace

LineRead assignAnswer(std::string_view line, const Targets& targets) {
    std::vector<Value> values;
    values.reserve(targets.size());
    // An answer of one item is the whole line: a name keeps its commas, an amount may be
    // written as on a check.
    const bool whole = targets.size() == 1;
    std::size_t pos = 0;
    for (std::size_t t = 0; t < targets.size(); ++t) {
        if (t > 0) {
            // The previous item stopped at a comma or at the end of the line.
            if (pos >= line.size()) return LineRead::Redo;  // fewer items than targets
            ++pos;                                          // the comma
        }
        LineRead read = std::holds_alternative<std::string*>(targets[t])
                            ? answerText(line, pos, whole, values)
                            : answerNumber(line, pos, whole, targets[t], values);
        if (read != LineRead::Ok) return read;
    }
    if (pos < line.size()) return LineRead::Redo;  // extra items or characters

    assignItems(targets, values);
    return LineRead::Ok;
}

int readFileItems(const std::string& text, std::size_t& pos, const Targets& targets) {
    ItemReader reader(text, pos);
    std::vector<Value> items;
    items.reserve(targets.size());
    for (const Target& t : targets) {
        if (std::holds_alternative<std::string*>(t)) {
            std::string item;
            if (int err = reader.readText(item)) return err;
            items.emplace_back(std::move(item));
        } else {
            float value = 0.0f;
            if (int err = reader.readNumber(value)) return err;
            // An amount is the nearest cent of the number as a single holds it.
            if (std::holds_alternative<Cents*>(t))
                items.emplace_back(nearestCent(value));
            else
                items.emplace_back(value);
        }
    }
    assignItems(targets, items);
    pos = reader.pos();
    return 0;
}

}  // namespace conlib::detail
