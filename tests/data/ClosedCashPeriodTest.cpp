// The one answer to "is this day inside a closed cash period?", on a book
// with two closed periods that do not follow one another and the open one.
#include "data/ClosedCashPeriod.h"

#include "support/ShopFixture.h"

using namespace Qt::StringLiterals;

namespace {

class ClosedCashPeriodTest : public ShopTest
{
protected:
    static QDate d(int day, int month) { return QDate(2026, month, day); }
};

// Closed: 01/11 to 30/11 and 10/12 to 20/12 (a gap from 01/12 to 09/12, as
// a book changed by hand may have), open from 21/12. A day up to the last
// closing is closed, in the period closed next after it; a day after it is
// open; a period closed without its first day reaches back to the start.
TEST_F(ClosedCashPeriodTest, TheDaysUpToTheLastClosingAreClosed)
{
    exec(u"DELETE FROM CaixaFech"_s);
    exec(u"INSERT INTO CaixaFech (Cod, DataInicial, DataFinal, SaldoInicial, VrCreditos, VrDebitos, SaldoFinal, Ativo) VALUES "
         "(1, '2026-11-01 00:00:00', '2026-11-30 00:00:00', 0, 0, 0, 0, 0), "
         "(2, '2026-12-10 00:00:00', '2026-12-20 00:00:00', 0, 0, 0, 0, 0), "
         "(3, '2026-12-21 00:00:00', NULL, 0, NULL, NULL, NULL, 1)"_s);
    const struct
    {
        const char* name;
        QDate date;
        qint64 period; // 0: open
    } cases[] = {
        {"long before the first period", QDate(2020, 1, 1), 1},
        {"the day before the first period", d(31, 10), 1},
        {"the first day of the first period", d(1, 11), 1},
        {"the last day of the first period", d(30, 11), 1},
        {"between the periods", d(5, 12), 2},
        {"the first day of the second period", d(10, 12), 2},
        {"the last closing day", d(20, 12), 2},
        {"the first day of the open period", d(21, 12), 0},
        {"after every period", QDate(2027, 6, 1), 0},
        {"no date", QDate(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = data::closedCashPeriod(connection(), c.date);
        ASSERT_EQ(found ? found->cod : 0, c.period);
        if (!found)
            continue;
        EXPECT_EQ(found->first, c.period == 1 ? d(1, 11) : d(10, 12));
        EXPECT_EQ(found->last, c.period == 1 ? d(30, 11) : d(20, 12));
        EXPECT_EQ(found->closedUpTo, d(20, 12));
    }

    exec(u"UPDATE CaixaFech SET DataInicial = NULL WHERE Cod = 1"_s);
    const auto withoutFirstDay = data::closedCashPeriod(connection(), QDate(2020, 1, 1));
    ASSERT_TRUE(withoutFirstDay);
    EXPECT_EQ(withoutFirstDay->cod, 1);
    EXPECT_FALSE(withoutFirstDay->first.isValid());

    // A book that never closed has no closed day, even before its period.
    exec(u"DELETE FROM CaixaFech WHERE Ativo = 0"_s);
    EXPECT_FALSE(data::closedCashPeriod(connection(), QDate(2020, 1, 1)));
}

} // namespace
