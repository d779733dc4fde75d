#pragma once

#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Engine.h"
#include "platform/db/engine/ServerSql.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
typedef unsigned int Oid;

namespace db {

struct ServerSettings;
class PgEngine;

// A table of the server as the program knows it. Tables made by the
// program (data::initServerDatabase) have lower-case names and carry the
// program's spelling as comments: the table's comment is its name
// ("Produtos"), each column's comment its name and, after a blank, its type
// as the file declares it ("QtdEstoque FLOAT"). A table without comments
// is read with the server's names and types.
struct PgTable
{
    QString name;                 // the program's spelling
    QString quotedName;           // the server's name, quoted as SQL needs it
    QList<ColumnInfo> columns;    // by position (attnum - 1; dropped ones empty)
    QList<QString> serverNames;   // the server's names, by the same position
    QString identity;             // the server's name of the identity column, if any
    QString sequence;             // the sequence behind it
};

class PgStatement final : public EngineStatement
{
public:
    PgStatement(PgEngine& engine, const QString& sql);
    ~PgStatement() override;

    void bind(int index, const Value& value) override;
    int parameterIndex(const QString& name) const override;
    int parameterCount() const override;
    QString parameterName(int index) const override;
    void clearBindings() override;
    bool step() override;
    void reset() override;
    int columnCount() const override { return int(described().size()); }
    QString columnName(int column) const override { return described()[size_t(column)].name; }
    QString originTable(int column) const override { return described()[size_t(column)].table; }
    QString originColumn(int column) const override { return described()[size_t(column)].column; }
    QString declaredType(int column) const override { return described()[size_t(column)].declaredType; }
    CellType cellType(int column) const override;
    qint64 intAt(int column) const override;
    double realAt(int column) const override;
    QByteArrayView utf8At(int column) const override;

private:
    enum class Wire : unsigned char { Int, Bool, Real, Numeric, Text };
    struct Column
    {
        QString name;
        QString table;
        QString column;
        QString declaredType;
        Wire wire = Wire::Text;
    };
    void execute();
    // The statement is given to the server when it is first needed, with
    // its values bound.
    void prepareOnServer();
    bool tryPrepare(const std::vector<Oid>& types, PGresult** failure);
    const std::vector<Column>& described() const;
    void describe(PGresult* description);

    PgEngine& engine_;
    server::Translation sql_;
    QString text_; // as the server is given it
    bool prepared_ = false;
    int generation_ = 0;  // the engine's connection it was prepared on
    bool writes_ = false; // INSERT, UPDATE or DELETE: its outcome matters if the connection is lost
    QByteArray name_;
    std::vector<Column> columns_;
    std::vector<QByteArray> values_;
    std::vector<bool> nulls_;
    std::vector<Oid> types_; // of the values bound: the server's types, should it need them
    PGresult* result_ = nullptr;
    mutable QByteArray realText_; // a real as the file's engine writes it
    int row_ = -1;
    int rows_ = 0;
    bool returnsKey_ = false;     // RETURNING added for lastInsertId(): the rows are not the caller's
    bool explicitKey_ = false;    // an INSERT naming the identity column
    const PgTable* insertTable_ = nullptr;
};

// A database on a PostgreSQL server through libpq.
//
// A connection the server or the network dropped is made again by the next
// statement or transaction that begins outside a transaction (the server has
// undone whatever an unfinished transaction wrote); statements prepared on
// the old one are prepared again when next run. Until the server answers,
// each refused with the operator's text, having written nothing.
//
// A transaction's BEGIN waits for its first statement and goes in the same
// round trip; one that runs none never reaches the server.
//
// With an action journal (setActionJournal), each transaction writes a row
// of its own identity into it, inside itself, sent with its BEGIN. A COMMIT whose answer was
// lost with the connection is then settled by connecting again and looking
// the identity up: found, the commit returns as done; absent, it throws
// that nothing was written; when the server cannot be asked, it throws
// OutcomeUnknown. Without a journal a lost COMMIT is OutcomeUnknown.
class PgEngine final : public Engine
{
public:
    // Connects; throws DatabaseError with the operator's text.
    explicit PgEngine(const ServerSettings& settings);
    ~PgEngine() override { close(); }

    std::unique_ptr<EngineStatement> prepare(const QString& sql) override;
    void exec(const QString& sql) override;
    qint64 lastInsertId() const override { return lastInsertId_; }
    int changes() const override { return changes_; }
    bool hasTable(const QString& table) override;
    QList<ColumnInfo> columns(const QString& table) override;
    void begin(int level) override;
    void commit(int level) override;
    void rollback(int level) override;
    int afterError(int openLevels) override;
    void close() override;
    void setActionJournal(const QString& table) override;
    bool encrypted() const override;
    void setReconnected(std::function<void()> told) override { reconnected_ = std::move(told); }

    PGconn* handle() const { return conn_; }
    // The connection it has now: a statement prepared on an earlier one is
    // prepared again.
    int generation() const { return generation_; }
    // Outside a transaction, connects again when the connection was lost;
    // throws the operator's error when that fails, or when the connection
    // was lost inside a transaction.
    void ensureConnected();
    // Whether the statement being run writes (for the text of a lost connection).
    void setWriting(bool writes) { writing_ = writes; }

    // For the statements.
    const PgTable* table(Oid oid);
    const PgTable* tableNamed(const QString& name);
    QByteArray nextStatementName() { return "ostrel_" + QByteArray::number(++statements_); }
    // Throws the operator's error for a failed result (and clears it).
    [[noreturn]] void raise(PGresult* result) const;
    // Runs a command without parameters whose result is not needed.
    void command(const char* sql);
    void recordChange(int changes, qint64 insertId, bool hasId);
    // Runs a prepared statement; inside a transaction under a savepoint of
    // its own, so that a failure undoes that statement only, as on the file.
    PGresult* execute(const QByteArray& name, const std::vector<const char*>& values);
    void deallocate(const QByteArray& name, int generation);

private:
    // A transaction begun: its opening (BEGIN, the identity's row) kept
    // for its first statement.
    void keepOpening();
    // The opening not yet sent, taken to be sent now (empty when none).
    QByteArrayList takeOpening();
    // After a COMMIT sent on a connection that was lost before its answer.
    void settleLostCommit();
    bool reconnect();
    [[noreturn]] void lost(const QString& detail) const;

    PGconn* conn_ = nullptr;
    QString where_; // "host, porta N" for the texts
    int generation_ = 0;
    int depth_ = 0; // open transaction levels
    bool writing_ = false;
    QByteArray journal_;   // the journal's server name, quoted; empty without one
    QByteArray action_;    // the identity of the transaction open now
    QByteArrayList opening_; // its BEGIN and identity's row, until its first statement takes them
    int actionBackend_ = 0; // the server's process that ran it
    std::function<void()> reconnected_;
    QHash<Oid, std::shared_ptr<PgTable>> tables_;
    QHash<QString, Oid> oids_; // lower-case names
    qint64 lastInsertId_ = 0;
    int changes_ = 0;
    qint64 statements_ = 0;
    std::vector<QByteArray> toDeallocate_;
};

} // namespace db
