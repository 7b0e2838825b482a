// RECIP.DAT on the data drive: 149-byte records, one per recipient, numbered from 1; amounts
// are 4-byte singles followed by six blanks; a deleted recipient keeps its place, marked with
// bytes of 15; the first never-written record ends the recipients.
#pragma once

#include <cstdint>
#include <string_view>

#include "form1099/state.h"

namespace form1099 {

inline constexpr int recipientRecordLength = 149;

enum class RecordState { Empty, Deleted, Live };

// (Re)opens recipientFileName on the recipient channel; the next sequential read is record 1.
void openRecipientFile(RunState& st);
// Opens recipientFileName for reading only (see conlib::openRecordFileForReading): 0, or the
// error number (53 when there is no such file, which is never created).
int openRecipientFileForReading(RunState& st);
// Reads record n into the buffer.
void readRecipient(RunState& st, int n);
// Reads the record after the one last read or written.
void readNextRecipient(RunState& st);
// Writes the buffer as record n.
void writeRecipient(RunState& st, int n);
// Number of the record last read or written.
int lastRecipientNumber();

// The state of a record from its name field: 20 zero bytes, 20 bytes of 15, or anything else.
RecordState stateOfName(std::string_view nameField);
// The state of the record in the buffer.
RecordState recordState(const RunState& st);
// The state of the record in the buffer as the recipient list tells it: by the same rule
// applied to its social security number.
RecordState listedState(const RunState& st);
// Whether a direct-sales field ("Y") has the box of direct sales marked on the form.
bool marksDirectSales(std::string_view directSales);

// An amount field: the value of its first 4 bytes.
float amountOf(const conlib::Field& field);
// Stores an amount as its 4-byte single and six blanks.
void setAmount(const conlib::Field& field, float value);
// Overwrites the buffer with the deleted form; nonemployee compensation and the direct-sales
// flag keep their bytes.
void markDeleted(RunState& st);

// Reads from record 1 until a record is empty or deleted; its number is the new recipient's.
int placeForNewRecipient(RunState& st);

// Whether a typed identification number is one the add and change screens take: a social
// security number (eleven characters, hyphens 4th and 7th, the first "0" or above; the rest is
// not checked) or an employer identification number (two digits, a hyphen, seven digits),
// which is stored, as any text shorter than the field, with a blank after it.
bool validIdentificationNumber(std::string_view typed);

// Whether a file of `length` bytes that begins with `firstRecord` (its first 149 bytes, or all
// of a shorter file) may be a recipient file the program writes into: empty, or a whole number
// of records whose first is a record never written or one the program writes (added, changed
// or deleted). Only what no recipient file can hold is refused.
bool mayBeRecipientFile(std::uintmax_t length, std::string_view firstRecord);

}  // namespace form1099
