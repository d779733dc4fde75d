/*
 * Runs SQL for the rest of the program over one engine, either the file's or a server's, and keeps
 * rows in memory in step with rolled-back transactions. prepare() hands out Statement handles, and
 * a cached one returns its engine statement through release() when it is destroyed. Database
 * errors from preparing, stepping, executing and beginning or committing pass through failed(),
 * which notes what the engine lost before throwing them on. Transaction drives begin(), commit()
 * and rollback(), whose levels are positions in savepoints_.
 */
#include "platform/db/engine/Connection.h"

#include "platform/db/engine/CleanClose.h"

#include "platform/db/engine/PgEngine.h"
#include "platform/db/engine/SqliteEngine.h"

#include <QFileInfo>

namespace db {

// ---------------------------------------------------------------- Statement

Statement::Statement(Connection& connection, EngineStatement* stmt, bool cached)
    : connection_(&connection), stmt_(stmt), cached_(cached)
{
}

Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_), stmt_(other.stmt_), cached_(other.cached_)
{
    // The moved-from handle must hold nothing, or both destructors would release the same
    // statement.
    other.stmt_ = nullptr;
}

Statement::~Statement()
{
    if (!stmt_)
        return;
    if (cached_)
        connection_->release(stmt_);
    else
        delete stmt_;
}

void Statement::bind(int index, const Value& value)
{
    stmt_->bind(index, value);
}

void Statement::bind(const QString& name, const Value& value)
{
    const int index = stmt_->parameterIndex(name);
    // Positions start at 1, so 0 can stand for a name the statement does not have.
    if (index == 0)
        throw DataError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
    bind(index, value);
}

int Statement::parameterCount() const
{
    return stmt_->parameterCount();
}

QString Statement::parameterName(int index) const
{
    return stmt_->parameterName(index);
}

bool Statement::step()
{
    try {
        return stmt_->step();
    } catch (const DatabaseError& e) {
        // failed() does not return, so this path needs no value.
        connection_->failed(e);
    }
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    stmt_->reset();
}

int Statement::columnCount() const
{
    return stmt_->columnCount();
}

QString Statement::columnName(int column) const
{
    return stmt_->columnName(column);
}

QString Statement::originTable(int column) const
{
    return stmt_->originTable(column);
}

QString Statement::originColumn(int column) const
{
    return stmt_->originColumn(column);
}

QString Statement::declaredType(int column) const
{
    return stmt_->declaredType(column);
}

Value Statement::valueAt(int column) const
{
    switch (cellType(column)) {
    case CellType::Null:
        return {};
    case CellType::Int:
        return intAt(column);
    case CellType::Real:
        return realAt(column);
    case CellType::Text:
        break;
    }
    return textAt(column);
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

void Connection::close()
{
    if (!engine_)
        return;
    // Sent while the engine is still open, so that listeners can let go of their statements before
    // it is destroyed.
    emit closing();
    while (!savepoints_.empty())
        rollback();
    clearCache();
    columns_.clear();
    // Remembered here because sqlite_ is cleared before the stamp is decided on.
    const bool file = sqlite_ != nullptr;
    engine_->close();
    engine_.reset();
    sqlite_ = nullptr;
    // Closed cleanly: the log is in the file and gone, and nothing found a
    // damaged page; the word is left while the lock still keeps others out.
    if (file && trustCleanClose_ && !damageSeen_ && !QFileInfo::exists(path_ + QStringLiteral("-wal")))
        cleanClose::stamp(path_);
    path_.clear();
    readOnly_ = false;
    // Only now may another program open the file: the log is in it.
    lock_.release();
}

void Connection::openServer(const ServerSettings& server)
{
    close();
    engine_ = std::make_unique<PgEngine>(server);
    engine_->setReconnected([this] { emit reconnected(); });
    path_.clear();
}

void Connection::setActionJournal(const QString& table)
{
    if (engine_)
        engine_->setActionJournal(table);
}

sqlite3* Connection::handle() const
{
    return sqlite_ ? sqlite_->handle() : nullptr;
}

Engine& Connection::engine()
{
    if (!engine_)
        throw DatabaseError(DatabaseError::Kind::Sql, QStringLiteral("O banco de dados não está aberto."));
    return *engine_;
}

void Connection::clearCache()
{
    // A statement still held is finalized by its holder when it lets go.
    for (EngineStatement* stmt : std::as_const(cache_)) {
        // Marking the entry false passes ownership to the holder: release() then deletes the
        // statement instead of keeping it.
        if (auto it = held_.find(stmt); it != held_.end())
            *it = false;
        else
            delete stmt;
    }
    cache_.clear();
}

void Connection::release(EngineStatement* stmt)
{
    // take() removes the entry and returns its flag. True means the cache still owns the
    // statement, which is reset and unbound so that the next user inherits neither rows nor
    // values.
    if (held_.take(stmt)) {
        stmt->reset();
        stmt->clearBindings();
    } else {
        delete stmt;
    }
}

void Connection::failed(const DatabaseError& error)
{
    if (error.kind() == DatabaseError::Kind::Damaged)
        damageSeen_ = true;
    if (engine_ && inTransaction()) {
        // The engine answers with the lowest level whose work is gone, or a negative number for
        // none. Only the lowest is kept: with three levels open, a loss from level 1 stays
        // recorded as 1 even if a later error reports 2.
        const int lost = engine_->afterError(int(savepoints_.size()));
        if (lost >= 0 && (abandonedFrom_ < 0 || lost < abandonedFrom_))
            abandonedFrom_ = lost;
    }
    throw error;
}

Statement Connection::prepare(const QString& sql, bool cached)
{
    Engine& e = engine();
    if (cached) {
        if (EngineStatement* stmt = cache_.value(sql)) {
            // A statement still held (an outer loop over the same SQL, or
            // one bound and not yet run) is not shared: it gets a fresh one.
            if (!held_.contains(stmt)) {
                held_.insert(stmt, true);
                return Statement(*this, stmt, true);
            }
            // The second handle owns its statement outright, and the cache entry stays with the
            // first.
            cached = false;
        }
    }
    std::unique_ptr<EngineStatement> made;
    try {
        made = e.prepare(sql);
    } catch (const DatabaseError& error) {
        failed(error);
    }
    EngineStatement* stmt = made.release();
    if (cached) {
        // The size is tested before inserting, so the cache can reach 401 statements; the next new
        // one empties it and becomes its only entry.
        if (cache_.size() > 400)
            clearCache();
        cache_.insert(sql, stmt);
        held_.insert(stmt, true);
    }
    return Statement(*this, stmt, cached);
}

void Connection::exec(const QString& sql)
{
    Engine& e = engine();
    try {
        e.exec(sql);
    } catch (const DatabaseError& error) {
        failed(error);
    }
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
    // No row and a null cell both give an empty Value, so callers cannot tell them apart here.
    return stmt.step() ? stmt.valueAt(0) : Value();
}

qint64 Connection::lastInsertId() const
{
    return engine_ ? engine_->lastInsertId() : 0;
}

int Connection::changes() const
{
    return engine_ ? engine_->changes() : 0;
}

bool Connection::hasTable(const QString& table)
{
    Engine& e = engine();
    try {
        return e.hasTable(table);
    } catch (const DatabaseError& error) {
        failed(error);
    }
}

const QList<ColumnInfo>& Connection::columns(const QString& table)
{
    const QString key = table.toLower();
    auto it = columns_.find(key);
    if (it != columns_.end())
        return *it;
    Engine& e = engine();
    QList<ColumnInfo> list;
    try {
        list = e.columns(table);
    } catch (const DatabaseError& error) {
        failed(error);
    }
    // Thrown before anything is stored, so a table created later is still found by the next call.
    if (list.isEmpty())
        throw DatabaseError(DatabaseError::Kind::Sql, QStringLiteral("Tabela '%1' não encontrada no banco de dados.").arg(table));
    // The reference points into the hash: looking up another table or closing the connection can
    // invalidate it, so callers should not hold it across either.
    return *columns_.insert(key, list);
}

void Connection::recordUndo(std::function<void()> undo)
{
    if (inTransaction())
        undo_.push_back(std::move(undo));
}

void Connection::begin()
{
    Engine& e = engine();
    try {
        // The number of levels already open is the new level's index, 0 for the outermost. It is
        // pushed only after the engine succeeds, so a failed begin leaves no level to roll back.
        e.begin(int(savepoints_.size()));
    } catch (const DatabaseError& error) {
        failed(error);
    }
    savepoints_.push_back(undo_.size());
}

void Connection::commit()
{
    // Once the engine has lost work, no level may commit until rollback() has gone down to the
    // lowest lost one. Throwing here leaves savepoints_ as it was, so Transaction's destructor
    // still rolls this level back.
    if (abandonedFrom_ >= 0)
        throw DatabaseError(DatabaseError::Kind::Sql,
                            QStringLiteral("O banco de dados desfez a operação depois de um erro; nada foi gravado."));
    const int level = int(savepoints_.size()) - 1;
    try {
        engine().commit(level);
    } catch (const DatabaseError& error) {
        failed(error);
    }
    savepoints_.pop_back();
    // An inner commit keeps its undo steps, because an outer level may still roll back and need
    // them.
    if (savepoints_.empty())
        undo_.clear();
}

void Connection::rollback()
{
    const int level = int(savepoints_.size()) - 1;
    // The undo steps that existed when this level began. If it began with 5 and there are now 8,
    // the last 3 run and the first 5 stay for the outer levels.
    const size_t mark = savepoints_.back();
    savepoints_.pop_back();
    engine_->rollback(level);
    // With work lost from level 1, rolling back level 2 keeps the mark and rolling back level 1
    // clears it, after which level 0 may commit again.
    if (level <= abandonedFrom_)
        abandonedFrom_ = -1;
    // Rolling back runs while an error unwinds the action: an undo that
    // reads (a detail list following its master back) and fails, on a
    // connection that was lost, must not end the program. The rows it
    // would have read are read again with the next action.
    while (undo_.size() > mark) {
        // Newest first, since later changes were made on top of earlier ones. Each step leaves the
        // list before it runs, so one that throws is not tried again.
        auto undo = std::move(undo_.back());
        undo_.pop_back();
        try {
            undo();
        } catch (const Error&) {
        }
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
    // close() may already have rolled everything back inside this scope, and rollback() needs at
    // least one open level.
    if (!done_ && connection_.isOpen() && connection_.inTransaction()) {
        try {
            connection_.rollback();
        } catch (const Error&) {
            // Nothing may leave a destructor; the server undoes an
            // unfinished transaction by itself.
        }
    }
}

void Transaction::commit()
{
    connection_.commit();
    // Set only after the commit succeeds; if it throws, the destructor still rolls back.
    done_ = true;
}

} // namespace db
