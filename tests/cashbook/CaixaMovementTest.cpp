// The movement rules on a database: the kind switch, saving with the list
// read again, and removal by blanking with its log, in one transaction.
#include "CashDataFixture.h"
#include "support/FailingWrites.h"

#include "cashbook/CaixaMovement.h"
#include "platform/db/dataset/Dataset.h"

using namespace Qt::StringLiterals;
using cashbook::CaixaMovement;

namespace {

class CaixaMovementRules : public CashDataTest
{
protected:
    void SetUp() override
    {
        cashrows::setCurrentPeriod(connection(), u"2026-12-01"_s, 1000000);
        cashrows::addEntry(connection(), 1, u"2026-12-02"_s, 2, 500000, u"Venda balcão"_s);
        cashrows::addEntry(connection(), 2, u"2026-12-03"_s, 3, 300000, u"Aluguel"_s);
        cashrows::addEntry(connection(), 3, u"2026-12-04"_s, 2, 100000, u"Serviço"_s);
        book = std::make_unique<CaixaMovement>(tab->ADOConnection1);
        book->open();
    }

    db::Dataset& entries() { return *book->QryCaixa; }
    qint64 current() { return entries().field(u"Cod"_s).asInteger(); }
    // Data|Doc|Historico|Obs|Conta1|Conta2|Conta3|CdFormaPagto|CdTipo|Credito|Debito|Saldo|Ok of an entry.
    QString row(qint64 cod)
    {
        db::Statement st = connection().prepare(u"SELECT Data, Doc, Historico, Obs, Conta1, Conta2, Conta3, CdFormaPagto, "
                                                "CdTipo, Credito, Debito, Saldo, Ok FROM Caixa WHERE Cod = ?1"_s,
                                                false);
        st.bind(1, db::Value(cod));
        QStringList values;
        if (st.step())
            for (int c = 0; c < st.columnCount(); ++c)
                values << (st.isNull(c) ? u"NULL"_s : st.textAt(c));
        return values.join(u'|');
    }

    std::unique_ptr<CaixaMovement> book;
};

// Choosing a kind moves the amount to the kind's column; choosing the kind
// the entry has moves nothing.
TEST_F(CaixaMovementRules, TheKindSwitchMovesTheAmount)
{
    struct Case
    {
        const char* name;
        int from;
        std::optional<qint64> credit, debit;
        int to;
        std::optional<qint64> creditAfter, debitAfter;
    };
    const Case cases[] = {
        {"debit to credit", 3, {}, 500000, 2, 500000, {}},
        {"credit to debit", 2, 500000, {}, 3, {}, 500000},
        {"empty credit to debit", 2, {}, {}, 3, {}, {}},
        {"credit kept a credit", 2, 500000, {}, 2, 500000, {}},
        {"debit kept a debit", 3, {}, 500000, 3, {}, 500000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        book->newEntry(cashbook::EntryKind(c.from));
        if (c.credit)
            entries().field(u"Credito"_s).setMoney(db::Money::fromRaw(*c.credit));
        if (c.debit)
            entries().field(u"Debito"_s).setMoney(db::Money::fromRaw(*c.debit));
        entries().field(u"CdTipo"_s).setInteger(c.to);
        book->kindChosen();
        const auto amount = [this](const char* column) -> std::optional<qint64> {
            const db::Field& f = entries().field(QString::fromLatin1(column));
            return f.isNull() ? std::nullopt : std::optional<qint64>(f.asMoney().raw());
        };
        EXPECT_EQ(amount("Credito"), c.creditAfter);
        EXPECT_EQ(amount("Debito"), c.debitAfter);
        book->cancel();
    }
}

// A saved entry takes its place in Data, Cod order and stays current; the
// sums and the balance follow. A refused save reads nothing again.
TEST_F(CaixaMovementRules, SavingReadsTheListAgainWithTheEntryCurrent)
{
    EXPECT_EQ(current(), 3); // the last entry
    EXPECT_EQ(book->balance(), db::Money::fromRaw(1300000));
    book->newEntry(cashbook::Debit);
    entries().field(u"Data"_s).setDate(QDate(2026, 12, 2));
    entries().field(u"Historico"_s).setString(u"Troco"_s);
    entries().field(u"Conta1"_s).setInteger(2);
    entries().field(u"Debito"_s).setMoney(db::Money::fromRaw(12345));
    EXPECT_THROW(book->save(), db::DataError); // Conta2 missing
    EXPECT_EQ(entries().state(), db::DatasetState::Insert);
    EXPECT_EQ(book->count(), 3);
    entries().field(u"Conta2"_s).setInteger(12);
    book->save();
    EXPECT_EQ(entries().state(), db::DatasetState::Browse);
    EXPECT_EQ(current(), 4);
    EXPECT_EQ(entries().recNo(), 2);
    EXPECT_EQ(book->count(), 4);
    EXPECT_EQ(book->debits(), db::Money::fromRaw(312345));
    EXPECT_EQ(book->balance(), db::Money::fromRaw(1300000 - 12345));
    EXPECT_EQ(row(4), u"2026-12-02 00:00:00|NULL|Troco|NULL|2|12|NULL|NULL|3|NULL|12345|NULL|0"_s);
}

// Removal blanks the row, which leaves the list and the sums but stays in the
// table with kind 1, and logs what it held with the moment of removal; the
// next entry becomes current, or the first after the last one.
TEST_F(CaixaMovementRules, RemovalBlanksTheEntryAndLogsWhatItHeld)
{
    entries().first();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    book->remove();
    EXPECT_EQ(row(1), u"NULL|0|0|NULL|0|0|0|0|1|NULL|NULL|NULL|0"_s);
    EXPECT_EQ(joined(u"SELECT CdCaixa, substr(Data, 1, 10), Doc, Historico, Obs, Conta1, Conta2, Conta3, CdFormaPagto, CdTipo, Credito, Debito, Ok FROM CaixaExclusao ORDER BY Cod"_s),
              u"1|2026-12-02|D1|Venda balcão|obs|1|10|NULL|1|2|500000|NULL|0"_s);
    const QDateTime removedAt = QDateTime::fromString(sql(u"SELECT DataExclusao FROM CaixaExclusao"_s), u"yyyy-MM-dd HH:mm:ss"_s);
    EXPECT_GE(removedAt, before);
    EXPECT_LE(removedAt, QDateTime::currentDateTime().addSecs(1));
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(book->count(), 2);
    EXPECT_EQ(book->credits(), db::Money::fromRaw(100000));
    EXPECT_EQ(book->balance(), db::Money::fromRaw(800000));

    entries().last();
    book->remove();
    EXPECT_EQ(current(), 2); // the first
    EXPECT_EQ(book->count(), 1);
    EXPECT_EQ(joined(u"SELECT CdCaixa FROM CaixaExclusao ORDER BY Cod"_s), u"1,3"_s);
    EXPECT_EQ(sql(u"SELECT count(*) FROM Caixa WHERE CdTipo = 1 AND Ok = 0"_s), u"2"_s);
}

// A removal that fails writes neither the log nor the blanking; an entry
// confirmed by a closing since the list was read is neither removed nor
// changed.
TEST_F(CaixaMovementRules, OnlyOpenEntriesChangeAndAFailedRemovalWritesNothing)
{
    entries().first();
    FailingWrites fault(connection(), u"UPDATE ON Caixa"_s, {}, u"disco cheio"_s);
    EXPECT_THROW(book->remove(), db::DatabaseError);
    fault.stop();
    EXPECT_EQ(sql(u"SELECT count(*) FROM CaixaExclusao"_s), u"0"_s);
    EXPECT_EQ(row(1), u"2026-12-02 00:00:00|D1|Venda balcão|obs|1|10|NULL|1|2|500000|NULL|NULL|0"_s);
    EXPECT_EQ(entries().state(), db::DatasetState::Browse);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(entries().field(u"Historico"_s).asString(), u"Venda balcão"_s);

    exec(u"UPDATE Caixa SET Ok = 1, Saldo = 1500000 WHERE Cod = 1"_s);
    EXPECT_THROW(book->remove(), db::DataError);
    EXPECT_EQ(sql(u"SELECT count(*) FROM CaixaExclusao"_s), u"0"_s);
    entries().edit();
    entries().field(u"Credito"_s).setMoney(db::Money::fromRaw(1));
    EXPECT_THROW(book->save(), db::DataError);
    book->cancel();
    EXPECT_EQ(row(1), u"2026-12-02 00:00:00|D1|Venda balcão|obs|1|10|NULL|1|2|500000|NULL|1500000|1"_s);

    book->refresh();
    EXPECT_EQ(book->count(), 2);
    EXPECT_EQ(current(), 2);
}

// Whatever saves an entry, an amount of zero or less is refused with the
// entry pending; a refresh asked for meanwhile reads the period and the
// sums at once and the list once the entry is cancelled.
TEST_F(CaixaMovementRules, AmountsAboveZeroAndARefreshHeldForThePendingEntry)
{
    book->newEntry(cashbook::Debit);
    entries().field(u"Historico"_s).setString(u"Troco"_s);
    entries().field(u"Conta1"_s).setInteger(2);
    entries().field(u"Conta2"_s).setInteger(12);
    entries().field(u"Debito"_s).setMoney(db::Money::fromRaw(-1));
    ASSERT_TRUE(book->amountRefusal());
    EXPECT_EQ(book->amountRefusal()->column, u"Debito"_s);
    try {
        entries().post();
        ADD_FAILURE() << "saved";
    } catch (const db::DataError& e) {
        EXPECT_EQ(e.message(), u"O valor do débito deve ser maior que zero!"_s);
    }
    EXPECT_EQ(entries().state(), db::DatasetState::Insert);
    EXPECT_EQ(sql(u"SELECT count(*) FROM Caixa"_s), u"3"_s);

    exec(u"UPDATE Caixa SET Ok = 1 WHERE Cod = 1;"
         "UPDATE CaixaFech SET Ativo = 0, DataFinal = '2026-12-02 00:00:00' WHERE Ativo = 1;"
         "INSERT INTO CaixaFech (DataInicial, SaldoInicial, Ativo) VALUES ('2026-12-03 00:00:00', 1500000, 1)"_s);
    book->refresh();
    EXPECT_TRUE(book->listBehind());
    EXPECT_EQ(book->initialBalance(), db::Money::fromRaw(1500000));
    EXPECT_EQ(book->balance(), db::Money::fromRaw(1500000 + 100000 - 300000));
    EXPECT_EQ(book->count(), 3);
    book->cancel();
    EXPECT_FALSE(book->listBehind());
    EXPECT_EQ(book->count(), 2);
    EXPECT_EQ(book->balance(), db::Money::fromRaw(1300000));
}

} // namespace
