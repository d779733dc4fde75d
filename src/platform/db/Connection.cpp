#include "platform/db/Connection.h"

#include "platform/db/TextCompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace db {
namespace {

QString fileMessage(const QString& text, const QString& path)
{
    return text + QStringLiteral("\n") + QDir::toNativeSeparators(path);
}

int textCollation(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return compareTextUtf8(static_cast<const char*>(a), lengthA, static_cast<const char*>(b), lengthB);
}

void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    char32_t escape = 0;
    if (argc == 3) {
        const QString e = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[2])));
        if (e.size() != 1)
            return sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
        escape = e.at(0).unicode();
    }
    // like(pattern, text): the order SQLite calls it with for "text LIKE pattern".
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int patternLength = sqlite3_value_bytes(argv[0]);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int textLength = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(context, likeUtf8(pattern, patternLength, text, textLength, escape) ? 1 : 0);
}

// Plain SQLite answers nothing to cipher_version: it would take the key
// without a word and write the data in the clear.
bool engineEncrypts(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    const bool answered = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0) != nullptr;
    sqlite3_finalize(stmt);
    return answered;
}

// A read that must succeed before the file may be used; returns the
// engine's code and the first column of the first row.
int probe(sqlite3* db, const char* sql, qint64& value)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            value = sqlite3_column_int64(stmt, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            value = 0;
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc & 0xFF;
}

} // namespace

// ---------------------------------------------------------------- Statement

Statement::Statement(Connection& connection, sqlite3_stmt* stmt, bool cached)
    : connection_(&connection), stmt_(stmt), cached_(cached)
{
}

Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_), stmt_(other.stmt_), cached_(other.cached_)
{
    other.stmt_ = nullptr;
}

Statement::~Statement()
{
    if (!stmt_)
        return;
    if (cached_)
        connection_->release(stmt_);
    else
        sqlite3_finalize(stmt_);
}

void Statement::bind(int index, const Value& value)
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
        rc = sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        connection_->raise(rc);
}

void Statement::bind(const QString& name, const Value& value)
{
    const int index = sqlite3_bind_parameter_index(stmt_, (QLatin1Char(':') + name).toUtf8().constData());
    if (index == 0)
        throw DataError(QStringLiteral("Parameter '%1' not found").arg(name));
    bind(index, value);
}

int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(stmt_);
}

QString Statement::parameterName(int index) const
{
    const char* name = sqlite3_bind_parameter_name(stmt_, index);
    return name ? QString::fromUtf8(name + 1) : QString();
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(stmt_);
    connection_->raise(rc);
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

qint64 Statement::intAt(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

double Statement::realAt(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

QString Statement::textAt(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)) : QString();
}

Value Statement::valueAt(int column) const
{
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return intAt(column);
    case SQLITE_FLOAT:
        return realAt(column);
    default:
        return textAt(column);
    }
}

// --------------------------------------------------------------- Connection

Connection::Connection(QObject* parent)
    : QObject(parent)
{
}

Connection::~Connection()
{
    close();
}

void Connection::open(const QString& path, const QString& password)
{
    close();
    if (password.isEmpty())
        throw DatabaseError(DatabaseError::Kind::NoPassword,
                            QStringLiteral("A senha do banco de dados não está configurada (arquivo ostrel.ini, "
                                           "seção [Banco], chave Senha, ou a variável OSTREL_DB_PASSWORD)."));
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DatabaseError(DatabaseError::Kind::Missing,
                            fileMessage(QStringLiteral("O arquivo do banco de dados não foi encontrado:"), path));
    if (info.size() == 0)
        throw DatabaseError(DatabaseError::Kind::NotThisProgram,
                            fileMessage(QStringLiteral("O arquivo está vazio; não é um banco de dados deste programa:"), path));

    sqlite3* db = nullptr;
    // Never SQLITE_OPEN_CREATE: a missing file is an error, not a new database.
    // NOMUTEX: the connection is used by the user-interface thread only, so
    // no value read pays for a lock.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](DatabaseError::Kind kind, const QString& text, int code) {
        sqlite3_close(db);
        throw DatabaseError(kind, fileMessage(text, path), code);
    };
    if (rc != SQLITE_OK)
        fail(DatabaseError::Kind::Sql, QStringLiteral("Não foi possível abrir o arquivo do banco de dados (%1):")
                                           .arg(QString::fromUtf8(sqlite3_errstr(rc))), rc);
    if (!engineEncrypts(db))
        fail(DatabaseError::Kind::NoEncryption,
             QStringLiteral("O programa está usando um SQLite sem criptografia; nenhum banco de dados será aberto:"), 0);

    const QByteArray key = password.toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_busy_timeout(db, 10000);

    // Reading the schema is the key check: nothing is written before it.
    qint64 tables = 0;
    rc = probe(db, "SELECT count(*) FROM sqlite_master", tables);
    // The engine cannot tell a wrong key from a foreign file, whatever its
    // size; a cut file is recognised by its page count below.
    if (rc == SQLITE_NOTADB)
        fail(DatabaseError::Kind::NotThisProgram,
             QStringLiteral("Senha incorreta, ou o arquivo não é um banco de dados deste programa:"), rc);
    if (rc == SQLITE_CORRUPT)
        fail(DatabaseError::Kind::Damaged, QStringLiteral("O arquivo do banco de dados está danificado ou incompleto:"), rc);
    if (rc != SQLITE_OK)
        fail(DatabaseError::Kind::Sql, QStringLiteral("Não foi possível ler o banco de dados (%1):")
                                           .arg(QString::fromUtf8(sqlite3_errmsg(db))), rc);
    if (tables == 0)
        fail(DatabaseError::Kind::NotThisProgram,
             QStringLiteral("O arquivo não contém tabelas; não é um banco de dados deste programa:"), 0);

    // A file shorter than its pages says it was cut (a failed copy). With a
    // write-ahead log beside it the log may hold the missing pages.
    qint64 pages = 0, pageSize = 0;
    if (probe(db, "PRAGMA page_count", pages) != SQLITE_OK || probe(db, "PRAGMA cipher_page_size", pageSize) != SQLITE_OK)
        fail(DatabaseError::Kind::Damaged, QStringLiteral("O arquivo do banco de dados está danificado ou incompleto:"), 0);
    if (pages * pageSize > info.size() && !QFileInfo::exists(path + QStringLiteral("-wal")))
        fail(DatabaseError::Kind::Damaged, QStringLiteral("O arquivo do banco de dados está danificado ou incompleto:"), 0);

    db_ = db;
    path_ = path;
    try {
        configure();
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

void Connection::configure()
{
    // Portuguese text order and comparison for ORDER BY, '=' and LIKE. The
    // text columns are declared NOCASE so that any SQLite tool can still
    // read the file; on our connections NOCASE is the Portuguese order.
    if (int rc = sqlite3_create_collation(db_, "NOCASE", SQLITE_UTF8, nullptr, textCollation); rc != SQLITE_OK)
        raise(rc);
    for (int args : {2, 3}) {
        if (int rc = sqlite3_create_function(db_, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                             likeFunction, nullptr, nullptr); rc != SQLITE_OK)
            raise(rc);
    }
    // Temporary data never goes to disk unencrypted; a write-ahead log with
    // full syncs; a larger cache, since every page read is decrypted.
    exec(QStringLiteral("PRAGMA temp_store = MEMORY; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
                        "PRAGMA cache_size = -%1; PRAGMA foreign_keys = OFF;").arg(CacheKiB));
}

void Connection::create(const QString& path, const QString& password, const std::function<void(Connection&)>& build)
{
    if (password.isEmpty())
        throw DatabaseError(DatabaseError::Kind::NoPassword,
                            QStringLiteral("A senha do banco de dados não está configurada (arquivo ostrel.ini, "
                                           "seção [Banco], chave Senha, ou a variável OSTREL_DB_PASSWORD)."));
    if (QFileInfo::exists(path))
        throw DatabaseError(DatabaseError::Kind::AlreadyExists,
                            fileMessage(QStringLiteral("O arquivo do banco de dados já existe e não será alterado:"), path));

    // Built under a temporary name readable by the owner only, then moved
    // into place, so that a failure never leaves a half-made database.
    const QFileInfo target(path);
    const QString temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".")
        + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".novo");
    const int fd = ::open(QFile::encodeName(temporary).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DatabaseError(DatabaseError::Kind::Sql,
                            fileMessage(QStringLiteral("Não foi possível criar o arquivo do banco de dados na pasta:"),
                                        target.absolutePath()));
    ::close(fd);

    auto removeTemporary = [&] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(temporary + QLatin1String(suffix));
    };
    try {
        Connection c;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(temporary).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        c.db_ = db;
        c.path_ = temporary;
        if (rc != SQLITE_OK)
            c.raise(rc);
        if (!engineEncrypts(db))
            throw DatabaseError(DatabaseError::Kind::NoEncryption,
                                QStringLiteral("O programa está usando um SQLite sem criptografia; nenhum banco de dados será criado."));
        const QByteArray key = password.toUtf8();
        sqlite3_key(db, key.constData(), int(key.size()));
        c.configure();
        {
            Transaction t(c);
            build(c);
            t.commit();
        }
        c.close();
    } catch (...) {
        removeTemporary();
        throw;
    }
    // link() refuses an existing name, so a file that appeared meanwhile is
    // never replaced.
    const bool placed = ::link(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
    removeTemporary();
    if (!placed)
        throw DatabaseError(DatabaseError::Kind::AlreadyExists,
                            fileMessage(QStringLiteral("O arquivo do banco de dados já existe e não será alterado:"), path));
}

void Connection::close()
{
    if (!db_)
        return;
    emit closing();
    while (!savepoints_.empty())
        rollback();
    clearCache();
    columns_.clear();
    // The last connection to close checkpoints the log into the file and
    // removes it, leaving the .mdb complete on its own.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
}

void Connection::clearCache()
{
    // A statement still held is finalized by its holder when it lets go.
    for (sqlite3_stmt* stmt : std::as_const(cache_)) {
        if (auto it = held_.find(stmt); it != held_.end())
            *it = false;
        else
            sqlite3_finalize(stmt);
    }
    cache_.clear();
}

void Connection::release(sqlite3_stmt* stmt)
{
    if (held_.take(stmt)) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    } else {
        sqlite3_finalize(stmt);
    }
}

void Connection::raise(int code, const QString& context)
{
    // Some errors (a full disk, a conflict under OR ROLLBACK) make the engine
    // roll the whole transaction back by itself. The action is lost: a new
    // transaction holds whatever the caller still writes, so that nothing
    // becomes permanent on its own, and commit() refuses it.
    if (db_ && inTransaction() && sqlite3_get_autocommit(db_)) {
        abandoned_ = true;
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(code));
    if (!context.isEmpty())
        message = context + QStringLiteral(": ") + message;
    const auto kind = (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB ? DatabaseError::Kind::Damaged
                                                                                        : DatabaseError::Kind::Sql;
    throw DatabaseError(kind, QStringLiteral("Erro do banco de dados: ") + message, code);
}

Statement Connection::prepare(const QString& sql, bool cached)
{
    if (!db_)
        throw DatabaseError(DatabaseError::Kind::Sql, QStringLiteral("O banco de dados não está aberto."));
    if (cached) {
        if (sqlite3_stmt* stmt = cache_.value(sql)) {
            // A statement still held (an outer loop over the same SQL, or
            // one bound and not yet run) is not shared: it gets a fresh one.
            if (!held_.contains(stmt)) {
                held_.insert(stmt, true);
                return Statement(*this, stmt, true);
            }
            cached = false;
        }
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr); rc != SQLITE_OK)
        raise(rc);
    if (!stmt)
        throw DatabaseError(DatabaseError::Kind::Sql, QStringLiteral("Comando SQL vazio."));
    if (cached) {
        if (cache_.size() > 400)
            clearCache();
        cache_.insert(sql, stmt);
        held_.insert(stmt, true);
    }
    return Statement(*this, stmt, cached);
}

void Connection::exec(const QString& sql)
{
    if (!db_)
        throw DatabaseError(DatabaseError::Kind::Sql, QStringLiteral("O banco de dados não está aberto."));
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        raise(rc);
}

void Connection::exec(const QString& sql, const QList<Value>& params)
{
    Statement stmt = prepare(sql);
    for (int i = 0; i < params.size(); ++i)
        stmt.bind(i + 1, params[i]);
    stmt.run();
}

Value Connection::scalar(const QString& sql, const QList<Value>& params)
{
    Statement stmt = prepare(sql);
    for (int i = 0; i < params.size(); ++i)
        stmt.bind(i + 1, params[i]);
    return stmt.step() ? stmt.valueAt(0) : Value();
}

qint64 Connection::lastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int Connection::changes() const
{
    return sqlite3_changes(db_);
}

bool Connection::hasTable(const QString& table)
{
    return !scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
                   {table})
                .isNull();
}

const QList<ColumnInfo>& Connection::columns(const QString& table)
{
    const QString key = table.toLower();
    auto it = columns_.find(key);
    if (it != columns_.end())
        return *it;
    QList<ColumnInfo> list;
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    Statement stmt = prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted), false);
    while (stmt.step())
        list.append({stmt.textAt(1), stmt.textAt(2).toUpper(), stmt.intAt(3) != 0, stmt.intAt(5) != 0});
    if (list.isEmpty())
        throw DatabaseError(DatabaseError::Kind::Sql, QStringLiteral("Tabela '%1' não encontrada no banco de dados.").arg(table));
    return *columns_.insert(key, list);
}

void Connection::recordUndo(std::function<void()> undo)
{
    if (inTransaction())
        undo_.push_back(std::move(undo));
}

void Connection::begin()
{
    if (savepoints_.empty())
        exec(QStringLiteral("BEGIN IMMEDIATE"));
    else
        exec(QStringLiteral("SAVEPOINT nivel%1").arg(savepoints_.size()));
    savepoints_.push_back(undo_.size());
}

void Connection::commit()
{
    if (abandoned_)
        throw DatabaseError(DatabaseError::Kind::Sql,
                            QStringLiteral("O banco de dados desfez a operação depois de um erro; nada foi gravado."));
    const size_t level = savepoints_.size() - 1;
    if (level == 0)
        exec(QStringLiteral("COMMIT"));
    else
        exec(QStringLiteral("RELEASE nivel%1").arg(level));
    savepoints_.pop_back();
    if (savepoints_.empty())
        undo_.clear();
}

void Connection::rollback()
{
    const size_t level = savepoints_.size() - 1;
    const size_t mark = savepoints_.back();
    savepoints_.pop_back();
    // The engine may already have rolled back by itself after an error.
    if (level == 0) {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray name = QStringLiteral("nivel%1").arg(level).toUtf8();
        sqlite3_exec(db_, ("ROLLBACK TO " + name + "; RELEASE " + name).constData(), nullptr, nullptr, nullptr);
    }
    if (savepoints_.empty())
        abandoned_ = false;
    while (undo_.size() > mark) {
        auto undo = std::move(undo_.back());
        undo_.pop_back();
        undo();
    }
}

// -------------------------------------------------------------- Transaction

Transaction::Transaction(Connection& connection)
    : connection_(connection)
{
    connection_.begin();
}

Transaction::~Transaction()
{
    if (!done_ && connection_.isOpen() && connection_.inTransaction())
        connection_.rollback();
}

void Transaction::commit()
{
    connection_.commit();
    done_ = true;
}

} // namespace db
