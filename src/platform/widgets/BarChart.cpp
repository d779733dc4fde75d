#include "platform/widgets/BarChart.h"

#include <QBarCategoryAxis>
#include <QHorizontalBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace widgets {

BarChart::BarChart(QWidget* parent)
    : QWidget(parent), chart_(new QChart), view_(new QChartView(chart_, this))
{
    chart_->legend()->hide();
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setMargins(QMargins(4, 4, 4, 4));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setBars({});
}

void BarChart::setTitle(const QString& title)
{
    title_ = title;
    chart_->setTitle(title);
    setAccessibleName(title);
    setAccessibleDescription(figuresText());
}

void BarChart::setBars(const QList<Bar>& bars)
{
    bars_ = bars;
    chart_->removeAllSeries();
    for (QAbstractAxis* axis : chart_->axes())
        chart_->removeAxis(axis);

    auto* set = new QBarSet(title_);
    QStringList labels;
    double top = 0;
    for (const Bar& bar : bars) {
        *set << bar.value;
        labels << bar.label;
        top = std::max(top, bar.value);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    chart_->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setTruncateLabels(false);
    categories->setReverse(true); // the first on top
    chart_->addAxis(categories, Qt::AlignLeft);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    values->setRange(0, top > 0 ? top : 1);
    values->applyNiceNumbers();
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart_->addAxis(values, Qt::AlignBottom);
    series->attachAxis(values);
    // Many bars: smaller labels, so that each fits beside its bar.
    QFont small = categories->labelsFont();
    small.setPointSizeF(bars.size() > 16 ? 7 : 8.5);
    categories->setLabelsFont(small);

    setAccessibleDescription(figuresText());
}

QString BarChart::figuresText() const
{
    QStringList lines;
    for (const Bar& bar : bars_)
        lines << bar.label + QStringLiteral(": ") + bar.valueText;
    return lines.join(u'\n');
}

} // namespace widgets
