// The periods of the consultations and what they list, without screens:
// months by the year (February of 28 or 29 days), the whole year, two
// dates with both limits included, the filters, one creditor, one account
// of any level, and what is owed week by week.
#include "data/NewDatabase.h"
#include "payables/PagtoConsulta.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Formats.h"
#include "support/PayablesAgenda.h"
#include "support/ShopDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

#include <memory>

using namespace Qt::StringLiterals;
using payables::Consultation;
using payables::DuePeriod;
using payables::Status;

namespace {

// Takes day, month, year, the order the captions show, while QDate wants the year first; swapped
// arguments would often give an invalid date.
QDate d(int day, int month, int year) { return QDate(year, month, day); }

// A choice of 0 stands for the whole year and 1 to 12 for a month of it. The lengths of February
// cover the full leap-year rule, centuries included.
TEST(DuePeriods, MonthsByTheYearAndTheWholeYear)
{
    const struct { int year, choice; QDate first, last; QString caption; } cases[] = {
        {2028, 0, d(1, 1, 2028), d(31, 12, 2028), u"Ano de 2028"_s},
        {2028, 1, d(1, 1, 2028), d(31, 1, 2028), u"Janeiro de 2028"_s},
        {2028, 2, d(1, 2, 2028), d(29, 2, 2028), u"Fevereiro de 2028"_s},
        {2020, 2, d(1, 2, 2020), d(29, 2, 2020), u"Fevereiro de 2020"_s},
        {2019, 2, d(1, 2, 2019), d(28, 2, 2019), u"Fevereiro de 2019"_s},
        {1900, 2, d(1, 2, 1900), d(28, 2, 1900), u"Fevereiro de 1900"_s}, // a century, not a leap year
        {2000, 2, d(1, 2, 2000), d(29, 2, 2000), u"Fevereiro de 2000"_s}, // but every 400 years
        {2028, 3, d(1, 3, 2028), d(31, 3, 2028), u"Março de 2028"_s},
        {2028, 4, d(1, 4, 2028), d(30, 4, 2028), u"Abril de 2028"_s},
        {2028, 9, d(1, 9, 2028), d(30, 9, 2028), u"Setembro de 2028"_s},
        {2028, 12, d(1, 12, 2028), d(31, 12, 2028), u"Dezembro de 2028"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        const DuePeriod p = DuePeriod::ofChoice(c.year, c.choice);
        ASSERT_TRUE(p.isValid());
        EXPECT_EQ(p.first(), c.first);
        EXPECT_EQ(p.last(), c.last);
        // end() is the day after last(), so February 2028 ends at 01/03/2028. A due date carrying
        // a time, such as 29/02 at 15:00, is later than last() at midnight but still before end().
        EXPECT_EQ(p.end(), c.last.addDays(1));
        EXPECT_EQ(p.caption(), c.caption);
        EXPECT_EQ(p.month(), c.choice);
        // The list of choices is indexed by the same number given to ofChoice. A month's name is
        // the first word of its caption, "Fevereiro" from "Fevereiro de 2028"; choice 0 needs its
        // own text because its caption starts with "Ano".
        EXPECT_EQ(DuePeriod::monthChoices().at(c.choice), c.choice == 0 ? u"Geral"_s : c.caption.section(u' ', 0, 0));
    }
    // Thirteen entries: the whole year, then the twelve months. The valid choices are therefore 0
    // to 12, and the values just outside on either side give an invalid period instead of wrapping
    // into a neighbouring year.
    EXPECT_EQ(DuePeriod::monthChoices().size(), 13);
    EXPECT_FALSE(DuePeriod::ofChoice(2028, -1).isValid());
    EXPECT_FALSE(DuePeriod::ofChoice(2028, 13).isValid());
}

TEST(DuePeriods, TwoDatesAndTheWeeksOfAMonth)
{
    // A period between two dates belongs to no single month, so it has no weeks even when it
    // starts on the 1st and ends on a month's last day.
    const DuePeriod range = DuePeriod::between(d(1, 1, 2028), d(31, 3, 2028));
    EXPECT_EQ(range.caption(), u"01/01/2028  à  31/03/2028"_s);
    EXPECT_TRUE(range.contains(d(31, 3, 2028)));
    EXPECT_FALSE(range.contains(d(1, 4, 2028)));
    EXPECT_TRUE(range.weeks().isEmpty());
    // Dates in the wrong order are not swapped: the period is empty.
    EXPECT_TRUE(DuePeriod::between(d(2, 1, 2028), d(1, 1, 2028)).isEmpty());
    EXPECT_TRUE(DuePeriod::ofChoice(2028, 0).weeks().isEmpty());

    // Weeks are counted from the 1st of the month, not from a weekday. The fifth holds what is
    // left after day 28: one day in February 2028, three in December, and no fifth week at all in
    // February 2027.
    const struct { int year, month; QList<int> lastDays; } cases[] = {
        {2028, 2, {7, 14, 21, 28, 29}},
        {2027, 2, {7, 14, 21, 28}},
        {2028, 4, {7, 14, 21, 28, 30}},
        {2028, 12, {7, 14, 21, 28, 31}},
    };
    for (const auto& c : cases) {
        const QList<DuePeriod> weeks = DuePeriod::ofChoice(c.year, c.month).weeks();
        QList<int> lastDays;
        // The first days are worked out from the index (week 3 starts at 1 + 7 * 3 = 22). The last
        // days are gathered and compared as a whole list, so a missing or extra week fails too.
        for (int i = 0; i < weeks.size(); ++i) {
            EXPECT_EQ(weeks[i].first(), d(1 + 7 * i, c.month, c.year));
            lastDays << weeks[i].last().day();
        }
        EXPECT_EQ(lastDays, c.lastDays) << c.month << "/" << c.year;
    }
}

// A shop database with the instalments of 2028.
class InstalmentListTest : public ::testing::Test
{
protected:
    InstalmentListTest()
    {
        // The shop comes first because the seeding writes into its tables: the registers, then the
        // instalments carrying their codes.
        shop.emplace(connection);
        seedPayablesRegisters(connection);
        seedAgenda2028(connection);
        list = std::make_unique<payables::InstalmentList>(&connection);
    }
    ~InstalmentListTest() override
    {
        // The list was given the connection's address, so it is released before the connection
        // closes.
        list.reset();
        connection.close();
    }

    // Reg of the rows listed, in order, and the total of the sums.
    struct Listed
    {
        QList<qint64> regs;
        QString total;
        QString rowsTotal; // the rows' totals added up
    };
    // Can be called again and again on the same list: each call replaces the rows and sums of the
    // one before. It leaves the rows at their end, so a test that reads fields afterwards must
    // position them first.
    Listed run(const Consultation& c)
    {
        list->run(c);
        Listed out;
        db::Money sum;
        db::Dataset& rows = *list->list;
        for (rows.first(); !rows.eof(); rows.next()) {
            out.regs << rows.field(u"Reg"_s).asInteger();
            // Added up as Money rather than double, so the result can be compared to the cent with
            // the total that comes from the separate sums dataset.
            sum += rows.field(u"Total"_s).asMoney();
        }
        out.total = list->sums->field(u"Total"_s).displayText();
        out.rowsTotal = db::formatMoney(u",0.00"_s, sum);
        return out;
    }

    TempDir dir;
    db::Connection connection;
    std::optional<ShopDatabase> shop; // after the connection: it goes first
    std::unique_ptr<payables::InstalmentList> list;
};

TEST_F(InstalmentListTest, PeriodsFiltersAndTheirTotals)
{
    const DuePeriod february = DuePeriod::ofChoice(2028, 2);
    const DuePeriod year = DuePeriod::ofChoice(2028, 0);
    // The cases check one another: in February 105,00 paid and 1.234,50 pending make 1.339,50, and
    // starting on 31/01 adds the 100,00 of 201. A consultation with no period has no date limits,
    // unlike reversed dates, which list nothing. Rows come by due date, so 206, due in 2027,
    // precedes 201.
    const struct { QString what; Consultation asked; QList<qint64> regs; QString total; } cases[] = {
        {u"February, both limits and the last day at 15:00"_s, Consultation::of(february, Status::All), {202, 203}, u"1.339,50"_s},
        {u"February, paid"_s, Consultation::of(february, Status::Paid), {202}, u"105,00"_s},
        {u"February, pending"_s, Consultation::of(february, Status::Pending), {203}, u"1.234,50"_s},
        {u"February 2027: nothing"_s, Consultation::of(DuePeriod::ofChoice(2027, 2), Status::All), {}, u"0,00"_s},
        {u"the year"_s, Consultation::of(year, Status::All), {201, 202, 203, 204}, u"1.491,50"_s},
        {u"the year, pending"_s, Consultation::of(year, Status::Pending), {201, 203}, u"1.334,50"_s},
        {u"the year, paid"_s, Consultation::of(year, Status::Paid), {202, 204}, u"157,00"_s},
        {u"two dates, limits included"_s, Consultation::of(DuePeriod::between(d(31, 1, 2028), d(29, 2, 2028)), Status::All),
         {201, 202, 203}, u"1.439,50"_s},
        {u"one day"_s, Consultation::of(DuePeriod::between(d(29, 2, 2028), d(29, 2, 2028)), Status::All), {203}, u"1.234,50"_s},
        {u"dates the wrong way round"_s, Consultation::of(DuePeriod::between(d(1, 4, 2028), d(1, 1, 2028)), Status::All), {},
         u"0,00"_s},
        {u"every open instalment"_s, Consultation::of({}, Status::Pending), {206, 201, 203, 205}, u"1.444,50"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        const Listed listed = run(c.asked);
        EXPECT_EQ(listed.regs, c.regs);
        EXPECT_EQ(listed.total, c.total);
        // With no rows the sums still show 0,00, checked above; the row-by-row total is compared
        // where there are rows to add.
        if (!c.regs.isEmpty()) {
            EXPECT_EQ(listed.rowsTotal, c.total);
        }
    }
}

TEST_F(InstalmentListTest, OneCreditorOrOneAccountOfAnyLevel)
{
    const DuePeriod year = DuePeriod::ofChoice(2028, 0);
    // An empty creditor means all of them, and level 0 means no account filter. Otherwise the
    // level, 1 to 3, tells which of the instalment's accounts the code is compared with.
    const auto of = [&](db::Value creditor, int level, db::Value account, Status status = Status::All) {
        Consultation c = Consultation::of(year, status);
        c.creditor = creditor;
        c.accountLevel = level;
        c.account = account;
        return run(c).regs;
    };
    EXPECT_EQ(of(7, 0, {}), (QList<qint64>{201, 202, 204}));
    EXPECT_EQ(of(8, 0, {}), (QList<qint64>{203}));
    EXPECT_EQ(of(7, 0, {}, Status::Paid), (QList<qint64>{202, 204}));
    // Accounts nest: 30 and 31 at level 3 and 13 at level 2 together give the four instalments
    // found under 4 at level 1. Account 5 has none, which is an empty list and no error.
    EXPECT_EQ(of({}, 3, 30), (QList<qint64>{201, 202}));
    EXPECT_EQ(of({}, 3, 31), (QList<qint64>{204}));
    EXPECT_EQ(of({}, 2, 13), (QList<qint64>{203}));
    EXPECT_EQ(of({}, 1, 4), (QList<qint64>{201, 202, 203, 204}));
    EXPECT_EQ(of({}, 1, 5), (QList<qint64>{}));

    // The names beside the codes, and the amounts as the lists show them.
    list->run(Consultation::of(DuePeriod::ofChoice(2028, 2), Status::All));
    db::Dataset& rows = *list->list;
    // locate makes the found row the current one, which field() then reads; a failed search has to
    // stop the test, or the checks would read another row.
    ASSERT_TRUE(rows.locate(u"Reg"_s, 202));
    EXPECT_EQ(rows.field(u"Ce_dente"_s).displayText(), u"Distribuidora Sul"_s);
    EXPECT_EQ(rows.field(u"Con_ta1"_s).displayText(), u"Despesas"_s);
    EXPECT_EQ(rows.field(u"Con_ta2"_s).displayText(), u"Fornecedores"_s);
    EXPECT_EQ(rows.field(u"Pagamento"_s).displayText(), u"Boleto"_s);
    EXPECT_EQ(rows.field(u"Total"_s).displayText(), u"105,00"_s);
    ASSERT_TRUE(rows.locate(u"Reg"_s, 203));
    EXPECT_EQ(rows.field(u"Total"_s).displayText(), u"1234,50"_s); // "#0.00": no thousands separator
}

TEST_F(InstalmentListTest, WhatIsOwedWeekByWeekAndOverdue)
{
    // 210 and 211 fall on either side of the limit between the first two weeks, the 7th and the
    // 8th. 212 is paid and must be left out: counted, it would make the second week 129,25.
    connection.exec(u"INSERT INTO Pagtos (Reg, Doc, CdCedente, CdForPgto, Parcela, Valor, Juros, Desconto, DataVcto, PgtoOk) "
                    "VALUES (210, 'X1', 7, 2, '1/1', 20, 0, 0, '2028-02-07 00:00:00', 0), "
                    "(211, 'X2', 8, 2, '1/1', 30.25, 0, 0, '2028-02-08 00:00:00', 0), "
                    "(212, 'X3', 7, 2, '1/1', 99, 0, 0, '2028-02-09 00:00:00', 1)"_s);
    const auto weeks = [](const payables::Owed& owed) {
        QStringList out;
        for (const payables::Owed::Week& w : owed.weeks)
            out << db::formatMoney(u",0.00"_s, w.amount);
        return out;
    };
    Consultation february = Consultation::of(DuePeriod::ofChoice(2028, 2), Status::Paid); // the filter does not count
    // The reference day is passed in, so the result does not depend on today's date. Overdue
    // amounts are not bound to the month asked: 40,00 from December and 100,00 from January join
    // 20,00 and 30,25. 203, due on the 29th, is owed but not yet overdue.
    payables::Owed owed = list->owed(february, d(15, 2, 2028));
    EXPECT_EQ(weeks(owed), (QStringList{u"20,00"_s, u"30,25"_s, u"0,00"_s, u"0,00"_s, u"1.234,50"_s}));
    // Open and due before the 15th: 31/12/2027, 31/01, 07/02 and 08/02.
    EXPECT_EQ(db::formatMoney(u",0.00"_s, owed.overdue), u"190,25"_s);

    // The creditor, unlike the status, does narrow both results: the 30,25 and 1.234,50 of
    // creditor 8 leave the weeks, and overdue falls from 190,25 to 160,00. Weeks with nothing owed
    // stay in the list as 0,00.
    february.creditor = 7;
    owed = list->owed(february, d(15, 2, 2028));
    EXPECT_EQ(weeks(owed), (QStringList{u"20,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s}));
    EXPECT_EQ(db::formatMoney(u",0.00"_s, owed.overdue), u"160,00"_s);
    // A year has no weeks to show.
    EXPECT_TRUE(list->owed(Consultation::of(DuePeriod::ofChoice(2028, 0), Status::All), d(15, 2, 2028)).weeks.isEmpty());
}

} // namespace
