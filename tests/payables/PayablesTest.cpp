// The rules of accounts payable on a shop's database, without screens: due
// dates, launching a series, settling an instalment into the cash book, the
// closed cash periods and the operator's sort.
#include "data/NewDatabase.h"
#include "payables/Payables.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "support/FailingWrites.h"
#include "support/JoinedRows.h"
#include "support/ShopDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

#include <memory>

using namespace Qt::StringLiterals;
using payables::Period;
using payables::Refusal;

namespace {

QDate d(int day, int month, int year) { return QDate(year, month, day); }

TEST(DueDates, EachFromTheFirstInOneStep)
{
    const struct { QDate first; Period period; int index; QDate due; } cases[] = {
        {d(31, 1, 2019), Period::Mes, 0, d(31, 1, 2019)},
        {d(31, 1, 2019), Period::Mes, 1, d(28, 2, 2019)},
        {d(31, 1, 2019), Period::Mes, 2, d(31, 3, 2019)}, // not 28/03: from the first, not the previous
        {d(31, 1, 2019), Period::Mes, 3, d(30, 4, 2019)},
        {d(31, 1, 2024), Period::Mes, 1, d(29, 2, 2024)},
        {d(10, 3, 2019), Period::Quinzena, 1, d(24, 3, 2019)},
        {d(25, 12, 2026), Period::Semana, 2, d(8, 1, 2027)},
        {d(10, 1, 2019), Period::Bimestre, 2, d(10, 5, 2019)},
        {d(30, 11, 2026), Period::Trimestre, 1, d(28, 2, 2027)},
        {d(31, 8, 2023), Period::Semestre, 1, d(29, 2, 2024)},
        {d(29, 2, 2024), Period::Ano, 1, d(28, 2, 2025)},
        {d(29, 2, 2024), Period::Ano, 4, d(29, 2, 2028)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(payables::dueDate(c.first, c.period, c.index), c.due)
            << c.first.toString(u"dd/MM/yyyy"_s).toStdString() << " + " << c.index;
}

TEST(InstalmentTotal, TurnedIntoMoneyOnceTiesToEven)
{
    const struct { double valor, juros, desconto; qint64 raw; } cases[] = {
        {10.10, 0.20, 0.30, 100000},   // 9,999999999999998 as a double
        {100.0, 2.5, 1.0, 1015000},
        {0.1, 0.2, 0.0, 3000},         // 0,30000000000000004
        {1.00005, 0.0, 0.0, 10000},    // a tie goes to the even digit
        {1.00015, 0.0, 0.0, 10002},
        {0.0, 0.0, 0.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(payables::Payables::totalOf(c.valor, c.juros, c.desconto).raw(), c.raw) << c.valor;
}

// A new shop database with a creditor, the accounts (two level-3 accounts
// under 12, none under 13), a payment form and a closed cash period from
// 01/11/2026 to 30/11/2026; today is 20/12/2026.
class PayablesTest : public ::testing::Test
{
protected:
    PayablesTest()
    {
        shop.emplace(connection);
        connection.exec(u"INSERT INTO Cedente (Cod, Nome, Ativo, Fornecedor) VALUES (7, 'Distribuidora Sul', 1, 1);"
                        "INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES (4, 'Despesas', 1, 3);"
                        "INSERT INTO Conta2 (Cod, Nome, CDConta1, Ativo, CdTipo) VALUES (12, 'Fornecedores', 4, 1, 3), "
                        "(13, 'Impostos', 4, 1, 3);"
                        "INSERT INTO Conta3 (Cod, Nome, CdConta2, Ativo, CdTipo) VALUES (30, 'Mercadorias', 12, 1, 3), "
                        "(31, 'Embalagens', 12, 1, 3);"
                        "INSERT INTO FormaPagto (Cod, CdTipo, Nome, Ativo) VALUES (2, 3, 'Boleto', 1);"
                        "DELETE FROM CaixaFech;"
                        "INSERT INTO CaixaFech (Cod, DataInicial, DataFinal, SaldoInicial, VrCreditos, VrDebitos, SaldoFinal, Ativo) "
                        "VALUES (1, '2026-11-01 00:00:00', '2026-11-30 00:00:00', 0, 0, 0, 0, 0), "
                        "(2, '2026-12-01 00:00:00', NULL, 0, NULL, NULL, NULL, 1)"_s);
        rules = std::make_unique<payables::Payables>(&connection);
        pagtos = std::make_unique<db::Dataset>(&connection, nullptr, u"TbPagto"_s);
        pagtos->setTableName(u"Pagtos"_s);
        pagtos->setFilter(u"PgtoOk = False"_s);
        pagtos->setIndexFieldNames(u"DataVcto"_s);
    }
    ~PayablesTest() override
    {
        pagtos.reset();
        rules.reset();
        connection.close();
    }

    static payables::Series series()
    {
        payables::Series s;
        s.period = Period::Mes;
        s.count = 3;
        s.doc = u"NF123"_s;
        s.creditor = 7;
        s.account1 = 4;
        s.account2 = 12;
        s.paymentForm = 2;
        s.registered = d(15, 1, 2026);
        s.firstDue = d(31, 1, 2026);
        s.value = 100.0;
        s.obs = u"Compra de janeiro"_s;
        return s;
    }

    QString sql(const QString& query)
    {
        const db::Value v = connection.scalar(query);
        return v.isNull() ? u"NULL"_s : v.isText() ? v.toText() : v.isReal() ? QString::number(v.toReal()) : QString::number(v.toInt());
    }
    QStringList dump(const QString& table)
    {
        db::Statement st = connection.prepare(u"SELECT * FROM %1 ORDER BY 1"_s.arg(table), false);
        QStringList rows;
        while (st.step()) {
            QStringList values;
            for (int c = 0; c < st.columnCount(); ++c)
                values << (st.isNull(c) ? u"NULL"_s : st.textAt(c));
            rows << values.join(u'|');
        }
        return rows;
    }
    // One open instalment, current in pagtos and in edit.
    void openInstalment(double valor, const char* due = "2026-12-10 00:00:00")
    {
        connection.exec(u"INSERT INTO Pagtos (Reg, Doc, CdCedente, CdConta1, CdConta2, CdConta3, CdForPgto, Parcela, Valor, "
                        "DataReg, DataVcto, PgtoOk, Obs) VALUES (50, 'NF9', 7, 4, 12, 30, 2, '1/1', ?1, '2026-12-01 00:00:00', ?2, 0, "
                        "'Frete')"_s,
                        {valor, QString::fromLatin1(due)});
        pagtos->open();
        ASSERT_EQ(pagtos->recordCount(), 1);
        pagtos->edit();
    }

    const QDate today = d(20, 12, 2026);
    TempDir dir;
    db::Connection connection;
    std::optional<ShopDatabase> shop; // after the connection: it goes first
    std::unique_ptr<payables::Payables> rules;
    std::unique_ptr<db::Dataset> pagtos;
};

// Three monthly instalments from 31/01: Parcela k/3, the same value, the
// due dates from the first, open; the level-3 account left empty takes the
// first by name under the level-2 account.
TEST_F(PayablesTest, ALaunchWritesEveryInstalmentOfTheSeries)
{
    pagtos->open();
    ASSERT_FALSE(rules->launch(*pagtos, series()));
    EXPECT_EQ(dump(u"Pagtos"_s),
              (QStringList{u"1|NF123|7|4|12|31|2|1/3|100.0|NULL|NULL|2026-01-15 00:00:00|2026-01-31 00:00:00|NULL|0|Compra de janeiro"_s,
                           u"2|NF123|7|4|12|31|2|2/3|100.0|NULL|NULL|2026-01-15 00:00:00|2026-02-28 00:00:00|NULL|0|Compra de janeiro"_s,
                           u"3|NF123|7|4|12|31|2|3/3|100.0|NULL|NULL|2026-01-15 00:00:00|2026-03-31 00:00:00|NULL|0|Compra de janeiro"_s}));
    EXPECT_EQ(pagtos->recordCount(), 3);
    EXPECT_EQ(pagtos->state(), db::DatasetState::Browse);

    // A level-3 account chosen is kept; a level-2 account without any gives 0.
    payables::Series chosen = series();
    chosen.count = 1;
    chosen.account3 = 30;
    ASSERT_FALSE(rules->launch(*pagtos, chosen));
    payables::Series bare = series();
    bare.count = 12;
    bare.account2 = 13;
    ASSERT_FALSE(rules->launch(*pagtos, bare));
    EXPECT_EQ(joinedRows(connection, u"SELECT DISTINCT Parcela, CdConta3 FROM Pagtos WHERE Reg = 4"_s, {}, u":"_s), u"1/1:30"_s);
    EXPECT_EQ(joinedRows(connection, u"SELECT DISTINCT CdConta3 FROM Pagtos WHERE Reg > 4"_s), u"0"_s);
    EXPECT_EQ(sql(u"SELECT Parcela || ' ' || DataVcto FROM Pagtos WHERE Reg = 16"_s), u"12/12 2026-12-31 00:00:00"_s);
    EXPECT_EQ(pagtos->recordCount(), 16);
}

// Each refusal has its message and its entry, and nothing is written.
TEST_F(PayablesTest, ARefusedSeriesWritesNothing)
{
    using E = Refusal::Entry;
    const struct { const char* name; std::function<void(payables::Series&)> change; E entry; QString message; } cases[] = {
        {"no period", [](auto& s) { s.period.reset(); }, E::Period, u"Escolha o período de lançamento!"_s},
        {"count 0", [](auto& s) { s.count = 0; }, E::Count, u"A quantidade de parcelas deve ser de 1 a 99!"_s},
        {"count 100", [](auto& s) { s.count = 100; }, E::Count, u"A quantidade de parcelas deve ser de 1 a 99!"_s},
        {"blank document", [](auto& s) { s.doc = u"  "_s; }, E::Doc, u"Entre com o número do Documento!"_s},
        {"no creditor", [](auto& s) { s.creditor = {}; }, E::Creditor, u"Entre com Fornecedor!"_s},
        {"creditor 0", [](auto& s) { s.creditor = 0; }, E::Creditor, u"Entre com Fornecedor!"_s},
        {"no account 1", [](auto& s) { s.account1 = {}; }, E::Account1, u"Entre com a Conta!"_s},
        {"no account 2", [](auto& s) { s.account2 = {}; }, E::Account2, u"Entre com a Conta!"_s},
        {"no payment form", [](auto& s) { s.paymentForm = {}; }, E::PaymentForm, u"Entre com a Forma de Pagamento!"_s},
        {"no registration", [](auto& s) { s.registered = {}; }, E::RegistrationDate, u"Entre com a Data de Registro!"_s},
        {"no first due date", [](auto& s) { s.firstDue = {}; }, E::FirstDueDate, u"Entre com a Data do 1º Vencimento!"_s},
        {"value 0", [](auto& s) { s.value = 0; }, E::Value, u"Entre com o Valor!"_s},
        {"value below 0", [](auto& s) { s.value = -50; }, E::Value, u"O valor da parcela deve ser maior que zero!"_s},
    };
    pagtos->open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        payables::Series s = series();
        c.change(s);
        const auto refusal = rules->launch(*pagtos, s);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->entry, c.entry);
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(sql(u"SELECT count(*) FROM Pagtos"_s), u"0"_s);
        EXPECT_EQ(pagtos->recordCount(), 0);
    }
    // The first check that fails is the one told.
    payables::Series s = series();
    s.doc.clear();
    s.value = 0;
    EXPECT_EQ(rules->checkSeries(s)->entry, E::Doc);
    EXPECT_FALSE(rules->checkSeries(series()));
}

// A launch that fails on its last instalment leaves no instalment, in the
// file or in the list.
TEST_F(PayablesTest, ALaunchIsWrittenWholeOrNotAtAll)
{
    connection.exec(u"INSERT INTO Pagtos (Reg, Doc, Parcela, Valor, DataVcto, PgtoOk) VALUES (1, 'OLD', '1/1', 5, '2026-01-01 00:00:00', 0)"_s);
    pagtos->open();
    FailingWrites fault(connection, u"INSERT ON Pagtos"_s, u"NEW.Parcela = '3/3'"_s);
    const QStringList before = dump(u"Pagtos"_s);
    EXPECT_THROW(rules->launch(*pagtos, series()), db::Error);
    EXPECT_EQ(dump(u"Pagtos"_s), before);
    EXPECT_EQ(pagtos->recordCount(), 1);
    EXPECT_EQ(pagtos->state(), db::DatasetState::Browse);
    EXPECT_EQ(pagtos->field(u"Doc"_s).asString(), u"OLD"_s);

    fault.stop();
    ASSERT_FALSE(rules->launch(*pagtos, series()));
    EXPECT_EQ(sql(u"SELECT count(*) FROM Pagtos"_s), u"4"_s);
}

// 100,00 + 2,50 - 1,00 paid on 18/12: one open debit of 101,50 under the
// instalment's accounts and payment form, and the instalment paid and out
// of the open list.
TEST_F(PayablesTest, ASettlementWritesTheCashDebitAndPaysTheInstalment)
{
    openInstalment(100.0);
    pagtos->field(u"Juros"_s).setFloat(2.5);
    pagtos->field(u"Desconto"_s).setFloat(1.0);
    pagtos->field(u"DataPgto"_s).setDate(d(18, 12, 2026));
    ASSERT_FALSE(rules->settle(*pagtos, today));

    EXPECT_EQ(dump(u"Caixa"_s),
              QStringList{u"1|2026-12-18 00:00:00|NF9|Distribuidora Sul|Frete|4|12|30|2|3|NULL|1015000|NULL|0"_s});
    EXPECT_EQ(dump(u"Pagtos"_s),
              QStringList{u"50|NF9|7|4|12|30|2|1/1|100.0|2.5|1.0|2026-12-01 00:00:00|2026-12-10 00:00:00|2026-12-18 00:00:00|1|Frete"_s});
    EXPECT_EQ(pagtos->recordCount(), 0);
    EXPECT_EQ(pagtos->state(), db::DatasetState::Browse);
}

// The cents: 10,10 + 0,20 - 0,30 is a debit of 10,00 exactly.
TEST_F(PayablesTest, TheCashDebitIsExactToTheCent)
{
    openInstalment(10.10);
    pagtos->field(u"Juros"_s).setText(u"0,20"_s);
    pagtos->field(u"Desconto"_s).setText(u"0,30"_s);
    pagtos->field(u"DataPgto"_s).setDate(today);
    ASSERT_FALSE(rules->settle(*pagtos, today));
    EXPECT_EQ(sql(u"SELECT Debito FROM Caixa"_s), u"100000"_s);
}

// Saved without a payment date, a corrected instalment stays open and
// nothing goes into the cash book.
TEST_F(PayablesTest, WithoutAPaymentDateTheInstalmentStaysOpen)
{
    openInstalment(100.0);
    pagtos->field(u"Valor"_s).setFloat(120.0);
    pagtos->field(u"DataVcto"_s).setDate(d(15, 12, 2026));
    ASSERT_FALSE(rules->settle(*pagtos, today));
    EXPECT_EQ(dump(u"Caixa"_s), QStringList());
    EXPECT_EQ(joinedRows(connection, u"SELECT Valor, DataVcto, PgtoOk, DataPgto FROM Pagtos ORDER BY Reg"_s, {}, u" "_s, u","_s, u"-"_s),
              u"120.0 2026-12-15 00:00:00 0 -"_s);
    EXPECT_EQ(pagtos->recordCount(), 1);
}

// The checks, in their order; a refused settlement stays in edit, nothing
// written. A payment inside a closed cash period (or before it) is refused
// naming the period; the day after the closing is accepted.
TEST_F(PayablesTest, ARefusedSettlementWritesNothing)
{
    using E = Refusal::Entry;
    const QString closed = u"O caixa de 01/11/2026 a 30/11/2026 já está fechado: a data do pagamento deve ser posterior a 30/11/2026!"_s;
    const struct { const char* name; std::function<void(db::Dataset&)> change; E entry; QString message; } cases[] = {
        {"due before registration", [](auto& p) { p.field(u"DataVcto"_s).setDate(d(30, 11, 2026)); }, E::DueDate,
         u"Data de entrega > que data do vencimento !"_s},
        {"paid tomorrow", [](auto& p) { p.field(u"DataPgto"_s).setDate(d(21, 12, 2026)); }, E::PaymentDate,
         u"A data não pode ser superior a de hoje!"_s},
        {"value 0", [](auto& p) { p.field(u"Valor"_s).setFloat(0); }, E::Value, u"O Valor deve ser  maior que zero!"_s},
        {"value empty", [](auto& p) { p.field(u"Valor"_s).clear(); }, E::Value, u"O Valor deve ser  maior que zero!"_s},
        {"value below 0", [](auto& p) { p.field(u"Valor"_s).setFloat(-1); }, E::Value, u"O Valor deve ser  maior que zero!"_s},
        {"interest below 0", [](auto& p) { p.field(u"Juros"_s).setFloat(-0.01); }, E::Interest,
         u"O Juro deve ser  maior que zero!"_s},
        {"discount below 0", [](auto& p) { p.field(u"Desconto"_s).setFloat(-1); }, E::Discount,
         u"O Desconto deve ser  maior que zero!"_s},
        {"discount above what is owed", [](auto& p) { p.field(u"Desconto"_s).setFloat(100.01); }, E::Discount,
         u"O Desconto não pode ser maior que o Valor com os Juros!"_s},
        {"paid on the closing day", [](auto& p) { p.field(u"DataPgto"_s).setDate(d(30, 11, 2026)); }, E::PaymentDate, closed},
        {"paid inside the period", [](auto& p) { p.field(u"DataPgto"_s).setDate(d(1, 11, 2026)); }, E::PaymentDate, closed},
        {"paid before the periods", [](auto& p) { p.field(u"DataPgto"_s).setDate(d(15, 10, 2026)); }, E::PaymentDate, closed},
    };
    openInstalment(100.0);
    const QStringList before = dump(u"Pagtos"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pagtos->cancel();
        pagtos->edit();
        c.change(*pagtos);
        const auto refusal = rules->settle(*pagtos, today);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->entry, c.entry);
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(pagtos->state(), db::DatasetState::Edit);
        EXPECT_EQ(dump(u"Pagtos"_s), before);
        EXPECT_EQ(dump(u"Caixa"_s), QStringList());
    }
    // Zero interest and discount pass; the first day of the open period too.
    pagtos->cancel();
    pagtos->edit();
    pagtos->field(u"Juros"_s).setFloat(0);
    pagtos->field(u"Desconto"_s).setFloat(0);
    pagtos->field(u"DataPgto"_s).setDate(d(1, 12, 2026));
    EXPECT_FALSE(rules->settle(*pagtos, today));
    EXPECT_EQ(sql(u"SELECT Data || ' ' || Debito FROM Caixa"_s), u"2026-12-01 00:00:00 1000000"_s);
}

// An amount past what money holds, or past what a float keeps to the cent,
// is refused before anything is written; the largest one taken is paid to
// the ten-thousandth, its interest added.
TEST_F(PayablesTest, AnAmountPastWhatAFloatKeepsIsRefused)
{
    const QString tooLarge = u"deve ser menor que 100.000.000.000,00: valores maiores não são guardados com exatidão!"_s;
    const struct { const char* column; double amount; Refusal::Entry entry; QString what; } cases[] = {
        {"Valor", 1e16, Refusal::Entry::Value, u"O Valor"_s},
        {"Valor", 99999999999999.99, Refusal::Entry::Value, u"O Valor"_s},
        {"Valor", 1e11, Refusal::Entry::Value, u"O Valor"_s},
        {"Juros", 1e11, Refusal::Entry::Interest, u"O Juro"_s},
        {"Desconto", 1e11, Refusal::Entry::Discount, u"O Desconto"_s},
    };
    openInstalment(100.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        pagtos->cancel();
        pagtos->edit();
        pagtos->field(QString::fromLatin1(c.column)).setFloat(c.amount);
        pagtos->field(u"DataPgto"_s).setDate(today);
        const auto refusal = rules->settle(*pagtos, today);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->entry, c.entry);
        EXPECT_EQ(refusal->message, c.what + u' ' + tooLarge);
        EXPECT_EQ(dump(u"Caixa"_s), QStringList());
        EXPECT_EQ(sql(u"SELECT PgtoOk FROM Pagtos"_s), u"0"_s);
    }
    pagtos->cancel();
    pagtos->edit();
    pagtos->field(u"Valor"_s).setFloat(99999999999.99);
    pagtos->field(u"Juros"_s).setFloat(99999999999.99);
    pagtos->field(u"DataPgto"_s).setDate(today);
    EXPECT_FALSE(rules->settle(*pagtos, today));
    EXPECT_EQ(sql(u"SELECT Debito FROM Caixa"_s), u"1999999999999800"_s);
}

// Without a current instalment nothing is settled: not on an empty list,
// nor a row being inserted, which is dropped. Instalments come into being
// only by a launch.
TEST_F(PayablesTest, NothingIsSettledWithoutACurrentInstalment)
{
    pagtos->open();
    ASSERT_TRUE(pagtos->isEmpty());
    const QString none = u"Não há conta a pagar em aberto para dar baixa!"_s;
    EXPECT_EQ(rules->settle(*pagtos, today)->message, none);
    pagtos->edit(); // on an empty list: a new row
    ASSERT_EQ(pagtos->state(), db::DatasetState::Insert);
    pagtos->field(u"Valor"_s).setFloat(30);
    pagtos->field(u"DataPgto"_s).setDate(today);
    const auto refusal = rules->settle(*pagtos, today);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->entry, Refusal::Entry::Instalment);
    EXPECT_EQ(refusal->message, none);
    EXPECT_EQ(pagtos->state(), db::DatasetState::Browse);
    EXPECT_EQ(dump(u"Pagtos"_s), QStringList());
    EXPECT_EQ(dump(u"Caixa"_s), QStringList());
}

// A closed period without its first day (closed with no period open)
// reaches back to the start; with no closed period nothing is refused.
TEST_F(PayablesTest, ClosedPeriodsAreToldByTheirDates)
{
    EXPECT_FALSE(rules->closedPeriodRefusal(d(1, 12, 2026)));
    connection.exec(u"UPDATE CaixaFech SET DataInicial = NULL WHERE Cod = 1"_s);
    EXPECT_EQ(rules->closedPeriodRefusal(d(1, 1, 2020))->message,
              u"O caixa até 30/11/2026 já está fechado: a data do pagamento deve ser posterior a 30/11/2026!"_s);
    connection.exec(u"DELETE FROM CaixaFech WHERE Ativo = 0"_s);
    EXPECT_FALSE(rules->closedPeriodRefusal(d(1, 1, 2020)));
}

// A settlement that fails after its cash row leaves neither: the cash book
// and the instalment as they were, the row still in edit as the operator
// left it.
TEST_F(PayablesTest, ASettlementIsWrittenWholeOrNotAtAll)
{
    openInstalment(100.0);
    const QStringList before = dump(u"Pagtos"_s);
    FailingWrites settling(connection, u"UPDATE ON Pagtos"_s);
    pagtos->field(u"DataPgto"_s).setDate(today);
    EXPECT_THROW(rules->settle(*pagtos, today), db::Error);
    EXPECT_EQ(dump(u"Caixa"_s), QStringList());
    EXPECT_EQ(dump(u"Pagtos"_s), before);
    EXPECT_EQ(rules->TbCaixa->recordCount(), 0);
    EXPECT_EQ(pagtos->state(), db::DatasetState::Edit);
    EXPECT_FALSE(pagtos->field(u"PgtoOk"_s).asBoolean());
    EXPECT_EQ(pagtos->field(u"DataPgto"_s).asDate(), today);

    // The cash row itself refused: nothing pending is left to be written
    // by the next settlement.
    settling.stop();
    FailingWrites fault(connection, u"INSERT ON Caixa"_s);
    EXPECT_THROW(rules->settle(*pagtos, today), db::Error);
    EXPECT_EQ(dump(u"Caixa"_s), QStringList());
    EXPECT_EQ(dump(u"Pagtos"_s), before);
    EXPECT_EQ(rules->TbCaixa->state(), db::DatasetState::Browse);

    fault.stop();
    ASSERT_FALSE(rules->settle(*pagtos, today));
    EXPECT_EQ(sql(u"SELECT count(*) || ' ' || sum(Debito) FROM Caixa"_s), u"1 1000000"_s);
    EXPECT_EQ(sql(u"SELECT PgtoOk FROM Pagtos"_s), u"1"_s);
}

// Only column names of Pagtos sort: a wrong name, a lookup column or
// anything more is refused with a message naming it.
TEST_F(PayablesTest, TheSortTakesOnlyColumnNames)
{
    for (const QString& sort : {u"Doc"_s, u"doc"_s, u"Doc; DataVcto"_s, u"CdCedente;Reg"_s, u""_s, u" DataVcto "_s})
        EXPECT_FALSE(rules->sortRefusal(sort)) << sort.toStdString();
    const struct { QString sort, named; } refused[] = {
        {u"Nome; DROP"_s, u"Nome"_s}, {u"Doc; DROP TABLE Pagtos"_s, u"DROP TABLE Pagtos"_s},
        {u"Ce_dente"_s, u"Ce_dente"_s}, {u"DataVcto DESC"_s, u"DataVcto DESC"_s}, {u"Doc'--"_s, u"Doc'--"_s}};
    for (const auto& c : refused) {
        const auto message = rules->sortRefusal(c.sort);
        ASSERT_TRUE(message) << c.sort.toStdString();
        EXPECT_TRUE(message->startsWith(u"Não é possível organizar por \"%1\""_s.arg(c.named))) << message->toStdString();
        EXPECT_TRUE(message->contains(u"DataVcto"_s));
    }
}

} // namespace
