// The small bar chart: heights in proportion to the largest amount, each
// figure written above its bar, and the figures as the chart's text for
// assistive technology; and the centred panels of a screen's status bar.
#include "platform/widgets/BarChart.h"
#include "platform/widgets/StatusPanels.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using widgets::BarChart;

namespace {

// The height of the painted bar of the given colour in a column of the
// chart's picture.
int paintedHeight(const QImage& image, int x, QRgb colour)
{
    int height = 0;
    for (int y = 0; y < image.height(); ++y)
        height += image.pixel(x, y) == colour;
    return height;
}

TEST(BarChart, BarsInProportionAndTheirFiguresAsText)
{
    BarChart chart;
    chart.resize(300, 140);
    const QColor colour(0x20, 0x60, 0xc0);
    chart.setBars({{u"Vencido"_s, 0, u"0,00"_s, colour}, {u"01 a 07"_s, 50, u"50,00"_s, colour},
                   {u"08 a 14"_s, 100, u"100,00"_s, colour}});
    EXPECT_EQ(chart.text(), u"Vencido: 0,00; 01 a 07: 50,00; 08 a 14: 100,00"_s);
    EXPECT_EQ(chart.accessibleDescription(), chart.text());
    EXPECT_EQ(chart.toolTip(), chart.text());

    const QImage picture = chart.grab().toImage();
    const int slot = (300 - 8) / 3;
    const int none = paintedHeight(picture, 4 + slot / 2, colour.rgb());
    const int half = paintedHeight(picture, 4 + slot + slot / 2, colour.rgb());
    const int full = paintedHeight(picture, 4 + 2 * slot + slot / 2, colour.rgb());
    EXPECT_EQ(none, 0);
    EXPECT_GT(full, 20);
    EXPECT_NEAR(half, full / 2, 1);

    // Nothing to show: nothing drawn, nothing said.
    chart.setBars({});
    EXPECT_TRUE(chart.text().isEmpty());
    EXPECT_FALSE(chart.grab().isNull());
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
