#pragma once

#include <QDate>
#include <QFrame>

class QCalendarWidget;

namespace widgets {

// A month calendar that drops down under an edit: weeks start on Sunday,
// day and month names in Brazilian Portuguese. Clicking a day, or Enter,
// picks it and closes; Esc closes.
class CalendarPopup : public QFrame
{
    Q_OBJECT

public:
    explicit CalendarPopup(QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return calendar_; }
    // Opens under the widget at the date (today when the date is invalid).
    void popup(QWidget* under, const QDate& date);

signals:
    void picked(const QDate& date);

private:
    QCalendarWidget* calendar_;
};

} // namespace widgets
