#include "platform/widgets/BarChart.h"

#include <QBarSet>
#include <QChartView>
#include <QHorizontalBarSeries>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(BarChart, DrawsTheBarsAndTellsTheirFiguresAsText)
{
    widgets::BarChart chart;
    chart.setTitle(u"Vendas por dia"_s);
    chart.setBars({{u"01/03"_s, 0, u"0,00"_s}, {u"02/03"_s, 1234.5, u"1.234,50"_s}, {u"03/03"_s, 10, u"10,00"_s}});
    EXPECT_EQ(chart.accessibleName(), u"Vendas por dia"_s);
    EXPECT_EQ(chart.accessibleDescription(), u"01/03: 0,00\n02/03: 1.234,50\n03/03: 10,00"_s);
    EXPECT_EQ(chart.figuresText(), chart.accessibleDescription());

    auto* view = chart.findChild<QChartView*>();
    ASSERT_NE(view, nullptr);
    const QList<QAbstractSeries*> series = view->chart()->series();
    ASSERT_EQ(series.size(), 1);
    QBarSet* set = static_cast<QHorizontalBarSeries*>(series[0])->barSets().at(0);
    ASSERT_EQ(set->count(), 3);
    EXPECT_DOUBLE_EQ(set->at(1), 1234.5);

    // New figures replace the old ones.
    chart.setBars({});
    EXPECT_EQ(view->chart()->series().size(), 1);
    EXPECT_EQ(static_cast<QHorizontalBarSeries*>(view->chart()->series()[0])->barSets().at(0)->count(), 0);
    EXPECT_EQ(chart.accessibleDescription(), QString());
}
