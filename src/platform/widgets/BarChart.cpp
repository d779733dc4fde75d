#include "platform/widgets/BarChart.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace widgets {

BarChart::BarChart(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BarChart::setBars(const QList<Bar>& bars)
{
    bars_ = bars;
    const QString described = text();
    setToolTip(described);
    setAccessibleDescription(described);
    update();
}

QString BarChart::text() const
{
    QStringList parts;
    for (const Bar& bar : bars_)
        parts << bar.label + QStringLiteral(": ") + bar.figure;
    return parts.join(QStringLiteral("; "));
}

QSize BarChart::sizeHint() const
{
    return QSize(std::max<int>(1, int(bars_.size())) * 90, fontMetrics().height() * 2 + 60);
}

QSize BarChart::minimumSizeHint() const
{
    return QSize(std::max<int>(1, int(bars_.size())) * 60, fontMetrics().height() * 2 + 30);
}

void BarChart::paintEvent(QPaintEvent*)
{
    if (bars_.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const QRect area = rect().adjusted(4, 2, -4, -2);
    const int slot = area.width() / int(bars_.size());
    const int barTop = area.top() + line + 2;       // room for the figure
    const int barBottom = area.bottom() - line - 2; // room for the label
    const int tallest = std::max(1, barBottom - barTop);
    double largest = 0;
    for (const Bar& bar : bars_)
        largest = std::max(largest, bar.value);

    for (int i = 0; i < bars_.size(); ++i) {
        const Bar& bar = bars_[i];
        const int left = area.left() + i * slot;
        const int height = largest > 0 ? int(tallest * std::max(0.0, bar.value) / largest + 0.5) : 0;
        const int barWidth = std::max(8, slot * 3 / 5);
        const QRect column(left + (slot - barWidth) / 2, barBottom - height, barWidth, height);
        painter.fillRect(column, bar.colour.isValid() ? bar.colour : palette().color(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawLine(left + 2, barBottom, left + slot - 2, barBottom);
        painter.drawText(QRect(left, column.top() - line - 1, slot, line), Qt::AlignCenter, bar.figure);
        painter.drawText(QRect(left, barBottom + 2, slot, line), Qt::AlignCenter, bar.label);
    }
}

} // namespace widgets
