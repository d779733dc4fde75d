// Times the consultations of accounts payable against the raw SQLCipher C
// API reading the same rows:
// - a month and a whole year of instalments with their names and totals
//   (InstalmentList: the list read and walked, each row's total, and the
//   sums), against the same joined select stepped through and the sums;
// - the detailed report of a month laid out, against the raw read of its
//   rows.
// The instalments are spread over ten years, of several creditors.
//
//   bench_pagtos_cons [instalments]     (default 100000)

#include "BenchSupport.h"
#include "BenchShop.h"
#include "data/Dados.h"
#include "payables/PagtoConsulta.h"
#include "payables/PrintPgtoPesq.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using bench::check;
using bench::medianMs;

// An odd count leaves one sample in the middle of the sorted times, and a slow first run with cold
// caches hardly moves a median.
constexpr int Runs = 15;

// Instalment i falls due i % 3650 days after 2020-01-01, so the due dates cycle from 2020-01-01 to
// 2029-12-28. With 100000 instalments each day gets 27 or 28 of them: February 2024 (days 1492 to
// 1520) holds 29 * 27 = 783 rows and the year 2024 holds 366 * 27 = 9882.
void fill(db::Connection& c, int count)
{
    // One transaction around all the inserts; otherwise SQLite would commit each row by itself,
    // and filling would take far longer.
    db::Transaction t(c);
    c.exec(QStringLiteral("INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES (4, 'Despesas', 1, 3);"
                          "INSERT INTO Conta2 (Cod, Nome, CDConta1, Ativo, CdTipo) VALUES (12, 'Fornecedores', 4, 1, 3);"
                          "INSERT INTO FormaPagto (Cod, CdTipo, Nome, Ativo) VALUES (2, 3, 'Boleto', 1)"));
    // Codes 1 to 50 must all exist, because the instalments below refer to creditor 1 + i % 50.
    for (int k = 1; k <= 50; ++k)
        c.exec(QStringLiteral("INSERT INTO Cedente (Cod, Nome, Ativo, Fornecedor) VALUES (?1, 'Cedente ' || ?1, 1, 1)"),
               {qint64(k)});
    // The single bound value drives every varying column: i = 3651 gives Doc 'NF3651', creditor 2,
    // due date '2020-01-02 00:00:00' and PgtoOk 1.
    for (int i = 0; i < count; ++i)
        c.exec(QStringLiteral("INSERT INTO Pagtos (Doc, CdCedente, CdConta1, CdConta2, CdConta3, CdForPgto, Parcela, Valor, "
                              "Juros, Desconto, DataReg, DataVcto, PgtoOk, Obs) VALUES ('NF' || ?1, 1 + ?1 % 50, 4, 12, 0, 2, "
                              "'1/1', 123.45, 1.5, 0.5, '2020-01-01 00:00:00', "
                              "date('2020-01-01', '+' || (?1 % 3650) || ' days') || ' 00:00:00', ?1 % 2, 'Carga')"),
               {qint64(i)});
    t.commit();
}

// The rows of a period as the list reads them, every column touched, and
// the sums; returns the number of rows.
int rawConsultation(sqlite3* db, const QByteArray& from, const QByteArray& to)
{
    sqlite3_stmt* rows;
    // The range is half open, with the end date itself left out, so adjoining periods never share
    // a row. The left joins keep an instalment even where a name is missing.
    check(db, sqlite3_prepare_v2(db, "SELECT p.Reg, p.Doc, p.CdCedente, p.CdConta1, p.CdConta2, p.CdConta3, p.CdForPgto, "
                                     "p.Parcela, p.Valor, p.Juros, p.Desconto, p.DataReg, p.DataVcto, p.DataPgto, p.PgtoOk, "
                                     "p.Obs, c.Nome, c1.Nome, c2.Nome, f.Nome FROM Pagtos p "
                                     "LEFT JOIN Cedente c ON c.Cod = p.CdCedente LEFT JOIN Conta1 c1 ON c1.Cod = p.CdConta1 "
                                     "LEFT JOIN Conta2 c2 ON c2.Cod = p.CdConta2 LEFT JOIN FormaPagto f ON f.Cod = p.CdForPgto "
                                     "WHERE p.DataVcto >= ?1 AND p.DataVcto < ?2 ORDER BY p.DataVcto, p.Reg",
                                 -1, &rows, nullptr));
    sqlite3_bind_text(rows, 1, from.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(rows, 2, to.constData(), -1, SQLITE_TRANSIENT);
    int count = 0;
    double total = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        // Asking for text makes SQLite convert the numeric columns too, so the raw side also pays
        // for producing every value.
        for (int col = 0; col < sqlite3_column_count(rows); ++col)
            sqlite3_column_text(rows, col);
        // Columns 8, 9 and 10 are Valor, Juros and Desconto, so their order in the select must
        // stay: 123.45 + 1.5 - 0.5 = 124.45 for a row of fill().
        total += sqlite3_column_double(rows, 8) + sqlite3_column_double(rows, 9) - sqlite3_column_double(rows, 10);
        ++count;
    }
    sqlite3_finalize(rows);
    sqlite3_stmt* sums;
    check(db, sqlite3_prepare_v2(db, "SELECT SUM(Valor), SUM(Juros), SUM(Desconto) FROM Pagtos p "
                                     "WHERE p.DataVcto >= ?1 AND p.DataVcto < ?2",
                                 -1, &sums, nullptr));
    sqlite3_bind_text(sums, 1, from.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(sums, 2, to.constData(), -1, SQLITE_TRANSIENT);
    // An aggregate without GROUP BY yields exactly one row, so a single step does the whole
    // summing.
    check(db, sqlite3_step(sums));
    sqlite3_finalize(sums);
    // Using the total here keeps its computation from being optimised away. A period without rows
    // gives -1, not 0.
    return total > 0 ? count : -1;
}

struct Timing
{
    double ours;
    double raw;
    int rows;
};

// Both sides take turns on the same connection, so they meet the same database and page cache. The
// period must contain rows, since an empty one makes the raw side return -1 and fails the
// comparison of counts.
Timing consultation(db::Connection& c, payables::InstalmentList& list, const payables::DuePeriod& period)
{
    std::vector<double> ours, raw;
    int listed = 0, rawRows = 0;
    // The bounds are converted once, ahead of the timers, so the raw side is not charged for it.
    const QByteArray from = db::sqlDate(period.first()).toUtf8();
    const QByteArray to = db::sqlDate(period.end()).toUtf8();
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        list.run(payables::Consultation::of(period, payables::Status::All));
        db::Dataset& rows = *list.list;
        db::Money sum;
        for (rows.first(); !rows.eof(); rows.next())
            sum += rows.field(QStringLiteral("Total")).asMoney();
        listed = rows.recordCount();
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        rawRows = rawConsultation(c.handle(), from, to);
        raw.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // The ratio means something only if both sides read the same rows, so differing counts end the
    // program with code 1.
    if (listed != rawRows) {
        std::fprintf(stderr, "listed %d rows, raw %d\n", listed, rawRows);
        std::exit(1);
    }
    return {medianMs(ours), medianMs(raw), listed};
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when QApplication is constructed, so this has to come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // At least 3650 instalments, so that every due day has one and no measured period is empty. An
    // argument that is not a number reads as 0 and is raised to 3650.
    const int count = argc > 1 ? std::max(3650, std::atoi(argv[1])) : 100000;
    const bench::Shop shop;
    TTab& tab = *shop.tab;
    db::Connection& c = shop.connection();
    fill(c, count);
    payables::InstalmentList list(&c);

    const payables::DuePeriod month = payables::DuePeriod::ofChoice(2024, 2);
    const payables::DuePeriod year = payables::DuePeriod::ofChoice(2024, 0);
    const Timing m = consultation(c, list, month);
    const Timing y = consultation(c, list, year);

    std::vector<double> report, raw;
    const QByteArray from = db::sqlDate(month.first()).toUtf8();
    const QByteArray to = db::sqlDate(month.end()).toUtf8();
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The document lives until the end of the iteration, so destroying it counts in neither
        // time.
        const report::Document doc = payablesReport(c, *tab.TbOstrel, month);
        report.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (doc.pages.empty())
            return 1;
        timer.restart();
        rawConsultation(c.handle(), from, to);
        raw.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double r = medianMs(report), rr = medianMs(raw);

    std::printf("payables consultations over %d instalments (medians of %d runs)\n", count, Runs);
    std::printf("  month (%5d rows)       ours %8.3f ms   raw %8.3f ms\n", m.rows, m.ours, m.raw);
    std::printf("  year  (%5d rows)       ours %8.3f ms   raw %8.3f ms\n", y.rows, y.ours, y.raw);
    std::printf("  report of the month      ours %8.3f ms   raw read %8.3f ms\n", r, rr);
    // Above 1 the program's own path is slower than the raw read; 2.00 means twice its time.
    std::printf("consultation of a month: %.2f x raw\n", m.ours / m.raw);
    std::printf("consultation of a year: %.2f x raw\n", y.ours / y.raw);
    std::printf("report of a month: %.2f x raw\n", r / rr);
    return 0;
}
