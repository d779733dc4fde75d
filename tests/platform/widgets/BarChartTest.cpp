// The bar chart: its bars in the chart's series, lengths in proportion to the
// largest amount, a bar of its own colour, each figure written at its bar,
// and the figures as the chart's text for assistive technology; and the
// centred panels of a screen's status bar.
#include "platform/widgets/BarChart.h"
#include "platform/widgets/StatusPanels.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QImage>
#include <QLabel>

#include <QValueAxis>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using widgets::BarChart;

namespace {

QChartView* viewOf(const BarChart& chart)
{
    return chart.findChild<QChartView*>();
}

QAbstractBarSeries* seriesOf(const BarChart& chart)
{
    const QList<QAbstractSeries*> series = viewOf(chart)->chart()->series();
    return series.size() == 1 ? qobject_cast<QAbstractBarSeries*>(series[0]) : nullptr;
}

// Where the middle of the category'th bar stands, in the view's picture.
int columnOf(const BarChart& chart, int category)
{
    QChartView* view = viewOf(chart);
    const QPointF base = view->chart()->mapToPosition(QPointF(category, 0), seriesOf(chart));
    return view->mapFromScene(view->chart()->mapToScene(base)).x();
}

// The height of the painted bar of the given colour in a column of the
// chart's picture.
int paintedHeight(const QImage& image, int x, QRgb colour)
{
    int height = 0;
    for (int y = 0; y < image.height(); ++y)
        height += image.pixel(x, y) == colour;
    return height;
}

TEST(BarChart, DrawsTheBarsAndTellsTheirFiguresAsText)
{
    BarChart chart;
    chart.setTitle(u"Vendas por dia"_s);
    chart.setBars({{u"01/03"_s, 0, u"0,00"_s, {}}, {u"02/03"_s, 1234.5, u"1.234,50"_s, {}}, {u"03/03"_s, 10, u"10,00"_s, {}}});
    EXPECT_EQ(chart.accessibleName(), u"Vendas por dia"_s);
    EXPECT_EQ(chart.accessibleDescription(), u"01/03: 0,00\n02/03: 1.234,50\n03/03: 10,00"_s);
    EXPECT_EQ(chart.figuresText(), chart.accessibleDescription());
    EXPECT_EQ(chart.toolTip(), chart.figuresText());
    EXPECT_TRUE(chart.figuresOnBars().isEmpty());

    ASSERT_NE(viewOf(chart), nullptr);
    QAbstractBarSeries* series = seriesOf(chart);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->type(), QAbstractSeries::SeriesTypeHorizontalStackedBar);
    ASSERT_EQ(series->count(), 1); // no bar of its own colour: one set
    QBarSet* set = series->barSets().at(0);
    ASSERT_EQ(set->count(), 3);
    EXPECT_DOUBLE_EQ(set->at(1), 1234.5);
    // Across, the first day on top: the categories count from the bottom.
    const QList<QAbstractAxis*> axes = viewOf(chart)->chart()->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    EXPECT_EQ(static_cast<QBarCategoryAxis*>(axes[0])->categories(), (QStringList{u"03/03"_s, u"02/03"_s, u"01/03"_s}));
    EXPECT_DOUBLE_EQ(set->at(0), 10);

    // New figures replace the old ones.
    chart.setBars({});
    ASSERT_EQ(viewOf(chart)->chart()->series().size(), 1);
    EXPECT_EQ(seriesOf(chart)->barSets().at(0)->count(), 0);
    EXPECT_EQ(chart.accessibleDescription(), QString());
}

// The figures along the value axis, as the chart prints them: never the
// same figure twice ("0 0 0 1 1 1" on an empty chart).
TEST(BarChart, TheValueAxisNeverRepeatsAFigure)
{
    const QList<QList<double>> cases{{}, {0}, {0.4}, {3}, {7}, {12}, {1234.5}};
    for (const QList<double>& values : cases) {
        BarChart chart;
        QList<BarChart::Bar> bars;
        for (double v : values)
            bars.append({u"01/03"_s, v, QString::number(v), {}});
        chart.setBars(bars);
        const QList<QAbstractAxis*> axes = viewOf(chart)->chart()->axes(Qt::Horizontal);
        ASSERT_EQ(axes.size(), 1);
        auto* axis = qobject_cast<QValueAxis*>(axes[0]);
        ASSERT_NE(axis, nullptr);
        QStringList printed;
        const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
        for (int i = 0; i < axis->tickCount(); ++i)
            printed << QString::asprintf(axis->labelFormat().toLatin1().constData(), axis->min() + i * step);
        SCOPED_TRACE(printed.join(u' ').toStdString());
        EXPECT_EQ(printed.removeDuplicates(), 0);
        EXPECT_GE(axis->max(), values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end()));
    }
}

TEST(BarChart, BarsInProportionAndTheirFiguresAsText)
{
    BarChart chart;
    chart.setOrientation(Qt::Vertical);
    chart.setFiguresOnBars(true);
    chart.resize(300, 140);
    const QColor colour(0x20, 0x60, 0xc0);
    chart.setBars({{u"Vencido"_s, 0, u"0,00"_s, colour}, {u"01 a 07"_s, 50, u"50,00"_s, colour},
                   {u"08 a 14"_s, 100, u"100,00"_s, colour}});
    EXPECT_EQ(chart.figuresText(), u"Vencido: 0,00\n01 a 07: 50,00\n08 a 14: 100,00"_s);
    EXPECT_EQ(chart.accessibleDescription(), chart.figuresText());
    EXPECT_EQ(chart.toolTip(), chart.figuresText());
    EXPECT_EQ(chart.figuresOnBars(), (QStringList{u"0,00"_s, u"50,00"_s, u"100,00"_s}));
    EXPECT_EQ(seriesOf(chart)->type(), QAbstractSeries::SeriesTypeStackedBar);

    chart.show();
    const QImage picture = viewOf(chart)->grab().toImage();
    const int none = paintedHeight(picture, columnOf(chart, 0), colour.rgb());
    const int half = paintedHeight(picture, columnOf(chart, 1), colour.rgb());
    const int full = paintedHeight(picture, columnOf(chart, 2), colour.rgb());
    EXPECT_EQ(none, 0);
    EXPECT_GT(full, 20);
    EXPECT_NEAR(half, full / 2, 1);

    // Nothing to show: nothing drawn, nothing said.
    chart.setBars({});
    EXPECT_TRUE(chart.figuresText().isEmpty());
    EXPECT_TRUE(chart.figuresOnBars().isEmpty());
    EXPECT_FALSE(chart.grab().isNull());
}

TEST(BarChart, ABarOfItsOwnColourBesideTheOthers)
{
    BarChart chart;
    chart.setOrientation(Qt::Vertical);
    chart.resize(300, 160);
    const QColor overdue(0xc0, 0x20, 0x20);
    chart.setBars({{u"Vencido"_s, 80, u"80,00"_s, overdue}, {u"01 a 07"_s, 80, u"80,00"_s, {}},
                   {u"08 a 14"_s, -5, u"-5,00"_s, {}}});
    QAbstractBarSeries* series = seriesOf(chart);
    ASSERT_EQ(series->count(), 2);
    // Each bar in exactly one set; a negative amount counts as nothing.
    QBarSet* own = series->barSets().at(0);
    QBarSet* red = series->barSets().at(1);
    EXPECT_EQ(red->color(), overdue);
    EXPECT_EQ((QList<double>{own->at(0), own->at(1), own->at(2)}), (QList<double>{0, 80, 0}));
    EXPECT_EQ((QList<double>{red->at(0), red->at(1), red->at(2)}), (QList<double>{80, 0, 0}));

    chart.show();
    const QImage picture = viewOf(chart)->grab().toImage();
    EXPECT_GT(paintedHeight(picture, columnOf(chart, 0), overdue.rgb()), 20);
    EXPECT_EQ(paintedHeight(picture, columnOf(chart, 1), overdue.rgb()), 0);
}

TEST(StatusPanels, CentredTextsOfEqualWidth)
{
    widgets::StatusPanels bar({u"Agenda Pagtos"_s, QString()});
    bar.resize(600, 24);
    bar.show();
    EXPECT_EQ(bar.text(0), u"Agenda Pagtos"_s);
    bar.setText(1, u"Fevereiro de 2028"_s);
    EXPECT_EQ(bar.text(1), u"Fevereiro de 2028"_s);
    EXPECT_EQ(bar.text(2), QString());
    ASSERT_NE(bar.panel(1), nullptr);
    EXPECT_EQ(bar.panel(1)->alignment(), Qt::AlignCenter);
    EXPECT_NEAR(bar.panel(0)->width(), bar.panel(1)->width(), 2);
}

} // namespace
