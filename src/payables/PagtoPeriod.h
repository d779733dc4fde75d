#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace payables {

// Which instalments of a period a consultation lists.
enum class Status { All, Paid, Pending };

// The due dates a consultation of the instalments covers: a month or a
// whole year of a year field, or two typed dates. Both limits are included,
// and the last day wholly (an instalment due at any hour of it).
class DuePeriod
{
public:
    // The choices of a month list, in order: "Geral" (the whole year), then
    // "Janeiro" to "Dezembro".
    static const QStringList& monthChoices();

    // Choice 0 is the year, 1 to 12 the months of year; any other choice
    // gives an invalid period.
    static DuePeriod ofChoice(int year, int choice);
    static DuePeriod between(const QDate& first, const QDate& last);

    bool isValid() const { return first_.isValid() && last_.isValid(); }
    const QDate& first() const { return first_; }
    const QDate& last() const { return last_; }
    // The first moment after the period: what DataVcto must be before.
    QDate end() const { return last_.addDays(1); }
    // 1 to 12 for a month; 0 for a year or dates.
    int month() const { return month_; }
    bool contains(const QDate& date) const { return date >= first_ && date <= last_; }
    // An initial date after the final one: nothing falls due in it.
    bool isEmpty() const { return first_ > last_; }

    // How the period reads on the screen and the printout: "Fevereiro de
    // 2028", "Ano de 2028", or "01/01/2028  à  31/03/2028".
    QString caption() const;

    // The weeks of a month period, seven days each from the 1st (1 to 7,
    // 8 to 14, ...), the days from the 29th to the month's end making a
    // fifth; none for a year or dates.
    QList<DuePeriod> weeks() const;

private:
    QDate first_;
    QDate last_;
    int month_ = 0;
    bool year_ = false;
};

// The words of a status in the screens' filter.
QString statusText(Status status);

} // namespace payables
