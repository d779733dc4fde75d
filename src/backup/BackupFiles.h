#pragma once

#include "platform/os/FileCopy.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The rules of the database's backup copies, without widgets: names, and
// copies that are checked before they count.
namespace backup {

// The backup of a day: "Ostrel_2027-03-05.bkp".
QString backupNameOf(const QDate& day);
// What a restore writes, never the database the program opens.
inline const QString RestoredFileName = QStringLiteral("Dados_Ostrel.mdb");

// Why a name typed for a backup file is refused (empty, or holding a
// folder); empty when it is taken.
QString nameRefusal(const QString& name);

// Copies a database file whole, for a backup or a restore: the source must
// be complete (closed everywhere, nothing of it in a journal), and the copy
// must read back from the target's disk as it was read from the source
// before it takes the target's name; a copy that does not is removed. A
// source the program has not vouched for (any file but its own database as
// it left it at a clean close: a backup being restored, a file a crash or
// another program left) must also open with the password and pass the
// engine's integrity check, which an open of the program's own file would
// otherwise have made. Throws db::Error (os::CopyError, db::DatabaseError)
// saying what failed.
void copyDatabase(const QString& source, const QString& target, const QString& password, os::Overwrite overwrite,
                  const os::CopyProgress& progress = {});

// The automatic backup when the program closes: in ostrel.ini,
// [Backup] AoFechar=Sim turns it on and Manter=N keeps the last N copies
// (7 unless said otherwise).
struct ClosingBackupSettings
{
    static constexpr int DefaultKeep = 7;
    bool enabled = false;
    int keep = DefaultKeep;

    static ClosingBackupSettings load(const QString& iniPath);
};

// A closing's copy: "Ostrel_2027-03-05_18-30-12.bkp", so that the names sort
// as the copies were made and never meet a day's backup made by hand.
QString closingBackupName(const QDateTime& when);

// The names of the copies of either kind, suffix telling the kind ("bkp"
// of the file, "dump" of the server): a day's "Ostrel_2027-03-05.<suffix>",
// a closing's "Ostrel_2027-03-05_18-30-12.<suffix>".
QString dayCopyName(const QDate& day, const QString& suffix);
QString closingCopyName(const QDateTime& when, const QString& suffix);

// Removes the oldest closing copies of that suffix in folder beyond keep,
// the copy just made (kept, never removed) counting as the newest whatever
// the clock said. Backups made by hand have names no closing copy has.
void pruneClosingCopies(const QString& folder, const QString& kept, const QString& suffix, int keep);

// Copies database into folder under the closing name of now, then removes
// the oldest closing copies of that folder beyond keep (backups made by hand
// are never touched, nor the copy just made). Returns the new copy's path.
// Throws as copyDatabase.
QString makeClosingBackup(const QString& database, const QString& folder, const QString& password, int keep,
                          const QDateTime& now);

} // namespace backup
