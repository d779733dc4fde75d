#include "data/NewDatabase.h"

#include "data/Schema.h"
#include "platform/db/engine/Connection.h"
#include "platform/os/Settings.h"

#include <QDate>

namespace data {

void createDatabase(const QString& path, const QString& password, const Company* company)
{
    db::Connection::create(path, password, [company](db::Connection& connection) {
        connection.exec(QStringLiteral("PRAGMA application_id = %1").arg(schema::ApplicationId));
        for (const QString& sql : schema::createStatements())
            connection.exec(sql);
        for (const QString& sql : schema::startingRowStatements(QDate::currentDate()))
            connection.exec(sql);
        if (company) {
            // Each value cut to its column's width, as the register's field would.
            const auto cut = [](const QString& value, int width) { return db::Value(value.trimmed().left(width)); };
            connection.exec(QStringLiteral("UPDATE \"Ostrel\" SET \"Nome\" = ?1, \"Cnpj\" = ?2, \"Endereco\" = ?3, "
                                           "\"Fone\" = ?4, \"ImgLogo\" = ?5"),
                            {cut(company->Nome, 70), cut(company->Cnpj, 20), cut(company->Endereco, 50), cut(company->Fone, 50),
                             cut(company->ImgLogo, 50)});
        }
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
    if (missing.isEmpty())
        return;
    db::Transaction adding(connection);
    for (const QString& table : missing)
        for (const QString& sql : connection.isServer() ? schema::serverCreateStatements(table) : schema::createStatements(table))
            connection.exec(sql);
    adding.commit();
}

} // namespace data
