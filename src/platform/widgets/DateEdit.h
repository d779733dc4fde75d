#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace widgets {

class AccessibleNamer;
class CalendarPopup;

// A date typed as dd/mm/aaaa into a mask, or picked from a calendar that
// drops down from its button or with Alt+Down. Empty text is no date. The
// text is checked when the edit is left: one that is not a date shows an
// error ("'31/02/2026' não é uma data válida.") and the focus stays.
class DateEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date shown; invalid when the edit is empty or not a date.
    QDate date() const;
    // An invalid date empties the edit.
    void setDate(const QDate& date);
    bool isEmpty() const;

    void showCalendar();
    QCalendarWidget* calendar();
    bool isCalendarVisible() const;

signals:
    // The operator's date was taken: the edit was left with a new date, or
    // one was picked from the calendar.
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // Before the operator changes the date: false refuses the change.
    virtual bool beginChange() { return true; }
    // After the operator changed the text.
    virtual void changed();
    // Takes what the operator typed; throws db::DataError when it is not a
    // date, the edit keeping its text.
    virtual void commit();
    // The date of the text: invalid when empty; throws db::DataError when
    // the text is not a date.
    QDate checkedDate() const;

    AccessibleNamer* namer() const { return namer_; }

private:
    CalendarPopup* popup();
    void picked(const QDate& date);

    CalendarPopup* popup_ = nullptr;
    AccessibleNamer* namer_;
    bool changed_ = false;
};

} // namespace widgets
