/*
 * Runs the data module TTab, with its connection and shared tables, on a shop database made anew
 * for each test. The fixture prepares the settings, a test may change them, and the first call of
 * module() then builds TTab from them, so changes have to come before that call. Error messages go
 * to a scripted service, which lets a test read what the operator would have seen. Most tests
 * write through a dataset and read back twice, through its fields and through plain SQL on
 * ADOConnection1, so a wrong value on screen and a wrong value in the column both show.
 */
#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "platform/ui/Messages.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <QFile>

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

using db::Dataset;
using db::Field;
using db::Money;

namespace {

// A new shop database and the data module on it, with scripted messages:
// on the test server when one is configured; the file is made in any case,
// for the tests about the file itself (keepToFile()).
class DataModule : public ::testing::Test
{
protected:
    DataModule()
    {
        settings.folder = dir.path();
        // Quotes, a space and accented letters are in the password on purpose: creating the file
        // and opening it must both carry them through unchanged.
        settings.password = QStringLiteral("senha \"da\" loja ção");
        data::createDatabase(settings.databasePath(), settings.password);
        if (testserver::enabled()) {
            // The server database has to exist before its settings can be read; without a
            // configured server the optional stays empty and settings.server keeps its default.
            server.emplace();
            settings.server = server->settings();
            data::initServerDatabase(settings.server);
        }
    }
    // Call this before module(): it puts the server settings back to their defaults, so TTab opens
    // the file the constructor made.
    void keepToFile() { settings.server = {}; }

    // Builds TTab on the first call only, which leaves a test time to alter the settings or the
    // file beforehand. Later calls return the same object, until tab is reset.
    TTab& module()
    {
        if (!tab)
            tab = std::make_unique<TTab>(settings);
        return *tab;
    }

    // The order of these members matters, as they are destroyed from the last to the first: tab
    // goes while the message service, the server database and the folder still exist, and the
    // folder goes last.
    TempDir dir;
    std::optional<testserver::Database> server;
    os::DatabaseSettings settings;
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scoped{messages};
    std::unique_ptr<TTab> tab;
};

// A shared table missing from this list is not covered by the open and closed checks below, so a
// table added to TTab belongs here too.
std::vector<Dataset*> sharedTables(TTab& t)
{
    return {t.TbProdutos, t.TbProdutoTipo, t.TbContaTipo, t.TbConta1, t.TbConta2, t.TbConta3, t.TbCedente,
            t.TbFormaPagto, t.TbCidade, t.TbEstado, t.TbBairro, t.TbClientes, t.TbContatosAtiv, t.TbOstrel,
            t.TbVendedor, t.TbProdutosFabric, t.TbCaixa, t.TbCaixaFech, t.TbConfig, t.TbTarefas};
}

TEST_F(DataModule, OpensOnlyTheCompanyTableAndNamesItsComponents)
{
    TTab& t = module();
    EXPECT_EQ(Tab, &t);
    EXPECT_TRUE(messages.shown().isEmpty());
    for (Dataset* table : sharedTables(t)) {
        // Compares two booleans, so it fails both when TbOstrel is closed and when another table
        // is open.
        EXPECT_EQ(table->isActive(), table == t.TbOstrel) << table->objectName().toStdString();
        // Dropping the first two letters pairs each table with its data source: TbClientes gives
        // dsClientes.
        const QString source = QStringLiteral("ds") + table->objectName().mid(2);
        EXPECT_NE(t.findChild<db::DataSource*>(source), nullptr) << source.toStdString();
    }
    EXPECT_EQ(t.TbOstrel->recordCount(), 1);
    EXPECT_EQ(t.Image16.count(), 136);
    EXPECT_EQ(t.Image24Click.count(), 93);
    EXPECT_EQ(t.Image24Disab.count(), 93);
    EXPECT_NE(t.findChild<db::Connection*>(QStringLiteral("ADOConnection1")), nullptr);
    // Destroying the module must also clear the global Tab, or later users would follow a dangling
    // pointer.
    tab.reset();
    EXPECT_EQ(Tab, nullptr);
}

TEST_F(DataModule, ClosingTheConnectionClosesEverySharedTableUntilAScreenOpensItAgain)
{
    TTab& t = module();
    // With TbOstrel, open since start-up, five tables are now active and have to be closed by the
    // connection.
    for (Dataset* table : {t.TbClientes, t.TbCaixa, t.TbConta1, t.TbConta2})
        table->open();
    t.ADOConnection1->close();
    for (Dataset* table : sharedTables(t))
        EXPECT_FALSE(table->isActive()) << table->objectName().toStdString();
    // Reconnecting brings back the start-up state, not the previous one: the four tables opened
    // above stay closed.
    t.connectDatabase();
    for (Dataset* table : sharedTables(t))
        EXPECT_EQ(table->isActive(), table == t.TbOstrel) << table->objectName().toStdString();
}

// A file made before the removal log existed keeps opening: the log is
// added, empty, with its index, and the rows already there stay as they
// were.
TEST_F(DataModule, AFileWithoutTheRemovalLogGetsItWhenOpened)
{
    // The old state is made by changing the file directly, and the checks read sqlite_master,
    // which only a SQLite file has.
    keepToFile();
    {
        // The inner block ends this connection before module() opens the same file.
        db::Connection old;
        old.open(settings.databasePath(), settings.password);
        old.exec(QStringLiteral("DROP TABLE CaixaExclusao"));
        // Money columns hold ten-thousandths, so a Credito of 500000 is 50,00. The row is there to
        // prove that adding the table leaves existing data alone.
        old.exec(QStringLiteral("INSERT INTO Caixa (Cod, Data, Historico, CdTipo, Credito, Ok) "
                                "VALUES (7, '2026-12-01 00:00:00', 'Venda', 2, 500000, 0)"));
    }
    TTab& t = module();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    db::Connection& c = *t.ADOConnection1;
    EXPECT_TRUE(c.hasTable(QStringLiteral("CaixaExclusao")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM CaixaExclusao")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'ix_CaixaExclusao_DataExclusao'")).toInt(), 1);
    // Joining both columns into one text checks them with a single query; the number must come
    // back with the same digits.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Historico || '|' || Credito FROM Caixa WHERE Cod = 7")).toText(),
              QStringLiteral("Venda|500000"));

    // Opened again, the table is there once and the file opens as before.
    t.connectDatabase();
    EXPECT_TRUE(messages.shown().isEmpty());
    // A second opening has to find the table and leave it, so the count stays at one.
    EXPECT_EQ(t.ADOConnection1->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'CaixaExclusao'")).toInt(), 1);
}

TEST_F(DataModule, AnUnopenableDatabaseIsReportedAndStartUpGoesOn)
{
    keepToFile();
    // Each case damages a copy of good settings in one way and names a part of the message
    // expected for it.
    struct Case
    {
        const char* name;
        std::function<void(os::DatabaseSettings&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"wrong password", [](os::DatabaseSettings& s) { s.password = QStringLiteral("outra"); }, "Senha incorreta"},
        {"missing file", [](os::DatabaseSettings& s) {
             // Creating the folder but no file in it gets past the folder check, so the missing
             // file is what gets reported.
             QDir(s.folder).mkpath(QStringLiteral("vazia"));
             s.folder += QStringLiteral("/vazia");
         }, "arquivo do banco de dados não foi encontrado"},
        {"another program's file with the same password",
         [](os::DatabaseSettings& s) {
             // The file gets the same password, so it opens normally and only its contents can
             // give it away as foreign.
             QDir(s.folder).mkpath(QStringLiteral("outro"));
             s.folder += QStringLiteral("/outro");
             db::Connection::create(s.databasePath(), s.password,
                                    [](db::Connection& c) { c.exec(QStringLiteral("CREATE TABLE Notas (Cod INTEGER)")); });
         },
         "não é um banco de dados deste programa"},
        {"missing folder", [](os::DatabaseSettings& s) { s.folder += QStringLiteral("/nenhuma"); }, "pasta do banco de dados não foi encontrada"},
        {"no password", [](os::DatabaseSettings& s) { s.password.clear(); }, "senha do banco de dados não está configurada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, because the changes append to the folder and would otherwise
        // pile up.
        os::DatabaseSettings spoilt = settings;
        c.spoil(spoilt);
        messages.clear();
        // Built directly and not through module(), which would hand back the same object for every
        // case. The constructor must report the failure and return; an exception here would fail
        // the test.
        TTab t(spoilt);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].kind, ui::ScriptedMessages::Message::Kind::Error);
        EXPECT_TRUE(messages.shown()[0].text.contains(QString::fromUtf8(c.message))) << messages.shown()[0].text.toStdString();
        EXPECT_FALSE(t.TbOstrel->isActive());
        // The module exists without a usable database, so opening a table has to throw and not
        // show an empty list.
        EXPECT_THROW(t.TbClientes->open(), db::DatabaseError);
    }
}

TEST_F(DataModule, LowStockFlagFollowsTheMinimumOnEveryPost)
{
    TTab& t = module();
    t.TbProdutos->open();
    t.TbProdutos->append();
    t.TbProdutos->field(QStringLiteral("Nome")).setText(QStringLiteral("Arroz"));
    struct Step
    {
        double stock, minimum;
        bool low;
    };
    // The flag means strictly below the minimum: 5 against 5 is not low, 5 against 6 is. The third
    // step checks that a set flag is cleared again, and the last that negative stock counts as low
    // even with a minimum of 0.
    for (const Step& s : {Step{5, 5, false}, Step{5, 6, true}, Step{10, 6, false}, Step{0, 0, false}, Step{-3, 0, true}}) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(s.stock).arg(s.minimum).toStdString());
        // In the first step the appended row is still unposted, so that post inserts; the
        // following steps update the stored row. The flag is thus checked on both paths.
        t.TbProdutos->edit();
        t.TbProdutos->field(QStringLiteral("QtdEstoque")).setFloat(s.stock);
        t.TbProdutos->field(QStringLiteral("QtdEstoqMin")).setFloat(s.minimum);
        t.TbProdutos->post();
        EXPECT_EQ(t.TbProdutos->field(QStringLiteral("EstoqMin")).asBoolean(), s.low);
        // Reads the column without a WHERE, which works because the product appended above is the
        // only one.
        EXPECT_EQ(t.ADOConnection1->scalar(QStringLiteral("SELECT EstoqMin FROM Produtos")).toInt(), s.low ? 1 : 0);
    }
}

TEST_F(DataModule, NewCreditorIsActiveAndNotASupplierAndTakesTheNameFocus)
{
    TTab& t = module();
    int focused = 0;
    // Counts the calls, so that append() is seen to ask for the focus exactly once, before any
    // field is filled in.
    t.focusCreditorName = [&] { ++focused; };
    t.TbCedente->open();
    t.TbCedente->append();
    EXPECT_EQ(focused, 1);
    EXPECT_TRUE(t.TbCedente->field(QStringLiteral("Ativo")).asBoolean());
    EXPECT_FALSE(t.TbCedente->field(QStringLiteral("Fornecedor")).asBoolean());
    t.TbCedente->field(QStringLiteral("Nome")).setText(QStringLiteral("Distribuidora Sul"));
    t.TbCedente->post();
    // In SQL, joining with NULL gives NULL, so this text also proves that both defaults were
    // really stored.
    EXPECT_EQ(t.ADOConnection1->scalar(QStringLiteral("SELECT Ativo || '/' || Fornecedor FROM Cedente")).toText(),
              QStringLiteral("1/0"));
}

TEST_F(DataModule, NewTaskIsNotDoneAndDoneTasksLeaveTheList)
{
    TTab& t = module();
    t.TbTarefas->open();
    t.TbTarefas->append();
    // Checked apart from the value, since an unset boolean could also read as false.
    EXPECT_FALSE(t.TbTarefas->field(QStringLiteral("Realizado")).isNull());
    EXPECT_FALSE(t.TbTarefas->field(QStringLiteral("Realizado")).asBoolean());
    t.TbTarefas->field(QStringLiteral("Data")).setText(QStringLiteral("21/12/2026 09:30"));
    t.TbTarefas->field(QStringLiteral("Descricao")).setText(QStringLiteral("Ligar para o fornecedor"));
    t.TbTarefas->post();
    EXPECT_EQ(t.TbTarefas->field(QStringLiteral("Data")).editText(), QStringLiteral("21/12/2026 09:30"));
    EXPECT_EQ(t.TbTarefas->recordCount(), 1);

    t.TbTarefas->edit();
    // The text "T" stands for true in this field. The post that stores it must also take the row
    // out of the open list, without a reopen.
    t.TbTarefas->field(QStringLiteral("Realizado")).setText(QStringLiteral("T"));
    t.TbTarefas->post();
    EXPECT_EQ(t.TbTarefas->recordCount(), 0);
}

TEST_F(DataModule, RequiredColumnsAreRefusedWithTheDataLayerTextAndTheRowStaysInEditing)
{
    TTab& t = module();
    struct Case
    {
        Dataset* table;
        const char* message;
    };
    for (const Case& c : {Case{t.TbClientes, "Field 'Nome' must have a value"}, Case{t.TbCaixa, "Field 'Data' must have a value"},
                          Case{t.TbTarefas, "Field 'Data' must have a value"}, Case{t.TbVendedor, "Field 'Nome' must have a value"}}) {
        SCOPED_TRACE(c.table->objectName().toStdString());
        c.table->open();
        c.table->append();
        try {
            c.table->post();
            // Reached only when post() did not throw; it marks the test as failed but lets the
            // other tables be tried.
            ADD_FAILURE() << "post accepted an empty required column";
        } catch (const db::DataError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
        // The refused row has to stay in Insert so the operator can complete it. It is then
        // cancelled here, because TbCaixa is used again below.
        EXPECT_EQ(c.table->state(), db::DatasetState::Insert);
        c.table->cancel();
    }
    t.TbCaixa->append();
    t.TbCaixa->field(QStringLiteral("Data")).setDate(QDate(2026, 12, 20));
    EXPECT_THROW(t.TbCaixa->post(), db::DataError); // Historico still missing
    // A refused post must not lose what was already typed.
    EXPECT_TRUE(t.TbCaixa->field(QStringLiteral("Data")).asDate() == QDate(2026, 12, 20));
}

TEST_F(DataModule, LookupsFormatsAndColumnsOfTheSharedTables)
{
    TTab& t = module();
    t.TbCidade->open();
    t.TbCidade->append();
    t.TbCidade->field(QStringLiteral("Nome")).setText(QStringLiteral("Campinas"));
    // The key is looked up by the state's abbreviation, so the test does not depend on how the
    // states are numbered.
    const qint64 sp = t.ADOConnection1->scalar(QStringLiteral("SELECT Cod FROM Estado WHERE Sigla = 'SP'")).toInt();
    t.TbCidade->field(QStringLiteral("CdEstado")).setInteger(sp);
    t.TbCidade->post();
    EXPECT_EQ(t.TbCidade->field(QStringLiteral("Nome_Estado")).asString(), QString()); // states not open yet
    // The lookup fields read from the TbEstado dataset, so opening it is enough: TbCidade still
    // stands on the same row and is not reopened.
    t.TbEstado->open();
    EXPECT_EQ(t.TbCidade->field(QStringLiteral("Nome_Estado")).asString(), QStringLiteral("São Paulo"));
    EXPECT_EQ(t.TbCidade->field(QStringLiteral("UF_Sigla")).asString(), QStringLiteral("SP"));
    EXPECT_EQ(t.TbCidade->field(QStringLiteral("UF_Sigla")).size(), 2);

    t.TbClientes->open();
    // The key 1 is shown padded to four digits; the row is the customer a new database starts
    // with.
    EXPECT_EQ(t.TbClientes->field(QStringLiteral("Cod")).displayText(), QStringLiteral("0001"));
    EXPECT_EQ(t.TbClientes->field(QStringLiteral("Nome")).asString(), QStringLiteral("CONSUMIDOR"));

    t.TbFormaPagto->open();
    EXPECT_EQ(t.TbFormaPagto->fields().size(), 3u);
    t.TbProdutos->open();
    EXPECT_EQ(t.TbProdutos->findField(QStringLiteral("AtuEstok")), nullptr);
    EXPECT_EQ(t.TbProdutos->findField(QStringLiteral("Fornecedor")), nullptr);

    t.TbCaixa->open();
    t.TbCaixa->append();
    // Typed the Portuguese way, with a point for thousands and a comma for decimals; the display
    // adds the missing second decimal.
    t.TbCaixa->field(QStringLiteral("Credito")).setText(QStringLiteral("1.234,5"));
    EXPECT_EQ(t.TbCaixa->field(QStringLiteral("Credito")).displayText(), QStringLiteral("1.234,50"));
    t.TbCaixa->cancel();

    t.TbCaixaFech->open();
    EXPECT_EQ(t.TbCaixaFech->recordCount(), 1);
    EXPECT_EQ(t.TbCaixaFech->field(QStringLiteral("DataInicial")).asDate(), QDate::currentDate());
}

TEST_F(DataModule, ChartOfAccountsLevelsFollowTheLevelAbove)
{
    TTab& t = module();
    t.TbContaTipo->open();
    t.TbConta1->open();
    t.TbConta2->open();
    t.TbConta3->open();
    // Sets no key of the level above, so the links checked below can only come from the row on
    // which that level stands.
    auto add = [](Dataset* level, const QString& name) {
        level->append();
        level->field(QStringLiteral("Nome")).setText(name);
        level->field(QStringLiteral("CdTipo")).setInteger(1);
        level->post();
    };
    add(t.TbConta1, QStringLiteral("Receitas"));
    add(t.TbConta2, QStringLiteral("Vendas à vista"));
    add(t.TbConta3, QStringLiteral("Balcão"));
    EXPECT_EQ(t.TbConta2->field(QStringLiteral("CDConta1")).asInteger(), t.TbConta1->field(QStringLiteral("Cod")).asInteger());
    EXPECT_EQ(t.TbConta3->field(QStringLiteral("CdConta2")).asInteger(), t.TbConta2->field(QStringLiteral("Cod")).asInteger());
    EXPECT_EQ(t.TbConta2->field(QStringLiteral("Ti_po")).asString(), QStringLiteral("Neutro"));

    // The new account becomes the current row of TbConta1 and has nothing under it, so both lower
    // levels must empty at once.
    add(t.TbConta1, QStringLiteral("Despesas"));
    EXPECT_EQ(t.TbConta2->recordCount(), 0);
    EXPECT_EQ(t.TbConta3->recordCount(), 0);
    // Moving the top level back must refill two levels in turn: Receitas brings Vendas à vista,
    // and that brings Balcão.
    ASSERT_TRUE(t.TbConta1->locate(QStringLiteral("Nome"), QStringLiteral("Receitas")));
    EXPECT_EQ(t.TbConta2->recordCount(), 1);
    EXPECT_EQ(t.TbConta3->field(QStringLiteral("Nome")).asString(), QStringLiteral("Balcão"));
}

// Money through the database exactly: the four decimals survive the round
// trip from the computation to the column and back.
TEST_F(DataModule, MoneyIsStoredExactToFourDecimals)
{
    // raw counts ten-thousandths: 13333 times 3 is 39999. In the second case 33333 times 2.5 is
    // 83332.5, and the half is not rounded up. In the third, 1000000 - 100000 + 55000 gives
    // 955000.
    struct Case
    {
        const char* text;
        std::function<Money()> compute;
        qint64 raw;
    };
    const Case cases[] = {
        {"3 x 1,3333", [] { return Money::fromRaw(13333).times(3.0); }, 39999},
        {"2,5 x 3,3333", [] { return Money::fromRaw(33333).times(2.5); }, 83332},
        {"100,00 - 10,00 + 5,50", [] { return Money::fromUnits(100) - Money::fromUnits(10) + Money::fromRaw(55000); }, 955000},
    };
    TTab& t = module();
    Dataset order(t.ADOConnection1);
    order.setTableName(QStringLiteral("Pedido"));
    order.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        order.append();
        order.field(QStringLiteral("VrToral")).setMoney(c.compute());
        order.post();
        // After the post the field holds the key given to the new row, which finds it again in
        // plain SQL.
        const qint64 cod = order.field(QStringLiteral("Cod")).asInteger();
        EXPECT_EQ(t.ADOConnection1->scalar(QStringLiteral("SELECT VrToral FROM Pedido WHERE Cod = ?1"), {cod}).toInt(), c.raw);
    }
    // Reopening makes the fields below read from the database and not from rows kept since the
    // posts.
    order.close();
    order.open();
    order.first();
    EXPECT_EQ(order.field(QStringLiteral("VrToral")).asString(), QStringLiteral("3,9999"));
    order.last();
    // Without a display format the trailing zeros are dropped, so 955000 shows as 95,5; the format
    // set next forces two decimals.
    EXPECT_EQ(order.field(QStringLiteral("VrToral")).displayText(), QStringLiteral("95,5"));
    order.field(QStringLiteral("VrToral")).setDisplayFormat(QStringLiteral(",0.00"));
    EXPECT_EQ(order.field(QStringLiteral("VrToral")).displayText(), QStringLiteral("95,50"));
}

// Products, customers and purchases are numbered by 32-bit keys: a shop's
// 40 000th product or customer can still be sold and bought.
TEST_F(DataModule, ReferencesToProductsCustomersAndPurchasesTakeTheirWholeKeys)
{
    TTab& t = module();
    struct Case
    {
        const char* table;
        const char* column;
        // Null when the row can be posted without a further key.
        const char* required; // another column the row needs
    };
    for (const Case& c : {Case{"PedidoItens", "CdItem", "CdPedido"}, Case{"PedidoItens", "CdCliente", "CdPedido"},
                          Case{"Pedido", "CdCliente", nullptr}, Case{"ComprasItens", "CdCompra", "CdItem"},
                          Case{"ComprasItens", "CdItem", "CdCompra"}}) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        Dataset rows(t.ADOConnection1);
        rows.setTableName(QString::fromLatin1(c.table));
        rows.open();
        rows.append();
        // The tables do not share all these columns, so findField() is used and the names it does
        // not find are passed over.
        for (const char* other : {"Qtd", "VrUnit", "VrVenda", "VrMin"})
            if (Field* f = rows.findField(QString::fromLatin1(other)))
                f->setInteger(1);
        if (c.required)
            rows.field(QString::fromLatin1(c.required)).setInteger(1);
        // 40000 is above 32767, the largest signed 16-bit number, so a column handled in that size
        // could not hold it. No product, customer or purchase with this key is created; the row
        // must be accepted without one.
        rows.field(QString::fromLatin1(c.column)).setInteger(40000);
        EXPECT_NO_THROW(rows.post());
    }
}

} // namespace
