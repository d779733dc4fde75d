// Two terminals on one server database, each with its own connection and
// data module, as two counters of a shop run the program: a customer saved
// on both is not lost, two receipts of the same product at once both come
// off the stock, and orders started at once get numbers of their own.
// These run only on a server (OSTREL_TEST_SERVER=1 with the OSTREL_DB_*
// settings, see scripts/test-server): the file lets one program in.
#include "support/SeedRows.h"
#include "support/ShopFixture.h"

#include "cashbook/CaixaClosing.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Errors.h"
#include "sales/SalesReceipt.h"

#include <QDate>

#include <chrono>
#include <latch>
#include <memory>
#include <optional>
#include <set>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

class TwoTerminals : public ShopTest
{
protected:
    void SetUp() override
    {
        if (!onServer())
            GTEST_SKIP() << "two terminals need a server: OSTREL_TEST_SERVER=1 and OSTREL_DB_*";
    }

    // The other counter: its own data module and connection on the same
    // database. Made after this terminal's, it is the program's Tab from
    // then on, as in its own process.
    std::unique_ptr<TTab> otherTerminal() { return std::make_unique<TTab>(settings); }

    // Runs both at the same moment, each on a thread of its own; the text
    // of what each threw, empty when it went through.
    static std::pair<QString, QString> atOnce(const std::function<void()>& one, const std::function<void()>& two)
    {
        std::latch start(2);
        QString failures[2];
        const auto run = [&](const std::function<void()>& work, QString& failure) {
            start.arrive_and_wait();
            try {
                work();
            } catch (const db::Error& e) {
                failure = e.message();
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
        };
        std::thread a(run, std::cref(one), std::ref(failures[0]));
        std::thread b(run, std::cref(two), std::ref(failures[1]));
        a.join();
        b.join();
        return {failures[0], failures[1]};
    }
};

TEST_F(TwoTerminals, ACustomerSavedSecondIsRefusedWithTheMessageNotLost)
{
    auto other = otherTerminal();
    db::Dataset& here = *tab->TbClientes;
    db::Dataset& there = *other->TbClientes;
    for (db::Dataset* d : {&here, &there}) {
        if (!d->isActive())
            d->open();
        ASSERT_TRUE(d->locate(u"Cod"_s, db::Value(1)));
        d->edit();
    }
    here.field(u"Fone"_s).setText(u"1111-1111"_s);
    there.field(u"Fone"_s).setText(u"2222-2222"_s);
    here.post();
    try {
        there.post();
        ADD_FAILURE() << "the second save went through";
    } catch (const db::ChangedElsewhere& e) {
        EXPECT_EQ(e.message(), u"O registro foi alterado em outra tela ou outro terminal; ele será lido novamente"_s);
    }
    EXPECT_EQ(sql(u"SELECT Fone FROM Clientes WHERE Cod = 1"_s), u"1111-1111"_s);
    EXPECT_EQ(there.state(), db::DatasetState::Browse);
    EXPECT_EQ(there.field(u"Fone"_s).asString(), u"1111-1111"_s);

    // Read again, the second terminal's save goes through.
    there.edit();
    there.field(u"Fone"_s).setText(u"2222-2222"_s);
    there.post();
    EXPECT_EQ(sql(u"SELECT Fone FROM Clientes WHERE Cod = 1"_s), u"2222-2222"_s);
}

// Orders 42 (3 × Café) and 46 (4 × Café), received on the two counters at
// the same moment: Café's stock of 10 goes down by both, to 3, and the cash
// book has both credits.
TEST_F(TwoTerminals, TwoReceiptsOfTheSameProductAtOnceBothComeOffTheStock)
{
    exec(seed::customer + seed::salesperson + seed::cashPayment + seed::receiptProducts + seed::order42);
    exec(u"INSERT INTO Pedido (Cod, CdCliente, CdVendedor, Data, VrProdutos, VrDesconto, VrFrete, VrToral, BaixaEstoque, "
         "CdSituacao, CdFormaPagto, DataVecto, Pago, Concluido, Ativo, CdTipo) VALUES "
         "(46, 5, 3, '2026-12-01 11:00:00', 200000, 0, 0, 200000, 0, 1, 2, '2026-12-10 00:00:00', 0, 1, 1, 1)"_s);
    exec(u"INSERT INTO PedidoItens (Cod, CdPedido, CdVendedor, CdFatric, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin, BaixaEstoque) VALUES "
         "(1, 42, 3, 0, 10, 3, 50000, 150000, 150000, 0), (2, 46, 3, 0, 10, 4, 50000, 200000, 200000, 0)"_s);

    // Each receipt is made while its own data module is the program's.
    const auto receiptOf = [](TTab& terminal, qint64 order) {
        for (db::Dataset* d : {terminal.TbClientes, terminal.TbFormaPagto, terminal.TbVendedor, terminal.TbProdutos})
            if (!d->isActive())
                d->open();
        auto receipt = std::make_unique<SalesReceipt>(terminal);
        receipt->TbPedido->open();
        receipt->TbPedidoItens->open();
        EXPECT_TRUE(receipt->TbPedido->locate(u"Cod"_s, db::Value(order)));
        return receipt;
    };
    auto here = receiptOf(*tab, 42);
    auto other = otherTerminal();
    auto there = receiptOf(*other, 46);

    const QDate day(2026, 12, 15);
    const auto [first, second] = atOnce([&] { here->receive(day); }, [&] { there->receive(day); });
    EXPECT_EQ(first, QString());
    EXPECT_EQ(second, QString());

    EXPECT_EQ(sql(u"SELECT count(*) FROM Produtos WHERE Reg = 10 AND QtdEstoque = 3 AND VrTotal = 150000"_s), u"1"_s);
    EXPECT_EQ(sql(u"SELECT count(*) FROM Caixa WHERE Credito IN (875000, 200000)"_s), u"2"_s);
    EXPECT_EQ(sql(u"SELECT count(*) FROM Pedido WHERE Pago = 1"_s), u"2"_s);
    // Each terminal's copy of the products shows the stock as stored when
    // its own receipt ended: after its own sale alone, or after both.
    const std::pair<TTab*, double> copies[] = {{tab.get(), 3.0}, {other.get(), 4.0}};
    for (const auto& [terminal, sold] : copies) {
        ASSERT_TRUE(terminal->TbProdutos->locate(u"Reg"_s, db::Value(10)));
        const double shown = terminal->TbProdutos->field(u"QtdEstoque"_s).asFloat();
        EXPECT_TRUE(shown == 3.0 || shown == 10.0 - sold) << shown;
    }
}

// Orders started on both counters at once: every one has a number of its
// own, the one its terminal shows.
TEST_F(TwoTerminals, OrdersStartedAtOnceGetNumbersOfTheirOwn)
{
    auto other = otherTerminal();
    const auto ordersOf = [](TTab& terminal) {
        auto orders = std::make_unique<db::Dataset>(terminal.ADOConnection1);
        orders->setTableName(u"Pedido"_s);
        orders->setColumnNames({u"Cod"_s, u"CdCliente"_s, u"Data"_s, u"Concluido"_s});
        orders->open();
        return orders;
    };
    auto here = ordersOf(*tab), there = ordersOf(*other);
    constexpr int each = 25;
    std::vector<qint64> numbers[2];
    const auto start = [&](db::Dataset& orders, std::vector<qint64>& shown) {
        for (int i = 0; i < each; ++i) {
            orders.append();
            orders.field(u"CdCliente"_s).setInteger(1);
            orders.field(u"Data"_s).setDate(QDate(2026, 12, 15));
            orders.field(u"Concluido"_s).setBoolean(true);
            orders.post();
            shown.push_back(orders.field(u"Cod"_s).asInteger());
        }
    };
    const auto [first, second] = atOnce([&] { start(*here, numbers[0]); }, [&] { start(*there, numbers[1]); });
    EXPECT_EQ(first, QString());
    EXPECT_EQ(second, QString());

    std::set<qint64> distinct(numbers[0].begin(), numbers[0].end());
    distinct.insert(numbers[1].begin(), numbers[1].end());
    EXPECT_EQ(distinct.size(), size_t(2 * each));
    EXPECT_EQ(sql(u"SELECT count(DISTINCT Cod) FROM Pedido"_s), QString::number(2 * each));
    for (const qint64 cod : distinct)
        EXPECT_EQ(sql(u"SELECT count(*) FROM Pedido WHERE Cod = ?1"_s, {cod}), u"1"_s) << cod;
}

// A cash closing confirmed on both counters at the same moment: one closes
// the period, the other confirms nothing and lists again; one period is
// closed and one opened, and each entry has one running balance.
TEST_F(TwoTerminals, ACashClosingConfirmedOnBothAtOnceClosesThePeriodOnce)
{
    exec(u"UPDATE CaixaFech SET DataInicial = '2026-12-01 00:00:00', SaldoInicial = 1000000 WHERE Ativo = 1"_s);
    for (int cod = 1; cod <= 3; ++cod)
        connection().exec(u"INSERT INTO Caixa (Cod, Data, Doc, Historico, Obs, Conta1, Conta2, CdFormaPagto, CdTipo, Credito, Ok) "
                          "VALUES (?1, '2026-12-02 00:00:00', 'D', 'Venda', 'obs', 1, 10, 1, 2, 100000, 0)"_s,
                          {qint64(cod)});
    auto other = otherTerminal();
    using cashbook::CaixaClosing;
    CaixaClosing here(tab->ADOConnection1), there(other->ADOConnection1);
    const QDate day(2026, 12, 5);
    for (CaixaClosing* closing : {&here, &there}) {
        closing->open();
        ASSERT_EQ(closing->refresh(day), CaixaClosing::Outcome::Done);
    }
    CaixaClosing::Outcome outcomes[2];
    const auto [first, second] = atOnce([&] { outcomes[0] = here.confirm(day); },
                                        [&] { outcomes[1] = there.confirm(day); });
    EXPECT_EQ(first, QString());
    EXPECT_EQ(second, QString());
    const std::multiset<CaixaClosing::Outcome> both{outcomes[0], outcomes[1]};
    EXPECT_EQ(both, (std::multiset{CaixaClosing::Outcome::Done, CaixaClosing::Outcome::ListRefreshed}));
    EXPECT_EQ(sql(u"SELECT count(*) FROM CaixaFech"_s), u"2"_s);
    EXPECT_EQ(sql(u"SELECT count(*) FROM CaixaFech WHERE Ativo = 1 AND SaldoInicial = 1300000"_s), u"1"_s);
    EXPECT_EQ(sql(u"SELECT count(*) FROM Caixa WHERE Ok = 1 AND Saldo = 1000000 + 100000 * Cod"_s), u"3"_s);
}

// What a closing and a cash entry written at the same moment on two
// counters leave: every closed period's sums are those of the entries
// dated inside it, each confirmed, and no entry open before the period
// that is open.
class ClosingAndEntry : public TwoTerminals
{
protected:
    void SetUp() override
    {
        TwoTerminals::SetUp();
        if (IsSkipped())
            return;
        exec(u"UPDATE CaixaFech SET DataInicial = '2026-12-01 00:00:00', SaldoInicial = 1000000 WHERE Ativo = 1"_s);
        exec(u"INSERT INTO Caixa (Data, Doc, Historico, Obs, Conta1, Conta2, CdFormaPagto, CdTipo, Credito, Ok) "
             "VALUES ('2026-12-02 00:00:00', 'D', 'Venda', 'obs', 1, 10, 1, 2, 100000, 0)"_s);
        other.openServer(settings.server);
        watcher.openServer(settings.server);
    }
    void TearDown() override
    {
        other.close();
        watcher.close();
    }
    // An entry of the other counter dated on the 3rd, in a transaction left open.
    void beginEntry()
    {
        entry.emplace(other);
        other.exec(u"INSERT INTO Caixa (Data, Doc, Historico, Obs, Conta1, Conta2, CdFormaPagto, CdTipo, Credito, Ok) "
                   "VALUES ('2026-12-03 00:00:00', 'E', 'Outra', 'obs', 1, 10, 1, 2, 50000, 0)"_s);
    }
    // Until a connection of the server waits for a lock.
    void awaitWaiter()
    {
        for (int i = 0; i < 200; ++i) {
            if (watcher.scalar(u"SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                               "AND wait_event_type = 'Lock'"_s).toInt() > 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "nobody waited";
    }
    void expectEveryPeriodHoldsItsOwnEntries()
    {
        EXPECT_EQ(sql(u"SELECT count(*) FROM CaixaFech f WHERE Ativo = 0 AND VrCreditos <> (SELECT coalesce(sum(Credito), 0) "
                      "FROM Caixa c WHERE c.Data >= f.DataInicial AND c.Data <= f.DataFinal AND c.CdTipo IN (2, 3))"_s),
                  u"0"_s);
        EXPECT_EQ(sql(u"SELECT count(*) FROM Caixa c JOIN CaixaFech f ON f.Ativo = 1 WHERE c.Ok = 0 AND c.Data < f.DataInicial"_s),
                  u"0"_s);
        EXPECT_EQ(sql(u"SELECT count(*) FROM Caixa c JOIN CaixaFech f ON f.Ativo = 0 WHERE c.Ok = 0 "
                      "AND c.Data >= f.DataInicial AND c.Data <= f.DataFinal"_s),
                  u"0"_s);
    }

    db::Connection other;   // the counter writing the entry
    db::Connection watcher; // looks at the server's locks
    std::optional<db::Transaction> entry;
};

// The entry is being written when the closing is confirmed: the closing
// waits for it, finds the list changed and writes nothing; confirmed again,
// it takes the entry in.
TEST_F(ClosingAndEntry, AClosingWaitsForAnEntryBeingWrittenAndThenListsIt)
{
    cashbook::CaixaClosing closing(tab->ADOConnection1);
    const QDate day(2026, 12, 5);
    closing.open();
    ASSERT_EQ(closing.refresh(day), cashbook::CaixaClosing::Outcome::Done);
    beginEntry();
    cashbook::CaixaClosing::Outcome outcome{};
    std::thread confirming([&] { outcome = closing.confirm(day); });
    awaitWaiter();
    entry->commit();
    confirming.join();
    EXPECT_EQ(outcome, cashbook::CaixaClosing::Outcome::ListRefreshed);
    EXPECT_EQ(sql(u"SELECT count(*) FROM CaixaFech"_s), u"1"_s);
    EXPECT_EQ(closing.confirm(day), cashbook::CaixaClosing::Outcome::Done);
    EXPECT_EQ(sql(u"SELECT VrCreditos FROM CaixaFech WHERE Ativo = 0"_s), u"150000"_s);
    expectEveryPeriodHoldsItsOwnEntries();
}

// The closing is being confirmed when the entry is written: the entry
// waits for it and is saved into the period the closing opened.
TEST_F(ClosingAndEntry, AnEntryWrittenDuringAClosingWaitsAndGoesIntoTheNewPeriod)
{
    // The closing's transaction, held open where the program's would be
    // between taking the period and its commit.
    db::Connection closer;
    closer.openServer(settings.server);
    std::optional<db::Transaction> closingTx(std::in_place, closer);
    closer.exec(u"UPDATE CaixaFech SET Ativo = 0, DataFinal = '2026-12-05 00:00:00', VrCreditos = 100000, VrDebitos = 0, "
                "SaldoFinal = 1100000 WHERE Ativo = 1"_s);
    closer.exec(u"UPDATE Caixa SET Ok = 1, Saldo = 1100000 WHERE Ok = 0"_s);
    closer.exec(u"INSERT INTO CaixaFech (DataInicial, SaldoInicial, Ativo) VALUES ('2026-12-06 00:00:00', 1100000, 1)"_s);
    std::thread writing([&] {
        beginEntry();
        entry->commit();
    });
    awaitWaiter();
    closingTx->commit();
    writing.join();
    EXPECT_EQ(sql(u"SELECT Data FROM Caixa WHERE Doc = 'E'"_s), u"2026-12-06 00:00:00"_s);
    expectEveryPeriodHoldsItsOwnEntries();
}

} // namespace
