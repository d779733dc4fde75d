/*
 * Finds the closing that covers a date with a single query and turns its row into day values,
 * where an empty column becomes an invalid QDate.
 */
#include "data/ClosedCashPeriod.h"

#include "platform/db/engine/Connection.h"

using namespace Qt::StringLiterals;

namespace data {

std::optional<ClosedCashPeriod> closedCashPeriod(db::Connection& connection, const QDate& date)
{
    if (!date.isValid())
        return std::nullopt;
    // With closings on the 10th and the 20th, the 15th belongs to the 20th, and the 10th to its
    // own. Two closings on one day give the lower Cod. The inner MAX ignores the date asked for,
    // so it covers the whole book.
    db::Statement period = connection.prepare(
        u"SELECT Cod, DataInicial, DataFinal, (SELECT MAX(DataFinal) FROM CaixaFech WHERE Ativo = 0) FROM CaixaFech "
        "WHERE Ativo = 0 AND DataFinal IS NOT NULL AND DataFinal >= ?1 ORDER BY DataFinal, Cod LIMIT 1"_s);
    period.bind(1, db::sqlDate(date));
    if (!period.step())
        return std::nullopt;
    const auto day = [&](int column) {
        // Only the first ten characters are the day; a time stored after it would make the parsing
        // fail.
        return period.isNull(column) ? QDate() : QDate::fromString(period.textAt(column).left(10), u"yyyy-MM-dd"_s);
    };
    return ClosedCashPeriod{period.intAt(0), day(1), day(2), day(3)};
}

} // namespace data
