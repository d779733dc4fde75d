#pragma once

#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>

// A small file system of its own (tmpfs), to see what a full disk does.
// Mounting needs the rights of the system's administrator: where they are
// missing, mounted() is false and the test skips itself.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes)
        : path_(dir_.file(QStringLiteral("disco")))
    {
        QDir().mkpath(path_);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        mounted_ = ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return path_; }
    QString file(const QString& name) const { return QDir(path_).filePath(name); }

private:
    TempDir dir_;
    QString path_;
    bool mounted_ = false;
};
