// ostrel_faults: the program's own data path under faults, for the fault
// campaign (scripts/fault-campaign). It runs the whole program offscreen
// (data module, main window, screens, the payables and cash closing rules,
// purchases posted to stock and the stock count)
// on a shop database in a folder:
//
//   prepare DIR                 a new shop database with products, a
//                               salesperson and a payment form
//   run DIR SEED [--die-at-statement K | --die-at-write K]
//                               the multi-row actions below, chosen at
//                               random, until killed; with an option it
//                               kills itself with SIGKILL at the K-th
//                               statement inside a transaction, or at the
//                               K-th write or sync of the engine's files
//   check DIR                   opens the file as the program does after a
//                               crash, then integrity_check, every
//                               invariant and every action the journal says
//                               was committed; exit 0 when all hold
//   fulldisk DIR [--real]       saves on a full disk: a small file system
//                               filled up (--real), otherwise the engine's
//                               writes refused by a failing file system
//   hold DIR / open DIR         keeps the file open until killed / tries to
//                               open it and prints what the operator reads
//   import DIR JET [--die-at-write K | --space-left BYTES]
//                               imports the earlier program's Jet file into
//                               a new database in the folder (ostrel
//                               --import-jet), killed at the K-th write or
//                               sync of the engine's files, or with the
//                               disk full after BYTES
//   importcheck DIR JET         the folder holds no database, or the whole
//                               import (integrity_check, the rows and money
//                               sums of every table as a clean import
//                               gives them); and the same import runs again
//                               where none was left
//   keys DIR A B                after a password change was killed: the
//                               file opens (as the program opens it) with
//                               password A or B and integrity_check is ok;
//                               prints the number of products and the
//                               password that opened it
//
// A later multi-row action joins by adding its row to actions() and the
// rows that state what it keeps true to invariants().
#include "cashbook/CaixaClosing.h"
#include "data/Dados.h"
#include "data/JetImport.h"
#include "data/NewDatabase.h"
#include "data/Schema.h"
#include "data/ServerCopy.h"
#include "platform/db/engine/Connection.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "payables/Payables.h"
#include "purchasing/Compras.h"
#include "purchasing/Estoque.h"
#include "purchasing/PurchasingScreens.h"
#include "registers/RegisterScreens.h"
#include "sales/CaixaReceb.h"
#include "sales/Pedido.h"
#include "sales/SalesSummary.h"
#include "sales/SalesScreens.h"
#include "shell/Menu.h"
#include "support/FaultVfs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTextStream>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <algorithm>
#include <functional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString Password = u"senha da campanha"_s;
constexpr int Products = 40;
constexpr int StartingStock = 100000;

QTextStream out(stdout);

// Every question answered "Sim"; what the operator would read is kept.
class Operator : public ui::MessageService
{
public:
    QStringList shown;
    void information(const QString& text) override { shown << text; }
    void warning(const QString& text) override { shown << text; }
    void error(const QString& text) override { shown << text; }
    bool question(const QString& text) override { shown << text; return true; }
    bool confirm(const QString& text) override { shown << text; return true; }
};

// What each action did, written before it starts and after it committed,
// straight to the system (a killed process loses nothing already written).
class Journal
{
public:
    explicit Journal(const QString& folder)
        : fd_(::open(QFile::encodeName(folder + u"/acoes.log"_s).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600))
    {
    }
    ~Journal() { ::close(fd_); }
    void note(const char* what, const char* action, qint64 order)
    {
        const QByteArray line = QByteArray(what) + ' ' + action + ' ' + QByteArray::number(order) + '\n';
        [[maybe_unused]] ssize_t written = ::write(fd_, line.constData(), size_t(line.size()));
    }

private:
    int fd_;
};

// The running program on the campaign's folder.
class Shop
{
public:
    explicit Shop(const QString& folder)
        : folder_(folder)
    {
        settings_.folder = folder;
        settings_.password = Password;
        tab = std::make_unique<TTab>(settings_);
        ui::screens().reset();
        addRegisterScreens();
        addSalesScreens();
        addPurchasingScreens();
        menu = std::make_unique<TFMenu>(folder + u"/ostrel.ini"_s);
        menu->resize(1100, 760);
        menu->show();
        payables = std::make_unique<payables::Payables>(tab->ADOConnection1);
        openInstalments = std::make_unique<db::Dataset>(tab->ADOConnection1, nullptr, u"TbPagto"_s);
        openInstalments->setTableName(u"Pagtos"_s);
        openInstalments->setFilter(u"PgtoOk = False"_s);
        openInstalments->setIndexFieldNames(u"DataVcto"_s);
    }
    ~Shop()
    {
        openInstalments.reset();
        payables.reset();
        menu->hide();
        menu.reset();
        ui::screens().reset();
        tab.reset();
    }
    bool isOpen() const { return tab->ADOConnection1->isOpen(); }
    // Whether the program opened the file; if not, what the operator read.
    bool opened() const
    {
        if (!isOpen())
            out << "NAO ABRIU: " << op.shown.join(u" | "_s) << '\n';
        return isOpen();
    }
    db::Connection& connection() { return *tab->ADOConnection1; }

    template <typename S>
    S* openScreen(const char* name)
    {
        return qobject_cast<S*>(ui::screens().open(QString::fromLatin1(name)));
    }
    static void closeScreen(QWidget* screen)
    {
        if (!screen)
            return;
        if (auto* window = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
            window->close();
        else
            screen->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Operator op; // the program's messages while it lives

    QRandomGenerator random;
    std::unique_ptr<TTab> tab;
    std::unique_ptr<TFMenu> menu;
    // Accounts payable: its rules, and the open instalments they settle.
    std::unique_ptr<payables::Payables> payables;
    std::unique_ptr<db::Dataset> openInstalments;

private:
    ui::ScopedMessageService messages_{op};
    ui::RecordingDesktop desktop_; // no browser or calculator is ever started
    ui::ScopedDesktopService scopedDesktop_{desktop_};
    QString folder_;
    os::DatabaseSettings settings_;
};

// ------------------------------------------------------------------ actions

struct Action
{
    const char* name;
    int weight;
    // Runs the action once; returns the key of the row it worked on (an
    // order, a series, an instalment), or 0 when there was nothing to do.
    std::function<qint64(Shop&, Journal&)> run;
    // For an action outside an order's life: SQL answering 1 when the
    // action on key ?1 is in the file.
    const char* committed = nullptr;
};

// A quote with one to four lines, as order entry leaves it (written here in
// one transaction, so that the campaign always starts from whole quotes).
qint64 makeQuote(Shop& shop, Journal& journal)
{
    db::Connection& c = shop.connection();
    const qint64 order = c.scalar(u"SELECT IFNULL(max(Cod), 0) + 1 FROM Pedido"_s).toInt();
    journal.note("inicio", "orcamento", order);
    db::Transaction t(c);
    qint64 total = 0;
    const int lines = 1 + int(shop.random.bounded(4));
    for (int i = 0; i < lines; ++i) {
        const int product = 1 + int(shop.random.bounded(Products));
        const int quantity = 1 + int(shop.random.bounded(5));
        const qint64 price = c.scalar(u"SELECT VrVenda FROM Produtos WHERE Reg = ?1"_s, {product}).toInt();
        c.exec(u"INSERT INTO PedidoItens (CdPedido, CdItem, Qtd, VrUnitario, VrTotal, VrTotalMin, BaixaEstoque) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?5, 0)"_s,
               {order, product, quantity, price, price * quantity});
        total += price * quantity;
    }
    c.exec(u"INSERT INTO Pedido (Cod, CdCliente, CdVendedor, CdFormaPagto, Data, VrProdutos, VrDesconto, VrFrete, VrToral, "
           "CdSituacao, Pago, BaixaEstoque, Concluido, Ativo, CdTipo) "
           "VALUES (?1, 1, 1, 1, '2026-12-01 10:00:00', ?2, 0, 0, ?2, 1, 0, 0, 0, 1, 1)"_s,
           {order, total});
    t.commit();
    journal.note("fim", "orcamento", order);
    return order;
}

// An action on the current order of a screen opened for it, and closed
// after it, also when the action fails.
template <typename S>
qint64 onCurrentOrder(Shop& shop, Journal& journal, const char* screenName, const char* action,
                      const std::function<void(S&)>& act, const std::function<void(S&)>& before = {})
{
    S* screen = shop.openScreen<S>(screenName);
    const auto closing = qScopeGuard([&] { Shop::closeScreen(screen); });
    if (!screen)
        return 0;
    if (before)
        before(*screen);
    if (!screen->TbPedido->isActive() || screen->TbPedido->isEmpty())
        return 0;
    const qint64 order = screen->TbPedido->field(u"Cod"_s).asInteger();
    journal.note("inicio", action, order);
    act(*screen);
    journal.note("fim", action, order);
    return order;
}

// "Concluir Pedido" on the order screen's current quote.
qint64 conclude(Shop& shop, Journal& journal)
{
    return onCurrentOrder<TFPedido>(shop, journal, "TFPedido", "conclusao", [](TFPedido& s) { s.concludeOrder(); });
}

// "Confirma Recebimento" on the receipts screen's current order, the list
// read again first.
qint64 receive(Shop& shop, Journal& journal)
{
    return onCurrentOrder<TFCaixaReceb>(shop, journal, "TFCaixaReceb", "recebimento",
                                        [](TFCaixaReceb& s) { s.receive(); }, [](TFCaixaReceb& s) { s.refresh(); });
}

// "Remover Orçamento" on the current quote (clicked once before: the first
// click explains).
qint64 removeQuote(Shop& shop, Journal& journal)
{
    return onCurrentOrder<TFPedido>(shop, journal, "TFPedido", "remocao", [](TFPedido& s) { s.removeQuote(); },
                                    [](TFPedido& s) { s.removeQuote(); });
}

// A series of 1 to 12 instalments launched through the payables rules;
// its key is the number in its document, "L<key>".
qint64 launchSeries(Shop& shop, Journal& journal)
{
    db::Connection& c = shop.connection();
    const qint64 series = c.scalar(u"SELECT count(DISTINCT Doc) + 1 FROM Pagtos"_s).toInt();
    payables::Series s;
    s.count = 1 + int(shop.random.bounded(12));
    s.doc = u"L%1"_s.arg(series);
    s.creditor = 1;
    s.account1 = 1;
    s.account2 = 1;
    s.account3 = 1;
    s.paymentForm = 1;
    s.registered = QDate::currentDate();
    s.firstDue = QDate::currentDate().addDays(10);
    s.value = 1 + int(shop.random.bounded(500)) + 0.25;
    journal.note("inicio", "lancamento", series);
    if (auto refusal = shop.payables->launch(*shop.openInstalments, s)) {
        ui::messages().warning(refusal->message);
        return 0;
    }
    journal.note("fim", "lancamento", series);
    return series;
}

// The first day of the open cash period. The campaign's file starts its
// first period long ago, so that each closing can confirm a day or two of
// it and payments can still be dated after it, never after today.
QDate openPeriodStart(db::Connection& c)
{
    const QString first = c.scalar(u"SELECT DataInicial FROM CaixaFech WHERE Ativo = 1 ORDER BY Cod LIMIT 1"_s).toText();
    return QDate::fromString(first.left(10), u"yyyy-MM-dd"_s);
}

// The first open instalment settled, with interest, on one of the first
// days of the open cash period; its key is its Reg.
qint64 settleInstalment(Shop& shop, Journal& journal)
{
    db::Dataset& open = *shop.openInstalments;
    open.close();
    open.open();
    if (open.isEmpty())
        return 0;
    const qint64 reg = open.field(u"Reg"_s).asInteger();
    open.edit();
    open.field(u"Juros"_s).setFloat(0.5 * double(shop.random.bounded(5)));
    open.field(u"DataPgto"_s).setDate(openPeriodStart(shop.connection()).addDays(shop.random.bounded(3)));
    journal.note("inicio", "baixa", reg);
    if (auto refusal = shop.payables->settle(open, QDate::currentDate())) {
        open.cancel();
        ui::messages().warning(refusal->message);
        return 0;
    }
    journal.note("fim", "baixa", reg);
    return reg;
}

// The cash closing of the open period's first three days, as the closing
// screen confirms it; its key is the period closed.
qint64 closeCash(Shop& shop, Journal& journal)
{
    db::Connection& c = shop.connection();
    const qint64 period = c.scalar(u"SELECT Cod FROM CaixaFech WHERE Ativo = 1 ORDER BY Cod LIMIT 1"_s).toInt();
    const QDate closingDate = openPeriodStart(c).addDays(2);
    if (!period || closingDate > QDate::currentDate())
        return 0;
    cashbook::CaixaClosing closing(&c);
    closing.open();
    closing.refresh(closingDate);
    journal.note("inicio", "fechamento", period);
    if (closing.confirm(closingDate) != cashbook::CaixaClosing::Outcome::Done)
        return 0; // nothing to confirm: the period stays open
    journal.note("fim", "fechamento", period);
    return period;
}

// "Lucros" of the sales summary over every line received so far, after the
// purchase prices of all products rose together (a change of its own,
// committed first). Its key is the last cash credit at that moment: the
// lines of the orders received up to it are the ones rewritten, and from then
// on those of products never bought share one purchase price. A product
// bought keeps the price of its posted line (the purchase posting's own
// invariant), so the rise leaves it alone.
qint64 recomputeProfits(Shop& shop, Journal& journal)
{
    db::Connection& c = shop.connection();
    const qint64 lastCredit = c.scalar(u"SELECT IFNULL(max(Cod), 0) FROM Caixa WHERE CdTipo = 2"_s).toInt();
    if (!lastCredit)
        return 0;
    c.exec(u"UPDATE Produtos SET VrUltCp = VrUltCp + 100 WHERE NOT EXISTS (SELECT 1 FROM ComprasItens l "
           "JOIN Compras k ON k.Cod = l.CdCompra WHERE l.CdItem = Produtos.Reg AND k.Estok = 1)"_s);
    SalesSummary summary(&c);
    summary.consult(SalesPeriod(QDate(2000, 1, 1), QDate::currentDate()));
    journal.note("inicio", "lucros", lastCredit);
    summary.recomputeProfits();
    journal.note("fim", "lucros", lastCredit);
    return lastCredit;
}

// A waiting purchase of one to four lines, as the purchase screen leaves it
// (written here in one transaction, so that the campaign always posts whole
// purchases); its key is its number.
qint64 makePurchase(Shop& shop, Journal& journal)
{
    db::Connection& c = shop.connection();
    const qint64 purchase = c.scalar(u"SELECT IFNULL(max(Cod), 0) + 1 FROM Compras"_s).toInt();
    journal.note("inicio", "compra", purchase);
    db::Transaction t(c);
    c.exec(u"INSERT INTO Compras (Cod, CdCedente, Data, Doc, Valor, Estok) VALUES (?1, 1, '2026-12-01 00:00:00', 'NF', 0, 0)"_s,
           {purchase});
    const int lines = 1 + int(shop.random.bounded(4));
    for (int i = 0; i < lines; ++i) {
        const int product = 1 + int(shop.random.bounded(Products));
        const int quantity = 1 + int(shop.random.bounded(20));
        const qint64 cost = 5000 + 100 * qint64(shop.random.bounded(100));
        c.exec(u"INSERT INTO ComprasItens (CdCompra, CdItem, Qtd, VrUnit, VrVenda, VrMin, VrTotal) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"_s,
               {purchase, product, quantity, cost, cost * 3 / 2, cost * 6 / 5, cost * quantity});
    }
    t.commit();
    journal.note("fim", "compra", purchase);
    return purchase;
}

// "Lançar no Estoque" on the purchase screen's current purchase.
qint64 postPurchase(Shop& shop, Journal& journal)
{
    TFCompras* screen = shop.openScreen<TFCompras>("TFCompras");
    const auto closing = qScopeGuard([&] { Shop::closeScreen(screen); });
    if (!screen || !screen->TbCompras->isActive() || screen->TbCompras->isEmpty())
        return 0;
    const qint64 purchase = screen->TbCompras->field(u"Cod"_s).asInteger();
    journal.note("inicio", "entrada", purchase);
    screen->postToStock();
    journal.note("fim", "entrada", purchase);
    return purchase;
}

// The day of a stock count, as the days since 2000-01-01.
const char* const CountDay = "datetime('2000-01-01', '+' || ?1 || ' days')";

// Ten products counted on one day, when no count is running (set up in one
// transaction); its key is the day.
qint64 countStock(Shop& shop, Journal& journal)
{
    db::Connection& c = shop.connection();
    if (c.scalar(u"SELECT count(*) FROM Produtos WHERE AtuEstok = 1"_s).toInt() > 0)
        return 0;
    const qint64 day = 1 + qint64(shop.random.bounded(100000));
    journal.note("inicio", "contagem", day);
    db::Transaction t(c);
    const int first = int(shop.random.bounded(Products - 9));
    c.exec(u"UPDATE Produtos SET AtuEstok = 1, DataAtuEstok = %1 WHERE Reg > ?2 AND Reg <= ?2 + 10"_s.arg(QLatin1String(CountDay)),
           {day, first});
    t.commit();
    journal.note("fim", "contagem", day);
    return day;
}

// "Limpar Conferencia Estoque" on the stock screen.
qint64 clearStockCount(Shop& shop, Journal& journal)
{
    TFEstoque* screen = shop.openScreen<TFEstoque>("TFEstoque");
    const auto closing = qScopeGuard([&] { Shop::closeScreen(screen); });
    const qint64 day = shop.connection()
                           .scalar(u"SELECT CAST(round(julianday(DataAtuEstok) - julianday('2000-01-01')) AS INTEGER) "
                                   "FROM Produtos WHERE AtuEstok = 1 LIMIT 1"_s)
                           .toInt();
    if (!screen || day == 0)
        return 0;
    journal.note("inicio", "limpeza", day);
    screen->clearCount();
    journal.note("fim", "limpeza", day);
    return day;
}

// As a toolbar click does: an error reaches the operator in the error box.
qint64 asClicked(const std::function<qint64(Shop&, Journal&)>& action, Shop& shop, Journal& journal)
{
    try {
        return action(shop, journal);
    } catch (const db::Error& e) {
        ui::messages().error(e.message());
        return 0;
    }
}

const QList<Action>& actions()
{
    static const QList<Action> list = {
        {"orcamento", 4, makeQuote},
        {"conclusao", 3, conclude},
        {"recebimento", 3, receive},
        {"remocao", 1, removeQuote},
        {"lancamento", 2, launchSeries, "SELECT count(*) > 0 FROM Pagtos WHERE Doc = 'L' || ?1"},
        {"baixa", 2, settleInstalment, "SELECT PgtoOk = 1 FROM Pagtos WHERE Reg = ?1"},
        {"fechamento", 1, closeCash, "SELECT Ativo = 0 FROM CaixaFech WHERE Cod = ?1"},
        {"lucros", 1, recomputeProfits,
         "SELECT count(DISTINCT CAST(round((i.VrTotal - i.VrLuc) / i.Qtd) AS INTEGER) - i.CdItem * 7000) <= 1 "
         "FROM PedidoItens i JOIN Caixa c ON c.CdTipo = 2 AND c.Doc = printf('%05d', i.CdPedido) WHERE c.Cod <= ?1 "
         "AND NOT EXISTS (SELECT 1 FROM ComprasItens l JOIN Compras k ON k.Cod = l.CdCompra "
         "WHERE l.CdItem = i.CdItem AND k.Estok = 1)"},
        {"compra", 2, makePurchase, "SELECT count(*) > 0 FROM Compras WHERE Cod = ?1"},
        {"entrada", 2, postPurchase, "SELECT Estok = 1 FROM Compras WHERE Cod = ?1"},
        // A count's set-up: a clearing may have taken it since; whole or
        // not at all is an invariant.
        {"contagem", 1, countStock, "SELECT ?1 > 0"},
        {"limpeza", 1, clearStockCount,
         "SELECT NOT EXISTS (SELECT 1 FROM Produtos WHERE DataAtuEstok = datetime('2000-01-01', '+' || ?1 || ' days'))"},
    };
    return list;
}

// --------------------------------------------------------------- invariants

struct Invariant
{
    const char* action;
    const char* rule;
    const char* violations; // SQL counting the rows that break the rule
};

const QList<Invariant>& invariants()
{
    static const QList<Invariant> list = {
        {"recebimento", "a paid order is concluded, closed and written off",
         "SELECT count(*) FROM Pedido WHERE Pago = 1 AND NOT (Concluido = 1 AND Ativo = 0 AND BaixaEstoque = 1)"},
        {"recebimento", "one cash credit per paid order, of its total",
         "SELECT count(*) FROM Pedido p WHERE Pago = 1 AND (SELECT count(*) FROM Caixa c WHERE c.CdTipo = 2 "
         "AND c.Doc = printf('%05d', p.Cod) AND c.Credito = p.VrToral) <> 1"},
        {"recebimento", "no cash credit without its paid order",
         "SELECT count(*) FROM Caixa c WHERE CdTipo = 2 AND NOT EXISTS (SELECT 1 FROM Pedido p "
         "WHERE printf('%05d', p.Cod) = c.Doc AND p.Pago = 1)"},
        {"recebimento", "the lines of a paid order are written off and dated, the others not",
         "SELECT count(*) FROM PedidoItens i JOIN Pedido p ON p.Cod = i.CdPedido "
         "WHERE (p.Pago = 1) <> (i.BaixaEstoque = 1 AND i.Data IS NOT NULL)"},
        {"recebimento", "stock = starting stock - the quantities written off + the quantities posted",
         "SELECT count(*) FROM Produtos pr WHERE pr.QtdEstoque <> 100000 - (SELECT IFNULL(sum(i.Qtd), 0) "
         "FROM PedidoItens i WHERE i.CdItem = pr.Reg AND i.BaixaEstoque = 1) + (SELECT IFNULL(sum(l.Qtd), 0) "
         "FROM ComprasItens l JOIN Compras k ON k.Cod = l.CdCompra WHERE l.CdItem = pr.Reg AND k.Estok = 1)"},
        {"entrada", "a product bought has the prices and supplier of a posted line of it",
         "SELECT count(*) FROM Produtos pr WHERE EXISTS (SELECT 1 FROM ComprasItens l JOIN Compras k ON k.Cod = l.CdCompra "
         "WHERE l.CdItem = pr.Reg AND k.Estok = 1) AND NOT EXISTS (SELECT 1 FROM ComprasItens l JOIN Compras k "
         "ON k.Cod = l.CdCompra WHERE l.CdItem = pr.Reg AND k.Estok = 1 AND l.VrVenda = pr.VrVenda AND l.VrMin = pr.VrMinimo "
         "AND l.VrUnit = pr.VrUltCp AND l.Qtd = pr.QtdUltCp AND pr.CdFornecedor = k.CdCedente)"},
        {"entrada", "the low-stock flag follows the stock",
         "SELECT count(*) FROM Produtos WHERE EstoqMin <> (IFNULL(QtdEstoqMin, 0) > IFNULL(QtdEstoque, 0))"},
        {"limpeza", "a count mark has its date, and a date its mark",
         "SELECT count(*) FROM Produtos WHERE (AtuEstok = 1) <> (DataAtuEstok IS NOT NULL)"},
        {"limpeza", "a count is cleared whole: its ten marks or none",
         "SELECT count(*) NOT IN (0, 10) FROM Produtos WHERE AtuEstok = 1"},
        {"recebimento", "stock value = stock x sale price",
         "SELECT count(*) FROM Produtos WHERE VrTotal <> CAST(round(QtdEstoque * VrVenda) AS INTEGER)"},
        {"conclusao", "the lines of a concluded order carry their profit, of a quote none",
         "SELECT count(*) FROM PedidoItens i JOIN Pedido p ON p.Cod = i.CdPedido "
         "WHERE (p.Concluido = 1) <> (i.VrLuc IS NOT NULL)"},
        {"remocao", "no line without its order",
         "SELECT count(*) FROM PedidoItens i WHERE NOT EXISTS (SELECT 1 FROM Pedido p WHERE p.Cod = i.CdPedido)"},
        {"remocao", "no order without its lines",
         "SELECT count(*) FROM Pedido p WHERE NOT EXISTS (SELECT 1 FROM PedidoItens i WHERE i.CdPedido = p.Cod)"},
        {"lancamento", "a series is whole: as many instalments as it counts",
         "SELECT count(*) FROM (SELECT Doc FROM Pagtos GROUP BY Doc "
         "HAVING count(*) <> max(CAST(substr(Parcela, instr(Parcela, '/') + 1) AS INTEGER)))"},
        {"baixa", "a paid instalment has its payment date, an open one none",
         "SELECT count(*) FROM Pagtos WHERE (PgtoOk = 1) <> (DataPgto IS NOT NULL)"},
        {"baixa", "one cash debit per paid instalment, of their totals",
         "SELECT count(*) FROM (SELECT Doc, sum(PgtoOk = 1) AS paid, sum(CASE WHEN PgtoOk = 1 THEN "
         "CAST(round((Valor + IFNULL(Juros, 0) - IFNULL(Desconto, 0)) * 10000) AS INTEGER) ELSE 0 END) AS total "
         "FROM Pagtos GROUP BY Doc) s WHERE s.paid <> (SELECT count(*) FROM Caixa c WHERE c.CdTipo = 3 AND c.Doc = s.Doc) "
         "OR s.total <> (SELECT IFNULL(sum(Debito), 0) FROM Caixa c WHERE c.CdTipo = 3 AND c.Doc = s.Doc)"},
        {"fechamento", "exactly one open period",
         "SELECT abs(count(*) - 1) FROM CaixaFech WHERE Ativo = 1"},
        {"fechamento", "a closed period balances: final = initial + credits - debits",
         "SELECT count(*) FROM CaixaFech WHERE Ativo = 0 AND SaldoFinal <> IFNULL(SaldoInicial, 0) + VrCreditos - VrDebitos"},
        {"fechamento", "each period starts the day after the last closing, with its final balance",
         "SELECT count(*) FROM CaixaFech n JOIN CaixaFech p ON p.Cod = (SELECT max(Cod) FROM CaixaFech WHERE Cod < n.Cod) "
         "WHERE n.SaldoInicial <> p.SaldoFinal OR date(n.DataInicial) <> date(p.DataFinal, '+1 day')"},
        {"fechamento", "a confirmed entry has its running balance, an open one none",
         "SELECT count(*) FROM Caixa WHERE CdTipo IN (2, 3) AND (Ok = 1) <> (Saldo IS NOT NULL)"},
        {"fechamento", "a closed period's sums are those of the entries it confirmed",
         "SELECT count(*) FROM CaixaFech f WHERE Ativo = 0 AND (VrCreditos <> (SELECT IFNULL(sum(Credito), 0) FROM Caixa c "
         "WHERE c.Ok = 1 AND c.Data >= f.DataInicial AND c.Data <= f.DataFinal) OR VrDebitos <> (SELECT IFNULL(sum(Debito), 0) "
         "FROM Caixa c WHERE c.Ok = 1 AND c.Data >= f.DataInicial AND c.Data <= f.DataFinal))"},
        {"fechamento", "no open entry in a closed period",
         "SELECT count(*) FROM Caixa c WHERE c.Ok = 0 AND c.CdTipo IN (2, 3) AND EXISTS (SELECT 1 FROM CaixaFech f "
         "WHERE f.Ativo = 0 AND c.Data >= f.DataInicial AND c.Data <= f.DataFinal)"},
        {"lucros", "a line's profit is its amount less its quantity at a purchase price its product had",
         "SELECT count(*) FROM PedidoItens WHERE VrLuc IS NOT NULL AND ((VrTotal - VrLuc) - CAST(round(Qtd) AS INTEGER) "
         "* CdItem * 7000) % (100 * CAST(round(Qtd) AS INTEGER)) <> 0"},
        // A product bought carries its posted line's price, no longer one of
        // the prices all products share.
        {"lucros", "the lines of an order, of products never bought, carry profits of one purchase price",
         "SELECT count(*) FROM (SELECT CdPedido FROM PedidoItens i WHERE VrLuc IS NOT NULL AND NOT EXISTS (SELECT 1 "
         "FROM ComprasItens l JOIN Compras k ON k.Cod = l.CdCompra WHERE l.CdItem = i.CdItem AND k.Estok = 1) GROUP BY CdPedido "
         "HAVING count(DISTINCT CAST(round((VrTotal - VrLuc) / Qtd) AS INTEGER) - CdItem * 7000) > 1)"},
        {"baixa", "no cash debit without its paid instalment",
         "SELECT count(*) FROM Caixa c WHERE CdTipo = 3 AND NOT EXISTS (SELECT 1 FROM Pagtos p "
         "WHERE p.Doc = c.Doc AND p.PgtoOk = 1)"},
    };
    return list;
}

// The states an order goes through, as far as the journal can tell.
enum class State { None, Quote, Concluded, Paid, Removed };

State stateInFile(db::Connection& c, qint64 order)
{
    db::Statement st = c.prepare(u"SELECT Concluido, Pago FROM Pedido WHERE Cod = ?1"_s, false);
    st.bind(1, order);
    if (!st.step())
        return State::Removed;
    return st.intAt(1) ? State::Paid : st.intAt(0) ? State::Concluded : State::Quote;
}

State stateAfter(const QByteArray& action)
{
    if (action == "orcamento")
        return State::Quote;
    if (action == "conclusao")
        return State::Concluded;
    if (action == "recebimento")
        return State::Paid;
    return State::Removed;
}

// Every failure printed; the count returned.
int checkFile(Shop& shop, const QString& folder)
{
    int failures = 0;
    db::Connection& c = shop.connection();
    const QString integrity = c.scalar(u"PRAGMA integrity_check"_s).toText();
    if (integrity != u"ok"_s) {
        out << "FALHA integrity_check: " << integrity << '\n';
        ++failures;
    }
    for (const Invariant& inv : invariants()) {
        const qint64 broken = c.scalar(QString::fromLatin1(inv.violations)).toInt();
        if (broken) {
            out << "FALHA " << inv.action << ": " << inv.rule << " (" << broken << " linhas)\n";
            ++failures;
        }
    }
    // An action the journal saw committed is in the file; one it saw start
    // may be there or not, but whole. Every action started on an order since
    // its last one seen committed counts: a run killed after a commit but
    // before its note leaves the order in that state for the next run's
    // action (a conclusion committed, then a receipt started on it).
    QFile journal(folder + u"/acoes.log"_s);
    QMap<qint64, State> done;
    QMap<qint64, QList<State>> started;
    if (journal.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : journal.readAll().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() != 3)
                continue;
            const qint64 key = words[2].toLongLong();
            const auto action = std::find_if(actions().cbegin(), actions().cend(),
                                             [&](const Action& a) { return words[1] == a.name; });
            if (action != actions().cend() && action->committed) {
                if (words[0] == "fim" && c.scalar(QString::fromLatin1(action->committed), {key}).toInt() != 1) {
                    out << "FALHA " << action->name << " " << key << ": gravado, mas nao esta no arquivo\n";
                    ++failures;
                }
                continue;
            }
            if (words[0] == "inicio") {
                started[key].append(stateAfter(words[1]));
            } else {
                done[key] = stateAfter(words[1]);
                started[key] = {done[key]};
            }
        }
    }
    for (auto it = started.cbegin(); it != started.cend(); ++it) {
        const State inFile = stateInFile(c, it.key());
        const State committed = done.value(it.key(), State::None);
        const State last = it.value().last();
        const bool quoteNeverMade = committed == State::None && it.value().contains(State::Quote) && inFile == State::Removed;
        if (inFile != committed && !it.value().contains(inFile) && !quoteNeverMade) {
            out << "FALHA pedido " << it.key() << ": estado " << int(inFile) << ", gravado " << int(committed)
                << ", iniciado " << int(last) << '\n';
            ++failures;
        }
    }
    return failures;
}

// ------------------------------------------------------------------- modes

int prepare(const QString& folder)
{
    QDir().mkpath(folder);
    const QString path = folder + u"/bd_Ostrel.mdb"_s;
    data::createDatabase(path, Password);
    db::Connection c;
    c.open(path, Password);
    db::Transaction t(c);
    c.exec(u"INSERT INTO Vendedor (Cod, Nome, NomePedido, Conta1, Conta2, Conta3, Ativo) VALUES (1, 'Vendedor', 'VEND', 1, 1, 1, 1);"
           "INSERT INTO FormaPagto (Cod, CdTipo, Nome, Ativo) VALUES (1, 1, 'Dinheiro', 1);"
           "INSERT INTO Cedente (Cod, Nome, Ativo, Fornecedor) VALUES (1, 'Fornecedor', 1, 1);"
           "INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES (1, 'Despesas', 1, 1);"
           "INSERT INTO Conta2 (Cod, Nome, CDConta1, Ativo, CdTipo) VALUES (1, 'Compras', 1, 1, 1);"
           "INSERT INTO Conta3 (Cod, Nome, CdConta2, Ativo, CdTipo) VALUES (1, 'Mercadorias', 1, 1, 1);"
           "UPDATE CaixaFech SET DataInicial = '2000-01-01 00:00:00', SaldoInicial = 0 WHERE Ativo = 1"_s);
    for (int p = 1; p <= Products; ++p)
        c.exec(u"INSERT INTO Produtos (Reg, Cod, Nome, QtdEstoque, VrVenda, VrMinimo, VrTotal, VrUltCp, QtdEstoqMin, "
               "EstoqMin, Ativo) VALUES (?1, ?1, ?2, ?3, ?4, ?4, ?5, ?6, 1, 0, 1)"_s,
               {p, u"Produto ção %1"_s.arg(p), StartingStock, p * 12500, qint64(StartingStock) * p * 12500, p * 7000});
    t.commit();
    return 0;
}

qint64 dieAtStatement = 0;
qint64 statementsInActions = 0;

int dieInTransaction(unsigned, void* context, void*, void*)
{
    if (!sqlite3_get_autocommit(static_cast<sqlite3*>(context)) && ++statementsInActions >= dieAtStatement)
        ::kill(::getpid(), SIGKILL);
    return 0;
}

int run(const QString& folder, quint32 seed, const QStringList& options)
{
    FaultVfs& disk = FaultVfs::install();
    Shop shop(folder);
    Operator& op = shop.op;
    if (!shop.opened())
        return 2;
    shop.random.seed(seed);
    for (int i = 0; i + 1 < options.size(); ++i) {
        if (options[i] == u"--die-at-statement"_s) {
            dieAtStatement = options[i + 1].toLongLong();
            sqlite3_trace_v2(shop.connection().handle(), SQLITE_TRACE_STMT, dieInTransaction, shop.connection().handle());
        } else if (options[i] == u"--die-at-write"_s) {
            disk.killAtWrite(options[i + 1].toLongLong());
        }
    }
    out << "pronto" << Qt::endl;
    Journal journal(folder);
    int totalWeight = 0;
    for (const Action& a : actions())
        totalWeight += a.weight;
    for (;;) {
        int pick = int(shop.random.bounded(totalWeight));
        for (const Action& a : actions()) {
            if ((pick -= a.weight) < 0) {
                asClicked(a.run, shop, journal);
                break;
            }
        }
        for (const QString& text : std::as_const(op.shown))
            if (!text.contains(u'?') && !text.contains(u"Aqui você remove"_s))
                out << "mensagem: " << text << Qt::endl;
        op.shown.clear();
    }
}

int check(const QString& folder)
{
    Shop shop(folder);
    if (!shop.opened())
        return 1;
    const int failures = checkFile(shop, folder);
    const qint64 paid = shop.connection().scalar(u"SELECT count(*) FROM Pedido WHERE Pago = 1"_s).toInt();
    const qint64 orders = shop.connection().scalar(u"SELECT count(*) FROM Pedido"_s).toInt();
    out << (failures ? "INCONSISTENTE" : "consistente") << " (" << orders << " pedidos, " << paid << " recebidos)\n";
    return failures ? 1 : 0;
}

// Fills the file system the folder is on with a filler file.
bool fillDisk(const QString& filler)
{
    const int fd = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(64 * 1024, 'x');
    qint64 written = 0;
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
        if (n <= 0)
            break;
        written += n;
    }
    // The last bytes too.
    while (::write(fd, block.constData(), 1) == 1)
        ++written;
    ::close(fd);
    return written > 0;
}

int fullDisk(const QString& folder, bool real)
{
    FaultVfs& disk = FaultVfs::install();
    Shop shop(folder);
    Operator& op = shop.op;
    if (!shop.opened())
        return 2;
    Journal journal(folder);
    for (int i = 0; i < 3; ++i)
        makeQuote(shop, journal);
    conclude(shop, journal);
    const QStringList cashBefore = QStringList{shop.connection().scalar(u"SELECT count(*) FROM Caixa"_s).toText()};
    const qint64 paidBefore = shop.connection().scalar(u"SELECT count(*) FROM Pedido WHERE Pago = 1"_s).toInt();

    // Room for nothing: the log emptied into the file first, so that the
    // next save must grow it.
    shop.connection().exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    const QString filler = folder + u"/enchimento"_s;
    if (real) {
        if (!fillDisk(filler)) {
            out << "FALHA: nao foi possivel encher o disco\n";
            return 1;
        }
    } else {
        disk.setSpaceLeft(0);
    }
    op.shown.clear();
    int failures = 0;
    auto expectFull = [&](const char* what) {
        const bool told = !op.shown.isEmpty() && op.shown.last().startsWith(u"O disco está cheio"_s);
        out << what << ": " << (op.shown.isEmpty() ? u"(nenhuma mensagem)"_s : op.shown.last()).replace(u'\n', u' ') << '\n';
        if (!told)
            ++failures;
        op.shown.clear();
    };
    asClicked(receive, shop, journal);
    expectFull("recebimento com o disco cheio");
    asClicked(makeQuote, shop, journal);
    expectFull("orcamento com o disco cheio");
    if (shop.connection().scalar(u"SELECT count(*) FROM Pedido WHERE Pago = 1"_s).toInt() != paidBefore
        || QStringList{shop.connection().scalar(u"SELECT count(*) FROM Caixa"_s).toText()} != cashBefore) {
        out << "FALHA: gravado pela metade\n";
        ++failures;
    }
    failures += checkFile(shop, folder);

    // Room again: the same program saves.
    if (real)
        QFile::remove(filler);
    else
        disk.setSpaceLeft(-1);
    if (asClicked(receive, shop, journal) == 0 || shop.connection().scalar(u"SELECT count(*) FROM Pedido WHERE Pago = 1"_s).toInt() != paidBefore + 1) {
        out << "FALHA: nao gravou depois de liberar espaco: " << op.shown.join(u" | "_s) << '\n';
        ++failures;
    }
    failures += checkFile(shop, folder);
    out << (failures ? "FALHOU" : "ok") << ": disco cheio (" << (real ? "sistema de arquivos pequeno" : "falha injetada no motor")
        << ")\n";
    return failures ? 1 : 0;
}

int hold(const QString& folder)
{
    Shop shop(folder);
    if (!shop.opened())
        return 2;
    out << "aberto " << ::getpid() << Qt::endl;
    for (;;)
        QThread::sleep(1);
}

int tryOpen(const QString& folder)
{
    Shop shop(folder);
    out << (shop.isOpen() ? u"aberto"_s : shop.op.shown.join(u" | "_s)) << '\n';
    return shop.isOpen() ? 0 : 2;
}

int openingKey(const QString& folder, const QStringList& passwords)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(os::DatabaseSettings::FileName));
    QStringList failures;
    for (const QString& password : passwords) {
        db::Connection c;
        try {
            c.open(path, password, data::schema::isShopDatabase);
        } catch (const db::Error& e) {
            failures << e.message();
            continue;
        }
        const QString verdict = c.scalar(u"PRAGMA integrity_check"_s).toText();
        const qint64 products = c.scalar(u"SELECT count(*) FROM Produtos"_s).toInt();
        c.close();
        if (verdict != u"ok"_s) {
            out << "integrity_check: " << verdict << '\n';
            return 1;
        }
        out << products << ' ' << password << '\n';
        return 0;
    }
    out << "nenhuma das senhas abre o arquivo: " << failures.join(u" | "_s) << '\n';
    return 1;
}

} // namespace

int importJet(const QString& folder, const QString& jet, const QStringList& options)
{
    FaultVfs& disk = FaultVfs::install();
    for (int i = 0; i + 1 < options.size(); ++i) {
        if (options[i] == u"--die-at-write"_s)
            disk.killAtWrite(options[i + 1].toLongLong());
        else if (options[i] == u"--space-left"_s)
            disk.setSpaceLeft(options[i + 1].toLongLong());
    }
    os::DatabaseSettings settings;
    settings.folder = folder;
    settings.password = Password;
    try {
        data::importJetFile(settings, jet);
    } catch (const db::Error& e) {
        out << e.message() << Qt::endl;
        return 1;
    }
    out << "importado" << Qt::endl;
    return 0;
}

// The figures of a whole import of the file, made in a folder of its own.
QList<data::TableFigures> cleanImportFigures(const QString& jet)
{
    QTemporaryDir reference;
    os::DatabaseSettings settings;
    settings.folder = reference.path();
    settings.password = Password;
    data::importJetFile(settings, jet);
    db::Connection c;
    c.open(settings.databasePath(), Password, data::schema::isShopDatabase);
    return data::tableFigures(c);
}

int importCheck(const QString& folder, const QString& jet)
{
    os::DatabaseSettings settings;
    settings.folder = folder;
    settings.password = Password;
    const bool left = QFile::exists(settings.databasePath());
    if (!left) {
        // Nothing left: the same command runs again.
        try {
            data::importJetFile(settings, jet);
        } catch (const db::Error& e) {
            out << "INCONSISTENTE: a importação não correu de novo: " << e.message() << '\n';
            return 1;
        }
    }
    db::Connection c;
    c.open(settings.databasePath(), Password, data::schema::isShopDatabase);
    if (c.scalar(u"PRAGMA integrity_check"_s).toText() != u"ok"_s) {
        out << "INCONSISTENTE: integrity_check\n";
        return 1;
    }
    const QStringList differences = data::figureDifferences(cleanImportFigures(jet), data::tableFigures(c),
                                                            u"na importação limpa"_s, u"na importação morta"_s);
    if (!differences.isEmpty()) {
        out << "INCONSISTENTE: " << differences.join(u"; "_s) << '\n';
        return 1;
    }
    out << (left ? "inteiro" : "nenhum banco; importado de novo") << '\n';
    return 0;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: ostrel_faults prepare|run|check|fulldisk|hold|open|import|importcheck|keys PASTA [...]\n");
        return 64;
    }
    const QString mode = args[0];
    const QString folder = QDir(args[1]).absolutePath();
    try {
        if (mode == u"prepare"_s)
            return prepare(folder);
        if (mode == u"run"_s)
            return run(folder, args.value(2).toUInt(), args.mid(3));
        if (mode == u"check"_s)
            return check(folder);
        if (mode == u"fulldisk"_s)
            return fullDisk(folder, args.contains(u"--real"_s));
        if (mode == u"hold"_s)
            return hold(folder);
        if (mode == u"open"_s)
            return tryOpen(folder);
        if (mode == u"import"_s)
            return importJet(folder, args.value(2), args.mid(3));
        if (mode == u"importcheck"_s)
            return importCheck(folder, args.value(2));
        if (mode == u"keys"_s)
            return openingKey(folder, args.mid(2));
    } catch (const db::Error& e) {
        out << "ERRO: " << e.message() << '\n';
        return 1;
    }
    std::fprintf(stderr, "modo desconhecido\n");
    return 64;
}
