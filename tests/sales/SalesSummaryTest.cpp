/*
 * Checks the figures SalesSummary gives for a period against sums asked of the database directly
 * in SQL. In each test consult() comes first: it lists the period's orders in QryPedido and its
 * lines in TbPedidoItens, and sets the sums. Orders count by their own date and lines by their
 * receipt day, so the two totals need not agree. showOrderLines() and recomputeProfits() then work
 * on the listed lines, while the sums stay as consulted. Raw amounts are whole ten-thousandths.
 */
#include "SalesRows.h"

#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Errors.h"
#include "sales/SalesSummary.h"
#include "support/FailingWrites.h"
#include "support/ShopFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using salesrows::State;

namespace {

// Both days belong to the period: an order at 00:00:00 on the 1st and one at 18:00:00 on the 31st
// count, one at 00:00:00 on April 1st does not.
const SalesPeriod March(QDate(2026, 3, 1), QDate(2026, 3, 31));

// A shop with orders and lines around March 2026: at its edges, in every
// state, and lines received in March of orders concluded in February.
class SalesSummaryTest : public ShopTest
{
protected:
    // Runs before SetUp(), so the base class must already have made tab in its own constructor.
    // The summary keeps to the same connection the rows are written through, and as a member of
    // the derived class it is destroyed before the base's members.
    SalesSummaryTest()
    {
        salesrows::addRegisters(c());
        summary = std::make_unique<SalesSummary>(&c());
    }

    db::Connection& c() { return *tab->ADOConnection1; }
    qint64 scalar(const QString& query) { return c().scalar(query).toInt(); }

    // Called by the tests that need the full set. For March it gives four orders (totals 701156,
    // discounts 54200) and four lines (totals 1673456, profits 905956); changing a row here moves
    // the numbers written out in the tests.
    void seed()
    {
        using salesrows::addLine;
        using salesrows::addOrder;
        const qint64 feb = addOrder(c(), State::Received, u"2026-02-28 17:00:00"_s, 900000, 10000);
        // Stored with a profit of 300000, though 900000 - 3 x 20000 is 840000: recomputing has to
        // change this line even when no purchase price moved.
        lineOfFebOrder = addLine(c(), feb, 1, 3, 900000, u"2026-03-15"_s, 300000);
        const qint64 first = addOrder(c(), State::Received, u"2026-03-01 00:00:00"_s, 450000, 50000);
        addLine(c(), first, 2, 3, 450000, u"2026-03-01"_s, 360000);
        const qint64 last = addOrder(c(), State::Received, u"2026-03-31 18:00:00"_s, 123456, 2500);
        addLine(c(), last, 3, 1.5, 123456, u"2026-03-31"_s, 85956);
        // Takes this order's lines to 323456 while its own total stays 123456, so a sum of lines
        // taken from the orders, or the reverse, would show.
        addLine(c(), last, 1, 2, 200000, u"2026-03-31"_s, 160000);
        addOrder(c(), State::Concluded, u"2026-03-20 09:30:00"_s, 77700, 700);
        quote = addOrder(c(), State::Quote, u"2026-03-10 11:00:00"_s, 50000, 1000);
        // With no receipt day both its Data and its profit are NULL, so no period lists it; only
        // showOrderLines() reaches it.
        quoteLine = addLine(c(), quote, 2, 1, 50000);
        const qint64 april = addOrder(c(), State::Received, u"2026-04-01 00:00:00"_s, 999900, 9900);
        lineOfApril = addLine(c(), april, 1, 1, 999900, u"2026-04-01"_s, 979900);
    }

    std::unique_ptr<SalesSummary> summary;
    qint64 lineOfFebOrder = 0, quote = 0, quoteLine = 0, lineOfApril = 0;
};

TEST_F(SalesSummaryTest, FiguresAreTheSumsOfThePeriodsRows)
{
    seed();
    summary->consult(March);
    // The same sums asked of the file another way: by calendar day.
    const QString orders = u" FROM Pedido WHERE substr(Data, 1, 10) BETWEEN '2026-03-01' AND '2026-03-31'"_s;
    const QString lines = u" FROM PedidoItens WHERE substr(Data, 1, 10) BETWEEN '2026-03-01' AND '2026-03-31'"_s;
    EXPECT_EQ(summary->QryPedido->recordCount(), scalar(u"SELECT count(*)"_s + orders));
    EXPECT_EQ(summary->QryPedido->recordCount(), 4); // received at both edges, concluded, quote
    EXPECT_EQ(summary->ordersTotal().raw(), scalar(u"SELECT sum(VrToral)"_s + orders));
    EXPECT_EQ(summary->discounts().raw(), scalar(u"SELECT sum(VrDesconto)"_s + orders));
    EXPECT_EQ(summary->TbPedidoItens->recordCount(), scalar(u"SELECT count(*)"_s + lines));
    EXPECT_EQ(summary->TbPedidoItens->recordCount(), 4);
    EXPECT_EQ(summary->linesTotal().raw(), scalar(u"SELECT sum(VrTotal)"_s + lines));
    EXPECT_EQ(summary->profits().raw(), scalar(u"SELECT sum(VrLuc)"_s + lines));
    // 905956 of profits less 54200 of discounts: 851756. The profits go by receipt day and the
    // discounts by order date, so the February order gives its profit here but not its discount.
    EXPECT_EQ(summary->net().raw(), scalar(u"SELECT (SELECT sum(VrLuc)"_s + lines + u") - (SELECT sum(VrDesconto)"_s
                                           + orders + u")"_s));
    // The February order's line, received in March, counts in March.
    EXPECT_TRUE(summary->TbPedidoItens->locate(u"Cod"_s, lineOfFebOrder));
    // The fields are read from the row locate() stopped at; these names come from the product and
    // customer registers, not from the line or order itself.
    EXPECT_EQ(summary->TbPedidoItens->field(u"Nome_Item"_s).asString(), u"Martelo"_s);
    EXPECT_EQ(summary->TbPedidoItens->field(u"Cod_Prod"_s).asInteger(), 101);
    EXPECT_EQ(summary->TbPedidoItens->field(u"Uni_dade"_s).asString(), u"UN"_s);
    EXPECT_EQ(summary->QryPedido->field(u"Nome_Cliente"_s).asString(), u"Maria da Silva"_s);
}

TEST_F(SalesSummaryTest, NetIsProfitsLessDiscountsAndAnEmptyPeriodGivesNothing)
{
    const qint64 order = salesrows::addOrder(c(), State::Received, u"2026-03-05 10:00:00"_s, 1000000, 500000);
    salesrows::addLine(c(), order, 1, 1, 1000000, u"2026-03-05"_s, 3000000);
    summary->consult(March);
    EXPECT_EQ(summary->net(), db::Money::fromUnits(250));

    // First day after the last: no row can match, and this must give empty lists rather than an
    // error. The total's field then shows as blank, while net() still answers zero.
    summary->consult(SalesPeriod(QDate(2026, 3, 31), QDate(2026, 3, 1)));
    EXPECT_TRUE(summary->QryPedido->isEmpty());
    EXPECT_TRUE(summary->TbPedidoItens->isEmpty());
    EXPECT_EQ(summary->QryTotal->field(u"VrToral"_s).displayText(), QString());
    EXPECT_EQ(summary->net(), db::Money());
    EXPECT_TRUE(summary->salesByDay().empty());
}

TEST_F(SalesSummaryTest, OrderLinesOfAnyDate)
{
    seed();
    summary->consult(March);
    summary->showOrderLines(quote);
    ASSERT_EQ(summary->TbPedidoItens->recordCount(), 1);
    EXPECT_EQ(summary->TbPedidoItens->field(u"Cod"_s).asInteger(), quoteLine);
    EXPECT_EQ(summary->profits().raw(), scalar(u"SELECT sum(VrLuc) FROM PedidoItens WHERE substr(Data, 1, 10) BETWEEN '2026-03-01' "
                                               "AND '2026-03-31'"_s)); // the sums stay
}

TEST_F(SalesSummaryTest, SalesPerDayAndPerMonth)
{
    seed();
    summary->consult(March);
    const std::vector<SalesSummary::Bar> days = summary->salesByDay();
    // Days without sales have a bar too, with amount zero, which is why the query in the loop
    // turns a NULL sum into 0.
    ASSERT_EQ(days.size(), 31u);
    qint64 sum = 0;
    for (const SalesSummary::Bar& bar : days) {
        EXPECT_EQ(bar.amount.raw(), scalar(u"SELECT COALESCE(sum(VrTotal), 0) FROM PedidoItens WHERE substr(Data, 1, 10) = '%1'"_s
                                               .arg(bar.from.toString(Qt::ISODate))))
            << bar.from.toString().toStdString();
        sum += bar.amount.raw();
    }
    EXPECT_EQ(sum, summary->linesTotal().raw());
    EXPECT_EQ(days[30].amount.raw(), 323456);

    summary->consult(SalesPeriod(QDate(2026, 2, 10), QDate(2026, 4, 20)));
    // A period this long is grouped by month. The first bar starts on February 1st though the
    // period starts on the 10th, and it is zero because the February order's line was received in
    // March.
    const std::vector<SalesSummary::Bar> months = summary->salesByDay();
    ASSERT_EQ(months.size(), 3u);
    EXPECT_EQ(months[0].from, QDate(2026, 2, 1));
    EXPECT_EQ(months[0].amount.raw(), 0);
    EXPECT_EQ(months[1].amount.raw(), scalar(u"SELECT sum(VrTotal) FROM PedidoItens WHERE Data LIKE '2026-03%'"_s));
    EXPECT_EQ(months[2].amount.raw(), 999900);
}

TEST_F(SalesSummaryTest, LucrosRecomputesTheListedLinesFromTodaysPurchasePrices)
{
    seed();
    const qint64 order = salesrows::addOrder(c(), State::Received, u"2026-03-12 10:00:00"_s, 100000);
    const qint64 ties = salesrows::addLine(c(), order, 3, 3.3333, 100000, u"2026-03-12"_s, 1);
    const qint64 orphan = salesrows::addLine(c(), order, 99, 1, 100000, u"2026-03-12"_s, 4242);
    c().exec(u"UPDATE Produtos SET VrUltCp = VrUltCp + 5000"_s); // the purchase prices rose
    summary->consult(March);
    const QStringList before = {joined(u"SELECT VrLuc FROM PedidoItens WHERE Cod IN (?1, ?2) ORDER BY Cod"_s, {lineOfApril, quoteLine})};

    // Six lines are listed, the four of seed() and the two added here; the orphan's product 99
    // does not exist, so it is passed over and not counted.
    EXPECT_EQ(summary->recomputeProfits(), 5);
    EXPECT_EQ(scalar(u"SELECT count(*) FROM PedidoItens i JOIN Produtos p ON p.Reg = i.CdItem "
                     "WHERE substr(i.Data, 1, 10) BETWEEN '2026-03-01' AND '2026-03-31' AND i.Cod <> %1 "
                     "AND i.VrLuc <> i.VrTotal - CAST(round(p.VrUltCp * i.Qtd) AS INTEGER)"_s.arg(ties)),
              0);
    // 2,5000 + 0,5000 = 3,0000 x 3,3333 = 9,9999; 10,0000 - 9,9999.
    EXPECT_EQ(scalar(u"SELECT VrLuc FROM PedidoItens WHERE Cod = %1"_s.arg(ties)), 100000 - 99999);
    EXPECT_EQ(scalar(u"SELECT VrLuc FROM PedidoItens WHERE Cod = %1"_s.arg(orphan)), 4242); // product gone
    EXPECT_EQ(QStringList{joined(u"SELECT VrLuc FROM PedidoItens WHERE Cod IN (?1, ?2) ORDER BY Cod"_s, {lineOfApril, quoteLine})},
              before); // outside the period
    // The list shows the new profits; the sums wait for "Consultar".
    ASSERT_TRUE(summary->TbPedidoItens->locate(u"Cod"_s, lineOfFebOrder));
    EXPECT_EQ(summary->TbPedidoItens->field(u"VrLuc"_s).asMoney().raw(), 900000 - 3 * 25000);
    // Still the profits stored before recomputing, orphan included.
    EXPECT_EQ(summary->profits().raw(), 300000 + 360000 + 85956 + 160000 + 1 + 4242);

    // "Ver Itens" of a quote: its lines get their profit when concluded.
    summary->showOrderLines(quote);
    // The listed lines decide what is recomputed, not the consulted period: the quote's only line
    // is not received, so nothing is written and its profit stays NULL.
    EXPECT_EQ(summary->recomputeProfits(), 0);
    EXPECT_EQ(c().scalar(u"SELECT VrLuc FROM PedidoItens WHERE Cod = ?1"_s, {quoteLine}).isNull(), true);
}

// In ten-thousandths the cost is 25000 x 3.3333 = 83332.5, exactly halfway; rounding half up would
// give 83333 and a profit smaller by one.
TEST_F(SalesSummaryTest, LucrosRoundsTiesToEven)
{
    const qint64 order = salesrows::addOrder(c(), State::Received, u"2026-03-12 10:00:00"_s, 100000);
    const qint64 line = salesrows::addLine(c(), order, 3, 3.3333, 100000, u"2026-03-12"_s, 0);
    summary->consult(March);
    summary->recomputeProfits();
    // 2,5000 x 3,3333 = 8,33325: 8,3332.
    EXPECT_EQ(scalar(u"SELECT VrLuc FROM PedidoItens WHERE Cod = %1"_s.arg(line)), 100000 - 83332);
}

TEST_F(SalesSummaryTest, LucrosIsWholeOrNothing)
{
    seed();
    // With dearer purchases all four listed lines get a different profit, for example 450000 - 3 x
    // 35000 = 345000 instead of 360000, so a line left written after the failure would be seen.
    c().exec(u"UPDATE Produtos SET VrUltCp = VrUltCp + 5000"_s);
    summary->consult(March);
    const QString profits = joined(u"SELECT VrLuc FROM PedidoItens ORDER BY Cod"_s);
    // The third line written fails.
    const qint64 third = [&] {
        summary->TbPedidoItens->setRecNo(3);
        return summary->TbPedidoItens->field(u"Cod"_s).asInteger();
    }();
    // The condition names one line's key, so updates of the other lines go through and have to be
    // undone when this one fails.
    FailingWrites fault(c(), u"UPDATE OF VrLuc ON PedidoItens"_s, u"NEW.Cod = %1"_s.arg(third), u"disco falhou"_s);
    EXPECT_THROW(summary->recomputeProfits(), db::Error);
    EXPECT_EQ(joined(u"SELECT VrLuc FROM PedidoItens ORDER BY Cod"_s), profits);
    EXPECT_EQ(summary->TbPedidoItens->recordCount(), 4);
}

} // namespace
