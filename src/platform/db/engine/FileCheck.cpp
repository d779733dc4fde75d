#include "platform/db/engine/FileCheck.h"

#include "platform/db/engine/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace db {

void requireWholeFile(const QString& path)
{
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

void checkDatabaseFile(const QString& path, const QString& password)
{
    Connection connection;
    connection.open(path, password);
    QStringList problems;
    {
        Statement check = connection.prepare(QStringLiteral("PRAGMA quick_check"), false);
        while (check.step() && problems.size() < 5)
            problems.append(check.textAt(0));
    }
    connection.close();
    if (problems != QStringList{QStringLiteral("ok")})
        throw DatabaseError(DatabaseError::Kind::Damaged,
                            QStringLiteral("O arquivo do banco de dados está danificado: %1").arg(problems.join(QStringLiteral("; "))));
}

void checkDatabaseCopy(const QString& path, const QString& password)
{
    // The read-only connection makes the log and its index beside a file in
    // write-ahead-log mode and cannot remove them: those it made go.
    const QString log = path + QStringLiteral("-wal");
    const QString index = path + QStringLiteral("-shm");
    const bool hadLog = QFileInfo::exists(log);
    const bool hadIndex = QFileInfo::exists(index);
    const auto tidy = [&] {
        if (!hadLog && QFileInfo(log).size() == 0)
            QFile::remove(log);
        if (!hadIndex && !QFileInfo::exists(log))
            QFile::remove(index);
    };
    QStringList problems;
    try {
        Connection connection;
        connection.open(path, password, {}, Connection::Access::ReadOnly);
        {
            Statement check = connection.prepare(QStringLiteral("PRAGMA quick_check"), false);
            while (check.step() && problems.size() < 5)
                problems.append(check.textAt(0));
        }
        connection.close();
    } catch (...) {
        tidy();
        throw;
    }
    tidy();
    if (problems != QStringList{QStringLiteral("ok")})
        throw DatabaseError(DatabaseError::Kind::Damaged,
                            QStringLiteral("O arquivo do banco de dados está danificado: %1").arg(problems.join(QStringLiteral("; "))));
}

} // namespace db
