/*
 * Makes the day's backup as a server dump when a server is set, otherwise as a file copy, and
 * returns its absolute path; errors pass to the caller.
 */
#include "backup/CommandBackup.h"

#include "backup/BackupFiles.h"
#include "backup/ServerBackup.h"
#include "platform/os/Settings.h"

#include <QDir>

namespace backup {

QString backupInto(const os::DatabaseSettings& settings, const QString& folder, const QDate& today)
{
    const QDir into(folder);
    if (settings.server.isSet()) {
        const QString target = into.absoluteFilePath(serverBackupNameOf(today));
        dumpServerDatabase(settings.server, target, os::Overwrite::Yes);
        return target;
    }
    const QString target = into.absoluteFilePath(backupNameOf(today));
    // The name holds only the date, so a second run that day replaces the first copy.
    copyDatabase(settings.databasePath(), target, settings.password, os::Overwrite::Yes);
    return target;
}

} // namespace backup
