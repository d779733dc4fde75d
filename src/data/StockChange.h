#pragma once

#include "platform/db/values/Value.h"

#include <QList>
#include <QSet>
#include <QString>

#include <utility>

namespace db {
class Connection;
}

namespace data {

// Stock moved by an action (a receipt takes it, a purchase posting adds
// to it), written relative to the stock stored at that moment, inside the
// action's transaction: two terminals moving the same product both count,
// whatever each one read before. A count of the stock, which sets it, is
// a save of the product instead.
//
// Each move sets the product's low-stock flag with the stock in the same
// statement; settle(), before the commit, sets the stock value (sale price
// times stock, rounded as money is) of every product moved from the rows
// as stored then, except those whose move on a server set it already. The
// moves hold the rows for the rest of the transaction, so nothing else
// writes them in between.
class StockChange
{
public:
    explicit StockChange(db::Connection& connection);

    // Other columns the same update sets to a value of the action (the
    // prices of a purchase).
    using Columns = QList<std::pair<QString, db::Value>>;

    // Adds quantity (negative takes) to the product's stock; false when
    // no product has that key.
    bool add(const db::Value& product, double quantity, const Columns& set = {});

    // Moves in one statement the stock of every product named by the rows
    // of table whose keyColumn is key: by quantity (an expression of those
    // rows, "-Qtd" to take), summed per product (productColumn). products
    // are those rows' products, as the caller has them, for settle().
    void addAll(const QString& table, const QString& keyColumn, const db::Value& key, const QString& productColumn,
                const QString& quantity, const QList<db::Value>& products);

    // On a server: the same from rows, a SELECT (with params) of a
    // product (produto) and its quantity (q) once each, and other columns
    // set to expressions over those rows (m.coluna) by set. The stock
    // value is set by the same statement.
    void addAllOnServer(const QString& rows, const QList<db::Value>& params, const Columns& set,
                        const QList<db::Value>& products);

    // The stock values of the products moved.
    void settle();

    // The products moved, once each, in the order first moved.
    const QList<db::Value>& products() const { return products_; }

private:
    // The server's expression of a stock value, price (ten-thousandths)
    // times stock, equal to Money::fromRaw(price).times(stock).
    static QString stockValueOnServer(const QString& price, const QString& stock);
    // The product is among those moved, once.
    void markMoved(const db::Value& product);

    db::Connection& connection_;
    QList<db::Value> products_;
    QSet<qint64> moved_;
    // Products whose stock value their last move set (on a server).
    QSet<qint64> settled_;
};

} // namespace data
