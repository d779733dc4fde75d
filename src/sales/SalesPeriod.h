#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {
class Dataset;
} // namespace db

// A period of the sales consultations: from its first day to its last,
// both whole. An order concluded at any moment of the last day is inside,
// one stamped at midnight starting the next day is not. The dates are
// compared as the file holds them, "YYYY-MM-DD HH:MM:SS".
class SalesPeriod
{
public:
    SalesPeriod() = default;
    SalesPeriod(const QDate& first, const QDate& last) : first_(first), last_(last) {}

    // The last 30 days up to today, as the consultations open with.
    static SalesPeriod lastDays(const QDate& today);
    // "Periodo": the month (1 to 12) from its first day in the year of the
    // initial date to its last day in the year of the final date; February
    // ends on the 29th when that year is a leap year, December on the 31st.
    static SalesPeriod ofMonth(int month, const QDate& initial, const QDate& final);
    // "Janeiro" to "Dezembro", in order.
    static const QStringList& monthNames();

    const QDate& first() const { return first_; }
    const QDate& last() const { return last_; }
    // A final day before the first gives a period with nothing in it.
    bool isValid() const { return first_.isValid() && last_.isValid(); }
    bool isEmpty() const { return !isValid() || last_ < first_; }
    // Periods longer than two months are shown month by month.
    bool spansMonths() const;

    // The first instant inside and the first instant after.
    QDateTime start() const { return QDateTime(first_, QTime(0, 0)); }
    QDateTime end() const { return QDateTime(last_.addDays(1), QTime(0, 0)); }
    bool contains(const QDateTime& moment) const { return moment >= start() && moment < end(); }

    // "column >= :Inicio AND column < :DiaSeguinte", with bind() giving the
    // two values.
    static QString condition(const QString& column);
    void bind(db::Dataset& dataset) const;

private:
    QDate first_;
    QDate last_;
};
