/*
 * Tells the format of a statement file from its leading text and passes the bytes to the reader
 * for that format. readStatement relies on statementFormatOf for the choice, then calls readOfx,
 * readQif or readCsv. Failures travel as a StatementRead with an error message, and no state is
 * kept between calls.
 */
#include "statements/statement.h"

#include <cctype>

#include "statements/csv_reader.h"
#include "statements/ofx_reader.h"
#include "statements/qif_reader.h"

namespace statements {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool containsNoCase(std::string_view text, std::string_view part) {
    // Adding to i rather than subtracting the sizes keeps the unsigned arithmetic from wrapping
    // when part is longer than text.
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (startsWithNoCase(text.substr(i), part)) return true;
    return false;
}

// The text after a byte-order mark and leading whitespace.
std::string_view content(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    while (!bytes.empty() && std::isspace(static_cast<unsigned char>(bytes.front()))) bytes.remove_prefix(1);
    return bytes;
}

}  // namespace

StatementRead statementError(std::string message, int line) {
    StatementRead r;
    // The message must not be empty, since ok() takes an empty error for success.
    r.error = std::move(message);
    r.errorLine = line;
    return r;
}

std::optional<StatementFormat> statementFormatOf(std::string_view bytes) {
    const std::string_view text = content(bytes);
    if (startsWithNoCase(text, "OFXHEADER")) return StatementFormat::Ofx1;
    if (startsWithNoCase(text, "<?xml") || startsWithNoCase(text, "<?OFX")) {
        // "<?xml" opens any XML file, so an OFX mark must also stand in the first 4096 bytes;
        // substr accepts a shorter text. Other XML is refused here and not tried as CSV.
        if (containsNoCase(text.substr(0, 4096), "<?OFX") || containsNoCase(text.substr(0, 4096), "<OFX"))
            return StatementFormat::Ofx2;
        return std::nullopt;
    }
    // A body without its header, as some banks send it.
    if (startsWithNoCase(text, "<OFX>")) return StatementFormat::Ofx1;
    if (startsWithNoCase(text, "!Type:") || startsWithNoCase(text, "!Account") ||
        startsWithNoCase(text, "!Option:") || startsWithNoCase(text, "!Clear:"))
        return StatementFormat::Qif;
    // CSV has no fixed opening, so it is tried last, on the bytes as given, byte-order mark
    // included.
    if (looksLikeCsv(bytes)) return StatementFormat::Csv;
    return std::nullopt;
}

std::string_view formatName(StatementFormat format) {
    switch (format) {
    case StatementFormat::Ofx1:
        return "OFX 1.x";
    case StatementFormat::Ofx2:
        return "OFX 2.x";
    case StatementFormat::Qif:
        return "QIF";
    case StatementFormat::Csv:
        return "CSV";
    }
    return "";
}

StatementRead readStatement(std::string_view bytes, DayOrder order) {
    const std::optional<StatementFormat> format = statementFormatOf(bytes);
    if (!format)
        return statementError(
            "not a statement file this command reads (OFX, QFX, QIF, or CSV with a header row naming a date "
            "and an amount)");
    switch (*format) {
    case StatementFormat::Ofx1:
    case StatementFormat::Ofx2: {
        StatementRead r = readOfx(bytes);
        // readOfx serves both versions and is not told which was recognised, so the format is set
        // here, on a refused read too.
        r.statement.format = *format;
        return r;
    }
    case StatementFormat::Qif:
        return readQif(bytes, order);
    case StatementFormat::Csv:
        return readCsv(bytes, order);
    }
    return statementError("not a statement file");
}

}  // namespace statements
