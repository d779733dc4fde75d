/*
 * Builds a LIKE condition with a named parameter, and the patterns to bind to it. likeLiteral()
 * escapes the text before the outer '%' is added, so that only the added ones act as wildcards.
 */
#include "platform/db/values/LikePattern.h"

namespace db {

QString likeCondition(const QString& column, const QString& parameter)
{
    return QStringLiteral("%1 LIKE :%2 ESCAPE '%3'").arg(column, parameter, QString(QChar(LikeEscape)));
}

QString likeLiteral(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar ch : text) {
        if (ch == u'%' || ch == u'_' || ch == LikeEscape)
            escaped += QChar(LikeEscape);
        escaped += ch;
    }
    return escaped;
}

QString likeContaining(QStringView text)
{
    return u'%' + likeLiteral(text) + u'%';
}

QString likeStartingWith(QStringView text)
{
    return likeLiteral(text) + u'%';
}

QString likeEndingWith(QStringView text)
{
    return u'%' + likeLiteral(text);
}

} // namespace db
