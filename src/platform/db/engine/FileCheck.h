#pragma once

#include <QString>

namespace db {

// Checks of a database file that is not open in this program, for copies
// of the whole file.

// A file with its write-ahead log or rollback journal beside it is open
// elsewhere or was not closed cleanly: committed rows may still be in that
// file, so a copy of the database file alone would miss them. Throws
// DatabaseError naming the file.
void requireWholeFile(const QString& path);

// Opens the file with the password, with every check of opening, and runs
// the engine's quick integrity check; closes it again. Throws DatabaseError
// with the engine's findings.
void checkDatabaseFile(const QString& path, const QString& password);

// The same on a copy that is only read (a backup to restore): opened to
// read only, with no lock and nothing written beside it. Throws
// DatabaseError: a wrong password, a foreign file, a damaged or cut one.
void checkDatabaseCopy(const QString& path, const QString& password);

// A read-only connection on a file in write-ahead-log mode makes the log
// and its index beside it and cannot remove them. Made before such a
// connection opens the file: when it goes, the empty log and the index the
// connection made are removed, so that the file is left as it was found.
class ReadOnlyTraces
{
public:
    explicit ReadOnlyTraces(const QString& path);
    ~ReadOnlyTraces();
    ReadOnlyTraces(const ReadOnlyTraces&) = delete;
    ReadOnlyTraces& operator=(const ReadOnlyTraces&) = delete;

private:
    QString log_;
    QString index_;
    bool hadLog_;
    bool hadIndex_;
};

} // namespace db
