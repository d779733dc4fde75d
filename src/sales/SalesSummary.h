#pragma once

#include "platform/db/values/Money.h"
#include "sales/SalesPeriod.h"

#include <QObject>

#include <vector>

namespace db {
class Connection;
class Dataset;
} // namespace db

// The figures of the sales summary over a period, and its profit action.
//
// Two sides, measured differently: the orders dated in the period in any
// state (quotes included), with their totals and discounts; and the order
// lines received in the period (a line's Data is its receipt day), with
// their amounts and profits. The net value is the lines' profits less the
// orders' discounts.
//
// recomputeProfits() rewrites, in one transaction, the profit of every line
// listed: VrLuc = VrTotal - the product's purchase price (VrUltCp, as the
// file holds it now) x Qtd, four decimals, ties to even. A line whose
// product is gone keeps its profit, and so does a line of an order not yet
// concluded (its conclusion sets it). On a failure nothing is written.
class SalesSummary : public QObject
{
    Q_OBJECT

public:
    explicit SalesSummary(db::Connection* connection, QObject* parent = nullptr);

    // Empty until the first consult().
    db::Dataset* QryPedido;     // the period's orders, with Nome_Cliente
    db::Dataset* TbPedidoItens; // the period's received lines, or one order's
    db::Dataset* QryTotal;      // VrToral, VrDesconto of the period's orders
    db::Dataset* QrySumPedItem; // VrTotal, VrLuc of the period's lines

    // Reads the four lists for the period (the lines list included).
    void consult(const SalesPeriod& period);
    // Lists every line of one order, whatever its date; the sums stay.
    void showOrderLines(qint64 orderCod);
    const SalesPeriod& period() const { return period_; }

    db::Money ordersTotal() const;
    db::Money discounts() const;
    db::Money linesTotal() const;
    db::Money profits() const;
    db::Money net() const { return profits() - discounts(); }

    // The lines' amounts per day of the period, or per month for periods
    // longer than two months; every day (month) of the period, with 0 where
    // nothing was received. Read from the file when asked.
    struct Bar
    {
        QDate from; // the day, or the first day of the month
        db::Money amount;
    };
    std::vector<Bar> salesByDay() const;

    // The profit action on the lines listed; returns how many it rewrote.
    // The lines list is read again; the sums wait for the next consult().
    int recomputeProfits();

private:
    db::Money sum(const db::Dataset* sums, const char* column) const;

    db::Connection* connection_;
    SalesPeriod period_;
};
