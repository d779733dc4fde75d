/*
 * Copies a PostgreSQL database into a dump file, and loads such a file back, by running pg_dump
 * and pg_restore as child processes. Both directions first ask the server for its major version
 * and look for the tool of that version, then pass the connection in the child's environment. A
 * dump is written to a temporary file, synced, listed and only then renamed, and that order is
 * what protects an earlier copy. A restore looks at the target database first and refuses one that
 * holds something. Nothing is kept between calls.
 */
#include "backup/ServerBackup.h"

#include "backup/BackupFiles.h"
#include "data/ServerCopy.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/ServerSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace backup {
namespace {

// Opens the messages thrown while dumping, as NotRestored does for restoring. toolFor receives one
// of the two, so a missing tool is reported under the operation that needed it.
const QString NotMade = QStringLiteral("O backup do servidor não foi feito: ");
const QString NotRestored = QStringLiteral("A restauração não foi feita: ");

db::DatabaseError failure(const QString& text)
{
    return db::DatabaseError(db::DatabaseError::Kind::IoError, text);
}

// What a child process left behind. Success takes both ran and an exitCode of 0: a program that
// never started keeps the defaults, and one that crashed has ran false whatever its code.
struct Outcome
{
    bool ran = false;
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// The tools reach the server through libpq's variables alone: nothing of
// the environment that named another server goes along, and the password is
// never an argument that another user of the machine could list.
QProcessEnvironment toolEnvironment(const db::ServerSettings& server, const QString& database)
{
    // Starts from the whole system environment, so that PATH, the locale and the like still reach
    // the tool. keys() returns a list of its own, so removing from env inside the loop does not
    // disturb the iteration.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : env.keys())
        if (key.startsWith(QLatin1String("PG")))
            env.remove(key);
    env.insert(QStringLiteral("PGHOST"), server.host);
    env.insert(QStringLiteral("PGPORT"), QString::number(server.port));
    env.insert(QStringLiteral("PGDATABASE"), database);
    env.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("Ostrel"));
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    // An empty setting is left out rather than passed as empty, and libpq then applies its own
    // default for it.
    if (!server.user.isEmpty())
        env.insert(QStringLiteral("PGUSER"), server.user);
    if (!server.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), server.password);
    if (!server.sslMode.isEmpty())
        env.insert(QStringLiteral("PGSSLMODE"), server.sslMode);
    if (!server.caCertificate.isEmpty())
        env.insert(QStringLiteral("PGSSLROOTCERT"), server.caCertificate);
    return env;
}

// Runs a program to its end, blocking the calling thread, and collects both outputs. With an empty
// env, the default, the child inherits this process's environment.
Outcome run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = QProcessEnvironment())
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!env.isEmpty())
        process.setProcessEnvironment(env);
    process.start(QIODevice::ReadOnly);
    Outcome outcome;
    if (!process.waitForStarted())
        return outcome;
    process.closeWriteChannel();
    // -1 lifts QProcess's default limit of 30 seconds, since a dump takes as long as the database
    // needs.
    process.waitForFinished(-1);
    outcome.ran = process.exitStatus() == QProcess::NormalExit;
    outcome.exitCode = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return outcome;
}

// Takes the digits that follow "(PostgreSQL) " in the version line. A program that does not run or
// answers otherwise gives 0, which matches no server, so toolFor passes it over.
int majorOfTool(const QString& program)
{
    const Outcome version = run(program, {QStringLiteral("--version")});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\(PostgreSQL\\) (\\d+)")).match(QString::fromUtf8(version.out));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

int serverMajorOf(db::Connection& connection)
{
    // Integer division drops the last four digits, which hold the minor release: 150004 gives 15.
    return int(connection.scalar(QStringLiteral("SELECT current_setting('server_version_num')::int / 10000")).toInt());
}

int serverMajor(const db::ServerSettings& server)
{
    db::Connection connection;
    connection.openServer(server);
    return serverMajorOf(connection);
}

// The tool of the server's major version: where Debian's
// postgresql-client-N puts it, or the one on the PATH when it is of that
// version.
QString toolFor(const QString& tool, int major, const QString& refusal)
{
    // The folder name vouches for the version here, so this program is not asked for it; one found
    // on the PATH may be of any version and is.
    const QString debian = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(major).arg(tool);
    if (QFileInfo(debian).isExecutable())
        return debian;
    const QString inPath = QStandardPaths::findExecutable(tool);
    if (!inPath.isEmpty() && majorOfTool(inPath) == major)
        return inPath;
    // The arg() calls bind to the literal alone, not to refusal, and the single value for %2 fills
    // each place where it appears.
    throw failure(refusal
                  + QStringLiteral("falta o programa %1 da versão %2 do PostgreSQL, a do servidor. Instale o pacote "
                                   "postgresql-client-%2 (no Debian: apt install postgresql-client-%2).")
                        .arg(tool)
                        .arg(major));
}

// The tail for an error message: the tool's own error text, or nothing when it failed without a
// word.
QString detailOf(const Outcome& outcome)
{
    if (!outcome.ran)
        return QStringLiteral("\n\nDetalhe: o programa não pôde ser executado.");
    return outcome.err.isEmpty() ? QString() : QStringLiteral("\n\nDetalhe: ") + outcome.err;
}

// libpq's connection string holding one value, quoted as it requires.
QString conninfoDatabase(const QString& database)
{
    // Backslashes are doubled before quotes are escaped. The other way round, the backslash added
    // for a quote would itself be doubled and the quote would end the value early. The name a'b
    // becomes dbname='a\'b'.
    QString quoted = database;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return QStringLiteral("dbname='%1'").arg(quoted);
}

} // namespace

QString serverBackupNameOf(const QDate& day)
{
    return dayCopyName(day, QStringLiteral("dump"));
}

QString serverClosingBackupName(const QDateTime& when)
{
    return closingCopyName(when, QStringLiteral("dump"));
}

QString restoredDatabaseName(const db::ServerSettings& server)
{
    return server.name + QStringLiteral("_restaurado");
}

void dumpServerDatabase(const db::ServerSettings& server, const QString& target, os::Overwrite overwrite)
{
    const QFileInfo info(target);
    if (!info.absoluteDir().exists())
        throw os::CopyError(os::CopyError::Kind::FolderMissing,
                            NotMade + QStringLiteral("a pasta %1 não existe.").arg(QDir::toNativeSeparators(info.absolutePath())));
    // Checked early so that no long dump is made for nothing, and again just before the rename,
    // because the file may appear while pg_dump runs.
    if (overwrite == os::Overwrite::No && info.exists())
        throw os::CopyError(os::CopyError::Kind::TargetExists,
                            NotMade + QStringLiteral("o arquivo %1 já existe.").arg(QDir::toNativeSeparators(target)));
    // Version and both tools are settled before the temporary file exists, so a missing tool
    // leaves the folder untouched.
    const int major = serverMajor(server);
    const QString pgDump = toolFor(QStringLiteral("pg_dump"), major, NotMade);
    const QString pgRestore = toolFor(QStringLiteral("pg_restore"), major, NotMade);

    // Made here first, readable by its owner only; pg_dump writes into it.
    QTemporaryFile temporary(info.absoluteDir().filePath(QStringLiteral(".Ostrel_XXXXXX.dump.tmp")));
    // The file lies in the target's own folder because rename() cannot move a file across file
    // systems. Until the rename, any throw removes it through the destructor of temporary.
    if (!temporary.open())
        throw os::CopyError(os::CopyError::Kind::NoPermission,
                            NotMade + QStringLiteral("não foi possível gravar na pasta %1 (%2).")
                                          .arg(QDir::toNativeSeparators(info.absolutePath()), temporary.errorString()));
    temporary.close();
    const QString copy = temporary.fileName();

    // --no-password makes pg_dump fail instead of waiting at a prompt that nobody would see. The
    // database comes from PGDATABASE.
    const Outcome dumped = run(pgDump,
                               {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                                QStringLiteral("--file=") + copy},
                               toolEnvironment(server, server.name));
    if (!dumped.ran || dumped.exitCode != 0)
        throw failure(NotMade + QStringLiteral("o pg_dump não conseguiu copiar o banco de dados \"%1\" do servidor %2.")
                                    .arg(server.name, server.host)
                      + detailOf(dumped));
    {
        // pg_dump has ended, but its data may still be only in the system's cache. Syncing before
        // the rename keeps a power cut from leaving the final name on an incomplete file.
        // ReadWrite opens without truncating.
        QFile written(copy);
        if (!written.open(QIODevice::ReadWrite) || ::fsync(written.handle()) != 0)
            throw failure(NotMade + QStringLiteral("a cópia não pôde ser gravada no disco (%1).").arg(written.errorString()));
    }
    // Read back whole: the list of what it holds, table data included.
    const Outcome listed = run(pgRestore, {QStringLiteral("--list"), copy});
    // A listing without any TABLE DATA entry also counts as failure, so dumping a database that
    // has no tables ends here with an error. The listing needs no server, hence no environment is
    // passed.
    if (!listed.ran || listed.exitCode != 0 || !listed.out.contains("TABLE DATA"))
        throw failure(NotMade + QStringLiteral("a cópia gravada não pôde ser lida de volta (pg_restore --list) e foi "
                                               "descartada.")
                      + detailOf(listed));
    if (overwrite == os::Overwrite::No && QFileInfo::exists(target))
        throw os::CopyError(os::CopyError::Kind::TargetExists,
                            NotMade + QStringLiteral("o arquivo %1 já existe.").arg(QDir::toNativeSeparators(target)));
    // rename() replaces an existing target in one step, so the name refers to either the earlier
    // copy or the new one; QFile::rename would refuse an existing target.
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) != 0)
        throw os::CopyError(os::CopyError::Kind::Io,
                            NotMade + QStringLiteral("a cópia não pôde receber o nome %1.").arg(QDir::toNativeSeparators(target)));
    temporary.setAutoRemove(false);
}

void restoreServerDatabase(const db::ServerSettings& server, const QString& dump, const QString& database)
{
    if (!QFileInfo(dump).isFile())
        throw os::CopyError(os::CopyError::Kind::SourceMissing,
                            NotRestored + QStringLiteral("o backup %1 não foi encontrado.").arg(QDir::toNativeSeparators(dump)));
    // Works on a copy of the settings with only the database name changed, so the check looks at
    // the same database the tool will load into.
    db::ServerSettings into = server;
    into.name = database;
    // One connection to the target answers both: is it empty, and of which
    // major version is its server.
    qint64 relations = 0;
    int major = 0;
    {
        db::Connection target;
        target.openServer(into);
        relations = data::serverRelations(target);
        major = serverMajorOf(target);
    }
    if (relations > 0)
        throw db::DatabaseError(db::DatabaseError::Kind::AlreadyExists,
                                NotRestored + QStringLiteral("o banco de dados \"%1\" do servidor %2 já contém tabelas e não "
                                                             "foi alterado. Um backup é restaurado somente num banco de "
                                                             "dados vazio (createdb -O %3 %1).")
                                                  .arg(database, server.host, server.user));
    const QString pgRestore = toolFor(QStringLiteral("pg_restore"), major, NotRestored);
    // Without owners and privileges, the roles named in the dump need not exist on this server,
    // and the objects belong to the connecting user. A single transaction that stops at the first
    // error is what the message below relies on when it says nothing stayed. --dbname must be
    // given although PGDATABASE is set, because pg_restore connects to a database only when told
    // to by this option.
    const Outcome restored = run(pgRestore,
                                 {QStringLiteral("--no-password"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                                  QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                                  QStringLiteral("--dbname=") + conninfoDatabase(database), dump},
                                 toolEnvironment(server, database));
    if (!restored.ran || restored.exitCode != 0)
        throw failure(NotRestored + QStringLiteral("o pg_restore não conseguiu carregar o backup no banco de dados \"%1\"; "
                                                   "nada dele ficou lá.")
                                        .arg(database)
                      + detailOf(restored));
}

QString makeServerClosingBackup(const db::ServerSettings& server, const QString& folder, int keep, const QDateTime& now)
{
    const QString name = serverClosingBackupName(now);
    const QString target = QDir(folder).filePath(name);
    // Pruning comes after the dump, which throws on failure, so a failed backup costs no earlier
    // copy. The name is precise to the second, and Overwrite::Yes lets a second closing within the
    // same second replace the first.
    dumpServerDatabase(server, target, os::Overwrite::Yes);
    pruneClosingCopies(folder, name, QStringLiteral("dump"), keep);
    return target;
}

} // namespace backup
