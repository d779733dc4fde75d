/*
 * Turns what stat() reports about a database file into a short text and keeps it in a second file
 * beside it. stamp() writes that text, while matches() builds it afresh and compares the two byte
 * for byte. Nothing is held in memory, so the order of calls matters: stamp() belongs after the
 * last write to the database, forget() before the next one.
 */
#include "platform/db/engine/CleanClose.h"

#include <QByteArray>
#include <QFile>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::cleanClose {
namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// The record of the file as the system describes it now; empty when it
// cannot be described.
QByteArray recordOf(const QString& databasePath)
{
    struct stat s{};
    if (::stat(encoded(databasePath).constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return {};
    // Nanoseconds are padded to nine digits, so 7 s and 42 ns read "7.000000042".
    return QStringLiteral("Ostrel\ntamanho=%1\ndispositivo=%2\ninode=%3\nmodificado=%4.%5\nalterado=%6.%7\n")
        .arg(qint64(s.st_size))
        .arg(quint64(s.st_dev))
        .arg(quint64(s.st_ino))
        .arg(qint64(s.st_mtim.tv_sec))
        .arg(qint64(s.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'))
        .arg(qint64(s.st_ctim.tv_sec))
        .arg(qint64(s.st_ctim.tv_nsec), 9, 10, QLatin1Char('0'))
        .toUtf8();
}

} // namespace

QString stampPathOf(const QString& databasePath)
{
    return databasePath + QStringLiteral(".ok");
}

bool matches(const QString& databasePath)
{
    QFile stamp(stampPathOf(databasePath));
    if (!stamp.open(QIODevice::ReadOnly))
        return false;
    const QByteArray now = recordOf(databasePath);
    // A database that cannot be described gives an empty record, which an empty stamp would
    // otherwise equal.
    return !now.isEmpty() && stamp.read(4096) == now;
}

void stamp(const QString& databasePath)
{
    const QByteArray record = recordOf(databasePath);
    if (record.isEmpty())
        return;
    // Written whole under a temporary name, then renamed: a stamp is either
    // all there or not at all.
    const QString target = stampPathOf(databasePath);
    const QString temporary = target + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const int fd = ::open(encoded(temporary).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // The write and the close are separate statements so that the descriptor is closed even after
    // a failed or short write.
    const bool written = ::write(fd, record.constData(), size_t(record.size())) == record.size();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(encoded(temporary).constData(), encoded(target).constData()) != 0)
        ::unlink(encoded(temporary).constData());
}

void forget(const QString& databasePath)
{
    ::unlink(encoded(stampPathOf(databasePath)).constData());
}

} // namespace db::cleanClose
