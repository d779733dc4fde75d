#pragma once

#include "platform/db/dataset/RowStore.h"
#include "platform/db/values/Value.h"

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
// The store as readRows() leaves it for a statement of no row, without
// running one.
void readNoRows(const std::vector<Field*>& columns, RowStore& store);

// How a column's cells go into a store: as its storage keeps them, a
// date-time packed into an integer.
enum class CellLoad : unsigned char { Int, DateTime, Real, Text };
// The loads of the fields by column (a column without a field: as the
// store's storage of it keeps it).
std::vector<CellLoad> cellLoads(const std::vector<Field*>& columns, const RowStore& store);
// The statement's current row into row of store, a row just appended (its
// cells null), with no Value built per cell.
void readCurrentRow(const Statement& stmt, const std::vector<CellLoad>& loads, RowStore& store, int row);

} // namespace db
