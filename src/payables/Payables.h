#pragma once

#include "platform/db/values/Money.h"
#include "platform/db/values/Value.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace db {
class Connection;
class Dataset;
} // namespace db

namespace payables {

// The spacing of a series of instalments, in the order the entry screen
// offers them ("Semana" to "Ano").
enum class Period { Semana, Quinzena, Mes, Bimestre, Trimestre, Semestre, Ano };

// The due date of instalment number index (0 for the first) of a series
// whose first instalment falls due on first. Each date is computed in one
// step from the first, never from the previous one: a monthly series from
// 31/01 falls due 31/01, 28/02 (29/02), 31/03, 30/04. A month shorter than
// the first date's day takes its last day.
QDate dueDate(const QDate& first, Period period, int index);

// What the operator asks to launch: count instalments of value each, due
// from firstDue onwards. Keys are null (or 0) when nothing was chosen; an
// empty account3 takes the first level-3 account by name under account2.
struct Series
{
    std::optional<Period> period = Period::Mes;
    QString doc;
    db::Value creditor;
    db::Value account1;
    db::Value account2;
    db::Value account3;
    db::Value paymentForm;
    QDate registered;
    QDate firstDue;
    double value = 0;
    QString obs;
    int count = 1;
};

// An action refused before anything was written: the message the operator
// is shown, and the entry to correct (where the focus goes).
struct Refusal
{
    enum class Entry {
        // Instalment entry
        Period,
        Count,
        Doc,
        Creditor,
        Account1,
        Account2,
        PaymentForm,
        RegistrationDate,
        FirstDueDate,
        Value,
        // Settlement
        Instalment,
        DueDate,
        PaymentDate,
        Interest,
        Discount,
    };
    Entry entry;
    QString message;
};

// The rules of accounts payable (table Pagtos), without widgets: launching
// a series of instalments, settling an instalment into the cash book, and
// the sort an operator may type over the instalments.
//
// A launch and a settlement each run in one transaction: they are written
// whole or not at all, in the file and in the datasets they write through.
class Payables : public QObject
{
    Q_OBJECT

public:
    // A series holds at most this many instalments: Parcela keeps "99/99".
    static constexpr int MaxCount = 99;

    // Amounts of Pagtos are floats, and each goes into the cash book as
    // money of four decimals: a float holds 15 significant digits, so an
    // amount keeps its cents (and its four decimals, interest and discount
    // added) only below a hundred thousand million. Larger ones are refused.
    static constexpr double MaxAmount = 1e11;
    // The refusal of an amount at or above MaxAmount, naming it as what
    // ("O valor da parcela", "O Juro"...); none for a smaller one.
    static std::optional<QString> amountTooLarge(double amount, const QString& what);

    explicit Payables(db::Connection* connection, QObject* parent = nullptr);

    // Instalment entry. The checks run in the order the screen asks for the
    // entries; the first that fails is the refusal.
    std::optional<Refusal> checkSeries(const Series& series) const;
    // Inserts the series through pagtos (a table dataset of Pagtos), one row
    // per instalment with Parcela "k/n", each due on dueDate(k - 1), open
    // (PgtoOk false). A refused series writes nothing and is returned.
    std::optional<Refusal> launch(db::Dataset& pagtos, const Series& series);
    // The level-3 account a series without one is booked under: the first
    // by name under account2; 0 when it has none.
    db::Value defaultAccount3(const db::Value& account2) const;

    // Settlement of the current row of instalment (a dataset of Pagtos,
    // being edited or browsed), today being the date of the machine:
    // the checks, then, with a payment date, the cash debit of the
    // instalment's total and the instalment marked paid; without one, the
    // instalment saved still open. A total of 0 or less (a discount above
    // the value with its interest) and a payment dated inside a closed cash
    // period are refused. A refusal leaves the row in edit, nothing written.
    // Without a current instalment (an empty list, or a row being inserted,
    // which is dropped) nothing is settled: instalments come into being only
    // by launch().
    std::optional<Refusal> settle(db::Dataset& instalment, const QDate& today);
    // The refusal of a payment dated in a cash period already closed
    // (data::closedCashPeriod: a date before the first period is closed
    // too), naming the period and the last day closed.
    std::optional<Refusal> closedPeriodRefusal(const QDate& date) const;

    // Valor + Juros - Desconto of an instalment, computed as the floating
    // point columns hold them and turned into money once, rounded to four
    // decimals, ties to even (10,10 + 0,20 - 0,30 is 10,0000 exactly).
    static db::Money totalOf(double valor, double juros, double desconto);
    static db::Money totalOf(const db::Dataset& instalment);

    // The operator's sort of a list of Pagtos: column names of the table,
    // separated by ";". A text naming anything else is refused with a
    // message listing the names; an empty text is the list's own order.
    std::optional<QString> sortRefusal(const QString& sort) const;

    // The cash rows written by settlements (table Caixa, opened to insert
    // only: it reads no row).
    db::Dataset* TbCaixa;

private:
    // launch() on a server: the instalments in one INSERT, read back into pagtos.
    void launchOnServer(db::Dataset& pagtos, const Series& series, const db::Value& account3);
    void writeDebit(const db::Dataset& instalment);

    QPointer<db::Connection> connection_;
};

} // namespace payables
