#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <sys/stat.h>

// Reading and writing whole files, and their Unix permissions, for tests
// that check what the program leaves on disk.

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline unsigned unixMode(const QString& path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Lets new files be created readable by everyone, for one scope, so that a
// test sees the program restrict them itself.
struct OpenUmask
{
    mode_t previous = ::umask(0);
    ~OpenUmask() { ::umask(previous); }
};
