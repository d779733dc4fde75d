/*
 * Copies a shop's database file into an empty server database, and keeps the copy only if it
 * matches the file. copyFileToServer() opens both ends and hands them to ServerCopy, whose run()
 * refuses unknown tables and a target already in use before it writes anything. Then, in one
 * transaction, it creates the schema, sends each table through BatchInsert, moves the key
 * numbering on, and compares row counts and money sums on both sides. The commit comes last, so an
 * error anywhere before it leaves the target as it was.
 */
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

// Ends the messages of errors thrown before the commit; it would be untrue in one thrown after it.
const QString NothingWritten = u"Nada foi gravado no servidor."_s;

// Case is ignored, so a file that spells a column differently still finds its place. The result
// points into the table passed in and is valid only as long as that table; null means the program
// has no such column.
const schema::Column* columnNamed(const schema::Table& table, const QString& name)
{
    const auto found = std::find_if(table.columns.begin(), table.columns.end(),
                                    [&](const schema::Column& c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
    return found == table.columns.end() ? nullptr : &*found;
}

// raw is in ten-thousandths. The pattern asks for up to four decimals, so that two sums one
// ten-thousandth apart don't read the same in a message.
QString moneyText(qint64 raw)
{
    return db::formatMoney(u"#,##0.00##"_s, db::Money::fromRaw(raw));
}

} // namespace

// Adds as unsigned numbers because signed overflow is undefined in C++. A sum past the range wraps
// round, and the same amounts give the same result in whatever order they are added, so two sides
// can still be compared.
qint64 addMoney(qint64 sum, qint64 amount)
{
    return qint64(quint64(sum) + quint64(amount));
}

// Gives one entry per table of the schema, in its order. A table the database lacks keeps zero
// rows and zero sums, and so matches an empty table on the other side.
QList<TableFigures> tableFigures(db::Connection& connection)
{
    QList<TableFigures> all;
    for (const schema::Table& table : schema::tables()) {
        TableFigures figures{table.name, 0, {}};
        QStringList sums;
        for (const schema::Column& column : table.columns)
            if (column.type == schema::ColumnType::Currency) {
                // Goes in step with sums: the money column at index i here is read back from
                // result columns 2i+1 and 2i+2, after the row count in column 0.
                figures.moneySums << QPair<QString, qint64>(column.name, 0);
                // In two parts, whole units and ten-thousandths, so that a
                // column holding amounts near the top of the type's range
                // still adds up (the engine's SUM stops at an overflow).
                sums << u"CAST(COALESCE(SUM(%1 / 10000), 0) AS BIGINT), CAST(COALESCE(SUM(%1 % 10000), 0) AS BIGINT)"_s.arg(
                    quoted(column.name));
            }
        if (connection.hasTable(table.name)) {
            db::Statement st = connection.prepare(
                u"SELECT COUNT(*)%1 FROM %2"_s.arg(sums.isEmpty() ? QString() : u", "_s + sums.join(u", "_s), quoted(table.name)),
                false);
            if (st.step()) {
                figures.rows = st.valueAt(0).toInt();
                // Puts the two parts together again. Amounts 12345 and 27000 give whole units 1 +
                // 2 = 3 and remainders 2345 + 7000 = 9345; 3 * 10000 + 9345 = 39345, their plain
                // sum. Negative amounts work too, as division and remainder both go towards zero:
                // -12345 gives -1 and -2345.
                for (int i = 0; i < figures.moneySums.size(); ++i)
                    figures.moneySums[i].second = addMoney(qint64(quint64(st.valueAt(2 * i + 1).toInt()) * 10000u),
                                                           st.valueAt(2 * i + 2).toInt());
            }
        }
        all << figures;
    }
    return all;
}

// Returns a line of text for each difference, and an empty list when everything in file is matched
// in server. Tables and columns are paired by exact name, not by position.
QStringList figureDifferences(const QList<TableFigures>& file, const QList<TableFigures>& server, const QString& fileSide,
                              const QString& serverSide)
{
    QStringList lines;
    for (const TableFigures& f : file) {
        const auto s = std::find_if(server.begin(), server.end(), [&](const TableFigures& t) { return t.table == f.table; });
        if (s == server.end()) {
            lines << u"%1: a tabela não foi conferida %2."_s.arg(f.table, serverSide);
            continue;
        }
        if (f.rows != s->rows)
            lines << u"%1: %2 linhas %3, %4 %5."_s.arg(f.table).arg(f.rows).arg(fileSide).arg(s->rows).arg(serverSide);
        for (const auto& [column, sum] : f.moneySums) {
            const auto other = std::find_if(s->moneySums.begin(), s->moneySums.end(),
                                            [&](const QPair<QString, qint64>& p) { return p.first == column; });
            // A money column missing from the other side counts as a sum of zero.
            const qint64 serverSum = other == s->moneySums.end() ? 0 : other->second;
            if (sum != serverSum)
                lines << u"%1.%2: soma %3 %4, %5 %6."_s.arg(f.table, column, moneyText(sum), fileSide, moneyText(serverSum),
                                                                 serverSide);
        }
    }
    return lines;
}

// Takes plain column names and quotes them itself. Seven columns give 900 / 7 = 128 rows a
// statement, or 896 parameters; more than 900 columns still give one row. rowsPerStatement_ is
// worked out from columns_, so columns_ must stay declared before it in the class.
BatchInsert::BatchInsert(db::Connection& target, const QString& table, const QStringList& columns)
    : target_(target), columns_(int(columns.size())), rowsPerStatement_(std::max(1, ParametersPerStatement / std::max(1, columns_)))
{
    QStringList names;
    for (const QString& column : columns)
        names << quoted(column);
    head_ = u"INSERT INTO %1 (%2) VALUES "_s.arg(quoted(table), names.join(u", "_s));
    pending_.reserve(rowsPerStatement_ * columns_);
}

// Writes nothing: rows still pending are dropped unless finish() was called.
BatchInsert::~BatchInsert() = default;

// Numbers the parameters row by row, the order in which add() lines up the values. With three
// columns, two rows become (?1, ?2, ?3), (?4, ?5, ?6).
QString BatchInsert::statementFor(int rows) const
{
    QStringList tuples;
    for (int r = 0; r < rows; ++r) {
        QStringList marks;
        for (int c = 0; c < columns_; ++c)
            marks << u"?%1"_s.arg(r * columns_ + c + 1);
        tuples << u'(' + marks.join(u", "_s) + u')';
    }
    return head_ + tuples.join(u", "_s);
}

// Sends what is pending, which must be exactly rows * columns_ values. The statement for a full
// batch is prepared once and kept in full_; a shorter last batch needs its own text and a
// statement used once.
void BatchInsert::flush(int rows)
{
    std::unique_ptr<db::Statement> rest;
    db::Statement* insert = nullptr;
    if (rows == rowsPerStatement_) {
        if (!full_)
            full_ = std::make_unique<db::Statement>(target_.prepare(statementFor(rows), false));
        insert = full_.get();
    } else {
        rest = std::make_unique<db::Statement>(target_.prepare(statementFor(rows), false));
        insert = rest.get();
    }
    for (int i = 0; i < pending_.size(); ++i)
        insert->bind(i + 1, pending_[i]);
    insert->run();
    // The kept statement must be reset before the next batch can bind and run it again.
    insert->reset();
    written_ += rows;
    pending_.clear();
}

// The row must hold exactly one value per column, in the constructor's order. Values are bound by
// position and the batch is full only at an exact count, so a row of another length would shift
// all that follow it.
void BatchInsert::add(QList<db::Value>&& row)
{
    pending_.append(std::move(row));
    if (pending_.size() == rowsPerStatement_ * columns_)
        flush(rowsPerStatement_);
}

// Must be called after the last add(). For 300 rows of seven columns, add() has sent two batches
// of 128, and the 308 values left here make the last 44 rows.
void BatchInsert::finish()
{
    if (!pending_.isEmpty())
        flush(int(pending_.size() / columns_));
}

// Makes the next key given in target follow highest. With zero or less no key was ever given, so
// numbering is left to start afresh; a sequence that starts at 1 would also refuse setval to 0.
void continueNumbering(db::Connection& target, const QString& table, const QString& key, qint64 highest)
{
    if (highest <= 0)
        return;
    if (target.isServer()) {
        // At least the highest key copied, which the server's sequence has
        // already passed. Its tables and columns have lower-case names.
        target.scalar(u"SELECT setval(pg_get_serial_sequence(?1, ?2), ?3)"_s, {quoted(table.toLower()), key.toLower(), highest});
        return;
    }
    // SQLite has a row here only once the table has had an insert. A table copied empty, whose
    // rows were all deleted in the file, has none, so the update changes nothing and the row is
    // added.
    target.exec(u"UPDATE sqlite_sequence SET seq = ?1 WHERE name = ?2"_s, {highest, table});
    if (target.changes() == 0)
        target.exec(u"INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)"_s, {table, highest});
}

// Counts tables, partitioned tables, views, materialized views and foreign tables in the current
// schema only. Indexes and sequences are not counted.
qint64 serverRelations(db::Connection& server)
{
    return server
        .scalar(u"SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'm', 'f')"_s)
        .toInt();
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

// The counters tell what was sent, even if it is then rolled back, so they describe a finished
// copy only when run() returns normally.
void ServerCopy::run()
{
    tables_ = 0;
    rows_ = 0;
    differences_.clear();
    // Both checks only read, and come before the transaction, so a refusal has nothing to undo.
    // copyTable() relies on the first one having passed.
    refuseUnknownTables();
    refuseNonEmptyServer();

    db::Transaction copying(server_);
    // Names the work in hand, to complete the sentence of the error message below.
    QString step = u"as tabelas"_s;
    try {
        createSchema();
        for (const schema::Table& table : schema::tables()) {
            step = u"a tabela %1"_s.arg(table.name);
            rows_ += copyTable(table.name);
            // A table missing from the file counts as well, since it now exists, empty, on the
            // server.
            ++tables_;
        }
    } catch (const db::Error& e) {
        // Rolled back as the transaction goes.
        throw db::Error(u"Não foi possível copiar %1 para o servidor:\n%2\n%3"_s.arg(step, e.message(), NothingWritten));
    }
    tell(u"Conferindo a cópia (linhas e somas dos valores de cada tabela)…"_s);
    // Read on the same connection inside the open transaction, so the server's figures include the
    // rows not yet committed.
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
    // The underscore is escaped because LIKE takes it as any character. The filter leaves out
    // SQLite's own tables, such as sqlite_sequence, which are not copied as tables.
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
        const qint64 relations = serverRelations(server_);
        if (relations > 0)
            throw db::Error(u"O banco de dados do servidor não está vazio: já tem %1 tabelas. A cópia só é feita para um "
                            "banco de dados vazio. %2"_s.arg(relations).arg(NothingWritten));
        return;
    }
    // The target may also be a file. There only the program's own tables are looked for, and
    // others don't stop the copy.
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
    // The order of the statements matters: on a server the collation comes first, as the text
    // columns are declared with it.
    for (const QString& sql : server_.isServer() ? schema::serverCreateStatements() : schema::createStatements())
        server_.exec(sql);
}

// tableName must be one from schema::tables(), as the search result is used without a test. The
// columns follow the file's order, and one the file lacks is left out of the INSERT, so it takes
// its default on the server.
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
        // Not null here, because refuseUnknownTables() has already stopped a file with an unknown
        // column.
        const schema::Column* known = columnNamed(table, column.name);
        names << quoted(known->name);
        if (known->type == schema::ColumnType::AutoIncrement)
            key = known->name;
    }
    const int columns = int(names.size());
    // The same names unquoted, since BatchInsert adds the quotes; quoting them twice would name
    // other columns.
    QStringList plain;
    for (const db::ColumnInfo& column : file_.columns(table.name))
        plain << columnNamed(table, column.name)->name;

    // In key order, so that the server's table is laid out as the file's.
    db::Statement read = file_.prepare(u"SELECT %1 FROM %2 ORDER BY 1"_s.arg(names.join(u", "_s), quoted(table.name)), false);
    BatchInsert insert(server_, table.name, plain);
    while (read.step()) {
        QList<db::Value> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << read.valueAt(c);
        insert.add(std::move(row));
    }
    insert.finish();
    const qint64 copied = insert.written();
    // Done after the rows: they bring their own keys, which don't move a PostgreSQL sequence, so
    // without this the server would give out keys already in use.
    if (!key.isEmpty())
        continueNumberingOf(table.name, key);
    tell(copied == 1 ? u"%1: 1 linha copiada."_s.arg(table.name) : u"%1: %2 linhas copiadas."_s.arg(table.name).arg(copied));
    return copied;
}

// The next key the server gives follows the highest the file ever gave:
// the engine of the file remembers it (sqlite_sequence) even after the row
// that had it is gone.
void ServerCopy::continueNumberingOf(const QString& table, const QString& key)
{
    // Takes the larger of the two marks. If keys ran to 57 and row 57 was deleted, MAX gives 56
    // but sqlite_sequence still holds 57, so the next key is 58.
    qint64 highest = file_.scalar(u"SELECT MAX(%1) FROM %2"_s.arg(quoted(key), quoted(table))).toInt();
    if (file_.hasTable(u"sqlite_sequence"_s))
        highest = std::max(highest, file_.scalar(u"SELECT seq FROM sqlite_sequence WHERE name = ?1"_s, {table}).toInt());
    continueNumbering(server_, table, key, highest);
}

} // namespace data
