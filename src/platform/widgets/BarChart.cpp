#include "platform/widgets/BarChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalStackedBarSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <cmath>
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
    connect(chart_, &QChart::plotAreaChanged, this, &BarChart::placeFigures);
    rebuild();
}

void BarChart::setTitle(const QString& title)
{
    title_ = title;
    chart_->setTitle(title);
    setAccessibleName(title);
}

void BarChart::setOrientation(Qt::Orientation orientation)
{
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    rebuild();
}

void BarChart::setFiguresOnBars(bool shown)
{
    if (shown == figuresOnBars_)
        return;
    figuresOnBars_ = shown;
    rebuild();
}

void BarChart::setBars(const QList<Bar>& bars)
{
    bars_ = bars;
    rebuild();
}

QString BarChart::figuresText() const
{
    QStringList lines;
    for (const Bar& bar : bars_)
        lines << bar.label + QStringLiteral(": ") + bar.figure;
    return lines.join(u'\n');
}

QStringList BarChart::figuresOnBars() const
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem* item : figures_)
        texts << item->text();
    return texts;
}

void BarChart::rebuild()
{
    chart_->removeAllSeries();
    // A removed axis is the caller's to delete (the chart gives up owning it).
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    qDeleteAll(figures_);
    figures_.clear();

    // A bar set paints all its bars in one colour, so a bar of its own colour
    // goes into a set of that colour, with nothing in the other sets at its
    // place; stacked, each category then shows exactly one bar at full width.
    // The first set, of the chart's own colour, is always there.
    const bool across = orientation_ == Qt::Horizontal;
    series_ = across ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                     : static_cast<QAbstractBarSeries*>(new QStackedBarSeries);
    QList<QBarSet*> sets{new QBarSet(title_)};
    QList<QColor> colours{QColor()};
    // Across, the first bar goes on top: the categories count from the
    // bottom, so they are given last bar first (the category axis's own
    // reversal is not honoured by the stacked series).
    QStringList labels;
    double top = 0;
    for (int i = 0; i < bars_.size(); ++i) {
        const Bar& bar = bars_[categoryOf(i)];
        const double value = std::max(0.0, bar.value);
        qsizetype own = colours.indexOf(bar.colour.isValid() ? bar.colour : QColor());
        if (own < 0) {
            own = sets.size();
            colours << bar.colour;
            auto* set = new QBarSet(title_);
            set->setColor(bar.colour);
            set->setBorderColor(bar.colour);
            for (int before = 0; before < i; ++before)
                *set << 0;
            sets << set;
        }
        for (qsizetype s = 0; s < sets.size(); ++s)
            *sets[s] << (s == own ? value : 0);
        labels << bar.label;
        top = std::max(top, value);
    }
    for (QBarSet* set : sets)
        series_->append(set);
    chart_->addSeries(series_);

    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setTruncateLabels(false);
    chart_->addAxis(categories, across ? Qt::AlignLeft : Qt::AlignBottom);
    series_->attachAxis(categories);
    auto* values = new QValueAxis;
    // Figures at the bars' ends: some room beyond the longest for its own.
    values->setRange(0, (top > 0 ? top : 1) * (figuresOnBars_ ? 1.15 : 1));
    values->applyNiceNumbers();
    // Whole figures on the axis: a small range (an empty chart's 0 to 1)
    // gets one mark a unit, never the fractions that would all print as 0
    // and 1.
    const double step = values->tickCount() > 1 ? (values->max() - values->min()) / (values->tickCount() - 1) : 1;
    if (step != std::floor(step)) {
        const double units = std::max(1.0, std::ceil(values->max()));
        if (units <= 10) {
            values->setRange(0, units);
            values->setTickCount(int(units) + 1);
        }
    }
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart_->addAxis(values, across ? Qt::AlignBottom : Qt::AlignLeft);
    series_->attachAxis(values);
    // Many bars: smaller labels, so that each fits beside its bar.
    QFont small = categories->labelsFont();
    small.setPointSizeF(bars_.size() > 16 ? 7 : 8.5);
    categories->setLabelsFont(small);

    // The series' own labels would print the value in a general number form
    // ("1.234,5"), not the figure as the caller formats it: so the figures
    // are text items of the chart, kept at the bars' ends.
    if (figuresOnBars_) {
        for (const Bar& bar : bars_) {
            auto* item = new QGraphicsSimpleTextItem(bar.figure, chart_);
            item->setFont(small);
            item->setZValue(chart_->zValue() + 10);
            figures_ << item;
        }
    }
    placeFigures();

    const QString described = figuresText();
    setToolTip(described);
    setAccessibleDescription(described);
}

int BarChart::categoryOf(int bar) const
{
    return orientation_ == Qt::Horizontal ? int(bars_.size()) - 1 - bar : bar;
}

void BarChart::placeFigures()
{
    const QRectF plot = chart_->plotArea();
    const bool across = orientation_ == Qt::Horizontal;
    for (int i = 0; i < figures_.size(); ++i) {
        const double value = std::max(0.0, bars_[i].value);
        const int at = categoryOf(i);
        const QPointF end = chart_->mapToPosition(across ? QPointF(value, at) : QPointF(at, value), series_);
        QGraphicsSimpleTextItem* item = figures_[i];
        const QRectF box = item->boundingRect();
        QPointF place;
        if (across) {
            // Beside the bar's end, or inside it where the plot ends first.
            place = QPointF(end.x() + 3, end.y() - box.height() / 2);
            if (place.x() + box.width() > plot.right())
                place.setX(end.x() - box.width() - 3);
        } else {
            // Above the bar, or just inside its top where the plot ends first.
            place = QPointF(end.x() - box.width() / 2, end.y() - box.height() - 2);
            if (place.y() < plot.top())
                place.setY(end.y() + 2);
        }
        item->setPos(place);
    }
}

} // namespace widgets
