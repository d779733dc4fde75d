/*
 * Checks whether a password opens an encrypted SQLite database file, and changes that password
 * without writing to the file in place. The change takes the lock, confirms the current password,
 * copies the file beside itself, gives the copy the new key, then reopens and checks it. Once the
 * copy is synced, a rename puts it under the file's name. A failure before that rename throws and
 * removes the copy, so the file keeps its current password.
 */
#include "platform/db/engine/Rekey.h"

#include "platform/db/engine/CipherKey.h"
#include "platform/db/engine/FileCheck.h"
#include "platform/db/engine/FileLock.h"
#include "platform/db/engine/TextSql.h"
#include "platform/db/values/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace db {
namespace {

using Kind = DatabaseError::Kind;

// Both the naming of a new copy and the search for left ones use this mark; they must agree, or
// copies left behind would not be found.
const char* const TemporaryMark = ".senha-";

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The text promises that the password is unchanged, so this may be called only while the rename
// has not succeeded.
[[noreturn]] void fail(Kind kind, const QString& text, int code = 0)
{
    throw DatabaseError(kind, QStringLiteral("A senha não foi alterada; o banco de dados continua com a senha atual.\n\n") + text, code);
}

// The copies a change killed halfway left beside the file, with their
// journals: never the file itself, which such a change does not write.
void removeLeftCopies(const QFileInfo& target)
{
    // For "dados.db" this looks for ".dados.db.senha-*", which also takes in the journals. The
    // leading dot makes the names hidden, hence QDir::Hidden. It must run under the file's lock,
    // or it could delete a copy that another change is still using.
    const QString prefix = QStringLiteral(".") + target.fileName() + QLatin1String(TemporaryMark);
    const QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
}

// A rename is recorded in the folder, not in the file, so syncing the file alone does not make the
// new name last through a power cut.
bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The file's bytes into a new file (0600) under temporary, synced.
void copyBytes(const QString& source, const QString& temporary)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        fail(Kind::Missing, QStringLiteral("Não foi possível ler o arquivo do banco de dados:\n") + nativePath(source), errno);
    // O_EXCL refuses a name that already exists instead of writing over it, and 0600 lets only the
    // owner read the copy.
    const int out = ::open(QFile::encodeName(temporary).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (out < 0) {
        // The error is kept before close(), which may change errno.
        const int error = errno;
        ::close(in);
        fail(Kind::NoPermission, QStringLiteral("Não foi possível gravar na pasta do banco de dados:\n")
                                     + nativePath(QFileInfo(source).absolutePath()), error);
    }
    char buffer[1 << 16];
    bool ok = true;
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            error = errno;
            break;
        }
        // write() may take fewer bytes than it is given, so the rest is sent again from where it
        // stopped; an interrupted call is simply repeated.
        for (ssize_t done = 0; done < got && ok;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                ok = false;
                error = errno;
            } else {
                done += put;
            }
        }
        if (!ok)
            break;
    }
    if (ok && ::fsync(out) != 0) {
        ok = false;
        error = errno;
    }
    ::close(in);
    // close() can be the first to report a failed write, but it does not replace an earlier error,
    // which is the one worth telling.
    if (::close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // A partial copy is left in place here; the caller's handler removes it.
    if (!ok)
        fail(error == ENOSPC ? Kind::DiskFull : Kind::IoError,
             QStringLiteral("Não foi possível copiar o arquivo do banco de dados na sua pasta (%1):\n%2")
                 .arg(QString::fromLocal8Bit(::strerror(error)), nativePath(QFileInfo(source).absolutePath())),
             error);
}

// An engine handle on a file, closed when it goes.
struct Handle
{
    sqlite3* db = nullptr;
    // SQLite usually hands out a handle even when opening fails, so it is closed in that case too;
    // closing a null one does nothing.
    ~Handle() { sqlite3_close_v2(db); }

    int open(const QString& path, int mode) { return sqlite3_open_v2(QFile::encodeName(path).constData(), &db, mode, nullptr); }
    int key(const QString& password)
    {
        const QByteArray bytes = password.toUtf8();
        // The engine does not check the key here: a wrong password shows only at the first read of
        // the file.
        return sqlite3_key(db, bytes.constData(), int(bytes.size()));
    }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // The first column of the first row as text, or empty; rc the engine's code.
    QString text(const char* sql, int& rc)
    {
        sqlite3_stmt* stmt = nullptr;
        QString value;
        rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                // The text belongs to the statement and is gone after sqlite3_finalize, so it is
                // copied now.
                if (const unsigned char* t = sqlite3_column_text(stmt, 0))
                    value = QString::fromUtf8(reinterpret_cast<const char*>(t));
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                // Both a row and the end of the rows become SQLITE_OK, so callers test one code;
                // an empty text with that code means no row, or a null or empty value.
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(stmt);
        return value;
    }
};

} // namespace

bool passwordOpens(const QString& path, const QString& password)
{
    if (password.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // The file is left as it was found.
    const ReadOnlyTraces traces(path);
    // The key is derived as the opening derives it (see CipherKey.h), in a
    // fraction of the engine's time; a file it does not open is given the
    // password itself, so that the verdict is the engine's.
    const auto opens = [&](bool derivedKey) {
        // Each try has a connection of its own, so the second does not inherit the key set by the
        // first.
        Handle h;
        if (h.open(path, SQLITE_OPEN_READONLY) != SQLITE_OK)
            return SQLITE_CANTOPEN;
        int rc = SQLITE_OK;
        QByteArray raw;
        if (derivedKey) {
            QByteArray bytes = password.toUtf8();
            raw = cipherKey::rawKeyText(path, bytes, h.text("PRAGMA cipher_version", rc).toLatin1());
            cipherKey::wipe(bytes);
            // When no key can be derived, the code is the one for a wrong key, which makes the
            // second try with the password itself follow.
            if (raw.isEmpty())
                return SQLITE_NOTADB;
            sqlite3_key(h.db, raw.constData(), int(raw.size()));
            cipherKey::wipe(raw);
        } else {
            h.key(password);
        }
        // Reading the schema makes the engine decrypt the first page; with a wrong key this ends
        // in SQLITE_NOTADB.
        h.text("SELECT count(*) FROM sqlite_master", rc);
        return rc;
    };
    int rc = opens(true);
    // Only a refused key is worth a second try; a file that cannot be opened or is busy gives
    // false at once.
    if (rc == SQLITE_NOTADB)
        rc = opens(false);
    return rc == SQLITE_OK;
}

void changeFilePassword(const QString& path, const QString& currentPassword, const QString& newPassword)
{
    if (newPassword.isEmpty())
        fail(Kind::NoPassword, QStringLiteral("A senha nova está vazia."));
    const QFileInfo target(path);
    if (!target.isFile())
        fail(Kind::Missing, QStringLiteral("O arquivo do banco de dados não foi encontrado:\n") + nativePath(path));
    // Declared at function level, the lock object lives until after the rename and the folder's
    // sync, not just during the copy.
    FileLock lock;
    lock.acquire(path); // names the program that has it open
    requireWholeFile(path);
    // This comes after the lock and before the new copy is made, whose name it would match.
    removeLeftCopies(target);
    if (!passwordOpens(path, currentPassword))
        fail(Kind::NotThisProgram, QStringLiteral("A senha atual não abre o arquivo do banco de dados:\n") + nativePath(path),
             SQLITE_NOTADB);

    // The copy must be in the file's own folder, since rename() replaces a file in one step only
    // within one file system. Twelve hexadecimal digits of a fresh UUID keep its name from meeting
    // another.
    const QString temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1String(TemporaryMark)
        + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const auto removeTemporary = [&] {
        // The empty suffix is the copy itself; the others are the files SQLite may put beside it.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(temporary + QLatin1String(suffix));
    };
    try {
        copyBytes(path, temporary);
        {
            // The inner block closes this handle before the copy is checked, so that the check
            // reads a file no longer being written.
            Handle copy;
            int rc = copy.open(temporary, SQLITE_OPEN_READWRITE);
            if (rc == SQLITE_OK)
                rc = copy.key(currentPassword);
            // The engine gives a new key only outside the write-ahead log.
            if (rc == SQLITE_OK)
                rc = copy.exec("PRAGMA journal_mode = DELETE");
            if (rc == SQLITE_OK) {
                const QByteArray bytes = newPassword.toUtf8();
                // The pages of the copy are encrypted again under the new key; the original is not
                // touched.
                rc = sqlite3_rekey(copy.db, bytes.constData(), int(bytes.size()));
            }
            if (rc != SQLITE_OK)
                fail(Kind::Sql, QStringLiteral("O programa do banco de dados recusou a senha nova (%1).")
                                    .arg(QString::fromUtf8(sqlite3_errstr(rc))),
                     rc);
        }
        {
            // A new handle with only the new password shows that the file as written opens with
            // it, which the handle that changed the key could not show.
            Handle check;
            int rc = check.open(temporary, SQLITE_OPEN_READONLY);
            if (rc == SQLITE_OK)
                rc = check.key(newPassword);
            // The name indexes are checked in the order they were built in.
            if (rc == SQLITE_OK)
                rc = registerTextFunctions(check.db);
            // The probe has its own code, so that its outcome does not replace rc; if it fails,
            // the order is not registered and the integrity check below still gives the verdict.
            int probe = SQLITE_OK;
            if (rc == SQLITE_OK && check.text("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%COLLATE NOCASE%'", probe).toInt() > 0)
                rc = registerTextOrderAsNocase(check.db);
            const QString verdict = rc == SQLITE_OK ? check.text("PRAGMA integrity_check", rc) : QString();
            // A sound file gives the single row "ok"; otherwise the first row names a problem and
            // goes into the message.
            if (rc != SQLITE_OK || verdict != QLatin1String("ok"))
                fail(Kind::Damaged, QStringLiteral("A cópia com a senha nova não passou na verificação (%1).")
                                        .arg(rc != SQLITE_OK ? QString::fromUtf8(sqlite3_errstr(rc)) : verdict),
                     rc);
        }
        // fsync() works on the file and not on what this descriptor wrote, so one opened for
        // reading serves. It must come before the rename, or a power cut could leave the file's
        // name on incomplete data.
        const int fd = ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!synced)
            fail(Kind::IoError, QStringLiteral("Não foi possível gravar a cópia com a senha nova no disco."));
        QFile::remove(temporary + QStringLiteral("-journal"));
        // The one step that changes the file: the copy takes its name whole.
        if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
            fail(Kind::IoError, QStringLiteral("Não foi possível pôr a cópia com a senha nova no lugar do arquivo (%1).")
                               .arg(QString::fromLocal8Bit(::strerror(errno))),
                 errno);
    } catch (...) {
        // Errors from the copying, the new key, the check and the rename all pass here, so none
        // leaves a copy behind; the original error then goes on to the caller.
        removeTemporary();
        throw;
    }
    // This stands outside the try because the new password already holds: fail() would now say
    // something untrue.
    syncFolder(target.absolutePath());
}

} // namespace db
