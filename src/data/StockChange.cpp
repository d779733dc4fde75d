#include "data/StockChange.h"

#include "platform/db/engine/Connection.h"
#include "platform/db/values/Money.h"
#include "platform/db/engine/SqlText.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace data {

namespace {

// Products settled a statement, well inside the engines' parameter limits.
constexpr qsizetype Chunk = 300;

// A product's row by its Reg (?2) set as %1 says.
const QString Update = u"UPDATE Produtos SET %1 WHERE Reg = ?2"_s;
// No stock stored counts as none, as the product screens show it; the
// flag is on when the minimum is above the new stock. The expressions of
// an UPDATE read the row as it was before it.
const QString MoveStock = u"QtdEstoque = COALESCE(QtdEstoque, 0) + ?1, "
                          "EstoqMin = CASE WHEN COALESCE(QtdEstoqMin, 0) > COALESCE(QtdEstoque, 0) + ?1 THEN 1 ELSE 0 END"_s;

// "?from, ?from+step, ..." for count parameters. The statements of a
// settle are built for every receipt: numbers appended, not arg()'d.
QString marks(int count, int from, int step)
{
    QString text;
    text.reserve(count * 6);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += u", "_s;
        text += u'?';
        text += QString::number(from + i * step);
    }
    return text;
}

} // namespace

StockChange::StockChange(db::Connection& connection)
    : connection_(connection)
{
}

bool StockChange::add(const db::Value& product, double quantity, const Columns& set)
{
    static const QString moveOnly = Update.arg(MoveStock);
    QList<db::Value> values{quantity, product};
    if (set.isEmpty()) {
        connection_.exec(moveOnly, values);
    } else {
        QString sets = MoveStock;
        for (const auto& [column, value] : set) {
            values.append(value);
            sets += u", %1 = ?%2"_s.arg(db::sql::quoted(column)).arg(values.size());
        }
        connection_.exec(Update.arg(sets), values);
    }
    if (connection_.changes() == 0)
        return false;
    known_.remove(product.toInt()); // moved again: read back as stored
    markMoved(product);
    return true;
}

void StockChange::markMoved(const db::Value& product)
{
    if (!moved_.contains(product.toInt())) {
        moved_.insert(product.toInt());
        products_.append(product);
    }
}

void StockChange::addAll(const QString& table, const QString& keyColumn, const db::Value& key, const QString& productColumn,
                         const QString& quantity, const QList<db::Value>& products)
{
    if (connection_.isServer()) {
        addAllOnServer(u"SELECT %1 AS produto, SUM(%2) AS q FROM %3 WHERE %4 = ?1 GROUP BY %1"_s.arg(
                           db::sql::quoted(productColumn), quantity, db::sql::quoted(table), db::sql::quoted(keyColumn)),
                       {key}, {}, products);
    } else {
        // A subquery per product, not UPDATE ... FROM, which the file's engine
        // lacks; the expressions read the row as it was before the update.
        const QString moved = u"(SELECT SUM(%1) FROM %2 WHERE %3 = ?1 AND %4 = Produtos.Reg)"_s.arg(
            quantity, db::sql::quoted(table), db::sql::quoted(keyColumn), db::sql::quoted(productColumn));
        connection_.exec(u"UPDATE Produtos SET QtdEstoque = COALESCE(QtdEstoque, 0) + %1, "
                         "EstoqMin = CASE WHEN COALESCE(QtdEstoqMin, 0) > COALESCE(QtdEstoque, 0) + %1 THEN 1 ELSE 0 END "
                         "WHERE Reg IN (SELECT %3 FROM %2 WHERE %4 = ?1)"_s.arg(moved, db::sql::quoted(table),
                                                                              db::sql::quoted(productColumn),
                                                                              db::sql::quoted(keyColumn)),
                         {key});
        for (const db::Value& product : products)
            markMoved(product);
    }
}

void StockChange::addAllOnServer(const QString& rows, const QList<db::Value>& params, const Columns& set,
                                 const QList<db::Value>& products)
{
    // One UPDATE ... FROM the rows, handing back what settle() needs, so
    // that it reads nothing again.
    QString sets = u"QtdEstoque = COALESCE(Produtos.QtdEstoque, 0) + m.q, "
                   "EstoqMin = CASE WHEN COALESCE(Produtos.QtdEstoqMin, 0) > COALESCE(Produtos.QtdEstoque, 0) + m.q "
                   "THEN 1 ELSE 0 END"_s;
    for (const auto& [column, expression] : set)
        sets += u", %1 = %2"_s.arg(db::sql::quoted(column), expression.toText());
    db::Statement update = connection_.prepare(u"UPDATE Produtos SET %1 FROM (%2) m WHERE Produtos.Reg = m.produto "
                                               "RETURNING Produtos.Reg, Produtos.QtdEstoque, Produtos.VrVenda"_s.arg(sets, rows));
    for (int i = 0; i < params.size(); ++i)
        update.bind(i + 1, params[i]);
    while (update.step())
        known_.insert(update.intAt(0), {update.isNull(1) ? 0.0 : update.realAt(1), update.isNull(2) ? 0 : update.intAt(2)});
    for (const db::Value& product : products)
        markMoved(product);
}

void StockChange::settle()
{
    for (qsizetype from = 0; from < products_.size(); from += Chunk) {
        const QList<db::Value> keys = products_.mid(from, Chunk);
        QList<db::Value> values;
        const bool allKnown = std::all_of(keys.begin(), keys.end(), [&](const db::Value& k) { return known_.contains(k.toInt()); });
        if (allKnown) {
            for (const db::Value& k : keys) {
                const auto [stock, price] = known_.value(k.toInt());
                values << k.toInt() << db::Money::fromRaw(price).times(stock).raw();
            }
        } else {
            db::Statement stored = connection_.prepare(
                u"SELECT Reg, QtdEstoque, VrVenda FROM Produtos WHERE Reg IN ("_s + marks(int(keys.size()), 1, 1) + u')');
            for (qsizetype i = 0; i < keys.size(); ++i)
                stored.bind(int(i + 1), keys[i]);
            while (stored.step()) {
                const db::Money price = db::Money::fromRaw(stored.isNull(2) ? 0 : stored.intAt(2));
                values << stored.intAt(0) << price.times(stored.realAt(1)).raw();
            }
        }
        if (values.isEmpty())
            continue;
        // Each product n (from 0) is ?(2n+1), its value ?(2n+2).
        const int settled = int(values.size() / 2);
        QString cases;
        cases.reserve(settled * 36);
        for (int n = 0; n < settled; ++n) {
            cases += u" WHEN ?"_s;
            cases += QString::number(2 * n + 1);
            cases += u" THEN CAST(?"_s;
            cases += QString::number(2 * n + 2);
            cases += u" AS BIGINT)"_s;
        }
        connection_.exec(u"UPDATE Produtos SET VrTotal = CASE Reg"_s + cases + u" END WHERE Reg IN ("_s
                             + marks(settled, 1, 2) + u')',
                         values);
    }
}

} // namespace data
