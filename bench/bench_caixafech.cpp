// Times the cash closing of a period of open entries (each entry's running
// balance and confirmation, the closed period and the next one, in one
// transaction, with the check that the file still holds the listed entries
// and the list read again afterwards) against the raw SQLCipher C API doing
// the same writes in one transaction: read the open entries in Data, Cod
// order, write each one's balance, close the period, open the next.
//
//   bench_caixafech [entries]     (default 100000)

#include "BenchSupport.h"
#include "BenchShop.h"
#include "cashbook/CaixaClosing.h"
#include "data/Dados.h"
#include "platform/db/engine/Connection.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using bench::check;
using bench::medianMs;

namespace {

// An odd count, so that medianMs() lands on a true middle: of 7 sorted times it takes index 3.
constexpr int Runs = 7;
const QDate First(2026, 1, 1);
// rawClosing() spells this day and the one after it as text in its SQL, so a change here has to be
// made there too, or the two sides would not close the same period.
const QDate Closing(2026, 12, 31);



// Open credits and debits spread over the year, in no order of date.
void fill(db::Connection& c, int entries)
{
    db::Transaction t(c);
    // reopenPeriod() leaves these two columns alone, so the start date and opening balance set
    // here hold for each run.
    c.exec(QStringLiteral("UPDATE CaixaFech SET DataInicial = '2026-01-01 00:00:00', SaldoInicial = 1000000 WHERE Ativo = 1"));
    db::Statement insert = c.prepare(QStringLiteral(
        "INSERT INTO Caixa (Data, Doc, Historico, Obs, Conta1, Conta2, Conta3, CdFormaPagto, CdTipo, Credito, Debito, Ok) "
        "VALUES (?1, ?2, 'Lançamento de teste', 'Vendas', 1, 10, 20, 1, ?3, ?4, ?5, 0)"));
    for (int i = 0; i < entries; ++i) {
        const bool credit = i % 3 != 0;
        // 7919 and 365 share no factor, so 365 entries in a row fall on 365 different days: entry
        // 1 goes 254 days after First, to 2026-09-12, and entry 2 goes 143 days after it, to
        // 2026-05-24.
        insert.bind(1, First.addDays((i * 7919) % 365).toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
        insert.bind(2, QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
        insert.bind(3, credit ? 2 : 3);
        insert.bind(4, credit ? db::Value(qint64(12345 + i % 1000)) : db::Value());
        insert.bind(5, credit ? db::Value() : db::Value(qint64(23456 + i % 777)));
        insert.run();
        insert.reset();
    }
    t.commit();
}

// Back to one open period and every entry open.
void reopenPeriod(db::Connection& c)
{
    db::Transaction t(c);
    // The periods added by a closing are deleted and period 1 is made active again, so that one
    // active period is left. Emptying Saldo lets the count at the end of main() see what the last
    // closing wrote.
    c.exec(QStringLiteral("UPDATE Caixa SET Ok = 0, Saldo = NULL; DELETE FROM CaixaFech WHERE Cod > 1; "
                          "UPDATE CaixaFech SET DataFinal = NULL, VrCreditos = NULL, VrDebitos = NULL, SaldoFinal = NULL, "
                          "Ativo = 1 WHERE Cod = 1"));
    t.commit();
}


// Carries the balance from entry to entry, then ends the active period and opens the following one
// with the balance reached. An active period must exist, as reopenPeriod() leaves it.
void rawClosing(sqlite3* db)
{
    check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    sqlite3_stmt *period, *list, *entry, *close, *next;
    check(db, sqlite3_prepare_v2(db, "SELECT Cod, SaldoInicial FROM CaixaFech WHERE Ativo = 1 ORDER BY Cod LIMIT 1", -1, &period, nullptr));
    check(db, sqlite3_step(period));
    const qint64 periodCod = sqlite3_column_int64(period, 0);
    qint64 running = sqlite3_column_int64(period, 1);
    sqlite3_finalize(period);

    // The bound is the day after the closing, itself excluded, so an entry at any time on
    // 2026-12-31 counts. Cod settles the order within a day, on which each running balance
    // depends.
    check(db, sqlite3_prepare_v2(db, "SELECT Cod, Credito, Debito FROM Caixa WHERE Ok = 0 AND CdTipo IN (2, 3) AND Data < ?1 "
                                     "ORDER BY Data, Cod", -1, &list, nullptr));
    sqlite3_bind_text(list, 1, "2027-01-01 00:00:00", -1, SQLITE_STATIC);
    check(db, sqlite3_prepare_v2(db, "UPDATE Caixa SET Saldo = ?2, Ok = 1 WHERE Cod = ?1", -1, &entry, nullptr));
    qint64 credits = 0, debits = 0;
    // The rows are gathered before the first update, because that update changes Ok, the column
    // the list is selected by.
    std::vector<std::pair<qint64, qint64>> rows;
    while (sqlite3_step(list) == SQLITE_ROW) {
        // An entry has either a credit or a debit; SQLite reads the NULL in the other column as 0,
        // so both can be summed without a test.
        credits += sqlite3_column_int64(list, 1);
        debits += sqlite3_column_int64(list, 2);
        rows.emplace_back(sqlite3_column_int64(list, 0), sqlite3_column_int64(list, 1) - sqlite3_column_int64(list, 2));
    }
    sqlite3_finalize(list);
    for (const auto& [cod, amount] : rows) {
        // From 1000000, entry 0, a debit of 23456 on the first day, leaves 976544; entry 365, a
        // credit of 12710 on the same day, brings it to 989254.
        running += amount;
        sqlite3_bind_int64(entry, 1, cod);
        sqlite3_bind_int64(entry, 2, running);
        check(db, sqlite3_step(entry));
        sqlite3_reset(entry);
    }
    sqlite3_finalize(entry);

    check(db, sqlite3_prepare_v2(db, "UPDATE CaixaFech SET DataFinal = '2026-12-31 00:00:00', VrCreditos = ?2, VrDebitos = ?3, "
                                     "SaldoFinal = ?4, Ativo = 0 WHERE Cod = ?1", -1, &close, nullptr));
    sqlite3_bind_int64(close, 1, periodCod);
    sqlite3_bind_int64(close, 2, credits);
    sqlite3_bind_int64(close, 3, debits);
    sqlite3_bind_int64(close, 4, running);
    check(db, sqlite3_step(close));
    sqlite3_finalize(close);
    check(db, sqlite3_prepare_v2(db, "INSERT INTO CaixaFech (DataInicial, SaldoInicial, Ativo) VALUES ('2027-01-01 00:00:00', ?1, 1)",
                                 -1, &next, nullptr));
    sqlite3_bind_int64(next, 1, running);
    check(db, sqlite3_step(next));
    sqlite3_finalize(next);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when the application object is built, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;

    bench::AnswerYes yes;
    // The shop holds on to the message service, so yes is declared before it and outlives it.
    const bench::Shop shop(&yes);
    db::Connection& c = shop.connection();
    fill(c, entries);

    cashbook::CaixaClosing closing(&c);
    std::vector<double> refreshTimes, closingTimes, rawTimes;
    QString finalBalance, rawBalance;
    for (int run = 0; run < Runs; ++run) {
        reopenPeriod(c);
        closing.open();
        QElapsedTimer timer;
        timer.start();
        closing.refresh(Closing);
        refreshTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        if (closing.confirm(Closing) != cashbook::CaixaClosing::Outcome::Done) {
            std::fprintf(stderr, "the closing did not go through\n");
            return 1;
        }
        closingTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Read now, because reopenPeriod() empties SaldoFinal before the raw side runs.
        finalBalance = QString::number(c.scalar(QStringLiteral("SELECT SaldoFinal FROM CaixaFech WHERE Cod = 1")).toInt());

        reopenPeriod(c);
        timer.restart();
        // The raw side uses the same open connection, so both work on the same file and cache.
        rawClosing(c.handle());
        rawTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        rawBalance = QString::number(c.scalar(QStringLiteral("SELECT SaldoFinal FROM CaixaFech WHERE Cod = 1")).toInt());
    }
    // The entries stand as the last raw closing left them; the program's own closing is checked
    // through its final balance.
    const qint64 confirmed = c.scalar(QStringLiteral("SELECT count(*) FROM Caixa WHERE Ok = 1 AND Saldo IS NOT NULL")).toInt();
    if (confirmed != entries || finalBalance != rawBalance) {
        std::fprintf(stderr, "expected %d entries confirmed to the same balance, found %lld (%s against %s)\n", entries,
                     confirmed, qPrintable(finalBalance), qPrintable(rawBalance));
        return 1;
    }
    const double f = medianMs(refreshTimes), s = medianMs(closingTimes), r = medianMs(rawTimes);
    std::printf("cash closing of %d open entries (median of %d)\n", entries, Runs);
    std::printf("  refresh (list read):  %8.1f ms\n", f);
    std::printf("  confirmation:         %8.1f ms\n", s);
    std::printf("  raw C API, same writes: %6.1f ms\n", r);
    // Only the confirmation is set against the raw time; the refresh is reported apart, although
    // the raw side reads its list within its time.
    std::printf("closing of %d entries: %.2f x raw\n", entries, s / r);
    return 0;
}
