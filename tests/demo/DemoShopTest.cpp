// The demo shop: made in an empty folder, its figures agree between the
// orders, the cash book and the consultations; never over an existing file.
#include "cashbook/CaixaCons.h"
#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "demo/DemoShop.h"
#include "payables/PagtoConsulta.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/DateEdit.h"
#include "sales/SalesSummary.h"
#include "shell/Ostrel.h"
#include "support/TestServer.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <utime.h>

using namespace Qt::StringLiterals;

namespace {

// A small shop whose last month closed is October 2026.
const QDate Today(2026, 11, 18);
const QDate First(2026, 10, 1);
const QDate Last(2026, 10, 31);

class DemoShopTest : public ::testing::Test
{
protected:
    DemoShopTest()
    {
        testserver::keepToFile(); // the demo shop is a file
        settings.folder = dir.path() + u"/loja"_s;
        settings.password = u"senha da demo"_s;
    }
    void makeSmallShop()
    {
        demo::DemoSize size = demo::DemoSize::small();
        size.today = Today;
        demo::createDemoShop(settings, size);
        tab = std::make_unique<TTab>(settings);
    }
    ~DemoShopTest() override { tab.reset(); }

    // Runs the program as "ostrel --demo <the shop's folder>": its exit
    // code; what it writes goes on at the end of outText and errText.
    int runDemoCommand()
    {
        QByteArray program = "ostrel";
        QByteArray option = "--demo";
        QByteArray target = QFile::encodeName(settings.folder);
        char* argv[] = {program.data(), option.data(), target.data(), nullptr};
        QTextStream out(&outText), err(&errText);
        return runOstrel(3, argv, out, err);
    }

    db::Money money(const QString& query, const QList<db::Value>& params = {})
    {
        const db::Value v = tab->ADOConnection1->scalar(query, params);
        return v.isNull() ? db::Money() : db::Money::fromRaw(v.toInt());
    }
    qint64 count(const QString& query) { return tab->ADOConnection1->scalar(query).toInt(); }
    static QList<db::Value> month() { return {u"2026-10-01"_s, u"2026-11-01"_s}; }

    TempDir dir;
    os::DatabaseSettings settings;
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scopedMessages{messages};
    std::unique_ptr<TTab> tab;
    QString outText, errText; // what runDemoCommand's runs wrote
};

TEST_F(DemoShopTest, TheReceivedOrdersOfAMonthAreItsCashCreditsOfSales)
{
    makeSmallShop();
    // Day by day, what the orders received came to is what the cash book took in.
    const QString received = u"SELECT substr(i.Data, 1, 10) AS Dia, SUM(p.VrToral) AS Valor FROM Pedido p "
                             "JOIN (SELECT CdPedido, MIN(Data) AS Data FROM PedidoItens GROUP BY CdPedido) i "
                             "ON i.CdPedido = p.Cod WHERE p.Pago = 1 AND i.Data >= ?1 AND i.Data < ?2 GROUP BY Dia"_s;
    const QString credited = u"SELECT substr(Data, 1, 10) AS Dia, SUM(Credito) AS Valor FROM Caixa "
                             "WHERE CdTipo = 2 AND Obs = 'Vendas' AND Data >= ?1 AND Data < ?2 GROUP BY Dia"_s;
    const auto byDay = [this](const QString& query) {
        QStringList rows;
        db::Statement st = tab->ADOConnection1->prepare(query, false);
        st.bind(1, month()[0]);
        st.bind(2, month()[1]);
        while (st.step())
            rows << st.textAt(0) + u'=' + st.textAt(1);
        return rows;
    };
    const QStringList days = byDay(received);
    EXPECT_GE(days.size(), 20);
    EXPECT_EQ(days, byDay(credited));

    const db::Money sales = money(u"SELECT SUM(VrToral) FROM Pedido WHERE Pago = 1 AND Data >= ?1 AND Data < ?2"_s, month());
    EXPECT_GT(sales, db::Money());
    EXPECT_EQ(sales, money(u"SELECT SUM(Credito) FROM Caixa WHERE Obs = 'Vendas' AND Data >= ?1 AND Data < ?2"_s, month()));

    // Every order's total is the sum of its lines; each line's profit was set on its conclusion.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Pedido p WHERE p.VrToral <> (SELECT SUM(VrTotal) FROM PedidoItens WHERE CdPedido = p.Cod)"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PedidoItens WHERE VrLuc IS NULL AND CdPedido IN (SELECT Cod FROM Pedido WHERE Concluido = 1)"_s), 0);
    // Open quotes, orders awaiting payment and orders received.
    EXPECT_GT(count(u"SELECT COUNT(*) FROM Pedido WHERE Concluido = 0"_s), 0);
    EXPECT_GT(count(u"SELECT COUNT(*) FROM Pedido WHERE Concluido = 1 AND Pago = 0"_s), 0);
    // Stock is what the purchases brought in less what the receipts took out.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Produtos p WHERE abs(p.QtdEstoque - "
                    "(SELECT COALESCE(SUM(Qtd), 0) FROM ComprasItens WHERE CdItem = p.Reg) + "
                    "(SELECT COALESCE(SUM(Qtd), 0) FROM PedidoItens WHERE CdItem = p.Reg AND BaixaEstoque = 1)) > 0.001"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Compras WHERE Estok = 0"_s), 0);
    for (const char* table : {"Clientes", "Vendedor", "Cedente", "ProdutosFabric", "ProdutosTipo", "Conta3", "Bairro",
                              "Cidade", "Tarefas", "Contatos"})
        EXPECT_GT(count(u"SELECT COUNT(*) FROM %1"_s.arg(QString::fromLatin1(table))), 2) << table;
}

TEST_F(DemoShopTest, TheConsultationsOfADemoMonthShowItsFigures)
{
    makeSmallShop();
    // The cash consultation: the month's confirmed entries, their sums those of the file.
    TFCaixaCons cash;
    cash.EditDataInicial->setDate(First);
    cash.EditDataFinal->setDate(Last);
    cash.search();
    EXPECT_GT(cash.QryCaixa->recordCount(), 20);
    const db::Money credits = money(u"SELECT SUM(Credito) FROM Caixa WHERE Ok = 1 AND Data >= ?1 AND Data < ?2"_s, month());
    EXPECT_GT(credits, db::Money());
    EXPECT_EQ(cash.QryCaixaSum->field(u"Credito"_s).asMoney(), credits);
    EXPECT_GT(cash.QryCaixaSum->field(u"Debito"_s).asMoney(), db::Money());

    // The sales summary: the lines received in the month are the cash book's sales, with their profits.
    SalesSummary summary(tab->ADOConnection1);
    summary.consult(SalesPeriod(First, Last));
    const db::Money sales =
        money(u"SELECT SUM(Credito) FROM Caixa WHERE Obs = 'Vendas' AND Data >= ?1 AND Data < ?2"_s, month());
    EXPECT_GT(summary.ordersTotal(), db::Money());
    EXPECT_EQ(summary.linesTotal(), sales);
    EXPECT_GT(summary.profits(), db::Money());

    // The payables consultation: the month's instalments paid, and those still to pay ahead.
    payables::InstalmentList instalments(tab->ADOConnection1);
    instalments.run(payables::Consultation::of(payables::DuePeriod::between(First, Last), payables::Status::Paid));
    EXPECT_GT(instalments.list->recordCount(), 0);
    EXPECT_GT(instalments.total(), db::Money());
    // What was paid from the till in the month includes each instalment paid.
    EXPECT_EQ(money(u"SELECT SUM(Debito) FROM Caixa WHERE CdTipo = 3 AND (Obs LIKE 'Compra NF%' OR Obs = 'Aluguel da loja') AND Data >= ?1 AND Data < ?2"_s, month()),
              instalments.total());
    instalments.run(payables::Consultation::of(payables::DuePeriod::between(Today, Today.addMonths(3)),
                                               payables::Status::Pending));
    EXPECT_GT(instalments.list->recordCount(), 0);
}

// Run as the program is: a new folder gets its shop; an existing file is
// left exactly as it was.
TEST_F(DemoShopTest, TheCommandMakesANewShopAndNeverWritesOverAFile)
{
    qputenv("OSTREL_DB_PASSWORD", "senha da demo");
    const QString folder = settings.folder;
    ASSERT_EQ(runDemoCommand(), 0) << errText.toStdString();
    EXPECT_TRUE(QFile::exists(settings.databasePath()));
    // Nothing of the making is left beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(u".demo-"_s),
              QStringList());

    QFile file(settings.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files);
    outText.clear();
    EXPECT_EQ(runDemoCommand(), 1);
    EXPECT_TRUE(errText.contains(u"já existe e não foi alterado"_s)) << errText.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), filesBefore);
    qunsetenv("OSTREL_DB_PASSWORD");
}

// A run killed halfway leaves its hidden work folder behind (its database
// half made, or none yet); the next run removes them.
TEST_F(DemoShopTest, ARunKilledHalfwayLeavesNothingAfterTheNext)
{
    qputenv("OSTREL_DB_PASSWORD", "senha da demo");
    const QString folder = settings.folder;
    QDir().mkpath(folder + u"/.demo-morto1"_s);
    data::createDatabase(folder + u"/.demo-morto1/bd_Ostrel.mdb"_s, u"senha da demo"_s);
    QDir().mkpath(folder + u"/.demo-morto2"_s);
    // An hour old: no run is still at work in it.
    const qint64 hourAgo = QDateTime::currentSecsSinceEpoch() - 3600;
    const utimbuf times{hourAgo, hourAgo};
    ASSERT_EQ(::utime(QFile::encodeName(folder + u"/.demo-morto2"_s).constData(), &times), 0);
    ASSERT_EQ(runDemoCommand(), 0) << errText.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(u".demo-"_s),
              QStringList());
    qunsetenv("OSTREL_DB_PASSWORD");
}

} // namespace
