/*
 * Builds the due-date periods of a consultation from a month, a year or two typed dates, and words
 * them for the screen. The factories set the dates and the marks that caption() and weeks() branch
 * on.
 */
#include "payables/PagtoPeriod.h"

#include "platform/db/values/Formats.h"

using namespace Qt::StringLiterals;

namespace payables {

const QStringList& DuePeriod::monthChoices()
{
    static const QStringList choices = QStringList{u"Geral"_s} + db::monthNames();
    return choices;
}

DuePeriod DuePeriod::ofChoice(int year, int choice)
{
    // Returned as it is for a bad choice: both dates stay null, so isValid() is false.
    DuePeriod p;
    if (choice < 0 || choice > 12 || !QDate(year, 1, 1).isValid())
        return p;
    if (choice == 0) {
        p.first_ = QDate(year, 1, 1);
        p.last_ = QDate(year, 12, 31);
        p.year_ = true;
        return p;
    }
    p.first_ = QDate(year, choice, 1);
    // The month's own length: 28 or 29 days for February by the year.
    p.last_ = QDate(year, choice, p.first_.daysInMonth());
    p.month_ = choice;
    return p;
}

// Leaves month_ at 0 and year_ false, so even 01/01 to 31/12 is captioned as two dates and has no
// weeks.
DuePeriod DuePeriod::between(const QDate& first, const QDate& last)
{
    DuePeriod p;
    p.first_ = first;
    p.last_ = last;
    return p;
}

QString DuePeriod::caption() const
{
    if (!isValid())
        return {};
    if (year_)
        return u"Ano de %1"_s.arg(first_.year());
    if (month_ > 0)
        return u"%1 de %2"_s.arg(monthChoices().at(month_)).arg(first_.year());
    return db::dateText(first_) + u"  à  "_s + db::dateText(last_);
}

QList<DuePeriod> DuePeriod::weeks() const
{
    QList<DuePeriod> list;
    if (month_ == 0)
        return list;
    // In February 2028 the fifth start is the 29th, and std::min cuts its end from 06/03 to 29/02;
    // a month of 28 days stops after four.
    for (QDate start = first_; start <= last_; start = start.addDays(7))
        list.append(between(start, std::min(start.addDays(6), last_)));
    return list;
}

QString statusText(Status status)
{
    switch (status) {
    case Status::All: return u"Todos"_s;
    case Status::Paid: return u"Pagas"_s;
    case Status::Pending: return u"Pendentes"_s;
    }
    return {};
}

} // namespace payables
