#include "backup/BackupFiles.h"

#include "platform/db/engine/CleanClose.h"
#include "platform/db/engine/FileCheck.h"
#include "platform/db/engine/FileLock.h"
#include "platform/os/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace backup {

QString dayCopyName(const QDate& day, const QString& suffix)
{
    return QStringLiteral("Ostrel_") + day.toString(QStringLiteral("yyyy-MM-dd")) + u'.' + suffix;
}

QString closingCopyName(const QDateTime& when, const QString& suffix)
{
    return QStringLiteral("Ostrel_") + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + u'.' + suffix;
}

void pruneClosingCopies(const QString& folder, const QString& kept, const QString& suffix, int keep)
{
    const QRegularExpression closingName(QStringLiteral("^Ostrel_\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}\\.")
                                         + QRegularExpression::escape(suffix) + u'$');
    QStringList copies;
    for (const QString& file : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (file != kept && closingName.match(file).hasMatch())
            copies.append(file);
    }
    const qsizetype surplus = copies.size() - std::max(keep - 1, 0);
    for (qsizetype i = 0; i < surplus; ++i)
        QFile::remove(QDir(folder).filePath(copies[i]));
}

QString backupNameOf(const QDate& day)
{
    return dayCopyName(day, QStringLiteral("bkp"));
}

QString nameRefusal(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Informe o nome do arquivo de backup em \"Nome do Backup\".");
    if (trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\')) || trimmed == QLatin1String(".")
        || trimmed == QLatin1String(".."))
        return QStringLiteral("O \"Nome do Backup\" é só o nome do arquivo, sem pastas: a pasta do backup é a de \"Destino\".");
    return {};
}

void copyDatabase(const QString& source, const QString& target, const QString& password, os::Overwrite overwrite,
                  const os::CopyProgress& progress)
{
    // The source's lock, held while it is copied, keeps every other program
    // from opening the file (and writing to it) half-way through the copy.
    // A file on a medium that cannot take the lock cannot be written either.
    // (A missing source is told by the copy.)
    db::FileLock lock;
    try {
        if (QFileInfo(source).isFile())
            lock.acquire(source);
    } catch (const db::DatabaseError& e) {
        if (e.kind() != db::DatabaseError::Kind::ReadOnly)
            throw db::DatabaseError(e.kind(), QStringLiteral("A cópia não foi feita.\n\n") + e.message(), e.code());
    }
    db::requireWholeFile(source);
    // The copy is the source byte for byte (read back and compared): of the
    // program's own file, closed cleanly and untouched since, it is as whole
    // as the file its last open checked. Any other source is checked page by
    // page in its copy.
    const bool vouched = db::cleanClose::matches(source);
    os::copyFile(
        source, target, overwrite,
        [&](const QString& copy) {
            if (!vouched)
                db::checkDatabaseFile(copy, password);
        },
        progress);
}

ClosingBackupSettings ClosingBackupSettings::load(const QString& iniPath)
{
    ClosingBackupSettings s;
    const QString enabled = os::readSetting(iniPath, QStringLiteral("Backup"), QStringLiteral("AoFechar")).toLower();
    s.enabled = enabled == QLatin1String("sim") || enabled == QLatin1String("s") || enabled == QLatin1String("1")
        || enabled == QLatin1String("true");
    bool ok = false;
    const int keep = os::readSetting(iniPath, QStringLiteral("Backup"), QStringLiteral("Manter")).toInt(&ok);
    s.keep = ok && keep > 0 ? keep : DefaultKeep;
    return s;
}

QString closingBackupName(const QDateTime& when)
{
    return closingCopyName(when, QStringLiteral("bkp"));
}

QString makeClosingBackup(const QString& database, const QString& folder, const QString& password, int keep,
                          const QDateTime& now)
{
    const QString name = closingBackupName(now);
    const QString target = QDir(folder).filePath(name);
    // Two closings within one second: the later copy is the one to keep.
    copyDatabase(database, target, password, os::Overwrite::Yes);
    pruneClosingCopies(folder, name, QStringLiteral("bkp"), keep);
    return target;
}

} // namespace backup
