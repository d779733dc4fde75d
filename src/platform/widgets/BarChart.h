#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QAbstractBarSeries;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;

namespace widgets {

// A bar chart of one row of amounts (Qt Charts), each bar with its label and
// the figure its value is shown with. By default the bars lie across, the
// first on top, so that a month of days keeps every label readable; standing
// up suits a few bars side by side. A bar may have its own colour (an overdue
// amount, say). The figures are also the chart's text, "label: figure" one
// bar a line, given as tool tip and accessible description, so that a reader
// of the screen hears what the bars show.
class BarChart : public QWidget
{
    Q_OBJECT

public:
    struct Bar
    {
        QString label;    // "01/03", "01 a 07/02"
        double value = 0; // the length; below 0 counts as 0
        QString figure;   // the value as shown ("1.234,50")
        QColor colour;    // invalid: the chart's own colour
    };

    explicit BarChart(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Qt::Horizontal: bars across, the first on top; Qt::Vertical: bars
    // standing, the first on the left.
    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const { return orientation_; }
    // Each bar's figure written at its end.
    void setFiguresOnBars(bool shown);
    void setBars(const QList<Bar>& bars);
    const QList<Bar>& bars() const { return bars_; }
    // "label: figure", one bar a line.
    QString figuresText() const;
    // The figures written at the bars' ends, in the bars' order (empty
    // unless setFiguresOnBars).
    QStringList figuresOnBars() const;

private:
    void rebuild();
    void placeFigures();
    // The category (0 at the axis's start) the given bar stands in.
    int categoryOf(int bar) const;

    QChart* chart_;
    QChartView* view_;
    QAbstractBarSeries* series_ = nullptr;
    QList<QGraphicsSimpleTextItem*> figures_;
    QString title_;
    Qt::Orientation orientation_ = Qt::Horizontal;
    bool figuresOnBars_ = false;
    QList<Bar> bars_;
};

} // namespace widgets
