/*
 * Works out the date ranges of the sales consultations and turns them into an SQL condition with
 * its two parameters.
 */
#include "sales/SalesPeriod.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Formats.h"

using namespace Qt::StringLiterals;

SalesPeriod SalesPeriod::lastDays(const QDate& today)
{
    return {today.addDays(-30), today};
}

SalesPeriod SalesPeriod::ofMonth(int month, const QDate& initial, const QDate& final)
{
    // Without a usable month or dates the two dates stand as given, so month 0 changes nothing.
    if (month < 1 || month > 12 || !initial.isValid() || !final.isValid())
        return {initial, final};
    const QDate last(final.year(), month, 1);
    return {QDate(initial.year(), month, 1), QDate(final.year(), month, last.daysInMonth())};
}

const QStringList& SalesPeriod::monthNames()
{
    return db::monthNames();
}

bool SalesPeriod::spansMonths() const
{
    // From 15 January, 14 March still counts days; 15 March counts months.
    return !isEmpty() && last_ >= first_.addMonths(2);
}

QString SalesPeriod::condition(const QString& column)
{
    return u"%1 >= :Inicio AND %1 < :DiaSeguinte"_s.arg(column);
}

void SalesPeriod::bind(db::Dataset& dataset) const
{
    dataset.setParam(u"Inicio"_s, start());
    dataset.setParam(u"DiaSeguinte"_s, end());
}
