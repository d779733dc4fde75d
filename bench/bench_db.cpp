// Times the heavy paths of the data layer over a large generated database
// against the raw SQLCipher C API doing the same work.
//
//   bench_db [products | --million] [cache KiB]     (default 100000 products,
//   the connection's own cache)
//
// With OSTREL_DB_HOST (and the other OSTREL_DB_* variables) naming a server,
// the list and the save run there as well, against libpq (BenchServer.h).

#include "BenchData.h"
#include "BenchServer.h"
#include "BenchSupport.h"
#include "data/NewDatabase.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::medianMs;

// The raw side: step the same SELECT and take every value, as a program
// using the C API directly would.
void rawStep(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    volatile qint64 sink = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER: sink = sink + sqlite3_column_int64(stmt, i); break;
            case SQLITE_FLOAT: sink = sink + qint64(sqlite3_column_double(stmt, i)); break;
            case SQLITE_TEXT: sink = sink + sqlite3_column_bytes(stmt, i) + *sqlite3_column_text(stmt, i); break;
            default: break;
            }
        }
    }
    sqlite3_finalize(stmt);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int products = bench::productsArgument(argc, argv, 100000, 1000);
    QTemporaryDir dir;
    const QString path = bench::productDatabase(dir.path(), products);
    const QString password = QStringLiteral("bench");
    // With OSTREL_DB_HOST set, the same list and save on a server as well.
    const std::unique_ptr<bench::ServerColumn> server = bench::serverColumn(path, password, products);

    db::Connection c;
    c.open(path, password);
    if (argc > 2)
        c.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(std::atoi(argv[2])));
    std::printf("database: %d products, page cache %lld KiB\n\n", products,
                -c.scalar(QStringLiteral("PRAGMA cache_size")).toInt());

    db::Dataset list(&c);
    list.setTableName(QStringLiteral("Produtos"));
    list.setIndexFieldNames(QStringLiteral("Nome"));
    list.open(); // warms the page cache for both sides
    list.close();

    // Both sides in turns, so that the load of a shared machine falls on
    // them alike.
    const int runs = products >= 1000000 ? 5 : 9;
    std::vector<double> rawTimes, openTimes;
    for (int r = 0; r < runs; ++r) {
        rawTimes.push_back(medianMs(1, [&] { rawStep(c.handle(), "SELECT * FROM \"Produtos\" ORDER BY \"Nome\""); }));
        openTimes.push_back(medianMs(1, [&] {
            list.close();
            list.open();
        }));
    }
    const double raw = bench::medianMs(rawTimes), opened = bench::medianMs(openTimes);
    std::printf("open all products in name order\n");
    std::printf("  raw C API stepping the SELECT : %8.1f ms\n", raw);
    std::printf("  dataset open                  : %8.1f ms  (%.2f x raw; target <= 1.3 x, under 3 s)\n\n", opened, opened / raw);

    const QStringList prefixes = {QStringLiteral("MA"), QStringLiteral("água"), QStringLiteral("Fei"), QStringLiteral("Z"),
                                  QStringLiteral("Sab"), QStringLiteral("c"), QStringLiteral("Leite Light 5")};
    int moves = 0;
    const double at = medianMs(101, [&] {
        for (const QString& p : prefixes)
            moves += list.locateAtOrAfter(QStringLiteral("Nome"), p) ? 1 : 0;
    }) / double(prefixes.size());
    std::printf("\"at or after\" name positioning  : %8.4f ms per search (target < 1 ms)\n\n", at);

    list.first();
    int step = 0;
    const double save = medianMs(201, [&] {
        list.edit();
        list.field(QStringLiteral("QtdEstoque")).setFloat(double(++step));
        list.post();
    });
    const double rawSave = medianMs(201, [&] {
        c.exec(QStringLiteral("UPDATE \"Produtos\" SET \"QtdEstoque\" = ?1 WHERE \"Reg\" = ?2"),
               {double(++step), list.field(QStringLiteral("Reg")).value()});
    });
    std::printf("single-row save (edit, post)    : %8.3f ms  (raw UPDATE %.3f ms)\n\n", save, rawSave);

    // Fifty products read again by their keys, as a receipt of 50 lines
    // makes the lists read them, against the raw keyed SELECT of the same
    // rows. The first re-read builds the list's index over the key; it is
    // timed on its own.
    const auto keysOf = [&](int run) {
        QList<db::Value> keys;
        for (int i = 0; i < 50; ++i)
            keys.append(qint64(1 + (qint64(run) * 7919 + qint64(i) * 104729) % products));
        return keys;
    };
    const auto rawKeyed = [&](const QList<db::Value>& keys) {
        QByteArray sql = "SELECT * FROM \"Produtos\" WHERE \"Reg\" IN (";
        for (int i = 0; i < keys.size(); ++i)
            sql += (i ? "," : "") + QByteArray::number(keys[i].toInt());
        rawStep(c.handle(), (sql + ")").constData());
    };
    int run = 0;
    const double firstReread = medianMs(1, [&] { list.refreshRows(keysOf(run++)); });
    std::vector<double> rereadTimes, rawRereadTimes;
    for (int r = 0; r < 41; ++r, ++run) {
        const QList<db::Value> keys = keysOf(run);
        rawRereadTimes.push_back(medianMs(1, [&] { rawKeyed(keys); }));
        rereadTimes.push_back(medianMs(1, [&] { list.refreshRows(keys); }));
    }
    const double reread = medianMs(rereadTimes), rawReread = medianMs(rawRereadTimes);
    std::printf("50 products read again by key   : %8.3f ms  (raw keyed SELECT %.3f ms; the first, building the "
                "index, %.1f ms)\n\n", reread, rawReread, firstReread);

    const bench::ListRatios onServer = server ? bench::serverListAndSave(*server) : bench::ListRatios();

    std::printf("list open: %.2f x raw\n", opened / raw);
    std::printf("list open time: %.0f ms\n", opened);
    std::printf("name positioning: %.4f ms\n", at);
    std::printf("single-row save: %.2f x raw\n", save / rawSave);
    std::printf("re-read of 50 products by key: %.2f x raw\n", reread / rawReread);
    if (server) {
        std::printf("list open (servidor): %.2f x raw\n", onServer.open);
        std::printf("single-row save (servidor): %.2f x raw\n", onServer.save);
    }
    return 0;
}
