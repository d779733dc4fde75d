#pragma once

#include "cashbook/CaixaData.h"
#include "cashbook/OpenPeriod.h"

#include <optional>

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
// refused, so that a confirmed period never changes. An amount given must be
// above zero.
//
// The period, the list and the sums are read again together, so that the
// balance is always the current period's: on every save and removal, and
// on refresh(). A refresh asked for while an entry is pending reads the
// period and the sums at once and the list when the entry is saved or
// cancelled; so does a save refused because the entry is no longer open.
class CaixaMovement : public OpenPeriod
{
    Q_OBJECT

public:
    explicit CaixaMovement(db::Connection* connection, QObject* parent = nullptr);

    // Opens the data at the last entry.
    void open() override;
    // Reads the period, the list and the sums again, the current entry kept
    // current (entries written by other screens then show; a closing's
    // confirmed ones leave).
    void refresh();
    // The list is behind the file (see above) until the pending entry ends.
    bool listBehind() const { return listBehind_; }

    // The refusal of the pending entry's amounts: a Credito or a Debito of
    // zero or less ("O valor do crédito deve ser maior que zero!"), with the
    // column refused; none when both are empty or above zero. Saving checks
    // it (the amounts as the controls last wrote them).
    struct AmountRefusal
    {
        QString column;
        QString message;
    };
    std::optional<AmountRefusal> amountRefusal() const;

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
    // Reads the period and the sums again (the list stays as it is).
    void rereadPeriod();
    // The period, the list at the entry cod (or where it stood) and the
    // sums read again: the list is the period's as stored.
    void rereadAt(const db::Value& cod);

    bool listBehind_ = false;
};

} // namespace cashbook
