/*
 * Converts date-times between Qt's types, the packed integer and the database text. The integer
 * keeps the decimal fields from year down to second, so comparing integers compares times.
 */
#include "platform/db/Value.h"

namespace db::packed {

qint64 fromDateTime(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    // 2026-12-20 14:30:00 gives 20261220 * 1000000 + 143000. The year is widened first because the
    // result exceeds 32 bits. Milliseconds are dropped.
    return ((qint64(d.year()) * 100 + d.month()) * 100 + d.day()) * 1000000
        + (t.hour() * 100 + t.minute()) * 100 + t.second();
}

QDateTime toDateTime(qint64 v)
{
    // The last six digits are the time: 143000 / 10000 is 14, and 143000 / 100 % 100 is 30.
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
    // The length is tested first, so that the fixed positions read after it lie inside the text.
    if ((n != 10 && n != 16 && n != 19) || s[4] != '-' || s[7] != '-' || !digits(0, 4, y) || !digits(5, 2, mo)
        || !digits(8, 2, d))
        return false;
    if (n >= 16) {
        if ((s[10] != ' ' && s[10] != 'T') || s[13] != ':' || !digits(11, 2, h) || !digits(14, 2, mi))
            return false;
        if (n == 19 && (s[16] != ':' || !digits(17, 2, se)))
            return false;
    }
    // Rejects well-formed but impossible dates such as 2026-02-30; out is written only on success.
    if (!QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, se))
        return false;
    out = ((qint64(y) * 100 + mo) * 100 + d) * 1000000 + (h * 100 + mi) * 100 + se;
    return true;
}

QString toSqlText(qint64 v)
{
    const int time = int(v % 1000000);
    const qint64 date = v / 1000000;
    // Formats the digits without checking them, so 0 gives "0000-00-00 00:00:00".
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", int(date / 10000), int(date / 100 % 100),
                             int(date % 100), time / 10000, time / 100 % 100, time % 100);
}

} // namespace db::packed

namespace db {

QString sqlDate(const QDate& day)
{
    // QDate's format knows just day, month and year letters, so the zeros are copied literally.
    return day.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

} // namespace db
