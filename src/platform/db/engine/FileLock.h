#pragma once

#include <QDateTime>
#include <QString>

namespace db {

// One program per database file. While a program has the file open it holds
// an operating-system lock on a small file beside it (bd_Ostrel.mdb.lock),
// which also reaches other machines on a shared folder where the file
// system supports locks, and writes into it who holds it and since when,
// for the message the next program shows.
//
// A lock whose holder is gone is taken over without asking: the system
// releases a crashed program's lock by itself, and a record left on this
// machine by a process that no longer runs is stale too. On a file system
// without locks the record alone keeps a second program out.
class FileLock
{
public:
    struct Holder
    {
        QString user;
        QString host;
        qint64 pid = 0;
        QDateTime since;
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock of the database file at databasePath; throws
    // DatabaseError (Kind::InUse) naming the holder when another program
    // has it.
    void acquire(const QString& databasePath);
    // Lets go and removes the lock file.
    void release();
    bool isHeld() const { return fd_ >= 0; }

    static QString lockPathOf(const QString& databasePath);
    // This process as a holder.
    static Holder thisProcess();

private:
    int fd_ = -1;
    QString lockPath_;
};

} // namespace db
