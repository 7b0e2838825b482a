// The output-template formatter on templates and values from the input.
//
// Input: a count byte (values 0..7), a kinds byte (bit k set: value k is a number), then each
// value (a number as its 4 IEEE bytes, a text as a length byte 0..31 and its bytes), then the
// template.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "conlib/errors.h"
#include "conlib/template.h"
#include "fuzz/fuzz_support.h"

namespace {

using conlib::NumericField;

std::string_view take(std::string_view& in, std::size_t n) {
    n = std::min(n, in.size());
    std::string_view head = in.substr(0, n);
    in.remove_prefix(n);
    return head;
}

unsigned char takeByte(std::string_view& in) {
    std::string_view b = take(in, 1);
    return b.empty() ? 0 : static_cast<unsigned char>(b[0]);
}

float takeFloat(std::string_view& in) {
    char bytes[4] = {};
    std::string_view b = take(in, 4);
    std::memcpy(bytes, b.data(), b.size());
    float f = 0;
    std::memcpy(&f, bytes, 4);
    return f;
}

// A laid-out number that did not overflow: exactly the field's width, and its digits are the
// value rounded to the field's decimals.
void checkLayout(const NumericField& f, float value, const std::string& text) {
    if (!text.empty() && text[0] == '%') return;
    const std::size_t width = static_cast<std::size_t>(f.integerPositions + (f.point ? 1 : 0) + f.decimals);
    fuzz::require(text.size() == width, "a number that fits does not fill its field exactly");
    if (!std::isfinite(value)) return;
    std::string plain;
    for (char c : text)
        if (c != ' ' && c != '*' && c != '$' && c != ',') plain += c;
    if (plain.empty() || plain == "-" || plain == "." || plain == "-.") plain += '0';
    char* end = nullptr;
    const double shown = std::strtod(plain.c_str(), &end);
    fuzz::require(end && *end == '\0', "a laid-out number has stray characters");
    const double step = std::pow(10.0, -f.decimals);
    const double slack = step / 2 + std::fabs(static_cast<double>(value)) * 1e-7 + 1e-12;
    fuzz::require(std::fabs(shown - static_cast<double>(value)) <= slack,
                  "a laid-out number is not the value rounded to its decimals");
    fuzz::require((value < 0) == (text.find('-') != std::string::npos),
                  "a laid-out number has the wrong sign");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in = fuzz::bytesOf(data, size);
    const int count = takeByte(in) % 8;
    const unsigned kinds = takeByte(in);
    conlib::Values values;
    for (int k = 0; k < count; ++k) {
        if (kinds & (1u << k))
            values.emplace_back(takeFloat(in));
        else
            values.emplace_back(std::string(take(in, takeByte(in) % 32)));
    }
    const std::string_view tpl = in;

    int error = -1;
    const std::string out = conlib::formatTemplateRaw(tpl, values, error);
    fuzz::require(
        error == 0 || error == conlib::err::IllegalFunctionCall || error == conlib::err::TypeMismatch,
        "an error number outside 5 and 13");
    fuzz::require(error == 0 || out.empty(), "a failed template still gave text");
    fuzz::require(!values.empty() || (error == 0 && out.empty()), "no values but text or an error");

    const conlib::ParsedTemplate parsed = conlib::parseTemplate(tpl);
    for (const conlib::TemplatePiece& piece : parsed.pieces) {
        if (piece.kind != conlib::TemplatePiece::Kind::Number) continue;
        const NumericField& f = piece.number;
        if (f.integerPositions + (f.point ? 1 : 0) + f.decimals > 24) continue;
        for (const conlib::Value& v : values)
            if (const float* number = std::get_if<float>(&v))
                checkLayout(f, *number, conlib::formatNumberField(f, *number));
    }
    return 0;
}
