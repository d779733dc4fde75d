#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace widgets {

// A small bar chart of a few amounts side by side: each bar with its label
// below and its figure above, heights in proportion to the largest. The
// figures are also the chart's text (tool tip and accessible description,
// "label: figure" joined by "; "), so that a reader of the screen hears
// what the bars show.
class BarChart : public QWidget
{
    Q_OBJECT

public:
    struct Bar
    {
        QString label;     // "01 a 07"
        double value = 0;  // the height; below 0 counts as 0
        QString figure;    // the value as shown ("1.234,50")
        QColor colour;     // invalid: the palette's highlight
    };

    explicit BarChart(QWidget* parent = nullptr);

    void setBars(const QList<Bar>& bars);
    const QList<Bar>& bars() const { return bars_; }
    // "label: figure; label: figure".
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Bar> bars_;
};

} // namespace widgets
