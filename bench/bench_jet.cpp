// Times the import of the earlier program's Jet 4 file (ostrel --import-jet)
// of a shop grown to 100 000 products and 200 000 order lines, against the
// raw work it is made of: libmdb reading the same tables (every column bound
// as text, as mdb-export reads them) plus the raw SQLCipher C API inserting
// as many rows of the same columns in one transaction with a prepared
// statement. States the rows per second and the peak memory (the file is
// read page by page, never whole).
//
//   bench_jet [products lines]   (default 100000 200000)
//
// The Jet file is written once into build/bench-data by the fixture
// generator (tests/jet/fixtures/MakeJetFixtures.java, --bench) with Java and
// Jackcess: OSTREL_JACKCESS names jackcess.jar, otherwise it is looked for
// in the shared tools beside the project.

#include "BenchSupport.h"
#include "data/JetImport.h"
#include "data/Schema.h"
#include "platform/db/engine/TextSql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <mdbtools.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

const QString Password = QStringLiteral("senha do teste");

QString jackcess()
{
    if (const QString named = qEnvironmentVariable("OSTREL_JACKCESS"); !named.isEmpty())
        return named;
    for (const char* up : {"/../shared", "/../../shared", "/../../../shared"}) {
        const QString jar = QStringLiteral(OSTREL_SOURCE_DIR) + QLatin1String(up) + QStringLiteral("/tools/jackcess/jackcess.jar");
        if (QFileInfo::exists(jar))
            return QFileInfo(jar).absoluteFilePath();
    }
    return {};
}

// The large Jet file, made once.
QString benchFile(int products, int lines)
{
    const QString cache = QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data");
    QDir().mkpath(cache);
    const QString file = QDir(cache).absoluteFilePath(QStringLiteral("jet-%1-%2.mdb").arg(products).arg(lines));
    if (QFileInfo::exists(file))
        return file;
    const QString jar = jackcess();
    if (jar.isEmpty()) {
        std::fprintf(stderr, "jackcess.jar não encontrado (OSTREL_JACKCESS)\n");
        std::exit(1);
    }
    const QString cp = jar + QStringLiteral(":/usr/share/java/commons-lang3.jar:/usr/share/java/commons-logging.jar:/usr/share/java/poi.jar");
    QTemporaryDir classes;
    const QString source = QStringLiteral(OSTREL_SOURCE_DIR "/tests/jet/fixtures/MakeJetFixtures.java");
    std::printf("gerando %s...\n", qPrintable(file));
    if (QProcess::execute(QStringLiteral("javac"), {QStringLiteral("-d"), classes.path(), QStringLiteral("-cp"), cp, source}) != 0
        || QProcess::execute(QStringLiteral("java"), {QStringLiteral("-Duser.timezone=UTC"), QStringLiteral("-cp"), cp + u':' + classes.path(),
                                                      QStringLiteral("MakeJetFixtures"), QStringLiteral("--bench"), file,
                                                      QString::number(products), QString::number(lines)})
               != 0) {
        std::fprintf(stderr, "o gerador falhou (javac e java: openjdk-17-jdk-headless)\n");
        std::exit(1);
    }
    return file;
}

// Every table of the file read by libmdb with every column bound as text
// (bound = false: the rows walked with no value taken, the least a read
// can do).
qint64 rawRead(const QString& file, QStringList& tables, bool bound = true)
{
    MdbHandle* mdb = mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS);
    if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE)) {
        std::fprintf(stderr, "libmdb não abriu o arquivo\n");
        std::exit(1);
    }
    qint64 rows = 0;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        tables << QString::fromUtf8(entry->object_name);
        MdbTableDef* table = mdb_read_table(entry);
        mdb_read_columns(table);
        std::vector<std::vector<char>> buffers(table->num_cols, std::vector<char>(MDB_BIND_SIZE));
        for (unsigned int c = 0; bound && c < table->num_cols; ++c)
            mdb_bind_column(table, int(c + 1), buffers[c].data(), nullptr);
        mdb_rewind_table(table);
        while (mdb_fetch_row(table))
            ++rows;
        mdb_free_tabledef(table);
    }
    mdb_close(mdb);
    return rows;
}

// As many rows as each table of the file holds, of the schema's columns,
// inserted by the raw C API into a new keyed file in one transaction.
void rawInsert(const QString& path, const QList<QPair<QString, qint64>>& counts)
{
    sqlite3* db = nullptr;
    bench::check(db, sqlite3_open(QFile::encodeName(path).constData(), &db));
    const QByteArray key = Password.toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
    bench::check(db, db::registerTextFunctions(db));
    bench::check(db, sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA cache_size = -262144", nullptr,
                                  nullptr, nullptr));
    bench::check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    for (const QString& sql : data::schema::createStatements())
        bench::check(db, sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr));
    for (const auto& [name, count] : counts) {
        const auto table = std::find_if(data::schema::tables().begin(), data::schema::tables().end(),
                                        [&](const data::schema::Table& t) { return t.name == name; });
        if (table == data::schema::tables().end())
            continue;
        QStringList columns, marks;
        for (const data::schema::Column& c : table->columns) {
            columns << c.name;
            marks << QStringLiteral("?");
        }
        sqlite3_stmt* st = nullptr;
        const QByteArray sql =
            QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(name, columns.join(u','), marks.join(u',')).toUtf8();
        bench::check(db, sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr));
        for (qint64 r = 1; r <= count; ++r) {
            int i = 1;
            for (const data::schema::Column& c : table->columns) {
                using enum data::schema::ColumnType;
                switch (c.type) {
                case Float: sqlite3_bind_double(st, i, double(r) * 0.5); break;
                case DateTime: sqlite3_bind_text(st, i, "2026-01-02 00:00:00", -1, SQLITE_STATIC); break;
                case Text:
                case Memo: {
                    const QByteArray text = QStringLiteral("Produto ção %1").arg(r).toUtf8().left(c.size > 0 ? c.size : 50);
                    sqlite3_bind_text(st, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                    break;
                }
                case Boolean: sqlite3_bind_int(st, i, int(r & 1)); break;
                default: sqlite3_bind_int64(st, i, r); break;
                }
                ++i;
            }
            bench::check(db, sqlite3_step(st));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    bench::check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int products = argc > 2 ? std::atoi(argv[1]) : 100000;
    const int lines = argc > 2 ? std::atoi(argv[2]) : 200000;
    const QString file = benchFile(products, lines);
    const double fileMiB = double(QFileInfo(file).size()) / 1048576.0;
    const long before = peakKiB();

    // The import first, so that the peak memory is its own.
    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    const data::ImportSummary summary =
        data::importJetFileInto(file, dir.filePath(QStringLiteral("bd_Ostrel.mdb")), Password);
    const double importMs = double(timer.nsecsElapsed()) / 1e6;
    const long peak = peakKiB();
    // What of it the engine took (its page cache of the new file, which
    // grows up to Connection::CacheKiB as pages are written).
    sqlite3_int64 engineNow = 0, engineHigh = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &engineNow, &engineHigh, 0);
    const double newMiB = double(QFileInfo(dir.filePath(QStringLiteral("bd_Ostrel.mdb"))).size()) / 1048576.0;

    QStringList tables;
    timer.restart();
    const qint64 rawRows = rawRead(file, tables);
    const double readMs = double(timer.nsecsElapsed()) / 1e6;
    QStringList again;
    timer.restart();
    rawRead(file, again, false);
    const double walkMs = double(timer.nsecsElapsed()) / 1e6;
    QList<QPair<QString, qint64>> counts;
    for (const data::ImportedTable& t : summary.tables)
        counts << qMakePair(t.table, t.rows);
    timer.restart();
    rawInsert(dir.filePath(QStringLiteral("cru.mdb")), counts);
    const double insertMs = double(timer.nsecsElapsed()) / 1e6;

    std::printf("arquivo Jet: %.1f MiB, %d produtos, %d linhas de pedido; %lld linhas em %d tabelas\n", fileMiB, products, lines,
                static_cast<long long>(summary.rows()), int(summary.tables.size()));
    std::printf("importação: %.0f ms, %.0f linhas/s\n", importMs, double(summary.rows()) / importMs * 1000.0);
    std::printf("leitura crua (libmdb, %lld linhas): %.0f ms; inserção crua: %.0f ms; soma: %.0f ms\n",
                static_cast<long long>(rawRows), readMs, insertMs, readMs + insertMs);
    std::printf("leitura crua sem os valores (as linhas percorridas apenas): %.0f ms; com a inserção crua: %.0f ms (%.2f x)\n",
                walkMs, walkMs + insertMs, importMs / (walkMs + insertMs));
    std::printf("memória de pico da importação: %ld KiB (%ld KiB antes dela; o arquivo Jet tem %.0f KiB); dela, o cache do "
                "SQLCipher: %lld KiB (o banco novo tem %.0f KiB)\n",
                peak, before, fileMiB * 1024.0, static_cast<long long>(engineHigh / 1024), newMiB * 1024.0);
    std::printf("importação: %.2f x raw\n", importMs / (readMs + insertMs));
    return 0;
}
