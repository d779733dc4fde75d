#pragma once

// The benchmarks' product databases and measures: a database of a given
// number of products, generated once into build/bench-data and copied for
// each run (a million products take minutes to generate), the size of the
// product table's columns, and the memory a step takes at its peak.
//
// Every benchmark takes the number of products as its first argument, or
// --million for 1 000 000.
#include "data/NewDatabase.h"
#include "platform/db/engine/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace bench {

inline int productsArgument(int argc, char** argv, int fallback, int minimum)
{
    if (argc < 2)
        return fallback;
    if (std::strcmp(argv[1], "--million") == 0)
        return 1000000;
    return std::max(minimum, std::atoi(argv[1]));
}

inline QString productName(QRandomGenerator& rng, int reg)
{
    static const char* const words[] = {"Arroz", "Feijão", "Açúcar", "Café", "Maçã", "Banana", "Óleo", "Sabão",
                                        "Leite", "Pão", "Macarrão", "Farinha", "Água", "Sal", "Biscoito", "Queijo",
                                        "Manteiga", "Iogurte", "Detergente", "Esponja"};
    static const char* const kinds[] = {"Tipo 1", "Integral", "Especial", "Premium", "Light", "Orgânico", "Extra"};
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(words[rng.bounded(20)]), QString::fromUtf8(kinds[rng.bounded(7)]))
        .arg(reg);
}

// Products 1..count (Reg i, Cod 100000 + i, names in no order of Reg,
// stock enough for every receipt, manufacturer 1), customer 5 and
// salesperson 3.
inline void fillProducts(db::Connection& c, int count)
{
    QRandomGenerator rng(42);
    db::Transaction t(c);
    c.exec(QStringLiteral("INSERT INTO ProdutosFabric (Cod, Nome) VALUES (1, 'Fabricante')"));
    c.exec(QStringLiteral("INSERT INTO Clientes (Cod, Nome, Ativo) VALUES (5, 'Mercearia São José', 1)"));
    c.exec(QStringLiteral("INSERT INTO Vendedor (Cod, Nome, NomePedido, Conta1, Conta2, Conta3, Ativo) "
                          "VALUES (3, 'Carlos Lima', 'CARLOS', 4, 12, 31, 1)"));
    db::Statement insert = c.prepare(QStringLiteral(
        "INSERT INTO Produtos (Reg, Cod, CdTipo, Nome, Unid, QtdEstoque, VrVenda, VrMinimo, VrTotal, QtdUltCp, VrUltCp, "
        "DataUltCp, CdFornecedor, QtdEstoqMin, EstoqMin, Ativo, CdFabricante) "
        "VALUES (?1, ?2, ?3, ?4, 'UN', 1000000, ?5, ?6, ?7, ?8, ?9, '2026-11-30 00:00:00', ?10, 5, 0, 1, 1)"));
    for (int i = 1; i <= count; ++i) {
        const QList<db::Value> values = {qint64(i), qint64(100000 + i), qint64(rng.bounded(30)), productName(rng, i),
                                         qint64(10000 + rng.bounded(1000000)), qint64(5000 + rng.bounded(5000)),
                                         qint64(rng.bounded(100000000)), double(rng.bounded(50)),
                                         qint64(rng.bounded(400000)), qint64(rng.bounded(200))};
        for (int v = 0; v < values.size(); ++v)
            insert.bind(v + 1, values[v]);
        insert.run();
        insert.reset();
    }
    t.commit();
}

// A copy of the database of count products at folder/bd_Ostrel.mdb, its
// password "bench"; the first run generates it into build/bench-data.
inline QString productDatabase(const QString& folder, int count)
{
    const QString password = QStringLiteral("bench");
    const QString cacheDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data");
    QDir().mkpath(cacheDir);
    const QString cached = QStringLiteral("%1/produtos-%2.mdb").arg(cacheDir).arg(count);
    if (!QFileInfo::exists(cached)) {
        QElapsedTimer timer;
        timer.start();
        const QString building = cached + QStringLiteral(".novo");
        QFile::remove(building);
        data::createDatabase(building, password);
        {
            db::Connection c;
            c.open(building, password);
            fillProducts(c, count);
            c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            c.close();
        }
        QFile::rename(building, cached);
        std::printf("generated %d products into %s in %.1f s (kept for the next runs)\n", count,
                    qPrintable(QFileInfo(cached).canonicalFilePath()), double(timer.elapsed()) / 1000);
    }
    const QString path = folder + QStringLiteral("/bd_Ostrel.mdb");
    QFile::remove(path);
    if (!QFile::copy(cached, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(cached));
        std::exit(1);
    }
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

// What the values of the product table take as the program holds them:
// 8 bytes a number, 2 bytes a character of text.
inline double productColumnBytes(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Produtos", -1, &stmt, nullptr);
    double bytes = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: bytes += 8; break;
            case SQLITE_TEXT: bytes += sqlite3_column_bytes16(stmt, i); break;
            default: break;
            }
        }
    }
    sqlite3_finalize(stmt);
    return bytes;
}

// The process's resident memory now and at its peak, in bytes; the peak
// can be started again (Linux's clear_refs), so that a step's own peak is
// measured.
inline double statusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0)
            return std::atof(line.c_str() + length + 1) * 1024;
    return 0;
}
inline double residentBytes() { return statusBytes("VmRSS"); }
inline double peakBytes() { return statusBytes("VmHWM"); }
inline void restartPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

constexpr double MiB = 1024.0 * 1024.0;

} // namespace bench
