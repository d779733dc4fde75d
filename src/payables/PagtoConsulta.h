#pragma once

#include "payables/PagtoPeriod.h"
#include "platform/db/values/Money.h"
#include "platform/db/values/Value.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace db {
class Connection;
class Dataset;
} // namespace db

namespace payables {

// What a consultation of the instalments asks: due dates in a period (none:
// any date), a status, and optionally one creditor or one account of a
// level of the chart.
struct Consultation
{
    DuePeriod period;
    Status status = Status::All;
    db::Value creditor;   // null: every creditor
    int accountLevel = 0; // 1 to 3 with account
    db::Value account;

    static Consultation of(const DuePeriod& period, Status status)
    {
        Consultation c;
        c.period = period;
        c.status = status;
        return c;
    }
};

// What is still owed around a month: the open instalments falling due in
// each of its weeks, and those whose due date has passed (of any month).
struct Owed
{
    struct Week
    {
        DuePeriod days;
        db::Money amount;
    };
    QList<Week> weeks;
    db::Money overdue;
};

// The names the screens know the queries and columns of an InstalmentList
// by.
struct ListNames
{
    QString list = QStringLiteral("QryPgto");
    QString sums = QStringLiteral("QryPgtoSum");
    QString rowTotal = QStringLiteral("Total");
    QString rowTotalFormat = QStringLiteral("#0.00");
    QString paymentForm = QStringLiteral("Pagamento");
};

// The instalments (Pagtos) a consultation lists, without widgets: a
// read-only query of the rows by due date with the names beside the codes
// (Ce_dente, Con_ta1, Con_ta2 and the payment form's name) and each row's
// total (Valor + Juros - Desconto, empty amounts counting as 0), and a query
// of the sums of Valor, Juros and Desconto over the same rows with their
// Total. Both are read again by each consultation.
class InstalmentList : public QObject
{
    Q_OBJECT

public:
    using Names = ListNames;

    explicit InstalmentList(db::Connection* connection, QObject* parent = nullptr, const Names& names = {});

    // Replaces the condition of both queries and reads them again.
    // Errors reach the caller, the queries then closed.
    void run(const Consultation& consultation);
    // What the last run asked.
    const Consultation& consultation() const { return consultation_; }

    // The open instalments of a month period for the consultation's
    // creditor (all creditors without one), week by week, and what is
    // overdue on today for that creditor.
    Owed owed(const Consultation& consultation, const QDate& today) const;

    // The sum of the rows' totals, as the sums query gives it (0 while
    // closed).
    db::Money total() const;

    db::Dataset* list;
    db::Dataset* sums;

private:
    QPointer<db::Connection> connection_;
    Consultation consultation_;
};

} // namespace payables
