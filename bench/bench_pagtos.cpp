// Times the two writing actions of accounts payable against the raw
// SQLCipher C API writing the same rows in one transaction:
// - the launch of a series of 99 instalments on the entry screen;
// - the settlement of an instalment on the settlement screen (its cash
//   debit and the instalment paid), by the rules alone against the raw
//   writes, and by the screen's save, which also sums the open instalments
//   again, against the raw writes and the same sum.
// The database holds many open instalments, as the lists of a shop do.
//
//   bench_pagtos [open instalments]     (default 20000)
//
// With OSTREL_DB_HOST (and the other OSTREL_DB_* variables) naming a server,
// the launch runs there as well, over as many open instalments, against
// libpq writing the same rows in one transaction.

#include "BenchData.h"
#include "BenchServer.h"
#include "BenchShop.h"
#include "data/Dados.h"
#include "payables/PagtoBaixa.h"
#include "payables/PagtoParcelas.h"
#include "payables/Payables.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/SpinEdit.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Instalments = 99;
constexpr int LaunchRuns = 15;
// Each run settles three instalments: one by the rules, one by the screen's save and one by the
// raw writes.
constexpr int SettleRuns = 41;

// Takes its own copy to sort, so the caller's times keep their order. The list must not be empty;
// with an odd count such as 15 the element at index 7 is the true middle.
double medianMs(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Prints what is not a success notice.
class Quiet : public ui::MessageService
{
public:
    void information(const QString& t) override
    {
        // Only the end of the text is compared, so the notice may begin with anything. Other
        // information is printed, which makes an unexpected message visible among the results.
        if (!t.endsWith(QStringLiteral("Parcelas lançadas com sucesso!")))
            std::printf("info: %s\n", qPrintable(t));
    }
    void warning(const QString& t) override { std::printf("aviso: %s\n", qPrintable(t)); }
    void error(const QString& t) override { std::printf("erro: %s\n", qPrintable(t)); }
    // Questions are answered yes at once, so a launch or a save never waits for a user.
    bool question(const QString&) override { return true; }
    bool confirm(const QString&) override { return true; }
};

// Loads the accounts, creditor and payment form under fixed keys (7, 4, 12, 30 and 2), then the
// open instalments. The screens choose these records by the same keys and the raw statements have
// them written in, so a changed key has to change in all of those places and in fillOnServer().
void fill(db::Connection& c, int open)
{
    db::Transaction t(c);
    c.exec(QStringLiteral("INSERT INTO Cedente (Cod, Nome, Ativo, Fornecedor) VALUES (7, 'Distribuidora Sul', 1, 1);"
                          "INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES (4, 'Despesas', 1, 3);"
                          "INSERT INTO Conta2 (Cod, Nome, CDConta1, Ativo, CdTipo) VALUES (12, 'Fornecedores', 4, 1, 3);"
                          "INSERT INTO Conta3 (Cod, Nome, CdConta2, Ativo, CdTipo) VALUES (30, 'Mercadorias', 12, 1, 3);"
                          "INSERT INTO FormaPagto (Cod, CdTipo, Nome, Ativo) VALUES (2, 3, 'Boleto', 1)"));
    // The due dates spread over 700 days from 2027-01-01: i = 31 falls due on 2027-02-01, and i =
    // 700 starts again at the first day. PgtoOk = 0 is what makes a row count as open in the
    // queries below.
    for (int i = 0; i < open; ++i)
        c.exec(QStringLiteral("INSERT INTO Pagtos (Doc, CdCedente, CdConta1, CdConta2, CdConta3, CdForPgto, Parcela, Valor, "
                              "DataReg, DataVcto, PgtoOk, Obs) VALUES ('NF' || ?1, 7, 4, 12, 30, 2, '1/1', 123.45, "
                              "'2026-01-01 00:00:00', date('2027-01-01', '+' || (?1 % 700) || ' days') || ' 00:00:00', 0, 'Carga')"),
               {qint64(i)});
    t.commit();
}

// Accepts the plain success of exec and prepare as well as the two good results of a step, a row
// or the end. Anything else ends the process, so a failed write cannot pass as a fast one.
void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void rawLaunch(sqlite3* db, const QDate& first)
{
    sqlite3_stmt* insert;
    // Takes the write lock at once instead of at the first insert, and holds all the rows in one
    // transaction, so a launch pays for a single commit.
    check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    check(db, sqlite3_prepare_v2(db, "INSERT INTO Pagtos (Doc, CdCedente, Parcela, CdConta1, CdConta2, CdConta3, CdForPgto, "
                                     "DataReg, DataVcto, Valor, Obs, PgtoOk) VALUES ('RAW', 7, ?1, 4, 12, 30, 2, "
                                     "'2026-12-01 00:00:00', ?2, 150.0, 'Bench', 0)",
                                 -1, &insert, nullptr));
    for (int k = 0; k < Instalments; ++k) {
        const QByteArray parcela = QStringLiteral("%1/%2").arg(k + 1).arg(Instalments).toUtf8();
        // Months are added to the first date, not to the previous one. From 2027-01-31 the second
        // instalment falls on 2027-02-28, but the third is back on 2027-03-31; adding month by
        // month would stay on the 28th.
        const QByteArray due = first.addMonths(k).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
        sqlite3_bind_text(insert, 1, parcela.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, due.constData(), -1, SQLITE_TRANSIENT);
        check(db, sqlite3_step(insert));
        // Without the reset the statement would refuse the bindings of the next instalment.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
}

// Writes the cash debit and marks the instalment paid in one transaction, so neither stands
// without the other. Only the row to mark is chosen by reg; the debit's document, texts and amount
// are fixed.
void rawSettlement(sqlite3* db, qint64 reg, const QByteArray& today)
{
    sqlite3_stmt *cash, *paid;
    check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    // The debit is the 123.45 of a loaded instalment plus 2.5 interest, 125.95, stored as an
    // integer in ten-thousandths: 1259500.
    check(db, sqlite3_prepare_v2(db, "INSERT INTO Caixa (Doc, Data, Conta1, Conta2, Conta3, Historico, CdFormaPagto, Obs, "
                                     "Debito, Ok, CdTipo) VALUES ('NF1', ?1, 4, 12, 30, 'Distribuidora Sul', 2, 'Carga', "
                                     "1259500, 0, 3)",
                                 -1, &cash, nullptr));
    sqlite3_bind_text(cash, 1, today.constData(), -1, SQLITE_TRANSIENT);
    check(db, sqlite3_step(cash));
    sqlite3_finalize(cash);
    check(db, sqlite3_prepare_v2(db, "UPDATE Pagtos SET Juros = 2.5, DataPgto = ?1, PgtoOk = 1 WHERE Reg = ?2", -1, &paid, nullptr));
    sqlite3_bind_text(paid, 1, today.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(paid, 2, reg);
    check(db, sqlite3_step(paid));
    sqlite3_finalize(paid);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
}

// The server's database of a run, its product database the benchmarks'
// smallest: the accounts, the creditor and the payment form of fill(), and
// open instalments in one statement.
constexpr int ServerProducts = 1000;

// Mirrors fill() and has to be kept in step with it, so that the launch meets the same data on the
// server as in the local file.
void fillOnServer(bench::RawServer& raw, int open)
{
    raw.run("INSERT INTO Cedente (Cod, Nome, Ativo, Fornecedor) VALUES (7, 'Distribuidora Sul', 1, 1)");
    raw.run("INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES (4, 'Despesas', 1, 3)");
    raw.run("INSERT INTO Conta2 (Cod, Nome, CDConta1, Ativo, CdTipo) VALUES (12, 'Fornecedores', 4, 1, 3)");
    raw.run("INSERT INTO Conta3 (Cod, Nome, CdConta2, Ativo, CdTipo) VALUES (30, 'Mercadorias', 12, 1, 3)");
    raw.run("INSERT INTO FormaPagto (Cod, CdTipo, Nome, Ativo) VALUES (2, 3, 'Boleto', 1)");
    // The series runs from 0 to open - 1, the same values as the loop in fill(), so documents and
    // due dates come out alike.
    raw.run("INSERT INTO Pagtos (Doc, CdCedente, CdConta1, CdConta2, CdConta3, CdForPgto, Parcela, Valor, DataReg, DataVcto, "
            "PgtoOk, Obs) SELECT 'NF' || i, 7, 4, 12, 30, 2, '1/1', 123.45, '2026-01-01 00:00:00', "
            "to_char(date '2027-01-01' + i % 700, 'YYYY-MM-DD') || ' 00:00:00', 0, 'Carga' FROM generate_series(0, $1 - 1) i",
            {bench::number(qint64(open))});
    // Refreshes the planner's statistics after the bulk load, so that later queries are not
    // planned as if the table were still empty.
    raw.run("ANALYZE Pagtos");
}

// The launch's rows with libpq in one transaction, the INSERT prepared once.
void rawLaunchOnServer(bench::RawServer& raw, const QDate& first)
{
    raw.run("BEGIN");
    // Due dates are reckoned from the first date as in rawLaunch(), so the month ends come out the
    // same.
    for (int k = 0; k < Instalments; ++k)
        raw.run("INSERT INTO Pagtos (Doc, CdCedente, Parcela, CdConta1, CdConta2, CdConta3, CdForPgto, DataReg, DataVcto, Valor, "
                "Obs, PgtoOk) VALUES ('RAW', 7, $1, 4, 12, 30, 2, '2026-12-01 00:00:00', $2, 150.0, 'Bench', 0)",
                {QStringLiteral("%1/%2").arg(k + 1).arg(Instalments).toUtf8(),
                 first.addMonths(k).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8()});
    raw.run("COMMIT");
}

// The launch on the entry screen of the server against rawLaunchOnServer(),
// LaunchRuns times in turns; the ratio of the medians.
double serverLaunch(bench::ServerColumn& column, const os::DatabaseSettings& settings, int open)
{
    // The load comes first, so the data module and the screen open over a database that already
    // holds the accounts and instalments.
    fillOnServer(column.raw(), open);
    TTab tab(bench::onServer(settings, column));
    db::Connection& c = *tab.ADOConnection1;
    // Clears what was registered for the local shop, then registers the entry screen afresh for
    // use with the server's data module.
    ui::screens().reset();
    ui::screens().add<TFPagtoParcelas>();
    auto* entry = ui::screens().open<TFPagtoParcelas>();
    entry->RxSpin->setValue(Instalments);
    entry->LookupFormaPgto->setCurrentKey(2);
    entry->DateEdit2->setDate(QDate(2027, 1, 31));
    std::vector<double> screenTimes, rawTimes;
    QElapsedTimer timer;
    for (int run = 0; run < LaunchRuns; ++run) {
        // The fields are filled before the timer starts, so only launch() itself is measured.
        entry->EditDoc->setText(QStringLiteral("BENCH"));
        entry->LookupFornecedor->setCurrentKey(7);
        entry->LookupConta1->setCurrentKey(4);
        entry->LookupConta2->setCurrentKey(12);
        entry->RxCalcEdit1->setValue(150.0);
        timer.start();
        entry->launch();
        screenTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        rawLaunchOnServer(column.raw(), QDate(2027, 1, 31));
        rawTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // The screens go while tab, and with it the connection, still exists; tab is destroyed only
    // when the function returns. The entry pointer is not used after this.
    ui::screens().reset();
    const qint64 launched = c.scalar(QStringLiteral("SELECT count(*) FROM Pagtos WHERE Doc IN ('BENCH', 'RAW')")).toInt();
    // Both sides write 99 rows in each of 15 runs, so 2 * 15 * 99 = 2970 rows are expected. A
    // launch that was refused or cut short would otherwise give a meaningless ratio.
    if (launched != 2 * LaunchRuns * Instalments) {
        std::fprintf(stderr, "on the server: expected %d instalments launched, found %lld\n", 2 * LaunchRuns * Instalments,
                     launched);
        std::exit(1);
    }
    const double ours = medianMs(screenTimes), raw = medianMs(rawTimes);
    std::printf("on the server: launch of %d instalments over %d open (median of %d)\n", Instalments, open, LaunchRuns);
    std::printf("  libpq, one transaction        : %8.3f ms\n", raw);
    std::printf("  entry screen                  : %8.3f ms  (%.2f x raw)\n", ours, ours / raw);
    return ours / raw;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The smallest load is 2 * 41 + 1 = 83 instalments, also when the argument is not a number.
    // The launches add 2970 open ones before the settlements use up 123.
    const int open = argc > 1 ? std::max(2 * SettleRuns + 1, std::atoi(argv[1])) : 20000;

    // With OSTREL_DB_HOST set, the launch on a server as well.
    std::unique_ptr<bench::ServerColumn> server;
    // Declared outside the if because the folder is deleted when this object is destroyed, and the
    // files should last beyond that block.
    QTemporaryDir serverFiles;
    if (bench::serverFromEnvironment()) {
        const QString file = bench::productDatabase(serverFiles.path(), ServerProducts);
        server = bench::serverColumn(file, QStringLiteral("bench"), ServerProducts);
    }

    // Declared before the shop, which is given its address, so that it is destroyed after the
    // shop.
    Quiet quiet;
    const bench::Shop shop(&quiet);
    db::Connection& c = shop.connection();
    fill(c, open);
    ui::screens().reset();
    ui::screens().add<TFPagtoParcelas>();
    ui::screens().add<TFPagtoBaixa>();

    // The launch: the screen's fields filled once, then "Lançar" with the
    // document and creditor typed and chosen again each time.
    auto* entry = ui::screens().open<TFPagtoParcelas>();
    entry->RxSpin->setValue(Instalments);
    entry->LookupConta1->setCurrentKey(4);
    entry->LookupConta2->setCurrentKey(12);
    entry->LookupFormaPgto->setCurrentKey(2);
    entry->DateEdit2->setDate(QDate(2027, 1, 31));
    std::vector<double> screenLaunch, rawLaunchTimes;
    for (int run = 0; run < LaunchRuns; ++run) {
        entry->EditDoc->setText(QStringLiteral("BENCH"));
        entry->LookupFornecedor->setCurrentKey(7);
        entry->LookupConta1->setCurrentKey(4);
        entry->LookupConta2->setCurrentKey(12);
        entry->RxCalcEdit1->setValue(150.0);
        QElapsedTimer timer;
        timer.start();
        entry->launch();
        screenLaunch.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        // Runs on the screen's own connection, so both sides write to the same file with the same
        // settings, in turns as the table grows.
        rawLaunch(c.handle(), QDate(2027, 1, 31));
        rawLaunchTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const qint64 launched = c.scalar(QStringLiteral("SELECT count(*) FROM Pagtos WHERE Doc IN ('BENCH', 'RAW')")).toInt();
    if (launched != 2 * LaunchRuns * Instalments) {
        std::fprintf(stderr, "expected %d instalments launched, found %lld\n", 2 * LaunchRuns * Instalments, launched);
        return 1;
    }
    entry->closeScreen();

    // The settlement of the first open instalment, today, with interest.
    auto* baixa = ui::screens().open<TFPagtoBaixa>();
    db::Dataset& list = *baixa->TbPgto;
    const QDate today = QDate::currentDate();
    const QByteArray todayText = today.toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
    // Brings the list to the state a user leaves before saving: the first row in edit, with
    // interest and payment date set but not posted. It has to run before each settle() and each
    // save(), and it stays outside the timing.
    const auto startSettlement = [&] {
        list.first();
        list.edit();
        list.field(QStringLiteral("Juros")).setFloat(2.5);
        list.field(QStringLiteral("DataPgto")).setDate(today);
    };
    std::vector<double> rulesTimes, screenTimes, rawTimes, rawSumTimes;
    for (int run = 0; run < SettleRuns; ++run) {
        startSettlement();
        QElapsedTimer timer;
        timer.start();
        // A true result from settle() means the settlement did not go through here, and the
        // benchmark stops without printing ratios.
        if (baixa->Rules->settle(list, today))
            return 1;
        rulesTimes.push_back(double(timer.nsecsElapsed()) / 1e6);

        startSettlement();
        timer.restart();
        baixa->save();
        screenTimes.push_back(double(timer.nsecsElapsed()) / 1e6);

        // Picks the open instalment with the highest key, before the timer restarts, so the search
        // is not charged to the raw side.
        const qint64 reg = c.scalar(QStringLiteral("SELECT max(Reg) FROM Pagtos WHERE PgtoOk = 0")).toInt();
        timer.restart();
        rawSettlement(c.handle(), reg, todayText);
        rawTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        // What the screen's save does besides: the open instalments summed.
        timer.restart();
        c.scalar(QStringLiteral("SELECT SUM(Valor), SUM(Juros), SUM(Desconto) FROM Pagtos WHERE PgtoOk = 0"));
        // The sum is added to the raw settlement of the same run, so the median is taken over
        // whole totals and can be set against the screen's save.
        rawSumTimes.push_back(rawTimes.back() + double(timer.nsecsElapsed()) / 1e6);
    }
    const qint64 debits = c.scalar(QStringLiteral("SELECT count(*) FROM Caixa WHERE CdTipo = 3")).toInt();
    // One debit for each of the three settlements in a run, 3 * 41 = 123, shows that every timed
    // settlement reached the cash table.
    if (debits != 3 * SettleRuns) {
        std::fprintf(stderr, "expected %d cash debits, found %lld\n", 3 * SettleRuns, debits);
        return 1;
    }

    const double sl = medianMs(screenLaunch), rl = medianMs(rawLaunchTimes);
    const double st = medianMs(rulesTimes), ss = medianMs(screenTimes), rs = medianMs(rawTimes);
    const double rss = medianMs(rawSumTimes);
    std::printf("accounts payable over %d open instalments (medians of %d launches, %d settlements)\n", open, LaunchRuns,
                SettleRuns);
    std::printf("  launch of %d instalments   screen %8.3f ms   raw %8.3f ms\n", Instalments, sl, rl);
    std::printf("  settlement (rules)           %8.3f ms   raw %8.3f ms\n", st, rs);
    std::printf("  settlement and open total   %8.3f ms   raw %8.3f ms  (the screen's save)\n", ss, rss);
    // The local screens are dropped while the shop still exists, and before serverLaunch() sets up
    // its own.
    ui::screens().reset();
    // The server part comes after the local measurements, so its load does not fall on them. The 0
    // stands for no server and is not printed, as the last line is guarded by the same test.
    const double serverRatio = server ? serverLaunch(*server, shop.settings, open) : 0;
    std::printf("launch of %d instalments: %.2f x raw\n", Instalments, sl / rl);
    std::printf("settlement: %.2f x raw\n", st / rs);
    std::printf("settlement with the open total: %.2f x raw\n", ss / rss);
    if (server)
        std::printf("launch of %d instalments (servidor): %.2f x raw\n", Instalments, serverRatio);
    return 0;
}
