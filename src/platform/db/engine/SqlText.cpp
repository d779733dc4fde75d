/*
 * Works on SQL as plain text: quotes names, splits lists of them, turns a filter's True and False
 * into numbers and looks for a column in a condition. The functions keep no state and do not
 * depend on one another.
 */
#include "platform/db/engine/SqlText.h"

namespace db::sql {

QString quoted(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QStringList splitNames(const QString& names)
{
    // Called on every locate: split by hand rather than building a regular
    // expression each time.
    QStringList out;
    qsizetype start = 0;
    // The loop runs one step past the last character, so that the end serves as a separator too.
    // "Nome; ;Cod" gives Nome and Cod, the blank part being dropped.
    for (qsizetype i = 0; i <= names.size(); ++i) {
        if (i < names.size() && names[i] != u';' && names[i] != u',')
            continue;
        const QStringView part = QStringView(names).mid(start, i - start).trimmed();
        if (!part.isEmpty())
            out.append(part.toString());
        start = i + 1;
    }
    return out;
}

QString translateFilter(const QString& filter)
{
    QString out;
    out.reserve(filter.size());
    // Null outside quoted text, otherwise the quote that must close it. A doubled quote closes and
    // reopens at once, so 'd''agua' needs no rule of its own.
    QChar quote;
    for (qsizetype i = 0; i < filter.size();) {
        const QChar c = filter.at(i);
        if (!quote.isNull()) {
            out.append(c);
            if (c == quote)
                quote = QChar();
            ++i;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out.append(c);
            ++i;
            continue;
        }
        if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < filter.size() && (filter.at(j).isLetterOrNumber() || filter.at(j) == u'_'))
                ++j;
            // Whole words only: "Pago = True" becomes "Pago = 1", while Trueno and :True stay.
            const QStringView word = QStringView(filter).mid(i, j - i);
            const bool colon = i > 0 && filter.at(i - 1) == u':';
            if (!colon && word.compare(u"true", Qt::CaseInsensitive) == 0)
                out.append(u'1');
            else if (!colon && word.compare(u"false", Qt::CaseInsensitive) == 0)
                out.append(u'0');
            else
                out.append(word);
            i = j;
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

bool namesColumn(const QString& condition, const QString& column)
{
    // An empty name would be found at any position.
    if (column.isEmpty())
        return false;
    const auto isNamePart = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    // In "PagoEm = 1 OR Pago = 0" the first place found for Pago is rejected for the E after it,
    // and the search goes on to the second.
    for (qsizetype at = condition.indexOf(column, 0, Qt::CaseInsensitive); at >= 0;
         at = condition.indexOf(column, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + column.size();
        if ((at == 0 || !isNamePart(condition[at - 1])) && (end >= condition.size() || !isNamePart(condition[end])))
            return true;
    }
    return false;
}

} // namespace db::sql
