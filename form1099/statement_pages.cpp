/*
 * Draws the recipient statements and gathers them into one PDF held in memory. The payer's texts
 * are converted once into a Statement, which is then refilled for each recipient; each form due
 * yields a front page with the form and a back page with its instructions, added to the file in
 * that order. Drawing works by measuring first: captions are wrapped to their column, the line
 * counts give the heights, and frames and text are placed from those, with y growing down the
 * sheet. The functions that measure and those that draw must therefore use the same widths, sizes
 * and leads. The PDF bytes reach the result only after the file is finished.
 */
#include "form1099/statement_pages.h"

#include <algorithm>
#include <vector>

#include "conlib/export_text.h"
#include "conlib/pdf_file.h"
#include "conlib/pdf_fonts.h"
#include "conlib/template.h"
#include "form1099/statement_drawing.h"
#include "form1099/statement_instructions.h"
#include "form1099/tin_rules.h"

namespace form1099 {

using conlib::Cents;
using conlib::winAnsiFromCp437;

namespace {

// The form's frame on the sheet.
constexpr double formLeft = 36, formWidth = 540, formTop = 40;
// Of the 540 of the frame, 540 - 220 - 120 = 200 is left for the title. In the body the payer's
// column keeps its 220 and the boxes get the other 320, 160 to a cell.
constexpr double payerWidth = 220, idWidth = 120;  // the header's columns; the title takes the rest
constexpr double line = 0.6;

// Type sizes and the distance between lines of each.
constexpr double captionSize = 6.5, captionLead = 7.5;
constexpr double valueSize = 9.5, valueLead = 11;
constexpr double pad = 3;
constexpr double checkSize = 8;

constexpr std::string_view legend =
    "This is important tax information and is being furnished to the IRS. If you are required to "
    "file a return, a negligence penalty or other sanction may be imposed on you if this income is "
    "taxable and the IRS determines that it has not been reported.";

// What one statement shows, its texts already WinAnsi.
struct Statement {
    // The pointers are borrowed from the caller's data and the year's table, so a Statement must
    // not outlive them. All three must be set before drawStatement, which follows them unchecked.
    const TaxYear* year = nullptr;
    const FormYear* form = nullptr;
    std::vector<std::string> payer;  // name, street, city line, telephone
    std::string payerTin, recipientTin, name, street, cityLine;
    std::string account;  // BUSI.DAT's account number, which the printed forms carry too
    const Payments* paid = nullptr;
    // Goes to boxAmount beside the payments, because what a box shows can depend on which forms
    // are due: the tax withheld is one field, yet both forms have a box 4 for it.
    FormsDue due;
};

// "SPRINGFIELD, MO 65801", leaving out what is not there.
std::string cityLineOf(std::string_view city, std::string_view state, std::string_view zip) {
    std::string out(city);
    std::string rest(state);
    // Each separator is added only when something stands before it: no city, "MO" and "65801" give
    // "MO 65801", and a city alone gets no comma.
    if (!zip.empty()) rest += (rest.empty() ? "" : " ") + std::string(zip);
    if (!rest.empty()) out += (out.empty() ? "" : ", ") + rest;
    return out;
}

// Here y is the top edge of the block, not a baseline: the first line sits one lead below it.
// Callers count on this when they reckon a block's height as its lines times the lead.
void drawLines(PageDrawing& page, double x, double y, const std::vector<std::string>& lines, Face face,
               double size, double lead) {
    for (const std::string& l : lines) {
        y += lead;
        page.text(x, y, face, size, l);
    }
}

// A check box with its mark: an X that is text, so that a reader of the text sees it.
void drawCheckBox(PageDrawing& page, double x, double y, bool checked) {
    page.frame(x, y, checkSize, checkSize, line);
    if (checked) {
        // The X is centred by its measured width, and its baseline is lifted 1.2 off the lower
        // edge so that it stands inside the frame.
        const double w = widthOf("X", Face::Bold, checkSize);
        page.text(x + (checkSize - w) / 2, y + checkSize - 1.2, Face::Bold, checkSize, "X");
    }
}

// A cell of the recipient's or payer's side: its caption, its text under it.
void drawEntryCell(PageDrawing& page, double x, double y, double w, double h, std::string_view caption,
                   const std::string& value) {
    page.frame(x, y, w, h, line);
    const auto lines = wrapped(caption, Face::Regular, captionSize, w - 2 * pad);
    drawLines(page, x + pad, y, lines, Face::Regular, captionSize, captionLead);
    // The value moves down with the lines of the caption. Under a caption of one line its baseline
    // is 7.5 + 11 + 4 = 22.5 below the top, within the 27 that drawStatement gives a cell at the
    // least.
    page.text(x + pad, y + static_cast<double>(lines.size()) * captionLead + valueLead + 4, Face::Regular,
              valueSize, value);
}

// The room the bold number takes before the caption, with a gap of 3. A box without a number has
// no indent, so its caption starts at the left padding.
double boxCaptionIndent(const Box& box) {
    return box.number.empty() ? 0 : widthOf(box.number, Face::Bold, captionSize) + 3;
}

// Both boxHeight and drawBox wrap to this width; if they differed, a caption could take more lines
// than were measured for it. A check box takes another 8 + 4 = 12 off the width, so the caption
// stays clear of it.
double boxCaptionWidth(const Box& box, double w) {
    return w - 2 * pad - boxCaptionIndent(box) - (box.checkBox ? checkSize + 4 : 0);
}

// The height a box needs: its caption, then a line for its amount.
double boxHeight(const Box& box, double w) {
    const auto lines = wrapped(box.caption, Face::Regular, captionSize, boxCaptionWidth(box, w)).size();
    // For a caption of one line this is 3 + 7.5 + 11 + 3 + 1 = 25.5, and 33 for two lines.
    return pad + static_cast<double>(lines) * captionLead + valueLead + pad + 1;
}

// The height h comes from the caller and may exceed boxHeight, since the boxes of a form share one
// row height. The caption hangs from the top, while the amount is placed from the bottom.
void drawBox(PageDrawing& page, const Statement& s, const Box& box, double x, double y, double w, double h) {
    page.frame(x, y, w, h, line);
    const double indent = boxCaptionIndent(box);
    page.text(x + pad, y + captionLead, Face::Bold, captionSize, box.number);
    drawLines(page, x + pad + indent, y,
              wrapped(box.caption, Face::Regular, captionSize, boxCaptionWidth(box, w)), Face::Regular,
              captionSize, captionLead);
    if (box.checkBox) {
        // Set at the right edge and halfway down the box, in the strip that boxCaptionWidth kept
        // free. Such a box holds no amount, hence the return.
        drawCheckBox(page, x + w - pad - checkSize - 1, y + (h - checkSize) / 2, boxChecked(*s.paid, box));
        return;
    }
    const Cents amount = boxAmount(*s.paid, s.due, s.form->form, box);
    // A zero amount leaves the box with its frame and caption but no "$", so it reads as empty and
    // not as $0.00.
    if (amount == Cents{}) return;
    // Measured from the lower edge, so that the amounts of a row stand on one line even when the
    // captions beside each other differ in length.
    const double base = y + h - pad - 1.5;
    page.text(x + pad, base, Face::Regular, valueSize, "$");
    page.textRight(x + w - pad - 1, base, Face::Regular, valueSize, dollarsText(amount));
}

// Works down the sheet with y as the top edge of the next part: the line above the form, the
// header, the body, the foot. The form needs at least one box, because the body's height is
// divided by the number of rows.
void drawStatement(PageDrawing& page, const Statement& s) {
    const FormYear& form = *s.form;
    const std::string formName = "Form " + std::string(form.number);
    const std::string revision = "(" + std::string(form.revision) + ")";

    // Above the form, as on the official copy.
    double y = formTop;
    const std::string corrected = "CORRECTED (if checked)";
    const double correctedX = formLeft + formWidth / 2 - widthOf(corrected, Face::Regular, 7) / 2;
    // This mark is drawn unchecked on each statement. The words are centred on the form and the
    // box stands 4 to their left, reaching from 7 above their baseline to 1 below it.
    drawCheckBox(page, correctedX - checkSize - 4, y - 7, false);
    page.text(correctedX, y, Face::Regular, 7, corrected);
    y += 6;

    // The header: the payer, the form's identity and year, its name and the copy's legend.
    const double titleWidth = formWidth - payerWidth - idWidth;
    const auto payerCaption = wrapped(
        "PAYER'S name, street address, city or town, state or province, country, ZIP or foreign postal "
        "code, and telephone no.",
        Face::Regular, captionSize, payerWidth - 2 * pad);
    const auto title = wrapped(form.name, Face::Bold, 13, titleWidth - 2 * pad);
    const auto legendLines = wrapped(legend, Face::Regular, captionSize, titleWidth - 2 * pad);
    // Counts the payer lines present, so a missing street makes the block shorter. A caption of
    // two lines with four payer lines needs 3 + 15 + 2 + 44 + 3 + 2 = 69, and the floor of 76 then
    // applies unless the title needs more.
    const double payerHeight = pad + static_cast<double>(payerCaption.size()) * captionLead + 2 +
                               static_cast<double>(s.payer.size()) * valueLead + pad + 2;
    // The terms follow the steps by which the title is drawn below: 14 for each title line, 14 for
    // "Copy B", 10 for "For Recipient", 2 before the legend. A change to one of those steps must
    // be made here too, or the legend may leave its frame.
    const double titleHeight = pad + static_cast<double>(title.size()) * 14 + 14 + 10 + 2 +
                               static_cast<double>(legendLines.size()) * captionLead + pad + 4;
    const double headerHeight = std::max({payerHeight, titleHeight, 76.0});

    page.frame(formLeft, y, payerWidth, headerHeight, line);
    drawLines(page, formLeft + pad, y, payerCaption, Face::Regular, captionSize, captionLead);
    drawLines(page, formLeft + pad, y + pad + static_cast<double>(payerCaption.size()) * captionLead, s.payer,
              Face::Regular, valueSize, valueLead);

    const double idX = formLeft + payerWidth;
    page.frame(idX, y, idWidth, headerHeight, line);
    page.text(idX + pad, y + 9, Face::Regular, captionSize, "OMB No. " + std::string(form.omb));
    page.text(idX + pad, y + 24, Face::Bold, 11, formName);
    page.text(idX + pad, y + 33, Face::Regular, captionSize, revision);
    // This line and the year are placed from the lower edge, so they stay at the foot of the cell
    // when a long title or legend makes the header taller.
    page.text(idX + pad, y + headerHeight - 22, Face::Regular, captionSize, "For calendar year");
    page.text(idX + pad, y + headerHeight - 6, Face::Bold, 15, std::to_string(s.year->year));

    const double titleX = idX + idWidth;
    page.frame(titleX, y, titleWidth, headerHeight, line);
    double ty = y + pad;
    for (const std::string& l : title) {
        ty += 14;
        page.text(titleX + pad, ty, Face::Bold, 13, l);
    }
    ty += 14;
    page.text(titleX + pad, ty, Face::Bold, 10, "Copy B");
    ty += 10;
    page.text(titleX + pad, ty, Face::Bold, 8, "For Recipient");
    drawLines(page, titleX + pad, ty + 2, legendLines, Face::Regular, captionSize, captionLead);
    y += headerHeight;

    // The body: the numbers, the recipient and the account on the left; the boxes in their order,
    // two to a row, on the right (an odd last box takes its row whole).
    const double gridX = formLeft + payerWidth, gridWidth = formWidth - payerWidth, cell = gridWidth / 2;
    const std::size_t boxes = form.boxes.size();
    // Rounded up, so that an odd last box still has a row: 7 boxes give 4 rows, 10 give 5.
    const std::size_t rows = (boxes + 1) / 2;
    double rowHeight = 0;
    for (std::size_t k = 0; k < boxes; ++k) {
        // True only for the last box of an odd count, such as k = 6 of 7. The drawing loop repeats
        // the test, so that each box is measured at the width it is drawn with.
        const bool alone = k + 1 == boxes && boxes % 2 == 1;
        // The tallest box sets the height of all rows, which keeps the grid even.
        rowHeight = std::max(rowHeight, boxHeight(form.boxes[k], alone ? gridWidth : cell));
    }
    // The floor of 5 * 27 = 135 is for the five cells on the left. When it applies, the rows are
    // stretched to fill it: 5 rows of 25.5 make 127.5, which becomes 135, or 27 a row.
    const double bodyHeight = std::max(static_cast<double>(rows) * rowHeight, 5 * 27.0);
    rowHeight = bodyHeight / static_cast<double>(rows);
    for (std::size_t k = 0; k < boxes; ++k) {
        const bool alone = k + 1 == boxes && boxes % 2 == 1;
        const std::size_t row = k / 2;
        drawBox(page, s, form.boxes[k], gridX + (k % 2 == 1 ? cell : 0),
                y + static_cast<double>(row) * rowHeight, alone ? gridWidth : cell, rowHeight);
    }
    // A fifth of the same body height, so that the left side ends level with the last row of
    // boxes.
    const double entry = bodyHeight / 5;
    drawEntryCell(page, formLeft, y, payerWidth / 2, entry, "PAYER'S TIN", s.payerTin);
    drawEntryCell(page, formLeft + payerWidth / 2, y, payerWidth / 2, entry, "RECIPIENT'S TIN",
                  s.recipientTin);
    drawEntryCell(page, formLeft, y + entry, payerWidth, entry, "RECIPIENT'S name", s.name);
    drawEntryCell(page, formLeft, y + 2 * entry, payerWidth, entry, "Street address (including apt. no.)",
                  s.street);
    drawEntryCell(page, formLeft, y + 3 * entry, payerWidth, entry,
                  "City or town, state or province, country, and ZIP or foreign postal code", s.cityLine);
    drawEntryCell(page, formLeft, y + 4 * entry, payerWidth, entry, "Account number (see instructions)",
                  s.account);
    y += bodyHeight;

    // The foot line.
    y += 10;
    page.text(formLeft, y, Face::Regular, 7, formName + " " + revision);
    const std::string keep = "(keep for your records)";
    page.text(formLeft + formWidth / 2 - widthOf(keep, Face::Regular, 7) / 2, y, Face::Regular, 7, keep);
    std::string web(form.number);
    // Turns "1099-NEC" into "1099NEC" for the address. The form's number must contain a hyphen:
    // without one, find gives npos and erase throws.
    web.erase(web.find('-'), 1);
    page.textRight(formLeft + formWidth, y, Face::Regular, 7, "www.irs.gov/Form" + web);
}

// The instructions in two columns from the given size down, until they fit the page: whether
// they did at this size (the page is drawn only then).
bool drawInstructionsAt(PageDrawing& page, const std::vector<InstructionParagraph>& paragraphs, double size) {
    constexpr double top = 84, bottom = pageHeight - 40, gap = 24;
    const double columnWidth = (formWidth - gap) / 2, lead = size * 1.22;
    int column = 0;
    double y = top;
    for (const InstructionParagraph& p : paragraphs) {
        const double headingWidth = widthOf(p.heading, Face::Bold, size) + widthOf(" ", Face::Regular, size);
        // The first line is given less width, because the heading and a blank stand before it on
        // the same line; the later lines use the whole column.
        const auto lines = wrapped(p.text, Face::Regular, size, columnWidth, columnWidth - headingWidth);
        // A paragraph's first lines stay with its heading.
        if (y + lead * std::min<double>(2, static_cast<double>(lines.size())) > bottom) {
            // Columns 0 and 1 are all there are, so moving on from the second means that the text
            // does not fit. What was drawn by then stays in the page, which is why the caller
            // passes a trial page.
            if (++column > 1) return false;
            y = top;
        }
        for (std::size_t k = 0; k < lines.size(); ++k) {
            // Checked again for each line, since a long paragraph may begin in one column and end
            // in the next.
            if (y + lead > bottom) {
                if (++column > 1) return false;
                y = top;
            }
            y += lead;
            const double x = formLeft + column * (columnWidth + gap);
            if (k == 0) {
                page.text(x, y, Face::Bold, size, p.heading);
                page.text(x + headingWidth, y, Face::Regular, size, lines[k]);
            } else {
                page.text(x, y, Face::Regular, size, lines[k]);
            }
        }
        y += lead * 0.45;
    }
    return true;
}

void drawInstructions(PageDrawing& page, const TaxYear& year, const FormYear& form) {
    page.text(formLeft, 52, Face::Bold, 13, "Instructions for Recipient");
    page.textRight(formLeft + formWidth, 52, Face::Bold, 10, "Form " + std::string(form.number) + ", Copy B");
    page.text(formLeft, 66, Face::Regular, 8,
              "Form " + std::string(form.number) + ", " + std::string(form.name) + " (" +
                  std::string(form.revision) + "), for calendar year " + std::to_string(year.year) + ".");
    page.rule(formLeft, 72, formLeft + formWidth, 72, line);
    const auto paragraphs = instructionsOf(form);
    // Tries 8.5, 8, 7.5 and so on down to 6, steps that a double holds exactly, and takes the
    // first size that fits. Size 6 is the last and is taken whatever the result.
    for (double size = 8.5; size >= 6; size -= 0.5) {
        // A new page for each size, so that nothing of a failed attempt shows under the one that
        // is kept.
        PageDrawing trial;
        if (drawInstructionsAt(trial, paragraphs, size) || size - 0.5 < 6) {
            page.content += trial.content;
            return;
        }
    }
}

// The number of the content stream is reserved first, since both the stream and the page that
// refers to it need it.
void addPage(conlib::PdfFile& file, const PageDrawing& page) {
    const int contents = file.reserve();
    file.stream(contents, "", page.content);
    file.page(pageWidth, pageHeight, contents, pageResources(file));
}

}  // namespace

std::string truncatedTin(std::string_view tin) {
    std::string digits;
    for (const char c : tin)
        if (c >= '0' && c <= '9') digits += c;
    if (tin.empty()) return "";
    const std::string last = digits.size() > 4 ? digits.substr(digits.size() - 4) : digits;
    // The kind is judged from the number as given, because the hyphens that tell an EIN are gone
    // from digits. "12-3456789" becomes "**-***6789"; a number of no known shape gets the SSN's
    // mask.
    return (tinKind(tin) == TinKind::Ein ? "**-***" : "***-**-") + last;
}

StatementsPdf recipientStatements(const FilingData& data, const TaxYear& year, std::string_view phone,
                                  bool fullTin) {
    StatementsPdf out;
    const auto trimmed = [](const std::string& s) { return winAnsiFromCp437(conlib::trimBlanks(s)); };
    const BusinessData& b = data.payer;
    Statement s;
    s.year = &year;
    s.payer = {trimmed(b.businessName), trimmed(b.businessStreet),
               cityLineOf(trimmed(b.businessCity), trimmed(b.businessState), trimmed(b.businessZip)),
               std::string(phone)};
    // Drops the lines with no text, a missing street or an empty city line, so that the payer's
    // block has no gaps; the others keep their order.
    s.payer.erase(std::remove(s.payer.begin(), s.payer.end(), std::string()), s.payer.end());
    // The payer's own number is shown whole; fullTin concerns the recipients' numbers alone.
    s.payerTin = trimmed(b.employerId);
    s.account = trimmed(b.accountNumber);

    // Declared before the file, whose writer appends to it through a reference, and so still alive
    // when the file is destroyed.
    std::string pdf;
    conlib::PdfFile file(
        [&](std::string_view bytes) {
            pdf += bytes;
            return true;
        },
        statementFonts);
    // One Statement serves all recipients: the payer's fields stay, and each field that belongs to
    // a recipient must be set anew here, or the previous recipient's value would be printed.
    for (const FiledRecipient& r : data.recipients) {
        s.due = formsDue(r.paid, year);
        s.paid = &r.paid;
        s.recipientTin = winAnsiFromCp437(fullTin ? r.tin : truncatedTin(r.tin));
        s.name = winAnsiFromCp437(r.name);
        s.street = winAnsiFromCp437(r.street);
        s.cityLine = winAnsiFromCp437(cityLineOf(r.city, r.state, r.zip));
        // Both forms of one recipient follow each other, the NEC first, so that a recipient's
        // sheets stay together.
        for (const Form form : {Form::Nec, Form::Misc}) {
            if (!(form == Form::Nec ? s.due.nec : s.due.misc)) continue;
            s.form = &formOf(year, form);
            PageDrawing front, back;
            drawStatement(front, s);
            drawInstructions(back, year, *s.form);
            addPage(file, front);
            addPage(file, back);
            ++(form == Form::Nec ? out.nec : out.misc);
        }
    }
    // With no statement made, the file is left unfinished and out.pdf stays "", which the command
    // takes as its sign that nothing was due.
    if (out.nec + out.misc == 0) return out;
    // Must come before pdf is moved out, since what finish writes is still appended to pdf.
    file.finish("Forms 1099-NEC and 1099-MISC for " + std::to_string(year.year) + ", Copy B for recipients",
                "form1099");
    out.pdf = std::move(pdf);
    return out;
}

}  // namespace form1099
