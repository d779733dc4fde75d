// Times the heavy paths of the data layer over a large generated database
// against the raw SQLCipher C API doing the same work.
//
//   bench_db [products]     (default 100000)

#include "data/NewDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QString randomName(QRandomGenerator& rng)
{
    static const char* const words[] = {"Arroz", "Feijão", "Açúcar", "Café", "Maçã", "Banana", "Óleo", "Sabão",
                                        "Leite", "Pão", "Macarrão", "Farinha", "Água", "Sal", "Biscoito", "Queijo",
                                        "Manteiga", "Iogurte", "Detergente", "Esponja"};
    static const char* const kinds[] = {"Tipo 1", "Integral", "Especial", "Premium", "Light", "Orgânico", "Extra"};
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(words[rng.bounded(20)]), QString::fromUtf8(kinds[rng.bounded(7)]))
        .arg(rng.bounded(100000));
}

void fillProducts(db::Connection& c, int count)
{
    QRandomGenerator rng(42);
    db::Transaction t(c);
    for (int i = 1; i <= count; ++i) {
        c.exec(QStringLiteral("INSERT INTO Produtos (Cod, CdTipo, Nome, Unid, QtdEstoque, VrVenda, VrMinimo, VrTotal, "
                              "QtdUltCp, VrUltCp, DataUltCp, CdFornecedor, QtdEstoqMin, EstoqMin, Ativo, CdFabricante) "
                              "VALUES (?1, ?2, ?3, 'UN', ?4, ?5, ?6, ?7, ?8, ?9, '2026-11-30 00:00:00', ?10, 1, 0, 1, ?11)"),
               {qint64(i), qint64(rng.bounded(30)), randomName(rng), double(rng.bounded(500)),
                qint64(rng.bounded(1000000)), qint64(rng.bounded(500000)), qint64(rng.bounded(100000000)),
                double(rng.bounded(50)), qint64(rng.bounded(400000)), qint64(rng.bounded(200)), qint64(rng.bounded(50))});
    }
    t.commit();
}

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
    const int products = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bd_Ostrel.mdb"));
    const QString password = QStringLiteral("bench");

    data::createDatabase(path, password);
    db::Connection c;
    c.open(path, password);
    QElapsedTimer fill;
    fill.start();
    fillProducts(c, products);
    std::printf("database: %d products generated in %.0f ms\n\n", products, double(fill.elapsed()));

    db::Dataset list(&c);
    list.setTableName(QStringLiteral("Produtos"));
    list.setIndexFieldNames(QStringLiteral("Nome"));
    list.open(); // warms the page cache for both sides
    list.close();

    const int runs = 7;
    const double raw = medianMs(runs, [&] { rawStep(c.handle(), "SELECT * FROM \"Produtos\" ORDER BY \"Nome\""); });
    const double opened = medianMs(runs, [&] {
        list.close();
        list.open();
    });
    std::printf("open all products in name order\n");
    std::printf("  raw C API stepping the SELECT : %8.1f ms\n", raw);
    std::printf("  dataset open                  : %8.1f ms  (%.2f x raw; target <= 1.5 x)\n\n", opened, opened / raw);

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
    std::printf("single-row save (edit, post)    : %8.3f ms  (raw UPDATE %.3f ms)\n", save, rawSave);
    return 0;
}
