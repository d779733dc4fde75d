#pragma once

#include "platform/db/engine/Connection.h"
#include "support/TempDir.h"

#include <QStringList>

// A fresh encrypted database in a folder of its own, built from the given
// statements and opened on connection.
class TestDatabase
{
public:
    explicit TestDatabase(const QStringList& statements, const QString& password = QStringLiteral("senha 'teste' ção"));
    ~TestDatabase();

    db::Connection connection;
    const QString& path() const { return path_; }
    const QString& password() const { return password_; }
    TempDir& folder() { return dir_; }

private:
    TempDir dir_;
    QString path_;
    QString password_;
};
