#pragma once

#include <QString>
#include <QStringView>

namespace db {

// Patterns for SQL LIKE that search for the text the operator typed, as it
// stands: '%', '_' and the escape character in it match only themselves.
// A condition using one of them must name the same escape character, as
// likeCondition() writes it:
//
//   dataset.setFilter(db::likeCondition("Nome", "Pesquisa"));
//   dataset.setParam("Pesquisa", db::likeContaining(typed));
inline constexpr char16_t LikeEscape = u'\\';

// "column LIKE :parameter ESCAPE '\'".
QString likeCondition(const QString& column, const QString& parameter);

// The text with '%', '_' and the escape character escaped.
QString likeLiteral(QStringView text);
QString likeContaining(QStringView text);   // anywhere in the value
QString likeStartingWith(QStringView text); // at its start
QString likeEndingWith(QStringView text);   // at its end

} // namespace db
