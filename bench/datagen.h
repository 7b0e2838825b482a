// Generated data files for the benchmarks and the whole-process comparison: a checkbook of n
// transactions with its LEDGER.DAT and PAYEE.DAT, a RECIP.DAT of n recipients with BUSI.DAT,
// and the same transactions as a plain-text journal for the comparison with a text ledger.
// Every file is written in the programs' own byte layouts; the contents are deterministic.
#pragma once

#include <string>

namespace bench {

inline constexpr int ledgerAccounts = 12;

// The checkbook file (128-byte records) named `name` in dir, with LEDGER.DAT and PAYEE.DAT.
// About one record in ten is a deposit, one in seven already returned (out code "1"), one in
// fifty deleted; ledger codes run over ledgerAccounts accounts.
void writeCheckbook(const std::string& dir, const std::string& name, int records);
// RECIP.DAT (149-byte records) of n live recipients and a BUSI.DAT, in dir.
void writeRecipients(const std::string& dir, int recipients);
// The live transactions of writeCheckbook(records) as a journal of dated entries.
std::string ledgerJournal(int records);

// A bank's OFX 1.x statement of `items` transactions for the checkbook writeCheckbook(records)
// writes: items spread over the book's live records (three checks in four with their number, the
// rest without one, posted up to three days after the record's date), one in fifty a fee the book
// does not hold.
std::string ofxStatement(int items, int records);

// The transaction fields of record n (from 1) as writeCheckbook writes them.
struct Transaction {
    float check = 0, deposit = 0;
    int ledgerCode = 0;
    bool returned = false, deleted = false;
    std::string payee, purpose, date;  // date as mm-dd-yyyy
};
Transaction transaction(int n);

}  // namespace bench
