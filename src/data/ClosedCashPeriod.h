#pragma once

#include <QDate>

#include <optional>

namespace db {
class Connection;
}

namespace data {

// A cash period that a closing ended (a CaixaFech row with Ativo false and
// its closing date): its number, its first and last days (no first day for
// a period closed without a current one), and the last day closed of the
// whole book, the latest closing date of all.
struct ClosedCashPeriod
{
    qint64 cod = 0;
    QDate first;
    QDate last;
    QDate closedUpTo;
};

// The closed cash period that date belongs to: the one with the earliest
// closing date on or after it. None for a date after the last closing (the
// open period) or an invalid date.
//
// A closing confirms every open entry dated up to its closing date, however
// early, so a date before the first period, or between two periods that do
// not follow one another (a book not kept by this program), is closed too:
// it belongs to the closing that came after it.
std::optional<ClosedCashPeriod> closedCashPeriod(db::Connection& connection, const QDate& date);

} // namespace data
