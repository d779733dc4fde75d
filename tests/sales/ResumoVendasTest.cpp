/*
 * Drives the sales summary screen as an operator would: orders and lines are written into the shop
 * database, the screen is opened from the menu, a period is typed and consulted, and grids, totals
 * and chart are read back. Orders count by their own date and lines by their receipt day, so the
 * two grids can show different orders for one period. The totals belong to the last consultation
 * and stay until the next one. Amounts are written in ten-thousandths: 1000000 shows as 100,00.
 */
#include "SalesConsultationFixture.h"

#include "platform/widgets/BarChart.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DbEdit.h"
#include "sales/ResumoVendas.h"
#include "sales/SalesSummary.h"

using namespace Qt::StringLiterals;
using salesrows::State;

namespace {

class ResumoVendasTest : public SalesConsultationTest
{
protected:
    TFResumoVendas* openScreen()
    {
        // The cast gives null for a screen of another class. A gtest ASSERT needs a void function,
        // so this check cannot end the test and each caller asserts the pointer again.
        auto* screen = qobject_cast<TFResumoVendas*>(choose("mnResumoVendas"));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    db::Connection& c() { return *tab->ADOConnection1; }
};

TEST_F(ResumoVendasTest, ShowsThePeriodsFiguresAndItsSalesPerDay)
{
    using salesrows::addLine;
    using salesrows::addOrder;
    // The order falls in February but its line in March: its discount of 10,00 stays out of the
    // March figures, while the line adds 100,00 to sales and 100,00 to profits.
    const qint64 feb = addOrder(c(), State::Received, u"2026-02-28 17:00:00"_s, 1000000, 100000);
    addLine(c(), feb, 1, 2, 1000000, u"2026-03-15"_s, 1000000);
    const qint64 last = addOrder(c(), State::Received, u"2026-03-31 18:00:00"_s, 4000000, 500000);
    addLine(c(), last, 2, 4, 4000000, u"2026-03-31"_s, 2000000);
    const qint64 quote = addOrder(c(), State::Quote, u"2026-03-10 11:00:00"_s, 250000, 0);
    addLine(c(), quote, 3, 1, 250000);
    const qint64 april = addOrder(c(), State::Received, u"2026-04-01 00:00:00"_s, 990000, 90000);
    addLine(c(), april, 1, 1, 990000, u"2026-04-01"_s, 10000);

    TFResumoVendas* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), u"Resumo Vendas"_s);
    EXPECT_EQ(screen->DbGridPedido->model()->rowCount(), 0);
    EXPECT_FALSE(screen->ButLucros->isVisible());

    consult(screen->Period, u"01/03/2026"_s, u"31/03/2026"_s);
    EXPECT_EQ(listed(screen->DbGridPedido, 0), (QStringList{QString::number(quote).rightJustified(5, u'0'),
                                                            QString::number(last).rightJustified(5, u'0')}));
    // Quote 25,00 + last order 400,00. The net further down is the line profits, 100,00 + 200,00,
    // less the 50,00 discount.
    EXPECT_EQ(screen->DbEditValorTotal->text(), u"425,00"_s);
    EXPECT_EQ(screen->DbEditDescontos->text(), u"50,00"_s);
    EXPECT_EQ(listed(screen->DbGridItens, 0), (QStringList{QString::number(feb), QString::number(last)}));
    EXPECT_EQ(screen->DbEditTotalItens->text(), u"500,00"_s);
    EXPECT_EQ(screen->DbEditTotalLucros->text(), u"300,00"_s);
    EXPECT_EQ(screen->EditLiquido->text(), u"250,00"_s);

    // The chart: every day of March, its figures also as text.
    ASSERT_EQ(screen->ChartVendas->bars().size(), 31);
    const QStringList figures = screen->ChartVendas->accessibleDescription().split(u'\n');
    EXPECT_EQ(figures.at(14), u"15/03: 100,00"_s);
    EXPECT_EQ(figures.at(30), u"31/03: 400,00"_s);
    EXPECT_EQ(figures.at(0), u"01/03: 0,00"_s);

    // "Ver Itens" on the quote: its lines, the figures as they were.
    clickRow(screen->DbGridPedido, 0);
    QTest::mouseClick(screen->ButVerItens, Qt::LeftButton);
    EXPECT_EQ(listed(screen->DbGridItens, 5), QStringList{u"Trena"_s});
    EXPECT_EQ(screen->DbEditTotalLucros->text(), u"300,00"_s);
    EXPECT_EQ(screen->EditLiquido->text(), u"250,00"_s);

    // A longer period: month by month.
    consult(screen->Period, u"01/01/2026"_s, u"30/04/2026"_s);
    // February is zero because bars follow the receipt day: that order's line is part of March's
    // 100,00 + 400,00.
    EXPECT_EQ(screen->ChartVendas->figuresText(), u"01/2026: 0,00\n02/2026: 0,00\n03/2026: 500,00\n04/2026: 99,00"_s);
}

TEST_F(ResumoVendasTest, F12ShowsLucrosWhichRecomputesTheProfits)
{
    const qint64 order = salesrows::addOrder(c(), State::Received, u"2026-03-05 10:00:00"_s, 300000);
    const qint64 line = salesrows::addLine(c(), order, 1, 3, 300000, u"2026-03-05"_s, 240000);
    TFResumoVendas* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    consult(screen->Period, u"01/03/2026"_s, u"31/03/2026"_s);
    // Changed after the consultation, so the new profit must use the stored price: 30,00 - 3 x
    // 7,50 = 7,50, where it was 24,00.
    c().exec(u"UPDATE Produtos SET VrUltCp = 75000 WHERE Reg = 1"_s); // the purchase price rose

    QTest::keyClick(screen->DbGridItens, Qt::Key_F12);
    ASSERT_TRUE(screen->ButLucros->isVisible());
    QTest::mouseClick(screen->ButLucros, Qt::LeftButton);
    EXPECT_EQ(c().scalar(u"SELECT VrLuc FROM PedidoItens WHERE Cod = ?1"_s, {line}).toInt(), 300000 - 225000);
    EXPECT_EQ(cell(screen->DbGridItens, 0, 8), u"7,5"_s); // the profit has no format
    EXPECT_EQ(screen->DbEditTotalLucros->text(), u"24,00"_s); // until the next "Consultar"
    QTest::mouseClick(screen->Period->ButConsultar, Qt::LeftButton);
    EXPECT_EQ(screen->DbEditTotalLucros->text(), u"7,50"_s);
    EXPECT_TRUE(screen->ButLucros->isVisible());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ResumoVendasTest, AnEmptyPeriodShowsNothingAndANetOfZero)
{
    TFResumoVendas* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    consult(screen->Period, u"31/03/2026"_s, u"01/03/2026"_s);
    EXPECT_EQ(screen->DbGridPedido->model()->rowCount(), 0);
    // A sum over no rows has no value and shows as blank, but the net is computed and shows zero.
    EXPECT_EQ(screen->DbEditValorTotal->text(), QString());
    EXPECT_EQ(screen->EditLiquido->text(), u"0,00"_s);
    EXPECT_TRUE(screen->ChartVendas->bars().isEmpty());
}

} // namespace
