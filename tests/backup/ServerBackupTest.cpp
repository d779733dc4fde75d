// Backups of a database on a server, through the backup screen, the
// command line's --backup, and the rules beneath them: the server's own
// pg_dump writes a copy that pg_restore reads back whole and loads into an
// empty database with every row, a database with tables is never restored
// into, and a backup that cannot be made says why. These run only on a
// server (OSTREL_TEST_SERVER=1, see scripts/test-server).
#include "support/Files.h"
#include "support/ProgramFixture.h"
#include "support/SeedRows.h"

#include "backup/Backup.h"
#include "backup/ServerBackup.h"
#include "data/Schema.h"
#include "shell/Ostrel.h"

#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

const QString Success = u"Copia Realizada com Sucesso!"_s;

class ServerBackup : public ProgramTest
{
protected:
    void SetUp() override
    {
        if (!onServer())
            GTEST_SKIP() << "needs a server: OSTREL_TEST_SERVER=1 and OSTREL_DB_*";
        ProgramTest::SetUp();
        menu->setBackupDialog(&TFBackup::make);
        exec(seed::customer + seed::salesperson + seed::cashPayment + seed::receiptProducts + seed::order42);
        connection().exec(u"UPDATE Ostrel SET BackupDest = ?1"_s, {backups.path()});
        restored = backup::restoredDatabaseName(settings.server);
    }
    void TearDown() override
    {
        if (!restored.isEmpty())
            dropDatabase(restored);
    }

    void createDatabase(const QString& name)
    {
        db::Connection maintenance;
        maintenance.openServer(testserver::server());
        maintenance.exec(u"DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)"_s.arg(name));
        maintenance.exec(u"CREATE DATABASE \"%1\""_s.arg(name));
    }
    static void dropDatabase(const QString& name)
    {
        db::Connection maintenance;
        maintenance.openServer(testserver::server());
        maintenance.exec(u"DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)"_s.arg(name));
    }
    // The rows of every table of the shop's schema, table by table.
    QStringList rowCounts(const QString& database)
    {
        db::ServerSettings s = settings.server;
        s.name = database;
        db::Connection c;
        c.openServer(s);
        QStringList counts;
        for (const data::schema::Table& table : data::schema::tables())
            counts << u"%1 %2"_s.arg(table.name).arg(c.scalar(u"SELECT count(*) FROM %1"_s.arg(table.name)).toInt());
        counts << c.scalar(u"SELECT string_agg(Nome, ',' ORDER BY Reg) FROM Produtos"_s).toText();
        return counts;
    }

    void run(const std::function<void(TFBackup&)>& operate)
    {
        menu->showModal = [&](QDialog& dialog) {
            dialog.show();
            auto& backup = static_cast<TFBackup&>(dialog);
            operate(backup);
            if (backup.isVisible())
                QTest::mouseClick(backup.ButSair, Qt::LeftButton);
        };
        click(menu.get(), "tbBackup");
    }
    QString dumpOfToday() const { return backups.file(backup::serverBackupNameOf(QDate::currentDate())); }

    TempDir backups;
    QString restored;
};

// "Criar Backup" on a server: the day's .dump, the owner's alone, which
// pg_restore reads back and loads into an empty database with every row;
// "Restaurar" loads it into the empty database beside the one in use.
TEST_F(ServerBackup, CriarBackupWritesADumpThatRestoresWithEveryRow)
{
    const QStringList rows = rowCounts(settings.server.name);
    run([&](TFBackup& d) {
        EXPECT_EQ(d.EdNomeBackup->text(), backup::serverBackupNameOf(QDate::currentDate()));
        QTest::mouseClick(d.ButCriarBackup, Qt::LeftButton);
    });
    EXPECT_EQ(messages.texts(), QStringList{Success});
    ASSERT_TRUE(QFileInfo::exists(dumpOfToday()));
    EXPECT_EQ(unixMode(dumpOfToday()), 0600u);
    EXPECT_EQ(QDir(backups.path()).entryList(QDir::Files | QDir::Hidden), QStringList{backup::serverBackupNameOf(QDate::currentDate())});

    // pg_restore of its own, as an administrator would.
    createDatabase(restored);
    QProcess restore;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PGPASSWORD"_s, settings.server.password);
    restore.setProcessEnvironment(env);
    restore.start(u"pg_restore"_s, {u"--no-owner"_s, u"--exit-on-error"_s, u"-h"_s, settings.server.host, u"-p"_s,
                                   QString::number(settings.server.port), u"-U"_s, settings.server.user, u"-d"_s, restored,
                                   dumpOfToday()});
    ASSERT_TRUE(restore.waitForFinished(60000));
    EXPECT_EQ(restore.exitCode(), 0) << restore.readAllStandardError().constData();
    EXPECT_EQ(rowCounts(restored), rows);

    // Through the screen, into the same database now holding tables: refused.
    messages.clear();
    run([&](TFBackup& d) {
        d.EdOrigemRest->setText(dumpOfToday());
        QTest::mouseClick(d.ButRestaurar, Qt::LeftButton);
    });
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(u"já contém tabelas e não foi alterado"_s)) << messages.texts()[0].toStdString();

    // Into an empty one: loaded whole, the database in use untouched.
    createDatabase(restored);
    messages.clear();
    run([&](TFBackup& d) {
        d.EdOrigemRest->setText(dumpOfToday());
        QTest::mouseClick(d.ButRestaurar, Qt::LeftButton);
    });
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(Success)) << messages.texts()[0].toStdString();
    EXPECT_EQ(rowCounts(restored), rows);
    EXPECT_EQ(rowCounts(settings.server.name), rows);
}

// ostrel --backup PASTA on a server: the same checked copy, and exit 1
// with the reason when it cannot be made.
TEST_F(ServerBackup, TheCommandLineMakesTheSameCheckedCopyOrSaysWhyNot)
{
    QString text;
    QTextStream out(&text), err(&text);
    EXPECT_EQ(backupCommand(settings, backups.path(), out, err), 0);
    out.flush();
    EXPECT_TRUE(text.contains(u"Backup gravado e conferido"_s)) << text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dumpOfToday()));

    text.clear();
    EXPECT_EQ(backupCommand(settings, backups.file(u"não existe"_s), out, err), 1);
    err.flush();
    EXPECT_TRUE(text.contains(u"não existe"_s)) << text.toStdString();

    text.clear();
    os::DatabaseSettings wrong = settings;
    wrong.server.password = u"errada"_s;
    EXPECT_EQ(backupCommand(wrong, backups.path(), out, err), 1);
    err.flush();
    EXPECT_TRUE(text.contains(u"recusou o usuário"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"errada"_s));
}

} // namespace
