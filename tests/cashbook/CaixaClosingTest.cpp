// The closing rules on a database: running balances in Data, Cod order,
// the closed and the next period, one transaction, and only what is listed
// for the closing date confirmed.
#include "CashDataFixture.h"
#include "support/FailingWrites.h"

#include "cashbook/CaixaClosing.h"
#include "platform/db/dataset/Dataset.h"

using namespace Qt::StringLiterals;
using cashbook::CaixaClosing;
using Outcome = CaixaClosing::Outcome;
using cashrows::entryState;
using cashrows::periods;

namespace {

const QDate Dec(int day) { return QDate(2026, 12, day); }

class CaixaClosingRules : public CashDataTest
{
protected:
    void SetUp() override
    {
        // 100,00 carried over; credit 50,00, debit 30,00, credit 10,00 in
        // Data, Cod order (Cod 3 comes first by its date; 2 and 4 share one
        // date), and a credit after the closing date.
        cashrows::setCurrentPeriod(connection(), u"2026-12-01"_s, 1000000);
        cashrows::addEntry(connection(), 1, u"2026-12-10"_s, 2, 99990000);
        cashrows::addEntry(connection(), 2, u"2026-12-04"_s, 3, 300000);
        cashrows::addEntry(connection(), 3, u"2026-12-02"_s, 2, 500000);
        cashrows::addEntry(connection(), 4, u"2026-12-04"_s, 2, 100000);
        closing = std::make_unique<CaixaClosing>(tab->ADOConnection1);
        closing->open();
    }

    QStringList states()
    {
        QStringList s;
        for (int cod = 1; cod <= 4; ++cod)
            s << entryState(connection(), cod);
        return s;
    }
    QStringList listed() const
    {
        QStringList cods;
        for (const db::Value& v : closing->QryCaixa->valuesOf(u"Cod"_s))
            cods << QString::number(v.toInt());
        return cods;
    }
    // Nothing of a closing was written.
    void expectNothingConfirmed()
    {
        EXPECT_EQ(states(), QStringList(4, u"0|NULL"_s));
        EXPECT_EQ(periods(connection()), QStringList{u"2026-12-01|NULL|1000000|NULL|NULL|NULL|1"_s});
    }

    std::unique_ptr<CaixaClosing> closing;
};

TEST_F(CaixaClosingRules, ConfirmsRunningBalancesClosesThePeriodAndOpensTheNext)
{
    EXPECT_EQ(listed(), (QStringList{u"3"_s, u"2"_s, u"4"_s, u"1"_s}));
    EXPECT_EQ(closing->balance(), db::Money::fromRaw(1000000 + 99990000 + 500000 + 100000 - 300000));

    ASSERT_EQ(closing->refresh(Dec(5)), Outcome::Done);
    EXPECT_EQ(listed(), (QStringList{u"3"_s, u"2"_s, u"4"_s}));
    EXPECT_EQ(closing->credits(), db::Money::fromRaw(600000));
    EXPECT_EQ(closing->debits(), db::Money::fromRaw(300000));
    EXPECT_EQ(closing->balance(), db::Money::fromRaw(1300000));

    ASSERT_EQ(closing->confirm(Dec(5)), Outcome::Done);
    EXPECT_EQ(states(), (QStringList{u"0|NULL"_s, u"1|1200000"_s, u"1|1500000"_s, u"1|1300000"_s}));
    EXPECT_EQ(periods(connection()), (QStringList{u"2026-12-01|2026-12-05|1000000|600000|300000|1300000|0"_s,
                                                  u"2026-12-06|NULL|1300000|NULL|NULL|NULL|1"_s}));

    // The screen's data now show the new period and what is still open.
    EXPECT_EQ(closing->listedUpTo(), std::nullopt);
    EXPECT_EQ(listed(), QStringList{u"1"_s});
    EXPECT_EQ(closing->initialDate(), Dec(6));
    EXPECT_EQ(closing->initialBalance(), db::Money::fromRaw(1300000));
    EXPECT_EQ(closing->credits(), db::Money::fromRaw(99990000));
    EXPECT_EQ(closing->debits(), db::Money());
    EXPECT_EQ(closing->balance(), db::Money::fromRaw(1300000 + 99990000));

    // The next closing carries on from there.
    ASSERT_EQ(closing->refresh(Dec(10)), Outcome::Done);
    ASSERT_EQ(closing->confirm(Dec(10)), Outcome::Done);
    EXPECT_EQ(entryState(connection(), 1), u"1|101290000"_s);
    EXPECT_EQ(periods(connection()).last(), u"2026-12-11|NULL|101290000|NULL|NULL|NULL|1"_s);
    EXPECT_EQ(sql(u"SELECT count(*) FROM CaixaFech WHERE Ativo = 1"_s), u"1"_s);
    EXPECT_EQ(closing->count(), 0);
    EXPECT_EQ(closing->confirm(Dec(12)), Outcome::NothingToConfirm);
}

// The closing date is checked before anything: none, or one before the
// period's first day, is refused; the first day itself is a closing date.
TEST_F(CaixaClosingRules, ClosingDateMustBeGivenAndNotBeforeThePeriod)
{
    for (const QDate& date : {QDate(), Dec(1).addDays(-1)}) {
        SCOPED_TRACE(date.toString().toStdString());
        EXPECT_EQ(closing->refresh(date), Outcome::InvalidPeriod);
        EXPECT_EQ(closing->confirm(date), Outcome::InvalidPeriod);
        EXPECT_EQ(closing->count(), 4);
        expectNothingConfirmed();
    }
    ASSERT_EQ(closing->refresh(Dec(1)), Outcome::Done);
    EXPECT_EQ(closing->count(), 0);
    EXPECT_EQ(closing->confirm(Dec(1)), Outcome::NothingToConfirm);
    expectNothingConfirmed();
    // An empty list read for another day says nothing about that day.
    EXPECT_EQ(closing->confirm(Dec(2)), Outcome::ListRefreshed);
    EXPECT_EQ(listed(), QStringList{u"3"_s});
    closing->refresh(Dec(2));
    EXPECT_EQ(closing->confirm(Dec(1)), Outcome::NothingToConfirm);
    EXPECT_EQ(closing->listedUpTo(), Dec(1));
    expectNothingConfirmed();
}

// Confirming what is not listed for the date confirmed (no refresh, the date
// changed since it, or the open entries changed in the file since) lists
// them again for the date and confirms nothing; confirmed next, it is
// exactly the new list.
TEST_F(CaixaClosingRules, ConfirmsOnlyWhatIsListedForTheClosingDate)
{
    struct Case
    {
        const char* name;
        std::function<void()> before;
        QDate confirmed;
        QStringList relisted;
    };
    const Case cases[] = {
        {"no refresh", [] {}, Dec(5), {u"3"_s, u"2"_s, u"4"_s}},
        {"an earlier date since the refresh", [this] { closing->refresh(Dec(5)); }, Dec(3), {u"3"_s}},
        {"a later date since the refresh", [this] { closing->refresh(Dec(3)); }, Dec(5),
         {u"3"_s, u"2"_s, u"4"_s}},
        {"an amount changed elsewhere",
         [this] {
             closing->refresh(Dec(5));
             exec(u"UPDATE Caixa SET Debito = 310000 WHERE Cod = 2"_s);
         },
         Dec(5), {u"3"_s, u"2"_s, u"4"_s}},
        {"an entry added elsewhere",
         [this] {
             closing->refresh(Dec(5));
             cashrows::addEntry(connection(), 5, u"2026-12-05"_s, 3, 10000);
         },
         Dec(5), {u"3"_s, u"2"_s, u"4"_s, u"5"_s}},
        {"an entry removed elsewhere",
         [this] {
             closing->refresh(Dec(5));
             exec(u"UPDATE Caixa SET CdTipo = 1, Credito = NULL, Data = NULL WHERE Cod = 4"_s);
         },
         Dec(5), {u"3"_s, u"2"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows of SetUp again, with a fresh list.
        exec(u"DELETE FROM Caixa"_s);
        exec(u"DELETE FROM CaixaFech"_s);
        exec(u"INSERT INTO CaixaFech (Cod, Ativo) VALUES (1, 1)"_s);
        SetUp();
        c.before();
        EXPECT_EQ(closing->confirm(c.confirmed), Outcome::ListRefreshed);
        EXPECT_EQ(closing->listedUpTo(), c.confirmed);
        EXPECT_EQ(listed(), c.relisted);
        EXPECT_EQ(sql(u"SELECT count(*) FROM Caixa WHERE Ok = 1 OR Saldo IS NOT NULL"_s), u"0"_s);
        EXPECT_EQ(sql(u"SELECT count(*) FROM CaixaFech"_s), u"1"_s);

        ASSERT_EQ(closing->confirm(c.confirmed), Outcome::Done);
        EXPECT_EQ(joined(u"SELECT Cod FROM (SELECT Cod FROM Caixa WHERE Ok = 1 ORDER BY Data, Cod) t"_s),
                  c.relisted.join(u','));
        EXPECT_EQ(sql(u"SELECT count(*) FROM Caixa WHERE Ok = 1 AND Data > ?1"_s,
                      {c.confirmed.toString(u"yyyy-MM-dd 00:00:00"_s)}),
                  u"0"_s);
    }
}

// A closing that fails in its middle (a later entry, or the next period,
// cannot be written) leaves every entry open, no balance written, the period
// current, and the list as it was; once the fault is gone it goes through.
TEST_F(CaixaClosingRules, AClosingThatFailsInItsMiddleWritesNothing)
{
    const std::pair<QString, QString> faults[] = {
        // The second entry's update fails.
        {u"UPDATE OF Saldo ON Caixa"_s, u"(SELECT count(*) FROM Caixa WHERE Ok = 1) >= 1"_s},
        // The closed period is written, the next one is not.
        {u"INSERT ON CaixaFech"_s, {}},
    };
    for (const auto& [event, when] : faults) {
        SCOPED_TRACE(event.toStdString());
        ASSERT_EQ(closing->refresh(Dec(5)), Outcome::Done);
        FailingWrites fault(connection(), event, when, u"disco cheio"_s);
        EXPECT_THROW(closing->confirm(Dec(5)), db::DatabaseError);
        expectNothingConfirmed();
        EXPECT_EQ(listed(), (QStringList{u"3"_s, u"2"_s, u"4"_s}));
        EXPECT_EQ(closing->listedUpTo(), Dec(5));
        EXPECT_EQ(closing->initialDate(), Dec(1));
        EXPECT_EQ(closing->balance(), db::Money::fromRaw(1300000));
        EXPECT_FALSE(connection().inTransaction());
    }
    ASSERT_EQ(closing->confirm(Dec(5)), Outcome::Done);
    EXPECT_EQ(states(), (QStringList{u"0|NULL"_s, u"1|1200000"_s, u"1|1500000"_s, u"1|1300000"_s}));
}

// Without a current period the closing starts from 0 and records the closed
// period without a first day or initial balance; amounts stay exact to the
// ten-thousandth.
TEST_F(CaixaClosingRules, WithoutACurrentPeriodTheBalanceStartsFromZero)
{
    exec(u"DELETE FROM CaixaFech"_s);
    exec(u"DELETE FROM Caixa"_s);
    cashrows::addEntry(connection(), 1, u"2026-11-30"_s, 2, 1);
    cashrows::addEntry(connection(), 2, u"2026-11-30"_s, 3, 3);
    cashrows::addEntry(connection(), 3, u"2026-12-01"_s, 2, 123456789);
    closing->open();
    EXPECT_FALSE(closing->hasPeriod());
    ASSERT_EQ(closing->refresh(Dec(1)), Outcome::Done);
    ASSERT_EQ(closing->confirm(Dec(1)), Outcome::Done);
    EXPECT_EQ(entryState(connection(), 1), u"1|1"_s);
    EXPECT_EQ(entryState(connection(), 2), u"1|-2"_s);
    EXPECT_EQ(entryState(connection(), 3), u"1|123456787"_s);
    EXPECT_EQ(periods(connection()), (QStringList{u"NULL|2026-12-01|NULL|123456790|3|123456787|0"_s,
                                                  u"2026-12-02|NULL|123456787|NULL|NULL|NULL|1"_s}));
}

// A closing date inside a period closed before is refused by both steps,
// nothing listed anew nor written, also where the current period lacks its
// first day (a book not kept by this program) or the date comes before the
// first period: that period's closing confirmed every entry up to it.
TEST_F(CaixaClosingRules, AClosingDateInsideAClosedPeriodIsRefused)
{
    ASSERT_EQ(closing->refresh(Dec(5)), Outcome::Done);
    ASSERT_EQ(closing->confirm(Dec(5)), Outcome::Done);
    exec(u"UPDATE CaixaFech SET DataInicial = NULL WHERE Ativo = 1"_s);
    closing->open();
    const QStringList written = periods(connection());
    for (const QDate& date : {Dec(5), Dec(1), QDate(2026, 11, 1)}) {
        SCOPED_TRACE(date.toString().toStdString());
        EXPECT_EQ(closing->refresh(date), Outcome::AlreadyClosed);
        EXPECT_EQ(closing->confirm(date), Outcome::AlreadyClosed);
        EXPECT_EQ(closing->listedUpTo(), std::nullopt);
        EXPECT_EQ(closing->closedPeriod(date)->closedUpTo, Dec(5));
    }
    EXPECT_EQ(periods(connection()), written);
    EXPECT_EQ(closing->refresh(Dec(6)), Outcome::Done);
}

} // namespace
