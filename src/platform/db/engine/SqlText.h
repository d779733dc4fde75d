#pragma once

#include <QString>
#include <QStringList>

namespace db::sql {

// Pure helpers for the SQL text the datasets write: nothing here touches a
// connection.

// A table or column name as SQL quotes it ("Nome", "a""b").
QString quoted(const QString& name);
// Names separated by ';' or ',' ("Nome; Cod"), trimmed, empty ones left out.
QStringList splitNames(const QString& names);
// The program's filters are written as the data layer it grew up with wrote
// them: True and False are words. SQLite of this version has no such
// literals, so they become 1 and 0 outside quoted text and parameters.
QString translateFilter(const QString& filter);
// Whether condition names column as a whole word (the filter
// "Pago = False" names Pago, not Pag).
bool namesColumn(const QString& condition, const QString& column);

} // namespace db::sql
