#pragma once

#include <QString>

namespace data {

// Creates a new database file with the full schema and the rows a shop
// starts with. Refuses, changing nothing, when the file exists; throws
// db::DatabaseError.
void createDatabase(const QString& path, const QString& password);

} // namespace data
