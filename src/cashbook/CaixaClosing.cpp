/*
 * Lists the open cash entries up to a closing date and books them in a single transaction that
 * closes the current period and opens the next. Both refresh and confirm pass through
 * checkClosingDate first, then rely on listUpTo, which records in listedUpTo_ the date the list
 * stands for. confirm goes on only if that date is the one asked for and the database still holds
 * the same rows; otherwise it lists again and leaves the decision to the operator. Amounts are
 * compared and stored as the raw integers of db::Money.
 */
#include "cashbook/CaixaClosing.h"

#include "cashbook/CaixaData.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

// Entries carry no time of day; comparing with the day after takes the
// whole closing day whatever they carry.
const QString UpToClosingDate = u"WHERE Ok = 0 AND CdTipo IN (2, 3) AND Data < :DiaSeguinte"_s;
// Picks the same rows as UpToClosingDate. The order by Data and Cod must match that of the
// displayed list, because fileHoldsTheList compares the two position by position.
const QString OpenInFile = u"SELECT Cod, Credito, Debito FROM Caixa WHERE Ok = 0 AND CdTipo IN (2, 3) AND Data < ?1 "
                           "ORDER BY Data, Cod"_s;

} // namespace

CaixaClosing::CaixaClosing(db::Connection* connection, QObject* parent)
    : OpenPeriod(connection, parent)
{
    QryCaixa->setReadOnly(true);
}

void CaixaClosing::open()
{
    OpenPeriod::open();
    QryCaixa->first();
}

CaixaClosing::Outcome CaixaClosing::checkClosingDate(const QDate& closingDate) const
{
    if (!closingDate.isValid())
        return Outcome::InvalidPeriod;
    const QDate first = initialDate();
    // The first day itself is accepted. A period without a first day passes this test with any
    // date, which leaves the decision to the search for a closed period below.
    if (first.isValid() && closingDate < first)
        return Outcome::InvalidPeriod;
    return closedPeriod(closingDate) ? Outcome::AlreadyClosed : Outcome::Done;
}

std::optional<data::ClosedCashPeriod> CaixaClosing::closedPeriod(const QDate& date) const
{
    return data::closedCashPeriod(*connection_, date);
}

void CaixaClosing::listUpTo(const std::optional<QDate>& closingDate)
{
    // Both queries get the same condition and parameter, so the sums cover exactly the rows
    // listed.
    for (db::Dataset* query : {QryCaixa, QryCaixaSum}) {
        query->close();
        query->setSqlLine(1, closingDate ? UpToClosingDate : OpenCondition);
        query->clearParams();
        if (closingDate)
            query->setParam(u"DiaSeguinte"_s, closingDate->addDays(1));
        query->open();
    }
    // Recorded only after both queries have opened, since confirm takes this date as proof of what
    // the list shows.
    listedUpTo_ = closingDate;
    emit totalsChanged();
}

CaixaClosing::Outcome CaixaClosing::refresh(const QDate& closingDate)
{
    if (const Outcome check = checkClosingDate(closingDate); check != Outcome::Done)
        return check;
    listUpTo(closingDate);
    return Outcome::Done;
}

// Walks the open rows and the list in step. A surplus or different row ends it at once, and the
// size check comes before the indexing. Rows that have vanished show at the end: with three listed
// and two matching rows found, i stops at 2 and the result is false.
bool CaixaClosing::fileHoldsTheList(const std::vector<Listed>& listed, const QDate& closingDate)
{
    db::Statement open = connection_->prepare(OpenInFile);
    open.bind(1, db::sqlDate(closingDate.addDays(1)));
    size_t i = 0;
    for (; open.step(); ++i) {
        if (i >= listed.size() || open.intAt(0) != listed[i].cod || open.intAt(1) != listed[i].credit.raw()
            || open.intAt(2) != listed[i].debit.raw())
            return false;
    }
    return i == listed.size();
}

CaixaClosing::Outcome CaixaClosing::confirm(const QDate& closingDate)
{
    if (const Outcome check = checkClosingDate(closingDate); check != Outcome::Done)
        return check;
    // An empty listedUpTo_ differs from every date, so confirming straight after opening only
    // lists the entries for that date.
    if (listedUpTo_ != closingDate) {
        listUpTo(closingDate);
        return count() == 0 ? Outcome::NothingToConfirm : Outcome::ListRefreshed;
    }
    if (count() == 0)
        return Outcome::NothingToConfirm;

    // The listed entries in list order.
    const QList<db::Value> cods = QryCaixa->valuesOf(u"Cod"_s);
    const QList<db::Value> creditValues = QryCaixa->valuesOf(u"Credito"_s);
    const QList<db::Value> debitValues = QryCaixa->valuesOf(u"Debito"_s);
    std::vector<Listed> listed;
    listed.reserve(size_t(cods.size()));
    db::Money credits, debits;
    for (qsizetype i = 0; i < cods.size(); ++i) {
        listed.push_back({cods[i].toInt(), db::Money::fromRaw(creditValues[i].toInt()), db::Money::fromRaw(debitValues[i].toInt())});
        credits += listed.back().credit;
        debits += listed.back().debit;
    }
    // Null when the book has no current period; the confirmation then inserts a closed period
    // instead of updating one.
    const db::Value period = hasPeriod() ? QryCaixaFech->field(u"Cod"_s).value() : db::Value();
    db::Money running = initialBalance();

    bool unchanged = false;
    {
        db::Transaction closing(*connection_);
        const db::Value currentPeriod = connection_->scalar(u"SELECT Cod FROM CaixaFech WHERE Ativo = 1 ORDER BY Cod LIMIT 1"_s);
        // The period is taken before its entries are read: a closing on
        // another terminal at the same moment waits here, then finds it
        // closed and confirms nothing.
        bool taken = currentPeriod == period;
        // Because of the condition on Ativo, the count of changed rows tells who closed the
        // period: 1 means this call did, 0 that it was closed already. Without a period there is
        // no row to take.
        if (taken && !period.isNull()) {
            connection_->exec(u"UPDATE CaixaFech SET Ativo = 0 WHERE Cod = ?1 AND Ativo = 1"_s, {period});
            taken = connection_->changes() == 1;
        }
        unchanged = taken && fileHoldsTheList(listed, closingDate);
        // When this is false the block ends without commit, so the change of Ativo made above does
        // not last either.
        if (unchanged) {
            db::Statement entry = connection_->prepare(u"UPDATE Caixa SET Saldo = ?2, Ok = 1 WHERE Cod = ?1"_s);
            // Starting from 100, a credit of 50 and then a debit of 30 store the balances 150 and
            // 120; 120 then becomes the period's final balance and the next one's initial balance.
            // The list order therefore decides each Saldo.
            for (const Listed& e : listed) {
                running += e.credit;
                running -= e.debit;
                entry.bind(1, db::Value(e.cod));
                entry.bind(2, db::Value(running.raw()));
                entry.run();
                entry.reset();
            }

            const db::Value last = db::sqlDate(closingDate);
            // An existing period is completed in its own row; otherwise a closed one is inserted,
            // with no first day and no initial balance given.
            if (!period.isNull())
                connection_->exec(u"UPDATE CaixaFech SET DataFinal = ?2, VrCreditos = ?3, VrDebitos = ?4, SaldoFinal = ?5, "
                                  "Ativo = 0 WHERE Cod = ?1"_s,
                                  {period, last, credits.raw(), debits.raw(), running.raw()});
            else
                connection_->exec(u"INSERT INTO CaixaFech (DataFinal, VrCreditos, VrDebitos, SaldoFinal, Ativo) "
                                  "VALUES (?1, ?2, ?3, ?4, 0)"_s,
                                  {last, credits.raw(), debits.raw(), running.raw()});
            // Starting on the day after the closing date leaves neither a gap nor an overlap
            // between the periods.
            connection_->exec(u"INSERT INTO CaixaFech (DataInicial, SaldoInicial, Ativo) VALUES (?1, ?2, 1)"_s,
                              {db::sqlDate(closingDate.addDays(1)), running.raw()});
            closing.commit();
        }
    }
    if (!unchanged) {
        // Changed by another screen since it was read: nothing was written.
        QryCaixaFech->close();
        // The period is read again along with the list, since it may be the period that changed.
        QryCaixaFech->open();
        listUpTo(closingDate);
        return Outcome::ListRefreshed;
    }

    // The new period, with the entries still open and their sums.
    QryCaixaFech->close();
    QryCaixaFech->open();
    // Without a date the list returns to every open entry, such as those dated after the closing,
    // and listedUpTo_ is emptied, so another confirmation has to list its date first.
    listUpTo(std::nullopt);
    QryCaixa->first();
    return Outcome::Done;
}

} // namespace cashbook
