#pragma once

#include "platform/db/engine/Engine.h"
#include "platform/db/engine/EngineErrors.h"
#include "platform/db/values/Errors.h"
#include "platform/db/engine/FileLock.h"
#include "platform/db/values/Value.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace db {

class Connection;
class EngineStatement;
class Engine;
class SqliteEngine;
struct ServerSettings;

// A prepared statement. Statements taken from the connection's cache are
// reset and kept for the next use when the handle goes away; while a handle
// lives, its statement is its own.
class Statement
{
public:
    Statement(Connection& connection, EngineStatement* stmt, bool cached);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    void bind(int index, const Value& value); // 1-based
    void bind(const QString& name, const Value& value);
    int parameterCount() const;
    QString parameterName(int index) const; // without its ':'

    bool step(); // true while there is a row; throws DatabaseError
    void run();  // steps to the end
    void reset();

    // The columns: their names in the program's spelling; for a column of a
    // table, the table, the column and its type as the schema declares it
    // (empty for an expression).
    int columnCount() const;
    QString columnName(int column) const;
    QString originTable(int column) const;
    QString originColumn(int column) const;
    QString declaredType(int column) const;

    // The current row's cells.
    CellType cellType(int column) const { return stmt_->cellType(column); }
    bool isNull(int column) const { return cellType(column) == CellType::Null; }
    qint64 intAt(int column) const { return stmt_->intAt(column); }
    double realAt(int column) const { return stmt_->realAt(column); }
    QByteArrayView utf8At(int column) const { return stmt_->utf8At(column); } // valid until the next step
    QString textAt(int column) const { return stmt_->textAt(column); }
    Value valueAt(int column) const; // as stored

private:
    Connection* connection_;
    EngineStatement* stmt_;
    bool cached_;
};

// A column of a table as the database declares it.
struct ColumnInfo
{
    QString name;
    QString declaredType;
    bool notNull = false;
    bool primaryKey = false;
};

// The one connection to the program's database: the encrypted file, or a
// database on a server (openServer()), the same to everything above it.
//
// Opening checks, before anything can be written, that the file and its
// folder can be read and written, that no other program has the file open
// (see FileLock), that the engine really encrypts, that the key opens the
// file, that the file is the program's and that it is whole; a file that
// fails any check is left exactly as it was. The lock is held until close().
// After close() the file alone holds every committed change, so a
// whole-file copy is a backup.
class Connection : public QObject
{
    Q_OBJECT

public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    // The page cache, in KiB (the engine's cache_size, negated): a ceiling
    // the cache grows to as pages are read, not memory taken at the start.
    // A million products fill a file of about 150 MiB (pages of 1 KiB, the
    // engine's size, which files keep for life); the list in name order
    // reads the table through the name index, page after page at random,
    // and a cache smaller than the table decrypts each page again and
    // again: 32 MiB took 11 s on the raw side, 256 MiB 2,7 s. At 100 000
    // products the file is 15 MiB and the cache never grows past it. (A
    // dataset over a table reads it in stored order and its order from the
    // index alone; queries and reports still walk indexes into the rows.)
    // The page size stays the engine's 1 KiB: the sqlcipher shell opens a
    // file with the key alone only at its own default page size.
    static constexpr int CacheKiB = 262144;

    // Tells whether an opened file is the program's own, reading only (it
    // runs before any setting that writes).
    using Recognizer = std::function<bool(Connection&)>;

    // Writing (the program), or reading only beside a program that may
    // have the file open (the printouts of the command line).
    enum class Access { Write, ReadOnly };

    // Opens an existing database; throws DatabaseError. Without a
    // recognizer any file with tables is taken.
    void open(const QString& path, const QString& password, const Recognizer& recognize = {}, Access access = Access::Write);
    // Whether open() failed on the key: none given, or one the engine could
    // not read the file with (a wrong password; the engine cannot tell it
    // from a file that is no database at all). Asking for the password is
    // then the way on; any other failure is the file's.
    static bool keyRefused(const DatabaseError& error);
    // The program's own database: on a clean close the connection leaves
    // its word beside the file (see cleanClose), and the next open that
    // finds the file as it was left skips the walk over every page (the
    // other checks of opening all run). Any other file, a file a crash or
    // another program left, and every open of a connection without this,
    // get the full check.
    void setTrustCleanClose(bool trust) { trustCleanClose_ = trust; }
    // Whether the last open walked every page (false: the file was as this
    // program had left it).
    bool checkedEveryPage() const { return checkedEveryPage_; }
    // Creates a new database under a name that does not exist yet, filled by
    // build() inside one transaction, and leaves it closed. The file appears
    // under its name only when complete; an existing file is refused
    // untouched.
    static void create(const QString& path, const QString& password, const std::function<void(Connection&)>& build);
    // Opens a database on a PostgreSQL server; throws DatabaseError with
    // what went wrong (server unreachable, password refused, database
    // missing, TLS refused). No file is locked or checked: the server keeps
    // its own.
    void openServer(const ServerSettings& server);
    void close();
    bool isOpen() const { return engine_ != nullptr; }
    bool isServer() const { return isOpen() && !sqlite_; }
    // Whether a server's connection is encrypted on the network (TLS).
    bool isEncrypted() const { return engine_ && engine_->encrypted(); }
    // On a server, each transaction writes its identity into this table (a
    // text column Ident of 36 characters, a date-time column Data), so that
    // a commit whose answer the network lost is looked up after connecting
    // again instead of being guessed at: see PgEngine. Set once the
    // database is known to have the table. The file ignores it.
    void setActionJournal(const QString& table);
    bool isReadOnly() const { return isOpen() && readOnly_; }
    QString path() const { return path_; }

    // Runs one or more statements without parameters.
    void exec(const QString& sql);
    // Runs one statement with positional parameters (?1, ?2, ...).
    void exec(const QString& sql, const QList<Value>& params);
    Value scalar(const QString& sql, const QList<Value>& params = {});
    Statement prepare(const QString& sql, bool cached = true);
    qint64 lastInsertId() const;
    int changes() const;
    bool hasTable(const QString& table);
    const QList<ColumnInfo>& columns(const QString& table); // throws when the table does not exist

    // Transactions: see Transaction. Datasets record how to undo the changes
    // they made to their rows in memory, so that a rolled-back action leaves
    // the screens showing what the file holds.
    bool inTransaction() const { return !savepoints_.empty(); }
    void recordUndo(std::function<void()> undo);

    // The file's engine handle, for raw work beside the connection (the
    // benchmarks' raw side, the fault campaign); null on a server.
    sqlite3* handle() const;

signals:
    // Before the connection closes: every dataset on it closes itself.
    void closing();
    // The server's connection was lost and made again by the engine: rows
    // read before may be out of date.
    void reconnected();

private:
    friend class Transaction;
    friend class Statement;
    void begin();
    void commit();
    void rollback();
    void configure();
    void attach(const QString& path, const QString& password, int mode, bool derivedKey = true);
    void openToRead(const QString& path, const QString& password, const Recognizer& recognize);
    void verify(const Recognizer& recognize, qint64 fileSize, bool logHadFrames, bool everyPage);
    void checkWhole(qint64 fileSize, bool logHadFrames, bool everyPage);
    void detach();
    void clearCache();
    void release(EngineStatement* stmt); // a cached statement's holder lets go
    [[noreturn]] void failed(const DatabaseError& error); // after an engine's error: see Engine::afterError
    Engine& engine();

    std::unique_ptr<Engine> engine_;
    SqliteEngine* sqlite_ = nullptr; // engine_, when it is the file's
    QString path_;
    FileLock lock_;
    QHash<QString, EngineStatement*> cache_;
    QHash<EngineStatement*, bool> held_; // cached statements now in use; false once dropped from the cache
    QHash<QString, QList<ColumnInfo>> columns_;
    std::vector<size_t> savepoints_; // undo-journal size at each open level
    std::vector<std::function<void()>> undo_;
    bool readOnly_ = false;
    int abandonedFrom_ = -1; // the lowest level whose work the engine lost after an error
    bool trustCleanClose_ = false;
    bool checkedEveryPage_ = false;
    bool damageSeen_ = false; // the engine found a damaged page since the file was opened
};

// One action that writes several rows happens whole or not at all: the
// changes become permanent on commit(); leaving the scope without commit()
// (an exception) rolls the database and the datasets' rows back. Scopes
// nest through savepoints.
class Transaction
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

} // namespace db
