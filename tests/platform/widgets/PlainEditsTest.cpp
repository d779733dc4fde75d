#include "WidgetFixture.h"

#include "platform/db/dataset/Field.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/SpinEdit.h"

#include <QCalendarWidget>
#include <QTableView>

using namespace Qt::StringLiterals;
using db::DatasetState;

namespace {

class PlainEditsTest : public WidgetTest
{
};

// A date is checked when the edit is left: a day that does not exist is
// refused with the focus kept; empty text is no date.
TEST_F(PlainEditsTest, DateEditChecksTheDateWhenLeft)
{
    auto* date = add(new widgets::DateEdit);
    show();
    const struct
    {
        QString typed;
        QString error;
        QDate date;
    } cases[] = {
        {u"31022026"_s, u"'31/02/2026' não é uma data válida."_s, {}},
        {u"29022028"_s, {}, QDate(2028, 2, 29)},
        {u"1012"_s, u"'10/12/____' não é uma data válida."_s, {}},
        {QString(), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        messages.clear();
        date->clear();
        typeInto(date, c.typed);
        leave();
        EXPECT_EQ(errors(), c.error);
        EXPECT_EQ(date->hasFocus(), !c.error.isEmpty());
        EXPECT_EQ(date->date(), c.date);
        leave(); // the refused text stays until it is mended
        leave();
        date->clear();
        leave();
    }
    date->setDate(QDate(2026, 12, 20));
    EXPECT_EQ(date->text(), u"20/12/2026"_s);
}

// Alt+Down drops a calendar whose weeks start on Sunday, in Portuguese;
// Enter in it picks the date.
TEST_F(PlainEditsTest, CalendarPicksADate)
{
    auto* date = add(new widgets::DateEdit);
    show();
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(date->isCalendarVisible());
    QCalendarWidget* calendar = date->calendar();
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(calendar->locale().monthName(3), u"março"_s);
    EXPECT_EQ(calendar->locale().dayName(1, QLocale::ShortFormat), u"seg."_s);

    calendar->setSelectedDate(QDate(2026, 3, 9));
    QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Return);
    EXPECT_FALSE(date->isCalendarVisible());
    EXPECT_EQ(date->date(), QDate(2026, 3, 9));
}

// A bound date edit writes its date; a date picked puts the row into edit.
TEST_F(PlainEditsTest, DbDateEditWritesTheField)
{
    auto* date = add(new widgets::DbDateEdit(&dsItens, u"Data"_s));
    show();
    EXPECT_EQ(date->text(), u"10/01/2026"_s);
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
    date->calendar()->setSelectedDate(QDate(2026, 1, 31));
    QTest::keyClick(date->calendar()->findChild<QTableView*>(), Qt::Key_Return);
    EXPECT_EQ(itens.state(), DatasetState::Edit);
    EXPECT_EQ(itens.field(u"Data"_s).asDate(), QDate(2026, 1, 31));

    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    leave();
    itens.post();
    EXPECT_EQ(sql(u"SELECT Data FROM Itens WHERE Cod = 1"_s), u"NULL"_s);
}

// Numbers are typed the Brazilian way and shown in the display format
// without the focus; a text that is not a number is refused.
TEST_F(PlainEditsTest, CalcEditReadsBrazilianNumbers)
{
    auto* calc = add(new widgets::CalcEdit);
    show();
    EXPECT_EQ(calc->text(), u"0,00"_s);
    const struct
    {
        QString typed;
        double value;
        qint64 moneyRaw;
        QString shown;
        QString error;
    } cases[] = {
        {u"1.234,56"_s, 1234.56, 12345600, u"1.234,56"_s, {}},
        {u"-7,5"_s, -7.5, -75000, u"-7,50"_s, {}},
        {u"0,12345"_s, 0.12345, 1234, u"0,12"_s, {}},
        {u"12a"_s, 0.12345, 1234, u"12a"_s, u"'12a' não é um valor válido."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        messages.clear();
        calc->setFocus(Qt::TabFocusReason);
        calc->selectAll();
        QTest::keyClicks(calc, c.typed);
        leave();
        EXPECT_EQ(errors(), c.error);
        EXPECT_DOUBLE_EQ(calc->value(), c.value);
        EXPECT_EQ(calc->money().raw(), c.moneyRaw);
        EXPECT_EQ(calc->text(), c.shown);
    }
    calc->setMoney(db::Money::fromRaw(5));
    EXPECT_EQ(calc->text(), u"0,0005"_s); // still in the edit
    leave();
    EXPECT_EQ(calc->text(), u"0,00"_s);
    EXPECT_EQ(calc->money().raw(), 5);
}

TEST_F(PlainEditsTest, SpinEditTakesAnyWholeNumber)
{
    auto* spin = add(new widgets::SpinEdit);
    show();
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, u"-12000"_s);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->value(), -11999);
    EXPECT_EQ(spin->text(), u"-11999"_s);
    EXPECT_EQ(spin->accessibleName(), u"Número"_s);
}

} // namespace
