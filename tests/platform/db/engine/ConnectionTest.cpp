/*
 * Runs db::Connection and its helpers against encrypted files in temporary folders, from opening
 * and creating to locks, transactions, key derivation and error texts. Helper functions build a
 * file in a known state (good, cut, overwritten, foreign, or left by a crash); a test then opens
 * it and compares the error's kind and Portuguese wording, and often the bytes and folder entries,
 * with what was there before. Several steps depend on order: a log is copied while its connection
 * is still open, since a clean close removes it, and permissions change after the file's contents
 * are recorded. The lock and crash tests use fork, setfsuid and open-file-description locks, so
 * they need Linux.
 */
#include "platform/db/engine/CipherKey.h"
#include "platform/db/engine/Connection.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"
#include "support/Printers.h"
#include "support/Files.h"
#include "support/FaultVfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDate>
#include <QRandomGenerator>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

using db::Connection;
using db::DatabaseError;
using db::Statement;
using db::Transaction;
using Kind = DatabaseError::Kind;

namespace {

// Holds an apostrophe, a double quote, a space and accented letters, so a key pasted unescaped
// into SQL or encoded as anything but UTF-8 would not match. In UTF-8 it is 9 bytes, as é and ç
// take two each.
const QString Password = QStringLiteral("a'b\"é ç");

// Journal files beside a database that would mean the file alone is not
// the whole database, or that a failed open wrote something.
QStringList sidecarsOf(const QString& path)
{
    // The order of the suffixes is the order of the result, which tests compare as a list: an open
    // database in log mode must give exactly -wal, then -shm.
    QStringList found;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFile::exists(path + QLatin1String(suffix)))
            found << QLatin1String(suffix);
    return found;
}

QStringList entriesOf(const QString& folder)
{
    // Hidden and system entries count too, so a leftover whose name starts with a dot is still
    // seen. A folder that doesn't exist gives an empty list, which the missing-folder case relies
    // on.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A closed database with enough rows for several hundred pages.
void makeDatabase(const QString& path, const QString& password, int rows = 3000)
{
    // The tables are built in the callback that create runs on the new file. PTBR is not a
    // collation SQLite has built in, so this schema goes through Connection, unlike the helpers
    // that use the raw handle.
    Connection::create(path, password, [&](Connection& c) {
        c.exec(QStringLiteral("CREATE TABLE Produto (Cod INTEGER PRIMARY KEY, Nome VARCHAR(50) COLLATE PTBR, Obs TEXT);"
                              "CREATE INDEX Produto_Nome ON Produto (Nome);"));
        // Counts from 1 up to the bound row number and pads Obs to 200 digits. With 3000 rows that
        // is 600,000 bytes of Obs alone, above the 512,000 that makeTruncated requires; row 7 gets
        // 'Produto 7' and 200 digits ending in 7.
        c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                              "INSERT INTO Produto SELECT i, 'Produto ' || i, printf('%0200d', i) FROM n"),
               {rows});
    });
}

// A database file made by the plain engine, without a key.
void makeUnencryptedDatabase(const QString& path)
{
    sqlite3* raw = nullptr;
    // No sqlite3_key follows, so the pages are written in the clear. A failed ASSERT in a helper
    // returns from the helper alone; the test that called it goes on.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "CREATE TABLE Produto (Cod INTEGER PRIMARY KEY, Nome TEXT); "
                                "INSERT INTO Produto VALUES (1, 'aberto');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    // The size is given explicitly because the header's sixteenth byte is a zero, which a plain C
    // string conversion would drop.
    ASSERT_TRUE(bytesOf(path).startsWith(QByteArray("SQLite format 3\0", 16)));
}

QByteArray randomBytes(qsizetype size)
{
    // Seeded anew on each call, so a failure can be repeated with the same bytes; a shorter result
    // is the beginning of a longer one.
    QRandomGenerator generator(2024);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

// cutTo is given the whole size in bytes and returns how many to keep from the start. The uncut
// database stays beside the result as inteiro.mdb.
void makeTruncated(const QString& path, const std::function<qsizetype(qsizetype)>& cutTo)
{
    const QString whole = QFileInfo(path).absolutePath() + QStringLiteral("/inteiro.mdb");
    makeDatabase(whole, Password);
    const QByteArray bytes = bytesOf(whole);
    // Makes sure the cuts land where the cases say: the largest fixed one removes 7 * 1024 + 333 =
    // 7501 bytes, far less than this minimum.
    ASSERT_GT(bytes.size(), 500 * 1024);
    writeBytes(path, bytes.left(cutTo(bytes.size())));
}

// Another program's encrypted file, with the same password, in the
// engine's default journal mode: opening it must not switch it to a log.
void makeForeignDatabase(const QString& path)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    const QByteArray key = Password.toUtf8();
    // Keyed with the same UTF-8 bytes Connection is given, so the file decrypts. What sets it
    // apart is its content: it has a table Notas and no Produto, which the recognizer passed to
    // open looks for.
    sqlite3_key(raw, key.constData(), int(key.size()));
    EXPECT_EQ(sqlite3_exec(raw, "CREATE TABLE Notas (Cod INTEGER PRIMARY KEY, Texto TEXT); "
                                "INSERT INTO Notas VALUES (1, 'de outro programa');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
}

// A database left by a program that was killed: its log still holds
// committed changes the file itself lacks.
void makeCrashedDatabase(const QString& path, QByteArray& log)
{
    // Leaves the database without the update at path and hands the log back in a separate array.
    // The caller must write it to path + "-wal" itself, which lets a test damage the file first.
    const QString whole = QFileInfo(path).absolutePath() + QStringLiteral("/inteiro.mdb");
    makeDatabase(whole, Password, 500);
    // Has to stay open until both files are copied: a clean close moves the log's changes into the
    // database and removes the log.
    Connection c;
    c.open(whole, Password);
    // Runs outside a Transaction, so it is committed at once and sits in the log. It doubles Obs
    // from 200 to 400 characters, which tells whether the log was applied.
    c.exec(QStringLiteral("UPDATE Produto SET Obs = Obs || Obs"));
    writeBytes(path, bytesOf(whole));
    log = bytesOf(whole + QStringLiteral("-wal"));
    ASSERT_GT(log.size(), 0);
}

// Runs the open as an ordinary user would: root reads and writes whatever
// the permissions say, so a test run as root checks the open with a
// file-system identity of nobody.
struct AsOrdinaryUser
{
    bool switched = false;
    int previous = 0;
    explicit AsOrdinaryUser(bool on)
    {
        // setfsuid changes just the identity used for file access and returns the former one;
        // leaving 0 this way also gives up root's right to ignore permission bits. The effective
        // user stays root, so the destructor can switch back. Without root nothing is switched, as
        // the bits already apply.
        if (on && ::geteuid() == 0) {
            previous = ::setfsuid(65534);
            switched = true;
        }
    }
    ~AsOrdinaryUser()
    {
        if (switched)
            ::setfsuid(previous);
    }
};

// One row of the table below: how to make the file, what to open it with, and the kind and wording
// the refusal must have. The defaults mean no change of permissions and a folder that exists.
struct OpenFailure
{
    // Shown in the trace, so a failure inside the loop names its case.
    const char* what;
    std::function<void(const QString& path)> make; // leaves nothing at path for the missing file
    QString password;
    Kind kind;
    const char* phrase;      // what the operator reads
    // Zero leaves the permissions as the file was made, and also keeps the open running under the
    // test's own identity.
    unsigned fileMode = 0;   // permissions given to the file (and the open run as an ordinary user)
    unsigned folderMode = 0; // and to its folder
    bool folderMissing = false;
};

// Each case is made, recorded, opened and compared again, once per setting of setTrustCleanClose.
// A refusal must give the right kind and a message naming the place, and leave the file, its log
// and the folder as they were.
TEST(ConnectionOpen, RefusesEveryUnusableFileWithoutTouchingIt)
{
    // The cuts are measured in pages of 1024 bytes: 8192 random bytes are 8 whole pages, while
    // 5000 are 4 pages and 904 bytes over. The modes hold for the file's owner as well as for the
    // switched identity: 0200 lets neither read, and 0600 on a folder lets neither enter it.
    const OpenFailure cases[] = {
        {"missing file", [](const QString&) {}, Password, Kind::Missing, "não foi encontrado"},
        {"wrong password", [](const QString& p) { makeDatabase(p, Password, 10); }, QStringLiteral("a'b\"é c"),
         Kind::NotThisProgram, "Senha incorreta"},
        {"random bytes, whole pages", [](const QString& p) { writeBytes(p, randomBytes(8192)); }, Password,
         Kind::NotThisProgram, "não é um banco de dados deste programa"},
        {"random bytes, odd size", [](const QString& p) { writeBytes(p, randomBytes(5000)); }, Password,
         Kind::NotThisProgram, "não é um banco de dados deste programa"},
        {"unencrypted SQLite database", makeUnencryptedDatabase, Password, Kind::NotThisProgram,
         "não é um banco de dados deste programa"},
        {"empty file", [](const QString& p) { writeBytes(p, {}); }, Password, Kind::NotThisProgram,
         "não é um banco de dados deste programa"},
        {"cut to half", [](const QString& p) { makeTruncated(p, [](qsizetype n) { return n / 2; }); }, Password,
         Kind::Damaged, "danificado"},
        {"cut inside a page", [](const QString& p) { makeTruncated(p, [](qsizetype n) { return n - 7 * 1024 - 333; }); },
         Password, Kind::Damaged, "danificado"},
        {"cut by one byte", [](const QString& p) { makeTruncated(p, [](qsizetype n) { return n - 1; }); }, Password,
         Kind::Damaged, "danificado ou incompleto"},
        {"cut inside the last page", [](const QString& p) { makeTruncated(p, [](qsizetype n) { return n - 512; }); },
         Password, Kind::Damaged, "danificado ou incompleto"},
        {"cut by one whole page", [](const QString& p) { makeTruncated(p, [](qsizetype n) { return n - 1024; }); },
         Password, Kind::Damaged, "danificado ou incompleto"},
        {"cut to its first page", [](const QString& p) { makeTruncated(p, [](qsizetype) { return 1024; }); }, Password,
         Kind::Damaged, "danificado ou incompleto"},
        {"cut inside a page, with a log left by a crash",
         [](const QString& p) {
             // Two faults at once: the file is short and a log lies beside it. The log must
             // neither hide the missing bytes nor be applied or removed by the failed open.
             QByteArray log;
             makeCrashedDatabase(p, log);
             const QByteArray bytes = bytesOf(p);
             // The file loses 100 bytes of its last page, while the log is written back whole.
             writeBytes(p, bytes.left(bytes.size() - 100));
             writeBytes(p + QStringLiteral("-wal"), log);
         },
         Password, Kind::Damaged, "danificado ou incompleto"},
        {"pages overwritten in the middle",
         [](const QString& p) {
             makeDatabase(p, Password);
             QByteArray bytes = bytesOf(p);
             // Replaces 4 pages starting 204,800 bytes in. Old and new content have the same
             // length, so the file's size gives nothing away and just reading those pages shows
             // the damage.
             bytes.replace(200 * 1024, 4096, randomBytes(4096));
             writeBytes(p, bytes);
         },
         Password, Kind::Damaged, "danificado ou incompleto"},
        {"another program's encrypted file, same password", makeForeignDatabase, Password, Kind::NotThisProgram,
         "não é um banco de dados deste programa"},
        {"no password", [](const QString& p) { makeDatabase(p, Password, 10); }, QString(), Kind::NoPassword,
         "senha do banco de dados não está configurada"},
        {"read-only file", [](const QString& p) { makeDatabase(p, Password, 10); }, Password, Kind::ReadOnly,
         "somente para leitura", 0444, 0777},
        {"read-only folder", [](const QString& p) { makeDatabase(p, Password, 10); }, Password, Kind::ReadOnly,
         "pasta do banco de dados não permite gravação", 0666, 0555},
        {"file without permission", [](const QString& p) { makeDatabase(p, Password, 10); }, Password,
         Kind::NoPermission, "Sem permissão para ler o arquivo", 0200, 0777},
        {"folder without permission", [](const QString& p) { makeDatabase(p, Password, 10); }, Password,
         Kind::NoPermission, "Sem permissão para entrar na pasta", 0644, 0600},
        {"folder missing", [](const QString&) {}, Password, Kind::Missing, "pasta do banco de dados não foi encontrada",
         0, 0, true},
    };
    // As any connection opens a file, and as the program opens its own.
    for (const bool programsOwn : {false, true})
    for (const OpenFailure& c : cases) {
        // Traces stack up, so a failure shows the case and which of the two settings was in use.
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(programsOwn ? "the program's own file" : "any file");
        TempDir top;
        // This folder is named but not created, so the file's path has no parent to live in.
        const QString folder = c.folderMissing ? top.file(QStringLiteral("sumiu")) : top.path();
        const QString path = folder + QStringLiteral("/bd_Ostrel.mdb");
        c.make(path);
        // Recorded before the permissions change; afterwards a file with mode 0200 could not be
        // read here unless the test runs as root.
        const bool existed = QFile::exists(path);
        const QByteArray before = bytesOf(path);
        const QStringList entriesBefore = entriesOf(folder);
        const QByteArray logBefore = bytesOf(path + QStringLiteral("-wal"));
        if (c.fileMode)
            ::chmod(QFile::encodeName(path).constData(), c.fileMode);
        // The folder's mode is changed after the file's and put back before it: a folder at 0600
        // can't be entered by an ordinary user, so the file's chmod by path would fail.
        if (c.folderMode)
            ::chmod(QFile::encodeName(folder).constData(), c.folderMode);

        Connection connection;
        // None of these files has a clean-close mark beside it, so this setting must not change
        // any result.
        connection.setTrustCleanClose(programsOwn);
        try {
            // Lives inside the try, so the identity is already restored when the catch block runs,
            // and before the files are read again. It is switched on by fileMode, so a case with a
            // folderMode needs a fileMode as well.
            const AsOrdinaryUser user(c.fileMode != 0);
            // The callback decides whether the opened database is this program's. The foreign file
            // passes decryption and returns false here, which must end as NotThisProgram.
            connection.open(path, c.password, [](Connection& opened) { return opened.hasTable(QStringLiteral("Produto")); });
            // Records the failure without leaving the function, so the permissions below are still
            // restored.
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.phrase))) << e.message().toStdString();
            if (c.kind != Kind::NoPassword) {
                // The missing password is no fault of a file, so its message need not name one.
                // When a folder mode is set the folder's text is enough, and a message with the
                // full path passes too because it begins with the folder.
                EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(c.folderMode || c.folderMissing ? folder : path)))
                    << e.message().toStdString();
            }
        }
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        ::chmod(QFile::encodeName(path).constData(), 0600);
        EXPECT_FALSE(connection.isOpen());
        EXPECT_EQ(QFile::exists(path), existed);
        // Compared as a truth value, because EXPECT_EQ would print both contents, which run to
        // hundreds of kilobytes.
        EXPECT_TRUE(bytesOf(path) == before) << "the file changed";
        EXPECT_TRUE(bytesOf(path + QStringLiteral("-wal")) == logBefore) << "the log changed";
        // With a log already there, its presence is expected; the comparison of folder entries
        // below still catches an added -shm or -journal.
        if (logBefore.isEmpty()) {
            EXPECT_EQ(sidecarsOf(path), QStringList());
        }
        EXPECT_EQ(entriesOf(folder).filter(QStringLiteral(".lock")), QStringList()) << "a lock was left behind";
        if (!c.folderMissing) {
            EXPECT_EQ(entriesOf(folder).filter(QStringLiteral("bd_Ostrel")), entriesBefore.filter(QStringLiteral("bd_Ostrel")));
        }
    }
}

// An empty file is refused like one with text, although SQLite itself takes an empty file for a
// new database. The build callback must not run, and the folder must end up with that one file in
// it.
TEST(ConnectionCreate, RefusesAnExistingFileEvenAnEmptyOne)
{
    for (const QByteArray& content : {QByteArray(), QByteArray("notas da loja\n")}) {
        SCOPED_TRACE(content.toStdString());
        TempDir dir;
        const QString path = dir.file(QStringLiteral("bd_Ostrel.mdb"));
        writeBytes(path, content);
        bool built = false;
        try {
            Connection::create(path, Password, [&](Connection&) { built = true; });
            ADD_FAILURE() << "created";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.kind(), Kind::AlreadyExists);
            EXPECT_TRUE(e.message().contains(QStringLiteral("já existe"))) << e.message().toStdString();
        }
        EXPECT_FALSE(built);
        EXPECT_EQ(bytesOf(path), content);
        EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("bd_Ostrel.mdb")});
    }
}

TEST(ConnectionCreate, AFailureWhileBuildingLeavesNoFileAtAll)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("bd_Ostrel.mdb"));
    // The exception thrown by the callback has to come out of create, after about a megabyte of
    // rows was inserted. The empty folder at the end rules out the file, its logs and a lock left
    // behind.
    EXPECT_THROW(Connection::create(path, Password,
                                    [](Connection& c) {
                                        c.exec(QStringLiteral("CREATE TABLE Produto (Cod INTEGER PRIMARY KEY, Obs TEXT)"));
                                        c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                                              "FROM n WHERE i < 2000) INSERT INTO Produto SELECT i, "
                                                              "printf('%0500d', i) FROM n"));
                                        throw std::runtime_error("falhou no meio");
                                    }),
                 std::runtime_error);
    EXPECT_EQ(entriesOf(dir.path()), QStringList());
}

// Looks at the file from three sides: its raw bytes and mode, a Connection with the right and a
// wrong password, and the raw engine with a key given as SQL.
TEST(ConnectionCreate, MakesAPrivateEncryptedFileThatOnlyItsPasswordOpens)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("bd_Ostrel.mdb"));
    {
        const OpenUmask open; // whatever the session allows, the file is the owner's only
        Connection::create(path, Password, [](Connection& c) {
            c.exec(QStringLiteral("CREATE TABLE Cliente (Cod INTEGER PRIMARY KEY, Nome TEXT)"));
            c.exec(QStringLiteral("INSERT INTO Cliente VALUES (1, 'SEGREDO DA LOJA')"));
        });
    }

    EXPECT_EQ(unixMode(path), 0600u);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("bd_Ostrel.mdb")});
    const QByteArray bytes = bytesOf(path);
    // An SQLCipher file keeps its random salt in the 16 bytes where a plain database has the fixed
    // header text. The next check looks for a stored value in the raw bytes, which would show if
    // pages were written unencrypted.
    EXPECT_NE(bytes.left(16), QByteArray("SQLite format 3\0", 16));
    EXPECT_FALSE(bytes.contains("SEGREDO DA LOJA"));

    Connection c;
    c.open(path, Password);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nome FROM Cliente")).toText(), QStringLiteral("SEGREDO DA LOJA"));
    c.close();
    try {
        // Differs from the right password in one letter, c for ç, so it also fails if accents are
        // dropped before the key is made.
        c.open(path, QStringLiteral("a'b\"é c"));
        ADD_FAILURE() << "opened with another password";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.kind(), Kind::NotThisProgram);
    }

    // The key is the password's text itself, as the sqlcipher tool's
    // PRAGMA key takes it, so the file can be opened outside the program.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "PRAGMA key = 'a''b\"é ç'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT Nome FROM Cliente", -1, &stmt, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}

TEST(ConnectionOpen, RunsOnSQLCipherWithTheSafeSettings)
{
    TestDatabase t({QStringLiteral("CREATE TABLE Produto (Cod INTEGER PRIMARY KEY)")});
    Connection& c = t.connection;
    EXPECT_FALSE(c.scalar(QStringLiteral("PRAGMA cipher_version")).toText().isEmpty());
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA journal_mode")).toText(), QStringLiteral("wal"));
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);  // FULL
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA temp_store")).toInt(), 2);   // MEMORY
    EXPECT_GT(c.scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 0);
}

// Commits an insert, an update and a delete, closes, and then reads a copy of the main file alone,
// where a change left in a log would be missing.
TEST(ConnectionClose, LeavesEveryCommittedChangeInTheFileAlone)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("bd_Ostrel.mdb"));
    makeDatabase(path, Password, 10);
    {
        Connection c;
        c.open(path, Password);
        Transaction t(c);
        c.exec(QStringLiteral("INSERT INTO Produto (Cod, Nome) VALUES (?1, ?2)"), {11, QStringLiteral("Pão de açúcar")});
        c.exec(QStringLiteral("UPDATE Produto SET Nome = 'Café' WHERE Cod = 1"));
        c.exec(QStringLiteral("DELETE FROM Produto WHERE Cod = 2"));
        t.commit();
        // Checked before the close: the log's presence shows the changes went through it, so the
        // empty list after the close means something. The log holds the same data as the file and
        // must be just as private.
        ASSERT_EQ(sidecarsOf(path), (QStringList{QStringLiteral("-wal"), QStringLiteral("-shm")}));
        EXPECT_EQ(unixMode(path + QStringLiteral("-wal")), 0600u);
        c.close();
    }
    EXPECT_EQ(sidecarsOf(path), QStringList());

    TempDir elsewhere;
    const QString copy = elsewhere.file(QStringLiteral("cópia.mdb"));
    // Copies the bytes of the main file and nothing else, into a folder that has no log.
    writeBytes(copy, bytesOf(path));
    Connection c;
    c.open(copy, Password);
    // 10 rows, plus the inserted 11, minus the deleted 2, give 10 again; the next three checks
    // tell this from no change at all.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Produto")).toInt(), 10);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nome FROM Produto WHERE Cod = 11")).toText(), QStringLiteral("Pão de açúcar"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nome FROM Produto WHERE Cod = 1")).toText(), QStringLiteral("Café"));
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT 1 FROM Produto WHERE Cod = 2")).isNull());
}

// -------------------------------------------------------------- statements

// Whether a statement of that SQL is alive on the file and in the middle
// of its rows.
bool isRunning(Connection& c, const char* sql)
{
    // Walks the engine's own list of prepared statements and compares the SQL exactly, spaces
    // included. Busy means stepped at least once and neither finished nor reset, so an idle cached
    // statement doesn't count.
    for (sqlite3_stmt* s = sqlite3_next_stmt(c.handle(), nullptr); s; s = sqlite3_next_stmt(c.handle(), s))
        if (qstrcmp(sqlite3_sql(s), sql) == 0 && sqlite3_stmt_busy(s))
            return true;
    return false;
}

TEST(ConnectionStatement, EachLiveStatementKeepsItsOwnBindingsAndPlace)
{
    TestDatabase t({QStringLiteral("CREATE TABLE Item (Cod INTEGER PRIMARY KEY)"),
                    QStringLiteral("INSERT INTO Item VALUES (1), (2), (3)")});
    Connection& c = t.connection;
    const QString sql = QStringLiteral("SELECT Cod FROM Item WHERE Cod >= ?1 ORDER BY Cod");

    // Two handles of one SQL text, bound before either runs.
    Statement a = c.prepare(sql);
    Statement b = c.prepare(sql);
    a.bind(1, 1);
    b.bind(1, 3);
    EXPECT_TRUE(a.step() && a.intAt(0) == 1);
    EXPECT_TRUE(b.step() && b.intAt(0) == 3);

    // An outer loop goes on after the loop body has used the same SQL and
    // many others (more than the cache keeps).
    QList<qint64> outer;
    Statement loop = c.prepare(QStringLiteral("SELECT Cod FROM Item ORDER BY Cod"));
    while (loop.step()) {
        outer << loop.intAt(0);
        if (outer.size() == 1) {
            // Each number makes a different SQL text, so a cache of prepared statements has to
            // make room 500 times while the outer loop is at its first row.
            for (int i = 0; i < 500; ++i)
                EXPECT_EQ(c.scalar(QStringLiteral("SELECT %1").arg(i)).toInt(), i);
            // Asserted before the loop goes on, so a statement dropped from under the loop is
            // reported here and not as a wrong result later.
            ASSERT_TRUE(isRunning(c, "SELECT Cod FROM Item ORDER BY Cod")) << "finalized while in use";
            // Same text as the running loop. Running it to its end must not move or reset the
            // outer statement, which still has rows 2 and 3 to give.
            Statement finished = c.prepare(QStringLiteral("SELECT Cod FROM Item ORDER BY Cod"));
            finished.run();
        }
    }
    EXPECT_EQ(outer, (QList<qint64>{1, 2, 3}));
}

// ------------------------------------------------------------ transactions

class ConnectionTransaction : public ::testing::Test
{
protected:
    // Must be declared before c, which refers to its connection: members are initialized in the
    // order they are declared.
    TestDatabase t{{QStringLiteral("CREATE TABLE Item (Nome TEXT)")}};
    Connection& c = t.connection;

    void add(const char* name) { c.exec(QStringLiteral("INSERT INTO Item VALUES (?1)"), {QString::fromUtf8(name)}); }
    QStringList items()
    {
        QStringList names;
        // Ordered by rowid, so the names come back in the order they were added and tests can
        // compare the list directly.
        auto stmt = c.prepare(QStringLiteral("SELECT Nome FROM Item ORDER BY rowid"));
        while (stmt.step())
            names << stmt.textAt(0);
        return names;
    }
};

TEST_F(ConnectionTransaction, CommitKeepsAndAnExceptionRollsBack)
{
    {
        Transaction tr(c);
        add("a");
        add("b");
        tr.commit();
    }
    // The table Nada doesn't exist, so the insert throws before commit is reached, and the
    // Transaction's destructor rolls back the row already added.
    EXPECT_THROW(
        {
            Transaction tr(c);
            add("c");
            c.exec(QStringLiteral("INSERT INTO Nada VALUES (1)"));
            tr.commit();
        },
        DatabaseError);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(items(), (QStringList{"a", "b"}));
    // Reopened so the list is read from the file, not from what the connection still held in
    // memory.
    c.close();
    c.open(t.path(), t.password());
    EXPECT_EQ(items(), (QStringList{"a", "b"}));
}

TEST_F(ConnectionTransaction, NestedScopes)
{
    {
        Transaction outer(c);
        add("outer 1");
        try {
            // A failed inner scope takes back its own rows alone: the outer one keeps 'outer 1',
            // can add more and still commits.
            Transaction inner(c);
            add("inner");
            throw std::runtime_error("inner fails");
        } catch (const std::runtime_error&) {
        }
        add("outer 2");
        outer.commit();
    }
    EXPECT_EQ(items(), (QStringList{"outer 1", "outer 2"}));

    {
        Transaction outer(c);
        add("dropped 1");
        {
            Transaction inner(c);
            add("dropped 2");
            // Committing an inner scope makes nothing permanent. The connection stays in its
            // transaction, and the outer scope, left without a commit, drops both rows.
            inner.commit();
        }
        EXPECT_TRUE(c.inTransaction());
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(items(), (QStringList{"outer 1", "outer 2"}));

    // Closing in the middle of an action drops it too.
    {
        // Still in scope when the connection closes, so its destructor runs with no transaction
        // left to end and must cope with that.
        Transaction open(c);
        add("at close");
        c.close();
    }
    c.open(t.path(), t.password());
    EXPECT_EQ(items(), (QStringList{"outer 1", "outer 2"}));
}

TEST_F(ConnectionTransaction, UndoRunsInReverseOnRollbackOnly)
{
    QStringList undone;
    // Each recorded action appends its name to the list, so the list shows which ones ran and in
    // what order. It holds a reference to undone, which has to outlive the transactions.
    auto undo = [&](const char* what) { return [&undone, what] { undone << what; }; };

    c.recordUndo(undo("outside any action")); // nothing to undo later
    {
        Transaction tr(c);
        c.recordUndo(undo("committed"));
        // Drops the recorded undo without running it, so the list is still empty afterwards.
        tr.commit();
    }
    EXPECT_EQ(undone, QStringList());

    {
        // Rolling back the first inner scope runs its two actions at once, last one first. The
        // second inner scope commits and passes its action to the outer one, whose rollback then
        // runs outer 2, kept inner and outer 1.
        Transaction outer(c);
        c.recordUndo(undo("outer 1"));
        {
            Transaction inner(c);
            c.recordUndo(undo("inner 1"));
            c.recordUndo(undo("inner 2"));
        }
        EXPECT_EQ(undone, (QStringList{"inner 2", "inner 1"}));
        {
            Transaction inner(c);
            c.recordUndo(undo("kept inner"));
            inner.commit();
        }
        c.recordUndo(undo("outer 2"));
    }
    EXPECT_EQ(undone, (QStringList{"inner 2", "inner 1", "outer 2", "kept inner", "outer 1"}));
}

// When the engine itself abandons the whole transaction (a conflict under
// OR ROLLBACK, a full disk), no part of the action may become permanent,
// even if the caller goes on after catching the error.
TEST_F(ConnectionTransaction, AnActionTheEngineAbandonedIsNeverCommittedInPart)
{
    c.exec(QStringLiteral("CREATE UNIQUE INDEX Item_Nome ON Item (Nome)"));
    add("existing");
    // Takes an exception of any type from any statement in the block: the action must be refused,
    // whether at the next insert or at the commit.
    EXPECT_ANY_THROW({
        Transaction outer(c);
        add("first");
        try {
            Transaction inner(c);
            // OR ROLLBACK ends the engine's whole transaction, so 'first' is gone too. An insert
            // after that would commit on its own in plain SQLite, leaving part of the action in
            // the file.
            c.exec(QStringLiteral("INSERT OR ROLLBACK INTO Item VALUES ('existing')"));
            inner.commit();
        } catch (const DatabaseError&) {
        }
        add("after the error");
        outer.commit();
    });
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(items(), QStringList{"existing"});
}

} // namespace

namespace {

// ------------------------------------------------------ one program per file

QString holderText()
{
    // The locks opened here through Connection belong to the test process, so the expected holder
    // is the test itself, in the form user@host (processo pid).
    const db::FileLock::Holder me = db::FileLock::thisProcess();
    return QStringLiteral("%1@%2 (processo %3)").arg(me.user, me.host).arg(me.pid);
}

TEST(ConnectionLock, ASecondProgramIsToldWhoHoldsTheFileAndSinceWhen)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("bd_Ostrel.mdb"));
    makeDatabase(path, Password, 10);
    Connection first;
    first.open(path, Password);
    const QByteArray before = bytesOf(path);

    // Both connections live in one process. A classic per-process fcntl lock would not conflict
    // with itself there, so the refusal has to work between connections too.
    Connection second;
    try {
        second.open(path, Password);
        ADD_FAILURE() << "opened twice";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.kind(), Kind::InUse);
        EXPECT_TRUE(e.message().contains(QStringLiteral("já está aberto em outro programa"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(holderText())) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral(" desde ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
            << e.message().toStdString();
    }
    EXPECT_FALSE(second.isOpen());
    EXPECT_TRUE(bytesOf(path) == before);
    // The refused attempt must not have disturbed the holder, which can still write.
    first.exec(QStringLiteral("INSERT INTO Produto (Cod, Nome) VALUES (100, 'ainda meu')"));

    // Closing lets go (the backup screen closes the connection while it is
    // shown), and opening takes the lock again.
    first.close();
    EXPECT_FALSE(QFile::exists(db::FileLock::lockPathOf(path)));
    second.open(path, Password);
    // The roles are reversed: first had given up the lock by closing, so it is now the one refused
    // until second closes.
    EXPECT_THROW(first.open(path, Password), DatabaseError);
    second.close();
    first.open(path, Password);
    EXPECT_EQ(first.scalar(QStringLiteral("SELECT Nome FROM Produto WHERE Cod = 100")).toText(), QStringLiteral("ainda meu"));
}

TEST(ConnectionLock, ALockWhoseHolderIsGoneIsTakenOver)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("bd_Ostrel.mdb"));
    const QString lockPath = db::FileLock::lockPathOf(path);
    makeDatabase(path, Password, 10);
    const QByteArray thisHost = QSysInfo::machineHostName().toUtf8();
    // Builds a lock file's text for a given host and process, so the tests can pretend to be
    // holders that don't exist.
    auto record = [&](const QByteArray& host, qint64 pid) {
        return "Ostrel\nusuario=caixa\nmaquina=" + host + "\nprocesso=" + QByteArray::number(pid) + "\ndesde=2024-05-02T08:00:00Z\n";
    };
    // The pid of a process that has ended.
    const pid_t child = ::fork();
    // Leaves at once, without running the test framework's exit code a second time. The pid counts
    // as ended after the parent's waitpid, since until then the dead child still occupies it.
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);

    // A crashed program's lock file: the system let go of its lock.
    writeBytes(lockPath, record("outra-maquina", 4242));
    {
        // This record names another machine, but no one holds a lock on the file, and that alone
        // must be enough to take it over.
        Connection c;
        EXPECT_NO_THROW(c.open(path, Password));
    }
    // Still locked, but by something its holder left behind on this
    // machine (a process it started): the holder itself is gone.
    writeBytes(lockPath, record(thisHost, child));
    const int leftOver = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CLOEXEC);
    // Zeroed so that start and length 0 cover the whole file, and because open-file-description
    // locks require l_pid to be 0. Such a lock belongs to the opened file, so it conflicts with
    // other descriptors even in this process.
    struct flock lock{};
    lock.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(leftOver, F_OFD_SETLK, &lock), 0);
    {
        Connection c;
        EXPECT_NO_THROW(c.open(path, Password));
        // Cuts the host out of the holder's text: 'user@host (processo n)' up to the first space
        // is 'user@host', and what follows the @ is 'host'.
        EXPECT_TRUE(bytesOf(lockPath).contains(holderText().section(u' ', 0, 0).section(u'@', 1).toUtf8()));
    }
    // Locked with a record of another machine: its holder may well be alive.
    writeBytes(lockPath, record("outra-maquina", 4242));
    // leftOver is still open and locked, so this second lock can succeed just because the path
    // names a new file by now and not the one leftOver holds.
    const int held = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);
    Connection c;
    try {
        c.open(path, Password);
        ADD_FAILURE() << "opened a file held on another machine";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.kind(), Kind::InUse);
        EXPECT_TRUE(e.message().contains(QStringLiteral("caixa@outra-maquina (processo 4242) desde 02/05/2024")))
            << e.message().toStdString();
    }
    ::close(held);
    ::close(leftOver);
    // With both descriptors closed the record still names the other machine, but nothing holds the
    // lock, so the connection refused a moment ago now opens.
    EXPECT_NO_THROW(c.open(path, Password));
}

TEST(ConnectionOpen, AFileWithALogLeftByACrashOpensWithEveryCommittedChange)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("bd_Ostrel.mdb"));
    QByteArray log;
    makeCrashedDatabase(path, log);
    writeBytes(path + QStringLiteral("-wal"), log);
    Connection c;
    c.open(path, Password, [](Connection& opened) { return opened.hasTable(QStringLiteral("Produto")); });
    // The file alone has 200 characters in Obs; the 400 show that the update in the log was
    // applied on opening.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT length(Obs) FROM Produto WHERE Cod = 7")).toInt(), 400);
    c.close();
    EXPECT_EQ(sidecarsOf(path), QStringList());
}

// The program's own file, closed cleanly, opens without the walk over
// every page; anything that wrote to it since (a crash, another program,
// bytes changed by hand, even with the file's times put back) brings the
// walk back, and every damaged file of the table above is still refused.
TEST(ConnectionOpen, AFileAsTheProgramLeftItSkipsTheWalkAndAnyWriteSinceBringsItBack)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("bd_Ostrel.mdb"));
    // The mark a clean close leaves beside the database. It is present while the file is closed
    // and gone while it is open, which is how a killed program is noticed later.
    const QString stamp = path + QStringLiteral(".ok");
    const auto recognize = [](Connection& opened) { return opened.hasTable(QStringLiteral("Produto")); };
    makeDatabase(path, Password);
    // Kept from before any of the updates below, to serve as the older copy and as the starting
    // point of each damage case.
    const QByteArray good = bytesOf(path);
    // Opens as the program does, then closes cleanly; whether every page
    // was walked.
    const auto openAndClose = [&](const std::function<void(Connection&)>& work = {}) {
        Connection c;
        c.setTrustCleanClose(true);
        c.open(path, Password, recognize);
        // If the mark stayed during use, a program killed here would leave it behind and the next
        // start would skip the walk.
        EXPECT_FALSE(QFile::exists(stamp)) << "the word stays while the file is open";
        // An std::function with nothing in it counts as false, so a call without an argument just
        // opens and closes.
        if (work)
            work(c);
        const bool walked = c.checkedEveryPage();
        c.close();
        return walked;
    };
    EXPECT_TRUE(openAndClose()); // nothing said it was whole yet
    ASSERT_TRUE(QFile::exists(stamp));
    EXPECT_EQ(QFileInfo(stamp).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // Writing through the program's own connection doesn't bring the walk back: the clean close
    // leaves a new mark for the changed file.
    EXPECT_FALSE(openAndClose([](Connection& c) { c.exec(QStringLiteral("UPDATE Produto SET Obs = 'x' WHERE Cod = 1")); }));
    EXPECT_FALSE(openAndClose());

    // Killed with a change in its log: the next start walks every page.
    const pid_t child = ::fork();
    // _exit runs no destructors, so the child's connection is never closed: its change stays in
    // the log and no mark is written.
    if (child == 0) {
        Connection c;
        c.setTrustCleanClose(true);
        c.open(path, Password, recognize);
        c.exec(QStringLiteral("UPDATE Produto SET Obs = 'y' WHERE Cod = 2"));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Also shows that the child got as far as opening the file. Had it failed earlier, the mark
    // from the previous clean close would still be there.
    ASSERT_FALSE(QFile::exists(stamp));
    // Walks the pages and leaves a new mark, so the next open skips the walk again.
    EXPECT_TRUE(openAndClose());
    EXPECT_FALSE(openAndClose());

    // Another program writes to it (a connection that leaves no word).
    {
        Connection other;
        other.open(path, Password);
        other.exec(QStringLiteral("UPDATE Produto SET Obs = 'z' WHERE Cod = 3"));
    }
    EXPECT_TRUE(openAndClose());

    // An older copy put over it is checked whole, and opens.
    EXPECT_FALSE(openAndClose());
    // Written under another name and then renamed over the database, so the path leads to a
    // different file and not to the old one with new contents.
    writeBytes(path + QStringLiteral(".velho"), good);
    ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".velho")).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_TRUE(openAndClose());

    // Damage after a clean close, with the file's times put back.
    struct Damage
    {
        const char* what;
        // Takes a copy of the bytes and returns the damaged version. The XOR with 0x40 flips a
        // single bit, so that byte is sure to differ whatever it held.
        std::function<QByteArray(QByteArray)> change;
    } damages[] = {
        {"pages overwritten in the middle", [](QByteArray b) { return b.replace(200 * 1024, 4096, randomBytes(4096)); }},
        {"one byte changed in a page", [](QByteArray b) { b[300 * 1024 + 17] = char(b[300 * 1024 + 17] ^ 0x40); return b; }},
        {"cut by one whole page", [](QByteArray b) { return b.left(b.size() - 1024); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each round starts from the good bytes. The open walks them, finds them whole and leaves
        // the mark that the damage below must not get past.
        writeBytes(path, good);
        EXPECT_TRUE(openAndClose());
        ASSERT_TRUE(QFile::exists(stamp));
        struct stat before{};
        ::stat(QFile::encodeName(path).constData(), &before);
        const QByteArray damaged = d.change(bytesOf(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Written into the existing file, so it stays the same file on disk; resize then drops the
        // tail when the damaged version is shorter.
        file.write(damaged);
        file.resize(damaged.size());
        file.close();
        // Puts back the access and modification times, so the modification time no longer shows
        // the write. utimensat can't set the status-change time, which the write and this call
        // both move forward.
        const timespec times[] = {before.st_atim, before.st_mtim};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
        Connection c;
        c.setTrustCleanClose(true);
        try {
            c.open(path, Password, recognize);
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.kind(), Kind::Damaged) << e.message().toStdString();
        }
        EXPECT_FALSE(c.isOpen());
        EXPECT_TRUE(bytesOf(path) == damaged) << "the file changed";
    }
}

// The key is derived here as the engine derives it from the password: a
// file the engine itself keyed with the password opens, and the key is the
// engine's raw-key text of it, with the processor's SHA instructions and
// with OpenSSL's calls alike; for a password shorter than the HMAC's block,
// one exactly as long, one longer (hashed first) and one with accents.
TEST(ConnectionOpen, TheKeyDerivedHereIsTheOneTheEngineDerives)
{
    // The lengths surround the 64-byte block: the first password has 9 bytes, the second exactly
    // 64, and the third 66, as a z follows its 65 letters.
    const QString passwords[] = {Password, QString(64, QLatin1Char('k')), QString(65, QLatin1Char('k')) + QStringLiteral("z"),
                                 QStringLiteral("Ação é  ç'\"%")};
    for (const QString& password : passwords) {
        SCOPED_TRACE(password.toStdString());
        TempDir dir;
        const QString path = dir.file(QStringLiteral("bd_Ostrel.mdb"));
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        const QByteArray key = password.toUtf8();
        sqlite3_key(raw, key.constData(), int(key.size()));
        EXPECT_EQ(sqlite3_exec(raw, "CREATE TABLE Produto (Cod INTEGER PRIMARY KEY, Nome TEXT); INSERT INTO Produto VALUES (1, 'x');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);

        // The database must already be written: the engine's key depends on the salt stored in the
        // file as well as on the password, so the same password gives another key for another
        // file.
        const QByteArray fastest = db::cipherKey::rawKeyText(path, key, "3.4.1");
        QByteArray portable = db::cipherKey::rawKeyText(path, key, "3.4.1", db::cipherKey::Hashing::Portable);
        EXPECT_EQ(fastest, portable);
        for (QByteArray derived : {fastest, portable}) {
            // The engine's raw-key form is x'...' around 64 hex digits of a 256-bit key: 2 + 64 +
            // 1 = 67 characters.
            ASSERT_EQ(derived.size(), 67);
            ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            sqlite3_key(raw, derived.constData(), int(derived.size()));
            // Setting a key reports no error even if it is wrong; reading the table is what proves
            // that this one decrypts the file.
            EXPECT_EQ(sqlite3_exec(raw, "SELECT count(*) FROM Produto", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(raw);
            db::cipherKey::wipe(derived);
            EXPECT_TRUE(derived.isEmpty());
        }
        EXPECT_TRUE(db::cipherKey::rawKeyText(path, key, "4.5.2").isEmpty()); // another engine derives its own

        Connection c;
        c.open(path, password);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nome FROM Produto")).toText(), QStringLiteral("x"));
    }
}

// ------------------------------------------------------------ engine errors

TEST(EngineErrors, EachCodeAnOperatorCanMeetSaysWhatToDoWithTheEnginesTextAsDetail)
{
    // One engine error and what the operator must see for it. phrase is a part of the message, so
    // different rows can check different sentences of the same text.
    struct Case
    {
        int code;
        int osError;
        Kind kind;
        const char* phrase;
    };
    // The system's error can decide the kind: a failed write with ENOSPC is a full disk, while a
    // read with EIO is an I/O error. SQLITE_NOTADB counts as damage here, unlike in the open tests
    // above, where a file that doesn't decrypt is NotThisProgram.
    const Case cases[] = {
        {SQLITE_FULL, 0, Kind::DiskFull, "O disco está cheio"},
        {SQLITE_IOERR_WRITE, ENOSPC, Kind::DiskFull, "Libere espaço no disco"},
        {SQLITE_IOERR_SHMSIZE, 0, Kind::DiskFull, "O disco está cheio"},
        {SQLITE_READONLY, 0, Kind::ReadOnly, "somente para leitura"},
        {SQLITE_READONLY_DBMOVED, 0, Kind::ReadOnly, "somente para leitura"},
        {SQLITE_PERM, 0, Kind::NoPermission, "Sem permissão"},
        {SQLITE_CANTOPEN, 0, Kind::NoPermission, "Verifique as permissões"},
        {SQLITE_CORRUPT, 0, Kind::Damaged, "danificado"},
        {SQLITE_NOTADB, 0, Kind::Damaged, "restaure a última cópia de segurança"},
        {SQLITE_BUSY, 0, Kind::Busy, "ocupado por outro programa"},
        {SQLITE_LOCKED, 0, Kind::Busy, "Aguarde um momento"},
        {SQLITE_IOERR_READ, EIO, Kind::IoError, "Erro de leitura ou gravação no disco"},
        {SQLITE_IOERR_FSYNC, EIO, Kind::IoError, "pasta compartilhada"},
        {SQLITE_CONSTRAINT, 0, Kind::Sql, "Erro do banco de dados."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The low byte of an extended code is the primary one: SQLITE_IOERR_WRITE is 778, and 778
        // & 0xFF gives 10, SQLITE_IOERR. The message must show the extended code, as the more
        // precise of the two.
        const DatabaseError e = db::engineError({c.code & 0xFF, c.code, c.osError, QStringLiteral("o texto do motor")},
                                                QStringLiteral("ao gravar"));
        EXPECT_EQ(e.kind(), c.kind);
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.phrase))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Detalhe: ao gravar: o texto do motor (código %1)").arg(c.code)))
            << e.message().toStdString();
    }
}

// Opens a database through a file layer whose free space the test can set, with one row already
// saved, so a failed save can be told from a half-written one by counting rows.
class FullDisk : public ::testing::Test
{
protected:
    // Declared before the database so that it is installed first: SQLite chooses the file layer
    // when a file is opened, and a later install would not affect this connection.
    FaultVfs& disk = FaultVfs::install();
    TestDatabase t{{QStringLiteral("CREATE TABLE Item (Cod INTEGER PRIMARY KEY, Nome TEXT)"),
                    QStringLiteral("INSERT INTO Item VALUES (1, 'antes')")}};
    Connection& c = t.connection;

    ~FullDisk() override
    {
        // Members are destroyed after this body, so without an explicit close the database would
        // still be using the file layer while it is being removed.
        t.connection.close();
        FaultVfs::uninstall();
    }
    void fill(int rows)
    {
        // Starts at 2 because row 1 already exists: fill(2000) adds rows 2 to 2001, about 600,000
        // characters of text.
        c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                              "INSERT INTO Item SELECT i, printf('%0300d', i) FROM n"),
               {rows + 1});
    }
    void expectDiskFull(const std::function<void()>& save)
    {
        try {
            save();
            ADD_FAILURE() << "saved on a full disk";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.kind(), Kind::DiskFull) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("O disco está cheio"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("Detalhe: database or disk is full"))) << e.message().toStdString();
            // 'not an error' is the engine's text when nothing is wrong. It would show up here if
            // the text were read after a rollback had already cleared the failure.
            EXPECT_FALSE(e.message().contains(QStringLiteral("not an error")));
        }
        EXPECT_FALSE(c.inTransaction());
        // The connection must still answer queries after the failure, and find just the row saved
        // before it.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 1) << "half-written";
    }
};

TEST_F(FullDisk, ASaveIsToldInPortugueseNothingIsHalfWrittenAndWithRoomTheSameConnectionSaves)
{
    // Zero leaves no room for new data, and the -1 further down lifts the limit.
    disk.setSpaceLeft(0);
    // An action of many rows, and a single save.
    expectDiskFull([&] {
        Transaction action(c);
        fill(2000);
        action.commit();
    });
    // The same save without a Transaction: the engine undoes the single statement, and the result
    // must look the same to the operator.
    expectDiskFull([&] { fill(2000); });

    disk.setSpaceLeft(-1);
    {
        Transaction action(c);
        fill(2000);
        action.commit();
    }
    // The first row plus the 2000 new ones, saved by the connection that failed twice before, with
    // no reopening in between.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 2001);
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toText(), QStringLiteral("ok"));
}

} // namespace
