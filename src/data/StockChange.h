#pragma once

#include "platform/db/Value.h"

#include <QList>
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
// With the stock, the product's stock value (sale price times stock) and
// its low-stock flag are set from the row as stored after the move; the
// update holds the row for the rest of the transaction, so nothing else
// writes it in between.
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

private:
    db::Connection& connection_;
};

} // namespace data
