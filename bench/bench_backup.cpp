// Times a checked backup of the database file (whole-file copy to a
// temporary name, synced, read back from the disk and compared with what was
// read from the file, then renamed) against the raw work of a durable copy
// of the same file: a read/write loop with the C library and one fsync. The
// file is the program's own, as it leaves it at a clean close; a copy of a
// file it has not vouched for (a backup restored) is also opened with the
// password and quick_check'ed, and is timed on its own. Then the change
// of the file's password (a copy rekeyed, integrity_check'ed, synced and
// renamed over the file) against the raw engine's work of the same: the copy
// and sqlite3_rekey on it.
//
//   bench_backup [megabytes]     (default 100)

#include "BenchSupport.h"
#include "backup/BackupFiles.h"
#include "data/NewDatabase.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Rekey.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// With five timings medianMs sorts them and takes index 5 / 2 = 2, the third, so up to two slow
// runs leave the result alone.
constexpr int Runs = 5;

using bench::medianMs;

// Customers with long addresses until the file reaches the size asked.
void fill(const QString& path, const QString& password, qint64 bytes)
{
    // Opened and closed as the program does its own file.
    db::Connection c;
    c.setTrustCleanClose(true);
    c.open(path, password);
    while (QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size() < bytes) {
        db::Transaction t(c);
        c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                              "INSERT INTO Clientes (Nome, Endereco, Email, Fone) "
                              "SELECT printf('Cliente %06d', i), hex(randomblob(25)), hex(randomblob(20)), '(41) 3333-4444' FROM n"));
        t.commit();
    }
    c.close();
}

// The fsync falls inside the caller's timing, so the raw side also pays for reaching the disk. A
// failed open or a short write ends the benchmark.
void rawCopy(const QString& source, const QString& target)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY);
    const int out = ::open(QFile::encodeName(target).constData(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    if (in < 0 || out < 0) {
        std::perror("open");
        std::exit(1);
    }
    std::vector<char> buffer(1 << 20);
    for (ssize_t got; (got = ::read(in, buffer.data(), buffer.size())) > 0;) {
        if (::write(out, buffer.data(), size_t(got)) != got) {
            std::perror("write");
            std::exit(1);
        }
    }
    ::fsync(out);
    ::close(out);
    ::close(in);
}

// The raw side of a password change: the copy, then the engine's rekey.
void rawRekey(const QString& source, const QString& target, const QByteArray& from, const QByteArray& to)
{
    rawCopy(source, target);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_key(db, from.constData(), int(from.size())) != SQLITE_OK
        || sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_rekey(db, to.constData(), int(to.size())) != SQLITE_OK) {
        std::fprintf(stderr, "rekey: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;

    QTemporaryDir dir;
    const QString database = QDir(dir.path()).filePath(QStringLiteral("bd_Ostrel.mdb"));
    const QString password = QStringLiteral("bench");
    data::createDatabase(database, password);
    fill(database, password, megabytes * 1024 * 1024);
    const qint64 size = QFileInfo(database).size();

    std::vector<double> checked, unchecked, raw, restored;
    for (int run = 0; run < Runs; ++run) {
        const QString target = QDir(dir.path()).filePath(QStringLiteral("Ostrel_%1.bkp").arg(run));
        QElapsedTimer timer;
        timer.start();
        try {
            backup::copyDatabase(database, target, password, os::Overwrite::Yes);
        } catch (const db::Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
        checked.push_back(double(timer.nsecsElapsed()) / 1e6);
        QFile::remove(target);

        timer.restart();
        os::copyFile(database, target, os::Overwrite::Yes);
        unchecked.push_back(double(timer.nsecsElapsed()) / 1e6);
        QFile::remove(target);

        // A restore: the backup is no file the program vouched for.
        const QString restoredFile = QDir(dir.path()).filePath(QStringLiteral("Dados_Ostrel_%1.mdb").arg(run));
        QFile::copy(database, target);
        timer.restart();
        backup::copyDatabase(target, restoredFile, password, os::Overwrite::Yes);
        restored.push_back(double(timer.nsecsElapsed()) / 1e6);
        QFile::remove(target);
        QFile::remove(restoredFile);

        const QString plain = QDir(dir.path()).filePath(QStringLiteral("copia_%1.bin").arg(run));
        timer.restart();
        rawCopy(database, plain);
        raw.push_back(double(timer.nsecsElapsed()) / 1e6);
        QFile::remove(plain);
    }
    const double c = medianMs(checked), r = medianMs(raw);
    std::printf("backup of a %.1f MB database (median of %d)\n", double(size) / (1024 * 1024), Runs);
    std::printf("  checked copy: %9.1f ms\n  of which the copy alone (temporary name, sync, read back, rename): %.1f ms\n"
                "  raw copy:     %9.1f ms\n  a restore (the engine's check as well): %.1f ms\n",
                c, medianMs(unchecked), r, medianMs(restored));
    std::printf("backup copy: %.2f x raw\n", c / r);
    std::printf("restore copy: %.2f x raw\n", medianMs(restored) / r);

    // The password's change, back and forth.
    std::vector<double> changed, rekeyed;
    QString current = password;
    for (int run = 0; run < 3; ++run) {
        const QString next = QStringLiteral("bench %1").arg(run);
        QElapsedTimer timer;
        timer.start();
        try {
            db::changeFilePassword(database, current, next);
        } catch (const db::Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
        changed.push_back(double(timer.nsecsElapsed()) / 1e6);
        const QString plain = QDir(dir.path()).filePath(QStringLiteral("rekey_%1.bin").arg(run));
        timer.restart();
        rawRekey(database, plain, next.toUtf8(), current.toUtf8());
        rekeyed.push_back(double(timer.nsecsElapsed()) / 1e6);
        QFile::remove(plain);
        QFile::remove(plain + QStringLiteral("-journal"));
        current = next;
    }
    const double k = medianMs(changed), kr = medianMs(rekeyed);
    std::printf("  password change (copy, rekey, integrity_check, rename): %9.1f ms\n  raw copy and rekey: %9.1f ms\n", k, kr);
    std::printf("password change: %.2f x raw\n", k / kr);
    return 0;
}
