/*
 * Checks how a shop database comes into being and that one already there is left alone.
 * initDatabase creates it in a file or fills a server's empty one, answering 0 the first time and
 * 1 when repeated; offerNewDatabase must return true without a message when there is nothing to
 * create. Each test works on settings from settingsIn, with paths under its own TempDir.
 */
#include "platform/db/engine/Connection.h"
#include "platform/ui/Messages.h"
#include "shell/Ostrel.h"
#include "support/TempDir.h"
#include "support/Files.h"
#include "support/TestServer.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

os::DatabaseSettings settingsIn(const TempDir& dir, const QString& password)
{
    os::DatabaseSettings s;
    s.folder = dir.file(QStringLiteral("dados da loja"));
    s.iniPath = dir.file(QStringLiteral("ostrel.ini"));
    s.password = password;
    return s;
}

TEST(InitDatabase, CreatesOnceAndNeverTouchesAnExistingFile)
{
    TempDir dir;
    // Both kinds of quote and accented letters: a password pasted unescaped into an SQL text, or
    // converted to another encoding on one of the two paths, would fail to reopen the file below.
    os::DatabaseSettings settings = settingsIn(dir, QStringLiteral("it's \"açúcar\""));
    QString output;
    QTextStream out(&output);
    ASSERT_EQ(initDatabase(settings, out), 0) << output.toStdString();
    const QByteArray created = bytesOf(settings.databasePath());
    ASSERT_FALSE(created.isEmpty());
    // An unencrypted SQLite file begins with this text.
    EXPECT_FALSE(created.startsWith("SQLite format 3"));

    EXPECT_EQ(initDatabase(settings, out), 1);
    EXPECT_TRUE(output.contains(QStringLiteral("já existe")));
    // Comparing the bytes also catches a second run that reports failure after rewriting
    // something.
    EXPECT_EQ(bytesOf(settings.databasePath()), created);

    db::Connection c;
    c.open(settings.databasePath(), settings.password);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nome FROM Clientes WHERE Cod = 1")).toText(), QStringLiteral("CONSUMIDOR"));
}

// With a server in the settings the command gives its empty database the
// shop, once; no file is made and nothing is asked at start.
TEST(InitDatabase, OnAServerFillsItsEmptyDatabaseOnce)
{
    if (!testserver::enabled())
        GTEST_SKIP() << "no test server (OSTREL_TEST_SERVER=1, OSTREL_DB_HOST...)";
    TempDir dir;
    testserver::Database server;
    os::DatabaseSettings settings = settingsIn(dir, QStringLiteral("senha"));
    // The settings now hold a file path and a server together; the server must win.
    settings.server = server.settings();
    QString output;
    QTextStream out(&output);
    ASSERT_EQ(initDatabase(settings, out), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("criado no servidor"))) << output.toStdString();
    EXPECT_FALSE(QFile::exists(settings.databasePath()));
    EXPECT_EQ(initDatabase(settings, out), 1);
    EXPECT_TRUE(output.contains(QStringLiteral("já contém tabelas"))) << output.toStdString();

    ui::ScriptedMessages messages;
    ui::ScopedMessageService scoped(messages);
    EXPECT_TRUE(offerNewDatabase(settings));
    EXPECT_TRUE(messages.shown().isEmpty());
    db::Connection c;
    c.openServer(settings.server);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nome FROM Clientes WHERE Cod = 1")).toText(), QStringLiteral("CONSUMIDOR"));
}

TEST(StartUp, AnExistingFileIsNeitherQuestionedNorChanged)
{
    TempDir dir;
    os::DatabaseSettings settings = settingsIn(dir, QStringLiteral("senha"));
    // Opening a QFile for writing creates the file but not its folder.
    QDir().mkpath(settings.folder);
    QFile empty(settings.databasePath());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scoped(messages);
    EXPECT_TRUE(offerNewDatabase(settings));
    EXPECT_TRUE(messages.shown().isEmpty());
    // Creating tables would have made the file grow.
    EXPECT_EQ(QFileInfo(settings.databasePath()).size(), 0);
}

} // namespace
