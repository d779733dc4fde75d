/*
 * Opens the orders' consultation from the main window's menu and checks what it lists, totals and
 * prints for a period. Tests seed orders and lines through the fixture's connection, set the two
 * dates, run the search and compare the grids, the total, the preview or the messages with those
 * rows. Nothing is listed until a search is run, so a row added after one stays unseen until the
 * next. Amounts are seeded in ten-thousandths and shown with two decimals.
 */
#include "SalesConsultationFixture.h"

#include "platform/widgets/DbEdit.h"
#include "sales/PedidoConsulta.h"

using namespace Qt::StringLiterals;
using salesrows::State;

namespace {

class PedidoConsultaTest : public SalesConsultationTest
{
protected:
    // Returns null when the menu entry gives no screen of this type. ASSERT_NE cannot be used in a
    // function that returns a value, so each test asserts the result again before using it.
    TFPedidoConsulta* openScreen()
    {
        auto* screen = qobject_cast<TFPedidoConsulta*>(choose("mnPedidosConsultas"));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    db::Connection& c() { return *tab->ADOConnection1; }
};

TEST_F(PedidoConsultaTest, ListsTheReceivedOrdersOfThePeriodWithTheLastDayWhole)
{
    using salesrows::addLine;
    using salesrows::addOrder;
    // The seeded times sit on both edges of March: one second before it, its first instant, 10:00
    // on its last day and the first instant of April. An upper limit taken as 31/03 at midnight
    // would lose the order of 10:00.
    addOrder(c(), State::Received, u"2026-02-28 23:59:59"_s, 10000);
    const qint64 first = addOrder(c(), State::Received, u"2026-03-01 00:00:00"_s, 450000);
    addLine(c(), first, 2, 3, 450000, u"2026-03-01"_s);
    const qint64 lateOn30 = addOrder(c(), State::Received, u"2026-03-30 23:59:00"_s, 120000);
    const qint64 on31 = addOrder(c(), State::Received, u"2026-03-31 10:00:00"_s, 123456);
    addLine(c(), on31, 3, 1.5, 123456, u"2026-03-31"_s);
    addLine(c(), on31, 1, 2, 200000, u"2026-03-31"_s);
    addOrder(c(), State::Received, u"2026-04-01 00:00:00"_s, 999900);
    // This order and the next are dated inside March, so only their state can keep them out.
    addOrder(c(), State::Concluded, u"2026-03-20 09:30:00"_s, 77700); // not received
    addOrder(c(), State::Quote, u"2026-03-10 11:00:00"_s, 50000);

    TFPedidoConsulta* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), u"Pedido Consulta"_s);
    EXPECT_EQ(screen->DbGridPedido->model()->rowCount(), 0);
    EXPECT_EQ(screen->DbEditTotal->text(), QString());
    EXPECT_EQ(shown(screen->Period->EditDataInicial), QDate::currentDate().addDays(-30).toString(u"dd/MM/yyyy"_s));
    EXPECT_EQ(shown(screen->Period->EditDataFinal), QDate::currentDate().toString(u"dd/MM/yyyy"_s));

    consult(screen->Period, u"01/03/2026"_s, u"31/03/2026"_s);
    const auto number = [](qint64 cod) { return QString::number(cod).rightJustified(5, u'0'); };
    EXPECT_EQ(listed(screen->DbGridPedido), (QStringList{number(first), number(lateOn30), number(on31)}));
    // The total is that of the orders listed.
    EXPECT_EQ(screen->DbEditTotal->text(), u"69,35"_s);
    // The box rounds to two decimals; the raw value must match exactly: 450000 + 120000 + 123456 =
    // 693456, shown as 69,35.
    EXPECT_EQ(screen->QryTotal->field(u"VrToral"_s).asMoney().raw(),
              c().scalar(u"SELECT sum(VrToral) FROM Pedido WHERE Cod IN (?1, ?2, ?3)"_s, {first, lateOn30, on31}).toInt());

    // Rows count from 0, so this is the order of the 31st. Its lines are expected as they were
    // entered, product 3 before product 1.
    clickRow(screen->DbGridPedido, 2);
    EXPECT_EQ(listed(screen->DbGridItens, 1), (QStringList{u"Trena"_s, u"Martelo"_s}));
    EXPECT_EQ(cell(screen->DbGridItens, 0, 0), u"103"_s);
    EXPECT_EQ(cell(screen->DbGridItens, 0, 5), u"12,35"_s);
    EXPECT_FALSE(tab->TbProdutos->isActive()); // the lines' products are read with them
    EXPECT_EQ(cell(screen->DbGridPedido, 2, 2), u"Maria da Silva"_s);
    EXPECT_EQ(cell(screen->DbGridPedido, 2, 4), u"Dinheiro"_s);

    // A period without received orders.
    consult(screen->Period, u"01/05/2026"_s, u"31/05/2026"_s);
    EXPECT_EQ(screen->DbGridPedido->model()->rowCount(), 0);
    EXPECT_EQ(screen->DbEditTotal->text(), QString());
}

TEST_F(PedidoConsultaTest, PeriodoFillsTheDatesAndRunsNothing)
{
    TFPedidoConsulta* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    consult(screen->Period, u"10/01/2024"_s, u"05/03/2025"_s);
    // Each date keeps its own year and takes the chosen month: the first day of 12/2024 and the
    // last day of 12/2025.
    chooseMonth(screen->Period, 12);
    EXPECT_EQ(shown(screen->Period->EditDataInicial), u"01/12/2024"_s);
    EXPECT_EQ(shown(screen->Period->EditDataFinal), u"31/12/2025"_s);
    consult(screen->Period, u"01/01/2028"_s, u"15/01/2028"_s);
    // Added after the search and before the month is chosen, so a search run by that choice would
    // show up as a row. 2028 is a leap year, so the period must reach the 29th.
    salesrows::addOrder(c(), State::Received, u"2028-02-29 15:00:00"_s, 10000);
    chooseMonth(screen->Period, 2);
    EXPECT_EQ(shown(screen->Period->EditDataInicial), u"01/02/2028"_s);
    EXPECT_EQ(shown(screen->Period->EditDataFinal), u"29/02/2028"_s);
    EXPECT_EQ(screen->DbGridPedido->model()->rowCount(), 0); // until "Consultar"
    QTest::mouseClick(screen->Period->ButConsultar, Qt::LeftButton);
    EXPECT_EQ(screen->DbGridPedido->model()->rowCount(), 1);
}

TEST_F(PedidoConsultaTest, ImprimirShowsTheQuoteWithTheSalespersonsFullName)
{
    const qint64 order = salesrows::addOrder(c(), State::Received, u"2026-03-31 10:00:00"_s, 123456);
    salesrows::addLine(c(), order, 3, 1.5, 123456, u"2026-03-31"_s);
    TFPedidoConsulta* screen = openScreen();
    ASSERT_NE(screen, nullptr);

    // Nothing listed: the company's header over empty fields.
    QTest::mouseClick(screen->ButImprimir, Qt::LeftButton);
    ASSERT_EQ(printer.previews.size(), 1u);
    EXPECT_TRUE(printer.previews[0].pages.at(0).texts(u"detail"_s).isEmpty());

    consult(screen->Period, u"01/03/2026"_s, u"31/03/2026"_s);
    QTest::mouseClick(screen->ButImprimir, Qt::LeftButton);
    ASSERT_EQ(printer.previews.size(), 2u);
    const report::Page& page = printer.previews[1].pages.at(0);
    EXPECT_TRUE(page.texts().contains(u"Joana Pereira"_s)) << page.texts().join(u"|"_s).toStdString();
    // Looks for a text equal to the short name, since contains on a string list compares whole
    // entries.
    EXPECT_FALSE(page.texts().contains(u"JOANA"_s));
    EXPECT_TRUE(page.texts(u"detail"_s).contains(u"Trena"_s));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(PedidoConsultaTest, KeysOfTheScreenAndAPeriodWithoutItsDates)
{
    // The digits and colons in the format are copied as they stand, giving today at 10:00.
    salesrows::addOrder(c(), State::Received, QDate::currentDate().toString(u"yyyy-MM-dd 10:00:00"_s), 10000);
    TFPedidoConsulta* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    screen->Period->EditDataFinal->clear();
    QTest::mouseClick(screen->Period->ButConsultar, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{u"Informe a data inicial e a data final do período."_s});
    EXPECT_EQ(QApplication::focusWidget(), screen->Period->EditDataFinal);
    EXPECT_EQ(screen->DbGridPedido->model()->rowCount(), 0);
    screen->Period->EditDataFinal->setDate(QDate::currentDate());
    QTest::mouseClick(screen->Period->ButConsultar, Qt::LeftButton);
    EXPECT_EQ(screen->DbGridPedido->model()->rowCount(), 1); // the last 30 days, today whole

    screen->Period->EditDataInicial->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(screen->Period->EditDataInicial, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen->Period->EditDataFinal);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    flushDeletions();
    EXPECT_EQ(instance("TFPedidoConsulta"), nullptr);
}

} // namespace
