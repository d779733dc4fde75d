#pragma once

#include "platform/os/FileCopy.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {
struct ServerSettings;
}

// Backups of a database on a PostgreSQL server, made by the server's own
// tools: pg_dump in its custom format, of the server's major version
// (Debian's postgresql-client-N puts it in /usr/lib/postgresql/N/bin), and
// pg_restore. The tools are given their arguments as a list, never through
// a shell, and the connection (password included) through their
// environment, never on their command line.
namespace backup {

// The backup of a day: "Ostrel_2027-03-05.dump"; of a closing,
// "Ostrel_2027-03-05_18-30-12.dump".
QString serverBackupNameOf(const QDate& day);
QString serverClosingBackupName(const QDateTime& when);

// Dumps the server's database into target: written under a temporary name
// beside it (readable by its owner only), synced, read back whole by
// pg_restore --list, and only then put under its name (over an earlier
// file with Overwrite::Yes). Throws db::Error saying what failed; a failed
// backup leaves an earlier file of the name as it was.
void dumpServerDatabase(const db::ServerSettings& server, const QString& target, os::Overwrite overwrite);

// Loads a backup made by dumpServerDatabase into the server's database
// named database, which must exist and hold no table (a database with
// tables is refused untouched). One transaction: a failure leaves it empty.
// Throws db::Error.
void restoreServerDatabase(const db::ServerSettings& server, const QString& dump, const QString& database);

// The database a restore on the screen loads into: "<Nome>_restaurado",
// which the administrator makes, empty; the database in use is never
// written by a restore.
QString restoredDatabaseName(const db::ServerSettings& server);

// The closing's backup of a server (ClosingBackup), as makeClosingBackup
// does for the file: the copy of now, and the closing copies beyond keep
// removed. Returns the new copy's path.
QString makeServerClosingBackup(const db::ServerSettings& server, const QString& folder, int keep, const QDateTime& now);

} // namespace backup
