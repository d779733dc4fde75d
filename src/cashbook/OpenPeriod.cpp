/*
 * Reads the open entries, the current period and the sums through three separate queries and
 * derives the count and the balance from whatever they hold at the time of the call. Nothing is
 * cached, so a value is as fresh as the last reading. totalsChanged tells listeners to ask again.
 */
#include "cashbook/OpenPeriod.h"

#include "cashbook/CaixaData.h"
#include "platform/db/dataset/Dataset.h"

using namespace Qt::StringLiterals;

namespace cashbook {

OpenPeriod::OpenPeriod(db::Connection* connection, QObject* parent)
    : QObject(parent), connection_(connection)
{
    QryCaixa = newEntriesQuery(connection, this);
    QryCaixaFech = newPeriodQuery(connection, this);
    QryCaixaSum = newSumQuery(connection, this);
}

void OpenPeriod::open()
{
    for (db::Dataset* query : {QryCaixaFech, QryCaixaSum, QryCaixa}) {
        query->close();
        query->open();
    }
    // Emitted once all three are open, so listeners never combine a new list with old sums; an
    // error on the way means no signal.
    emit totalsChanged();
}

void OpenPeriod::refreshTotals()
{
    QryCaixaSum->close();
    QryCaixaSum->open();
    emit totalsChanged();
}

void OpenPeriod::reopenAt(const db::Value& cod)
{
    QryCaixa->close();
    QryCaixa->open();
    // locate() moves to the entry when it finds it, so first() runs only for a null Cod or one
    // that has left the list.
    if (cod.isNull() || !QryCaixa->locate(u"Cod"_s, cod))
        QryCaixa->first();
}

int OpenPeriod::count() const
{
    return QryCaixa->isActive() ? QryCaixa->recordCount() : 0;
}

bool OpenPeriod::hasPeriod() const
{
    return QryCaixaFech->isActive() && !QryCaixaFech->isEmpty();
}

QDate OpenPeriod::initialDate() const
{
    return hasPeriod() ? QryCaixaFech->field(u"DataInicial"_s).asDate() : QDate();
}

db::Money OpenPeriod::initialBalance() const
{
    return hasPeriod() ? moneyOf(QryCaixaFech->field(u"SaldoInicial"_s)) : db::Money();
}

db::Money OpenPeriod::credits() const
{
    return QryCaixaSum->isActive() && !QryCaixaSum->isEmpty() ? moneyOf(QryCaixaSum->field(u"Credito"_s)) : db::Money();
}

db::Money OpenPeriod::debits() const
{
    return QryCaixaSum->isActive() && !QryCaixaSum->isEmpty() ? moneyOf(QryCaixaSum->field(u"Debito"_s)) : db::Money();
}

db::Money OpenPeriod::balance() const
{
    // An initial 100.00 with credits of 50.00 and debits of 30.00 gives 120.00. A query that is
    // closed or empty adds 0.
    return initialBalance() + credits() - debits();
}

} // namespace cashbook
