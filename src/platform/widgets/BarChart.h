#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QChart;
class QChartView;

namespace widgets {

// A bar chart of one series of amounts (Qt Charts), each bar with its label
// and the text its value is shown with. The bars lie across, the first on
// top, so that a month of days keeps every label readable. The same figures are given as text
// for assistive technology: the accessible description lists every bar as
// "label: value", and so does figuresText().
class BarChart : public QWidget
{
    Q_OBJECT

public:
    struct Bar
    {
        QString label;
        double value = 0;
        QString valueText;
    };

    explicit BarChart(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setBars(const QList<Bar>& bars);
    const QList<Bar>& bars() const { return bars_; }
    QString figuresText() const;

private:
    QChart* chart_;
    QChartView* view_;
    QString title_;
    QList<Bar> bars_;
};

} // namespace widgets
