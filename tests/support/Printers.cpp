/*
 * Writes values readably in test failures; GoogleTest finds each overload by argument-dependent
 * lookup, hence Money's in namespace db.
 */
#include "support/Printers.h"

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QDateTime& value, std::ostream* out)
{
    *out << value.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toStdString();
}

namespace db {
void PrintTo(const Money& value, std::ostream* out)
{
    *out << "Money(" << value.raw() << ")";
}
} // namespace db
