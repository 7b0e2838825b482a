#include "form1099/recipient_file.h"

#include <algorithm>
#include <string>

#include "conlib/bsf.h"
#include "conlib/files.h"

namespace form1099 {

using namespace conlib;

namespace {

bool allBytes(std::string_view text, unsigned char value) {
    return std::all_of(text.begin(), text.end(),
                       [value](char c) { return static_cast<unsigned char>(c) == value; });
}

std::string fifteens(int n) { return std::string(static_cast<std::size_t>(n), '\x0F'); }

bool validSocialSecurity(std::string_view a) {
    return a.size() == 11 && a[3] == '-' && a[6] == '-' && a > "0";
}

bool validEmployerId(std::string_view a) {
    auto digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return a.size() == 10 && a[2] == '-' && digits(a.substr(0, 2)) && digits(a.substr(3));
}

}  // namespace

namespace {

// The layout over the recipient file just opened.
void layRecipientFields(RunState& st) {
    auto f = defineFields(recipientChannel, {20, 20, 15, 2, 10, 10, 10, 11, 10, 10, 10, 10, 10, 1});
    st.recipient = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13]};
}

}  // namespace

void openRecipientFile(RunState& st) {
    closeFile(recipientChannel);
    openRecordFile(recipientChannel, st.recipientFileName, recipientRecordLength);
    layRecipientFields(st);
}

int openRecipientFileForReading(RunState& st) {
    closeFile(recipientChannel);
    if (int err = openRecordFileForReading(recipientChannel, st.recipientFileName, recipientRecordLength))
        return err;
    layRecipientFields(st);
    return 0;
}

void readRecipient(RunState&, int n) { getRecord(recipientChannel, static_cast<float>(n)); }

void readNextRecipient(RunState&) { getRecord(recipientChannel); }

void writeRecipient(RunState& st, int n) {
    putRecord(recipientChannel, static_cast<float>(n));
    // The list and the totals are read from the file again the next time they are shown.
    st.recipientListLoaded = false;
    st.totalsComputed = false;
}

int lastRecipientNumber() { return lastRecordNumber(recipientChannel); }

RecordState stateOfName(std::string_view nameField) {
    if (allBytes(nameField, 0)) return RecordState::Empty;
    if (allBytes(nameField, 15)) return RecordState::Deleted;
    return RecordState::Live;
}

RecordState recordState(const RunState& st) { return stateOfName(fieldView(st.recipient.name)); }

RecordState listedState(const RunState& st) { return stateOfName(fieldView(st.recipient.ssn)); }

bool marksDirectSales(std::string_view directSales) { return directSales == "Y"; }

float amountOf(const Field& field) { return decodeSingle(fieldView(field).substr(0, 4)); }

void setAmount(const Field& field, float value) {
    setFieldBytes(field, encodeSingle(value) + std::string(6, ' '));
}

void markDeleted(RunState& st) {
    const RecipientRecord& r = st.recipient;
    setFieldBytes(r.name, fifteens(20));
    setFieldBytes(r.street, fifteens(20));
    setFieldBytes(r.city, fifteens(15));
    setFieldBytes(r.state, fifteens(2));
    setFieldBytes(r.zip, fifteens(10));
    setFieldBytes(r.ssn, fifteens(11));
    for (const Field* amount :
         {&r.rents, &r.royalties, &r.prizes, &r.federalWithholding, &r.fishingBoat, &r.medical})
        setAmount(*amount, 0);
}

int placeForNewRecipient(RunState& st) {
    for (int n = 1;; ++n) {
        readRecipient(st, n);
        if (recordState(st) != RecordState::Live) return n;
    }
}

bool validIdentificationNumber(std::string_view a) { return validSocialSecurity(a) || validEmployerId(a); }

bool mayBeRecipientFile(std::uintmax_t length, std::string_view first) {
    constexpr auto recordLength = static_cast<std::size_t>(recipientRecordLength);
    if (length % recordLength != 0) return false;
    if (length == 0) return true;
    if (first.size() != recordLength) return false;
    if (allBytes(first, 0)) return true;  // a record read past the end and never written
    // Every record written has its seven amounts followed by six blanks (a deleted one keeps
    // the nonemployee compensation it had) and a social security number with its two hyphens,
    // an employer identification number followed by a blank, or bytes of 15 when deleted: the
    // add and change screens take no other.
    constexpr std::size_t amountsAt[] = {67, 77, 98, 108, 118, 128, 138};
    for (std::size_t at : amountsAt)
        if (first.substr(at + 4, 6) != std::string(6, ' ')) return false;
    const std::string_view ssn = first.substr(87, 11);
    return allBytes(ssn, 15) || (ssn[3] == '-' && ssn[6] == '-') ||
           (validEmployerId(ssn.substr(0, 10)) && ssn[10] == ' ');
}

}  // namespace form1099
