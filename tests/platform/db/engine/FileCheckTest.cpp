/*
 * Builds a real password-protected database in a temporary folder and runs two checks on it, one
 * that looks for companion files and one that opens and verifies the contents. The fixture makes a
 * fresh file for each test, so a test may leave companions beside it or corrupt copies of it.
 * Refusals arrive as DatabaseError, whose message or kind the tests inspect.
 */
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/FileCheck.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using db::DatabaseError;
using namespace Qt::StringLiterals;

namespace {

const QString Password = u"senha 'da' loja"_s;

class FileCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db::Connection::create(path, Password, [](db::Connection& c) {
            c.exec(u"CREATE TABLE Produto (Cod INTEGER PRIMARY KEY, Nome TEXT)"_s);
            // Two thousand rows padded to over a hundred characters make the file span many pages,
            // so its middle lies well past the header.
            c.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                   "INSERT INTO Produto SELECT i, printf('Produto %0100d', i) FROM n"_s);
        });
    }
    TempDir dir;
    // Initialised from dir, so it must stay declared after it.
    QString path = dir.file(u"bd_Ostrel.mdb"_s);
};

TEST_F(FileCheck, AFileWithItsJournalBesideItIsNotWhole)
{
    EXPECT_NO_THROW(db::requireWholeFile(path));
    for (const char* suffix : {"-wal", "-journal"}) {
        SCOPED_TRACE(suffix);
        const QString companion = path + QLatin1String(suffix);
        writeBytes(companion, "páginas ainda não gravadas");
        try {
            db::requireWholeFile(path);
            ADD_FAILURE() << "taken";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(companion)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"aberto em outro programa"_s));
        }
        // Without this removal the second pass would still find the first companion, and the final
        // checks would fail.
        QFile::remove(companion);
    }
    // An open connection leaves its log beside the file.
    db::Connection open;
    open.open(path, Password);
    EXPECT_THROW(db::requireWholeFile(path), DatabaseError);
    open.close();
    EXPECT_NO_THROW(db::requireWholeFile(path));
}

TEST_F(FileCheck, AWholeFileOpensWithThePasswordAndChecksLeavingNothingBeside)
{
    const QByteArray before = bytesOf(path);
    EXPECT_NO_THROW(db::checkDatabaseFile(path, Password));
    // Byte equality shows that checking writes nothing to the file, not even in its header.
    EXPECT_EQ(bytesOf(path), before);
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFile::exists(path + QLatin1String(suffix))) << suffix;
}

TEST_F(FileCheck, AFileThatDoesNotCheckIsRefused)
{
    const QByteArray whole = bytesOf(path);
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString password;
        DatabaseError::Kind kind;
    } cases[] = {
        {"wrong password", whole, u"outra senha"_s, DatabaseError::Kind::NotThisProgram},
        {"cut in half", whole.left(whole.size() / 2), Password, DatabaseError::Kind::Damaged},
        {"a page of the middle changed", [&] {
             // XOR with a nonzero constant changes each of the 64 bytes whatever it held, while
             // the length stays the same, so only the contents can give the damage away.
             QByteArray b = whole;
             for (int i = 0; i < 64; ++i)
                 b[b.size() / 2 + i] = char(b[b.size() / 2 + i] ^ 0x5a);
             return b;
         }(), Password, DatabaseError::Kind::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = dir.file(u"copia.mdb"_s);
        QFile::remove(copy);
        writeBytes(copy, c.bytes);
        try {
            db::checkDatabaseFile(copy, c.password);
            ADD_FAILURE() << "checked";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.message().toStdString();
        }
    }
}

} // namespace
