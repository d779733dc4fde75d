/*
 * Reads what the copy needs while the connection is open, closes it, and only then writes a server
 * dump or a file copy. Each return leaves the connection closed, and a db::Error ends as a message
 * instead of reaching the caller.
 */
#include "backup/ClosingBackup.h"

#include "backup/BackupFiles.h"
#include "backup/ServerBackup.h"
#include "data/Dados.h"
#include "platform/ui/Messages.h"

void closeWithBackup(TTab& tab, const QString& iniPath, const QDateTime& now)
{
    const backup::ClosingBackupSettings settings = backup::ClosingBackupSettings::load(iniPath);
    // Without an open database there is nothing of this session to keep.
    if (!settings.enabled || !tab.ADOConnection1->isOpen()) {
        tab.ADOConnection1->close();
        return;
    }
    // Kept in locals because both are still needed after the close.
    const bool onServer = tab.ADOConnection1->isServer();
    const QString database = tab.ADOConnection1->path();
    QString folder;
    try {
        folder = tab.ADOConnection1->scalar(QStringLiteral("SELECT BackupDest FROM Ostrel ORDER BY Cod LIMIT 1")).toText();
    } catch (const db::Error& e) {
        tab.ADOConnection1->close();
        ui::messages().error(QStringLiteral("O backup automático não foi feito.\n\n") + e.message());
        return;
    }
    // A whole-file copy is complete only once the connection is closed.
    tab.ADOConnection1->close();
    // A folder of spaces alone counts as none; any other text is passed on untrimmed.
    if (folder.trimmed().isEmpty()) {
        ui::messages().warning(QStringLiteral("O backup automático não foi feito: escolha a pasta de destino na tela de Backup."));
        return;
    }
    try {
        // For file copies, keep includes the new one: with 7 and nine older closing copies, the
        // three oldest are removed.
        if (onServer)
            backup::makeServerClosingBackup(tab.settings().server, folder, settings.keep, now);
        else
            backup::makeClosingBackup(database, folder, tab.settings().password, settings.keep, now);
    } catch (const db::Error& e) {
        ui::messages().error(QStringLiteral("O backup automático não foi feito.\n\n") + e.message());
    }
}
