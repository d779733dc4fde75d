#include "data/StockChange.h"

#include "platform/db/engine/Connection.h"
#include "platform/db/values/Money.h"
#include "platform/db/engine/SqlText.h"

using namespace Qt::StringLiterals;

namespace data {

namespace {

// Products settled a statement, well inside the engines' parameter limits.
constexpr qsizetype Chunk = 300;

// A product's row by its Reg (?2) set as %1 says.
const QString Update = u"UPDATE Produtos SET %1 WHERE Reg = ?2"_s;
// The sets of an UPDATE of Produtos that move the stock by delta (an SQL
// expression), the product's columns named through row ("Produtos." where
// another table is in the statement). No stock stored counts as none, as
// the product screens show it; the flag is on when the minimum is above the
// new stock. The expressions of an UPDATE read the row as it was before it.
QString moveStock(const QString& delta, const QString& row = {})
{
    const QString stock = u"COALESCE(%1QtdEstoque, 0)"_s.arg(row);
    return u"QtdEstoque = %1 + %2, EstoqMin = CASE WHEN COALESCE(%3QtdEstoqMin, 0) > %1 + %2 THEN 1 ELSE 0 END"_s.arg(
        stock, delta, row);
}

// The stock moved by the statement's first parameter.
const QString MoveStock = moveStock(u"?1"_s);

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
    settled_.remove(product.toInt()); // moved again: its value read back as stored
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
        connection_.exec(u"UPDATE Produtos SET %1 WHERE Reg IN (SELECT %3 FROM %2 WHERE %4 = ?1)"_s.arg(
                             moveStock(moved), db::sql::quoted(table), db::sql::quoted(productColumn),
                             db::sql::quoted(keyColumn)),
                         {key});
        for (const db::Value& product : products)
            markMoved(product);
    }
}

void StockChange::addAllOnServer(const QString& rows, const QList<db::Value>& params, const Columns& set,
                                 const QList<db::Value>& products)
{
    // One UPDATE ... FROM the rows that sets the stock value as well, so
    // that each product's row is written once and settle() has nothing
    // left to do for it. The price is the one the same update leaves (a
    // purchase sets it).
    QString price = u"Produtos.VrVenda"_s;
    QString sets = moveStock(u"m.q"_s, u"Produtos."_s);
    for (const auto& [column, expression] : set) {
        sets += u", %1 = %2"_s.arg(db::sql::quoted(column), expression.toText());
        if (column.compare(u"VrVenda"_s, Qt::CaseInsensitive) == 0)
            price = u'(' + expression.toText() + u')';
    }
    sets += u", VrTotal = "_s + stockValueOnServer(price, u"(COALESCE(Produtos.QtdEstoque, 0) + m.q)"_s);
    connection_.exec(u"UPDATE Produtos SET %1 FROM (%2) m WHERE Produtos.Reg = m.produto"_s.arg(sets, rows), params);
    for (const db::Value& product : products) {
        markMoved(product);
        settled_.insert(product.toInt());
    }
}

QString StockChange::stockValueOnServer(const QString& price, const QString& stock)
{
    // As Money::times computes it on the program's side: the price's
    // ten-thousandths times the stock's shortest decimal text (what the
    // server writes for a double), exact, rounded half to even.
    const QString exact = u"(CAST(COALESCE(%1, 0) AS NUMERIC) * CAST(CAST(%2 AS TEXT) AS NUMERIC))"_s.arg(price, stock);
    return u"CAST(CASE WHEN abs(%1 - trunc(%1)) = 0.5 AND mod(trunc(%1), 2) = 0 THEN trunc(%1) ELSE round(%1) END "
           "AS BIGINT)"_s.arg(exact);
}

void StockChange::settle()
{
    QList<db::Value> unsettled;
    for (const db::Value& product : products_)
        if (!settled_.contains(product.toInt()))
            unsettled.append(product);
    for (qsizetype from = 0; from < unsettled.size(); from += Chunk) {
        const QList<db::Value> keys = unsettled.mid(from, Chunk);
        QList<db::Value> values;
        db::Statement stored = connection_.prepare(
            u"SELECT Reg, QtdEstoque, VrVenda FROM Produtos WHERE Reg IN ("_s + marks(int(keys.size()), 1, 1) + u')');
        for (qsizetype i = 0; i < keys.size(); ++i)
            stored.bind(int(i + 1), keys[i]);
        while (stored.step()) {
            const db::Money price = db::Money::fromRaw(stored.isNull(2) ? 0 : stored.intAt(2));
            values << stored.intAt(0) << price.times(stored.realAt(1)).raw();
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
