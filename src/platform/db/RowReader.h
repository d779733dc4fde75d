#pragma once

#include "platform/db/RowStore.h"
#include "platform/db/Value.h"

#include <vector>

namespace db {

class Field;
class Statement;

// Reading a statement's rows into a dataset's store, the cells converted as
// the fields keep them (date-times packed, money in ten-thousandths).

// Steps stmt to its end, one row of store per row; columns are the data
// fields by column. An expression column's field learns its kind from the
// first value.
void readRows(Statement& stmt, const std::vector<Field*>& columns, RowStore& store);
// One cell of the statement's current row as a store of that storage keeps
// it (a date-time column packed).
Value readCell(Statement& stmt, int column, RowStore::Storage storage, bool dateTime);

} // namespace db
