#include "data/StockChange.h"

#include "platform/db/Connection.h"
#include "platform/db/Money.h"
#include "platform/db/SqlText.h"

using namespace Qt::StringLiterals;

namespace data {

StockChange::StockChange(db::Connection& connection)
    : connection_(connection)
{
}

bool StockChange::add(const db::Value& product, double quantity, const Columns& set)
{
    // No stock stored counts as none, as the product screens show it.
    QString sets = u"QtdEstoque = COALESCE(QtdEstoque, 0) + ?1"_s;
    QList<db::Value> values{quantity, product};
    for (const auto& [column, value] : set) {
        values.append(value);
        sets += u", %1 = ?%2"_s.arg(db::sql::quoted(column)).arg(values.size());
    }
    connection_.exec(u"UPDATE Produtos SET %1 WHERE Reg = ?2"_s.arg(sets), values);
    if (connection_.changes() == 0)
        return false;

    db::Statement stored = connection_.prepare(u"SELECT QtdEstoque, VrVenda, QtdEstoqMin FROM Produtos WHERE Reg = ?1"_s);
    stored.bind(1, product);
    stored.step();
    const double stock = stored.realAt(0);
    const db::Money price = db::Money::fromRaw(stored.intAt(1));
    const bool low = (stored.isNull(2) ? 0.0 : stored.realAt(2)) > stock;
    connection_.exec(u"UPDATE Produtos SET VrTotal = ?1, EstoqMin = ?2 WHERE Reg = ?3"_s,
                     {price.times(stock).raw(), qint64(low ? 1 : 0), product});
    return true;
}

} // namespace data
