#include "support/TestServer.h"

#include "platform/db/engine/Connection.h"

#include <QCoreApplication>

namespace testserver {

namespace {

// The server the environment named when the process started, before any
// test changed the environment (a test of the file sets its own password;
// keepToFile() takes the server out of what the program reads).
db::ServerSettings fromEnvironment()
{
    db::ServerSettings s;
    s.host = qEnvironmentVariable("OSTREL_DB_HOST");
    bool isNumber = false;
    const int port = qEnvironmentVariable("OSTREL_DB_PORT").toInt(&isNumber);
    if (isNumber)
        s.port = port;
    s.user = qEnvironmentVariable("OSTREL_DB_USER");
    s.password = qEnvironmentVariable("OSTREL_DB_PASSWORD");
    s.sslMode = qEnvironmentVariable("OSTREL_DB_SSLMODE");
    s.name = QStringLiteral("postgres");
    return s;
}

const db::ServerSettings environmentServer = fromEnvironment();
const bool asked = qEnvironmentVariable("OSTREL_TEST_SERVER") == QLatin1String("1");

} // namespace

bool enabled()
{
    return asked && environmentServer.isSet();
}

void keepToFile()
{
    qunsetenv("OSTREL_DB_HOST");
}

db::ServerSettings server()
{
    return environmentServer;
}

Database::Database()
    : settings_(server())
{
    const QString name = QStringLiteral("ostrel_teste_%1").arg(QCoreApplication::applicationPid());
    {
        db::Connection maintenance;
        maintenance.openServer(settings_);
        if (maintenance.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?1"), {name}).isNull())
            maintenance.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    }
    settings_.name = name;
    db::Connection own;
    own.openServer(settings_);
    own.exec(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE; CREATE SCHEMA public;"));
}

Database::~Database()
{
    try {
        db::ServerSettings maintenance = settings_;
        maintenance.name = QStringLiteral("postgres");
        db::Connection c;
        c.openServer(maintenance);
        c.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(settings_.name));
    } catch (const db::Error&) {
        // A database left behind is made empty by the next process of the same number.
    }
}

} // namespace testserver
