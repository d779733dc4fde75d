/*
 * Converts date-times between QDateTime, the database text and one integer whose decimal digits
 * are yyyymmddhhmmss. The integer is the form in the middle: fromDateTime() and fromSqlText()
 * build it, and toDateTime() and toSqlText() take it apart by the same powers of ten.
 */
#include "platform/db/values/Value.h"

namespace db::packed {

qint64 fromDateTime(const QDateTime& dt)
{
    const QTime t = dt.time();
    return fromDate(dt.date()) + (t.hour() * 100 + t.minute()) * 100 + t.second();
}

qint64 fromDate(const QDate& d)
{
    return ((qint64(d.year()) * 100 + d.month()) * 100 + d.day()) * 1000000;
}

QDateTime toDateTime(qint64 v)
{
    // 20261220143000 splits into time 143000 and date 20261220; further divisions by 100 give 14,
    // 30, 0 and 2026, 12, 20.
    const int time = int(v % 1000000);
    const qint64 date = v / 1000000;
    return QDateTime(QDate(int(date / 10000), int(date / 100 % 100), int(date % 100)),
                     QTime(time / 10000, time / 100 % 100, time % 100));
}

bool fromSqlText(const char* s, int n, qint64& out)
{
    // "YYYY-MM-DD" with an optional " HH:MM" or " HH:MM:SS".
    auto digits = [s](int at, int count, int& value) {
        value = 0;
        for (int i = at; i < at + count; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return false;
            value = value * 10 + (s[i] - '0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, se = 0;
    // The length is tested first, so the fixed positions read after it lie inside the text. On any
    // failure out keeps its old value.
    if ((n != 10 && n != 16 && n != 19) || s[4] != '-' || s[7] != '-' || !digits(0, 4, y) || !digits(5, 2, mo)
        || !digits(8, 2, d))
        return false;
    if (n >= 16) {
        if ((s[10] != ' ' && s[10] != 'T') || s[13] != ':' || !digits(11, 2, h) || !digits(14, 2, mi))
            return false;
        if (n == 19 && (s[16] != ':' || !digits(17, 2, se)))
            return false;
    }
    // Digits in the right places are not enough: "2026-02-30" is refused here.
    if (!QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, se))
        return false;
    out = ((qint64(y) * 100 + mo) * 100 + d) * 1000000 + (h * 100 + mi) * 100 + se;
    return true;
}

QString toSqlText(qint64 v)
{
    const int time = int(v % 1000000);
    const qint64 date = v / 1000000;
    const int year = int(date / 10000);
    // A sign or a fifth year digit would not fit the 19 characters below.
    if (v < 0 || year > 9999)
        return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", year, int(date / 100 % 100), int(date % 100),
                                 time / 10000, time / 100 % 100, time % 100);
    // Every write of a date-time row and every row check binds this text:
    // written digit by digit, as the format above would write it.
    char16_t text[19];
    const auto put = [&text](int at, int value, int width) {
        // Fills from the right, so a short number gets leading zeros: month 3 is written as "03".
        for (int i = at + width - 1; i >= at; --i, value /= 10)
            text[i] = char16_t(u'0' + value % 10);
    };
    put(0, year, 4);
    text[4] = u'-';
    put(5, int(date / 100 % 100), 2);
    text[7] = u'-';
    put(8, int(date % 100), 2);
    text[10] = u' ';
    put(11, time / 10000, 2);
    text[13] = u':';
    put(14, time / 100 % 100, 2);
    text[16] = u':';
    put(17, time % 100, 2);
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

} // namespace db::packed

namespace db {

QString sqlDate(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

} // namespace db
