#include "data/NewDatabase.h"

#include "data/Schema.h"
#include "platform/db/engine/Connection.h"
#include "platform/os/Settings.h"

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

void initServerDatabase(const db::ServerSettings& server)
{
    db::Connection connection;
    connection.openServer(server);
    const qint64 tables = connection
                              .scalar(QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                     "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'm', 'f')"))
                              .toInt();
    if (tables > 0)
        throw db::DatabaseError(db::DatabaseError::Kind::AlreadyExists,
                                QStringLiteral("O banco de dados \"%1\" do servidor %2 já contém tabelas e não será alterado; "
                                               "o programa cria as suas tabelas somente num banco de dados vazio.")
                                    .arg(server.name, server.host));
    db::Transaction building(connection);
    for (const QString& sql : schema::serverCreateStatements())
        connection.exec(sql);
    for (const QString& sql : schema::startingRowStatements(QDate::currentDate()))
        connection.exec(sql);
    building.commit();
    connection.close();
}

void addMissingTables(db::Connection& connection)
{
    QStringList missing;
    for (const QString& table : schema::addedTables())
        if (!connection.hasTable(table))
            missing << table;
    const bool ruleMissing = connection.isServer()
        && connection.scalar(QStringLiteral("SELECT 1 FROM pg_trigger WHERE tgname = 'caixa_periodo_aberto'")).isNull();
    if (missing.isEmpty() && !ruleMissing)
        return;
    db::Transaction adding(connection);
    for (const QString& table : missing)
        for (const QString& sql : connection.isServer() ? schema::serverCreateStatements(table) : schema::createStatements(table))
            connection.exec(sql);
    if (ruleMissing)
        for (const QString& sql : schema::serverRuleStatements())
            connection.exec(sql);
    adding.commit();
}

} // namespace data
