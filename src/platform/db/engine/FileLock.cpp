#include "platform/db/engine/FileLock.h"

#include "platform/db/values/Errors.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

enum class Outcome { Locked, HeldElsewhere, Unsupported };

// An open-file-description lock belongs to this open file, not to the
// process: a second connection of the same process is kept out too, and
// closing some other descriptor of the file does not drop it. Systems
// without it get the classic process lock.
Outcome lockWhole(int fd)
{
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return Outcome::Locked;
    if (errno != EINVAL)
        return errno == EAGAIN || errno == EACCES ? Outcome::HeldElsewhere : Outcome::Unsupported;
#endif
    if (::fcntl(fd, F_SETLK, &lock) == 0)
        return Outcome::Locked;
    return errno == EAGAIN || errno == EACCES ? Outcome::HeldElsewhere : Outcome::Unsupported;
}

// The file under the name is still the one that was opened and locked: a
// holder removes it when it lets go, and a stale one is replaced.
bool stillNamed(int fd, const QString& path)
{
    struct stat opened{}, named{};
    return ::fstat(fd, &opened) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

QByteArray recordOf(const FileLock::Holder& h)
{
    return QStringLiteral("Ostrel\nusuario=%1\nmaquina=%2\nprocesso=%3\ndesde=%4\n")
        .arg(h.user, h.host)
        .arg(h.pid)
        .arg(h.since.toString(Qt::ISODate))
        .toUtf8();
}

FileLock::Holder readRecord(int fd)
{
    QByteArray bytes(4096, '\0');
    const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
    bytes.truncate(n > 0 ? n : 0);
    FileLock::Holder h;
    for (const QString& line : QString::fromUtf8(bytes).split(u'\n')) {
        const QString value = line.section(u'=', 1);
        if (line.startsWith(QLatin1String("usuario=")))
            h.user = value;
        else if (line.startsWith(QLatin1String("maquina=")))
            h.host = value;
        else if (line.startsWith(QLatin1String("processo=")))
            h.pid = value.toLongLong();
        else if (line.startsWith(QLatin1String("desde=")))
            h.since = QDateTime::fromString(value, Qt::ISODate);
    }
    return h;
}

bool writeRecord(int fd)
{
    const QByteArray record = recordOf(FileLock::thisProcess());
    return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, record.constData(), size_t(record.size()), 0) == record.size();
}

// A record of this machine whose process is gone.
bool isStale(const FileLock::Holder& h)
{
    if (h.pid <= 0 || h.host != QSysInfo::machineHostName())
        return false;
    return ::kill(pid_t(h.pid), 0) != 0 && errno == ESRCH;
}

[[noreturn]] void refuse(const QString& databasePath, const FileLock::Holder& h)
{
    QString who;
    if (h.pid > 0) {
        who = QStringLiteral("Está aberto por %1@%2 (processo %3)").arg(h.user, h.host).arg(h.pid);
        if (h.since.isValid())
            who += QStringLiteral(" desde %1").arg(h.since.toLocalTime().toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm")));
        who += u'.';
    } else {
        who = QStringLiteral("Outro programa o está abrindo neste momento.");
    }
    throw DatabaseError(DatabaseError::Kind::InUse,
                        QStringLiteral("O banco de dados já está aberto em outro programa e não foi aberto aqui:\n%1\n\n%2\n"
                                       "Feche o programa nesse computador e abra este de novo.")
                            .arg(QDir::toNativeSeparators(databasePath), who));
}

} // namespace

FileLock::~FileLock()
{
    release();
}

QString FileLock::lockPathOf(const QString& databasePath)
{
    return databasePath + QStringLiteral(".lock");
}

FileLock::Holder FileLock::thisProcess()
{
    Holder h;
    if (const passwd* pw = ::getpwuid(::geteuid()))
        h.user = QString::fromLocal8Bit(pw->pw_name);
    else
        h.user = QString::number(::geteuid());
    h.host = QSysInfo::machineHostName();
    h.pid = ::getpid();
    h.since = QDateTime::currentDateTimeUtc();
    return h;
}

void FileLock::acquire(const QString& databasePath)
{
    release();
    const QString lockPath = lockPathOf(databasePath);
    const QByteArray name = QFile::encodeName(lockPath);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            const bool denied = errno == EACCES || errno == EPERM || errno == EROFS;
            throw DatabaseError(denied ? DatabaseError::Kind::ReadOnly : DatabaseError::Kind::Sql,
                                QStringLiteral("Não foi possível criar o arquivo de trava do banco de dados (%1):\n%2")
                                    .arg(QString::fromLocal8Bit(::strerror(errno)), QDir::toNativeSeparators(lockPath)));
        }
        const Outcome outcome = lockWhole(fd);
        if (outcome == Outcome::HeldElsewhere) {
            Holder holder = readRecord(fd);
            // A holder that is just starting has not written its record yet.
            for (int wait = 0; holder.pid == 0 && wait < 10; ++wait) {
                QThread::msleep(20);
                holder = readRecord(fd);
            }
            if (isStale(holder)) {
                // Something outlived the holder with the lock (a process it
                // started): this file is given up for a new one.
                ::unlink(name.constData());
                ::close(fd);
                continue;
            }
            ::close(fd);
            refuse(databasePath, holder);
        }
        if (outcome == Outcome::Unsupported) {
            const Holder holder = readRecord(fd);
            if (holder.pid > 0 && !isStale(holder)) {
                ::close(fd);
                refuse(databasePath, holder);
            }
        }
        if (!stillNamed(fd, lockPath)) {
            ::close(fd);
            continue;
        }
        if (!writeRecord(fd)) {
            const int error = errno;
            ::unlink(name.constData());
            ::close(fd);
            errno = error;
            throw DatabaseError(error == ENOSPC ? DatabaseError::Kind::DiskFull : DatabaseError::Kind::Sql,
                                QStringLiteral("Não foi possível gravar o arquivo de trava do banco de dados (%1):\n%2")
                                    .arg(QString::fromLocal8Bit(::strerror(errno)), QDir::toNativeSeparators(lockPath)));
        }
        fd_ = fd;
        lockPath_ = lockPath;
        return;
    }
    refuse(databasePath, {});
}

void FileLock::release()
{
    if (fd_ < 0)
        return;
    // Removed while still locked, so that nobody takes a lock on a file that
    // is about to lose its name.
    ::unlink(QFile::encodeName(lockPath_).constData());
    ::close(fd_);
    fd_ = -1;
    lockPath_.clear();
}

} // namespace db
