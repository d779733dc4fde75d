/*
 * Creates the database file, running the statements in order, then opens it.
 */
#include "support/TestDatabase.h"

TestDatabase::TestDatabase(const QStringList& statements, const QString& password)
    : path_(dir_.file(QStringLiteral("bd_Ostrel.mdb"))), password_(password)
{
    db::Connection::create(path_, password_, [&](db::Connection& c) {
        for (const QString& sql : statements)
            c.exec(sql);
    });
    connection.open(path_, password_);
}

TestDatabase::~TestDatabase()
{
    // Members go in reverse order, dir_ before connection, so the file is closed before its folder
    // is removed.
    connection.close();
}
