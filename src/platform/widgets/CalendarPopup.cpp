/*
 * Drops a Qt calendar down under another widget and reports the day picked in it. popup() sets the
 * date, sizes the frame, finds a place for it on the screen and only then shows it. A click and
 * the keyboard's activation share one handler, which hides the frame before it emits picked, so
 * receivers run with the calendar already closed.
 */
#include "platform/widgets/CalendarPopup.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace widgets {

CalendarPopup::CalendarPopup(QWidget* parent)
    : QFrame(parent, Qt::Popup), calendar_(new QCalendarWidget(this))
{
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(calendar_);
    calendar_->setObjectName(QStringLiteral("calendario"));
    calendar_->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setGridVisible(true);
    calendar_->setAccessibleName(QStringLiteral("Calendário"));
    auto pick = [this](const QDate& date) {
        hide();
        emit picked(date);
    };
    connect(calendar_, &QCalendarWidget::clicked, this, pick);
    connect(calendar_, &QCalendarWidget::activated, this, pick);
}

void CalendarPopup::popup(QWidget* under, const QDate& date)
{
    calendar_->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    // Must come before the placing below, which uses height() and width().
    adjustSize();
    QPoint at = under->mapToGlobal(QPoint(0, under->height()));
    if (const QScreen* screen = under->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + height() > area.bottom())
            at.setY(under->mapToGlobal(QPoint(0, 0)).y() - height());
        // The inner max keeps clamp's bounds in order when the calendar is wider than the screen;
        // it then starts at the left edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    move(at);
    show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

} // namespace widgets
