#include "platform/os/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xxhash.h>

namespace os {

bool ownerOnly(QFileDevice& file)
{
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

namespace {

using Kind = CopyError::Kind;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Groups more coarsely than writeFailureText: EFBIG counts as NoSpace here but has its own
// sentence there, and EIO falls to the default. A new case should be weighed in both switches, or
// kind and text drift apart.
Kind kindOfWriteFailure(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Kind::NoSpace;
    case EACCES:
    case EPERM:
        return Kind::NoPermission;
    case EROFS:
        return Kind::ReadOnly;
    case ENOENT:
    case ENOTDIR:
        return Kind::FolderMissing;
    case EEXIST:
    case EISDIR:
    case ENOTEMPTY:
        return Kind::TargetExists;
    default:
        return Kind::Io;
    }
}

// A file descriptor that is closed when it goes.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Closes now, reporting what close() says (a delayed write error).
    bool close()
    {
        const int rc = ::close(fd);
        // Forgotten even when close() failed: the number may soon belong to another open file, so
        // the destructor must not close it again.
        fd = -1;
        return rc == 0;
    }
};

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // write() may take less than it was offered: of 1000 bytes, 600 taken leave 400 for the
        // next round. On false, errno still holds the cause for the caller.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

// The copy as it is being made, under its temporary name: removed unless
// it was put in place.
class TemporaryCopy
{
public:
    explicit TemporaryCopy(QString path)
        : path_(std::move(path))
    {
    }
    ~TemporaryCopy()
    {
        if (!placed_)
            ::unlink(encoded(path_).constData());
    }
    const QString& path() const { return path_; }
    void placed() { placed_ = true; }

private:
    QString path_;
    bool placed_ = false;
};

// A hash of a file's bytes as they are read, block by block.
class ReadHash
{
public:
    ReadHash() : state_(XXH3_createState()) { XXH3_128bits_reset(state_); }
    ~ReadHash() { XXH3_freeState(state_); }
    ReadHash(const ReadHash&) = delete;
    ReadHash& operator=(const ReadHash&) = delete;
    void add(const char* data, size_t size)
    {
        XXH3_128bits_update(state_, data, size);
        bytes_ += qint64(size);
    }
    bool operator==(const ReadHash& other) const
    {
        return bytes_ == other.bytes_ && XXH128_isEqual(XXH3_128bits_digest(state_), XXH3_128bits_digest(other.state_));
    }
    qint64 bytes() const { return bytes_; }

private:
    XXH3_state_t* state_;
    qint64 bytes_ = 0;
};

// Reads the copy back into hash: from the disk, not from what the system
// still keeps of it in memory (asked to let that go first), so that what
// the medium holds is what is compared. Returns errno on a failure to read.
int readBack(const QString& path, std::vector<char>& buffer, ReadHash& hash, qint64 doneBefore, qint64 total,
             const CopyProgress& progress)
{
    Descriptor in;
    in.fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0)
        return errno;
    ::posix_fadvise(in.fd, 0, 0, POSIX_FADV_DONTNEED);
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        hash.add(buffer.data(), size_t(got));
        if (progress)
            progress(doneBefore + hash.bytes(), total);
    }
}

// The target's folder holds the new name for good only once the folder
// itself is synced; a file system that cannot sync folders has nothing to
// lose by it.
void syncFolder(const QString& folder)
{
    // Failures are not reported: the copy already has its final name, and an error now would say
    // that nothing was copied.
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// The texts are spliced into "A cópia não foi feita: %1.", hence the lower case and the missing
// full stop.
QString writeFailureText(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("não há espaço livre no disco de destino");
    case EFBIG:
        return QStringLiteral("o arquivo é grande demais para o disco de destino");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão para gravar na pasta de destino");
    case EROFS:
        return QStringLiteral("o disco de destino só permite leitura");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("a pasta de destino não existe mais");
    case EEXIST:
    case EISDIR:
    case ENOTEMPTY:
        return QStringLiteral("já existe uma pasta ou arquivo com o nome do destino");
    case EIO:
        return QStringLiteral("erro de gravação no disco de destino");
    default:
        return QStringLiteral("erro ao gravar no destino (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

void copyFile(const QString& source, const QString& target, Overwrite overwrite,
              const std::function<void(const QString& copy)>& check, const CopyProgress& progress)
{
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    const bool hadTarget = targetInfo.exists();
    const auto fail = [&](Kind kind, const QString& reason, const QString& where, int error = 0) {
        QString message = QStringLiteral("A cópia não foi feita: %1.\n%2").arg(reason, QDir::toNativeSeparators(where));
        if (hadTarget && targetInfo.isFile())
            message += QStringLiteral("\n\nO arquivo que já existia com esse nome não foi alterado.");
        throw CopyError(kind, message, error);
    };
    const auto failWriting = [&](int error) { fail(kindOfWriteFailure(error), writeFailureText(error), folder, error); };

    const QFileInfo sourceInfo(source);
    if (source.isEmpty() || !sourceInfo.exists())
        fail(Kind::SourceMissing, QStringLiteral("o arquivo de origem não foi encontrado"), source);
    if (!sourceInfo.isFile())
        fail(Kind::SourceUnusable, QStringLiteral("a origem não é um arquivo"), source);
    Descriptor in;
    in.fd = ::open(encoded(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) {
        const int error = errno;
        fail(Kind::SourceUnusable, QStringLiteral("não foi possível ler o arquivo de origem (%1)")
                                       .arg(QString::fromLocal8Bit(std::strerror(error))), source, error);
    }

    struct stat folderStat{};
    if (::stat(encoded(folder).constData(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode))
        fail(Kind::FolderMissing, QStringLiteral("a pasta de destino não existe"), folder, errno);
    if (hadTarget && !targetInfo.isFile())
        fail(Kind::TargetExists, QStringLiteral("já existe uma pasta com o nome do arquivo de destino"), target);
    if (hadTarget && overwrite == Overwrite::No)
        fail(Kind::TargetExists, QStringLiteral("o arquivo de destino já existe"), target);

    // Hidden beside the target, readable by the owner only from its first
    // byte, whatever the umask.
    TemporaryCopy copy(folder + QStringLiteral("/.") + targetInfo.fileName() + QLatin1Char('.')
                       + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp"));
    Descriptor out;
    out.fd = ::open(encoded(copy.path()).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (out.fd < 0)
        failWriting(errno);
    if (::fchmod(out.fd, 0600) != 0)
        failWriting(errno);

    // Both passes, the copy and its reading back, make the whole of a
    // progress bar.
    struct stat sourceStat{};
    const qint64 total = ::fstat(in.fd, &sourceStat) == 0 ? 2 * qint64(sourceStat.st_size) : 0;
    std::vector<char> buffer(1 << 20);
    ReadHash read;
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            fail(Kind::Io, QStringLiteral("erro ao ler o arquivo de origem (%1)").arg(QString::fromLocal8Bit(std::strerror(error))),
                 source, error);
        }
        if (got == 0)
            break;
        read.add(buffer.data(), size_t(got));
        if (!writeAll(out.fd, buffer.data(), size_t(got)))
            failWriting(errno);
        if (progress)
            progress(read.bytes(), std::max(total, 2 * read.bytes()));
    }
    if (::fsync(out.fd) != 0)
        failWriting(errno);
    if (!out.close())
        failWriting(errno);

    // What the target's disk gives back must be what was read from the
    // source.
    ReadHash written;
    if (const int error = readBack(copy.path(), buffer, written, read.bytes(), 2 * read.bytes(), progress); error != 0)
        fail(Kind::CheckFailed,
             QStringLiteral("a cópia não pôde ser lida de volta do disco de destino (%1) e foi apagada")
                 .arg(QString::fromLocal8Bit(std::strerror(error))),
             target, error);
    if (!(written == read))
        fail(Kind::CheckFailed,
             QStringLiteral("a cópia lida de volta do disco de destino não é igual ao original (o disco pode estar com "
                            "defeito) e foi apagada"),
             target);

    if (check) {
        // The check's words name the file by its temporary name, which the
        // operator never sees: they get the target's.
        const auto refused = [&](QString reason) {
            reason.replace(QDir::toNativeSeparators(copy.path()), QDir::toNativeSeparators(target));
            fail(Kind::CheckFailed, QStringLiteral("a cópia não passou na conferência e foi apagada (%1)").arg(reason), target);
        };
        try {
            check(copy.path());
        } catch (const db::Error& e) {
            refused(e.message());
        } catch (const std::exception& e) {
            refused(QString::fromUtf8(e.what()));
        }
    }

    if (overwrite == Overwrite::Yes) {
        if (::rename(encoded(copy.path()).constData(), encoded(target).constData()) != 0)
            failWriting(errno);
    } else {
        // link() never replaces a file that appeared meanwhile. File systems
        // without links (those of most memory sticks) get a rename after a
        // last look.
        if (::link(encoded(copy.path()).constData(), encoded(target).constData()) == 0) {
            ::unlink(encoded(copy.path()).constData());
        } else {
            const int error = errno;
            if (error == EEXIST || QFileInfo::exists(target))
                fail(Kind::TargetExists, QStringLiteral("o arquivo de destino já existe"), target, EEXIST);
            if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != EMLINK && error != ENOSYS)
                failWriting(error);
            if (::rename(encoded(copy.path()).constData(), encoded(target).constData()) != 0)
                failWriting(errno);
        }
    }
    copy.placed();
    syncFolder(folder);
}

} // namespace os
