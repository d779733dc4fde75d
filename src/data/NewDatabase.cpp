/*
 * Builds the shop's tables and starting rows in a new file or an empty server database, and brings
 * a database made earlier up to the current schema. The SQL comes from data::schema; this code
 * decides which statements are needed and runs them. The upgrade paths first compare what the
 * database declares with the schema's lists and open a transaction only when something is lacking,
 * so a current database is read and not written. Column names are looked up in lower case, as the
 * server's tables are created with lower-case names.
 */
#include "data/NewDatabase.h"

#include "data/Schema.h"
#include "data/ServerCopy.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/SqlText.h"
#include "platform/os/Settings.h"

#include <QDate>
#include <QRegularExpression>

namespace data {

void createDatabase(const QString& path, const QString& password, const Company* company)
{
    db::Connection::create(path, password, [company](db::Connection& connection) {
        connection.exec(QStringLiteral("PRAGMA application_id = %1").arg(schema::ApplicationId));
        // The tables must exist before the starting rows go in, and the company row before the
        // UPDATE below can fill it.
        for (const QString& sql : schema::createStatements())
            connection.exec(sql);
        for (const QString& sql : schema::startingRowStatements(QDate::currentDate()))
            connection.exec(sql);
        if (company) {
            // Each value cut to its column's width, as the register's field would.
            const auto cut = [](const QString& value, const QString& column) {
                // Trimmed first, so that outer spaces do not use up the width: a Cnpj keeps at
                // most 20 characters. columnOf() has no answer for an unknown name, so the names
                // must match the schema's spelling exactly.
                return db::Value(value.trimmed().left(schema::columnOf({QStringLiteral("Ostrel"), column}).size));
            };
            // No WHERE: the table holds just the row inserted above. An empty Nome replaces the
            // placeholder name too.
            connection.exec(QStringLiteral("UPDATE \"Ostrel\" SET \"Nome\" = ?1, \"Cnpj\" = ?2, \"Endereco\" = ?3, "
                                           "\"Fone\" = ?4, \"ImgLogo\" = ?5"),
                            {cut(company->Nome, QStringLiteral("Nome")), cut(company->Cnpj, QStringLiteral("Cnpj")),
                             cut(company->Endereco, QStringLiteral("Endereco")), cut(company->Fone, QStringLiteral("Fone")),
                             cut(company->ImgLogo, QStringLiteral("ImgLogo"))});
        }
    });
}

void initServerDatabase(const db::ServerSettings& server)
{
    db::Connection connection;
    connection.openServer(server);
    if (serverRelations(connection) > 0)
        throw db::DatabaseError(db::DatabaseError::Kind::AlreadyExists,
                                QStringLiteral("O banco de dados \"%1\" do servidor %2 já contém tabelas e não será alterado; "
                                               "o programa cria as suas tabelas somente num banco de dados vazio.")
                                    .arg(server.name, server.host));
    db::Transaction building(connection);
    // The list begins with the collation, which the text columns' declarations name, and ends with
    // the cash rule, whose trigger needs the caixa table.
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
    // Looked for apart from the tables, because a server database can hold them all and still lack
    // the trigger. isServer() goes first: a file has no pg_trigger.
    const bool ruleMissing = connection.isServer()
        && connection.scalar(QStringLiteral("SELECT 1 FROM pg_trigger WHERE tgname = 'caixa_periodo_aberto'")).isNull();
    if (missing.isEmpty() && !ruleMissing)
        return;
    db::Transaction adding(connection);
    // Each list carries the table's indexes as well: a file lacking AcaoGravada gets one CREATE
    // TABLE and two CREATE INDEX.
    for (const QString& table : missing)
        for (const QString& sql : connection.isServer() ? schema::serverCreateStatements(table) : schema::createStatements(table))
            connection.exec(sql);
    if (ruleMissing)
        for (const QString& sql : schema::serverRuleStatements())
            connection.exec(sql);
    adding.commit();
}

namespace {

using db::Connection;
using db::Value;

// What a table's columns are declared as, by name in lower case, read past
// the connection's caches (nothing has read the tables yet, and what is read
// here may change).
QHash<QString, QString> fileColumnTypes(Connection& connection, const QString& table)
{
    QHash<QString, QString> types;
    db::Statement info = connection.prepare(
        QStringLiteral("PRAGMA table_info(\"%1\")").arg(QString(table).replace(u'"', QStringLiteral("\"\""))), false);
    while (info.step())
        types.insert(info.textAt(1).toLower(), info.textAt(2).toUpper());
    return types;
}

QString fileTableSql(Connection& connection, const QString& table)
{
    return connection
        .scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"), {Value(table)})
        .toText();
}

// A default-built one, both strings empty, stands for a column the table lacks.
struct ServerColumn
{
    QString type;    // as the server names it: "bigint"
    QString comment; // the program's name and declared type: "Cod INTEGER"
};

QHash<QString, ServerColumn> serverColumns(Connection& connection, const QString& table)
{
    QHash<QString, ServerColumn> columns;
    // System columns have numbers below 1, and dropped columns stay in pg_attribute, so both are
    // filtered out.
    db::Statement info = connection.prepare(
        QStringLiteral("SELECT a.attname::text, format_type(a.atttypid, a.atttypmod)::text, "
                       "coalesce(col_description(c.oid, a.attnum), '') "
                       "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
                       "WHERE c.relname = ?1 AND pg_table_is_visible(c.oid) AND a.attnum > 0 AND NOT a.attisdropped"),
        false);
    info.bind(1, Value(table.toLower()));
    while (info.step())
        columns.insert(info.textAt(0).toLower(), {info.textAt(1), info.textAt(2)});
    return columns;
}

// An added text column on a file made before the Portuguese order had its
// own name takes the NOCASE its other text columns declare, so that the
// file stays readable by the tools as it was.
QString fileAddColumn(Connection& connection, const schema::ColumnRef& ref)
{
    QString sql = schema::addColumnStatement(ref, false);
    if (fileTableSql(connection, ref.table).contains(QStringLiteral("COLLATE NOCASE"), Qt::CaseInsensitive))
        sql.replace(QStringLiteral("COLLATE PTBR"), QStringLiteral("COLLATE NOCASE"));
    return sql;
}

// The file's engine keeps every integer whole in 64 bits whatever its
// declaration: widening a column is its declared type alone, rewritten in
// the schema text as the engine allows for a change that leaves the stored
// rows as they are (both declarations have the same integer affinity).
void widenOnFile(Connection& connection, const schema::ColumnRef& ref)
{
    const QString sql = fileTableSql(connection, ref.table);
    // The name must follow "(" or "," and be followed directly by INTEGER, so neither a longer
    // name ending the same way nor a "WORD INTEGER" column matches. For Produtos.Cod, "Cod"
    // INTEGER becomes "Cod" BIGINT. Not for a key column: in SQLite only INTEGER PRIMARY KEY makes
    // the column the rowid.
    const QRegularExpression declared(QStringLiteral("([(,]\\s*)\"?%1\"?\\s+INTEGER\\b").arg(QRegularExpression::escape(ref.column)),
                                      QRegularExpression::CaseInsensitiveOption);
    QString widened = sql;
    widened.replace(declared, QStringLiteral("\\1") + db::sql::quoted(ref.column) + u' ' + schema::fileTypeOf(schema::columnOf(ref)));
    if (widened == sql)
        return; // declared in a way this program never wrote: left as it is
    // SQLite does not count a direct edit of sqlite_master as a schema change; raising the
    // version, say from 41 to 42, makes other connections drop the schema they hold.
    const qint64 version = connection.scalar(QStringLiteral("PRAGMA schema_version")).toInt();
    connection.exec(QStringLiteral("PRAGMA writable_schema = ON"));
    try {
        connection.exec(QStringLiteral("UPDATE sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2 COLLATE NOCASE"),
                        {Value(widened), Value(ref.table)});
        connection.exec(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
    } catch (...) {
        // The setting belongs to the connection and a rollback does not undo it, so it is switched
        // off on failure too. The rethrown error leaves upgradeFile() before its commit.
        connection.exec(QStringLiteral("PRAGMA writable_schema = OFF"));
        throw;
    }
    connection.exec(QStringLiteral("PRAGMA writable_schema = OFF"));
}

bool upgradeFile(Connection& connection)
{
    QStringList additions;
    QList<schema::ColumnRef> narrow;
    for (const schema::ColumnRef& ref : schema::addedColumns())
        if (!fileColumnTypes(connection, ref.table).contains(ref.column.toLower()))
            additions << fileAddColumn(connection, ref);
    // BIGINT means already widened; a missing column gives an empty type and is passed over.
    for (const schema::ColumnRef& ref : schema::widenedColumns())
        if (fileColumnTypes(connection, ref.table).value(ref.column.toLower()) == QStringLiteral("INTEGER"))
            narrow << ref;
    if (additions.isEmpty() && narrow.isEmpty())
        return false;
    db::Transaction upgrading(connection);
    for (const QString& sql : additions)
        connection.exec(sql);
    // After the additions: widenOnFile() rereads the table's text, so a column just added to the
    // same table is kept in the rewrite.
    for (const schema::ColumnRef& ref : narrow)
        widenOnFile(connection, ref);
    upgrading.commit();
    return true;
}

bool upgradeServer(Connection& connection)
{
    QStringList statements;
    for (const schema::ColumnRef& ref : schema::addedColumns()) {
        if (serverColumns(connection, ref.table).contains(ref.column.toLower()))
            continue;
        statements << schema::addColumnStatement(ref, true) << schema::serverCommentStatement(ref);
    }
    for (const schema::ColumnRef& ref : schema::widenedColumns()) {
        const schema::Column& column = schema::columnOf(ref);
        const ServerColumn stored = serverColumns(connection, ref.table).value(ref.column.toLower());
        // The comment tells whether the work is done, because INTEGER, BIGINT and CURRENCY columns
        // are all bigint on the server. A bigint Cod commented "Cod INTEGER" gets only the new
        // comment "Cod BIGINT"; one stored as integer is altered first.
        if (stored.type.isEmpty() || stored.comment == schema::serverCommentOf(column))
            continue;
        if (stored.type != QStringLiteral("bigint"))
            statements << schema::serverWidenStatement(ref);
        statements << schema::serverCommentStatement(ref);
    }
    if (statements.isEmpty())
        return false;
    // PostgreSQL runs schema changes inside transactions, so a column and its comment are
    // committed together.
    db::Transaction upgrading(connection);
    for (const QString& sql : statements)
        connection.exec(sql);
    upgrading.commit();
    return true;
}

} // namespace

bool upgradeColumns(db::Connection& connection)
{
    return connection.isServer() ? upgradeServer(connection) : upgradeFile(connection);
}

} // namespace data
