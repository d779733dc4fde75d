/*
 * Checks the date arithmetic of a sales period without a database: choosing a month, the opening
 * range, which moments belong to it, and when it is empty or long. A period is given by two whole
 * days, both included, and is tested against moments as a half-open range that ends at midnight
 * after the last day.
 */
#include "sales/SalesPeriod.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Text that does not fit the pattern gives an invalid date, not an error, so day and month need
// two digits.
QDate d(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), u"dd/MM/yyyy"_s);
}
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), u"dd/MM/yyyy HH:mm:ss"_s);
}

struct MonthCase
{
    int month;
    const char* initial;
    const char* final;
    const char* first;
    const char* last;
};

TEST(SalesPeriod, PeriodoSetsTheMonthInTheYearsOfTheTwoDates)
{
    // The first day takes its year from the initial date and the last day from the final date.
    // December with 10/01/2024 and 05/03/2025 therefore covers 01/12/2024 to 31/12/2025, more than
    // a year.
    const MonthCase cases[] = {
        {1, "15/06/2026", "20/06/2026", "01/01/2026", "31/01/2026"},
        {4, "15/06/2026", "20/06/2026", "01/04/2026", "30/04/2026"},
        {12, "01/12/2024", "10/12/2024", "01/12/2024", "31/12/2024"}, // a real last day
        {12, "10/01/2024", "05/03/2025", "01/12/2024", "31/12/2025"},
        {2, "01/01/2028", "31/01/2028", "01/02/2028", "29/02/2028"}, // a leap year
        {2, "01/01/2024", "31/01/2024", "01/02/2024", "29/02/2024"},
        {2, "10/01/2024", "05/03/2025", "01/02/2024", "28/02/2025"}, // by the final date's year
        {2, "10/01/2023", "05/03/2024", "01/02/2023", "29/02/2024"},
        {2, "01/01/2100", "01/01/2100", "01/02/2100", "28/02/2100"}, // not a leap year
        {9, "10/01/2024", "05/03/2025", "01/09/2024", "30/09/2025"},
    };
    for (const MonthCase& c : cases) {
        const SalesPeriod p = SalesPeriod::ofMonth(c.month, d(c.initial), d(c.final));
        EXPECT_EQ(p.first(), d(c.first)) << c.month << " " << c.initial;
        EXPECT_EQ(p.last(), d(c.last)) << c.month << " " << c.final;
    }
    EXPECT_EQ(SalesPeriod::monthNames().size(), 12);
    EXPECT_EQ(SalesPeriod::monthNames().at(2), u"Março"_s);
    EXPECT_EQ(SalesPeriod::monthNames().at(11), u"Dezembro"_s);
}

TEST(SalesPeriod, OpensWithTheLastThirtyDays)
{
    const SalesPeriod p = SalesPeriod::lastDays(d("21/12/2026"));
    // The first day is the last one minus 30, which makes 31 days with both ends counted.
    EXPECT_EQ(p.first(), d("21/11/2026"));
    EXPECT_EQ(p.last(), d("21/12/2026"));
    // Thirty days back, not one month: 15 days reach 29/02 in this leap year and 15 more reach
    // 14/02.
    EXPECT_EQ(SalesPeriod::lastDays(d("15/03/2028")).first(), d("14/02/2028"));
}

TEST(SalesPeriod, TheLastDayIsWholeAndNothingOfTheNext)
{
    const SalesPeriod march(d("01/03/2026"), d("31/03/2026"));
    const struct
    {
        const char* moment;
        bool inside;
    } cases[] = {
        {"28/02/2026 23:59:59", false}, {"01/03/2026 00:00:00", true}, {"30/03/2026 23:59:00", true},
        {"31/03/2026 00:00:00", true},  {"31/03/2026 10:00:00", true}, {"31/03/2026 23:59:59", true},
        {"01/04/2026 00:00:00", false}, {"01/04/2026 08:00:00", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(march.contains(at(c.moment)), c.inside) << c.moment;
    // The exclusive end keeps a sale at any time on 31/03 and leaves out one at midnight on 01/04.
    EXPECT_EQ(march.end(), at("01/04/2026 00:00:00"));
    EXPECT_EQ(SalesPeriod::condition(u"Data"_s), u"Data >= :Inicio AND Data < :DiaSeguinte"_s);
}

TEST(SalesPeriod, EmptyAndLongPeriods)
{
    EXPECT_TRUE(SalesPeriod(d("10/03/2026"), d("09/03/2026")).isEmpty());
    EXPECT_FALSE(SalesPeriod(d("10/03/2026"), d("10/03/2026")).isEmpty());
    EXPECT_TRUE(SalesPeriod().isEmpty());
    // 61 days over two whole calendar months are not yet long; one more day, into a third month,
    // is.
    EXPECT_FALSE(SalesPeriod(d("01/03/2026"), d("30/04/2026")).spansMonths());
    EXPECT_TRUE(SalesPeriod(d("01/03/2026"), d("01/05/2026")).spansMonths());
    EXPECT_TRUE(SalesPeriod(d("01/01/2026"), d("31/12/2026")).spansMonths());
}

} // namespace
