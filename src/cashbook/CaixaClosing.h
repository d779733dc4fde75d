#pragma once

#include "cashbook/OpenPeriod.h"
#include "data/ClosedCashPeriod.h"

#include <optional>
#include <vector>

namespace cashbook {

// The rules of the cash closing: listing the open entries up to a closing
// date and confirming them.
//
// The confirmation is one transaction: each listed entry, in Data, Cod
// order, gets its running balance in Saldo (SaldoInicial of the current
// period plus the credits less the debits up to and including it) and Ok
// true; the current period gets DataFinal, its sums VrCreditos and
// VrDebitos, SaldoFinal and Ativo false; the next period opens the day after
// the closing date with SaldoFinal as its SaldoInicial. After any failure
// nothing of it is written and the list is as it was.
//
// What is confirmed is exactly what the operator sees: the list must have
// been read for the closing date being confirmed, and the file must still
// hold those entries, open, with those dates and amounts, and the same
// current period. Otherwise the list is read again for the closing date and
// nothing is confirmed, so that the operator checks it first. Of two
// terminals confirming at once, one closes the period; the other finds it
// closed and lists again.
class CaixaClosing : public OpenPeriod
{
    Q_OBJECT

public:
    enum class Outcome {
        Done,
        InvalidPeriod,    // no closing date, or one before the period's first day
        AlreadyClosed,    // a closing date inside a period closed before (closedPeriod() names it)
        NothingToConfirm, // no entry listed (for the closing date)
        ListRefreshed,    // the list was not that of the closing date: read again, nothing confirmed
    };

    explicit CaixaClosing(db::Connection* connection, QObject* parent = nullptr);

    // Opens the data: every open entry listed, from the first.
    void open() override;

    // The closing date must be given and not before the first day of the
    // current period (any date when there is none): InvalidPeriod; nor
    // inside a period closed already, which a book whose current period
    // lacks its first day (or has none) would allow: AlreadyClosed. Done
    // for a closing date that may be confirmed.
    Outcome checkClosingDate(const QDate& closingDate) const;
    // The closed period a date belongs to (data::closedCashPeriod).
    std::optional<data::ClosedCashPeriod> closedPeriod(const QDate& date) const;
    // Lists the open entries dated on or before the closing date and sums
    // them.
    Outcome refresh(const QDate& closingDate);
    // The closing of the listed entries (see above). Database errors reach
    // the caller with nothing written.
    Outcome confirm(const QDate& closingDate);
    // The closing date the list was last read for; none while it holds
    // every open entry.
    std::optional<QDate> listedUpTo() const { return listedUpTo_; }

private:
    struct Listed
    {
        qint64 cod;
        db::Money credit;
        db::Money debit;
    };
    void listUpTo(const std::optional<QDate>& closingDate);
    // The file holds exactly these open entries up to the closing date.
    bool fileHoldsTheList(const std::vector<Listed>& listed, const QDate& closingDate);

    std::optional<QDate> listedUpTo_;
};

} // namespace cashbook
