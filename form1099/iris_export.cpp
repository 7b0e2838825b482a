/*
 * Fills a CSV template with the stored recipients' returns for one form and year, and writes the
 * result to standard output or to one or more files. The template and the stored data are read and
 * checked first, and irisFiles then builds every output in memory. Output names are checked before
 * the first write, so a refusal leaves nothing half done; only a failing write can leave earlier
 * files behind. Messages go to standard error, which keeps standard output for the CSV alone.
 */
#include "form1099/iris_export.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "conlib/command_output.h"
#include "conlib/errors.h"
#include "conlib/files.h"
#include "conlib/kept_files.h"
#include "conlib/runtime.h"
#include "form1099/filing_data.h"
#include "form1099/filing_options.h"
#include "form1099/iris_file.h"

namespace form1099 {

using namespace conlib;

namespace {

// No template of the portal comes near this; a larger file is something else.
constexpr std::size_t templateLimit = std::size_t{4} << 20;

// The template's bytes, or why they cannot be read.
std::string readTemplateFile(const std::string& path, std::string& bytes) {
    // The bytes are appended to what the caller passes, so that string must start empty.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "cannot read the template " + path + ": " + std::strerror(errno);
    char buffer[1 << 16];
    std::size_t n = 0;
    // The size is tested before each read, so reading stops at most one 65536-byte buffer past the
    // limit. A file of exactly 4194304 bytes is still accepted.
    while (bytes.size() <= templateLimit && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    // Saved before fclose, which may change errno.
    const int error = errno;
    std::fclose(f);
    if (failed) return "cannot read the template " + path + ": " + std::strerror(error);
    if (bytes.size() > templateLimit)
        return "the template " + path + " is too large for a template of the portal";
    return {};
}

// Compares the files themselves, so another spelling of the path or a link to the template is
// caught too. An output that does not exist yet counts as different.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

// Why an output name may not be written, "" when it may.
std::string outputRefusal(const std::string& name, const std::string& templatePath) {
    if (const std::string kept = keptFileOf(name, settings()); !kept.empty())
        return "the output " + name + " is " + kept;
    if (sameFile(name, templatePath)) return "the output " + name + " is the template";
    return "";
}

std::string returnsText(std::size_t n) { return std::to_string(n) + (n == 1 ? " return" : " returns"); }

// "a.csv (250 returns), b.csv (250 returns) and c.csv (3 returns)".
std::string fileList(const std::vector<std::string>& names, const std::vector<std::string>& files,
                     std::size_t returns) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        // Each file but the last is full. With 250 rows a file and 503 returns, the third holds
        // 503 - 2 * 250 = 3. The test uses files.size(), not names.size(), because after a failed
        // write names lists only the files already written, and the last of those is a full one.
        const std::size_t rows = i + 1 < files.size() ? irisRowsPerFile : returns - i * irisRowsPerFile;
        text += names[i] + " (" + returnsText(rows) + ")";
    }
    return text;
}

}  // namespace

int exportIris(const IrisRequest& request, const CommandName& command) {
    auto usageError = [&](const std::string& what) { return commandUsageError(command, what); };
    auto failure = [&](const std::string& what) { return commandFailure(command, what); };
    const bool toStandardOutput = isStandardOutput(request.target);
    // Standard output has no file name to check.
    if (!toStandardOutput)
        if (const std::string refusal = outputRefusal(request.target, request.templatePath); !refusal.empty())
            return usageError(refusal);

    std::string bytes;
    if (const std::string error = readTemplateFile(request.templatePath, bytes); !error.empty())
        return failure(error);
    const IrisTemplate layout = readIrisTemplate(bytes);
    if (!layout.refused.empty())
        return failure("the template " + request.templatePath + " is no CSV template: " + layout.refused);

    const FilingData data = readFilingData(request.drive);
    if (data.error) return failure(readFailureOf(data, "export it"));
    const YearChoice year = taxYearOf(request.year, data.payer);
    if (!year.year) return usageError(year.refused);
    const FormYear& form = formOf(*year.year, request.form);
    // The telephone number is asked for only when the template has a column for it.
    if (const std::string column = payerPhoneColumn(layout, form); !column.empty() && request.phone.empty())
        return usageError("the template has the column '" + column +
                          "': give the payer's telephone number with --phone");

    const IrisFiles made = irisFiles({layout, data, request.form, *year.year, request.phone});
    if (!made.refused.empty()) {
        // A single reason stands alone in the message; several are listed one to a line below
        // "nothing written:".
        std::string what = made.refused.size() == 1 ? "" : "nothing written:";
        for (const std::string& line : made.refused) what += (what.empty() ? "" : "\n  ") + line;
        return failure(what);
    }
    const std::string count = returnsText(made.returns) + " of Form " + std::string(form.number) + " for " +
                              std::to_string(year.year->year);
    std::vector<std::string> names;
    if (made.files.size() == 1) {
        names.push_back(request.target);
    } else {
        // Several files cannot share one stream, so the user is told to name a file instead.
        if (toStandardOutput)
            return usageError(count + ": the portal takes " + std::to_string(irisRowsPerFile) +
                              " a file; give -o FILE to have them written to FILE-1.csv, FILE-2.csv, ...");
        // Numbering starts at 1. The target was checked above, but each numbered name is a
        // different file and needs its own check. The loop finishes before any file is written, so
        // a refused third name does not leave the first two on disk.
        for (std::size_t i = 1; i <= made.files.size(); ++i) {
            names.push_back(numberedFileName(request.target, i));
            if (const std::string refusal = outputRefusal(names.back(), request.templatePath);
                !refusal.empty())
                return usageError(refusal);
        }
    }
    for (std::size_t i = 0; i < made.files.size(); ++i)
        if (const std::string error = writeCommandOutput(names[i], made.files[i], data.recipientMode);
            !error.empty()) {
            // The names before i are the ones that succeeded: a failure at i = 2 reports the first
            // two files, and at i = 0 the list is empty and left out. Those files are not removed,
            // so the user has to be told of them.
            const std::vector<std::string> written(names.begin(),
                                                   names.begin() + static_cast<std::ptrdiff_t>(i));
            return failure(error + (written.empty() ? ""
                                                    : "; written before it: " +
                                                          fileList(written, made.files, made.returns)));
        }

    // Notes and the summary come only after every write has succeeded, so a failed run never
    // reports its returns as written.
    for (const std::string& note : made.notes) std::cerr << command.name << ": " << note << "\n";
    if (made.files.size() == 1)
        std::cerr << command.name << ": " << count << " written to "
                  << (toStandardOutput ? "standard output" : request.target) << "\n";
    else
        std::cerr << command.name << ": " << count << "; the portal takes " << irisRowsPerFile
                  << " a file: written to " << fileList(names, made.files, made.returns) << "\n";
    // Columns left empty are a notice, not a failure: the command still returns 0.
    if (!made.emptyColumns.empty()) {
        std::cerr << command.name << ": left empty, as nothing stored fills them:\n";
        for (const std::string& column : made.emptyColumns) std::cerr << "  " << column << "\n";
    }
    std::cerr << std::flush;
    return 0;
}

}  // namespace form1099
