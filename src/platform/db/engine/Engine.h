#pragma once

#include "platform/db/values/Value.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace db {

struct ColumnInfo;

// What a cell of a result holds, as the engine stored or sent it.
enum class CellType : unsigned char { Null, Int, Real, Text };

// The engines behind Connection: the encrypted file (SQLite) and a server
// (PostgreSQL). Only Connection and Statement see them; screens, datasets
// and fields speak to Connection and Statement alone.

// One prepared statement of an engine. Errors are thrown as DatabaseError
// with the operator's text; the connection then tells the engine's
// transaction what happened (Engine::afterError).
class EngineStatement
{
public:
    virtual ~EngineStatement() = default;

    virtual void bind(int index, const Value& value) = 0; // 1-based
    virtual int parameterIndex(const QString& name) const = 0; // without ':'; 0 when absent
    virtual int parameterCount() const = 0;
    virtual QString parameterName(int index) const = 0; // without its ':'
    virtual void clearBindings() = 0;

    virtual bool step() = 0; // true while there is a row
    virtual void reset() = 0;

    // The columns, known before the first step.
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;        // in the program's spelling
    virtual QString originTable(int column) const = 0;       // empty for an expression
    virtual QString originColumn(int column) const = 0;      // empty for an expression
    virtual QString declaredType(int column) const = 0;      // as the file's schema declares it; empty for an expression

    // The current row.
    virtual CellType cellType(int column) const = 0;
    virtual qint64 intAt(int column) const = 0;
    virtual double realAt(int column) const = 0;
    virtual QByteArrayView utf8At(int column) const = 0; // valid until the next step
    QString textAt(int column) const
    {
        const QByteArrayView bytes = utf8At(column);
        return QString::fromUtf8(bytes.data(), bytes.size());
    }
};

class Engine
{
public:
    virtual ~Engine() = default;

    virtual std::unique_ptr<EngineStatement> prepare(const QString& sql) = 0;
    // One or more statements without parameters.
    virtual void exec(const QString& sql) = 0;
    virtual qint64 lastInsertId() const = 0;
    virtual int changes() const = 0;
    virtual bool hasTable(const QString& table) = 0;
    // Empty when the table does not exist.
    virtual QList<ColumnInfo> columns(const QString& table) = 0;

    // Transaction levels: 0 is the transaction itself, the others savepoints.
    virtual void begin(int level) = 0;
    virtual void commit(int level) = 0;
    virtual void rollback(int level) = 0;
    // A statement failed while levels 0..openLevels-1 were open: the lowest
    // level whose work the engine lost (rolled back by itself, or given up
    // on), so that commit() refuses it, or -1 when the failure undid nothing
    // but the statement. The engine leaves the connection able to run
    // statements again.
    virtual int afterError(int openLevels) = 0;

    virtual void close() = 0;

    // A server's engine: the table each transaction writes its identity
    // into (columns Ident, a text of 36 characters, and Data, a date-time),
    // so that a commit whose answer the network lost can be looked up.
    // The file's engine never loses a commit's answer, and ignores it.
    virtual void setActionJournal(const QString& table) { (void)table; }
    // Whether what goes to and from the database is encrypted on the way
    // (the file is encrypted where it lies).
    virtual bool encrypted() const { return false; }
    // Told after the engine connected again by itself.
    virtual void setReconnected(std::function<void()> told) { (void)told; }
};

} // namespace db
