#include "platform/db/engine/Connection.h"

#include "platform/db/engine/CipherKey.h"
#include "platform/db/engine/CleanClose.h"
#include "platform/db/engine/SqliteEngine.h"
#include "platform/db/engine/TextSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Opening and creating the encrypted file: the checks on the file and its
// folder, the lock, the key, the recognition of the program's schema.
namespace db {
namespace {

QString fileMessage(const QString& text, const QString& path)
{
    return text + QStringLiteral("\n") + QDir::toNativeSeparators(path);
}

// Plain SQLite answers nothing to cipher_version: it would take the key
// without a word and write the data in the clear. The engine's version;
// empty when it does not encrypt.
QByteArray cipherVersion(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) != SQLITE_OK)
        return {};
    QByteArray version;
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0) != nullptr)
        version = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return version;
}

bool engineEncrypts(sqlite3* db)
{
    return !cipherVersion(db).isEmpty();
}

// A read that must succeed before the file may be used; returns the
// engine's code and the first column of the first row.
int probe(sqlite3* db, const char* sql, qint64& value)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            value = sqlite3_column_int64(stmt, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            value = 0;
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc & 0xFF;
}

// Whether this process may read or write a path, as the system will judge
// the open (effective ids, a read-only mount).
bool accessible(const QString& path, int mode)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

const char* const DamagedText = "O arquivo do banco de dados está danificado ou incompleto; restaure a última cópia de "
                                "segurança:";

// The checks on the file and its folder that need no engine: the file must
// be there, readable, not empty, and writable in a writable folder (the
// engine keeps its log and index beside it). A file that cannot be saved is
// not opened at all: every screen of the program writes, and nothing typed
// could be kept.
void checkPlace(const QString& path, bool forWriting)
{
    using Kind = DatabaseError::Kind;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw DatabaseError(Kind::Missing, fileMessage(QStringLiteral("A pasta do banco de dados não foi encontrada:"), folder));
    if (!accessible(folder, X_OK))
        throw DatabaseError(Kind::NoPermission,
                            fileMessage(QStringLiteral("Sem permissão para entrar na pasta do banco de dados; peça acesso "
                                                       "a ela e abra o programa de novo:"), folder));
    if (!info.exists() || !info.isFile())
        throw DatabaseError(Kind::Missing, fileMessage(QStringLiteral("O arquivo do banco de dados não foi encontrado:"), path));
    if (!accessible(path, R_OK))
        throw DatabaseError(Kind::NoPermission,
                            fileMessage(QStringLiteral("Sem permissão para ler o arquivo do banco de dados; peça acesso a "
                                                       "ele e abra o programa de novo:"), path));
    if (info.size() == 0)
        throw DatabaseError(Kind::NotThisProgram,
                            fileMessage(QStringLiteral("O arquivo está vazio; não é um banco de dados deste programa:"), path));
    if (!forWriting)
        return;
    if (!accessible(path, W_OK))
        throw DatabaseError(Kind::ReadOnly,
                            fileMessage(QStringLiteral("O arquivo do banco de dados está somente para leitura, e nada do "
                                                       "que fosse digitado poderia ser gravado; o programa não o abriu. "
                                                       "Peça permissão de gravação no arquivo e abra o programa de novo:"),
                                        path));
    if (!accessible(folder, W_OK))
        throw DatabaseError(Kind::ReadOnly,
                            fileMessage(QStringLiteral("A pasta do banco de dados não permite gravação, e nada do que fosse "
                                                       "digitado poderia ser gravado; o programa não abriu o banco de "
                                                       "dados. Peça permissão de gravação na pasta e abra o programa de "
                                                       "novo:"), folder));
}

} // namespace

void Connection::open(const QString& path, const QString& password, const Recognizer& recognize, Access access)
{
    close();
    if (password.isEmpty())
        throw DatabaseError(DatabaseError::Kind::NoPassword,
                            QStringLiteral("A senha do banco de dados não está configurada (arquivo ostrel.ini, "
                                           "seção [Banco], chave Senha, ou a variável OSTREL_DB_PASSWORD)."));
    if (access == Access::ReadOnly) {
        openToRead(path, password, recognize);
        return;
    }
    checkPlace(path, true);
    lock_.acquire(path);

    // A log with frames left by a program that stopped holds pages the file
    // itself may lack; an empty log (or none) means the file must be whole.
    const qint64 fileSize = QFileInfo(path).size();
    const QFileInfo log(path + QStringLiteral("-wal"));
    const bool logHadFrames = log.exists() && log.size() > 0;
    const QString index = path + QStringLiteral("-shm");
    const bool indexExisted = QFileInfo::exists(index);
    // A file this program closed cleanly and nothing has written since is
    // as whole as it was then: every check runs but the walk over every
    // page, which the file's size would make the longest part of a start.
    const bool asLeft = trustCleanClose_ && !logHadFrames && cleanClose::matches(path);
    checkedEveryPage_ = !asLeft;
    damageSeen_ = false;
    try {
        if (logHadFrames) {
            // Closing the last connection writes the log into the file: the
            // checks run on a read-only connection, which cannot, so that a
            // damaged or foreign file keeps its bytes and its log.
            attach(path, password, SQLITE_OPEN_READONLY);
            verify(recognize, fileSize, true, true);
            detach();
        }
        attach(path, password, SQLITE_OPEN_READWRITE);
        if (!logHadFrames)
            verify(recognize, fileSize, false, !asLeft);
        // From the first write on, only a clean close says the file is
        // whole again.
        if (trustCleanClose_)
            cleanClose::forget(path);
        configure();
    } catch (const DatabaseError& e) {
        detach();
        if (!indexExisted)
            QFile::remove(index); // made by the read-only connection, which cannot remove it
        lock_.release();
        if (e.kind() == DatabaseError::Kind::Damaged)
            throw DatabaseError(e.kind(), fileMessage(QString::fromUtf8(DamagedText), path), e.code());
        throw;
    } catch (...) {
        detach();
        lock_.release();
        throw;
    }
}

bool Connection::keyRefused(const DatabaseError& error)
{
    return error.kind() == DatabaseError::Kind::NoPassword
        || (error.kind() == DatabaseError::Kind::NotThisProgram && error.code() == SQLITE_NOTADB);
}

// Reading only, the file may be open in a program that writes it: no lock
// is taken (the writer holds it), nothing is written, and the engine's own
// locks give this connection a consistent view of what the writer has
// committed, its log included.
void Connection::openToRead(const QString& path, const QString& password, const Recognizer& recognize)
{
    checkPlace(path, false);
    const QFileInfo log(path + QStringLiteral("-wal"));
    const bool logHadFrames = log.exists() && log.size() > 0;
    try {
        attach(path, password, SQLITE_OPEN_READONLY);
        verify(recognize, QFileInfo(path).size(), logHadFrames, false); // it writes nothing
        exec(QStringLiteral("PRAGMA temp_store = MEMORY; PRAGMA cache_size = -%1;").arg(CacheKiB));
    } catch (const DatabaseError& e) {
        detach();
        if (e.kind() == DatabaseError::Kind::Damaged)
            throw DatabaseError(e.kind(), fileMessage(QString::fromUtf8(DamagedText), path), e.code());
        throw;
    } catch (...) {
        detach();
        throw;
    }
    readOnly_ = true;
}

// Opens the engine on the file and checks the key, before anything is
// written: the engine encrypts, the key reads the schema, the schema has
// tables. The text order is registered first, since the name indexes were
// built in it; registering writes nothing.
void Connection::attach(const QString& path, const QString& password, int mode, bool derivedKey)
{
    using Kind = DatabaseError::Kind;
    auto fail = [&](Kind kind, const QString& text, int code) {
        throw DatabaseError(kind, fileMessage(text, path), code);
    };
    // Never SQLITE_OPEN_CREATE: a missing file is an error, not a new database.
    // NOMUTEX: the connection is used by the user-interface thread only, so
    // no value read pays for a lock.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    auto engine = std::make_unique<SqliteEngine>(db);
    sqlite_ = engine.get();
    engine_ = std::move(engine);
    path_ = path;
    if (rc != SQLITE_OK)
        fail(Kind::Sql, QStringLiteral("Não foi possível abrir o arquivo do banco de dados (%1):")
                            .arg(QString::fromUtf8(sqlite3_errstr(rc))), rc);
    const QByteArray version = cipherVersion(db);
    if (version.isEmpty())
        fail(Kind::NoEncryption, QStringLiteral("O programa está usando um SQLite sem criptografia; nenhum banco de dados "
                                                "será aberto:"), 0);
    QByteArray key = password.toUtf8();
    // The key the engine would derive from the password, derived here in a
    // fraction of its time (see CipherKey.h).
    QByteArray raw = derivedKey ? cipherKey::rawKeyText(path, key, version) : QByteArray();
    const bool keyedRaw = !raw.isEmpty();
    if (keyedRaw)
        sqlite3_key(db, raw.constData(), int(raw.size()));
    else
        sqlite3_key(db, key.constData(), int(key.size()));
    cipherKey::wipe(raw);
    cipherKey::wipe(key);
    sqlite3_busy_timeout(db, 10000);
    if ((rc = registerTextFunctions(db)) != SQLITE_OK)
        fail(Kind::Sql, QStringLiteral("Não foi possível preparar o banco de dados:"), rc);

    qint64 tables = 0;
    rc = probe(db, "SELECT count(*) FROM sqlite_master", tables);
    // Not opened with the key derived here (a wrong password, another
    // program's file): the engine is given the password itself, so that
    // what is told is the engine's own verdict.
    if (rc == SQLITE_NOTADB && keyedRaw) {
        detach();
        return attach(path, password, mode, false);
    }
    // The engine cannot tell a wrong key from a foreign file, whatever its
    // size; a cut file is recognised by verify().
    if (rc == SQLITE_NOTADB)
        fail(Kind::NotThisProgram, QStringLiteral("Senha incorreta, ou o arquivo não é um banco de dados deste programa:"), rc);
    if (rc == SQLITE_CORRUPT)
        fail(Kind::Damaged, QString::fromUtf8(DamagedText), rc);
    if (rc != SQLITE_OK) {
        const DatabaseError error = engineError(sqlite_->failure(rc));
        fail(error.kind(), error.message() + QStringLiteral("\n\nArquivo:"), rc);
    }
    if (tables == 0)
        fail(Kind::NotThisProgram, QStringLiteral("O arquivo não contém tabelas; não é um banco de dados deste programa:"), 0);

    qint64 nocaseTables = 0;
    if (probe(db, "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%COLLATE NOCASE%'", nocaseTables) == SQLITE_OK
        && nocaseTables > 0 && (rc = registerTextOrderAsNocase(db)) != SQLITE_OK)
        fail(Kind::Sql, QStringLiteral("Não foi possível preparar o banco de dados:"), rc);
}

void Connection::verify(const Recognizer& recognize, qint64 fileSize, bool logHadFrames, bool everyPage)
{
    if (recognize && !recognize(*this))
        throw DatabaseError(DatabaseError::Kind::NotThisProgram,
                            fileMessage(QStringLiteral("O arquivo não é um banco de dados deste programa; nada foi "
                                                       "alterado nele:"), path_));
    checkWhole(fileSize, logHadFrames, everyPage);
}

void Connection::detach()
{
    clearCache();
    columns_.clear();
    engine_.reset();
    sqlite_ = nullptr;
    path_.clear();
}

// A cut or damaged file is told at open, not at the first page a screen
// happens to read. An intact file is whole pages; with no log to recover
// from, it holds every page its header counts; and a walk over every page
// (quick_check: each b-tree page read, decrypted and its structure checked,
// without comparing indexes to tables) finds the rest, unless everyPage is
// false (a file as this program left it).
void Connection::checkWhole(qint64 fileSize, bool logHadFrames, bool everyPage)
{
    // The cipher's pragmas answer in text: read as numbers.
    auto number = [this](const char* pragma) {
        Statement stmt = prepare(QString::fromLatin1(pragma), false);
        return stmt.step() ? stmt.intAt(0) : 0;
    };
    const qint64 pageSize = number("PRAGMA cipher_page_size");
    const qint64 pages = number("PRAGMA page_count");
    const bool cut = pageSize <= 0 || fileSize % pageSize != 0 || (!logHadFrames && pages * pageSize > fileSize);
    QString verdict;
    if (!cut && everyPage) {
        Statement check = prepare(QStringLiteral("PRAGMA quick_check"), false);
        verdict = check.step() ? check.textAt(0) : QString();
    }
    if (cut || (everyPage && verdict != QLatin1String("ok")))
        throw DatabaseError(DatabaseError::Kind::Damaged, verdict, SQLITE_CORRUPT);
}

void Connection::configure()
{
    // Temporary data never goes to disk unencrypted; a write-ahead log with
    // full syncs; a larger cache, since every page read is decrypted.
    exec(QStringLiteral("PRAGMA temp_store = MEMORY; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
                        "PRAGMA cache_size = -%1; PRAGMA foreign_keys = OFF;").arg(CacheKiB));
}

void Connection::create(const QString& path, const QString& password, const std::function<void(Connection&)>& build)
{
    if (password.isEmpty())
        throw DatabaseError(DatabaseError::Kind::NoPassword,
                            QStringLiteral("A senha do banco de dados não está configurada (arquivo ostrel.ini, "
                                           "seção [Banco], chave Senha, ou a variável OSTREL_DB_PASSWORD)."));
    if (QFileInfo::exists(path))
        throw DatabaseError(DatabaseError::Kind::AlreadyExists,
                            fileMessage(QStringLiteral("O arquivo do banco de dados já existe e não será alterado:"), path));

    // Built under a temporary name readable by the owner only, then moved
    // into place, so that a failure never leaves a half-made database.
    const QFileInfo target(path);
    const QString temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".")
        + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".novo");
    const int fd = ::open(QFile::encodeName(temporary).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DatabaseError(DatabaseError::Kind::Sql,
                            fileMessage(QStringLiteral("Não foi possível criar o arquivo do banco de dados na pasta:"),
                                        target.absolutePath()));
    ::close(fd);

    auto removeTemporary = [&] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(temporary + QLatin1String(suffix));
    };
    try {
        Connection c;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(temporary).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        auto engine = std::make_unique<SqliteEngine>(db);
        c.sqlite_ = engine.get();
        c.engine_ = std::move(engine);
        c.path_ = temporary;
        if (rc != SQLITE_OK)
            c.sqlite_->raise(rc);
        if (!engineEncrypts(db))
            throw DatabaseError(DatabaseError::Kind::NoEncryption,
                                QStringLiteral("O programa está usando um SQLite sem criptografia; nenhum banco de dados será criado."));
        const QByteArray key = password.toUtf8();
        sqlite3_key(db, key.constData(), int(key.size()));
        if ((rc = registerTextFunctions(db)) != SQLITE_OK)
            c.sqlite_->raise(rc);
        c.configure();
        {
            Transaction t(c);
            build(c);
            t.commit();
        }
        c.close();
    } catch (...) {
        removeTemporary();
        throw;
    }
    // link() refuses an existing name, so a file that appeared meanwhile is
    // never replaced.
    const bool placed = ::link(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
    removeTemporary();
    if (!placed)
        throw DatabaseError(DatabaseError::Kind::AlreadyExists,
                            fileMessage(QStringLiteral("O arquivo do banco de dados já existe e não será alterado:"), path));
}

} // namespace db
