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

void addMissingTables(db::Connection& connection)
{
    QStringList missing;
    for (const QString& table : schema::addedTables())
        if (!connection.hasTable(table))
            missing << table;
    if (missing.isEmpty())
        return;
    db::Transaction adding(connection);
    for (const QString& table : missing)
        for (const QString& sql : schema::createStatements(table))
            connection.exec(sql);
    adding.commit();
}

} // namespace data
