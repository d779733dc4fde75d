#include "data/ServerCopy.h"

#include "data/Schema.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Formats.h"
#include "platform/db/values/Money.h"
#include "platform/os/Settings.h"
#include "platform/db/engine/SqlText.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace data {

using namespace Qt::StringLiterals;
using db::sql::quoted;

namespace {

// Rows go over in statements of many rows each: a round trip to the server
// per row would make a large shop's copy slow. The file's engine takes at
// most 999 parameters in one statement, the server many more.
constexpr int ParametersPerStatement = 900;

const QString NothingWritten = u"Nada foi gravado no servidor."_s;

const schema::Column* columnNamed(const schema::Table& table, const QString& name)
{
    const auto found = std::find_if(table.columns.begin(), table.columns.end(),
                                    [&](const schema::Column& c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
    return found == table.columns.end() ? nullptr : &*found;
}

QString moneyText(qint64 raw)
{
    return db::formatMoney(u"#,##0.00##"_s, db::Money::fromRaw(raw));
}

} // namespace

QList<TableFigures> tableFigures(db::Connection& connection)
{
    QList<TableFigures> all;
    for (const schema::Table& table : schema::tables()) {
        TableFigures figures{table.name, 0, {}};
        QStringList sums;
        for (const schema::Column& column : table.columns)
            if (column.type == schema::ColumnType::Currency) {
                figures.moneySums << QPair<QString, qint64>(column.name, 0);
                sums << u"CAST(COALESCE(SUM(%1), 0) AS BIGINT)"_s.arg(quoted(column.name));
            }
        if (connection.hasTable(table.name)) {
            db::Statement st = connection.prepare(
                u"SELECT COUNT(*)%1 FROM %2"_s.arg(sums.isEmpty() ? QString() : u", "_s + sums.join(u", "_s), quoted(table.name)),
                false);
            if (st.step()) {
                figures.rows = st.valueAt(0).toInt();
                for (int i = 0; i < figures.moneySums.size(); ++i)
                    figures.moneySums[i].second = st.valueAt(i + 1).toInt();
            }
        }
        all << figures;
    }
    return all;
}

QStringList figureDifferences(const QList<TableFigures>& file, const QList<TableFigures>& server)
{
    QStringList lines;
    for (const TableFigures& f : file) {
        const auto s = std::find_if(server.begin(), server.end(), [&](const TableFigures& t) { return t.table == f.table; });
        if (s == server.end()) {
            lines << u"%1: a tabela não foi conferida no servidor."_s.arg(f.table);
            continue;
        }
        if (f.rows != s->rows)
            lines << u"%1: %2 linhas no arquivo, %3 no servidor."_s.arg(f.table).arg(f.rows).arg(s->rows);
        for (const auto& [column, sum] : f.moneySums) {
            const auto other = std::find_if(s->moneySums.begin(), s->moneySums.end(),
                                            [&](const QPair<QString, qint64>& p) { return p.first == column; });
            const qint64 serverSum = other == s->moneySums.end() ? 0 : other->second;
            if (sum != serverSum)
                lines << u"%1.%2: soma %3 no arquivo, %4 no servidor."_s.arg(f.table, column, moneyText(sum),
                                                                               moneyText(serverSum));
        }
    }
    return lines;
}

ServerCopy::ServerCopy(db::Connection& file, db::Connection& server, Progress progress)
    : file_(file), server_(server), progress_(std::move(progress))
{
}

void ServerCopy::tell(const QString& line) const
{
    if (progress_)
        progress_(line);
}

void ServerCopy::run()
{
    tables_ = 0;
    rows_ = 0;
    differences_.clear();
    refuseUnknownTables();
    refuseNonEmptyServer();

    db::Transaction copying(server_);
    QString step = u"as tabelas"_s;
    try {
        createSchema();
        for (const schema::Table& table : schema::tables()) {
            step = u"a tabela %1"_s.arg(table.name);
            rows_ += copyTable(table.name);
            ++tables_;
        }
    } catch (const db::Error& e) {
        // Rolled back as the transaction goes.
        throw db::Error(u"Não foi possível copiar %1 para o servidor:\n%2\n%3"_s.arg(step, e.message(), NothingWritten));
    }
    tell(u"Conferindo a cópia (linhas e somas dos valores de cada tabela)…"_s);
    differences_ = figureDifferences(tableFigures(file_), tableFigures(server_));
    if (!differences_.isEmpty())
        throw db::Error(u"A cópia no servidor não confere com o arquivo:\n%1\n%2"_s.arg(differences_.join(u'\n'),
                                                                                       NothingWritten));
    tell(u"Conferência: as %1 tabelas têm no servidor as mesmas linhas e as mesmas somas de valores que no arquivo."_s.arg(
        tables_));
    copying.commit();
}

CopyCount copyFileToServer(const os::DatabaseSettings& settings, const ServerCopy::Progress& progress)
{
    if (!settings.server.isSet())
        throw db::Error(u"O servidor não está configurado (arquivo ostrel.ini, seção [Banco], chave Servidor, ou a variável "
                        "OSTREL_DB_HOST)."_s);
    const QString path = settings.databasePath();
    if (!QFileInfo::exists(path))
        throw db::Error(u"O banco de dados não foi encontrado em: %1"_s.arg(QDir::toNativeSeparators(path)));
    db::Connection file, server;
    file.open(path, settings.password, schema::isShopDatabase);
    if (progress)
        progress(u"Arquivo: %1"_s.arg(QDir::toNativeSeparators(path)));
    server.openServer(settings.server);
    if (progress)
        progress(u"Servidor: %1, porta %2, banco de dados %3"_s.arg(settings.server.host).arg(settings.server.port).arg(
            settings.server.name));
    ServerCopy copy(file, server, progress);
    copy.run();
    return {copy.tablesCopied(), copy.rowsCopied()};
}

// Every table and column of the file must have a place on the server: one
// the program does not know would be left behind.
void ServerCopy::refuseUnknownTables()
{
    QSet<QString> known;
    for (const schema::Table& table : schema::tables())
        known.insert(table.name.toLower());
    db::Statement st = file_.prepare(
        u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"_s, false);
    QStringList unknown;
    while (st.step())
        if (!known.contains(st.textAt(0).toLower()))
            unknown << st.textAt(0);
    if (!unknown.isEmpty())
        throw db::Error(u"O arquivo tem tabelas que este programa não conhece (%1); elas não teriam para onde ir. %2"_s.arg(
            unknown.join(u", "_s), NothingWritten));
    for (const schema::Table& table : schema::tables()) {
        if (!file_.hasTable(table.name))
            continue;
        for (const db::ColumnInfo& column : file_.columns(table.name))
            if (!columnNamed(table, column.name))
                throw db::Error(u"A coluna %1 da tabela %2 do arquivo não é conhecida por este programa. %3"_s.arg(
                    column.name, table.name, NothingWritten));
    }
}

void ServerCopy::refuseNonEmptyServer()
{
    if (server_.isServer()) {
        // Any table, view or other relation of the database's schema, the
        // program's or not.
        const qint64 relations = server_
                                     .scalar(u"SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                             "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'm', 'f')"_s)
                                     .toInt();
        if (relations > 0)
            throw db::Error(u"O banco de dados do servidor não está vazio: já tem %1 tabelas. A cópia só é feita para um "
                            "banco de dados vazio. %2"_s.arg(relations).arg(NothingWritten));
        return;
    }
    QStringList present;
    for (const schema::Table& table : schema::tables())
        if (server_.hasTable(table.name))
            present << table.name;
    if (!present.isEmpty())
        throw db::Error(u"O banco de dados do servidor não está vazio: já tem as tabelas %1. A cópia só é feita para um banco "
                        "de dados vazio. %2"_s.arg(present.join(u", "_s), NothingWritten));
}

void ServerCopy::createSchema()
{
    tell(u"Criando as tabelas no servidor…"_s);
    for (const QString& sql : server_.isServer() ? schema::serverCreateStatements() : schema::createStatements())
        server_.exec(sql);
}

qint64 ServerCopy::copyTable(const QString& tableName)
{
    const schema::Table& table = *std::find_if(schema::tables().begin(), schema::tables().end(),
                                               [&](const schema::Table& t) { return t.name == tableName; });
    if (!file_.hasTable(table.name)) {
        tell(u"%1: não existe no arquivo; fica vazia no servidor."_s.arg(table.name));
        return 0;
    }
    QStringList names;
    QString key;
    for (const db::ColumnInfo& column : file_.columns(table.name)) {
        const schema::Column* known = columnNamed(table, column.name);
        names << quoted(known->name);
        if (known->type == schema::ColumnType::AutoIncrement)
            key = known->name;
    }
    const int columns = int(names.size());
    const int rowsPerStatement = std::max(1, ParametersPerStatement / columns);
    const QString head = u"INSERT INTO %1 (%2) VALUES "_s.arg(quoted(table.name), names.join(u", "_s));
    const auto insertOf = [&](int rows) {
        QStringList tuples;
        for (int r = 0; r < rows; ++r) {
            QStringList marks;
            for (int c = 0; c < columns; ++c)
                marks << u"?%1"_s.arg(r * columns + c + 1);
            tuples << u'(' + marks.join(u", "_s) + u')';
        }
        return head + tuples.join(u", "_s);
    };

    // In key order, so that the server's table is laid out as the file's.
    db::Statement read = file_.prepare(u"SELECT %1 FROM %2 ORDER BY 1"_s.arg(names.join(u", "_s), quoted(table.name)), false);
    db::Statement full = server_.prepare(insertOf(rowsPerStatement), false);
    QList<db::Value> pending;
    pending.reserve(rowsPerStatement * columns);
    qint64 copied = 0;
    const auto flush = [&](db::Statement& insert) {
        for (int i = 0; i < pending.size(); ++i)
            insert.bind(i + 1, pending[i]);
        insert.run();
        insert.reset();
        copied += pending.size() / columns;
        pending.clear();
    };
    while (read.step()) {
        for (int c = 0; c < columns; ++c)
            pending << read.valueAt(c);
        if (pending.size() == rowsPerStatement * columns)
            flush(full);
    }
    if (!pending.isEmpty()) {
        db::Statement rest = server_.prepare(insertOf(int(pending.size() / columns)), false);
        flush(rest);
    }
    if (!key.isEmpty())
        continueNumbering(table.name, key);
    tell(copied == 1 ? u"%1: 1 linha copiada."_s.arg(table.name) : u"%1: %2 linhas copiadas."_s.arg(table.name).arg(copied));
    return copied;
}

// The next key the server gives follows the highest the file ever gave:
// the engine of the file remembers it (sqlite_sequence) even after the row
// that had it is gone.
void ServerCopy::continueNumbering(const QString& table, const QString& key)
{
    qint64 highest = file_.scalar(u"SELECT MAX(%1) FROM %2"_s.arg(quoted(key), quoted(table))).toInt();
    if (file_.hasTable(u"sqlite_sequence"_s))
        highest = std::max(highest, file_.scalar(u"SELECT seq FROM sqlite_sequence WHERE name = ?1"_s, {table}).toInt());
    if (highest <= 0)
        return;
    if (server_.isServer()) {
        // At least the highest key copied, which the server's sequence has
        // already passed. Its tables and columns have lower-case names.
        server_.scalar(u"SELECT setval(pg_get_serial_sequence(?1, ?2), ?3)"_s, {quoted(table.toLower()), key.toLower(), highest});
        return;
    }
    server_.exec(u"UPDATE sqlite_sequence SET seq = ?1 WHERE name = ?2"_s, {highest, table});
    if (server_.changes() == 0)
        server_.exec(u"INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"_s, {table, highest});
}

} // namespace data
