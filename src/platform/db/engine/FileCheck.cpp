/*
 * Checks database files that are to be copied or restored. One check looks for leftover journal
 * files by name alone; the others open the database through a Connection and run SQLite's
 * quick_check. The checks do not call one another, so a caller who needs both must make both
 * calls. For a read-only copy, ReadOnlyTraces surrounds the connection's whole life.
 */
#include "platform/db/engine/FileCheck.h"

#include "platform/db/engine/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace db {

void requireWholeFile(const QString& path)
{
    // Existence is enough to refuse, even for an empty companion; the first one found is named in
    // the error.
    for (const char* suffix : {"-wal", "-journal"}) {
        const QString companion = path + QLatin1String(suffix);
        if (QFileInfo::exists(companion))
            throw DatabaseError(DatabaseError::Kind::Sql,
                                QStringLiteral("O banco de dados está aberto em outro programa, ou não foi fechado por completo: "
                                               "as últimas alterações ainda estão no arquivo\n%1\n"
                                               "e uma cópia sem ele ficaria incompleta. Feche o programa que usa o banco de dados "
                                               "(ou abra e feche o Ostrel sobre ele) e tente de novo.")
                                    .arg(QDir::toNativeSeparators(companion)));
    }
}

namespace {

// Opens the file as access says, runs the engine's quick integrity check
// and closes it again; throws DatabaseError with its findings.
void quickCheck(const QString& path, const QString& password, Connection::Access access)
{
    QStringList problems;
    {
        Connection connection;
        connection.open(path, password, {}, access);
        {
            // The inner block destroys the statement before the connection is closed.
            Statement check = connection.prepare(QStringLiteral("PRAGMA quick_check"), false);
            // Keeps at most five findings, so a badly damaged file does not flood the message.
            while (check.step() && problems.size() < 5)
                problems.append(check.textAt(0));
        }
        connection.close();
    }
    // A sound file gives exactly one row, "ok". Anything else counts as damage, including no rows
    // at all.
    if (problems != QStringList{QStringLiteral("ok")})
        throw DatabaseError(DatabaseError::Kind::Damaged,
                            QStringLiteral("O arquivo do banco de dados está danificado: %1").arg(problems.join(QStringLiteral("; "))));
}

} // namespace

void checkDatabaseFile(const QString& path, const QString& password)
{
    quickCheck(path, password, Connection::Access::Write);
}

void checkDatabaseCopy(const QString& path, const QString& password)
{
    // Declared before the check so that it is destroyed after the connection has closed, also when
    // quickCheck throws.
    const ReadOnlyTraces traces(path);
    quickCheck(path, password, Connection::Access::ReadOnly);
}

// The existence tests read log_ and index_, so those members must stay declared before the flags.
ReadOnlyTraces::ReadOnlyTraces(const QString& path)
    : log_(path + QStringLiteral("-wal"))
    , index_(path + QStringLiteral("-shm"))
    , hadLog_(QFileInfo::exists(log_))
    , hadIndex_(QFileInfo::exists(index_))
{
}

ReadOnlyTraces::~ReadOnlyTraces()
{
    // A log with content is kept, since it may hold committed rows.
    if (!hadLog_ && QFileInfo(log_).size() == 0)
        QFile::remove(log_);
    // Runs after the log's removal: while a log remains, its index stays too.
    if (!hadIndex_ && !QFileInfo::exists(log_))
        QFile::remove(index_);
}

} // namespace db
