#pragma once

#include <QString>
#include <QTemporaryDir>

// A folder of its own for one test, removed with it. Its path holds a blank
// and accented letters, so that every test also proves such paths work.
class TempDir
{
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};
