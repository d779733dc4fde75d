#include "data/StockChange.h"

#include "platform/db/Connection.h"
#include "platform/db/Money.h"
#include "platform/db/SqlText.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace data {

namespace {

// Products settled a statement, well inside the engines' parameter limits.
constexpr qsizetype Chunk = 300;

} // namespace

StockChange::StockChange(db::Connection& connection)
    : connection_(connection)
{
}

bool StockChange::add(const db::Value& product, double quantity, const Columns& set)
{
    // No stock stored counts as none, as the product screens show it; the
    // flag is on when the minimum is above the new stock. The expressions
    // of an UPDATE read the row as it was before it.
    QString sets = u"QtdEstoque = COALESCE(QtdEstoque, 0) + ?1, "
                   "EstoqMin = CASE WHEN COALESCE(QtdEstoqMin, 0) > COALESCE(QtdEstoque, 0) + ?1 THEN 1 ELSE 0 END"_s;
    QList<db::Value> values{quantity, product};
    for (const auto& [column, value] : set) {
        values.append(value);
        sets += u", %1 = ?%2"_s.arg(db::sql::quoted(column)).arg(values.size());
    }
    connection_.exec(u"UPDATE Produtos SET %1 WHERE Reg = ?2"_s.arg(sets), values);
    if (connection_.changes() == 0)
        return false;
    if (!moved_.contains(product.toInt())) {
        moved_.insert(product.toInt());
        products_.append(product);
    }
    return true;
}

void StockChange::settle()
{
    for (qsizetype from = 0; from < products_.size(); from += Chunk) {
        const QList<db::Value> keys = products_.mid(from, Chunk);
        QStringList marks;
        for (qsizetype i = 0; i < keys.size(); ++i)
            marks.append(u"?%1"_s.arg(i + 1));
        db::Statement stored = connection_.prepare(
            u"SELECT Reg, QtdEstoque, VrVenda FROM Produtos WHERE Reg IN (%1)"_s.arg(marks.join(u", "_s)));
        for (qsizetype i = 0; i < keys.size(); ++i)
            stored.bind(int(i + 1), keys[i]);
        QStringList cases, where;
        QList<db::Value> values;
        while (stored.step()) {
            const db::Money price = db::Money::fromRaw(stored.isNull(2) ? 0 : stored.intAt(2));
            values << stored.intAt(0) << price.times(stored.realAt(1)).raw();
            cases.append(u"WHEN ?%1 THEN CAST(?%2 AS BIGINT)"_s.arg(values.size() - 1).arg(values.size()));
            where.append(u"?%1"_s.arg(values.size() - 1));
        }
        if (values.isEmpty())
            continue;
        connection_.exec(u"UPDATE Produtos SET VrTotal = CASE Reg %1 END WHERE Reg IN (%2)"_s.arg(cases.join(u' '),
                                                                                                where.join(u", "_s)),
                         values);
    }
}

} // namespace data
