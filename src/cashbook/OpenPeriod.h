#pragma once

#include "platform/db/values/Money.h"
#include "platform/db/values/Value.h"

#include <QDate>
#include <QObject>

namespace db {
class Connection;
class Dataset;
} // namespace db

namespace cashbook {

// The open side of the cash book as the movement and closing screens show
// it: the listed open entries (QryCaixa), the current period (QryCaixaFech)
// and the sums of the entries (QryCaixaSum), with the balance of the open
// period = SaldoInicial + credits - debits, each empty value counting as 0.
//
// The sums run over the same rows as the list: open entries of kind 2 or 3.
// A row of another kind never shows nor is confirmed by a closing, so it
// does not count in the balance either.
class OpenPeriod : public QObject
{
    Q_OBJECT

public:
    explicit OpenPeriod(db::Connection* connection, QObject* parent = nullptr);

    db::Connection* connection() const { return connection_; }

    db::Dataset* QryCaixa;
    db::Dataset* QryCaixaFech;
    db::Dataset* QryCaixaSum;

    // Reads the period, the sums and the list. Errors reach the caller.
    virtual void open();
    // Runs the sums again (after the list changed).
    void refreshTotals();

    int count() const;
    bool hasPeriod() const;
    QDate initialDate() const;    // invalid without a current period
    db::Money initialBalance() const;
    db::Money credits() const;
    db::Money debits() const;
    db::Money balance() const;

signals:
    // The list or the sums were read again: the count and the balance
    // are to be shown again.
    void totalsChanged();

protected:
    // Reads the list again and makes the entry with this Cod current (the
    // first one when it is not listed).
    void reopenAt(const db::Value& cod);

    db::Connection* connection_;
};

} // namespace cashbook
