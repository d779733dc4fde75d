/*
 * Carries out the engine interface with SQLite's C functions: the engine prepares statements on
 * its open handle, and a statement binds values, steps through rows and hands out the cells of the
 * current one. Failures are described by failure() and thrown through raise() or step(), and must
 * be read before another call on the connection replaces them. Transactions go by level, with a
 * real transaction at level 0 and named savepoints above it.
 */
#include "platform/db/engine/SqliteEngine.h"

#include "platform/db/engine/Connection.h"

#include <sqlite3.h>

namespace db {

// ---------------------------------------------------------------- statement

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

// Parameters count from 1. A value that is neither null, integer nor real is bound as text.
void SqliteStatement::bind(int index, const Value& value)
{
    int rc;
    if (value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (value.isInt()) {
        rc = sqlite3_bind_int64(stmt_, index, value.toInt());
    } else if (value.isReal()) {
        rc = sqlite3_bind_double(stmt_, index, value.toReal());
    } else {
        const QByteArray utf8 = value.toText().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because utf8 is gone
        // when this block ends.
        rc = sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        engine_.raise(rc);
}

// Takes the name without its colon; SQLite answers 0 when the statement has no such parameter.
int SqliteStatement::parameterIndex(const QString& name) const
{
    return sqlite3_bind_parameter_index(stmt_, (QLatin1Char(':') + name).toUtf8().constData());
}

int SqliteStatement::parameterCount() const
{
    return sqlite3_bind_parameter_count(stmt_);
}

QString SqliteStatement::parameterName(int index) const
{
    const char* name = sqlite3_bind_parameter_name(stmt_, index);
    // Drops the leading mark, so ":Nome" gives Nome and "?5" gives 5. A bare "?" has no name in
    // SQLite and gives an empty string.
    return name ? QString::fromUtf8(name + 1) : QString();
}

// Sets the parameters back to NULL; reset() alone keeps their values for the next run.
void SqliteStatement::clearBindings()
{
    sqlite3_clear_bindings(stmt_);
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The failure is read before the reset, which is itself a call on the connection. The reset
    // leaves the statement ready to run again.
    const EngineFailure failure = engine_.failure(rc);
    sqlite3_reset(stmt_);
    throw engineError(failure);
}

void SqliteStatement::reset()
{
    sqlite3_reset(stmt_);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

namespace {

QString textOrEmpty(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

QString SqliteStatement::columnName(int column) const
{
    return textOrEmpty(sqlite3_column_name(stmt_, column));
}

// The table behind the column, whatever alias the query uses; empty for an expression such as
// SUM(x).
QString SqliteStatement::originTable(int column) const
{
    return textOrEmpty(sqlite3_column_table_name(stmt_, column));
}

QString SqliteStatement::originColumn(int column) const
{
    return textOrEmpty(sqlite3_column_origin_name(stmt_, column));
}

QString SqliteStatement::declaredType(int column) const
{
    return textOrEmpty(sqlite3_column_decltype(stmt_, column));
}

// Ask for the type before reading the value in another form: SQLite leaves it undefined after a
// conversion. Blobs are reported as Text.
CellType SqliteStatement::cellType(int column) const
{
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL: return CellType::Null;
    case SQLITE_INTEGER: return CellType::Int;
    case SQLITE_FLOAT: return CellType::Real;
    default: return CellType::Text;
    }
}

qint64 SqliteStatement::intAt(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::realAt(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

QByteArrayView SqliteStatement::utf8At(int column) const
{
    // The text is fetched before its length, since the call may convert the cell and
    // sqlite3_column_bytes then counts the converted bytes. The view points into SQLite's memory
    // and is lost at the next step, reset or finalize.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

// ------------------------------------------------------------------- engine

std::unique_ptr<EngineStatement> SqliteEngine::prepare(const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr); rc != SQLITE_OK)
        raise(rc);
    // Empty text, or text with nothing but comments, compiles without error but yields no
    // statement.
    if (!stmt)
        throw DatabaseError(DatabaseError::Kind::Sql, QStringLiteral("Comando SQL vazio."));
    return std::make_unique<SqliteStatement>(*this, stmt);
}

void SqliteEngine::exec(const QString& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The message is freed unread, because raise() takes the text from the connection.
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        raise(rc);
}

qint64 SqliteEngine::lastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int SqliteEngine::changes() const
{
    return sqlite3_changes(db_);
}

bool SqliteEngine::hasTable(const QString& table)
{
    // NOCASE makes the name match in any ASCII case; a view of that name does not count.
    auto stmt = prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    stmt->bind(1, table);
    return stmt->step();
}

QList<ColumnInfo> SqliteEngine::columns(const QString& table)
{
    QList<ColumnInfo> list;
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    auto stmt = prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted));
    // Fields 1, 2, 3 and 5 of table_info are name, type, NOT NULL and the place in the primary
    // key, which is 0 for a column outside it. An unknown table gives no rows and so an empty
    // list.
    while (stmt->step())
        list.append({stmt->textAt(1), stmt->textAt(2).toUpper(), stmt->intAt(3) != 0, stmt->intAt(5) != 0});
    return list;
}

void SqliteEngine::begin(int level)
{
    // IMMEDIATE takes the write lock at the start, so a busy file is reported here and not at the
    // first write.
    exec(level == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT nivel%1").arg(level));
}

void SqliteEngine::commit(int level)
{
    // Releasing a savepoint makes nothing permanent: its changes wait for the COMMIT at level 0.
    exec(level == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE nivel%1").arg(level));
}

void SqliteEngine::rollback(int level)
{
    // The engine may already have rolled back by itself after an error.
    if (level == 0) {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray name = QStringLiteral("nivel%1").arg(level).toUtf8();
        // ROLLBACK TO undoes the changes but keeps the savepoint, so RELEASE must follow to remove
        // it.
        sqlite3_exec(db_, ("ROLLBACK TO " + name + "; RELEASE " + name).constData(), nullptr, nullptr, nullptr);
    }
}

int SqliteEngine::afterError(int openLevels)
{
    // Some errors (a full disk, a conflict under OR ROLLBACK) make the engine
    // roll the whole transaction back by itself. The action is lost: a new
    // transaction holds whatever the caller still writes, so that nothing
    // becomes permanent on its own, and commit() refuses it. Other errors
    // undo their own statement only.
    if (openLevels > 0 && sqlite3_get_autocommit(db_)) {
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // Level 0 is reported because the savepoints went with the lost transaction; -1 means that
        // the transaction still stands.
        return 0;
    }
    return -1;
}

void SqliteEngine::close()
{
    // The last connection to close checkpoints the log into the file and
    // removes it, leaving the .mdb complete on its own.
    if (db_)
        sqlite3_close_v2(db_);
    // Makes a second close() do nothing, as when the destructor follows an explicit one, and tells
    // failure() that there is no connection to ask.
    db_ = nullptr;
}

EngineFailure SqliteEngine::failure(int code) const
{
    EngineFailure f;
    // The low byte is the primary code: 266, a failed read, gives 10, the general I/O error.
    f.code = code & 0xFF;
    f.extendedCode = code;
    if (!db_) {
        f.text = QString::fromUtf8(sqlite3_errstr(code));
        return f;
    }
    // The connection's own record, when it is about this failure (a call
    // that fails before reaching the engine leaves an older one there).
    if ((sqlite3_errcode(db_) & 0xFF) == f.code) {
        f.extendedCode = sqlite3_extended_errcode(db_);
        f.text = QString::fromUtf8(sqlite3_errmsg(db_));
    } else {
        f.text = QString::fromUtf8(sqlite3_errstr(code));
    }
    int osError = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_LAST_ERRNO, &osError) == SQLITE_OK)
        f.osError = osError;
    return f;
}

void SqliteEngine::raise(int code) const
{
    throw engineError(failure(code));
}

} // namespace db
