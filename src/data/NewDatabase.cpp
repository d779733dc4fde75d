#include "data/NewDatabase.h"

#include "data/Schema.h"
#include "platform/db/Connection.h"

#include <QDate>

namespace data {

void createDatabase(const QString& path, const QString& password)
{
    db::Connection::create(path, password, [](db::Connection& connection) {
        connection.exec(QStringLiteral("PRAGMA application_id = %1").arg(schema::ApplicationId));
        for (const QString& sql : schema::createStatements())
            connection.exec(sql);
        for (const QString& sql : schema::startingRowStatements(QDate::currentDate()))
            connection.exec(sql);
    });
}

} // namespace data
