#include "platform/db/Connection.h"

#include "platform/db/TextSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace db {
namespace {

QString fileMessage(const QString& text, const QString& path)
{
    return text + QStringLiteral("\n") + QDir::toNativeSeparators(path);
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

// Whether this process may read or write a path, as the system will judge
// the open (effective ids, a read-only mount).
bool accessible(const QString& path, int mode)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

const char* const DamagedText = "O arquivo do banco de dados está danificado ou incompleto; restaure a última cópia de "
                                "segurança:";

// The checks on the file and its folder that need no engine: the file must
// be there, readable, not empty, and writable in a writable folder (the
// engine keeps its log and index beside it). A file that cannot be saved is
// not opened at all: every screen of the program writes, and nothing typed
// could be kept.
void checkPlace(const QString& path)
{
    using Kind = DatabaseError::Kind;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw DatabaseError(Kind::Missing, fileMessage(QStringLiteral("A pasta do banco de dados não foi encontrada:"), folder));
    if (!accessible(folder, X_OK))
        throw DatabaseError(Kind::NoPermission,
                            fileMessage(QStringLiteral("Sem permissão para entrar na pasta do banco de dados; peça acesso "
                                                       "a ela e abra o programa de novo:"), folder));
    if (!info.exists() || !info.isFile())
        throw DatabaseError(Kind::Missing, fileMessage(QStringLiteral("O arquivo do banco de dados não foi encontrado:"), path));
    if (!accessible(path, R_OK))
        throw DatabaseError(Kind::NoPermission,
                            fileMessage(QStringLiteral("Sem permissão para ler o arquivo do banco de dados; peça acesso a "
                                                       "ele e abra o programa de novo:"), path));
    if (info.size() == 0)
        throw DatabaseError(Kind::NotThisProgram,
                            fileMessage(QStringLiteral("O arquivo está vazio; não é um banco de dados deste programa:"), path));
    if (!accessible(path, W_OK))
        throw DatabaseError(Kind::ReadOnly,
                            fileMessage(QStringLiteral("O arquivo do banco de dados está somente para leitura, e nada do "
                                                       "que fosse digitado poderia ser gravado; o programa não o abriu. "
                                                       "Peça permissão de gravação no arquivo e abra o programa de novo:"),
                                        path));
    if (!accessible(folder, W_OK))
        throw DatabaseError(Kind::ReadOnly,
                            fileMessage(QStringLiteral("A pasta do banco de dados não permite gravação, e nada do que fosse "
                                                       "digitado poderia ser gravado; o programa não abriu o banco de "
                                                       "dados. Peça permissão de gravação na pasta e abra o programa de "
                                                       "novo:"), folder));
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
    // The emptied handle's destructor then does nothing, so the statement is let go exactly once.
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
    const EngineFailure failure = connection_->failure(rc);
    sqlite3_reset(stmt_);
    connection_->raise(failure);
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

void Connection::open(const QString& path, const QString& password, const Recognizer& recognize)
{
    close();
    if (password.isEmpty())
        throw DatabaseError(DatabaseError::Kind::NoPassword,
                            QStringLiteral("A senha do banco de dados não está configurada (arquivo ostrel.ini, "
                                           "seção [Banco], chave Senha, ou a variável OSTREL_DB_PASSWORD)."));
    checkPlace(path);
    lock_.acquire(path);

    // A log with frames left by a program that stopped holds pages the file
    // itself may lack; an empty log (or none) means the file must be whole.
    const qint64 fileSize = QFileInfo(path).size();
    const QFileInfo log(path + QStringLiteral("-wal"));
    const bool logHadFrames = log.exists() && log.size() > 0;
    const QString index = path + QStringLiteral("-shm");
    const bool indexExisted = QFileInfo::exists(index);
    try {
        if (logHadFrames) {
            // Closing the last connection writes the log into the file: the
            // checks run on a read-only connection, which cannot, so that a
            // damaged or foreign file keeps its bytes and its log.
            attach(path, password, SQLITE_OPEN_READONLY);
            verify(recognize, fileSize, true);
            detach();
        }
        attach(path, password, SQLITE_OPEN_READWRITE);
        if (!logHadFrames)
            verify(recognize, fileSize, false);
        configure();
    } catch (const DatabaseError& e) {
        detach();
        if (!indexExisted)
            QFile::remove(index); // made by the read-only connection, which cannot remove it
        lock_.release();
        if (e.kind() == DatabaseError::Kind::Damaged)
            throw DatabaseError(e.kind(), fileMessage(QString::fromUtf8(DamagedText), path), e.code());
        throw;
    } catch (...) {
        detach();
        lock_.release();
        throw;
    }
}

// Opens the engine on the file and checks the key, before anything is
// written: the engine encrypts, the key reads the schema, the schema has
// tables. The text order is registered first, since the name indexes were
// built in it; registering writes nothing.
void Connection::attach(const QString& path, const QString& password, int mode)
{
    using Kind = DatabaseError::Kind;
    auto fail = [&](Kind kind, const QString& text, int code) {
        throw DatabaseError(kind, fileMessage(text, path), code);
    };
    // Never SQLITE_OPEN_CREATE: a missing file is an error, not a new database.
    // NOMUTEX: the connection is used by the user-interface thread only, so
    // no value read pays for a lock.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    path_ = path;
    if (rc != SQLITE_OK)
        fail(Kind::Sql, QStringLiteral("Não foi possível abrir o arquivo do banco de dados (%1):")
                            .arg(QString::fromUtf8(sqlite3_errstr(rc))), rc);
    if (!engineEncrypts(db_))
        fail(Kind::NoEncryption, QStringLiteral("O programa está usando um SQLite sem criptografia; nenhum banco de dados "
                                                "será aberto:"), 0);
    const QByteArray key = password.toUtf8();
    sqlite3_key(db_, key.constData(), int(key.size()));
    sqlite3_busy_timeout(db_, 10000);
    if ((rc = registerTextFunctions(db_)) != SQLITE_OK)
        fail(Kind::Sql, QStringLiteral("Não foi possível preparar o banco de dados:"), rc);

    qint64 tables = 0;
    rc = probe(db_, "SELECT count(*) FROM sqlite_master", tables);
    // The engine cannot tell a wrong key from a foreign file, whatever its
    // size; a cut file is recognised by verify().
    if (rc == SQLITE_NOTADB)
        fail(Kind::NotThisProgram, QStringLiteral("Senha incorreta, ou o arquivo não é um banco de dados deste programa:"), rc);
    if (rc == SQLITE_CORRUPT)
        fail(Kind::Damaged, QString::fromUtf8(DamagedText), rc);
    if (rc != SQLITE_OK) {
        const DatabaseError error = engineError(failure(rc));
        fail(error.kind(), error.message() + QStringLiteral("\n\nArquivo:"), rc);
    }
    if (tables == 0)
        fail(Kind::NotThisProgram, QStringLiteral("O arquivo não contém tabelas; não é um banco de dados deste programa:"), 0);

    qint64 nocaseTables = 0;
    if (probe(db_, "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%COLLATE NOCASE%'", nocaseTables) == SQLITE_OK
        && nocaseTables > 0 && (rc = registerTextOrderAsNocase(db_)) != SQLITE_OK)
        fail(Kind::Sql, QStringLiteral("Não foi possível preparar o banco de dados:"), rc);
}

void Connection::verify(const Recognizer& recognize, qint64 fileSize, bool logHadFrames)
{
    if (recognize && !recognize(*this))
        throw DatabaseError(DatabaseError::Kind::NotThisProgram,
                            fileMessage(QStringLiteral("O arquivo não é um banco de dados deste programa; nada foi "
                                                       "alterado nele:"), path_));
    checkWhole(fileSize, logHadFrames);
}

void Connection::detach()
{
    clearCache();
    columns_.clear();
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
}

// A cut or damaged file is told at open, not at the first page a screen
// happens to read. An intact file is whole pages; with no log to recover
// from, it holds every page its header counts; and a walk over every page
// (quick_check: each b-tree page read, decrypted and its structure checked,
// without comparing indexes to tables) finds the rest.
void Connection::checkWhole(qint64 fileSize, bool logHadFrames)
{
    // The cipher's pragmas answer in text: read as numbers.
    auto number = [this](const char* pragma) {
        Statement stmt = prepare(QString::fromLatin1(pragma), false);
        return stmt.step() ? stmt.intAt(0) : 0;
    };
    const qint64 pageSize = number("PRAGMA cipher_page_size");
    const qint64 pages = number("PRAGMA page_count");
    const bool cut = pageSize <= 0 || fileSize % pageSize != 0 || (!logHadFrames && pages * pageSize > fileSize);
    QString verdict;
    if (!cut) {
        Statement check = prepare(QStringLiteral("PRAGMA quick_check"), false);
        verdict = check.step() ? check.textAt(0) : QString();
    }
    if (cut || verdict != QLatin1String("ok"))
        throw DatabaseError(DatabaseError::Kind::Damaged, verdict, SQLITE_CORRUPT);
}

void Connection::configure()
{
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
        if ((rc = registerTextFunctions(db)) != SQLITE_OK)
            c.raise(rc);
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
    // Only now may another program open the file: the log is in it.
    lock_.release();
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

EngineFailure Connection::failure(int code) const
{
    EngineFailure f;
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

void Connection::raise(int code, const QString& context)
{
    raise(failure(code), context);
}

void Connection::raise(const EngineFailure& failure, const QString& context)
{
    // Some errors (a full disk, a conflict under OR ROLLBACK) make the engine
    // roll the whole transaction back by itself. The action is lost: a new
    // transaction holds whatever the caller still writes, so that nothing
    // becomes permanent on its own, and commit() refuses it.
    if (db_ && inTransaction() && sqlite3_get_autocommit(db_)) {
        abandoned_ = true;
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    throw engineError(failure, context);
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
    // No row and a NULL cell both give an empty Value; later rows are not read.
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
    // If this throws, the destructor does not run, so no other level is rolled back by mistake.
    connection_.begin();
}

Transaction::~Transaction()
{
    // close() may already have rolled back every level while this scope was alive.
    if (!done_ && connection_.isOpen() && connection_.inTransaction())
        connection_.rollback();
}

void Transaction::commit()
{
    connection_.commit();
    // Set only after the commit succeeds; if it throws, the destructor rolls back.
    done_ = true;
}

} // namespace db
