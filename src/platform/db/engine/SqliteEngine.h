/*
 * Declares the SQLite side of the engine interface: an engine that owns the connection and the
 * statements it prepares on it. A statement keeps a reference to its engine and reports its
 * failures through it, so the engine has to outlive its statements.
 */
#pragma once

#include "platform/db/engine/Engine.h"
#include "platform/db/engine/EngineErrors.h"

// Declared by name only, which keeps sqlite3.h out of the files that include this one.
struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SqliteEngine;

class SqliteStatement final : public EngineStatement
{
public:
    // Takes over stmt, which the destructor finalizes.
    SqliteStatement(SqliteEngine& engine, sqlite3_stmt* stmt) : engine_(engine), stmt_(stmt) {}
    ~SqliteStatement() override;

    void bind(int index, const Value& value) override;
    int parameterIndex(const QString& name) const override;
    int parameterCount() const override;
    QString parameterName(int index) const override;
    void clearBindings() override;
    bool step() override;
    void reset() override;
    int columnCount() const override;
    QString columnName(int column) const override;
    QString originTable(int column) const override;
    QString originColumn(int column) const override;
    QString declaredType(int column) const override;
    CellType cellType(int column) const override;
    qint64 intAt(int column) const override;
    double realAt(int column) const override;
    QByteArrayView utf8At(int column) const override;

private:
    SqliteEngine& engine_;
    sqlite3_stmt* stmt_;
};

// The encrypted file's engine on an open handle (see Connection::open for
// how the file is opened and checked).
class SqliteEngine final : public Engine
{
public:
    // Takes over an open handle; close() or the destructor gives it up.
    explicit SqliteEngine(sqlite3* db) : db_(db) {}
    ~SqliteEngine() override { close(); }

    std::unique_ptr<EngineStatement> prepare(const QString& sql) override;
    void exec(const QString& sql) override;
    qint64 lastInsertId() const override;
    int changes() const override;
    bool hasTable(const QString& table) override;
    QList<ColumnInfo> columns(const QString& table) override;
    void begin(int level) override;
    void commit(int level) override;
    void rollback(int level) override;
    int afterError(int openLevels) override;
    void close() override;

    // Still owned by the engine, and null once close() has run.
    sqlite3* handle() const { return db_; }
    // What the engine says about a failure that just happened, read before
    // anything else runs on the connection.
    EngineFailure failure(int code) const;
    // Being noreturn, it lets callers go on after the call as if only success were left.
    [[noreturn]] void raise(int code) const;

private:
    sqlite3* db_;
};

} // namespace db
