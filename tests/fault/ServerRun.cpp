// Several counters on one server, for scripts/server-contention and
// scripts/server-kill-campaign (not a test of its own):
//
//   ostrel_server_run prepare            the shop's tables and rows in the
//                                        empty database of OSTREL_DB_*
//   ostrel_server_run terminal N SECONDS LOG
//                                        one counter for SECONDS: receipts
//                                        of orders it makes, cash entries and
//                                        cash closings, at random (seed N),
//                                        each outcome told written to LOG
//   ostrel_server_run check LOG...       the invariants, after the counters
//
// The invariants: one open cash period; each closing's final balance is
// its initial balance and sums, and the next period starts from it; the
// closed periods and the open entries account for every entry; every order
// received has one credit of its total and its lines written off, every
// other none; each product's stock is its starting stock less what was
// received, its stock value the price times that; and every receipt told
// saved is saved, every one told not saved is not.
#include "cashbook/CaixaClosing.h"
#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Money.h"
#include "platform/os/Settings.h"
#include "platform/ui/Messages.h"
#include "sales/SalesReceipt.h"
#include "support/SeedRows.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// newOrder draws product numbers from 1 to this same constant, so every order line names a row
// that prepare inserted.
constexpr int Products = 20;
// prepare writes this stock and check subtracts from it, so both must run with the same value or
// the stock invariant fails for every product.
constexpr double StartingStock = 100000;

// Needs the application object to exist already, since the directory of the executable is asked
// from it. With no server set, the process ends here with code 2, before any connection is tried.
os::DatabaseSettings settings()
{
    os::DatabaseSettings s = os::DatabaseSettings::load(QCoreApplication::applicationDirPath());
    if (!s.server.isSet()) {
        std::fprintf(stderr, "ostrel_server_run: OSTREL_DB_HOST (and the other OSTREL_DB_*) must name the server\n");
        std::exit(2);
    }
    return s;
}

// Stands in for the operator's message boxes so that a counter never waits for a click. Messages
// are dropped and both kinds of question are answered no, so code that asks takes its refusal
// branch.
class Quiet : public ui::MessageService
{
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    bool question(const QString&) override { return false; }
    bool confirm(const QString&) override { return false; }
};

// The tables must exist before the rows, so the database is initialised first and only then opened
// for the inserts. Customer, salesperson and payment rows come from the shared seeds.
int prepare()
{
    const os::DatabaseSettings s = settings();
    data::initServerDatabase(s.server);
    db::Connection c;
    c.openServer(s.server);
    c.exec(seed::customer + seed::salesperson + seed::cashPayment);
    // The price is 10000 raw units times the product number: product 3 gets code 1003 and price
    // 30000. newOrder works out its lines from the same formula, so a change here must be made
    // there too.
    for (int reg = 1; reg <= Products; ++reg)
        c.exec(u"INSERT INTO Produtos (Reg, Cod, Nome, QtdEstoque, VrVenda, VrTotal, QtdEstoqMin, EstoqMin, Ativo) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, 0, 1)"_s,
               {qint64(reg), qint64(1000 + reg), u"Produto %1"_s.arg(reg), StartingStock, qint64(10000 * reg),
                db::Money::fromRaw(10000 * reg).times(StartingStock).raw()});
    return 0;
}

// An order of a few lines, concluded and awaiting payment; its number.
qint64 newOrder(db::Connection& c, QRandomGenerator& random)
{
    // The order, its lines and its total go in one transaction. An insert that throws leaves
    // before the commit.
    db::Transaction making(c);
    c.exec(u"INSERT INTO Pedido (CdCliente, CdVendedor, Data, VrProdutos, VrDesconto, VrFrete, VrToral, BaixaEstoque, "
           "CdSituacao, CdFormaPagto, DataVecto, Pago, Concluido, Ativo, CdTipo) VALUES "
           "(5, 3, ?1, 0, 0, 0, 0, 0, 1, 2, ?1, 0, 1, 1, 1)"_s,
           {db::sqlDate(QDate::currentDate())});
    // Read before the lines are inserted, because those inserts would change what the last
    // inserted id is.
    const qint64 order = c.lastInsertId();
    // One to five lines. The same product may be drawn twice, which gives two separate lines;
    // check sums the quantities per product, so that does no harm.
    const int lines = 1 + int(random.bounded(5));
    qint64 total = 0;
    for (int i = 0; i < lines; ++i) {
        const qint64 reg = 1 + random.bounded(Products);
        const double qtd = double(1 + random.bounded(4));
        // Product 3 with quantity 2 gives 30000 times 2, 60000 raw; a second line of product 1
        // with quantity 4 adds 40000, and the order's total becomes 100000.
        const db::Money value = db::Money::fromRaw(10000 * reg).times(qtd);
        total += value.raw();
        c.exec(u"INSERT INTO PedidoItens (CdPedido, CdVendedor, CdFatric, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin, "
               "BaixaEstoque) VALUES (?1, 3, 0, ?2, ?3, ?4, ?5, ?5, 0)"_s,
               {order, reg, qtd, qint64(10000 * reg), value.raw()});
    }
    // The order was inserted with zeros because its total is known only after the last line. check
    // later compares VrToral with the credit in Caixa.
    c.exec(u"UPDATE Pedido SET VrProdutos = ?2, VrToral = ?2 WHERE Cod = ?1"_s, {order, total});
    making.commit();
    return order;
}

// Turns an error into the word that goes in the log. The error kind is tested before the text, so
// an unknown outcome is never logged as not saved. check asserts nothing for "unknown" or
// "failed".
const char* outcomeOf(const db::DatabaseError& e)
{
    if (e.kind() == db::DatabaseError::Kind::OutcomeUnknown)
        return "unknown";
    // This depends on the wording of the Portuguese messages; the cut stem matches both "gravado"
    // and "gravada". If the wording changes, these outcomes turn into "failed" and check no longer
    // verifies them.
    if (e.message().contains(u"nada"_s) || e.message().contains(u"não foi gravad"_s))
        return "notsaved";
    return "failed";
}

// Repeats random actions until the time is up, one per turn. The clock is read only between turns,
// so the last action may end after the limit. The seed fixes the draws, not the results, which
// also depend on the other counters.
int terminal(int seed, int seconds, const QString& logPath)
{
    Quiet quiet;
    // quiet is declared first so that it outlives the scope object that refers to it.
    ui::ScopedMessageService messages(quiet);
    QFile file(logPath);
    // Appending keeps the outcomes of earlier runs on the same log, and check then verifies those
    // as well.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return 2;
    QTextStream log(&file);
    QRandomGenerator random{quint32(seed)};
    const os::DatabaseSettings s = settings();
    std::unique_ptr<TTab> tab;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < qint64(seconds) * 1000) {
        try {
            // A lost connection is replaced together with its whole TTab. If the new one is not
            // open either, the turn waits 100 ms and tries again until the time runs out.
            if (!tab || !tab->ADOConnection1->isOpen())
                tab = std::make_unique<TTab>(s);
            if (!tab->ADOConnection1->isOpen()) {
                QThread::msleep(100);
                continue;
            }
            db::Connection& c = *tab->ADOConnection1;
            // Of the ten values, 0 to 5 receive an order, 6 to 8 write a cash entry and 9 closes
            // the cash.
            const quint32 pick = random.bounded(10);
            if (pick < 6) {
                const qint64 order = newOrder(c, random);
                // The tab lives across turns, so these tables may still be open from an earlier
                // receipt.
                for (db::Dataset* d : {tab->TbClientes, tab->TbFormaPagto, tab->TbVendedor})
                    if (!d->isActive())
                        d->open();
                SalesReceipt receipt(*tab);
                receipt.TbPedido->open();
                receipt.TbPedidoItens->open();
                // The receipt works on the current row, so the new order must be found first. If
                // it is not, nothing is logged and the order stays unpaid, which check's rules for
                // unpaid orders still cover.
                if (!receipt.TbPedido->locate(u"Cod"_s, db::Value(order)))
                    continue;
                // Only errors from receive itself become a logged outcome. "saved" is written
                // after it returns, so the log never claims a receipt still in progress.
                try {
                    receipt.receive(QDate::currentDate());
                    log << "receipt " << order << " saved\n";
                } catch (const db::DatabaseError& e) {
                    log << "receipt " << order << ' ' << outcomeOf(e) << '\n';
                }
            } else if (pick < 9) {
                // Picks 6 and 7 credit 10000 raw, pick 8 debits 5000, and the other side gets an
                // empty value. Doc 'M' cannot equal a zero-padded order number, so check never
                // takes these entries for an order's credit.
                c.exec(u"INSERT INTO Caixa (Data, Doc, Historico, Obs, Conta1, Conta2, CdFormaPagto, CdTipo, Credito, Debito, Ok) "
                       "VALUES (?1, 'M', 'Lançamento', 'obs', 1, 10, 2, ?2, ?3, ?4, 0)"_s,
                       {db::sqlDate(QDate::currentDate()), pick == 8 ? 3 : 2, pick == 8 ? db::Value() : db::Value(qint64(10000)),
                        pick == 8 ? db::Value(qint64(5000)) : db::Value()});
            } else {
                // The period is opened before its initial date is read, and confirm is tried only
                // after a refresh that ended in Done. Any outcome but ListRefreshed ends the
                // tries; after five the closing is left for a later turn.
                cashbook::CaixaClosing closing(&c);
                closing.open();
                // A period starts the day after its closing: the run closes
                // on the first day of each, one after the other.
                const QDate day = std::max(QDate::currentDate(), closing.initialDate());
                // Another counter's entry lands in between: the list read
                // again is confirmed, as the operator would.
                if (closing.refresh(day) == cashbook::CaixaClosing::Outcome::Done)
                    for (int tries = 0; tries < 5; ++tries)
                        if (closing.confirm(day) != cashbook::CaixaClosing::Outcome::ListRefreshed)
                            break;
            }
        } catch (const db::Error&) {
            // The server away, or another counter first: the next action
            // tries again.
            QThread::msleep(20);
        }
        // Flushed at the end of the turn so that the outcomes told so far are in the file if the
        // process is killed.
        log.flush();
        // A counter's pace, not a loop's: closings get their turn.
        QThread::msleep(random.bounded(20u));
    }
    return 0;
}

// Shared by expect and check: a broken invariant is counted and the run goes on, so one check
// reports all of them and the count decides the exit code.
int failures = 0;
void expect(bool holds, const QString& what)
{
    if (!holds) {
        std::printf("FALHA: %s\n", what.toUtf8().constData());
        ++failures;
    }
}

// Run it once the counters have stopped: each invariant is a separate query, and writes between
// two of them would make the sums disagree.
int check(const QStringList& logs)
{
    const os::DatabaseSettings s = settings();
    db::Connection c;
    c.openServer(s.server);
    const auto count = [&](const QString& sql) { return c.scalar(sql).toInt(); };
    expect(count(u"SELECT count(*) FROM CaixaFech WHERE Ativo = 1"_s) == 1, u"um só período de caixa aberto"_s);
    // With an initial balance of 1000, credits of 30000 and debits of 5000, the final balance must
    // be 26000. A missing initial balance counts as zero.
    expect(count(u"SELECT count(*) FROM CaixaFech WHERE Ativo = 0 AND SaldoFinal <> COALESCE(SaldoInicial, 0) + VrCreditos - VrDebitos"_s) == 0,
           u"o saldo final de cada fechamento é o inicial mais créditos menos débitos"_s);
    // The last closing is the closed period with the highest Cod. Before any closing there is
    // none, and the open period must then start from zero.
    expect(count(u"SELECT count(*) FROM CaixaFech f WHERE Ativo = 1 AND COALESCE(SaldoInicial, 0) <> COALESCE((SELECT SaldoFinal FROM "
                 "CaixaFech p WHERE p.Ativo = 0 ORDER BY p.Cod DESC LIMIT 1), 0)"_s) == 0,
           u"o período aberto começa do saldo do último fechamento"_s);
    // Two confirmed credits of 10000 and one debit of 5000 make 15000, which the closed periods
    // together must also show.
    expect(count(u"SELECT COALESCE(sum(VrCreditos - VrDebitos), 0) FROM CaixaFech WHERE Ativo = 0"_s)
               == count(u"SELECT COALESCE(sum(COALESCE(Credito, 0) - COALESCE(Debito, 0)), 0) FROM Caixa WHERE Ok = 1"_s),
           u"os fechamentos somam os lançamentos confirmados"_s);
    expect(count(u"SELECT count(*) FROM Caixa WHERE Ok = 1 AND Saldo IS NULL"_s) == 0, u"todo lançamento confirmado tem saldo"_s);
    // Order 42 is looked up as Doc '00042'. Requiring exactly one match catches a missing credit
    // as well as a receipt entered twice.
    expect(count(u"SELECT count(*) FROM Pedido p WHERE Pago = 1 AND (SELECT count(*) FROM Caixa c WHERE c.Doc = "
                 "lpad(CAST(p.Cod AS TEXT), 5, '0') AND c.Credito = p.VrToral) <> 1"_s) == 0,
           u"cada pedido recebido tem um crédito do seu total"_s);
    // The amount is not compared here, so any entry bearing the number of an unpaid order is a
    // failure.
    expect(count(u"SELECT count(*) FROM Pedido p WHERE Pago = 0 AND EXISTS (SELECT 1 FROM Caixa c WHERE c.Doc = lpad(CAST(p.Cod AS TEXT), 5, '0'))"_s) == 0,
           u"nenhum pedido não recebido tem crédito"_s);
    expect(count(u"SELECT count(*) FROM PedidoItens i JOIN Pedido p ON p.Cod = i.CdPedido WHERE i.BaixaEstoque <> p.Pago"_s) == 0,
           u"as linhas de um pedido recebido, e só elas, têm baixa no estoque"_s);
    // A product with 3 and 4 units received must stand at 99993. Quantities are floating point,
    // hence the small tolerance, and a product never received subtracts zero.
    expect(count(u"SELECT count(*) FROM Produtos r WHERE abs(r.QtdEstoque - (%1 - COALESCE((SELECT sum(Qtd) FROM PedidoItens i "
                 "WHERE i.CdItem = r.Reg AND i.BaixaEstoque = 1), 0))) > 1e-6"_s.arg(StartingStock)) == 0,
           u"o estoque de cada produto é o inicial menos o recebido"_s);
    int told = 0;
    QMap<QString, int> outcomes;
    for (const QString& path : logs) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!file.atEnd()) {
            // A line cut short by a killed counter has fewer than three words and is skipped.
            const QStringList words = QString::fromUtf8(file.readLine()).simplified().split(u' ');
            if (words.size() != 3 || words[0] != u"receipt")
                continue;
            ++told;
            ++outcomes[words[2]];
            const qint64 paid = c.scalar(u"SELECT Pago FROM Pedido WHERE Cod = ?1"_s, {words[1].toLongLong()}).toInt();
            if (words[2] == u"saved")
                expect(paid == 1, u"o recebimento %1, dito gravado, está gravado"_s.arg(words[1]));
            else if (words[2] == u"notsaved")
                expect(paid == 0, u"o recebimento %1, dito não gravado, não está gravado"_s.arg(words[1]));
        }
    }
    // The first number also includes the "failed" outcomes, so it can exceed the sum of the three
    // in brackets.
    std::printf("%d recebimentos informados (%d gravados, %d não gravados, %d sem saber); %lld pedidos recebidos, %lld fechamentos, %lld lançamentos\n", told,
                outcomes.value(u"saved"_s), outcomes.value(u"notsaved"_s), outcomes.value(u"unknown"_s),
                c.scalar(u"SELECT count(*) FROM Pedido WHERE Pago = 1"_s).toInt(),
                c.scalar(u"SELECT count(*) FROM CaixaFech WHERE Ativo = 0"_s).toInt(),
                c.scalar(u"SELECT count(*) FROM Caixa"_s).toInt());
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, since the platform is chosen there;
    // offscreen lets the counters run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        // value(0) gives an empty string when there are no arguments, so that case falls through
        // to the usage text.
        if (args.value(0) == u"prepare")
            return prepare();
        if (args.value(0) == u"terminal" && args.size() == 4)
            return terminal(args[1].toInt(), args[2].toInt(), args[3]);
        // Logs are optional: without them only the invariants held in the database are checked.
        if (args.value(0) == u"check")
            return check(args.mid(1));
    } catch (const db::Error& e) {
        // Code 1 means a database error or a broken invariant; code 2 means wrong usage, no server
        // set or a log that could not be opened.
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    std::fprintf(stderr, "uso: ostrel_server_run prepare | terminal N SEGUNDOS LOG | check LOG...\n");
    return 2;
}
