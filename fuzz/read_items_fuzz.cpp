// Text files of comma-separated items: a file made from the input read with readItems into text
// and number targets until its end, and what was read written with writeItems and read back.
//
// Input: a count byte (1..8 targets), a kinds byte (bit k set: target k is a number), then the
// bytes of the file.
#include <cmath>
#include <string>
#include <vector>

#include "conlib/errors.h"
#include "conlib/files.h"
#include "fuzz/fuzz_support.h"

namespace {

struct Slots {
    std::vector<std::string> texts;
    std::vector<float> numbers;
    conlib::Targets targets;
    Slots(std::size_t count, unsigned kinds) : texts(count, "unread"), numbers(count, -7.5f) {
        for (std::size_t k = 0; k < count; ++k) {
            if (kinds & (1u << k))
                targets.emplace_back(&numbers[k]);
            else
                targets.emplace_back(&texts[k]);
        }
    }
    void reset() {
        for (auto& t : texts) t = "unread";
        for (auto& n : numbers) n = -7.5f;
    }
    bool untouched() const {
        for (const auto& t : texts)
            if (t != "unread") return false;
        for (float n : numbers)
            if (n != -7.5f) return false;
        return true;
    }
    conlib::Values values() const {
        conlib::Values out;
        for (const auto& t : targets) {
            if (auto* const* text = std::get_if<std::string*>(&t))
                out.emplace_back(**text);
            else
                out.emplace_back(*std::get<float*>(t));
        }
        return out;
    }
};

// Reads the file on `number` to its end; each read's values in order. Error 62 ends it; a bad
// number (13) or one too large (6) is passed over by reading that item as text.
std::vector<conlib::Values> readAll(int number, Slots& slots, std::size_t bound) {
    std::vector<conlib::Values> reads;
    std::string skipped;
    for (std::size_t n = 0;; ++n) {
        fuzz::require(n <= bound, "readItems does not come to the end of the file");
        slots.reset();
        const int err = fuzz::errorFrom([&] { conlib::readItems(number, slots.targets); });
        if (err == conlib::err::InputPastEnd) {
            fuzz::require(slots.untouched(), "a read past the end changed a target");
            fuzz::require(fuzz::errorFrom([&] { conlib::readItems(number, slots.targets); }) ==
                              conlib::err::InputPastEnd,
                          "the end of a file did not stay the end");
            return reads;
        }
        if (err != 0) {
            fuzz::require(err == conlib::err::TypeMismatch || err == conlib::err::Overflow,
                          "readItems failed with an unexpected error");
            fuzz::require(slots.untouched(), "a failed read changed a target");
            const int skip = fuzz::errorFrom([&] { conlib::readItems(number, {&skipped}); });
            fuzz::require(skip == 0, "an item that is no number cannot be read as text");
            continue;
        }
        for (float v : slots.numbers) fuzz::require(std::isfinite(v), "a number read is not finite");
        reads.push_back(slots.values());
    }
}

// Texts keep every byte through a write and a read unless they hold the quote or the
// end-of-text byte; numbers keep their seven significant digits.
bool sameItems(const conlib::Values& written, const conlib::Values& read) {
    for (std::size_t k = 0; k < written.size(); ++k) {
        if (const auto* text = std::get_if<std::string>(&written[k])) {
            if (*text != std::get<std::string>(read[k])) return false;
        } else {
            const double a = std::get<float>(written[k]);
            const double b = std::get<float>(read[k]);
            if (std::fabs(a - b) > std::fabs(a) * 1e-6 + 1e-44) return false;
        }
    }
    return true;
}

bool writable(const conlib::Values& values) {
    for (const auto& v : values)
        if (const auto* text = std::get_if<std::string>(&v))
            if (text->find_first_of("\"\x1a") != std::string::npos) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t count = data[0] % 8 + 1;
    const unsigned kinds = data[1];
    const std::string_view file = fuzz::bytesOf(data + 2, size - 2);

    fuzz::freshDir();
    fuzz::putFile("ITEMS.TXT", file);
    fuzz::startLibrary();
    Slots slots(count, kinds);
    fuzz::require(fuzz::errorFrom([] { conlib::openTextInput(1, "ITEMS.TXT"); }) == 0,
                  "the text file does not open");
    std::vector<conlib::Values> reads = readAll(1, slots, file.size() + 1);
    conlib::closeFile(1);

    std::erase_if(reads, [](const conlib::Values& v) { return !writable(v); });
    const int wrote = fuzz::errorFrom([&] {
        conlib::openTextOutput(2, "AGAIN.TXT");
        for (const auto& values : reads) conlib::writeItems(2, values);
        conlib::closeFile(2);
    });
    fuzz::require(wrote == 0, "the items read cannot be written");
    fuzz::require(fuzz::errorFrom([] { conlib::openTextInput(3, "AGAIN.TXT"); }) == 0,
                  "the written file does not open");
    for (const auto& values : reads) {
        slots.reset();
        fuzz::require(fuzz::errorFrom([&] { conlib::readItems(3, slots.targets); }) == 0,
                      "a line written cannot be read back");
        fuzz::require(sameItems(values, slots.values()), "items read back differ from those written");
    }
    fuzz::require(fuzz::errorFrom([&] { conlib::readItems(3, slots.targets); }) == conlib::err::InputPastEnd,
                  "the written file holds more than was written");
    fuzz::stopLibrary();
    return 0;
}
