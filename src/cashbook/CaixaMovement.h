#pragma once

#include "cashbook/CaixaData.h"
#include "cashbook/OpenPeriod.h"

namespace cashbook {

// The rules of the cash movement screen over the open entries: a new credit
// or debit, the kind switch that moves the amount, saving with the list read
// again, and removal.
//
// A removed entry is never deleted: its row is blanked (no date, Doc and
// Historico "0", no note, accounts and payment form 0, kind 1, no amounts,
// open) so that it drops out of every list and sum, and what it held is
// written first into the removal log CaixaExclusao with the moment of the
// removal; both in one transaction.
//
// Only entries that are still open in the file are changed: an entry that a
// closing confirmed (or another screen removed) since the list was read is
// refused, so that a confirmed period never changes.
class CaixaMovement : public OpenPeriod
{
    Q_OBJECT

public:
    explicit CaixaMovement(db::Connection* connection, QObject* parent = nullptr);

    // Opens the data at the last entry.
    void open() override;
    // Reads the list and the sums again, the current entry kept current
    // (entries written by other screens then show).
    void refresh();

    // A new open entry of this kind, no date or amount proposed.
    void newEntry(EntryKind kind);
    // After a kind was chosen for the current entry: a credit takes the
    // amount held in Debito, a debit the amount held in Credito.
    void kindChosen();
    // Saves the pending entry, reads the list again with the saved entry
    // current and refreshes the sums. A refused save leaves the entry
    // pending and nothing read again.
    void save();
    void cancel();
    // Removes the current entry (see above); the next entry becomes current,
    // or the first when it was the last. Nothing on an empty list.
    void remove();

private:
    void refuseUnlessOpen(const db::Value& cod);
};

} // namespace cashbook
