/*
 * Turns a consultation into one SQL condition and puts it into two queries, so that the listed
 * rows and their sums answer the same question. The condition's text replaces one line of each
 * query and its values go in as named parameters. Both queries start on a condition that matches
 * nothing, so there is nothing to show until run has been called. Totals, per row and overall, are
 * calculated fields worked out by Payables::totalOf. What is owed is read apart, with prepared
 * statements on the connection, and leaves both queries as they are.
 */
#include "payables/PagtoConsulta.h"

#include "payables/Payables.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace payables {

namespace {

// Line 1 of both queries is their condition.
constexpr int ConditionLine = 1;

// The condition of a consultation over Pagtos p, with its parameters.
struct Condition
{
    QString sql;
    QList<std::pair<QString, db::Value>> params;
};

// Collects one term per criterion and joins them with AND. A period with Status::Pending and
// nothing else gives "WHERE p.DataVcto >= :Ini AND p.DataVcto < :Fim AND p.PgtoOk = 0". With no
// criterion the text is empty, which leaves the queries without a condition, so they read every
// instalment.
Condition conditionOf(const Consultation& c)
{
    QStringList terms;
    Condition out;
    if (c.period.isValid()) {
        // Before the day after the last: a due date with an hour is inside.
        terms << u"p.DataVcto >= :Ini AND p.DataVcto < :Fim"_s;
        out.params.append({u"Ini"_s, db::sqlDate(c.period.first())});
        out.params.append({u"Fim"_s, db::sqlDate(c.period.end())});
    }
    if (c.status == Status::Paid)
        terms << u"p.PgtoOk = 1"_s;
    else if (c.status == Status::Pending)
        terms << u"p.PgtoOk = 0"_s;
    if (!c.creditor.isNull()) {
        terms << u"p.CdCedente = :Cedente"_s;
        out.params.append({u"Cedente"_s, c.creditor});
    }
    // The level goes into the column name, which SQL does not take as a parameter; the range check
    // keeps it to CdConta1, CdConta2 or CdConta3. Level 0 adds no term.
    if (c.accountLevel >= 1 && c.accountLevel <= 3) {
        terms << u"p.CdConta%1 = :Conta"_s.arg(c.accountLevel);
        out.params.append({u"Conta"_s, c.account});
    }
    out.sql = terms.isEmpty() ? QString() : u"WHERE "_s + terms.join(u" AND "_s);
    return out;
}

void apply(db::Dataset& query, const Condition& condition)
{
    query.close();
    query.setSqlLine(ConditionLine, condition.sql);
    // A parameter of the previous condition, such as :Cedente, may have no place in the new text.
    query.clearParams();
    for (const auto& [name, value] : condition.params)
        query.setParam(name, value);
}

void setTotal(db::Field& total, const db::Dataset& amounts)
{
    // A total past what money holds shows empty.
    try {
        // When totalOf throws, setMoney is not reached and the calculated field gets no value.
        total.setMoney(Payables::totalOf(amounts));
    } catch (const db::MoneyOverflow&) {
    }
}

} // namespace

InstalmentList::InstalmentList(db::Connection* connection, QObject* parent, const Names& names)
    : QObject(parent), connection_(connection)
{
    list = new db::Dataset(connection, this, names.list);
    // The condition must stay the second entry, index 1, because apply replaces that one. The left
    // joins keep an instalment whose creditor, account or payment form has no matching row; its
    // name is then null. names.paymentForm is inserted as plain text and so must be usable as a
    // column alias.
    list->setSqlLines({u"SELECT p.Reg, p.Doc, p.CdCedente, p.CdConta1, p.CdConta2, p.CdConta3, p.CdForPgto, p.Parcela, "
                       "p.Valor, p.Juros, p.Desconto, p.DataReg, p.DataVcto, p.DataPgto, p.PgtoOk, p.Obs, "
                       "c.Nome AS Ce_dente, c1.Nome AS Con_ta1, c2.Nome AS Con_ta2, f.Nome AS %1 "
                       "FROM Pagtos p LEFT JOIN Cedente c ON c.Cod = p.CdCedente "
                       "LEFT JOIN Conta1 c1 ON c1.Cod = p.CdConta1 LEFT JOIN Conta2 c2 ON c2.Cod = p.CdConta2 "
                       "LEFT JOIN FormaPagto f ON f.Cod = p.CdForPgto"_s.arg(names.paymentForm),
                       u"WHERE 0"_s, u"ORDER BY p.DataVcto, p.Reg"_s});
    list->setReadOnly(true);
    for (const char* column : {"Valor", "Juros", "Desconto"})
        list->field(QString::fromLatin1(column)).setDisplayFormat(u",0.00"_s);
    // A copy for the callback, which outlives the names reference.
    const QString rowTotal = names.rowTotal;
    list->addCalculatedField(rowTotal, db::FieldKind::Currency).setDisplayFormat(names.rowTotalFormat);
    list->onCalcFields = [rowTotal](db::Dataset& row) { setTotal(row.field(rowTotal), row); };

    sums = new db::Dataset(connection, this, names.sums);
    sums->setSqlLines({u"SELECT SUM(p.Valor) AS Valor, SUM(p.Juros) AS Juros, SUM(p.Desconto) AS Desconto FROM Pagtos p"_s,
                       u"WHERE 0"_s});
    sums->setReadOnly(true);
    for (const char* column : {"Valor", "Juros", "Desconto"})
        sums->declareField(QString::fromLatin1(column), db::FieldKind::Float).setDisplayFormat(u",0.00"_s);
    sums->addCalculatedField(u"Total"_s, db::FieldKind::Currency).setDisplayFormat(u",0.00"_s);
    sums->onCalcFields = [](db::Dataset& row) { setTotal(row.field(u"Total"_s), row); };
}

void InstalmentList::run(const Consultation& consultation)
{
    const Condition condition = conditionOf(consultation);
    consultation_ = consultation;
    // Both queries are closed and given the new condition before either opens, so new rows do not
    // stand beside the previous sums.
    apply(*list, condition);
    apply(*sums, condition);
    list->open();
    sums->open();
}

db::Money InstalmentList::total() const
{
    // SUM without GROUP BY gives one row even when no instalment matches, so an empty result is
    // not the sign of an empty list.
    if (!sums->isActive() || sums->isEmpty())
        return {};
    return sums->field(u"Total"_s).asMoney();
}

// Takes only the period and the creditor from the consultation; its status and account play no
// part, since both statements ask for PgtoOk = 0 themselves.
Owed InstalmentList::owed(const Consultation& consultation, const QDate& today) const
{
    Owed owed;
    // The creditor's term and value as parameter number index.
    const bool oneCreditor = !consultation.creditor.isNull();
    const auto creditor = [&](int index) { return oneCreditor ? u" AND CdCedente = ?%1"_s.arg(index) : QString(); };
    const auto bindCreditor = [&](db::Statement& st, int index) {
        if (oneCreditor)
            st.bind(index, consultation.creditor);
    };
    // Expects Valor, Juros and Desconto side by side from column from: 1 in the first statement,
    // after the date, and 0 in the second. A null amount counts as 0.
    const auto totalAt = [](db::Statement& st, int from) {
        const auto amount = [&](int column) { return st.isNull(column) ? 0.0 : st.realAt(column); };
        return Payables::totalOf(amount(from), amount(from + 1), amount(from + 2));
    };

    for (const DuePeriod& days : consultation.period.weeks())
        owed.weeks.append({days, {}});
    if (!owed.weeks.isEmpty()) {
        db::Statement due = connection_->prepare(
            u"SELECT DataVcto, Valor, Juros, Desconto FROM Pagtos WHERE PgtoOk = 0 AND DataVcto >= ?1 AND DataVcto < ?2"_s
            + creditor(3));
        due.bind(1, db::sqlDate(consultation.period.first()));
        due.bind(2, db::sqlDate(consultation.period.end()));
        bindCreditor(due, 3);
        while (due.step()) {
            const int day = QDate::fromString(due.textAt(0).left(10), u"yyyy-MM-dd"_s).day();
            // Days 1 to 7 go to index 0, 8 to 14 to index 1. Day 29 gives 28 / 7 = 4, which the
            // minimum brings back to 3 when there are four weeks. As only the day of the month
            // counts, the period must lie within one month.
            owed.weeks[std::min<qsizetype>((day - 1) / 7, owed.weeks.size() - 1)].amount += totalAt(due, 1);
        }
    }

    // Not limited to the period, so an unpaid instalment due on the 5th counts both in its week
    // and here when today is the 10th. One due today is not yet overdue.
    db::Statement overdue = connection_->prepare(
        u"SELECT Valor, Juros, Desconto FROM Pagtos WHERE PgtoOk = 0 AND DataVcto IS NOT NULL AND DataVcto < ?1"_s
        + creditor(2));
    overdue.bind(1, db::sqlDate(today));
    bindCreditor(overdue, 2);
    while (overdue.step())
        owed.overdue += totalAt(overdue, 0);
    return owed;
}

} // namespace payables
