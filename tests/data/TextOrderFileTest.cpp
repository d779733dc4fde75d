/*
 * Checks that text sorts and compares in the Portuguese order in the database file itself, whether
 * its columns are declared NOCASE or PTBR. The first test builds a NOCASE file through raw SQLite
 * calls, the second a PTBR file through data::createDatabase; both fill and query it through a
 * TTab. The same file then goes to the sqlcipher shell, a separate process that knows the order
 * only if it loads the extension. Each TTab used before a shell run is closed first, by the end of
 * its block.
 */
#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "data/Schema.h"
#include "platform/db/engine/TextSql.h"
#include "platform/ui/Messages.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

const QString Password = u"senha da loja"_s;

// Rows are kept in the order the query returns them, so comparing the result with a list checks
// the sorting as well as the content.
QStringList names(db::Connection& c, const QString& sql)
{
    QStringList found;
    db::Statement st = c.prepare(sql, false);
    while (st.step())
        found << st.textAt(0);
    return found;
}

void rawExec(sqlite3* raw, const QString& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql.toStdString();
    sqlite3_free(error);
}

const QStringList Shuffled{u"Zebra"_s, u"banana"_s, u"Água"_s, u"Éder"_s, u"agua"_s, u"Maçã"_s, u"edson"_s};
// Accents and case only break ties: "Éder" comes before "edson" because d-e sorts before d-s,
// while "agua" and "Água" differ in nothing but accent and case. Plain byte order would start with
// "Zebra" and end with "Éder".
const QStringList Sorted{u"agua"_s, u"Água"_s, u"banana"_s, u"Éder"_s, u"edson"_s, u"Maçã"_s, u"Zebra"_s};

// A file as the program made it before its text order had a name of its
// own: text columns declared NOCASE, the name indexes built in the
// Portuguese order under that name.
void makeFileTheOldWay(const QString& path)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    const QByteArray key = Password.toUtf8();
    // The key has to be set before anything reads or writes the file. The order must be registered
    // before the schema and rows go in, because index entries are placed by whatever NOCASE means
    // on this connection at that moment.
    sqlite3_key(raw, key.constData(), int(key.size()));
    ASSERT_EQ(db::registerTextFunctions(raw), SQLITE_OK);
    ASSERT_EQ(db::registerTextOrderAsNocase(raw), SQLITE_OK);
    // SQLite can't switch to or from WAL inside a transaction, so this comes before BEGIN.
    rawExec(raw, u"PRAGMA journal_mode = WAL"_s);
    rawExec(raw, u"BEGIN"_s);
    // Taken by value because replace() edits the string in place.
    for (QString sql : data::schema::createStatements())
        rawExec(raw, sql.replace(u"COLLATE PTBR"_s, u"COLLATE NOCASE"_s));
    for (const QString& sql : data::schema::startingRowStatements(QDate(2024, 1, 2)))
        rawExec(raw, sql);
    // The names are pasted into the SQL text, so a name in Shuffled must not contain an
    // apostrophe.
    for (const QString& name : Shuffled)
        rawExec(raw, u"INSERT INTO Produtos (Nome) VALUES ('%1')"_s.arg(name));
    rawExec(raw, u"COMMIT"_s);
    sqlite3_close(raw);
}

// What another tool sees: the stock sqlcipher shell, with and without the
// program's extension.
QString shell(const QString& path, const QString& script)
{
    QProcess p;
    // Errors are merged into the output, so the tests can look for them in the same text as the
    // results.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(u"sqlcipher"_s, {path});
    p.write((u"PRAGMA key = '%1';\n"_s.arg(Password) + script).toUtf8());
    // End of input is what makes the shell finish; without it the wait below would run to its 60
    // seconds.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAll());
}

class TextOrderFile : public ::testing::Test
{
protected:
    TextOrderFile()
    {
        settings.folder = dir.path();
        settings.password = Password;
    }

    TempDir dir;
    os::DatabaseSettings settings;
    ui::ScriptedMessages messages;
    // Declared after messages, which it refers to, and so destroyed before it.
    ui::ScopedMessageService scoped{messages};
};

TEST_F(TextOrderFile, AFileDeclaredNocaseBeforeTheOrderHadItsNameOpensUnconvertedAndKeepsItsOrder)
{
    makeFileTheOldWay(settings.databasePath());
    {
        TTab tab(settings);
        ASSERT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
        db::Connection& c = *tab.ADOConnection1;
        EXPECT_EQ(names(c, u"SELECT Nome FROM Produtos ORDER BY Nome"_s), Sorted);
        EXPECT_EQ(names(c, u"SELECT Nome FROM Produtos WHERE Nome >= 'É' ORDER BY Nome LIMIT 1"_s), QStringList{u"Éder"_s});
        // Case is ignored, accents are not: "ÁGUA" finds "Água" but leaves out "agua".
        EXPECT_EQ(names(c, u"SELECT Nome FROM Produtos WHERE Nome = 'ÁGUA'"_s), QStringList{u"Água"_s});
        c.exec(u"INSERT INTO Produtos (Nome) VALUES ('Ábaco')"_s);
        // The check also compares neighbouring index entries, so a new row placed by a different
        // order than the one the index was built in would show here.
        EXPECT_EQ(c.scalar(u"PRAGMA integrity_check"_s).toText(), u"ok"_s);
        EXPECT_EQ(names(c, u"SELECT Nome FROM Produtos ORDER BY Nome LIMIT 2"_s), (QStringList{u"Ábaco"_s, u"agua"_s}));
        // Nothing was converted.
        EXPECT_EQ(c.scalar(u"SELECT count(*) FROM sqlite_master WHERE sql LIKE '%COLLATE PTBR%'"_s).toInt(), 0);
    }
    // The shell reads such a file with the extension's NOCASE entry point.
    if (!QStandardPaths::findExecutable(u"sqlcipher"_s).isEmpty()) {
        const QString checked = shell(settings.databasePath(),
                                      u".load %1 sqlite3_ostreltextnocase_init\nPRAGMA integrity_check;\n"
                                      "SELECT Nome FROM Produtos ORDER BY Nome LIMIT 3;\n"_s.arg(QStringLiteral(OSTREL_TEXT_EXTENSION)));
        EXPECT_EQ(checked, u"ok\nÁbaco\nagua\nÁgua\n"_s) << checked.toStdString();
    }
}

TEST_F(TextOrderFile, TheSqlcipherShellRefusesWithoutTheExtensionAndGetsEverythingRightWithIt)
{
    if (QStandardPaths::findExecutable(u"sqlcipher"_s).isEmpty())
        GTEST_SKIP() << "the sqlcipher shell is not installed";
    const QString path = settings.databasePath();
    data::createDatabase(path, Password);
    {
        TTab tab(settings);
        ASSERT_TRUE(messages.shown().isEmpty());
        for (const QString& name : Shuffled)
            tab.ADOConnection1->exec(u"INSERT INTO Produtos (Nome) VALUES (?1)"_s, {name});
        for (const char* name : {"josé", "Álvaro", "zé"})
            tab.ADOConnection1->exec(u"INSERT INTO Clientes (Nome) VALUES (?1)"_s, {QString::fromUtf8(name)});
    }
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // Counting needs no collation and prints 7. The other four statements each need PTBR and fail,
    // hence the four errors expected below; REINDEX fails too, so the bytes stay the same.
    const QString without = shell(path, u"SELECT count(*) FROM Produtos;\n"
                                         "SELECT Nome FROM Produtos ORDER BY Nome;\n"
                                         "SELECT Nome FROM Clientes WHERE Nome = 'José';\n"
                                         "PRAGMA integrity_check;\n"
                                         "REINDEX;\n"_s);
    EXPECT_TRUE(without.startsWith(u"7\n"_s)) << without.toStdString();
    EXPECT_EQ(without.count(u"no such collation sequence: PTBR"_s), 4) << without.toStdString();
    // This is what integrity_check reports when an index is searched in another order than its
    // own.
    EXPECT_FALSE(without.contains(u"missing from index"_s)) << without.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == before) << "the shell changed the file without the order";
    f.close();

    // The load and REINDEX print nothing, so five lines remain: ok, one name for each of the three
    // SELECTs, ok. QString::arg leaves the double % alone, and LIKE matches it like a single one.
    const QString with = shell(path, u".load %1\n"
                                      "PRAGMA integrity_check;\n"
                                      "SELECT Nome FROM Produtos WHERE Nome = 'água';\n"
                                      "SELECT Nome FROM Clientes WHERE Nome = 'JOSÉ';\n"
                                      "SELECT group_concat(Nome, ',') FROM (SELECT Nome FROM Produtos WHERE Nome LIKE 'MA%%' ORDER BY Nome);\n"
                                      "REINDEX;\n"
                                      "PRAGMA integrity_check;\n"_s.arg(QStringLiteral(OSTREL_TEXT_EXTENSION)));
    EXPECT_EQ(with, u"ok\nÁgua\njosé\nMaçã\nok\n"_s) << with.toStdString();

    // The indexes were just rebuilt by the shell, so this shows that the program and the extension
    // agree on the order.
    TTab tab(settings);
    ASSERT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(names(*tab.ADOConnection1, u"SELECT Nome FROM Produtos ORDER BY Nome"_s), Sorted);
    EXPECT_EQ(names(*tab.ADOConnection1, u"SELECT Nome FROM Produtos WHERE Nome >= 'É' ORDER BY Nome LIMIT 1"_s),
              QStringList{u"Éder"_s});
    EXPECT_EQ(tab.ADOConnection1->scalar(u"PRAGMA integrity_check"_s).toText(), u"ok"_s);
}

} // namespace
